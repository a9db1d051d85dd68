// The position that Replay makes from kept positions and from the present one equals a
// rebuild from an empty board, cell for cell (stone, numbers, captures, label, mark,
// change flag, snapshot) and in the captured counts, at every step of random games: with
// captures, ko, pair go, setup stones and labels, passes and refused moves, gaps in the
// numbers, numbers switched off, and moves changed in the middle of the list.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <sstream>

#include "engine/MngMove.h"
#include "tests/engine/ReferencePosition.h"

namespace {

struct TRandomGame {
    int Size;
    TMoveList List;
};

// A record as it may come from a file: mostly legal moves, with passes, moves on occupied
// points, colour 0, pair-go colour codes, setup stones and labels (some off the board),
// and gaps in the numbering.
TRandomGame MakeGame(std::mt19937& random)
{
    static const int sizes[] = {3, 5, 7, 9, 9, 13, 19};
    TRandomGame game{sizes[random() % 7], {}};
    std::uniform_int_distribution<int> point(1, game.Size);
    TReferencePosition play(game.Size);
    for (int k = static_cast<int>(random() % 6); k > 0; --k) {
        TMoveInfo m = MakeMove(point(random), point(random), 1 + static_cast<int>(random() % 2), 0, 0);
        switch (random() % 5) {
        case 0:
            m.Label = random() % 2 ? "A" : "@2B";
            m.Color = static_cast<int>(random() % 3);
            break;
        case 1:
            m.Label = "Z";
            m.X = game.Size + 1;  // off the board: ignored
            break;
        default:
            break;
        }
        game.List.SetMove(0, m);
        if (m.Label.empty()) {
            play.PutStone(m.X, m.Y, m.Color, 0);
        }
    }
    const bool pairGo = random() % 4 == 0;
    const int length = 10 + static_cast<int>(random() % std::min(game.Size * game.Size * 2, 100));
    int color = 1;
    int moveno = 0;
    for (int i = 0; i < length; ++i) {
        moveno += random() % 10 == 0 ? 2 + static_cast<int>(random() % 3) : 1;
        TMoveInfo m = MakeMove(point(random), point(random), color, moveno, 0);
        switch (random() % 20) {
        case 0:
            m = MakePass(color, moveno, 0);
            break;
        case 1:
            m.Color = static_cast<int>(random() % 5);  // any code, 0 included
            break;
        default:
            // Mostly empty points, so that groups fill the board and get captured.
            for (int t = 0; t < 20 && play.At(m.X, m.Y).Color != 0; ++t) {
                m.X = point(random);
                m.Y = point(random);
            }
            break;
        }
        play.PutStone(m.X, m.Y, m.Color, moveno);
        game.List.SetMove(moveno, m);
        color = pairGo ? color % 4 + 1 : OtherColor(color);
    }
    return game;
}

std::string CellText(const TBoardCell& c)
{
    std::ostringstream out;
    out << c.Color << '/' << c.Moveno << '/' << c.PrintNo << '/' << c.TakenMoveno << '/'
        << c.Label << '/' << c.Mark << '/' << c.Changed << " snapshot " << c.Snapshot.Color << '/'
        << c.Snapshot.PrintNo << '/' << c.Snapshot.Mark << '/' << c.Snapshot.Label;
    return out.str();
}

bool SameCell(const TBoardCell& a, const TBoardCell& b)
{
    return a.Color == b.Color && a.Moveno == b.Moveno && a.PrintNo == b.PrintNo &&
           a.TakenMoveno == b.TakenMoveno && a.Label == b.Label && a.Mark == b.Mark &&
           a.Changed == b.Changed && a.Snapshot == b.Snapshot;
}

// Every point of both positions and the captured counts; the first difference fails.
void ExpectSame(TReferencePosition& expected, const TMngMove& actual, int size)
{
    ASSERT_EQ(actual.GetCaptured(1), expected.Captured(1));
    ASSERT_EQ(actual.GetCaptured(2), expected.Captured(2));
    for (int x = 1; x <= size; ++x) {
        for (int y = 1; y <= size; ++y) {
            const TBoardCell cell = actual.GetCell(x, y);
            if (!SameCell(cell, expected.At(x, y))) {
                ASSERT_EQ(CellText(cell), CellText(expected.At(x, y)))
                    << "at (" << x << ", " << y << ")";
            }
        }
    }
}

// The board view's step to another move: snapshots, marks cleared, replay, compare, and
// the last-move marker, on both positions.
void ShowMove(TReferencePosition& expected, TMngMove& actual, const TMoveList& list, int n)
{
    expected.ResetCells(rcSnapshot);
    expected.ResetCells(rcMark | rcCompare);
    expected.Replay(list, n);
    expected.ResetCells(rcCompare);
    actual.ResetCells(rcSnapshot);
    actual.ResetCells(rcMark | rcCompare);
    actual.Replay(list, n);
    actual.ResetCells(rcCompare);
    const TMoveInfo m = list.GetMove(n);
    if (n > 0 && m.X >= 1 && m.X <= actual.Size()) {
        TBoardCell c = actual.GetCell(m.X, m.Y);
        c.Mark = 3;
        c.Changed = true;
        actual.SetCell(m.X, m.Y, c);
        expected.At(m.X, m.Y).Mark = 3;
        expected.At(m.X, m.Y).Changed = true;
    }
}

// A change in the middle of the list: a move replaced, deleted, inserted into a gap, a
// setup entry added, or a move appended.
void EditList(TMoveList& list, int size, std::mt19937& random)
{
    const int last = list.LastMoveno();
    const int at = last > 0 ? 1 + static_cast<int>(random() % last) : 1;
    std::uniform_int_distribution<int> point(1, size);
    switch (random() % 5) {
    case 0:
        list.SetMove(at, MakeMove(point(random), point(random), 1 + static_cast<int>(random() % 2), at, 0));
        break;
    case 1:
        list.SetMove(at, ClearMove());
        break;
    case 2:
        list.SetMove(0, MakeMove(point(random), point(random), 2, 0, 0));
        break;
    default:
        list.SetMove(last + 1, MakeMove(point(random), point(random), 1 + last % 2, last + 1, 0));
        break;
    }
}

TEST(ReplayEquivalence, EqualsARebuildFromAnEmptyBoardAtEveryStepOfRandomGames)
{
    for (unsigned seed = 1; seed <= 2000; ++seed) {
        SCOPED_TRACE("game " + std::to_string(seed));
        std::mt19937 random(seed);
        TRandomGame game = MakeGame(random);
        TReferencePosition expected(game.Size);
        TMngMove actual;
        actual.SetSize(game.Size);
        actual.Clear();
        const int steps = 2 * game.List.LastMoveno() + 20;
        int n = 0;
        for (int step = 0; step < steps; ++step) {
            SCOPED_TRACE("step " + std::to_string(step));
            const int last = game.List.LastMoveno();
            switch (random() % 16) {
            case 0:
                n = static_cast<int>(random() % (last + 3)) - 1;  // a jump, also beyond the ends
                break;
            case 1:
            case 2:
                n -= 1 + static_cast<int>(random() % 3);  // back
                break;
            case 3:
                EditList(game.List, game.Size, random);
                break;
            case 4:
                actual.PrintNumber = expected.PrintNumber = !expected.PrintNumber;
                break;
            default:
                ++n;
                break;
            }
            if (step % 2 == 0) {
                ShowMove(expected, actual, game.List, n);
            } else {
                expected.Replay(game.List, n);
                actual.Replay(game.List, n);
            }
            ExpectSame(expected, actual, game.Size);
            if (HasFatalFailure()) {
                return;
            }
        }
    }
}

// Cells set by hand between two replays (a tentative stone, a label, a capture mark) are
// undone by the next replay just as a rebuild undoes them.
TEST(ReplayEquivalence, ForgetsCellsSetByHand)
{
    std::mt19937 random(99);
    TRandomGame game = MakeGame(random);
    while (game.Size < 5 || game.List.LastMoveno() < 10) {
        game = MakeGame(random);
    }
    TReferencePosition expected(game.Size);
    TMngMove actual;
    actual.SetSize(game.Size);
    actual.Clear();
    for (int n : {5, 6, 6, 3, 7}) {
        ShowMove(expected, actual, game.List, n);
        TBoardCell c = actual.GetCell(2, 2);
        c.Color = c.Color == 0 ? 1 : 0;
        c.Label = "Q";
        c.TakenMoveno = 4;
        c.Mark = 2;
        actual.SetCell(2, 2, c);
        expected.At(2, 2) = c;
        ExpectSame(expected, actual, game.Size);
    }
    ShowMove(expected, actual, game.List, 7);
    ExpectSame(expected, actual, game.Size);
}

}  // namespace
