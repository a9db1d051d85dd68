#pragma once
// The names of the points of a board as the labels drawn beside it give them: the column
// letters "A" to "T" without "I" and the row numbers "1" to "19", turned and mirrored with
// the view, so that the screen, the status bar and the print name every point alike.

#include <string>
#include <vector>

#include "engine/MngMove.h"

// The labels beside the view's columns (h, left to right) and rows (v, top to bottom) of
// position, for its size, angle and mirrors, without blanks ("D", "16").
void LatinViewLabels(const TMngMove& position, std::vector<std::string>& h,
                     std::vector<std::string>& v);

// The name of board point (x, y) as those labels give it, column letter first whatever the
// turn ("Q16"); an empty text for a point off the board (a pass).
std::string PointName(const TMngMove& position, int x, int y);
