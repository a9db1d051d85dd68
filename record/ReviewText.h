#pragma once
// The texts of an engine's review in a record: a position as the record keeps it (the
// "[Misc]" line "ReviewPos=K,TEXT", the SGF property VRKR), the GTP names of the points, and
// what an SGF file shows of the review to other programs: a comment line with the score (and
// the loss of the move) and the engine's best moves as labels. The review itself (review/)
// builds on these.

#include <string>
#include <vector>

#include "engine/movelist.h"

struct TVRKHeader;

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
    // Black's score after the engine's best move, for engines whose score does not look
    // ahead (GNU Go's estimate counts the tempo for the player who just moved): the loss of
    // the next move is measured against it.
    bool HasBestScore = false;
    double BestScore = 0;
    // The engine's moves for the player to move, best first.
    std::vector<TReviewCandidate> Best;

    bool operator==(const TReviewPosition& o) const;
};

// What the move of color (1 black, 2 white) from before to after lost, seen from its
// player: the fall from the score after the engine's best move where before has it, else
// from before's score; for a move that is one of before's candidates, at most the
// difference of its value to the best candidate's. Negative when the move gained.
double MoveLoss(const TReviewPosition& before, const TReviewPosition& after, int color);

// GTP vertices of a record's points. Records whose rows are stored from the bottom (SGF
// imports) name row y as y; every other record counts its rows from the top, so the
// vertex row is size + 1 - y: the names the coordinates beside the board show.
std::string VertexOf(const TVRKHeader& header, int x, int y);
std::string VertexOf(const TVRKHeader& header, const TMoveInfo& move);
// The point of a vertex: false for "pass" (x, y untouched) and for anything that is not a
// point of the board (ok false, x and y untouched).
bool PointOf(const TVRKHeader& header, const std::string& vertex, int& x, int& y, bool* ok);

// The text of one position as the record keeps it: "played,score,winrate,V:value V:value"
// and ",bestscore" when there is one (winrate empty when there is none; numbers with a
// point whatever the locale).
std::string PositionText(const TReviewPosition& position);
// Reads that text; false when it is not one.
bool ParsePositionText(const std::string& text, TReviewPosition& position);

// The engine's best moves an SGF node shows as labels "A", "B", "C".
constexpr size_t ReviewLabelCount = 3;
// A move's loss from which the comment line names it.
constexpr double ReviewCommentLoss = 1.0;

// The comment line an SGF node of a reviewed position shows other programs: "GNU Go: B+3.5",
// and for a move that lost ReviewCommentLoss or more "GNU Go: W+2.5 (loses 4.0; best R17)".
// engine as the record keeps it; before is the position before the move (nullptr when it
// is not reviewed), color the move's colour (0 for the position before the first move).
std::string ReviewComment(const std::string& engine, const TReviewPosition& position,
                          const TReviewPosition* before, int color);
// line is such a comment line of engine.
bool IsReviewComment(const std::string& engine, const std::string& line);
// The labels of the engine's best moves at position: setup entries with X, Y and Label.
std::vector<TMoveInfo> ReviewLabels(const TVRKHeader& header, const TReviewPosition& position);
