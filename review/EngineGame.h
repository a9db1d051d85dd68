#pragma once
// A record's game told to a GTP engine: the board, the komi, the setup stones and the moves
// up to a position; the engine's own moves from there.

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/movelist.h"

class TGtpEngine;
struct TVRKHeader;

// 1 black or 2 white: who moves after move moveno (the colour of the record's next move;
// after the last move the other colour of it; before any move White in a handicap game).
int ColorToMove(const TVRKHeader& header, const TMoveList& moves, int moveno);

// "B" or "W".
const char* GtpColor(int color);

// Tells engine the board size (2 to 19), clear_board, the komi, the setup stones and the
// moves up to moveno, each command within timeoutMs. Setup stones the engine refuses are
// left out; a refused move throws TGtpError naming the move number.
void SetUpEngine(TGtpEngine& engine, const TVRKHeader& header, const TMoveList& moves,
                 int moveno, int timeoutMs);

// Plays the record's move moveno on the engine (nothing when there is none).
void PlayRecordMove(TGtpEngine& engine, const TVRKHeader& header, const TMoveList& moves,
                    int moveno, int timeoutMs);

// The engine's move for color: "genmove"'s answer in capitals ("Q16", "PASS", "RESIGN").
std::string GenerateMove(TGtpEngine& engine, int color, int timeoutMs);

// The engine's line from the position after moveno (set up here): genmove for both sides
// in turn, at most count moves, ending after a pass or a resignation. The moves are
// numbered from moveno + 1 (a pass as a pass).
TMoveList EngineLine(TGtpEngine& engine, const TVRKHeader& header, const TMoveList& moves,
                     int moveno, int count, int timeoutMs);

// An engine playing one side of a record's game. It is told the position once and then only
// the moves added since its last answer; when the record's moves no longer begin with those
// it knows (a move was taken back), it is set up again. The calls block (the engine is
// started on the first one); Interrupt from another thread ends them.
class TEngineOpponent {
public:
    TEngineOpponent(const std::string& name, const std::string& commandLine);
    ~TEngineOpponent();
    TEngineOpponent(const TEngineOpponent&) = delete;
    TEngineOpponent& operator=(const TEngineOpponent&) = delete;

    // The engine's move for color in the position after the last of moves: GenerateMove's
    // answer ("Q16", "PASS", "RESIGN"). Throws TGtpError.
    std::string Answer(const TVRKHeader& header, const TMoveList& moves, int color, int timeoutMs);
    // The engine's count of the position after the last of moves ("W+6.5"), or an empty text
    // when it offers no final_score. Throws TGtpError.
    std::string FinalScore(const TVRKHeader& header, const TMoveList& moves, int timeoutMs);
    // Ends a call under way (it throws Cancelled) and every later one. Any thread.
    void Interrupt();
    const std::string& Name() const { return name_; }

private:
    TGtpEngine& Engine();
    // Brings the engine to the position after the last of moves.
    void Follow(const TVRKHeader& header, const TMoveList& moves, int timeoutMs);

    std::string name_;
    std::string commandLine_;
    std::unique_ptr<TGtpEngine> engine_;
    TGtpEngine* starting_ = nullptr;  // the engine while it starts
    std::mutex mutex_;  // engine_ and starting_ against Interrupt
    std::atomic<bool> interrupted_{false};
    // What the engine was told: the board ("boardsize komi") and the "play" commands.
    std::string board_;
    std::vector<std::string> played_;
};
