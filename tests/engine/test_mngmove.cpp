// The board position: capture and suicide rules, replay, change tracking.
#include "engine/MngMove.h"

#include <gtest/gtest.h>

#include "tests/engine/BoardDiagram.h"

using Rows = std::vector<std::string>;

struct PlacementCase {
    const char* name;
    Rows before;
    int x, y, color;
    bool legal;
    Rows after;
    int captured;  // stones added to the placing side's count
};

class Placement : public testing::TestWithParam<PlacementCase> {};

TEST_P(Placement, FollowsTheCaptureRules)
{
    const PlacementCase& c = GetParam();
    TMngMove board;
    LoadDiagram(board, c.before);
    EXPECT_EQ(board.PutStone(c.x, c.y, c.color, 7, false), c.legal);
    EXPECT_EQ(Diagram(board), c.after);
    EXPECT_EQ(board.GetCaptured(c.color), c.captured);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, Placement,
    testing::Values(
        PlacementCase{"CornerCapture",
                      {"O X . . .", ". . . . .", ". . . . .", ". . . . .", ". . . . ."},
                      1, 2, 1, true,
                      {". X . . .", "X . . . .", ". . . . .", ". . . . .", ". . . . ."},
                      1},
        PlacementCase{"TwoGroupsAtOnce",
                      {". X . X .", "X O . O X", ". X . X .", ". . . . .", ". . . . ."},
                      3, 2, 1, true,
                      {". X . X .", "X . X . X", ". X . X .", ". . . . .", ". . . . ."},
                      2},
        PlacementCase{"LargeGroupWithoutLiberty",
                      {"O O O . .", "X X O X .", ". X O X .", ". X X . .", ". . . . ."},
                      4, 1, 1, true,
                      {". . . X .", "X X . X .", ". X . X .", ". X X . .", ". . . . ."},
                      5},
        PlacementCase{"Suicide",
                      {". O . . .", "O . . . .", ". . . . .", ". . . . .", ". . . . ."},
                      1, 1, 1, false,
                      {". O . . .", "O . . . .", ". . . . .", ". . . . .", ". . . . ."},
                      0},
        PlacementCase{"SuicideThatCapturesIsLegal",
                      {". O X . .", "O X . . .", "X . . . .", ". . . . .", ". . . . ."},
                      1, 1, 1, true,
                      {"X . X . .", ". X . . .", "X . . . .", ". . . . .", ". . . . ."},
                      2},
        PlacementCase{"OccupiedPoint",
                      {". . . . .", ". X . . .", ". . . . .", ". . . . .", ". . . . ."},
                      2, 2, 2, false,
                      {". . . . .", ". X . . .", ". . . . .", ". . . . .", ". . . . ."},
                      0},
        PlacementCase{"PairGoCodeThreeCapturesWhite",
                      {"O X . . .", ". . . . .", ". . . . .", ". . . . .", ". . . . ."},
                      1, 2, 3, true,
                      {". X . . .", "X . . . .", ". . . . .", ". . . . .", ". . . . ."},
                      1}),
    [](const testing::TestParamInfo<PlacementCase>& info) { return info.param.name; });

TEST(MngMove, RefusedPlacementsChangeNothing)
{
    TMngMove board;
    LoadDiagram(board, {"O X .", ". . .", ". . ."});
    const Rows before = Diagram(board);
    EXPECT_FALSE(board.PutStone(PassColumn, 1, 1, 1, false));
    EXPECT_FALSE(board.PutStone(2, 2, 0, 1, false));
    EXPECT_FALSE(board.PutStone(0, 1, 1, 1, false));
    EXPECT_FALSE(board.PutStone(4, 1, 1, 1, false));  // beyond a board of 3
    EXPECT_EQ(Diagram(board), before);
}

TEST(MngMove, TestOnlyAnswersWithoutChanging)
{
    TMngMove board;
    LoadDiagram(board, {"O X .", ". . .", ". . ."});
    EXPECT_TRUE(board.PutStone(1, 2, 1, 3, true));
    EXPECT_EQ(Diagram(board), (Rows{"O X .", ". . .", ". . ."}));
    EXPECT_EQ(board.GetCaptured(1), 0);
    EXPECT_EQ(board.GetCell(1, 1).TakenMoveno, 0);
}

TEST(MngMove, PlacedStoneCarriesItsNumbersAndKeepsLabelAndMark)
{
    TMngMove board;
    TBoardCell labelled = board.GetCell(4, 4);
    labelled.Label = "A";
    labelled.Mark = 1;
    board.SetCell(4, 4, labelled);
    ASSERT_TRUE(board.PutStone(4, 4, 4, 12, false));
    TBoardCell c = board.GetCell(4, 4);
    EXPECT_EQ(c.Color, 4);
    EXPECT_EQ(c.Moveno, 12);
    EXPECT_EQ(c.PrintNo, 12);
    EXPECT_EQ(c.Label, "A");
    EXPECT_EQ(c.Mark, 1);
}

TEST(MngMove, CaptureRecordsTakenMovenoUntilTheNextPlacement)
{
    TMngMove board;
    TMoveList moves;
    moves.SetMove(1, MakeMove(1, 1, 2, 1, 0));
    moves.SetMove(2, MakeMove(2, 1, 1, 2, 0));
    board.Replay(moves, 2);
    ASSERT_TRUE(board.PutStone(1, 2, 1, 3, false));
    EXPECT_EQ(board.GetCell(1, 1).TakenMoveno, 1);
    ASSERT_TRUE(board.PutStone(10, 10, 2, 4, false));
    EXPECT_EQ(board.GetCell(1, 1).TakenMoveno, 0);
}

TEST(MngMove, KoRecaptureIsLegal)
{
    // Black takes at C2 (x 3, y 2), White retakes at B2 at once.
    TMngMove board;
    LoadDiagram(board, {". X O . .", "X O . O .", ". X O . .", ". . . . .", ". . . . ."});
    ASSERT_TRUE(board.PutStone(3, 2, 1, 1, false));
    EXPECT_EQ(Diagram(board),
              (Rows{". X O . .", "X . X O .", ". X O . .", ". . . . .", ". . . . ."}));
    ASSERT_TRUE(board.PutStone(2, 2, 2, 2, false));
    EXPECT_EQ(Diagram(board),
              (Rows{". X O . .", "X O . O .", ". X O . .", ". . . . .", ". . . . ."}));
    EXPECT_EQ(board.GetCaptured(1), 1);
    EXPECT_EQ(board.GetCaptured(2), 1);
    EXPECT_EQ(board.GetCaptured(3), 1);
    EXPECT_EQ(board.GetCaptured(4), 1);
    EXPECT_EQ(board.GetCaptured(0), 0);
}

TEST(MngMove, ReplayPlacesSetupWithCapturesAndSkipsRefusedMoves)
{
    TMoveList list;
    // Setup: a white stone at A1 surrounded by black setup stones (captured on setup),
    // and a label on an empty point and one on a stone.
    list.SetMove(0, MakeMove(1, 1, 2, 0, 0));
    list.SetMove(0, MakeMove(2, 1, 1, 0, 0));
    list.SetMove(0, MakeMove(1, 2, 1, 0, 0));
    TMoveInfo label = MakeMove(3, 3, 0, 0, 0);
    label.Label = "A";
    list.SetMove(0, label);
    TMoveInfo stoneLabel = MakeMove(4, 4, 2, 0, 0);
    stoneLabel.Label = "B";
    list.SetMove(0, stoneLabel);
    list.SetMove(1, MakeMove(2, 1, 2, 1, 0));  // occupied: skipped
    list.SetMove(2, MakeMove(5, 5, 1, 2, 0));
    list.SetMove(3, MakePass(2, 3, 0));
    list.SetMove(4, MakeMove(3, 3, 2, 4, 0));  // on the label: played, label stays

    TMngMove board;
    board.SetSize(5);
    board.Replay(list, 99);
    EXPECT_EQ(Diagram(board),
              (Rows{". X . . .", "X . . . .", ". . O . .", ". . . O .", ". . . . X"}));
    EXPECT_EQ(board.GetCaptured(1), 1);
    EXPECT_EQ(board.GetCell(3, 3).Label, "A");
    EXPECT_EQ(board.GetCell(3, 3).PrintNo, 4);
    EXPECT_EQ(board.GetCell(4, 4).Label, "B");
    EXPECT_EQ(board.GetCell(2, 1).PrintNo, 0);  // setup stones carry no number

    board.Replay(list, 0);
    EXPECT_EQ(Diagram(board),
              (Rows{". X . . .", "X . . . .", ". . . . .", ". . . O .", ". . . . ."}));
    EXPECT_EQ(board.GetCell(3, 3).Label, "A");
}

TEST(MngMove, ReplayWithoutPrintNumberClearsNumbers)
{
    TMoveList list;
    list.SetMove(1, MakeMove(4, 4, 1, 1, 0));
    list.SetMove(2, MakeMove(16, 16, 2, 2, 0));
    TMngMove board;
    board.PrintNumber = false;
    board.Replay(list, 2);
    EXPECT_EQ(board.GetCell(4, 4).PrintNo, 0);
    EXPECT_EQ(board.GetCell(4, 4).Moveno, 1);
    EXPECT_EQ(board.GetCell(16, 16).Color, 2);
    board.PrintNumber = true;
    board.Replay(list, 2);
    EXPECT_EQ(board.GetCell(16, 16).PrintNo, 2);
}

TEST(MngMove, ChangeTrackingFindsExactlyTheChangedPoints)
{
    TMoveList list;
    list.SetMove(1, MakeMove(1, 1, 2, 1, 0));
    list.SetMove(2, MakeMove(2, 1, 1, 2, 0));
    list.SetMove(3, MakeMove(9, 9, 2, 3, 0));
    list.SetMove(4, MakeMove(1, 2, 1, 4, 0));  // captures A1
    TMngMove board;
    board.Replay(list, 3);

    board.ResetCells(rcSnapshot);
    board.ResetCells(rcCompare);
    for (int x = 1; x <= 19; ++x) {
        for (int y = 1; y <= 19; ++y) {
            ASSERT_FALSE(board.GetCell(x, y).Changed);
        }
    }

    board.ResetCells(rcSnapshot);
    board.Replay(list, 4);
    board.ResetCells(rcCompare);
    std::vector<std::pair<int, int>> changed;
    for (int y = 1; y <= 19; ++y) {
        for (int x = 1; x <= 19; ++x) {
            if (board.GetCell(x, y).Changed) {
                changed.emplace_back(x, y);
            }
        }
    }
    EXPECT_EQ(changed, (std::vector<std::pair<int, int>>{{1, 1}, {1, 2}}));

    board.ResetCells(rcSnapshot);
    TBoardCell c = board.GetCell(9, 9);
    c.PrintNo = 0;
    board.SetCell(9, 9, c);
    board.ResetCells(rcCompare);
    EXPECT_TRUE(board.GetCell(9, 9).Changed);
}

TEST(MngMove, CellsOutsideTheBoardAreEmptyAndIgnored)
{
    TMngMove board;
    board.SetSize(9);
    TBoardCell stone;
    stone.Color = 1;
    board.SetCell(10, 1, stone);
    board.SetCell(0, 0, stone);
    EXPECT_EQ(board.GetCell(10, 1).Color, 0);
    EXPECT_EQ(board.GetCell(0, 0).Color, 0);
    EXPECT_EQ(board.GetCell(-3, 20).Label, "");
    // A stone on the last line has no liberty beyond the edge.
    LoadDiagram(board, {". . .", ". . .", ". X O"});
    EXPECT_TRUE(board.PutStone(2, 2, 2, 1, false));
    EXPECT_TRUE(board.PutStone(1, 3, 2, 2, false));
    EXPECT_EQ(Diagram(board), (Rows{". . .", ". O .", "O . O"}));
}
