#pragma once
// A review of a game by a Go engine: for every position of the main line (after move k,
// k from 0) the engine's estimate of the score and its best moves; from them the mistakes,
// the moves after which the score fell most for the player who moved. The review is kept
// in the record: in a native record as "[Misc]" lines, in SGF as a private property on the
// nodes with a comment line and labels for other programs (record/ReviewText.h), so that
// reopening shows it without the engine.

#include <string>
#include <vector>

#include "engine/movelist.h"
#include "record/ReviewText.h"

struct TVRKHeader;
class TVRKFile;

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
    // Points (or win-rate percent) lost by the move, > 0: the fall of the score from the
    // position before it (from the score after the engine's best move, where the review
    // has it) to the position after it, seen from its player.
    double Loss = 0;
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

// The review kept in a record's "[Misc]" lines ("Review=..." and "ReviewPos=..."); an empty
// review when there are none. StaleFrom is worked out against the record's moves.
TReview ReadReview(const TVRKFile& record);
// Replaces the record's review lines by those of review (none for an empty review); other
// "[Misc]" lines stay as they are.
void WriteReview(TVRKFile& record, const TReview& review);
// Works out StaleFrom: the first k whose position is done and whose Played differs from the
// record's move k, or that lies beyond the record's last move.
void MarkStale(TReview& review, const TVRKFile& record);
// The same against a header and moves (the editor's board holds moves not yet in the record).
void MarkStale(TReview& review, const TVRKHeader& header, const TMoveList& moves);
