#pragma once
// A record's game told to a GTP engine: the board, the komi, the setup stones and the moves
// up to a position; the engine's own moves from there.

#include <string>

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
