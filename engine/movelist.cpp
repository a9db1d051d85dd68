#include "engine/movelist.h"

#include "app/UsrUtils.h"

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

void TMoveList::Clear()
{
    setup_.clear();
    moves_.clear();
    firstMoveno_ = 0;
    lastMoveno_ = 0;
}

void TMoveList::Assign(const TMoveList& other)
{
    if (&other == this) {
        return;
    }
    setup_ = other.setup_;
    moves_ = other.moves_;
    firstMoveno_ = other.firstMoveno_;
    lastMoveno_ = other.lastMoveno_;
}

TMoveInfo TMoveList::GetMove(int n) const
{
    if (n == 0) {
        if (!setup_.empty()) {
            return setup_.back();
        }
    } else if (n <= lastMoveno_) {
        auto it = moves_.find(n);
        if (it != moves_.end()) {
            return it->second;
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
    TMoveInfo copy = m;
    copy.Moveno = n;
    bool store = m.X >= 1;
    if (n == 0) {
        if (store) {
            setup_.push_back(std::move(copy));
        } else {
            setup_.clear();
        }
        return;
    }
    if (store) {
        moves_[n] = std::move(copy);
    } else {
        moves_.erase(n);
    }
    // Numbers only grow on insertion and only move inwards on deletion, so the ends of
    // the map are the first and the last number.
    firstMoveno_ = moves_.empty() ? 0 : moves_.begin()->first;
    lastMoveno_ = moves_.empty() ? 0 : moves_.rbegin()->first;
}

bool TMoveList::GetSetupMove(int k, TMoveInfo& m) const
{
    if (k < 1) {
        k = 1;
    }
    if (k > static_cast<int>(setup_.size())) {
        return false;
    }
    m = setup_[static_cast<size_t>(k - 1)];
    return true;
}

// ---------------------------------------------------------------------------------------

namespace {

// The two letters of a colour code; empty beyond 4 (and below 0).
std::string CodeLetters(int color)
{
    if (color < 0 || color > 4) {
        return std::string();
    }
    return std::string(ColorCodes + 2 * color, 2);
}

}  // namespace

std::string MoveToText(const TMoveInfo& m)
{
    std::string c = CodeLetters(m.Color);
    if (m.X < 1 || m.Y < 1) {
        return "YA," + c + "1," + std::to_string(m.Moveno) + "," + std::to_string(m.Time);
    }
    std::string point;
    point += NumToLetter(m.X);
    point += NumToLetter(m.Y);
    if (!m.Label.empty()) {
        return point + "," + c + "," + m.Label + "," + std::to_string(m.Time);
    }
    return point + "," + c + "," + std::to_string(m.Moveno) + "," + std::to_string(m.Time);
}

bool TextToMove(const std::string& line, TMoveInfo& m)
{
    // Exactly four fields: three commas. (A comma is never the second byte of a CP932
    // character, so a plain search splits as the record splitter does.)
    size_t c1 = line.find(',');
    size_t c2 = c1 == std::string::npos ? c1 : line.find(',', c1 + 1);
    size_t c3 = c2 == std::string::npos ? c2 : line.find(',', c2 + 1);
    if (c3 == std::string::npos || line.find(',', c3 + 1) != std::string::npos) {
        return false;
    }
    std::string point = line.substr(0, c1);
    if (point.empty()) {
        return false;
    }
    TMoveInfo r;
    r.X = LetterToNum(point[0]);
    // A missing second letter counts as code 0.
    r.Y = point.size() > 1 ? LetterToNum(point[1]) : -64;

    std::string color = line.substr(c1 + 1, c2 - c1 - 1);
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

    std::string third = line.substr(c2 + 1, c3 - c2 - 1);
    int number = 0;
    if (TryStrToInt(third, number) && number >= 0) {
        r.Moveno = number;
    } else {
        r.Moveno = 0;
        if (!third.empty() && third[0] == '"') {
            // The field without its first and last characters.
            r.Label = third.size() >= 2 ? third.substr(1, third.size() - 2) : std::string();
        } else {
            r.Label = third;
        }
    }
    r.Time = StrToNum(line.substr(c3 + 1));
    m = std::move(r);
    return true;
}
