// Painting the board view and stepping through a game on it.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPainter>
#include <QWindow>
#include <memory>
#include <random>

#include "bench/BenchGames.h"
#include "board/Goboard.h"

namespace {

// A 19x19 game of length legal moves with a fixed seed.
void MakeGame(TMoveList& list, int length)
{
    TMngMove position;
    std::mt19937 random(4711);
    std::uniform_int_distribution<int> coordinate(1, 19);
    int color = 1;
    for (int n = 1; n <= length;) {
        const int x = coordinate(random);
        const int y = coordinate(random);
        if (!position.PutStone(x, y, color, n, false)) {
            continue;
        }
        list.SetMove(n, MakeMove(x, y, color, n, 0));
        color = OtherColor(color);
        ++n;
    }
}

// A board of size x size pixels showing move 250 of a game, in the default look (the
// build's board images) or the plain one (range(1) 0).
std::unique_ptr<TGoBoard> MakeBoard(int size, bool images)
{
    auto board = std::make_unique<TGoBoard>();
    board->SetImageFolder(images ? QStringLiteral(VRK_BOARD_IMAGES)
                                 : QStringLiteral("/nonexistent"));
    board->LangCode = "US";
    board->PrintCoordinate = true;
    MakeGame(board->MoveList(), 260);
    board->resize(size, size);
    board->GotoMoveno(250);
    return board;
}

// Shows the board and waits until its window can be painted.
void ShowBoard(TGoBoard& board)
{
    board.show();
    for (int i = 0; i < 100 && !(board.windowHandle() && board.windowHandle()->isExposed()); ++i) {
        QApplication::processEvents();
    }
    QApplication::processEvents();
}

// Counts the paint events the board gets, to show that the loop really paints.
class TPaintCounter : public QObject {
public:
    explicit TPaintCounter(QWidget& widget) { widget.installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override
    {
        Count += event->type() == QEvent::Paint;
        return false;
    }
    int Count = 0;
};

// Everything a first paint or an exposed window costs: grid picture copied, every point
// drawn (stones, numbers, the marker).
void BM_FullPaint(benchmark::State& state)
{
    const int size = static_cast<int>(state.range(0));
    auto board = MakeBoard(size, state.range(1) != 0);
    QImage image(size, size, QImage::Format_RGB32);
    const QRegion all(0, 0, size, size);
    {
        QPainter warm(&image);
        board->PaintBoard(warm, all);  // lays out, draws the grid picture once
    }
    for (auto _ : state) {
        QPainter painter(&image);
        board->PaintBoard(painter, all);
    }
}
BENCHMARK(BM_FullPaint)->Args({1000, 1})->Args({1000, 0})->Unit(benchmark::kMillisecond);

// The widget's own path: the whole board repainted into the window's backing store.
void BM_WidgetRepaint(benchmark::State& state)
{
    auto board = MakeBoard(1000, true);
    ShowBoard(*board);
    TPaintCounter paints(*board);
    for (auto _ : state) {
        board->repaint();
    }
    state.counters["paints"] = paints.Count;
}
BENCHMARK(BM_WidgetRepaint)->Unit(benchmark::kMillisecond);

// One step of navigation: the position rebuilt, the changed points invalidated and
// repainted (the new stone, the marker that moves, any capture).
void BM_NavigationStep(benchmark::State& state)
{
    auto board = MakeBoard(1000, true);
    ShowBoard(*board);
    TPaintCounter paints(*board);
    int n = 200;
    for (auto _ : state) {
        n = n == 250 ? 200 : n + 1;
        board->GotoMoveno(n);
        QApplication::processEvents();
    }
    state.counters["paints"] = paints.Count;
}
BENCHMARK(BM_NavigationStep)->Unit(benchmark::kMicrosecond);

// The rebuild alone, without painting.
void BM_GotoMoveno(benchmark::State& state)
{
    TGoBoard board;
    MakeGame(board.MoveList(), 260);
    int n = 200;
    for (auto _ : state) {
        n = n == 250 ? 200 : n + 1;
        board.GotoMoveno(n);
    }
}
BENCHMARK(BM_GotoMoveno)->Unit(benchmark::kMicrosecond);

// One step inside a diagram on the screen (goal: under 1 ms): a diagram of 50 moves after
// move 150, drawn with its area faded as the figure panel shows it, stepped move by move
// and repainted.
void BM_DiagramStep(benchmark::State& state)
{
    auto board = MakeBoard(1000, true);
    TMoveList game;
    game.Assign(board->MoveList());
    TMoveList diagram;
    for (int n = 151; n <= 200; ++n) {
        diagram.SetMove(n, game.GetMove(n));
    }
    board->Replayer = [game, diagram](TMngMove& cells, const TMoveList&, int n) {
        ReplayDiagram(cells, game, 150, diagram, std::max(0, n - 150));
    };
    board->ShownArea = TBoardArea{1, 1, 12, 10};
    ShowBoard(*board);
    int n = 150;
    for (auto _ : state) {
        n = n == 200 ? 150 : n + 1;
        board->GotoMoveno(n);
        QApplication::processEvents();
    }
}
BENCHMARK(BM_DiagramStep)->Unit(benchmark::kMicrosecond);

// Scrolling through every position of a game on the board view, marker and change
// tracking included, without painting: a 300-move 19x19 game, a 50-move 9x9 game and a
// 5,000-move 19x19 game with long chains (range(0) 300, 50 or 5000).
void BM_GotoSweep(benchmark::State& state)
{
    const int length = static_cast<int>(state.range(0));
    const int size = length == 50 ? 9 : 19;
    TGoBoard board;
    board.SetBoardSize(size);
    board.MoveList() = length == 5000 ? MakeRandomGame(19, length, 5000, 0.8)
                                      : MakeRandomGame(size, length, static_cast<unsigned>(length));
    for (auto _ : state) {
        for (int n = 0; n <= length; ++n) {
            board.GotoMoveno(n);
        }
        benchmark::DoNotOptimize(board.Cells().GetCaptured(1));
    }
}
BENCHMARK(BM_GotoSweep)->Arg(300)->Arg(50)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace
