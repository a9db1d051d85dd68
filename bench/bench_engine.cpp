// Replaying games and handling huge move lists.
#include <benchmark/benchmark.h>

#include <random>

#include "bench/BenchGames.h"
#include "engine/Diagram.h"
#include "engine/MngMove.h"
#include "engine/movelist.h"

namespace {

// A 19x19 game of `length` legal moves, alternating colours, made with a fixed seed so
// that every run replays the same captures.
TMoveList MakeGame(int length)
{
    TMoveList list;
    TMngMove board;
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> coordinate(1, 19);
    int color = 1;
    for (int n = 1; n <= length;) {
        int x = coordinate(random);
        int y = coordinate(random);
        if (!board.PutStone(x, y, color, n, false)) {
            continue;
        }
        list.SetMove(n, MakeMove(x, y, color, n, 0));
        color = OtherColor(color);
        ++n;
    }
    return list;
}

void BM_ReplayWholeGame(benchmark::State& state)
{
    TMoveList game = MakeGame(300);
    TMngMove board;
    for (auto _ : state) {
        board.Replay(game, 300);
        benchmark::DoNotOptimize(board.GetCaptured(1));
    }
}
BENCHMARK(BM_ReplayWholeGame)->Unit(benchmark::kMicrosecond);

// Showing a diagram (goal: under 1 ms): the game after move 150 of 300, then a diagram of
// a setup stone and 40 moves played by the rules.
void BM_ShowDiagram(benchmark::State& state)
{
    const TMoveList game = MakeGame(300);
    TMoveList diagram;
    diagram.SetMove(0, MakeMove(10, 10, 2, 0, 0));
    for (int n = 151; n <= 190; ++n) {
        diagram.SetMove(n, game.GetMove(n + 100));
    }
    TMngMove board;
    for (auto _ : state) {
        ReplayDiagram(board, game, 150, diagram);
        benchmark::DoNotOptimize(board.GetCaptured(1));
    }
}
BENCHMARK(BM_ShowDiagram)->Unit(benchmark::kMicrosecond);

// Scrolling through a whole game: a replay to every move 0..300 in turn.
void BM_ReplaySweep(benchmark::State& state)
{
    TMoveList game = MakeGame(300);
    TMngMove board;
    for (auto _ : state) {
        for (int n = 0; n <= 300; ++n) {
            board.Replay(game, n);
        }
        benchmark::DoNotOptimize(board.GetCaptured(2));
    }
}
BENCHMARK(BM_ReplaySweep)->Unit(benchmark::kMillisecond);

// Scrolling back through the same game: a replay to every move 300..0 in turn (a step to
// the previous position).
void BM_ReplaySweepBack300(benchmark::State& state)
{
    TMoveList game = MakeGame(300);
    TMngMove board;
    for (auto _ : state) {
        for (int n = 300; n >= 0; --n) {
            board.Replay(game, n);
        }
        benchmark::DoNotOptimize(board.GetCaptured(2));
    }
}
BENCHMARK(BM_ReplaySweepBack300)->Unit(benchmark::kMillisecond);

// Building, reading back every number and writing every line of a 100,000-move list.
void BM_HugeMoveList(benchmark::State& state)
{
    const int count = 100000;
    for (auto _ : state) {
        TMoveList list;
        for (int n = 1; n <= count; ++n) {
            list.SetMove(n, MakeMove(n % 19 + 1, n / 19 % 19 + 1, 2 - n % 2, n, 0));
        }
        size_t bytes = 0;
        for (int n = 1; n <= list.LastMoveno(); ++n) {
            bytes += MoveToText(list.GetMove(n)).size();
        }
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_HugeMoveList)->Unit(benchmark::kMillisecond);

// Every position of a game in turn, as scrolling through it does: a 50-move 9x9 game and a
// 5,000-move 19x19 game whose long chains are captured whole (range(0) 9 or 5000).
void BM_ReplaySweepForward(benchmark::State& state)
{
    const bool small = state.range(0) == 9;
    const int length = small ? 50 : 5000;
    TMoveList game = small ? MakeRandomGame(9, length, 9) : MakeRandomGame(19, length, 5000, 0.8);
    TMngMove board;
    board.SetSize(small ? 9 : 19);
    for (auto _ : state) {
        for (int n = 0; n <= length; ++n) {
            board.Replay(game, n);
        }
        benchmark::DoNotOptimize(board.GetCaptured(2));
    }
    state.counters["captured"] = board.GetCaptured(1) + board.GetCaptured(2);
}
BENCHMARK(BM_ReplaySweepForward)->Arg(9)->Arg(5000)->Unit(benchmark::kMillisecond);

// The same 5,000-move game backwards, and at 1,000 moves chosen at random.
void BM_ReplaySweepBackward(benchmark::State& state)
{
    TMoveList game = MakeRandomGame(19, 5000, 5000, 0.8);
    TMngMove board;
    for (auto _ : state) {
        for (int n = 5000; n >= 0; --n) {
            board.Replay(game, n);
        }
        benchmark::DoNotOptimize(board.GetCaptured(2));
    }
}
BENCHMARK(BM_ReplaySweepBackward)->Unit(benchmark::kMillisecond);

void BM_ReplayRandomJumps(benchmark::State& state)
{
    TMoveList game = MakeRandomGame(19, 5000, 5000, 0.8);
    TMngMove board;
    std::mt19937 random(7);
    std::uniform_int_distribution<int> target(0, 5000);
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            board.Replay(game, target(random));
        }
        benchmark::DoNotOptimize(board.GetCaptured(2));
    }
}
BENCHMARK(BM_ReplayRandomJumps)->Unit(benchmark::kMillisecond);

}  // namespace
