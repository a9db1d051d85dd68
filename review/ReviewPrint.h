#pragma once
// The record that Print > Review prints: the game with no figures of its own but one
// diagram for each of the biggest mistakes of a review, so that the print shows the game
// figure and then, mistake by mistake, the position before the move, the move played (a
// mark) and the engine's move, with the loss in the diagram's text.

#include <cstddef>

#include "review/Review.h"

class TVRKFile;

// out becomes a copy of source's header and moves with a diagram at move k - 1 for each of
// the count biggest mistakes (in order of move numbers): the engine's move numbered k, the
// move played marked "X", named "Move k: Black Q3 loses 12.5" and with a line naming both
// moves. Mistakes whose engine's move is no point (a pass) are left out. Returns how many
// diagrams were made.
size_t BuildReviewPrint(const TVRKFile& source, const TReview& review, size_t count, TVRKFile& out);
