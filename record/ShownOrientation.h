#pragma once
// How a record is turned on the screen, in exported pictures and in print. Records imported
// from SGF ("QMT" in their CoordinateType) store the SGF's first row as the bottom row; they
// are shown flipped top to bottom, so that they look as in every other Go program, and the
// user's own turn and mirrors apply on top of that.

#include "engine/MngMove.h"

struct TVRKHeader;

// The record stores its rows from the bottom of the board (CoordinateType "QMT").
bool RowsFromBottom(const TVRKHeader& header);

// The mirror a position must carry to show the record with the user's angle and mirror. For
// a record whose rows are stored from the bottom, the board is flipped top to bottom before
// the user's turn, so that "Left" turns it to the left as it does any other record; for
// every other record this is userMirror.
TMapMirror ShownMirror(const TVRKHeader& header, TMapAngle angle, TMapMirror userMirror);
