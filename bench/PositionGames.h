#pragma once
// Games for the position and pattern benchmarks that share their openings as a library of
// real games does: each corner is opened by a line drawn from one tree of corner sequences
// in which the first answer at each step is chosen half of the time, the second a quarter,
// and so on; the rest of the game is random legal moves. The same on every run.

#include <random>
#include <vector>

#include "engine/movelist.h"
#include "library/GamePositions.h"

namespace positiongames {

// The point (column, row from 0, top-left corner) of the child-th answer after the line
// whose key is key: derived from the key alone, so that every game walking the same line
// sees the same tree.
inline std::pair<int, int> TreeMove(std::uint64_t key, int child)
{
    std::uint64_t z = key * 0x9E3779B97F4A7C15ULL + static_cast<std::uint64_t>(child + 1) * 0xBF58476D1CE4E5B9ULL;
    z ^= z >> 31;
    z *= 0x94D049BB133111EBULL;
    z ^= z >> 29;
    return {static_cast<int>(z % 7), static_cast<int>((z >> 8) % 7)};
}

// The corner line of the top-left corner: children chosen with chances 1/2, 1/4, ...
inline std::vector<std::pair<int, int>> CornerLine(std::mt19937& random, int length)
{
    std::vector<std::pair<int, int>> line;
    std::uint64_t key = 1;
    for (int d = 0; d < length; ++d) {
        int child = 0;
        while (child < 5 && random() % 2 == 1) {
            ++child;
        }
        std::pair<int, int> move = TreeMove(key, child);
        // Points already in the line are skipped by moving on to the next child.
        for (int k = 1; std::find(line.begin(), line.end(), move) != line.end() && k < 20; ++k) {
            move = TreeMove(key, child + k);
        }
        line.push_back(move);
        key = key * 1000003ULL + static_cast<std::uint64_t>(move.second * 19 + move.first + 1);
    }
    return line;
}

// The most common line of the tree (the first child at each step).
inline std::vector<std::pair<int, int>> MainLine(int length)
{
    std::vector<std::pair<int, int>> line;
    std::uint64_t key = 1;
    for (int d = 0; d < length; ++d) {
        std::pair<int, int> move = TreeMove(key, 0);
        for (int k = 1; std::find(line.begin(), line.end(), move) != line.end() && k < 20; ++k) {
            move = TreeMove(key, k);
        }
        line.push_back(move);
        key = key * 1000003ULL + static_cast<std::uint64_t>(move.second * 19 + move.first + 1);
    }
    return line;
}

// A 19 x 19 game of 150 to 250 moves: the four corners opened from the tree (in a random
// order and orientation), then random legal moves.
inline TMoveList MakeGame(std::mt19937& random)
{
    TMoveList list;
    TFastBoard board(19);
    int n = 1;
    int color = 1;
    auto play = [&](int x, int y) {
        if (board.Play(y * 19 + x, color)) {
            list.SetMove(n, MakeMove(x + 1, y + 1, color, n, 0));
            ++n;
            color = 3 - color;
            return true;
        }
        return false;
    };
    const int length = 150 + static_cast<int>(random() % 100);
    const int first = static_cast<int>(random() % 4);
    for (int k = 0; k < 4; ++k) {
        const int corner = (first + k) % 4;
        const bool transpose = random() % 2 == 1;
        for (const auto& m : CornerLine(random, 4 + static_cast<int>(random() % 10))) {
            int x = transpose ? m.second : m.first;
            int y = transpose ? m.first : m.second;
            if (corner & 1) {
                x = 18 - x;
            }
            if (corner & 2) {
                y = 18 - y;
            }
            play(x, y);
        }
    }
    for (int tries = 0; n <= length && tries < 100000; ++tries) {
        play(static_cast<int>(random() % 19), static_cast<int>(random() % 19));
    }
    return list;
}

}  // namespace positiongames
