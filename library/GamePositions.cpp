// The compact moves of a game, the fast board that replays them, the symmetries and the
// position hashes.
#include "library/GamePositions.h"

#include <algorithm>

namespace {

bool OnBoard(int x, int y, int size)
{
    return x >= 1 && y >= 1 && x <= size && y <= size;
}

TGameEntry EntryOf(const TMoveInfo& m, int size, bool direct)
{
    TGameEntry e;
    e.Point = OnBoard(m.X, m.Y, size) ? (m.Y - 1) * size + (m.X - 1) : NoPoint;
    e.Color = StoneColor(m.Color);
    e.Direct = direct;
    return e;
}

std::uint16_t Pack(const TGameEntry& e)
{
    return static_cast<std::uint16_t>((e.Point & 0x1FF) | (e.Color & 3) << 9 | (e.Direct ? 1 << 11 : 0));
}

TGameEntry Unpack(std::uint16_t v)
{
    TGameEntry e;
    e.Point = v & 0x1FF;
    e.Color = (v >> 9) & 3;
    e.Direct = (v >> 11 & 1) != 0;
    return e;
}

void Put16(std::string& out, unsigned v)
{
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>(v >> 8 & 0xFF);
}

void Put32(std::string& out, std::uint32_t v)
{
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

unsigned Get16(const std::string& in, size_t at)
{
    return static_cast<unsigned char>(in[at]) | static_cast<unsigned>(static_cast<unsigned char>(in[at + 1])) << 8;
}

std::uint32_t Get32(const std::string& in, size_t at)
{
    return Get16(in, at) | static_cast<std::uint32_t>(Get16(in, at + 2)) << 16;
}

// splitmix64: a fixed stream of keys, the same in every build.
std::uint64_t NextKey(std::uint64_t& state)
{
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

constexpr size_t HeaderBytes = 8;
constexpr int HasNumbers = 1;

}  // namespace

int SymmetricPoint(int size, int s, int p)
{
    int x = p % size;
    int y = p / size;
    if ((s & 4) != 0) {
        std::swap(x, y);
    }
    if ((s & 1) != 0) {
        x = size - 1 - x;
    }
    if ((s & 2) != 0) {
        y = size - 1 - y;
    }
    return y * size + x;
}

int InverseSymmetry(int s)
{
    // A mirror undoes itself; after an exchange of rows and columns the mirrors change axes.
    if (s == 5) {
        return 6;
    }
    if (s == 6) {
        return 5;
    }
    return s;
}

TGameMoves GameMovesOf(int size, const TMoveList& list)
{
    TGameMoves game;
    game.Size = std::clamp(size, 2, 19);
    for (const TMoveInfo& m : list.SetupEntries()) {
        game.Setup.push_back(EntryOf(m, game.Size, !m.Label.empty()));
    }
    game.Moves.reserve(list.Moves().size());
    game.Numbers.reserve(list.Moves().size());
    for (const TMoveInfo& m : list.Moves()) {
        game.Moves.push_back(EntryOf(m, game.Size, false));
        game.Numbers.push_back(m.Moveno);
    }
    return game;
}

std::string EncodeGameMoves(const TGameMoves& game)
{
    bool plain = true;
    for (size_t i = 0; i < game.Numbers.size() && plain; ++i) {
        plain = game.Numbers[i] == static_cast<int>(i) + 1;
    }
    std::string out;
    out.reserve(HeaderBytes + 2 * (game.Setup.size() + game.Moves.size()) +
                (plain ? 0 : 4 * game.Numbers.size()));
    out += static_cast<char>(game.Size);
    out += static_cast<char>(plain ? 0 : HasNumbers);
    Put16(out, static_cast<unsigned>(std::min<size_t>(game.Setup.size(), 0xFFFF)));
    Put32(out, static_cast<std::uint32_t>(game.Moves.size()));
    for (size_t i = 0; i < game.Setup.size() && i < 0xFFFF; ++i) {
        Put16(out, Pack(game.Setup[i]));
    }
    for (const TGameEntry& e : game.Moves) {
        Put16(out, Pack(e));
    }
    if (!plain) {
        for (int n : game.Numbers) {
            Put32(out, static_cast<std::uint32_t>(n));
        }
    }
    return out;
}

bool DecodeGameMoves(const std::string& data, TGameMoves& game)
{
    if (data.size() < HeaderBytes) {
        return false;
    }
    game.Size = static_cast<unsigned char>(data[0]);
    const bool numbered = (data[1] & HasNumbers) != 0;
    const size_t setup = Get16(data, 2);
    const size_t moves = Get32(data, 4);
    const size_t need = HeaderBytes + 2 * (setup + moves) + (numbered ? 4 * moves : 0);
    if (game.Size < 2 || game.Size > 19 || data.size() != need) {
        return false;
    }
    const int points = game.Size * game.Size;
    auto entry = [&](size_t at) {
        TGameEntry e = Unpack(static_cast<std::uint16_t>(Get16(data, at)));
        if (e.Point >= points) {
            e.Point = NoPoint;
        }
        return e;
    };
    size_t at = HeaderBytes;
    game.Setup.clear();
    for (size_t i = 0; i < setup; ++i, at += 2) {
        game.Setup.push_back(entry(at));
    }
    game.Moves.clear();
    game.Moves.reserve(moves);
    for (size_t i = 0; i < moves; ++i, at += 2) {
        game.Moves.push_back(entry(at));
    }
    game.Numbers.resize(moves);
    for (size_t i = 0; i < moves; ++i) {
        game.Numbers[i] = numbered ? static_cast<int>(Get32(data, at + 4 * i)) : static_cast<int>(i) + 1;
    }
    return true;
}

TFastBoard::TFastBoard(int size)
{
    Reset(size);
}

void TFastBoard::Reset(int size)
{
    size_ = std::clamp(size, 2, 19);
    stride_ = size_ + 2;
    grid_.fill(3);
    for (int y = 0; y < size_; ++y) {
        for (int x = 0; x < size_; ++x) {
            grid_[static_cast<size_t>((y + 1) * stride_ + x + 1)] = 0;
        }
    }
    stones_[0] = TPointSet();
    stones_[1] = TPointSet();
    changed_.clear();
}

void TFastBoard::Put(int cell, int color)
{
    const int p = PointOf(cell);
    const int old = grid_[static_cast<size_t>(cell)];
    if (old == 1 || old == 2) {
        stones_[old - 1].Clear(p);
    }
    grid_[static_cast<size_t>(cell)] = static_cast<std::uint8_t>(color);
    if (color != 0) {
        stones_[color - 1].Set(p);
    }
}

bool TFastBoard::Collect(int cell, int color)
{
    if (++mark_ == 0) {
        seen_.fill(0);
        mark_ = 1;
    }
    group_.clear();
    stack_.clear();
    stack_.push_back(cell);
    seen_[static_cast<size_t>(cell)] = mark_;
    const int steps[4] = {1, -1, stride_, -stride_};
    while (!stack_.empty()) {
        const int c = stack_.back();
        stack_.pop_back();
        group_.push_back(c);
        for (int d : steps) {
            const int n = c + d;
            const int g = grid_[static_cast<size_t>(n)];
            if (g == 0) {
                return true;
            }
            if (g == color && seen_[static_cast<size_t>(n)] != mark_) {
                seen_[static_cast<size_t>(n)] = mark_;
                stack_.push_back(n);
            }
        }
    }
    return false;
}

bool TFastBoard::Play(int point, int color)
{
    changed_.clear();
    if (point < 0 || point >= size_ * size_ || (color != 1 && color != 2)) {
        return false;
    }
    const int cell = Cell(point);
    if (grid_[static_cast<size_t>(cell)] != 0) {
        return false;
    }
    grid_[static_cast<size_t>(cell)] = static_cast<std::uint8_t>(color);
    const int opponent = 3 - color;
    changed_.push_back(point);
    for (int d : {1, -1, stride_, -stride_}) {
        const int n = cell + d;
        if (grid_[static_cast<size_t>(n)] != opponent || Collect(n, opponent)) {
            continue;
        }
        for (int c : group_) {
            Put(c, 0);
            changed_.push_back(PointOf(c));
        }
    }
    if (changed_.size() == 1 && !Collect(cell, color)) {
        grid_[static_cast<size_t>(cell)] = 0;
        changed_.clear();
        return false;
    }
    stones_[color - 1].Set(point);
    return true;
}

void TFastBoard::SetDirect(int point, int color)
{
    changed_.clear();
    if (point < 0 || point >= size_ * size_) {
        return;
    }
    Put(Cell(point), color == 1 || color == 2 ? color : 0);
    changed_.push_back(point);
}

namespace {

// The keys of every board size, made once: keys[size][c][p * 8 + s] is the key of a stone
// of colour c + 1 at the image of p under s.
using TKeyTable = std::array<std::vector<std::uint64_t>, 2>;

const TKeyTable& KeysOf(int size)
{
    static const std::vector<TKeyTable> tables = [] {
        std::vector<TKeyTable> all(20);
        for (int n = 2; n <= 19; ++n) {
            std::uint64_t state = 0x5652'4B20'5A4F'4252ULL + static_cast<std::uint64_t>(n);
            const int points = n * n;
            std::vector<std::uint64_t> base[2];
            for (int c = 0; c < 2; ++c) {
                for (int q = 0; q < points; ++q) {
                    base[c].push_back(NextKey(state));
                }
            }
            for (int c = 0; c < 2; ++c) {
                std::vector<std::uint64_t>& keys = all[static_cast<size_t>(n)][static_cast<size_t>(c)];
                keys.resize(static_cast<size_t>(points * SymmetryCount));
                for (int p = 0; p < points; ++p) {
                    for (int s = 0; s < SymmetryCount; ++s) {
                        keys[static_cast<size_t>(p * SymmetryCount + s)] =
                            base[c][static_cast<size_t>(SymmetricPoint(n, s, p))];
                    }
                }
            }
        }
        return all;
    }();
    return tables[static_cast<size_t>(size)];
}

}  // namespace

TPositionHasher::TPositionHasher(int size) : size_(std::clamp(size, 2, 19)), keys_(KeysOf(size_))
{
    Reset();
}

void TPositionHasher::Reset()
{
    // The empty board of each size has a hash of its own.
    std::uint64_t state = 0x4249'5A45ULL * static_cast<std::uint64_t>(size_);
    h_.fill(NextKey(state));
}

std::uint64_t TPositionHasher::Normalised() const
{
    return *std::min_element(h_.begin(), h_.end());
}

std::uint64_t TPositionHasher::Of(int size, const std::vector<int>& colors, bool swap)
{
    TPositionHasher hasher(size);
    for (size_t p = 0; p < colors.size() && p < static_cast<size_t>(hasher.size_ * hasher.size_); ++p) {
        const int c = colors[p];
        if (c == 1 || c == 2) {
            hasher.Toggle(static_cast<int>(p), swap ? 3 - c : c);
        }
    }
    return hasher.Normalised();
}
