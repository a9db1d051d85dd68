#pragma once
// A review of a game by a Go engine: for every position of the main line (after move k,
// k from 0) the engine's estimate of the score and its best moves; from them the mistakes,
// the moves after which the score fell most for the player who moved. The review is kept
// in the record: in a native record as "[Misc]" lines, in SGF as a private property on the
// nodes (see ReviewSgf.h), so that reopening shows it without the engine.

#include <string>
#include <vector>

#include "engine/movelist.h"

struct TVRKHeader;
class TVRKFile;

// An engine's move with its value (as the engine gives it: GNU Go's move value, or the
// score lead of an analysis engine).
struct TReviewCandidate {
    std::string Vertex;  // GTP vertex ("Q16") or "pass"
    double Value = 0;

    bool operator==(const TReviewCandidate& o) const
    {
        return Vertex == o.Vertex && Value == o.Value;
    }
};

// The position after move Moveno.
struct TReviewPosition {
    bool Done = false;  // the engine has scored it
    // Black's lead in points (negative: White leads); for an engine that gives only win
    // rates, Black's win rate in percent minus 50, so that the graph and the losses read
    // the same way.
    double Score = 0;
    bool HasWinrate = false;
    double Winrate = 0;  // Black's chance of winning, 0..1, when the engine gives one
    std::string Played;  // the vertex of move Moveno as reviewed ("" for position 0)
    // The engine's moves for the player to move, best first.
    std::vector<TReviewCandidate> Best;

    bool operator==(const TReviewPosition& o) const;
};

struct TReview {
    std::string Engine;  // the engine's name as the user knows it (CP932, as record texts)
    // Index k: the position after move k, from 0 to the last move reviewed.
    std::vector<TReviewPosition> Positions;
    // The first move number whose position no longer matches the record (the record was
    // changed after the review), or -1. Positions from there on are out of date.
    int StaleFrom = -1;

    bool Empty() const;
    int DoneCount() const;
    // Position k is reviewed and not out of date.
    bool Usable(int k) const;
};

// One of the moves that lost most.
struct TMistake {
    int Moveno = 0;
    int Color = 0;         // 1 black, 2 white: who played it
    double Loss = 0;       // points (or win-rate percent) lost by the move, > 0
    std::string Played;    // the move's vertex
    std::string Engine;    // the engine's move in its place (the best move before it)
};

// The moves after which the score fell by threshold or more for their player, in order of
// move numbers. Needs both positions around a move usable.
std::vector<TMistake> FindMistakes(const TReview& review, const TMoveList& moves,
                                   double threshold);
// The count biggest mistakes (any threshold), biggest first.
std::vector<TMistake> BiggestMistakes(const TReview& review, const TMoveList& moves,
                                      size_t count);

// GTP vertices of a record's points. Records whose rows are stored from the bottom (SGF
// imports) name row y as y; every other record counts its rows from the top, so the
// vertex row is size + 1 - y: the names the coordinates beside the board show.
std::string VertexOf(const TVRKHeader& header, int x, int y);
std::string VertexOf(const TVRKHeader& header, const TMoveInfo& move);
// The point of a vertex: false for "pass" (x, y untouched) and for anything that is not a
// point of the board (ok false, x and y untouched).
bool PointOf(const TVRKHeader& header, const std::string& vertex, int& x, int& y, bool* ok);

// The review kept in a record's "[Misc]" lines ("Review=..." and "ReviewPos=..."); an empty
// review when there are none. StaleFrom is worked out against the record's moves.
TReview ReadReview(const TVRKFile& record);
// Replaces the record's review lines by those of review (none for an empty review); other
// "[Misc]" lines stay as they are.
void WriteReview(TVRKFile& record, const TReview& review);
// Works out StaleFrom: the first k whose position is done and whose Played differs from the
// record's move k, or that lies beyond the record's last move.
void MarkStale(TReview& review, const TVRKFile& record);

// The text of one position as the record keeps it: "played,score,winrate,V:value V:value"
// (winrate empty when there is none; numbers with a point whatever the locale).
std::string PositionText(const TReviewPosition& position);
// Reads that text; false when it is not one.
bool ParsePositionText(const std::string& text, TReviewPosition& position);
