#pragma once
// Games made up for the benchmarks, the same on every run (fixed seeds).

#include <random>

#include "engine/MngMove.h"
#include "engine/movelist.h"

// A game of `length` legal moves on a board of `size` points, colours alternating. With
// chainBias above 0, that share of the moves is played next to a stone of the mover's
// colour, so that long chains grow, fill the board and are captured whole. A side that
// finds no legal point passes.
inline TMoveList MakeRandomGame(int size, int length, unsigned seed, double chainBias = 0.0)
{
    TMoveList list;
    TMngMove position;
    position.SetSize(size);
    position.Clear();
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> coordinate(1, size);
    std::uniform_real_distribution<double> chance(0.0, 1.0);
    int color = 1;
    for (int n = 1, tries = 0; n <= length; ++tries) {
        const int x = coordinate(random);
        const int y = coordinate(random);
        if (chance(random) < chainBias && tries < 200) {
            bool nextToOwn = false;
            for (const auto& d : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}}) {
                nextToOwn = nextToOwn || position.GetCell(x + d.first, y + d.second).Color == color;
            }
            if (!nextToOwn) {
                continue;
            }
        }
        if (!position.PutStone(x, y, color, n, false)) {
            if (tries < 2000) {
                continue;
            }
            list.SetMove(n, MakePass(color, n, 0));  // no legal point found: a pass
        } else {
            list.SetMove(n, MakeMove(x, y, color, n, 0));
        }
        color = OtherColor(color);
        ++n;
        tries = 0;
    }
    return list;
}
