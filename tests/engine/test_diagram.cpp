// Figures on the board: what is a diagram, how it is built on the game's position, and
// the area it shows.
#include "engine/Diagram.h"

#include <gtest/gtest.h>

#include "tests/engine/BoardDiagram.h"

namespace {

using Rows = std::vector<std::string>;

TMoveInfo Label(int x, int y, const char* text)
{
    TMoveInfo m = MakeMove(x, y, 0, 0, 0);
    m.Label = text;
    return m;
}

// A 5 x 5 game: black 1 at (2, 1), white 2 at (1, 1), black 3 at (3, 3), white 4 at (5, 5).
TMoveList SmallGame()
{
    TMoveList game;
    game.SetMove(1, MakeMove(2, 1, 1, 1, 0));
    game.SetMove(2, MakeMove(1, 1, 2, 2, 0));
    game.SetMove(3, MakeMove(3, 3, 1, 3, 0));
    game.SetMove(4, MakeMove(5, 5, 2, 4, 0));
    return game;
}

TMngMove FiveByFive()
{
    TMngMove position;
    position.SetSize(5);
    position.Clear();
    return position;
}

}  // namespace

TEST(FigureKind, TellsTextMarkupAndDiagramApart)
{
    TMoveList none;
    TMoveList labels;
    labels.SetMove(0, Label(1, 1, "A"));
    labels.SetMove(0, Label(2, 2, "B"));
    TMoveList stone = labels;
    stone.SetMove(0, MakeMove(3, 3, 2, 0, 0));
    TMoveList move;
    move.SetMove(5, MakeMove(3, 3, 1, 5, 0));
    EXPECT_EQ(FigureKind(none), TFigureKind::Text);
    EXPECT_EQ(FigureKind(labels), TFigureKind::Markup);
    EXPECT_EQ(FigureKind(stone), TFigureKind::Diagram);
    EXPECT_EQ(FigureKind(move), TFigureKind::Diagram);
}

TEST(ReplayDiagram, CapturesInsideTheDiagramOnTheGamePosition)
{
    // After move 3 black captures the white stone in the corner by playing (1, 2) as 4.
    TMoveList figure;
    figure.SetMove(4, MakeMove(1, 2, 1, 4, 0));
    TMngMove position = FiveByFive();
    ReplayDiagram(position, SmallGame(), 3, figure);
    EXPECT_EQ(Diagram(position), (Rows{". X . . .",
                                       "X . . . .",
                                       ". . X . .",
                                       ". . . . .",
                                       ". . . . ."}));
    EXPECT_EQ(position.GetCaptured(1), 1);
    // The diagram's stone carries its number, the game's stones none.
    EXPECT_EQ(position.GetCell(1, 2).PrintNo, 4);
    EXPECT_EQ(position.GetCell(2, 1).PrintNo, 0);
    // The game's move 4 is not part of the position.
    EXPECT_EQ(position.GetCell(5, 5).Color, 0);
}

TEST(ReplayDiagram, SetupEntriesReplaceStonesAndLabelsOnlyLabel)
{
    TMoveList figure;
    figure.SetMove(0, MakeMove(2, 1, 2, 0, 0));  // white where black 1 stands
    figure.SetMove(0, Label(4, 4, "A"));
    figure.SetMove(0, Label(3, 3, "B"));  // a label on black 3 keeps the stone
    TMngMove position = FiveByFive();
    ReplayDiagram(position, SmallGame(), 4, figure);
    EXPECT_EQ(Diagram(position), (Rows{"O O . . .",
                                       ". . . . .",
                                       ". . X . .",
                                       ". . . . .",
                                       ". . . . O"}));
    EXPECT_EQ(position.GetCell(4, 4).Label, "A");
    EXPECT_EQ(position.GetCell(3, 3).Label, "B");
    EXPECT_EQ(position.GetCell(3, 3).Color, 1);
}

TEST(ReplayDiagram, StepsThroughItsMovesAndSkipsRefusedOnes)
{
    TMoveList figure;
    figure.SetMove(3, MakeMove(4, 4, 1, 3, 0));
    figure.SetMove(4, MakeMove(4, 4, 2, 4, 0));  // occupied: skipped
    figure.SetMove(5, MakePass(1, 5, 0));
    figure.SetMove(6, MakeMove(5, 5, 2, 6, 0));
    TMngMove position = FiveByFive();
    ReplayDiagram(position, SmallGame(), 2, figure, 1);
    EXPECT_EQ(position.GetCell(4, 4).PrintNo, 3);
    EXPECT_EQ(position.GetCell(5, 5).Color, 0);
    ReplayDiagram(position, SmallGame(), 2, figure);
    EXPECT_EQ(position.GetCell(4, 4).Color, 1);
    EXPECT_EQ(position.GetCell(5, 5).PrintNo, 6);
    position.PrintNumber = false;
    ReplayDiagram(position, SmallGame(), 2, figure);
    EXPECT_EQ(position.GetCell(5, 5).PrintNo, 0);
    EXPECT_EQ(DiagramMoveCount(figure), 4);
}

TEST(ApplyMarkup, PutsLabelsOnlyAndIgnoresOffBoardPoints)
{
    TMoveList figure;
    figure.SetMove(0, Label(2, 1, "1"));
    figure.SetMove(0, Label(9, 9, "Z"));
    TMngMove position = FiveByFive();
    position.Replay(SmallGame(), 4);
    ApplyMarkup(position, figure);
    EXPECT_EQ(position.GetCell(2, 1).Label, "1");
    EXPECT_EQ(position.GetCell(2, 1).Color, 1);
    EXPECT_EQ(position.GetCell(2, 1).PrintNo, 1);
}

TEST(ClampArea, KeepsTheBoardAndFallsBackToTheWholeBoard)
{
    const struct {
        TBoardArea in;
        TBoardArea out;
    } cases[] = {
        {{3, 2, 9, 8}, {3, 2, 9, 8}},       // inside
        {{0, -4, 25, 30}, {1, 1, 19, 19}},  // beyond the edges
        {{12, 5, 4, 9}, {1, 1, 19, 19}},    // inverted
        {{21, 21, 25, 25}, {1, 1, 19, 19}}, // wholly outside
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ClampArea(c.in, 19), c.out) << c.in.Left << "," << c.in.Top;
    }
    EXPECT_TRUE((TBoardArea{3, 2, 9, 8}).Contains(9, 2));
    EXPECT_FALSE((TBoardArea{3, 2, 9, 8}).Contains(10, 2));
}
