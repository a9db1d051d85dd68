#pragma once
// Position and pattern search over the library: which games reached a whole-board position
// or showed a pattern (a rectangle of the board, with points that must be empty and points
// that do not matter), at which move, in any of the eight symmetries and, on request, with
// the colours exchanged; and the continuations: the next move played (in the pattern's
// area), how many games chose it and how often Black won after it.
//
// A whole-board position is looked up in the index of position hashes; a pattern is found
// by replaying the stored moves of the games, on all cores.

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "library/GamePositions.h"

class TLibraryDb;

// A board as the search sees it: size and colours by point (0 empty, 1 black, 2 white).
struct TSearchBoard {
    int Size = 19;
    std::vector<int> Colors;

    int At(int x, int y) const { return Colors[static_cast<size_t>(y * Size + x)]; }
};

// A rectangle of points, columns Left..Right and rows Top..Bottom counted from 0.
struct TSearchArea {
    int Left = 0;
    int Top = 0;
    int Right = 18;
    int Bottom = 18;
};

// Where a pattern may stand.
enum class TPatternAnchor {
    // At its own place: a corner stays that corner, a side pattern touches that side at the
    // same place (each in the eight symmetries).
    Fixed,
    // Along the side it touches (or at its place, when it touches none or two).
    Side,
    // Anywhere on the board.
    Anywhere,
};

struct TPatternQuery {
    TSearchBoard Board;
    TSearchArea Area;
    // Points of the area whose content does not matter (by point; empty: none). Every other
    // point must hold what the board holds there, an empty point staying empty.
    std::vector<bool> DontCare;
    TPatternAnchor Anchor = TPatternAnchor::Side;
    bool SwapColors = false;
    // Search only these games (a narrowing search); empty: every game.
    std::vector<std::int64_t> Within;
    bool Narrow = false;
};

struct TPositionQuery {
    TSearchBoard Board;
    bool SwapColors = false;
    std::vector<std::int64_t> Within;
    bool Narrow = false;
};

// A game where the position or pattern occurred: at the first move where it did (0: before
// the first move), and the next move played in its area, as a point of the query's board.
struct TSearchHit {
    std::int64_t Game = 0;
    int Move = 0;
    int Symmetry = 0;      // that carries the game's board onto the query's
    bool Swapped = false;  // the game has the colours exchanged
    int NextPoint = -1;    // -1: no move was played in the area afterwards
    int NextColor = 0;     // as on the query's board (after the exchange)
    int NextMove = 0;      // its number in the game
    char Winner = 0;       // 'B' or 'W' as on the query's board (exchanged with the colours), else 0
};

// A next move and how it turned out: Count games, of which Black won BlackWins and White
// WhiteWins (as on the query's board).
struct TContinuation {
    int Point = 0;
    int Color = 0;
    int Count = 0;
    int BlackWins = 0;
    int WhiteWins = 0;
    char Letter = 0;  // 'A', 'B', ... in order of Count
};

struct TSearchResult {
    std::vector<TSearchHit> Hits;  // in the order of the games' ids
    std::vector<TContinuation> Continuations;
    int Searched = 0;  // games looked at (a position search: the games of the index)
    bool Cancelled = false;
};

// Progress and cancelling of a long search. OnProgress is called on the searching thread.
struct TSearchControl {
    std::function<void(int done, int total)> OnProgress;
    const std::atomic<bool>* Cancel = nullptr;
    int Threads = 0;  // 0: one per core
};

// The moves of every game of the index held in memory for pattern searches, read again
// when the index changed since.
class TGameStore {
public:
    // Brings the copy up to date; cheap when nothing changed.
    void Refresh(const TLibraryDb& db);
    // The copy holds the games of the index as they are.
    bool Current(const TLibraryDb& db) const;
    size_t Size() const { return games_.size(); }

    struct TEntry {
        std::int64_t Id;
        char Winner;  // 'B', 'W' or 0
        std::uint32_t Offset;
        std::uint32_t Length;
    };
    const std::vector<TEntry>& Games() const { return games_; }
    const std::string& Data() const { return data_; }

private:
    std::int64_t generation_ = -1;
    std::vector<TEntry> games_;
    std::string data_;
};

// A pattern turned into the placements it may take on the board.
struct TPatternPlacement {
    TPointSet Black;
    TPointSet White;
    TPointSet Empty;
    TPointSet Area;  // the whole rectangle, points that do not matter included
    int Symmetry = 0;
    bool Swapped = false;
    int ShiftX = 0;  // added after the symmetry
    int ShiftY = 0;
};
std::vector<TPatternPlacement> PatternPlacements(const TPatternQuery& query);
// The anchor a user means by an area: Side when it touches exactly one edge (a side
// pattern slides along it), Fixed otherwise (a corner, the whole board, or a place inside).
TPatternAnchor DefaultAnchor(int size, const TSearchArea& area);

// Searches the games of store (brought up to date first) for the pattern.
TSearchResult SearchPattern(const TLibraryDb& db, TGameStore& store, const TPatternQuery& query,
                            const TSearchControl& control = TSearchControl());
// Looks the position up in the index of hashes (games not hashed yet are replayed). The
// games found are read from store when it is given and up to date (it is not brought up to
// date here: reading every game costs more than one search), else from the index.
TSearchResult SearchPosition(const TLibraryDb& db, const TPositionQuery& query,
                             const TSearchControl& control = TSearchControl(),
                             const TGameStore* store = nullptr);

// The continuations of hits, counted, ordered by count (then by point) and lettered.
std::vector<TContinuation> CountContinuations(const std::vector<TSearchHit>& hits);

// The board after move (a move number; 0: the setup alone) of a game's stored moves.
TSearchBoard BoardAfter(const TGameMoves& game, int move);
