// The printed figure: building it from a record's moves, the overlap list and its pages,
// and what is drawn where.
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "board/Goboard.h"
#include "print/PrintFigure.h"
#include "tests/print/RecordingDevice.h"

namespace {

struct TPlay {
    int X;
    int Y;
    int Color;  // 1 black, 2 white
};

// Moves 1, 2, 3 ... in order; a zero X is a pass, a negative X leaves the number out.
TMoveList MovesOf(const std::vector<TPlay>& plays, const std::vector<TMoveInfo>& setup = {})
{
    TMoveList list;
    for (const TMoveInfo& s : setup) {
        list.SetMove(0, s);
    }
    int n = 0;
    for (const TPlay& p : plays) {
        ++n;
        if (p.X < 0) {
            continue;
        }
        list.SetMove(n, p.X == 0 ? MakePass(p.Color, n, 0) : MakeMove(p.X, p.Y, p.Color, n, 0));
    }
    return list;
}

// The figure's diagram: "." an empty point, "X" or "O" a stone without a number, otherwise
// the number of the move on the point; three characters a point.
std::vector<std::string> FigureRows(const TMngMove& position)
{
    std::vector<std::string> rows;
    for (int y = 1; y <= position.Size(); ++y) {
        std::string row;
        for (int x = 1; x <= position.Size(); ++x) {
            const TBoardCell c = position.GetCell(x, y);
            std::string token = c.Color == 0   ? "."
                                : c.Moveno > 0 ? std::to_string(c.Moveno)
                                : StoneColor(c.Color) == 1 ? "X"
                                                           : "O";
            row += std::string(3 - token.size(), ' ') + token;
        }
        rows.push_back(row);
    }
    return rows;
}

struct TOverlapSeen {
    int Moveno;
    int Column;
    int Row;
    int OccupantKind;
    int OccupantNumber;
    std::string OccupantText;

    bool operator==(const TOverlapSeen& o) const
    {
        return Moveno == o.Moveno && Column == o.Column && Row == o.Row &&
               OccupantKind == o.OccupantKind && OccupantNumber == o.OccupantNumber &&
               OccupantText == o.OccupantText;
    }
};

std::ostream& operator<<(std::ostream& out, const TOverlapSeen& e)
{
    return out << "{" << e.Moveno << " at " << e.Column << "," << e.Row << " beside kind "
               << e.OccupantKind << " " << e.OccupantNumber << " '" << e.OccupantText << "'}";
}

std::vector<TOverlapSeen> OverlapOf(const TPrintFigure& figure)
{
    std::vector<TOverlapSeen> seen;
    for (const TOverlapEntry& e : figure.LayoutOverlap(940).Entries) {
        seen.push_back({e.Move.Moveno, e.Column, e.Row, e.OccupantKind, e.OccupantNumber,
                        e.OccupantText});
    }
    return seen;
}

// A ko fought over (3, 3) and (4, 3) on a 9 x 9 board; move 7 is a pass, 12 is missing.
const std::vector<TPlay> KoGame = {
    {3, 2, 1}, {4, 2, 2}, {2, 3, 1}, {5, 3, 2}, {3, 4, 1}, {4, 4, 2},
    {0, 0, 1},   // 7: pass
    {3, 3, 2},   // 8
    {4, 3, 1},   // 9 takes 8
    {3, 3, 2},   // 10 takes 9 back
    {4, 3, 1},   // 11 takes 10 back
    {-1, 0, 2},  // 12: missing
    {9, 9, 1},   // 13
};

TEST(BuildFigure, KoOverOnePointListsTheRetakesBesideTheFirstStones)
{
    TPrintFigure figure(9);
    figure.MoveCopy = MovesOf(KoGame);
    figure.BuildFigure(1, 13);

    EXPECT_EQ(FigureRows(figure.PrintPosition), (std::vector<std::string>{
        "  .  .  .  .  .  .  .  .  .",
        "  .  .  1  2  .  .  .  .  .",
        "  .  3  8  9  4  .  .  .  .",
        "  .  .  5  6  .  .  .  .  .",
        "  .  .  .  .  .  .  .  .  .",
        "  .  .  .  .  .  .  .  .  .",
        "  .  .  .  .  .  .  .  .  .",
        "  .  .  .  .  .  .  .  .  .",
        "  .  .  .  .  .  .  .  . 13",
    }));
    // The pass and the missing number leave no trace in the list.
    EXPECT_EQ(OverlapOf(figure), (std::vector<TOverlapSeen>{
        {10, 1, 1, skWhiteBracketed, 8, ""},
        {11, 5, 1, skBlackBracketed, 9, ""},
    }));
}

TEST(BuildFigure, StonesBeforeTheFirstMoveCarryNoNumberAndCapturesAreMade)
{
    TPrintFigure figure(9);
    figure.MoveCopy = MovesOf(KoGame);
    figure.BuildFigure(9, 11);

    // Before move 9 stone 8 stands on (3, 3); 9 takes it on the real board but the figure
    // makes no captures, so 10 lands on a stone without a number.
    const std::vector<std::string> rows = FigureRows(figure.PrintPosition);
    EXPECT_EQ(rows[1], "  .  .  X  O  .  .  .  .  .");
    EXPECT_EQ(rows[2], "  .  X  O  9  O  .  .  .  .");
    EXPECT_EQ(rows[3], "  .  .  X  O  .  .  .  .  .");
    EXPECT_EQ(rows[8], "  .  .  .  .  .  .  .  .  .");
    EXPECT_EQ(OverlapOf(figure), (std::vector<TOverlapSeen>{
        {10, 1, 1, skCoordinates, 0, "at C3"},
        {11, 5, 1, skBlackBracketed, 9, ""},
    }));
}

TEST(BuildFigure, MoveOnASetupStonesPointIsListedWithItsCoordinates)
{
    // A white setup stone at (4, 16), surrounded and taken by black, then black fills in.
    TPrintFigure figure(19);
    figure.MoveCopy = MovesOf({{3, 16, 1}, {5, 16, 1}, {4, 15, 1}, {4, 17, 1}, {4, 16, 1}},
                              {MakeMove(4, 16, 2, 0, 0)});
    figure.BuildFigure(1, 5);

    const TBoardCell setup = figure.PrintPosition.GetCell(4, 16);
    EXPECT_EQ(setup.Color, 2);
    EXPECT_EQ(setup.Moveno, 0);
    EXPECT_EQ(OverlapOf(figure), (std::vector<TOverlapSeen>{
        {5, 1, 1, skCoordinates, 0, "at D16"},
    }));
}

TEST(BuildFigure, MoveNumbersUpToTheLargestIntegerEndTheLoop)
{
    // The counter of a loop up to the last number would wrap at the largest integer and
    // never end; a walk over the moves held does not, and costs only the moves held.
    const int top = std::numeric_limits<int>::max();
    const struct {
        int First;
        int Last;
    } cases[] = {{1, top}, {1, top - 1}, {top - 1, top}, {top, top}};
    for (const auto& c : cases) {
        TPrintFigure figure(9);
        figure.MoveCopy.SetMove(1, MakeMove(1, 1, 1, 1, 0));
        figure.MoveCopy.SetMove(top - 1, MakeMove(2, 2, 2, top - 1, 0));
        figure.MoveCopy.SetMove(top, MakeMove(2, 2, 1, top, 0));  // on top - 1's point
        figure.BuildFigure(c.First, c.Last);
        // From top on, top - 1 stands before the figure without a number.
        const TBoardCell second = figure.PrintPosition.GetCell(2, 2);
        EXPECT_EQ(second.Moveno, c.First == top ? 0 : top - 1) << c.First << "-" << c.Last;
        const bool listed = c.Last == top;
        EXPECT_EQ(figure.OverlapList.MoveCount(), listed ? 1 : 0) << c.First << "-" << c.Last;
        if (listed) {
            EXPECT_EQ(figure.OverlapList.GetMove(top).Color, 1);
        }
    }
}

TEST(BuildFigure, TheOverlapListStopsAtItsLimitAndCountsTheRest)
{
    // Every move after the first on one point: all but the first are listed.
    const int extra = 7;
    TPrintFigure figure(19);
    for (int n = 1; n <= MaxOverlapEntries + 1 + extra; ++n) {
        figure.MoveCopy.SetMove(n, MakeMove(4, 4, 1 + n % 2, n, 0));
    }
    figure.BuildFigure(1, MaxOverlapEntries + 1 + extra);
    EXPECT_EQ(figure.OverlapList.MoveCount(), MaxOverlapEntries);
    EXPECT_EQ(figure.OverlapList.LastMoveno(), MaxOverlapEntries + 1);
    EXPECT_EQ(figure.OverlapLeftOut, extra);

    const TOverlapLayout layout = figure.LayoutOverlap(940);
    EXPECT_EQ(layout.Entries.size(), static_cast<size_t>(MaxOverlapEntries));
    EXPECT_EQ(layout.LeftOut, extra);
    // The note takes the row after the last entry, on the last page.
    const TOverlapEntry& last = layout.Entries.back();
    EXPECT_EQ(layout.NotePage, layout.PageCount);
    if (layout.NotePage == last.Page) {
        EXPECT_EQ(layout.NoteRow, last.Row + 1);
        EXPECT_EQ(layout.NoteOriginY, last.OriginY);
    } else {
        EXPECT_EQ(layout.NoteRow, -16);
    }
    EXPECT_EQ(LeftOutText(extra), "7 more moves on taken points are not listed");
    EXPECT_EQ(LeftOutText(1), "1 more move on a taken point is not listed");
}

// A 19 x 19 figure whose overlap list holds count entries.
TPrintFigure FigureWithOverlaps(int count)
{
    TPrintFigure figure(19);
    for (int n = 1; n <= count; ++n) {
        figure.OverlapList.SetMove(n, MakeMove(1 + n % 19, 1, 1 + n % 2, n, 0));
    }
    return figure;
}

TEST(LayoutOverlap, PageCounts)
{
    // Page 1 holds 6 rows of five entries, every later page 29 rows.
    const struct {
        int Entries;
        int Pages;
    } cases[] = {{0, 1}, {1, 1}, {30, 1}, {31, 2}, {175, 2}, {176, 3}, {320, 3}, {321, 4},
                 {1000, 8}};
    for (const auto& c : cases) {
        EXPECT_EQ(FigureWithOverlaps(c.Entries).LayoutOverlap(940).PageCount, c.Pages)
            << c.Entries << " entries";
    }
}

TEST(LayoutOverlap, RowsOfFiveAndThePageBreaks)
{
    const TPrintFigure figure = FigureWithOverlaps(176);
    const TOverlapLayout layout = figure.LayoutOverlap(940);
    const TFigureLayout l = FigureLayout(19, 940);
    ASSERT_EQ(layout.Entries.size(), 176u);

    const struct {
        int Index;
        int Column;
        int Row;
        int OriginY;
        int Page;
    } cases[] = {
        {0, 1, 1, l.OverlapTop, 1},
        {4, 17, 1, l.OverlapTop, 1},
        {5, 1, 2, l.OverlapTop, 1},
        {29, 17, 6, l.OverlapTop, 1},
        {30, 1, -16, l.OverlapTop + PageHeight - l.GridTop, 2},
        {174, 17, 12, l.OverlapTop + PageHeight - l.GridTop, 2},
        {175, 1, -16, l.OverlapTop + 2 * PageHeight - l.GridTop, 3},
    };
    for (const auto& c : cases) {
        const TOverlapEntry& e = layout.Entries[c.Index];
        EXPECT_EQ(e.Column, c.Column) << c.Index;
        EXPECT_EQ(e.Row, c.Row) << c.Index;
        EXPECT_EQ(e.OriginY, c.OriginY) << c.Index;
        EXPECT_EQ(e.Page, c.Page) << c.Index;
    }
    // The first row of page 2 is centred 150 + d / 2 + s2 under the top of that page.
    const TOverlapEntry& first = layout.Entries[30];
    const int centre = first.OriginY + static_cast<int>((first.Row - 1) * l.OverlapSpacing);
    EXPECT_NEAR(centre - PageHeight, 150 + l.StoneSize / 2 + l.OverlapSpacing, 2);
}

TEST(FigureLayout, NineteenAndTheSmallBoards)
{
    const TFigureLayout l = FigureLayout(19, 940);
    EXPECT_EQ(l.GridLeft, 500);
    EXPECT_EQ(l.GridWidth, 4075);
    EXPECT_NEAR(l.Spacing, 226.39, 0.01);
    EXPECT_EQ(l.StoneSize, 226);
    EXPECT_EQ(l.GridTop, 1279);
    EXPECT_NEAR(l.LineLength, 4075, 1);
    EXPECT_EQ(l.FontHeight, 135);
    EXPECT_EQ(l.OverlapStoneSize, 226);
    EXPECT_NEAR(l.OverlapTop, 5617, 1);

    // 2 and 3 take the spacing of a 4 x 4 board: a positive grid inside the page.
    for (int size : {2, 3}) {
        const TFigureLayout s = FigureLayout(size, 940);
        const TFigureLayout four = FigureLayout(4, 940);
        EXPECT_EQ(s.StoneSize, four.StoneSize) << size;
        EXPECT_EQ(s.GridLeft, four.GridLeft) << size;
        EXPECT_GT(s.LineLength, 0) << size;
        EXPECT_LT(s.GridLeft + s.LineLength, PageWidth) << size;
        EXPECT_GT(s.FontHeight, 100) << size;
    }
}

// Draws an empty figure of a size, turned and mirrored, onto a page-sized recording surface.
void DrawEmpty(int size, TRecordingDevice& device, TMapMirror mirror = 0)
{
    InstallFontSubstitutions();
    TPrintFigure figure(size);
    figure.PrintPosition.MapMirror = mirror;
    figure.BuildFigure(1, 0);
    QPainter painter(&device);
    EXPECT_EQ(figure.DrawFigure(painter, 940), 1);
}

TEST(DrawFigure, GridLabelsAndStarPoints)
{
    const struct {
        int Size;
        int StarPoints;
        const char* LastColumn;
    } cases[] = {{19, 9, "T"}, {13, 5, "N"}, {9, 1, "J"}, {7, 0, "G"}, {3, 0, "C"},
                 {2, 0, "B"}};
    for (const auto& c : cases) {
      for (const TMapMirror mirror : {0, static_cast<int>(mapmVertical)}) {
        TRecordingDevice device(PageWidth, PageHeight);
        DrawEmpty(c.Size, device, mirror);
        const TRecordingEngine& drawn = device.Engine;
        const TFigureLayout l = FigureLayout(c.Size, 940);
        int stars = 0;
        for (const TRecordedShape& e : drawn.Ellipses) {
            stars += std::lround(e.Rect.width()) == 60 && e.Brush == Qt::black;
        }
        EXPECT_EQ(stars, c.StarPoints) << c.Size;
        EXPECT_EQ(drawn.Lines.size(), 2u * c.Size) << c.Size;
        for (const TRecordedLine& line : drawn.Lines) {
            EXPECT_GE(line.Line.x1(), 0);
            EXPECT_LE(line.Line.x2(), PageWidth);
        }
        // As on the screen, row 1 is at the top, or at the bottom when the board is shown
        // mirrored top to bottom (a record imported from SGF); the letter I is skipped.
        const int topLabel = mirror == 0 ? 1 : c.Size;
        const auto top = drawn.Find(QString::number(topLabel));
        ASSERT_EQ(top.size(), 1u) << c.Size;
        const QFontMetricsF fm(top[0].Font);
        EXPECT_NEAR(top[0].TopLeft.y() + fm.height() / 2, l.RowY(1), 2) << c.Size << " " << mirror;
        EXPECT_EQ(drawn.Find("I").size(), 0u);
        EXPECT_EQ(drawn.Find(c.LastColumn).size(), 1u) << c.Size;
      }
    }
}

TEST(DrawFigure, StonesNumbersAndTheOverlapEntries)
{
    InstallFontSubstitutions();
    TPrintFigure figure(19);
    TMoveInfo label = MakeMove(10, 10, 0, 0, 0);
    label.Label = "A";
    figure.MoveCopy = MovesOf({{3, 16, 1}, {5, 16, 1}, {4, 15, 1}, {4, 17, 1}, {4, 16, 1},
                               {3, 16, 2}},
                              {MakeMove(4, 16, 2, 0, 0), label});
    figure.BuildFigure(1, 6);

    TRecordingDevice device(PageWidth, PageHeight);
    QPainter painter(&device);
    EXPECT_EQ(figure.DrawFigure(painter, 940), 1);
    painter.end();
    const TRecordingEngine& drawn = device.Engine;
    const TFigureLayout l = FigureLayout(19, 940);

    auto centreOf = [](const TRecordedText& t) {
        const QFontMetricsF fm(t.Font);
        return QPointF(t.TopLeft.x() + fm.horizontalAdvance(t.Text) / 2,
                       t.TopLeft.y() + fm.height() / 2);
    };
    // Move 1 on the board: white number on a black stone centred on its point.
    const auto one = drawn.Find("1");
    ASSERT_FALSE(one.empty());
    const auto onBoard = std::find_if(one.begin(), one.end(), [&](const TRecordedText& t) {
        return std::abs(centreOf(t).x() - l.ColumnX(3)) < 3;
    });
    ASSERT_NE(onBoard, one.end());
    EXPECT_NEAR(centreOf(*onBoard).y(), l.RowY(16), 3);
    EXPECT_EQ(onBoard->Color, QColor(Qt::white));
    EXPECT_TRUE(onBoard->Font.bold());

    // The label on an empty point: black on a white box.
    const auto a = drawn.Find("A");
    ASSERT_EQ(a.size(), 2u);  // the column label and the point's label
    const TRecordedText& pointLabel = a[0].Font.bold() ? a[0] : a[1];
    EXPECT_NEAR(centreOf(pointLabel).x(), l.ColumnX(10), 3);
    EXPECT_NEAR(centreOf(pointLabel).y(), l.RowY(10), 3);
    bool boxed = false;
    for (const TRecordedShape& r : drawn.Rects) {
        boxed |= r.Rect.contains(centreOf(pointLabel)) && r.Brush == Qt::white;
    }
    EXPECT_TRUE(boxed);

    // The overlap row: 5 beside the coordinates of the setup stone, 6 beside [1].
    const double s2 = l.OverlapSpacing;
    const auto coordinates = drawn.Find("at D16");
    ASSERT_EQ(coordinates.size(), 1u);
    EXPECT_NEAR(centreOf(coordinates[0]).x(), l.GridLeft + static_cast<int>(2 * s2), 3);
    EXPECT_NEAR(centreOf(coordinates[0]).y(), l.OverlapTop, 3);
    std::vector<TRecordedText> six;  // the stone's number, not the row label
    for (const TRecordedText& t : drawn.Find("6")) {
        if (t.Font.bold()) {
            six.push_back(t);
        }
    }
    ASSERT_EQ(six.size(), 1u);
    EXPECT_NEAR(centreOf(six[0]).x(), l.GridLeft + static_cast<int>(4 * s2), 3);
    EXPECT_NEAR(centreOf(six[0]).y(), l.OverlapTop, 3);
    EXPECT_EQ(six[0].Color, QColor(Qt::black));  // a white stone
    // The bracketed occupant sits 80 units left of column 7, its brackets 50 units outside.
    const int occupantLeft =
        l.GridLeft + static_cast<int>(6 * s2) - l.OverlapStoneSize / 2 - 80;
    const auto open = drawn.Find("[");
    const auto close = drawn.Find("]");
    ASSERT_EQ(open.size(), 1u);
    ASSERT_EQ(close.size(), 1u);
    EXPECT_NEAR(centreOf(open[0]).x(), occupantLeft - 50, 3);
    EXPECT_NEAR(centreOf(close[0]).x(), occupantLeft + l.OverlapStoneSize + 50, 3);
    bool bracketedOne = false;
    for (const TRecordedText& t : one) {
        bracketedOne |= std::abs(centreOf(t).x() - (occupantLeft + l.OverlapStoneSize / 2)) < 3 &&
                        std::abs(centreOf(t).y() - l.OverlapTop) < 3;
    }
    EXPECT_TRUE(bracketedOne);
}

TEST(DrawFigure, LongNumbersStayInsideTheirStones)
{
    InstallFontSubstitutions();
    TPrintFigure figure(19);
    for (int n : {7, 123, 1234}) {
        figure.MoveCopy.SetMove(n, MakeMove(n % 19 + 1, 10, 1 + n % 2, n, 0));
    }
    figure.BuildFigure(1, 1234);
    TRecordingDevice device(PageWidth, PageHeight);
    QPainter painter(&device);
    figure.DrawFigure(painter, 940);
    painter.end();
    const TFigureLayout l = FigureLayout(19, 940);
    for (int n : {7, 123, 1234}) {
        std::vector<TRecordedText> drawn;  // the stone's number, not a row label
        for (const TRecordedText& t : device.Engine.Find(QString::number(n))) {
            if (t.Font.bold()) {
                drawn.push_back(t);
            }
        }
        ASSERT_EQ(drawn.size(), 1u) << n;
        // The text starts inside the stone's left edge, however many digits it has.
        const double stoneLeft = l.ColumnX(n % 19 + 1) - l.StoneSize / 2;
        EXPECT_GT(drawn[0].TopLeft.x(), stoneLeft) << n;
        EXPECT_LT(drawn[0].TopLeft.x(), l.ColumnX(n % 19 + 1)) << n;
    }
}

// The figure is turned as the screen shows the board; the labels turn with it, so the
// overlap list names a point by the labels drawn beside its line and column, whatever the
// turn.
TEST(DrawFigure, TurnsAsShownAndTheOverlapListNamesPointsAsTheLabelsDo)
{
    InstallFontSubstitutions();
    const struct {
        const char* Name;
        TMapAngle Angle;
        TMapMirror Mirror;
        int ViewX, ViewY;  // where the stone on (4, 16) is drawn
        const char* Point;
    } cases[] = {
        {"as stored", mapaNone, 0, 4, 16, "D16"},
        {"imported from SGF", mapaNone, mapmVertical, 4, 4, "D16"},
        {"half turn", mapa180, 0, 16, 4, "D16"},
        {"left", mapaLeft, 0, 16, 16, "D16"},
        {"right and mirrored", mapaRight, mapmHorizontal, 16, 4, "D16"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // A white setup stone on (4, 16) is taken and the point filled: move 5 is listed.
        TPrintFigure figure(19);
        figure.PrintPosition.MapAngle = c.Angle;
        figure.PrintPosition.MapMirror = c.Mirror;
        figure.MoveCopy = MovesOf({{3, 16, 1}, {5, 16, 1}, {4, 15, 1}, {4, 17, 1}, {4, 16, 1}},
                                  {MakeMove(4, 16, 2, 0, 0)});
        figure.BuildFigure(1, 5);

        TRecordingDevice device(PageWidth, PageHeight);
        QPainter painter(&device);
        figure.DrawFigure(painter, 940);
        painter.end();
        const TRecordingEngine& drawn = device.Engine;
        const TFigureLayout l = FigureLayout(19, 940);

        // The setup stone is drawn where the view puts it.
        bool stoneThere = false;
        for (const TRecordedShape& e : drawn.Ellipses) {
            stoneThere |= e.Brush == Qt::white &&
                          std::abs(e.Rect.center().x() - l.ColumnX(c.ViewX)) < 3 &&
                          std::abs(e.Rect.center().y() - l.RowY(c.ViewY)) < 3;
        }
        EXPECT_TRUE(stoneThere);

        // The labels drawn above its column and left of its row.
        QString across;
        QString down;
        for (const TRecordedText& t : drawn.Texts) {
            const QFontMetricsF fm(t.Font);
            const QPointF centre(t.TopLeft.x() + fm.horizontalAdvance(t.Text) / 2,
                                 t.TopLeft.y() + fm.height() / 2);
            if (std::abs(centre.x() - l.ColumnX(c.ViewX)) < 3 &&
                std::abs(centre.y() - (l.GridTop - l.Spacing)) < 3) {
                across = t.Text;
            }
            if (std::abs(centre.x() - (l.GridLeft - l.Spacing)) < 3 &&
                std::abs(centre.y() - l.RowY(c.ViewY)) < 3) {
                down = t.Text;
            }
        }
        const QString letterFirst = across.at(0).isLetter() ? across + down : down + across;
        EXPECT_EQ(letterFirst, QString::fromLatin1(c.Point));
        EXPECT_EQ(drawn.Find(QStringLiteral("at ") + QLatin1String(c.Point)).size(), 1u);
    }
}

// ---------------------------------------------------------------------------------------
// Drawing page by page

TEST(DrawFigurePage, EachPageDrawsItsOwnEntriesAndTogetherTheyDrawTheDocument)
{
    InstallFontSubstitutions();
    // 400 entries: page 1 holds 30, pages 2 and 3 145 each, page 4 the last 80.
    const TPrintFigure figure = FigureWithOverlaps(400);
    const TOverlapLayout layout = figure.LayoutOverlap(940);
    ASSERT_EQ(layout.PageCount, 4);

    TRecordingDevice whole(PageWidth, PageHeight);
    {
        QPainter painter(&whole);
        EXPECT_EQ(figure.DrawFigure(painter, 940), 4);
    }
    size_t ellipses = 0;
    size_t texts = 0;
    for (int page = 1; page <= layout.PageCount; ++page) {
        TRecordingDevice device(PageWidth, PageHeight);
        QPainter painter(&device);
        EXPECT_EQ(figure.DrawFigurePage(painter, 940, layout, page), 4);
        painter.end();
        int entries = 0;
        for (const TOverlapEntry& e : layout.Entries) {
            entries += e.Page == page;
        }
        // One stone an entry (the occupant's point is empty: its coordinates are text),
        // plus the nine star points on page 1.
        const int board = page == 1 ? 9 : 0;
        EXPECT_EQ(device.Engine.Ellipses.size(), static_cast<size_t>(entries + board))
            << "page " << page;
        for (const TRecordedShape& e : device.Engine.Ellipses) {
            if (page > 1) {
                const double y = e.Rect.center().y();
                EXPECT_GT(y, (page - 1) * PageHeight) << "page " << page;
                EXPECT_LT(y, page * PageHeight) << "page " << page;
            }
        }
        EXPECT_EQ(device.Engine.Lines.empty(), page > 1) << "the grid only on page 1";
        ellipses += device.Engine.Ellipses.size();
        texts += device.Engine.Texts.size();
    }
    EXPECT_EQ(ellipses, whole.Engine.Ellipses.size());
    EXPECT_EQ(texts, whole.Engine.Texts.size());
}

TEST(DrawFigurePage, TheNoteOfACutListStandsOnTheLastPage)
{
    InstallFontSubstitutions();
    TPrintFigure figure(19);
    for (int n = 1; n <= MaxOverlapEntries + 100; ++n) {
        figure.MoveCopy.SetMove(n, MakeMove(1 + n % 19, 1, 1 + n % 2, n, 0));
    }
    figure.BuildFigure(1, MaxOverlapEntries + 100);
    const TOverlapLayout layout = figure.LayoutOverlap(940);
    const QString note = QString::fromStdString(LeftOutText(layout.LeftOut));
    ASSERT_EQ(layout.LeftOut, 100 - 19);  // the first 19 moves stand on the board

    TRecordingDevice device(PageWidth, PageHeight);
    QPainter painter(&device);
    painter.translate(0, -(layout.NotePage - 1) * PageHeight);
    figure.DrawFigurePage(painter, 940, layout, layout.NotePage);
    painter.end();
    const auto found = device.Engine.Find(note);
    ASSERT_EQ(found.size(), 1u);
    const TFigureLayout l = FigureLayout(19, 940);
    const double centre = layout.NoteOriginY + static_cast<int>((layout.NoteRow - 1) *
                                                                l.OverlapSpacing);
    const QFontMetricsF fm(found[0].Font);
    EXPECT_NEAR(found[0].TopLeft.y() + fm.height() / 2 + (layout.NotePage - 1) * PageHeight,
                centre, 2);
    EXPECT_NEAR(found[0].TopLeft.x(), l.GridLeft - l.OverlapStoneSize / 2, 2);
}

}  // namespace
