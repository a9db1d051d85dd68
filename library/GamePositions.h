#pragma once
// What the position and pattern search know of a game: its moves in a compact form (kept in
// the index beside the game's row), a board that replays them by the rules of TMngMove with
// the stones as bit sets, the eight symmetries of the board, and Zobrist hashes of a position
// normalised over them.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/movelist.h"

// Points are numbered row by row from the top left: point = (y - 1) * size + (x - 1) for the
// stored column x and row y (both from 1).
inline constexpr int MaxPositionPoints = 19 * 19;
// The point of an entry that leaves no stone (a pass, a point off the board).
inline constexpr int NoPoint = 511;

// A set of points of the board: bit p of the words is point p.
struct TPointSet {
    std::array<std::uint64_t, 6> W{};

    void Set(int p) { W[static_cast<size_t>(p >> 6)] |= std::uint64_t{1} << (p & 63); }
    void Clear(int p) { W[static_cast<size_t>(p >> 6)] &= ~(std::uint64_t{1} << (p & 63)); }
    bool Has(int p) const { return (W[static_cast<size_t>(p >> 6)] >> (p & 63)) & 1; }
    bool operator==(const TPointSet& o) const { return W == o.W; }
    bool Empty() const
    {
        for (std::uint64_t w : W) {
            if (w != 0) {
                return false;
            }
        }
        return true;
    }
    // Every point of this set is in o.
    bool Within(const TPointSet& o) const
    {
        for (size_t i = 0; i < W.size(); ++i) {
            if ((W[i] & ~o.W[i]) != 0) {
                return false;
            }
        }
        return true;
    }
};

// The eight symmetries of a square board: 0 is the identity, 1 to 3 mirror left-right,
// top-bottom or both, 4 to 7 do the same after exchanging rows and columns.
inline constexpr int SymmetryCount = 8;
// The point p of a board of size is moved to by symmetry s.
int SymmetricPoint(int size, int s, int p);
// The symmetry that undoes s.
int InverseSymmetry(int s);

// One entry of a game as the search replays it: a point (or NoPoint) and a stone colour
// (1 black, 2 white, 0 none: the rules refuse it). Direct entries are setup stones put on
// the board without the rules (a labelled setup entry), colour 0 emptying the point.
struct TGameEntry {
    int Point = NoPoint;
    int Color = 0;
    bool Direct = false;
};

// The moves of a game: its setup entries, then its moves in order with their numbers.
struct TGameMoves {
    int Size = 19;
    std::vector<TGameEntry> Setup;
    std::vector<TGameEntry> Moves;
    std::vector<int> Numbers;  // the number of each move

    // The number of move i (counting from 0).
    int Number(size_t i) const { return Numbers[i]; }
};

// The moves of list on a board of size (2 to 19), as TMngMove::Replay plays them.
TGameMoves GameMovesOf(int size, const TMoveList& list);
// The compact form kept in the index (two bytes an entry, the numbers only when they are
// not 1, 2, 3...), and back. Decoding a text that is not such a form gives false.
std::string EncodeGameMoves(const TGameMoves& game);
bool DecodeGameMoves(const std::string& data, TGameMoves& game);

// A board that plays moves by the rules of TMngMove::PutStone (captures, no suicide, no
// ko rule), keeping the stones of each colour as point sets and the points it changed.
class TFastBoard {
public:
    explicit TFastBoard(int size = 19);
    void Reset(int size);
    int Size() const { return size_; }

    // Plays a stone of colour (1 or 2) at point; false, with nothing changed, when the
    // rules refuse it. Changed() then lists the point and the captured stones.
    bool Play(int point, int color);
    // Puts colour (0 empties) at point without the rules.
    void SetDirect(int point, int color);
    // Plays a game entry, setup or move.
    bool Apply(const TGameEntry& e)
    {
        if (!e.Direct) {
            return Play(e.Point, e.Color);
        }
        SetDirect(e.Point, e.Color);
        return true;
    }

    int At(int point) const { return grid_[Cell(point)]; }
    // The stones of colour 1 (black) or 2 (white).
    const TPointSet& Stones(int color) const { return stones_[color - 1]; }
    // The points the last Play or SetDirect changed, the placed stone first.
    const std::vector<int>& Changed() const { return changed_; }

private:
    int Cell(int point) const { return (point / size_ + 1) * stride_ + point % size_ + 1; }
    int PointOf(int cell) const { return (cell / stride_ - 1) * size_ + cell % stride_ - 1; }
    // Collects the group at cell into group_; true when it has a liberty.
    bool Collect(int cell, int color);
    void Put(int cell, int color);

    int size_ = 19;
    int stride_ = 21;
    std::array<std::uint8_t, 21 * 21> grid_{};  // 0 empty, 1 black, 2 white, 3 border
    std::array<std::uint32_t, 21 * 21> seen_{};
    std::uint32_t mark_ = 0;
    std::vector<int> group_;
    std::vector<int> stack_;
    std::vector<int> changed_;
    TPointSet stones_[2];
};

// Zobrist hashes of positions of one board size, normalised over the symmetries: the
// smallest of the eight hashes of the position's images.
class TPositionHasher {
public:
    explicit TPositionHasher(int size);
    void Reset();
    // A stone of colour (1, 2) put on or taken off point.
    void Toggle(int point, int color)
    {
        const std::uint64_t* keys = keys_[static_cast<size_t>(color - 1)].data() + point * SymmetryCount;
        for (int s = 0; s < SymmetryCount; ++s) {
            h_[static_cast<size_t>(s)] ^= keys[s];
        }
    }
    std::uint64_t Normalised() const;

    // The normalised hash of a position given as colours by point (0, 1, 2), with the
    // colours exchanged when swap.
    static std::uint64_t Of(int size, const std::vector<int>& colors, bool swap = false);

private:
    int size_;
    // keys_[c][p * 8 + s]: the key of a stone of colour c + 1 at the image of p under s.
    const std::array<std::vector<std::uint64_t>, 2>& keys_;
    std::array<std::uint64_t, SymmetryCount> h_{};
};

// Calls visit(moveIndex, hash) for the position after the setup (moveIndex -1) and after
// each move (moveIndex 0, 1, ...); a position that comes again (after a pass) comes again.
template <class F>
void ForEachPositionHash(const TGameMoves& game, F&& visit);

// ---------------------------------------------------------------------------------------

template <class F>
void ForEachPositionHash(const TGameMoves& game, F&& visit)
{
    TFastBoard board(game.Size);
    TPositionHasher hasher(game.Size);
    auto apply = [&](const TGameEntry& e) {
        if (e.Point == NoPoint) {
            return;
        }
        const int before = board.At(e.Point);
        if (!board.Apply(e)) {
            return;
        }
        if (e.Direct) {
            if (before != 0) {
                hasher.Toggle(e.Point, before);
            }
            if (board.At(e.Point) != 0) {
                hasher.Toggle(e.Point, board.At(e.Point));
            }
            return;
        }
        const std::vector<int>& changed = board.Changed();
        hasher.Toggle(changed[0], e.Color);
        for (size_t i = 1; i < changed.size(); ++i) {
            hasher.Toggle(changed[i], 3 - e.Color);
        }
    };
    auto report = [&](int index) { visit(index, hasher.Normalised()); };
    for (const TGameEntry& e : game.Setup) {
        apply(e);
    }
    report(-1);
    for (size_t i = 0; i < game.Moves.size(); ++i) {
        apply(game.Moves[i]);
        report(static_cast<int>(i));
    }
}
