#pragma once
// The names of the points of a board as the labels drawn beside it give them: the column
// letters "A" to "T" without "I" and the row numbers "1" to "19", numbered as the position's
// RowNumbering says and turned and mirrored with the view, so that the screen, the status
// bar and the print name every point alike.

#include <string>
#include <vector>

#include "engine/MngMove.h"

// The two ways of naming the rows the user chooses between. Western: row 1 at the bottom of
// the board as shown, 19 at the top, as nearly every program and book outside Japan names
// them. Top down: row 1 at the top, as the native record's printed figures number them.
enum class TCoordinateSystem { Western, TopDown };

// "Western" or "TopDown", as the settings file keeps the choice.
const char* CoordinateSystemText(TCoordinateSystem system);
// The choice from its text (case ignored, "top-down" too); anything else is Western.
TCoordinateSystem CoordinateSystemFromText(const std::string& text);

// The labels beside the view's columns (h, left to right) and rows (v, top to bottom) of
// position, for its size, row numbering, angle and mirrors, without blanks ("D", "16").
void LatinViewLabels(const TMngMove& position, std::vector<std::string>& h,
                     std::vector<std::string>& v);

// The name of board point (x, y) as those labels give it, column letter first whatever the
// turn ("Q16"); an empty text for a point off the board (a pass).
std::string PointName(const TMngMove& position, int x, int y);
