#include "engine/movelist.h"

#include <algorithm>
#include <atomic>
#include <string_view>
#include <limits>

#include "base/UsrUtils.h"

namespace {

// Stamps are unique in the whole program, so that a list made anew at the address of a
// destroyed one is never taken for it.
uint64_t NewStamp()
{
    static std::atomic<uint64_t> last{0};
    return ++last;
}

// The history of changes a list keeps; beyond it, a change counts as a change of all.
constexpr size_t MaxChanges = 64;

}  // namespace

bool TMoveInfo::operator==(const TMoveInfo& o) const
{
    return X == o.X && Y == o.Y && Color == o.Color && Moveno == o.Moveno && Label == o.Label &&
           Time == o.Time;
}

TMoveInfo MakeMove(int x, int y, int color, int moveno, int time)
{
    TMoveInfo m;
    m.X = x;
    m.Y = y;
    m.Color = color;
    m.Moveno = moveno;
    m.Time = time;
    return m;
}

TMoveInfo MakePass(int color, int moveno, int time)
{
    return MakeMove(PassColumn, 1, color, moveno, time);
}

TMoveInfo ClearMove()
{
    return TMoveInfo();
}

int StoneColor(int code)
{
    if (code == 1 || code == 3) {
        return 1;
    }
    if (code == 2 || code == 4) {
        return 2;
    }
    return 0;
}

int OtherColor(int code)
{
    if (code == 1) {
        return 2;
    }
    if (code == 2) {
        return 1;
    }
    return 0;
}

// ---------------------------------------------------------------------------------------

TMoveList::TMoveList()
{
    ResetHistory();
}

TMoveList::TMoveList(const TMoveList& other)
{
    Assign(other);
}

TMoveList& TMoveList::operator=(const TMoveList& other)
{
    Assign(other);
    return *this;
}

TMoveList::TMoveList(TMoveList&& other) noexcept
{
    *this = std::move(other);
}

TMoveList& TMoveList::operator=(TMoveList&& other) noexcept
{
    if (&other != this) {
        moves_ = std::move(other.moves_);
        extra_ = std::move(other.extra_);
        if (extra_) {
            extra_->Bulk = false;
        }
        ResetHistory();
        other.Clear();
    }
    return *this;
}

TMoveList::~TMoveList() = default;

TMoveList::TExtra& TMoveList::Extra()
{
    if (!extra_) {
        extra_ = std::make_unique<TExtra>();
    }
    return *extra_;
}

const std::vector<TMoveInfo>& TMoveList::SetupEntries() const
{
    static const std::vector<TMoveInfo> none;
    return extra_ ? extra_->Setup : none;
}

void TMoveList::Clear()
{
    moves_.clear();
    extra_.reset();
    ResetHistory();
}

void TMoveList::Assign(const TMoveList& other)
{
    if (&other == this) {
        return;
    }
    moves_ = other.moves_;
    extra_.reset();
    if (!other.SetupEntries().empty()) {
        Extra().Setup = other.SetupEntries();
    }
    ResetHistory();
}

void TMoveList::ResetHistory()
{
    stamp_ = NewStamp();
    if (extra_) {
        extra_->Tracked = false;
        extra_->Changes.clear();
    }
}

void TMoveList::NoteChange(int moveno)
{
    TExtra& extra = Extra();
    if (!extra.Tracked) {
        extra.Tracked = true;
        extra.Floor = stamp_;
    }
    stamp_ = NewStamp();
    std::vector<std::pair<uint64_t, int>>& changes = extra.Changes;
    if (changes.size() >= MaxChanges) {
        // Forget the older half.
        extra.Floor = changes[MaxChanges / 2 - 1].first;
        changes.erase(changes.begin(), changes.begin() + MaxChanges / 2);
    }
    changes.emplace_back(stamp_, moveno);
}

int TMoveList::ChangedSince(uint64_t since) const
{
    // Without a history the list has not changed since its last reset.
    const bool tracked = extra_ && extra_->Tracked;
    if (since < (tracked ? extra_->Floor : stamp_)) {
        return 0;
    }
    int first = 0;
    bool any = false;
    if (tracked) {
        for (const auto& change : extra_->Changes) {
            if (change.first > since) {
                first = any ? std::min(first, change.second) : change.second;
                any = true;
            }
        }
    }
    return any ? first : std::numeric_limits<int>::max();
}

namespace {

bool MovenoBelow(const TMoveInfo& m, int n)
{
    return m.Moveno < n;
}

bool BelowMoveno(int n, const TMoveInfo& m)
{
    return n < m.Moveno;
}

}  // namespace

TMoveList::TMoves::const_iterator TMoveList::MovesAfter(int n) const
{
    return std::upper_bound(moves_.begin(), moves_.end(), n, BelowMoveno);
}

TMoveList::TMoves::const_iterator TMoveList::MovesFrom(int n) const
{
    return std::lower_bound(moves_.begin(), moves_.end(), n, MovenoBelow);
}

TMoveInfo TMoveList::GetMove(int n) const
{
    if (n == 0) {
        const std::vector<TMoveInfo>& setup = SetupEntries();
        if (!setup.empty()) {
            return setup.back();
        }
    } else if (n > 0 && n <= LastMoveno()) {
        // Without gaps, the move n stands at n - first: no search.
        const size_t at = static_cast<size_t>(n) - static_cast<size_t>(moves_.front().Moveno);
        if (n >= moves_.front().Moveno && at < moves_.size() && moves_[at].Moveno == n) {
            return moves_[at];
        }
        const auto it = MovesFrom(n);
        if (it != moves_.end() && it->Moveno == n) {
            return *it;
        }
    }
    TMoveInfo empty;
    empty.Moveno = n;
    return empty;
}

void TMoveList::SetMove(int n, const TMoveInfo& m)
{
    if (n < 0) {
        n = m.Moveno;
        if (n < 0) {
            return;
        }
    }
    if (m.X >= 1 && m.Y <= 0) {
        return;
    }
    const bool store = m.X >= 1;
    const bool bulk = extra_ && extra_->Bulk;
    if (n == 0) {
        if (store) {
            std::vector<TMoveInfo>& setup = Extra().Setup;
            setup.push_back(m);
            setup.back().Moveno = 0;
        } else if (extra_) {
            extra_->Setup.clear();
        }
        if (!bulk) {
            NoteChange(0);
        }
        return;
    }
    if (bulk) {
        // Collected as it comes; a deletion is kept as an entry with X 0.
        moves_.push_back(store ? m : TMoveInfo());
        moves_.back().Moveno = n;
        return;
    }
    if (moves_.empty() || n > moves_.back().Moveno) {
        // Readers add moves in order: at the end, without a search.
        if (!store) {
            return;
        }
        moves_.push_back(m);
        moves_.back().Moveno = n;
    } else {
        const auto at = moves_.begin() + (MovesFrom(n) - moves_.cbegin());
        const bool found = at != moves_.end() && at->Moveno == n;
        if (!store) {
            if (!found) {
                return;
            }
            moves_.erase(at);
        } else if (found) {
            *at = m;
            at->Moveno = n;
        } else {
            moves_.insert(at, m)->Moveno = n;
        }
    }
    NoteChange(n);
}

TMoveList::TBulkLoad::TBulkLoad(TMoveList& list) : list_(list)
{
    list_.Extra().Bulk = true;
}

TMoveList::TBulkLoad::~TBulkLoad()
{
    list_.FinishBulkLoad();
}

void TMoveList::FinishBulkLoad()
{
    if (!extra_ || !extra_->Bulk) {
        return;  // cleared while loading
    }
    extra_->Bulk = false;
    const auto increasing = [](const TMoveInfo& a, const TMoveInfo& b) {
        return a.Moveno >= b.Moveno;
    };
    const auto deletion = [](const TMoveInfo& m) { return m.X < 1; };
    if (std::adjacent_find(moves_.begin(), moves_.end(), increasing) == moves_.end() &&
        std::none_of(moves_.begin(), moves_.end(), deletion)) {
        // The usual file: every number once, in order.
        ResetHistory();
        return;
    }
    // In order of number, the entries of one number in the order they came; the last one
    // counts, and a last deletion leaves nothing.
    std::stable_sort(moves_.begin(), moves_.end(),
                     [](const TMoveInfo& a, const TMoveInfo& b) { return a.Moveno < b.Moveno; });
    size_t kept = 0;
    for (size_t i = 0; i < moves_.size(); ++i) {
        const bool lastOfNumber =
            i + 1 == moves_.size() || moves_[i + 1].Moveno != moves_[i].Moveno;
        if (lastOfNumber && moves_[i].X >= 1) {
            if (kept != i) {
                moves_[kept] = std::move(moves_[i]);
            }
            ++kept;
        }
    }
    moves_.erase(moves_.begin() + static_cast<std::ptrdiff_t>(kept), moves_.end());
    ResetHistory();
}

bool TMoveList::GetSetupMove(int k, TMoveInfo& m) const
{
    if (k < 1) {
        k = 1;
    }
    const std::vector<TMoveInfo>& setup = SetupEntries();
    if (k > static_cast<int>(setup.size())) {
        return false;
    }
    m = setup[static_cast<size_t>(k - 1)];
    return true;
}

TMoveList MovesUpTo(const TMoveList& game, int moveno)
{
    TMoveList list;
    for (const TMoveInfo& s : game.SetupEntries()) {
        list.SetMove(0, s);
    }
    for (const TMoveInfo& m : game.Moves()) {
        if (m.Moveno > moveno) {
            break;
        }
        list.SetMove(m.Moveno, m);
    }
    return list;
}

// ---------------------------------------------------------------------------------------

namespace {

// The two letters of a colour code; empty beyond 4 (and below 0).
std::string_view CodeLetters(int color)
{
    if (color < 0 || color > 4) {
        return std::string_view();
    }
    return std::string_view(ColorCodes + 2 * color, 2);
}

}  // namespace

std::string MoveToText(const TMoveInfo& m)
{
    std::string text;
    AppendMoveText(text, m);
    return text;
}

void AppendMoveText(std::string& out, const TMoveInfo& m)
{
    const std::string_view c = CodeLetters(m.Color);
    if (m.X < 1 || m.Y < 1) {
        out += "YA,";
        out += c;
        out += "1,";
        AppendNumber(out, m.Moveno);
    } else {
        out += NumToLetter(m.X);
        out += NumToLetter(m.Y);
        out += ',';
        out += c;
        out += ',';
        if (!m.Label.empty()) {
            // A label that would read as a move number ("1"), that starts with a quote or
            // that holds a comma is written in quotes, which reading takes off.
            int number = 0;
            if (m.Label[0] == '"' || m.Label.find(',') != std::string::npos ||
                (TryStrToInt(m.Label, number) && number >= 0)) {
                out += '"';
                out += m.Label;
                out += '"';
            } else {
                out += m.Label;
            }
        } else {
            AppendNumber(out, m.Moveno);
        }
    }
    out += ',';
    AppendNumber(out, m.Time);
}

namespace {

// The three commas that split a move line into its four fields: a label in quotes may hold
// commas of its own, so that field runs to the line's last comma. (A comma is never the
// second byte of a CP932 character, so a plain search splits as the record splitter does.)
bool SplitMoveLine(std::string_view line, size_t& c1, size_t& c2, size_t& c3)
{
    c1 = line.find(',');
    c2 = c1 == std::string::npos ? c1 : line.find(',', c1 + 1);
    c3 = c2 == std::string::npos ? c2 : line.find(',', c2 + 1);
    if (c3 == std::string::npos || c1 == 0) {
        return false;
    }
    if (line.find(',', c3 + 1) == std::string::npos) {
        return true;
    }
    const size_t last = line.rfind(',');
    if (line[c2 + 1] != '"' || line[last - 1] != '"' || last - 1 <= c2 + 1) {
        return false;
    }
    c3 = last;
    return true;
}

}  // namespace

bool IsMoveLine(std::string_view line)
{
    size_t c1 = 0;
    size_t c2 = 0;
    size_t c3 = 0;
    return SplitMoveLine(line, c1, c2, c3);
}

bool TextToMove(std::string_view line, TMoveInfo& m)
{
    // Four fields: three commas, or more inside a quoted label.
    size_t c1 = 0;
    size_t c2 = 0;
    size_t c3 = 0;
    if (!SplitMoveLine(line, c1, c2, c3)) {
        return false;
    }
    const std::string_view point = line.substr(0, c1);
    if (point.empty()) {
        return false;
    }
    TMoveInfo r;
    r.X = LetterToNum(point[0]);
    // A missing second letter counts as code 0.
    r.Y = point.size() > 1 ? LetterToNum(point[1]) : -64;

    const std::string_view color = line.substr(c1 + 1, c2 - c1 - 1);
    r.Color = 0;
    if (!color.empty()) {
        if (color[0] == 'B') {
            r.Color = 1;
        } else if (color[0] == 'W') {
            r.Color = 2;
        }
    }
    if (color.size() > 1 && color[1] == '2') {
        r.Color += 2;
    }

    const std::string_view third = line.substr(c2 + 1, c3 - c2 - 1);
    int number = 0;
    if (TryStrToInt(std::string(third), number) && number >= 0) {
        r.Moveno = number;
    } else {
        r.Moveno = 0;
        if (!third.empty() && third[0] == '"') {
            // The field without its first and last characters.
            r.Label = third.size() >= 2 ? third.substr(1, third.size() - 2) : std::string_view();
        } else {
            r.Label = third;
        }
    }
    r.Time = StrToNum(std::string(line.substr(c3 + 1)));
    m = std::move(r);
    return true;
}
