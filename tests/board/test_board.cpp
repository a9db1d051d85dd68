// The board view: layout, painting, coordinates, clicks, navigation and the scroll bar.
#include "board/Goboard.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "board/BoardImages.h"

namespace {

// Fills a move list from a diagram: "X" and "O" are black and white setup stones, a number
// is that move (odd numbers black, even white), "." is an empty point.
void LoadDiagram(TMoveList& list, const std::vector<std::string>& rows)
{
    for (size_t y = 0; y < rows.size(); ++y) {
        std::istringstream in(rows[y]);
        std::string token;
        for (int x = 1; in >> token; ++x) {
            const int row = static_cast<int>(y) + 1;
            if (token == "X" || token == "O") {
                list.SetMove(0, MakeMove(x, row, token == "X" ? 1 : 2, 0, 0));
            } else if (token != ".") {
                const int n = std::stoi(token);
                list.SetMove(n, MakeMove(x, row, n % 2 == 1 ? 1 : 2, n, 0));
            }
        }
    }
}

class BoardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallFontSubstitutions();
        // A folder without "pal.bmp": the plain look.
        board.SetImageFolder(plainFolder.path());
        board.resize(400, 400);
    }

    // Paints the whole board into an image, as vrktool render does.
    QImage Paint(qreal ratio = 1.0)
    {
        QImage image(qRound(board.width() * ratio), qRound(board.height() * ratio),
                     QImage::Format_RGB32);
        image.setDevicePixelRatio(ratio);
        QPainter painter(&image);
        board.PaintBoard(painter, QRegion(board.rect()));
        return image;
    }

    QTemporaryDir plainFolder;
    TGoBoard board;
};

// ---------------------------------------------------------------------------------------
// Layout.

TEST(BoardLayout, FiguresForSizesAndCoordinates)
{
    struct Case {
        int size, width, height;
        bool coordinates;
        int side, left, top, cell;
        double pitch;
    };
    const Case cases[] = {
        {19, 400, 400, false, 380, 10, 10, 20, 20.0},
        {19, 400, 400, true, 361, 30, 8, 19, 19.0},     // labels of 14 pixels in 22
        {19, 1000, 1000, true, 931, 56, 13, 49, 49.0},  // labels of 30 pixels in 43
        {9, 400, 400, false, 380, 10, 10, 42, 380.0 / 9},
        {19, 600, 400, false, 380, 110, 10, 20, 20.0},  // centred in the wider side
        {13, 100, 100, false, 95, 2, 2, 7, 95.0 / 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.size << " points, " << c.width << "x" << c.height
                                          << (c.coordinates ? " with coordinates" : ""));
        const TBoardLayout l = CalcBoardLayout(c.width, c.height, c.size, c.coordinates);
        EXPECT_EQ(l.Side, c.side);
        EXPECT_EQ(l.BoardRect, QRect(c.left, c.top, c.side, c.side));
        EXPECT_EQ(l.CellSize, c.cell);
        EXPECT_DOUBLE_EQ(l.Pitch, c.pitch);
    }
    // Too small for a board: nothing to lay out, and no negative sizes.
    EXPECT_EQ(CalcBoardLayout(0, 400, 19, false).Side, 0);
    EXPECT_EQ(CalcBoardLayout(12, 12, 19, true).Side, 0);
}

TEST_F(BoardTest, GridLinesStarPointsAndBoardFace)
{
    // 19 points in 400 x 400: the first intersection at (20, 20), lines 360 long, star
    // points of radius 2.
    const QImage image = Paint();
    const QRgb black = qRgb(0, 0, 0);
    const QRgb face = ColorFromInt(board.BoardColor).rgb();
    EXPECT_EQ(image.pixel(5, 5), ColorFromInt(board.BackColor).rgb());
    EXPECT_EQ(image.pixel(15, 15), face);
    EXPECT_EQ(image.pixel(20, 20), black);
    EXPECT_EQ(image.pixel(20, 380), black);
    EXPECT_EQ(image.pixel(380, 200), black);
    EXPECT_EQ(image.pixel(20, 382), face);
    EXPECT_EQ(image.pixel(382, 20), face);
    // Star point at (4, 4), centred on the intersection (80, 80).
    EXPECT_EQ(image.pixel(81, 81), black);
    EXPECT_EQ(image.pixel(84, 84), face);
}

TEST_F(BoardTest, PaintsSharpAtDevicePixelRatioTwo)
{
    const QImage image = Paint(2.0);
    ASSERT_EQ(image.width(), 800);
    // The line at control pixel 20 covers device pixels 40 and 41, and no blended pixel
    // lies beside it.
    EXPECT_EQ(image.pixel(40, 100), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(41, 100), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(39, 100), ColorFromInt(board.BoardColor).rgb());
    EXPECT_EQ(image.pixel(42, 100), ColorFromInt(board.BoardColor).rgb());
}

// ---------------------------------------------------------------------------------------
// Coordinates.

TEST_F(BoardTest, CoordinateLabelsFollowTheOrientation)
{
    struct Case {
        TMapAngle angle;
        TMapMirror mirror;
        const char* lang;
        const char* firstH;
        const char* lastH;
        const char* firstV;
        const char* lastV;
    };
    // 9 points: columns A..J (no I), rows 1..9.
    const Case cases[] = {
        {mapaNone, 0, "US", "A ", "J ", " 1", " 9"},
        {mapaLeft, 0, "US", " 1", " 9", "J ", "A "},
        {mapaRight, 0, "US", " 9", " 1", "A ", "J "},
        {mapa180, 0, "US", "J ", "A ", " 9", " 1"},
        {mapaNone, mapmVertical, "US", "A ", "J ", " 9", " 1"},
        {mapaNone, mapmHorizontal, "US", "J ", "A ", " 1", " 9"},
        {mapaLeft, mapmVertical | mapmHorizontal, "US", " 9", " 1", "A ", "J "},
        {mapaNone, 0, "JP", "Ａ", "Ｊ", "１", "９"},
        {mapaLeft, 0, "JP", "１", "９", "Ｊ", "Ａ"},
    };
    board.SetBoardSize(9);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "angle " << c.angle << " mirror " << c.mirror << " "
                                          << c.lang);
        board.Cells().MapAngle = c.angle;
        board.Cells().MapMirror = c.mirror;
        board.LangCode = c.lang;
        QStringList h;
        QStringList v;
        board.CoordinateLabels(h, v);
        ASSERT_EQ(h.size(), 9);
        ASSERT_EQ(v.size(), 9);
        EXPECT_EQ(h.first(), QString::fromUtf8(c.firstH));
        EXPECT_EQ(h.last(), QString::fromUtf8(c.lastH));
        EXPECT_EQ(v.first(), QString::fromUtf8(c.firstV));
        EXPECT_EQ(v.last(), QString::fromUtf8(c.lastV));
    }
}

TEST_F(BoardTest, CoordinatesArePaintedInTheBandAndRedrawnAfterATurn)
{
    board.PrintCoordinate = true;
    // The labels stand on the green around the board, light and bold, never grey.
    auto labelIn = [](const QImage& image, const QRect& area) {
        int count = 0;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                const QRgb c = image.pixel(x, y);
                count += qRed(c) > 230 && qGreen(c) > 230 && qBlue(c) > 200;
            }
        }
        return count;
    };
    // Row labels left of the board (left 30), centred on the first row (top 8 + 9).
    const QRect firstRowLabel(0, 8, 30, 19);
    const QImage upright = Paint();
    EXPECT_GT(labelIn(upright, firstRowLabel), 10);
    // A half turn puts "19" there: two characters, more of them. The grid picture is
    // redrawn for the new orientation without a new layout.
    board.Cells().MapAngle = mapa180;
    const QImage turned = Paint();
    EXPECT_GT(labelIn(turned, firstRowLabel), labelIn(upright, firstRowLabel));
    // The column labels are below the board, on the green.
    const QRect columnLabels(30, 8 + 361, 361, 400 - 8 - 361);
    EXPECT_GT(labelIn(turned, columnLabels), 19 * 10);
}

// ---------------------------------------------------------------------------------------
// Clicks.

TEST_F(BoardTest, PointAtMapsPixelsThroughTurnsAndMirrors)
{
    struct Case {
        TMapAngle angle;
        TMapMirror mirror;
        int px, py;
        bool inside;
        int x, y;
    };
    // BoardRect (10, 10, 380, 380), 20 pixels per point.
    const Case cases[] = {
        {mapaNone, 0, 10, 10, true, 1, 1},
        {mapaNone, 0, 29, 49, true, 1, 2},
        {mapaNone, 0, 389, 389, true, 19, 19},
        {mapaNone, 0, 9, 100, false, 0, 5},
        {mapaNone, 0, 390, 100, false, 20, 5},
        {mapa180, 0, 15, 15, true, 19, 19},
        {mapaLeft, 0, 15, 15, true, 19, 1},
        {mapaRight, 0, 15, 15, true, 1, 19},
        {mapaNone, mapmHorizontal, 15, 15, true, 19, 1},
        {mapaNone, mapmVertical, 15, 15, true, 1, 19},
        {mapaLeft, mapmVertical | mapmHorizontal, 15, 15, true, 1, 19},
        {mapaLeft, 0, 75, 35, true, 18, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "angle " << c.angle << " mirror " << c.mirror
                                          << " at " << c.px << "," << c.py);
        board.Cells().MapAngle = c.angle;
        board.Cells().MapMirror = c.mirror;
        board.CalcLayout();
        int x = -1;
        int y = -1;
        EXPECT_EQ(board.PointAt(c.px, c.py, x, y), c.inside);
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
    }
}

struct TClick {
    Qt::MouseButton Button = Qt::NoButton;
    int X = 0;
    int Y = 0;
    int Phase = 0;
};

class BoardClickTest : public BoardTest {
protected:
    void SetUp() override
    {
        BoardTest::SetUp();
        board.CalcLayout();
        board.OnMouseDown = [this](Qt::MouseButton button, int cx, int cy, int phase,
                                   int& newphase) {
            clicks.push_back({button, cx, cy, phase});
            EXPECT_EQ(newphase, 0);
            newphase = answer;
        };
    }

    // Clicks the centre of the view point (vx, vy); 20 pixels per point from (10, 10).
    void Click(int vx, int vy, Qt::MouseButton button = Qt::LeftButton)
    {
        const QPoint centre(10 + (vx - 1) * 20 + 10, 10 + (vy - 1) * 20 + 10);
        QTest::mouseClick(&board, button, {}, centre);
    }

    std::vector<TClick> clicks;
    int answer = 0;
};

TEST_F(BoardClickTest, ClicksReportBoardPointsAfterTheTurn)
{
    board.Cells().MapAngle = mapa180;
    Click(1, 1, Qt::RightButton);
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0].Button, Qt::RightButton);
    EXPECT_EQ(clicks[0].X, 19);
    EXPECT_EQ(clicks[0].Y, 19);
}

TEST_F(BoardClickTest, ClicksOffTheBoardReadOnlyOrInTheCoordinateBandReportNothing)
{
    board.ReadOnly = true;
    Click(5, 5);
    board.ReadOnly = false;
    QTest::mouseClick(&board, Qt::LeftButton, {}, QPoint(5, 200));
    board.PrintCoordinate = true;
    board.CalcLayout();  // board square from x = 30
    QTest::mouseClick(&board, Qt::LeftButton, {}, QPoint(15, 100));
    EXPECT_TRUE(clicks.empty());
    QTest::mouseClick(&board, Qt::LeftButton, {}, QPoint(30, 100));
    EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(BoardClickTest, PhaseProtocol)
{
    LoadDiagram(board.MoveList(), {
        ". . . .",
        ". 1 . .",
        ". . 2 .",
        ". . . .",
    });
    board.GotoMoveno(2);

    // A stone (the last-move marker does not matter) reports -1; an empty point 0.
    Click(2, 2);
    Click(3, 3);
    Click(4, 4);
    ASSERT_EQ(clicks.size(), 3u);
    EXPECT_EQ(clicks[0].Phase, -1);
    EXPECT_EQ(clicks[1].Phase, -1);
    EXPECT_EQ(clicks[2].Phase, 0);

    // Answer 2: a tentative stone of the next turn with a question mark; every other mark
    // (the last-move marker too) is cleared, the move list stays.
    answer = 2;
    Click(4, 1);
    EXPECT_EQ(board.Cells().GetCell(4, 1).Mark, 2);
    EXPECT_EQ(board.Cells().GetCell(4, 1).Color, 1);
    EXPECT_EQ(board.Cells().GetCell(3, 3).Mark, 0);
    EXPECT_EQ(board.LastMoveno(), 2);
    // Clicking the tentative stone reports 2, not -1.
    answer = 1;
    Click(4, 1);
    EXPECT_EQ(clicks.back().Phase, 2);
    // Answer 1 framed that point and cleared the query mark (its stone stays in the cell).
    EXPECT_EQ(board.Cells().GetCell(4, 1).Mark, 1);
    answer = 0;
    Click(1, 4);
    Click(4, 1);
    EXPECT_EQ(clicks.back().Phase, -1);

    // Answer 3 plays the next turn as the new last move and shows it.
    answer = 3;
    Click(1, 4);
    EXPECT_EQ(board.LastMoveno(), 3);
    EXPECT_EQ(board.CurrentMoveno(), 3);
    EXPECT_EQ(board.MoveList().GetMove(3), MakeMove(1, 4, 1, 3, 0));
    EXPECT_EQ(board.Cells().GetCell(1, 4).Mark, 3);
    // The tentative stone is gone with the rebuild.
    EXPECT_EQ(board.Cells().GetCell(4, 1).Color, 0);
}

TEST_F(BoardClickTest, PlayedMoveFollowsTheLastNumberAfterAGap)
{
    board.MoveList().SetMove(7, MakeMove(1, 1, 1, 7, 0));
    board.GotoMoveno(7);
    answer = 3;
    Click(5, 5);
    EXPECT_EQ(board.LastMoveno(), 8);
    EXPECT_EQ(board.MoveList().GetMove(8).Color, 2);
    // On an empty list the first click adds move 1.
    board.ResetBoard();
    Click(6, 6);
    EXPECT_EQ(board.MoveList().GetMove(1), MakeMove(6, 6, 1, 1, 0));
}

TEST_F(BoardClickTest, MouseMoveReportsThePointUnderTheMouse)
{
    std::vector<std::pair<int, int>> seen;
    board.OnMouseMove = [&seen](int cx, int cy) { seen.push_back({cx, cy}); };
    board.ReadOnly = true;
    board.Cells().MapAngle = mapaRight;
    for (const QPoint at : {QPoint(15, 15), QPoint(395, 15)}) {  // on and beside the board
        QMouseEvent move(QEvent::MouseMove, at, board.mapToGlobal(at), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&board, &move);
    }
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], std::make_pair(1, 19));
}

// ---------------------------------------------------------------------------------------
// Navigation.

TEST_F(BoardTest, NextTurn)
{
    struct Case {
        std::vector<TMoveInfo> entries;
        int moveno;
        bool pairGo;
        int next;
    };
    const Case cases[] = {
        {{}, 0, false, 1},
        {{MakeMove(4, 4, 1, 0, 0), MakeMove(16, 16, 1, 0, 0)}, 0, false, 2},
        {{MakeMove(4, 4, 1, 1, 0), MakeMove(5, 5, 2, 2, 0)}, 2, false, 1},
        {{MakeMove(4, 4, 1, 1, 0), MakeMove(5, 5, 2, 2, 0)}, 2, true, 3},
        {{MakeMove(4, 4, 3, 1, 0)}, 1, true, 4},
        {{MakeMove(4, 4, 3, 1, 0)}, 1, false, 2},
        {{MakeMove(4, 4, 4, 1, 0)}, 1, true, 1},
        {{MakeMove(4, 4, 4, 1, 0)}, 1, false, 1},
        {{MakePass(1, 1, 0)}, 1, false, 2},
    };
    for (const Case& c : cases) {
        board.ResetBoard();
        for (const TMoveInfo& m : c.entries) {
            board.MoveList().SetMove(m.Moveno, m);
        }
        board.PairGoFlag = c.pairGo;
        board.GotoMoveno(c.moveno);
        EXPECT_EQ(board.NextTurn(), c.next) << "at move " << c.moveno << " pair go " << c.pairGo;
    }
    // NextTurn2 looks at the last move whatever is shown.
    board.ResetBoard();
    board.PairGoFlag = false;
    board.MoveList().SetMove(1, MakeMove(4, 4, 1, 1, 0));
    board.GotoMoveno(0);
    EXPECT_EQ(board.NextTurn(), 1);
    EXPECT_EQ(board.NextTurn2(), 2);
}

TEST_F(BoardTest, GotoMovenoClampsSetsTheScrollBarAndRaisesOnScroll)
{
    for (int n = 1; n <= 250; ++n) {
        board.MoveList().SetMove(n, MakeMove(1 + (n - 1) % 19, 1 + (n - 1) / 19, 2 - n % 2, n, 0));
    }
    QScrollBar bar(Qt::Horizontal);
    board.SetScrollMoveno(&bar);
    std::vector<int> shown;
    board.OnScroll = [&shown](TGoBoard& sender) { shown.push_back(sender.CurrentMoveno()); };

    const std::pair<int, int> cases[] = {{-5, 0}, {1000, 250}, {17, 17}};
    for (const auto& [asked, expected] : cases) {
        board.GotoMoveno(asked);
        EXPECT_EQ(board.CurrentMoveno(), expected) << asked;
        EXPECT_EQ(bar.value(), expected);
        EXPECT_EQ(bar.minimum(), 0);
        EXPECT_EQ(bar.maximum(), 250);
    }
    EXPECT_EQ(shown, (std::vector<int>{0, 250, 17}));
}

TEST_F(BoardTest, LastMoveMarkerFollowsTheShownMove)
{
    LoadDiagram(board.MoveList(), {
        "1 . .",
        ". 2 .",
    });
    board.MoveList().SetMove(3, MakePass(1, 3, 0));
    board.GotoMoveno(1);
    EXPECT_EQ(board.Cells().GetCell(1, 1).Mark, 3);
    board.GotoMoveno(2);
    EXPECT_EQ(board.Cells().GetCell(1, 1).Mark, 0);
    EXPECT_EQ(board.Cells().GetCell(2, 2).Mark, 3);
    // A pass shows no marker at all.
    board.GotoMoveno(3);
    for (int y = 1; y <= 19; ++y) {
        for (int x = 1; x <= 19; ++x) {
            EXPECT_EQ(board.Cells().GetCell(x, y).Mark, 0) << x << "," << y;
        }
    }
}

TEST_F(BoardTest, ScrollBarDrivesTheBoardBeforeItsOldHandler)
{
    LoadDiagram(board.MoveList(), {"1 2 3 4 5"});
    QScrollBar bar(Qt::Horizontal);
    bar.setPageStep(10);
    std::vector<std::string> calls;
    SetScrollHandler(&bar, [&calls, this](QScrollBar*, int position) {
        calls.push_back("old " + std::to_string(position) + " board at " +
                        std::to_string(board.CurrentMoveno()));
    });
    board.OnScroll = [&calls](TGoBoard& b) {
        calls.push_back("board " + std::to_string(b.CurrentMoveno()));
    };
    board.SetScrollMoveno(&bar);
    board.GotoMoveno(0);
    calls.clear();

    bar.triggerAction(QAbstractSlider::SliderSingleStepAdd);
    bar.triggerAction(QAbstractSlider::SliderPageStepAdd);  // clamped to the last move
    EXPECT_EQ(calls, (std::vector<std::string>{"board 1", "old 1 board at 1", "board 5",
                                               "old 5 board at 5"}));
    EXPECT_EQ(bar.value(), 5);

    // A program moving the board does not count as a scroll of the bar.
    calls.clear();
    board.GotoMoveno(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"board 2"}));

    // Binding the same bar again does not chain the board twice.
    board.SetScrollMoveno(&bar);
    calls.clear();
    bar.triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(BoardTest, BoardSizeClampsAndResetsWithoutOnScroll)
{
    LoadDiagram(board.MoveList(), {
        ". X .",
        "X O X",
        ". 1 .",
    });
    board.GotoMoveno(1);
    ASSERT_EQ(board.Cells().GetCaptured(1), 1);
    int scrolls = 0;
    board.OnScroll = [&scrolls](TGoBoard&) { ++scrolls; };

    const std::pair<int, int> sizes[] = {{25, 19}, {1, 2}, {9, 9}, {-3, 2}};
    for (const auto& [asked, expected] : sizes) {
        board.SetBoardSize(asked);
        EXPECT_EQ(board.BoardSize(), expected) << asked;
    }
    EXPECT_EQ(board.Cells().Size(), 2);
    EXPECT_EQ(board.LastMoveno(), 0);
    EXPECT_EQ(board.CurrentMoveno(), 0);
    EXPECT_EQ(board.Cells().GetCell(2, 1).Color, 0);
    EXPECT_EQ(board.Cells().GetCaptured(1), 1);  // the counts are not reset
    EXPECT_EQ(scrolls, 0);
}

// ---------------------------------------------------------------------------------------
// Repainting.

class TSpyBoard : public TGoBoard {
public:
    QRegion Painted;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        Painted += event->region();
        TGoBoard::paintEvent(event);
    }
};

// A 400 x 400 spy board (points 20 pixels apart) for the tests of what a change repaints.
class BoardRepaint : public ::testing::Test {
protected:
    static void SetUpTestSuite() { InstallFontSubstitutions(); }
    BoardRepaint() { board.resize(400, 400); }

    // Shows the board and lets its first paint pass, so that what is painted afterwards is
    // the change's alone. False when the window never appears.
    bool ShowAndSettle()
    {
        board.show();
        if (!QTest::qWaitForWindowExposed(&board)) {
            return false;
        }
        QApplication::processEvents();
        return true;
    }

    // The pixel at the centre of the point (x, y).
    QPoint Centre(int x, int y) const
    {
        return board.BoardRect().topLeft() + QPoint((x - 1) * 20 + 10, (y - 1) * 20 + 10);
    }

    TSpyBoard board;
};

TEST_F(BoardRepaint, AStepRepaintsOnlyThePointsThatChanged)
{
    // Move 5 captures the white setup stone at (2, 3).
    LoadDiagram(board.MoveList(), {
        ". . . . . . . . . . . . . . . .",
        ". X . . . . . . . . . . . . . .",
        "X O 1 . . . . . . . . . . . . .",
        ". 5 . . . . . . . . . . . . . .",
        ". . . . 3 . . . . . . . . . . .",
        ". . . . . . . . . . . . . . . .",
        ". . . . . . . . . . . . . . . .",
        ". . . . . . . . . . . . . . . .",
        ". . . . . . . . . . . . . . . .",
        ". . . . . . . . . 2 . . . . . .",
        ". . . . . . . . . . . . . . . .",
        ". . . . . . . . . . . 4 . . . .",
        ". . . . . . . . . . . . . . . .",
        ". . . . . . . . . . . . . . . .",
        ". . . . . . . . . . . . . . . .",
        ". . . . . . . . . . . . . . . X",
    });
    board.GotoMoveno(1);
    ASSERT_TRUE(ShowAndSettle());

    board.Painted = QRegion();
    board.GotoMoveno(2);  // a new stone at (10, 10); the marker leaves (3, 3)
    QApplication::processEvents();
    EXPECT_TRUE(board.Painted.contains(Centre(10, 10)));
    EXPECT_TRUE(board.Painted.contains(Centre(3, 3)));
    EXPECT_FALSE(board.Painted.contains(Centre(2, 3)));
    EXPECT_FALSE(board.Painted.contains(Centre(2, 4)));
    EXPECT_FALSE(board.Painted.contains(Centre(16, 16)));

    board.Painted = QRegion();
    board.GotoMoveno(5);  // two moves further: the capture at (2, 3) and the new stones
    QApplication::processEvents();
    for (const QPoint& p : {Centre(5, 5), Centre(12, 12), Centre(10, 10), Centre(2, 3),
                            Centre(2, 4)}) {
        EXPECT_TRUE(board.Painted.contains(p)) << p.x() << "," << p.y();
    }
    EXPECT_FALSE(board.Painted.contains(Centre(2, 2)));
    EXPECT_FALSE(board.Painted.contains(Centre(16, 16)));
    // A changed point's area is its square grown by 2 pixels on every side.
    const QPoint corner = Centre(12, 12) - QPoint(12, 12);
    EXPECT_TRUE(board.Painted.contains(corner));
    EXPECT_FALSE(board.Painted.contains(corner - QPoint(1, 1)));
}

TEST_F(BoardRepaint, AChangedLabelRepaintsItsWholeLineOfPoints)
{
    // A label's background may be wider than its point; nothing of it may stay behind.
    TMoveInfo label = MakeMove(5, 5, 0, 0, 0);
    label.Label = "AB";
    board.MoveList().SetMove(0, label);
    board.MoveList().SetMove(1, MakeMove(5, 5, 1, 1, 0));
    board.GotoMoveno(0);
    ASSERT_TRUE(ShowAndSettle());

    board.Painted = QRegion();
    board.GotoMoveno(1);  // the stone covers the label's background
    QApplication::processEvents();
    EXPECT_TRUE(board.Painted.contains(Centre(4, 5)));
    EXPECT_TRUE(board.Painted.contains(Centre(6, 5)));
    EXPECT_FALSE(board.Painted.contains(Centre(5, 3)));
}

// ---------------------------------------------------------------------------------------
// What the points show.

// Counts the pixels of each kind in the area of the point (x, y), by their nearest colour
// (text is antialiased).
struct TPixels {
    int Black = 0, White = 0, Red = 0, Navy = 0, Face = 0, Other = 0;
};

TPixels CountPixels(const QImage& image, const TGoBoard& board, int x, int y)
{
    TPixels n;
    const QRect area = board.CellRect().translated(board.BoardRect().topLeft() +
                                                   QPoint((x - 1) * 20, (y - 1) * 20));
    const QRgb face = ColorFromInt(board.BoardColor).rgb();
    for (int py = area.top(); py <= area.bottom(); ++py) {
        for (int px = area.left(); px <= area.right(); ++px) {
            const QRgb c = image.pixel(px, py);
            const int r = qRed(c);
            const int g = qGreen(c);
            const int b = qBlue(c);
            if (c == face) {
                ++n.Face;
            } else if (r < 70 && g < 70 && b < 70) {
                ++n.Black;
            } else if (r > 140 && g > 140 && b > 140) {
                ++n.White;
            } else if (r > 150 && g < 100 && b < 100) {
                ++n.Red;
            } else if (b > 80 && r < 60 && g < 60) {
                ++n.Navy;
            } else {
                ++n.Other;
            }
        }
    }
    return n;
}

TEST_F(BoardTest, StonesNumbersLabelsAndMarks)
{
    LoadDiagram(board.MoveList(), {
        "X 1 . . . . .",
        "O 2 . . . . .",
    });
    auto label = [this](int x, int y, int color, const char* text) {
        TMoveInfo m = MakeMove(x, y, color, 0, 0);
        m.Label = text;
        board.MoveList().SetMove(0, m);
    };
    label(3, 1, 0, "@2A");
    label(4, 1, 0, "@2");
    label(5, 1, 0, "B");
    label(6, 1, 2, "K");
    board.GotoMoveno(2);
    TBoardCell c = board.Cells().GetCell(7, 1);
    c.Mark = 1;
    board.Cells().SetCell(7, 1, c);
    const QImage image = Paint();

    const TPixels setupBlack = CountPixels(image, board, 1, 1);
    const TPixels numbered = CountPixels(image, board, 2, 1);
    EXPECT_GT(setupBlack.Black, 200);
    EXPECT_EQ(setupBlack.White, 0);  // a setup stone carries no number
    EXPECT_GT(numbered.White, 5);    // "1" in white on black
    const TPixels setupWhite = CountPixels(image, board, 1, 2);
    const TPixels numberedWhite = CountPixels(image, board, 2, 2);
    // The last move's number turns red instead of being covered by a marker: no black
    // digits on the white stone, but red ones.
    EXPECT_LE(numberedWhite.Black, setupWhite.Black + 2);
    EXPECT_GT(numberedWhite.Red, 5);
    EXPECT_LT(numberedWhite.Red, 60) << "a number, not a filled square";
    EXPECT_GT(numbered.White, 5) << "the earlier move keeps its white number";

    const TPixels red = CountPixels(image, board, 3, 1);
    EXPECT_GT(red.Red, 5);            // "@2A" shows the A in red
    EXPECT_EQ(red.Navy, 0);
    const TPixels empty = CountPixels(image, board, 4, 1);
    EXPECT_EQ(empty.Red + empty.Navy + empty.Other, 0);  // "@2" alone shows nothing
    EXPECT_GT(CountPixels(image, board, 5, 1).Navy, 5);  // a label on an empty point
    // A label K on a white stone: black, no navy, no board colour under it.
    const TPixels k = CountPixels(image, board, 6, 1);
    EXPECT_EQ(k.Navy, 0);
    EXPECT_GT(k.Black, CountPixels(image, board, 1, 2).Black + 5);
    // The frame: the outline of the point's square.
    const TPixels frame = CountPixels(image, board, 7, 1);
    EXPECT_EQ(frame.Red, 4 * 20 - 4);

    // Numbers off: bare stones after the rebuild, and the last move gets a red ring: red
    // around the middle of the stone, the stone's own colour in the middle and at its edge.
    board.Cells().PrintNumber = false;
    board.GotoMoveno(2);
    const QImage bare = Paint();
    EXPECT_EQ(CountPixels(bare, board, 2, 1).White, 0);
    const TPixels ring = CountPixels(bare, board, 2, 2);
    EXPECT_GE(ring.Red, 20);
    EXPECT_LT(ring.Red, 8 * 8) << "a ring, not a filled square";
    const QPoint centre = board.BoardRect().topLeft() + QPoint(20 + 10, 20 + 10);
    EXPECT_EQ(bare.pixel(centre), qRgb(255, 255, 255));
    EXPECT_GT(qRed(bare.pixel(centre + QPoint(0, 4))), 150);
    EXPECT_LT(qGreen(bare.pixel(centre + QPoint(0, 4))), 100);
}

TEST_F(BoardTest, NeighbouringStonesKeepAGap)
{
    LoadDiagram(board.MoveList(), {
        "X X . .",
        "O O . .",
    });
    board.Cells().PrintNumber = false;
    board.GotoMoveno(0);
    const QImage image = Paint();
    // Between two stones side by side, and between two one above the other, the board shows.
    const QPoint first = board.BoardRect().topLeft();
    const QRgb face = ColorFromInt(board.BoardColor).rgb();
    // (The grid line runs through the middle of the points: just beside it.)
    EXPECT_EQ(image.pixel(first + QPoint(19, 9)), face) << "between two black stones";
    EXPECT_EQ(image.pixel(first + QPoint(9, 19)), face) << "between black and white";
    EXPECT_EQ(image.pixel(first + QPoint(10, 10)), qRgb(0, 0, 0));
    EXPECT_LT(StoneDiameter(20), 20);
    EXPECT_GE(StoneDiameter(20), 18);
    EXPECT_EQ(StoneDiameter(3), 3) << "a tiny point has no room for a gap";
}

// ---------------------------------------------------------------------------------------
// Board images.

// A stone picture of d x d pixels: a disk of the colour on pure red, with no blended pixel.
QImage StoneFile(int d, QRgb color)
{
    QImage image(d, d, QImage::Format_RGB32);
    image.fill(qRgb(255, 0, 0));
    const double c = d / 2.0;
    for (int y = 0; y < d; ++y) {
        for (int x = 0; x < d; ++x) {
            const double dx = x + 0.5 - c;
            const double dy = y + 0.5 - c;
            if (dx * dx + dy * dy <= (c - 0.2) * (c - 0.2)) {
                image.setPixel(x, y, color);
            }
        }
    }
    return image;
}

class BoardImagesTest : public BoardTest {
protected:
    void Write(const QString& relative, const QImage& image)
    {
        const QString path = folder.path() + "/" + relative;
        QDir().mkpath(QFileInfo(path).path());
        ASSERT_TRUE(image.save(path, "BMP")) << path.toStdString();
    }

    QTemporaryDir folder;
    const QRgb grey = qRgb(60, 60, 60);
    const QRgb light = qRgb(230, 230, 230);
};

TEST_F(BoardImagesTest, FilesAreFoundWithoutRegardToCase)
{
    QImage board16(16, 16, QImage::Format_RGB32);
    board16.fill(qRgb(200, 160, 90));
    Write("PAL.bmp", board16);
    Write("board.bmp", board16);
    Write("STONES/stn20b.bmp", StoneFile(20, grey));
    Write("STONES/Stn20W.bmp", StoneFile(20, light));
    Write("STONES/stn22B.BMP", StoneFile(22, grey));  // no white picture: not used

    board.SetImageFolder(folder.path());
    const TBoardImages& images = TBoardImages::Shared();
    EXPECT_TRUE(images.UseImages());
    EXPECT_FALSE(images.Board().isNull());
    EXPECT_TRUE(images.HasStones(20));
    EXPECT_TRUE(images.HasStones(21));
    EXPECT_FALSE(images.HasStones(22));

    // The flood fills: stone pictures on black, masks black on white; the odd size is the
    // even one moved by a pixel onto a frame of the background.
    const QImage& stone = images.Stone(20, spBlack);
    const QImage& mask = images.Stone(20, spWhiteMask);
    EXPECT_EQ(stone.pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(stone.pixel(10, 10), grey);
    EXPECT_EQ(mask.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(mask.pixel(19, 19), qRgb(255, 255, 255));
    EXPECT_EQ(mask.pixel(10, 10), qRgb(0, 0, 0));
    EXPECT_EQ(mask.pixel(0, 10), qRgb(0, 0, 0));
    const QImage& odd = images.Stone(21, spWhite);
    EXPECT_EQ(odd.size(), QSize(21, 21));
    EXPECT_EQ(odd.pixel(11, 11), light);
    EXPECT_EQ(odd.pixel(20, 20), qRgb(0, 0, 0));
    EXPECT_EQ(images.Stone(21, spBlackMask).pixel(0, 11), qRgb(255, 255, 255));
    EXPECT_EQ(images.Stone(21, spBlackMask).pixel(1, 11), qRgb(0, 0, 0));
}

// The edge of a stone from a BMP file is blended: its outermost pixels are partly
// transparent. A PNG beside the BMP is preferred and its own alpha is kept.
TEST_F(BoardImagesTest, StoneEdgesAreBlendedAndAPngWithAlphaIsPreferred)
{
    QImage pal(4, 4, QImage::Format_RGB32);
    pal.fill(Qt::gray);
    Write("pal.bmp", pal);
    Write("Stones/Stn20B.BMP", StoneFile(20, grey));
    Write("Stones/Stn20W.BMP", StoneFile(20, light));
    board.SetImageFolder(folder.path());
    const QImage& sprite = TBoardImages::Shared().Sprite(20, 1);
    ASSERT_EQ(sprite.size(), QSize(20, 20));
    EXPECT_EQ(qAlpha(sprite.pixel(10, 10)), 255);
    EXPECT_EQ(qAlpha(sprite.pixel(0, 0)), 0);
    int blended = 0;
    for (int x = 0; x < 20; ++x) {
        const int alpha = qAlpha(sprite.pixel(x, 10));
        blended += alpha > 0 && alpha < 255;
    }
    EXPECT_EQ(blended, 2) << "one blended pixel at each end of the middle line";

    QTemporaryDir withPng;
    for (const char* name : {"pal.bmp", "Stones/Stn20B.BMP", "Stones/Stn20W.BMP"}) {
        QDir().mkpath(withPng.path() + "/Stones");
        ASSERT_TRUE(QFile::copy(folder.path() + "/" + name, withPng.path() + "/" + name));
    }
    QImage png(20, 20, QImage::Format_ARGB32);
    png.fill(qRgba(0, 0, 0, 0));
    png.setPixel(10, 10, qRgba(200, 100, 50, 128));
    for (const char* name : {"/Stones/Stn20B.png", "/Stones/Stn20W.png"}) {
        ASSERT_TRUE(png.save(withPng.path() + name, "PNG"));
    }
    board.SetImageFolder(withPng.path());
    const QImage& fromPng = TBoardImages::Shared().Sprite(20, 2);
    EXPECT_EQ(qAlpha(fromPng.pixel(10, 10)), 128);
    EXPECT_EQ(qAlpha(fromPng.pixel(5, 10)), 0);
    EXPECT_EQ(qAlpha(TBoardImages::Shared().Sprite(21, 2).pixel(11, 11)), 128);
}

TEST_F(BoardImagesTest, StoneSizeIsTheNearestWithPictures)
{
    QImage pal(4, 4, QImage::Format_RGB32);
    pal.fill(Qt::gray);
    Write("pal.bmp", pal);
    for (int d : {20, 22}) {
        Write(QString("Stones/Stn%1B.BMP").arg(d), StoneFile(d, grey));
        Write(QString("Stones/Stn%1W.BMP").arg(d), StoneFile(d, light));
    }
    board.SetImageFolder(folder.path());
    const std::pair<int, int> choices[] = {{24, 23}, {21, 21}, {20, 20}, {19, 20},
                                           {10, 20}, {60, 23}};
    for (const auto& [e, g] : choices) {
        EXPECT_EQ(TBoardImages::Shared().ChooseSize(e), g) << e;
    }
    // Through the board: a 505-pixel control gives points of 26 pixels and stones of 24
    // (a gap between neighbours), drawn from the pictures of 23.
    board.resize(505, 505);
    LoadDiagram(board.MoveList(), {"1 2"});
    board.GotoMoveno(2);
    QImage image = Paint();
    EXPECT_EQ(board.CellRect(), QRect(0, 0, 26, 26));
    EXPECT_EQ(StoneDiameter(26), 24);
    EXPECT_EQ(board.StoneImageSize(), 23);
    // The stone picture scaled over the point; the board colour shows in its corners.
    const QPoint first = board.BoardRect().topLeft();
    EXPECT_EQ(image.pixel(first + QPoint(5, 12)), grey);
    EXPECT_EQ(image.pixel(first + QPoint(0, 0)), ColorFromInt(board.BoardColor).rgb());
    EXPECT_EQ(image.pixel(first + QPoint(36, 20)), light);
}

TEST_F(BoardImagesTest, ALabelOnAnEmptyPointStandsOnTheWoodNotOnAColouredBox)
{
    const QRgb wood = qRgb(200, 160, 90);
    QImage face(16, 16, QImage::Format_RGB32);
    face.fill(wood);
    Write("pal.bmp", face);
    Write("Board.bmp", face);
    board.SetImageFolder(folder.path());
    TMoveInfo label = MakeMove(5, 5, 0, 0, 0);
    label.Label = "B";
    board.MoveList().SetMove(0, label);
    board.GotoMoveno(0);
    const QImage image = Paint();

    int orange = 0;
    int woodPixels = 0;
    int navy = 0;
    const QRect area = board.CellRect().translated(board.BoardRect().topLeft() +
                                                   QPoint(4 * 20, 4 * 20));
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb c = image.pixel(x, y);
            orange += c == ColorFromInt(board.BoardColor).rgb();
            woodPixels += c == wood;
            navy += qBlue(c) > 80 && qRed(c) < 60 && qGreen(c) < 60;
        }
    }
    EXPECT_EQ(orange, 0);
    EXPECT_GT(navy, 5);
    // The lines through the point are hidden under the label: its middle is wood or text.
    const QPoint middle = area.center();
    EXPECT_NE(image.pixel(middle.x(), area.top() + 1), qRgb(0, 0, 0));
    EXPECT_GT(woodPixels, 100);
}

TEST_F(BoardImagesTest, MissingOrUnreadablePicturesFallBackToThePlainLook)
{
    QImage pal(4, 4, QImage::Format_RGB32);
    pal.fill(Qt::gray);
    Write("pal.bmp", pal);
    QFile broken(folder.path() + "/Board.BMP");
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture");
    broken.close();

    board.SetImageFolder(folder.path());
    EXPECT_TRUE(TBoardImages::Shared().UseImages());
    LoadDiagram(board.MoveList(), {"1 2"});
    board.GotoMoveno(2);
    const QImage image = Paint();
    EXPECT_EQ(board.StoneImageSize(), 0);
    const QPoint first = board.BoardRect().topLeft();
    EXPECT_EQ(image.pixel(first + QPoint(2, 2)), ColorFromInt(board.BoardColor).rgb());
    EXPECT_EQ(image.pixel(first + QPoint(4, 10)), qRgb(0, 0, 0));        // black disk
    EXPECT_EQ(image.pixel(first + QPoint(24, 12)), qRgb(255, 255, 255));  // white disk
}

TEST_F(BoardImagesTest, ShowDebugFollowsTheFolder)
{
    EXPECT_FALSE(board.ShowDebug());
    QImage pal(4, 4, QImage::Format_RGB32);
    pal.fill(Qt::gray);
    Write("showdebug.BMP", pal);
    board.SetImageFolder(folder.path());
    EXPECT_TRUE(board.ShowDebug());
    board.SetImageFolder(plainFolder.path());
    EXPECT_FALSE(board.ShowDebug());
    EXPECT_EQ(TGoBoard::ImageFolder(), plainFolder.path() + "/");
}

}  // namespace
