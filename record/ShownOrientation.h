#pragma once
// How a record is turned and named on the screen, in exported pictures and in print.
// Records imported from SGF ("QMT" in their CoordinateType) store the SGF's first row as
// the bottom row; they are shown flipped top to bottom, so that they look as in every other
// Go program, and the user's own turn and mirrors apply on top of that. The rows are
// numbered by the user's coordinate system on the record as shown, so that the same stones
// get the same names in a native record, a new one and an imported one.

#include "engine/MngMove.h"
#include "engine/PointNames.h"

struct TVRKHeader;

// The record stores its rows from the bottom of the board (CoordinateType "QMT").
bool RowsFromBottom(const TVRKHeader& header);

// The mirror a position must carry to show the record with the user's angle and mirror. For
// a record whose rows are stored from the bottom, the board is flipped top to bottom before
// the user's turn, so that "Left" turns it to the left as it does any other record; for
// every other record this is userMirror.
TMapMirror ShownMirror(const TVRKHeader& header, TMapAngle angle, TMapMirror userMirror);

// The numbering of the stored rows that names them in system: Western numbers the bottom
// row of the record as shown (before the user's turn) 1, Top down its top row.
TRowNumbering ShownRowNumbering(const TVRKHeader& header, TCoordinateSystem system);

// Sets the angle, the mirror and the row numbering of position to show the record as the
// user chose.
void ShowRecordOn(TMngMove& position, const TVRKHeader& header, TMapAngle angle,
                  TMapMirror userMirror, TCoordinateSystem system);
