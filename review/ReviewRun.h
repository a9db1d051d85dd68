#pragma once
// The run of a review: the positions of a game's main line scored by several engine
// processes at once, each on its own slices of the positions. The run blocks; a program
// with a window makes it from a thread of its own and cancels it from any thread.

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "engine/movelist.h"
#include "record/VrkFiles.h"
#include "review/Review.h"

class TGtpEngine;

struct TReviewSettings {
    std::string EngineName = "GNU Go";  // for messages (UTF-8)
    std::string CommandLine;            // as the user typed it
    int Jobs = 0;                       // engine processes at once; 0: one per core
    int From = 0;                       // the first position (after move From)
    int To = -1;                        // the last; -1: after the last move
    int AnalyzeMs = 1000;               // analysis engines: time spent on a position
    int CommandMs = 60000;              // the time limit of one command
    int Candidates = 5;                 // best moves kept per position
};

// How an engine is asked for the score and its best moves, by what list_commands offers.
enum class TReviewMethod {
    KataAnalyze,    // kata-analyze: score lead, win rate, candidates
    LzAnalyze,      // lz-analyze: win rate, candidates
    EstimateScore,  // GNU Go: estimate_score, top_moves_black/white
    FinalScore,     // final_score only
    None,
};
TReviewMethod MethodOf(const TGtpEngine& engine);

// Scores the position the engine is in (set up by SetUpEngine), color to move. next is the
// vertex of the game's next move ("" when none): an engine that values every move
// (GNU Go's all_move_values) gives its value too, as a last candidate, when it is not among
// the best ones, so that its loss is measured by the engine's own values as well.
TReviewPosition AnalyzePosition(TGtpEngine& engine, TReviewMethod method, int color,
                                const TReviewSettings& settings,
                                const std::string& next = std::string());

// GNU Go's score text ("W+6.5 (upper bound: ...)", "B+3", "0") as Black's lead; false when
// it is none of these.
bool ParseScoreText(const std::string& text, double& blackLead);

class TReviewRun {
public:
    // Copies what it needs of the record (header, moves), so the record may change while
    // the run goes on.
    TReviewRun(const TVRKFile& record, const TReviewSettings& settings);
    ~TReviewRun();

    // The positions From..To (limited to the game) in order.
    int FirstPosition() const { return from_; }
    int LastPosition() const { return to_; }
    int PositionCount() const { return to_ - from_ + 1; }

    // Scores the positions; onPosition is called for each one scored, from the engines'
    // threads but never two at once. Returns at the end, after Cancel, or when no engine
    // is left running; the failures are in Errors.
    void Run(const std::function<void(int moveno, const TReviewPosition&)>& onPosition);
    // Ends the run soon: commands under way are interrupted, the positions done stay done.
    void Cancel();
    bool Cancelled() const { return cancelled_; }
    // What went wrong, one message per failure (UTF-8), empty when nothing did.
    std::vector<std::string> Errors() const;

private:
    void Work(const std::function<void(int, const TReviewPosition&)>& onPosition);

    TVRKHeader header_;
    TMoveList moves_;
    TReviewSettings settings_;
    int from_ = 0;
    int to_ = 0;
    std::vector<std::pair<int, int>> slices_;
    std::atomic<size_t> nextSlice_{0};
    std::atomic<bool> cancelled_{false};
    mutable std::mutex mutex_;  // engines_ and errors_
    std::mutex reportMutex_;    // one onPosition at a time (which may call Cancel)
    std::vector<TGtpEngine*> engines_;  // the running ones, for Cancel
    std::vector<std::string> errors_;
};
