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

TMngMove::TMngMove()
{
    RebuildGrid();
    Clear();
}

void TMngMove::SetSize(int size)
{
    size_ = std::clamp(size, 1, MaxBoardSize);
    RebuildGrid();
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

void TMngMove::SetCell(int x, int y, const TBoardCell& cell)
{
    if (!OnBoard(x, y, size_)) {
        return;
    }
    bool listed = cells_[x][y].TakenMoveno != 0;
    cells_[x][y] = cell;
    grid_[Index(x, y)] = static_cast<uint8_t>(StoneColor(cell.Color));
    if (cell.TakenMoveno != 0 && !listed) {
        taken_.push_back(Index(x, y));
    }
}

void TMngMove::ResetCells(int flags)
{
    for (int x = 1; x <= MaxBoardSize; ++x) {
        for (int y = 1; y <= MaxBoardSize; ++y) {
            TBoardCell& c = cells_[x][y];
            if (flags & rcColor) {
                c.Color = 0;
            }
            if (flags & rcMoveno) {
                c.Moveno = 0;
                c.PrintNo = 0;
            }
            if (flags & rcPrintNo) {
                c.PrintNo = 0;
            }
            if (flags & rcMark) {
                c.Mark = 0;
            }
            if (flags & rcLabel) {
                c.Label.clear();
            }
            if (flags & rcUnchanged) {
                c.Changed = false;
            }
            if (flags & rcCompare) {
                c.Changed = c.Snapshot.Color != c.Color || c.Snapshot.PrintNo != c.PrintNo ||
                            c.Snapshot.Mark != c.Mark || c.Snapshot.Label != c.Label;
            }
            if (flags & rcSnapshot) {
                c.Snapshot.Color = c.Color;
                c.Snapshot.PrintNo = c.PrintNo;
                c.Snapshot.Mark = c.Mark;
                c.Snapshot.Label = c.Label;
            }
        }
    }
    if (flags & rcColor) {
        RebuildGrid();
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
        for (int index : taken_) {
            cells_[index / Stride][index % Stride].TakenMoveno = 0;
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
            int gx = group[i] / Stride;
            int gy = group[i] % Stride;
            TBoardCell& c = cells_[gx][gy];
            c.TakenMoveno = c.Moveno;
            c.Color = 0;
            c.Moveno = 0;
            c.PrintNo = 0;
            c.Label.clear();
            grid_[group[i]] = 0;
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
    captures_[s] += captured;
    return true;
}

void TMngMove::Replay(const TMoveList& list, int n)
{
    ResetCells(rcColor | rcMoveno | rcLabel);
    captures_[1] = 0;
    captures_[2] = 0;
    for (const TMoveInfo& m : list.SetupEntries()) {
        if (!m.Label.empty()) {
            if (OnBoard(m.X, m.Y, size_)) {
                TBoardCell& c = cells_[m.X][m.Y];
                c.Color = m.Color;
                c.Label = m.Label;
                grid_[Index(m.X, m.Y)] = static_cast<uint8_t>(StoneColor(m.Color));
            }
        } else {
            PutStone(m.X, m.Y, m.Color, 0, false);
        }
    }
    for (const auto& entry : list.Moves()) {
        if (entry.first > n) {
            break;
        }
        const TMoveInfo& m = entry.second;
        PutStone(m.X, m.Y, m.Color, m.Moveno, false);
    }
    if (!PrintNumber) {
        ResetCells(rcPrintNo);
    }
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
                   TMapAngle angle, TMapMirror mirror, std::string& h, std::string& v)
{
    const size_t cut = static_cast<size_t>(std::max(size, 0)) * 2;
    std::string col = columnText.substr(0, cut);
    std::string row = rowText.substr(0, cut);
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
