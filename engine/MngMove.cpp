#include "engine/MngMove.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint8_t Border = 100;
constexpr uint8_t Visited = 10;
constexpr int Stride = 20;
constexpr int MaxGroup = MaxBoardSize * MaxBoardSize;

// The four neighbours in the order of examination: above, below, left, right.
constexpr int Neighbours[4] = {-1, +1, -Stride, +Stride};

int Index(int x, int y)
{
    return x * Stride + y;
}

bool OnBoard(int x, int y, int size)
{
    return x >= 1 && x <= size && y >= 1 && y <= size;
}

// Collects the group of colour at start in the scratch grid, marking its points visited.
// Fills group (indexes) and returns its size; liberty tells whether it touches an empty
// point. The whole group is always collected.
int CollectGroup(uint8_t* scratch, int start, uint8_t colour, int* group, bool& liberty)
{
    int stack[MaxGroup];
    int top = 0;
    int count = 0;
    liberty = false;
    scratch[start] += Visited;
    stack[top++] = start;
    group[count++] = start;
    while (top > 0) {
        int p = stack[--top];
        for (int d : Neighbours) {
            int q = p + d;
            if (scratch[q] == 0) {
                liberty = true;
            } else if (scratch[q] == colour) {
                scratch[q] += Visited;
                stack[top++] = q;
                group[count++] = q;
            }
        }
    }
    return count;
}

}  // namespace

bool TCellSnapshot::operator==(const TCellSnapshot& o) const
{
    return Color == o.Color && PrintNo == o.PrintNo && Mark == o.Mark && Label == o.Label;
}

namespace {

bool LooksAsSnapshot(const TBoardCell& c)
{
    return c.Snapshot.Color == c.Color && c.Snapshot.PrintNo == c.PrintNo &&
           c.Snapshot.Mark == c.Mark && c.Snapshot.Label == c.Label;
}

bool HasContent(const TBoardCell& c)
{
    return c.Color != 0 || c.Moveno != 0 || c.PrintNo != 0 || !c.Label.empty();
}

// The replay keeps a position every this many moves: a jump replays fewer moves than
// that, and a list of any length keeps about a thousand positions at most.
int KeepInterval(const TMoveList& list)
{
    return std::max(8, list.MoveCount() / 1024);
}

}  // namespace

TMngMove::TMngMove()
{
    RebuildGrid();
    Clear();
}

void TMngMove::SetSize(int size)
{
    size_ = std::clamp(size, 1, MaxBoardSize);
    RebuildGrid();
    kept_.clear();
    list_ = nullptr;
    replayed_ = false;
}

void TMngMove::Clear()
{
    ResetCells(rcColor | rcMoveno | rcMark | rcLabel | rcSnapshot | rcUnchanged);
}

TBoardCell TMngMove::GetCell(int x, int y) const
{
    if (!OnBoard(x, y, size_)) {
        return TBoardCell();
    }
    return cells_[x][y];
}

void TMngMove::Touch(int index)
{
    if (!(listed_[index] & InDirty)) {
        listed_[index] |= InDirty;
        dirty_.push_back(index);
    }
}

void TMngMove::NoteContent(int index)
{
    if (!(listed_[index] & InContent)) {
        listed_[index] |= InContent;
        content_.push_back(index);
    }
}

void TMngMove::NoteMark(int index)
{
    if (!(listed_[index] & InMarked)) {
        listed_[index] |= InMarked;
        marked_.push_back(index);
    }
}

void TMngMove::SetCell(int x, int y, const TBoardCell& cell)
{
    if (!OnBoard(x, y, size_)) {
        return;
    }
    TBoardCell& c = cells_[x][y];
    if (c.Color != cell.Color || c.Moveno != cell.Moveno || c.PrintNo != cell.PrintNo ||
        c.TakenMoveno != cell.TakenMoveno || c.Label != cell.Label) {
        replayed_ = false;  // no longer a replayed position
    }
    const int index = Index(x, y);
    bool listed = c.TakenMoveno != 0;
    c = cell;
    grid_[index] = static_cast<uint8_t>(StoneColor(cell.Color));
    if (cell.TakenMoveno != 0 && !listed) {
        taken_.push_back(index);
    }
    Touch(index);
    if (HasContent(c)) {
        NoteContent(index);
    }
    if (c.Mark != 0) {
        NoteMark(index);
    }
}

void TMngMove::ResetCells(int flags)
{
    // Each cell gets the flags in the order listed in TResetFlag; cells outside the lists
    // are left as they are, which every flag would leave them.
    const int clearing = flags & (rcColor | rcMoveno | rcPrintNo | rcLabel);
    if (clearing != 0) {
        replayed_ = false;
        size_t kept = 0;
        for (int index : content_) {
            TBoardCell& c = Cell(index);
            if (flags & rcColor) {
                c.Color = 0;
                if (OnBoard(index / Stride, index % Stride, size_)) {
                    grid_[index] = 0;
                }
            }
            if (flags & rcMoveno) {
                c.Moveno = 0;
                c.PrintNo = 0;
            }
            if (flags & rcPrintNo) {
                c.PrintNo = 0;
            }
            if (flags & rcLabel) {
                c.Label.clear();
            }
            Touch(index);
            if (HasContent(c)) {
                content_[kept++] = index;
            } else {
                listed_[index] &= ~InContent;
            }
        }
        content_.resize(kept);
    }
    if (flags & rcMark) {
        for (int index : marked_) {
            TBoardCell& c = Cell(index);
            if (c.Mark != 0) {
                c.Mark = 0;
                Touch(index);
            }
            listed_[index] &= ~InMarked;
        }
        marked_.clear();
    }
    if (flags & (rcUnchanged | rcCompare | rcSnapshot)) {
        size_t kept = 0;
        for (int index : dirty_) {
            TBoardCell& c = Cell(index);
            if (flags & rcUnchanged) {
                c.Changed = false;
            }
            if (flags & rcCompare) {
                c.Changed = !LooksAsSnapshot(c);
            }
            if (flags & rcSnapshot) {
                c.Snapshot.Color = c.Color;
                c.Snapshot.PrintNo = c.PrintNo;
                c.Snapshot.Mark = c.Mark;
                c.Snapshot.Label = c.Label;
            }
            if (c.Changed || !LooksAsSnapshot(c)) {
                dirty_[kept++] = index;
            } else {
                listed_[index] &= ~InDirty;
            }
        }
        dirty_.resize(kept);
    }
}

void TMngMove::RebuildGrid()
{
    std::memset(grid_, Border, sizeof grid_);
    for (int x = 1; x <= size_; ++x) {
        for (int y = 1; y <= size_; ++y) {
            grid_[Index(x, y)] = static_cast<uint8_t>(StoneColor(cells_[x][y].Color));
        }
    }
}

bool TMngMove::PutStone(int x, int y, int color, int moveno, bool testOnly)
{
    bool placed = false;
    const bool legal = Place(x, y, color, moveno, testOnly, placed);
    if (placed) {
        replayed_ = false;
    }
    return legal;
}

bool TMngMove::Place(int x, int y, int color, int moveno, bool testOnly, bool& placed)
{
    placed = false;
    if (!OnBoard(x, y, size_)) {
        return false;
    }
    const int s = StoneColor(color);
    if (s == 0) {
        return false;
    }
    if (cells_[x][y].Color != 0) {
        return false;
    }
    if (!testOnly) {
        placed = true;
        for (int index : taken_) {
            Cell(index).TakenMoveno = 0;
        }
        taken_.clear();
    }

    uint8_t scratch[sizeof grid_];
    std::memcpy(scratch, grid_, sizeof grid_);
    const int p = Index(x, y);
    scratch[p] = static_cast<uint8_t>(s);
    const uint8_t opponent = static_cast<uint8_t>(OtherColor(s));

    int group[MaxGroup];
    int captured = 0;
    for (int d : Neighbours) {
        int q = p + d;
        if (scratch[q] != opponent) {
            continue;
        }
        bool liberty = false;
        int n = CollectGroup(scratch, q, opponent, group, liberty);
        if (liberty) {
            continue;
        }
        captured += n;
        if (testOnly) {
            continue;
        }
        for (int i = 0; i < n; ++i) {
            TBoardCell& c = Cell(group[i]);
            c.TakenMoveno = c.Moveno;
            c.Color = 0;
            c.Moveno = 0;
            c.PrintNo = 0;
            c.Label.clear();
            grid_[group[i]] = 0;
            Touch(group[i]);
            if (c.TakenMoveno != 0) {
                taken_.push_back(group[i]);
            }
        }
    }

    if (captured == 0) {
        bool liberty = false;
        CollectGroup(scratch, p, static_cast<uint8_t>(s), group, liberty);
        if (!liberty) {
            return false;
        }
    }
    if (testOnly) {
        return true;
    }
    TBoardCell& c = cells_[x][y];
    c.Color = color;
    c.Moveno = moveno;
    c.PrintNo = moveno;
    grid_[p] = static_cast<uint8_t>(s);
    Touch(p);
    NoteContent(p);
    captures_[s] += captured;
    return true;
}

// ---------------------------------------------------------------------------------------
// Replay: the result is that of a rebuild from an empty board (every cell loses its
// stone, numbers and label, the captured counts start at 0, then the setup entries and
// the moves up to n are placed, and numbers are cleared without PrintNumber). A rebuild
// leaves TakenMoveno as it was when no placement happens on the way; that is why a kept
// position notes whether one did.

void TMngMove::Forget(const TMoveList& list)
{
    if (&list != list_) {
        list_ = &list;
        listStamp_ = list.Stamp();
        kept_.clear();
        replayed_ = false;
        return;
    }
    if (list.Stamp() == listStamp_) {
        return;
    }
    const int changed = list.ChangedSince(listStamp_);
    listStamp_ = list.Stamp();
    // A position after move m holds every move up to m: a change at or below m spoils it.
    auto firstSpoilt = std::lower_bound(
        kept_.begin(), kept_.end(), changed,
        [](const TPositionSnapshot& kept, int moveno) { return kept.Moveno < moveno; });
    kept_.erase(firstSpoilt, kept_.end());
    if (replayed_ && replayedMoveno_ >= changed) {
        replayed_ = false;
    }
}

void TMngMove::SetGameCells(const TPositionSnapshot* snapshot)
{
    static const std::string none;
    // Stamps of the cells that the snapshot sets, so that the others can be emptied.
    uint8_t seen[CellCount];
    std::memset(seen, 0, sizeof seen);
    auto set = [this](int index, int color, int moveno, const std::string& label) {
        TBoardCell& c = Cell(index);
        if (c.Color == color && c.Moveno == moveno && c.PrintNo == moveno && c.Label == label) {
            return;
        }
        c.Color = color;
        c.Moveno = moveno;
        c.PrintNo = moveno;
        c.Label = label;
        if (OnBoard(index / Stride, index % Stride, size_)) {
            grid_[index] = static_cast<uint8_t>(StoneColor(color));
        }
        Touch(index);
        if (HasContent(c)) {
            NoteContent(index);
        }
    };
    if (snapshot != nullptr) {
        for (const TStoneEntry& stone : snapshot->Stones) {
            const std::string* label = &none;
            for (const auto& entry : snapshot->Labels) {
                if (entry.first == stone.Index) {
                    label = &entry.second;
                }
            }
            set(stone.Index, stone.Color, stone.Moveno, *label);
            seen[stone.Index] = 1;
        }
        for (const auto& entry : snapshot->Labels) {
            if (!seen[entry.first]) {
                set(entry.first, 0, 0, entry.second);
                seen[entry.first] = 1;
            }
        }
    }
    for (size_t i = 0; i < content_.size(); ++i) {
        const int index = content_[i];
        if (!seen[index]) {
            set(index, 0, 0, none);
        }
    }
}

void TMngMove::Keep(int moveno)
{
    auto at = std::upper_bound(kept_.begin(), kept_.end(), moveno,
                               [](int m, const TPositionSnapshot& k) { return m < k.Moveno; });
    if (at != kept_.begin() && (at - 1)->Moveno == moveno) {
        movesSinceKept_ = 0;  // kept already, by an earlier pass
        return;
    }
    TPositionSnapshot kept;
    kept.Moveno = moveno;
    kept.Placed = replayedPlaced_;
    std::copy(std::begin(captures_), std::end(captures_), std::begin(kept.Captures));
    for (int index : content_) {
        const TBoardCell& c = Cell(index);
        if (c.Color != 0 || c.Moveno != 0) {
            kept.Stones.push_back(
                {static_cast<int16_t>(index), static_cast<int16_t>(c.Color), c.Moveno});
        }
        if (!c.Label.empty()) {
            kept.Labels.emplace_back(index, c.Label);
        }
    }
    for (int index : taken_) {
        if (Cell(index).TakenMoveno != 0) {
            kept.Taken.emplace_back(index, Cell(index).TakenMoveno);
        }
    }
    kept_.insert(at, std::move(kept));
    movesSinceKept_ = 0;
}

void TMngMove::Replay(const TMoveList& list, int n)
{
    Forget(list);
    const int target = std::max(n, 0);
    const auto& moves = list.Moves();
    auto after = std::upper_bound(kept_.begin(), kept_.end(), target,
                                  [](int m, const TPositionSnapshot& k) { return m < k.Moveno; });
    const TPositionSnapshot* nearest = after == kept_.begin() ? nullptr : &*(after - 1);
    const bool sameNumbers = replayed_ && replayedPrintNumber_ == PrintNumber;

    const int interval = KeepInterval(list);
    int from = 0;
    // Forward, the present position goes on unless a kept one is nearer by more than the
    // moves between two kept ones (a step never restores the whole board).
    if (sameNumbers && replayedMoveno_ <= target &&
        (nearest == nullptr || nearest->Moveno <= replayedMoveno_ || target - replayedMoveno_ <= interval)) {
        from = replayedMoveno_;  // go on from the present position
    } else if (sameNumbers && replayedMoveno_ > target &&
               list.MovesAfter(target) == list.MovesAfter(replayedMoveno_)) {
        replayedMoveno_ = target;  // no move between: the same position
        return;
    } else if (nearest != nullptr) {
        SetGameCells(nearest);
        std::copy(std::begin(nearest->Captures), std::end(nearest->Captures),
                  std::begin(captures_));
        if (nearest->Placed) {
            for (int index : taken_) {
                Cell(index).TakenMoveno = 0;
            }
            taken_.clear();
            for (const auto& entry : nearest->Taken) {
                Cell(entry.first).TakenMoveno = entry.second;
                taken_.push_back(entry.first);
            }
        }
        replayedPlaced_ = nearest->Placed;
        movesSinceKept_ = 0;
        from = nearest->Moveno;
    } else {
        // From an empty board: the setup entries, kept as the position before move 1.
        SetGameCells(nullptr);
        captures_[1] = 0;
        captures_[2] = 0;
        replayedPlaced_ = false;
        for (const TMoveInfo& m : list.SetupEntries()) {
            if (!m.Label.empty()) {
                if (OnBoard(m.X, m.Y, size_)) {
                    TBoardCell& c = cells_[m.X][m.Y];
                    c.Color = m.Color;
                    c.Label = m.Label;
                    grid_[Index(m.X, m.Y)] = static_cast<uint8_t>(StoneColor(m.Color));
                    Touch(Index(m.X, m.Y));
                    NoteContent(Index(m.X, m.Y));
                }
            } else {
                bool placed = false;
                Place(m.X, m.Y, m.Color, 0, false, placed);
                replayedPlaced_ = replayedPlaced_ || placed;
            }
        }
        // PrintNo is Moveno on every cell until the numbers are cleared below.
        Keep(0);
        from = 0;
    }

    for (auto it = list.MovesAfter(from); it != moves.end() && it->Moveno <= target; ++it) {
        const TMoveInfo& m = *it;
        bool placed = false;
        Place(m.X, m.Y, m.Color, m.Moveno, false, placed);
        replayedPlaced_ = replayedPlaced_ || placed;
        if (++movesSinceKept_ >= interval) {
            Keep(m.Moveno);
        }
    }
    if (!PrintNumber) {
        for (int index : content_) {
            TBoardCell& c = Cell(index);
            if (c.PrintNo != 0) {
                c.PrintNo = 0;
                Touch(index);
            }
        }
    }
    replayed_ = true;
    replayedMoveno_ = target;
    replayedPrintNumber_ = PrintNumber;
}

int TMngMove::GetCaptured(int color) const
{
    int s = StoneColor(color);
    return s == 0 ? 0 : captures_[s];
}

void TMngMove::ResetCaptures()
{
    captures_[1] = 0;
    captures_[2] = 0;
    replayed_ = false;
}

void TMngMove::MapToView(int& x, int& y) const
{
    const int n = size_;
    int nx = x;
    int ny = y;
    switch (MapAngle) {
    case mapaNone:
        break;
    case mapaLeft:
        nx = y;
        ny = n - x + 1;
        break;
    case mapaRight:
        nx = n - y + 1;
        ny = x;
        break;
    case mapa180:
        nx = n - x + 1;
        ny = n - y + 1;
        break;
    }
    if (MapMirror & mapmVertical) {
        ny = n - ny + 1;
    }
    if (MapMirror & mapmHorizontal) {
        nx = n - nx + 1;
    }
    x = nx;
    y = ny;
}

void TMngMove::MapFromView(int& x, int& y) const
{
    const int n = size_;
    int vx = x;
    int vy = y;
    if (MapMirror & mapmHorizontal) {
        vx = n - vx + 1;
    }
    if (MapMirror & mapmVertical) {
        vy = n - vy + 1;
    }
    switch (MapAngle) {
    case mapaNone:
        x = vx;
        y = vy;
        break;
    case mapaLeft:
        x = n - vy + 1;
        y = vx;
        break;
    case mapaRight:
        x = vy;
        y = n - vx + 1;
        break;
    case mapa180:
        x = n - vx + 1;
        y = n - vy + 1;
        break;
    }
}

namespace {

// The text with the order of its two-character units reversed.
std::string ReverseUnits(const std::string& text)
{
    std::string result;
    result.reserve(text.size());
    for (size_t end = text.size(); end >= 2; end -= 2) {
        result.append(text, end - 2, 2);
    }
    return result;
}

}  // namespace

void ArrangeLabels(const std::string& columnText, const std::string& rowText, int size,
                   TMapAngle angle, TMapMirror mirror, std::string& h, std::string& v,
                   TRowNumbering rows)
{
    const size_t cut = static_cast<size_t>(std::max(size, 0)) * 2;
    std::string col = columnText.substr(0, cut);
    std::string row = rowText.substr(0, cut);
    if (rows == rnUp) {
        row = ReverseUnits(row);
    }
    switch (angle) {
    case mapaNone:
        h = col;
        v = row;
        break;
    case mapaLeft:
        h = row;
        v = ReverseUnits(col);
        break;
    case mapaRight:
        h = ReverseUnits(row);
        v = col;
        break;
    case mapa180:
        h = ReverseUnits(col);
        v = ReverseUnits(row);
        break;
    }
    if (mirror & mapmVertical) {
        v = ReverseUnits(v);
    }
    if (mirror & mapmHorizontal) {
        h = ReverseUnits(h);
    }
}
