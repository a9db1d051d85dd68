// The diagrams of a record in print: each after the game figure as a figure of its own,
// cropped to its bounds, named with its move, with its overlap list and text; pages break
// between figures.
#include <QPainter>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "base/UsrUtils.h"
#include "board/Goboard.h"
#include "print/PrintDiagrams.h"
#include "print/Prnpre.h"
#include "record/Figures.h"
#include "record/VrkFiles.h"
#include "tests/VrktoolRun.h"
#include "tests/print/PdfPages.h"
#include "tests/print/RecordingDevice.h"

namespace {

// Three moves; "Attack" after move 1 over the whole board, with black 3 played on white 2's
// point (an overlap) and two lines of text; an unnamed diagram after move 2 cropped to the
// top-left corner.
void FillTwoDiagrams(TVRKFile& record)
{
    record.Moves.SetMove(1, MakeMove(4, 4, 1, 1, 0));
    record.Moves.SetMove(2, MakeMove(16, 16, 2, 2, 0));
    record.Moves.SetMove(3, MakeMove(16, 4, 1, 3, 0));
    TMoveList attack;
    attack.SetMove(2, MakeMove(5, 4, 2, 2, 0));
    attack.SetMove(3, MakeMove(4, 4, 1, 3, 0));
    TVRKFig& a = StoreDiagram(record, 1, attack, "Attack");
    a.TextLines = {"2: the hane", "3: too slow"};
    TMoveList corner;
    corner.SetMove(3, MakeMove(3, 3, 1, 3, 0));
    TVRKFig& c = StoreDiagram(record, 2, corner, "");
    c.Bounds = {1, 1, 7, 5};
}

class PrintDiagramsTest : public testing::Test {
protected:
    void SetUp() override
    {
        SetEnvVar("Language", "English");
        InstallFontSubstitutions();
    }
};

}  // namespace

TEST_F(PrintDiagramsTest, TwoDiagramsFollowTheGameOnOnePageWithTheirNames)
{
    TVRKFile record;
    FillTwoDiagrams(record);
    const TPrintDocument document(record, 1, 3);
    ASSERT_EQ(document.Diagrams().Count(), 2);
    const auto placed = document.Diagrams().Layout(1);
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_EQ(placed[0].Title, "Attack  Diagram 1 (after move 1)");
    EXPECT_EQ(placed[1].Title, "Diagram 2 (after move 2)");
    EXPECT_EQ(placed[0].Page, 2);
    EXPECT_EQ(placed[1].Page, 2);
    EXPECT_GE(placed[1].Top, placed[0].Top + placed[0].Height);
    EXPECT_LT(placed[1].Height, placed[0].Height / 2) << "cropped to five rows";

    // Black 3 met white 2 on its point: the overlap list of the diagram holds it.
    const TPrintDiagrams::TBuilt built = document.Diagrams().Build(0);
    EXPECT_EQ(built.Overlap.MoveCount(), 1);
    EXPECT_EQ(built.Position.GetCell(5, 4).Moveno, 2);
    EXPECT_EQ(built.Position.GetCell(4, 4).Moveno, 0) << "the game's stones carry no number";

    TRecordingDevice device(PageWidth, 3 * PageHeight);  // one logical unit a pixel
    QPainter painter(&device);
    EXPECT_EQ(document.DrawPage(painter, PageWidth, PageHeight), 2);
    painter.end();
    for (const auto& p : placed) {
        const auto titles = device.Engine.Find(p.Title);
        ASSERT_EQ(titles.size(), 1u) << p.Title.toStdString();
        EXPECT_GT(titles[0].TopLeft.y(), PageHeight);
        EXPECT_LT(titles[0].TopLeft.y(), 2 * PageHeight);
    }
    EXPECT_EQ(device.Engine.Find(QStringLiteral("3: too slow")).size(), 1u);
}

TEST_F(PrintDiagramsTest, PagesBreakBetweenFiguresNeverThroughOne)
{
    TVRKFile record;
    record.Moves.SetMove(1, MakeMove(4, 4, 1, 1, 0));
    TMoveList line;
    line.SetMove(2, MakeMove(16, 16, 2, 2, 0));
    for (int k = 0; k < 5; ++k) {
        StoreDiagram(record, 1, line, "");
    }
    // A text longer than a page is cut at the page's end.
    TVRKFig& last = StoreDiagram(record, 1, line, "Long");
    last.TextLines.assign(200, "a line of text");
    const TPrintDiagrams diagrams(record);
    const auto placed = diagrams.Layout(1);
    ASSERT_EQ(placed.size(), 6u);
    const int pages[] = {2, 2, 3, 3, 4, 5};
    for (size_t k = 0; k < placed.size(); ++k) {
        EXPECT_EQ(placed[k].Page, pages[k]) << k;
        EXPECT_EQ((placed[k].Top + placed[k].Height - 1) / PageHeight + 1, placed[k].Page) << k;
    }
}

TEST_F(PrintDiagramsTest, VrktoolPrintsTheDiagramsToo)
{
    QTemporaryDir dir;
    TVRKFile record;
    FillTwoDiagrams(record);
    record.SaveRecord(dir.filePath("game.vrk").toStdString());
    const TRun run = RunTool({"print", "game.vrk"}, dir.path());
    EXPECT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    EXPECT_EQ(run.Out, QByteArray("2\n"));
    EXPECT_EQ(PdfFilePageCount(dir.filePath("game.pdf")), 2);
}

TEST_F(PrintDiagramsTest, AScoreGraphStandsBetweenTheGameAndTheDiagrams)
{
    TVRKFile record;
    FillTwoDiagrams(record);
    TPrintDocument document(record, 1, 3);
    TPrintScoreGraph graph;
    graph.Title = QStringLiteral("Score by Test Engine");
    graph.Scores = {1, std::nan(""), -14, 6};  // move 1 not scored: the line breaks there
    graph.Marked = {2, 1};                       // move 1 has no score: no dot
    document.SetScoreGraph(graph);
    const TPrintDiagrams::TPlaced at = document.Diagrams().GraphPlace(1);
    EXPECT_EQ(at.Page, 2);
    EXPECT_EQ(at.Title, graph.Title);
    const auto placed = document.Diagrams().Layout(1);
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_GE(placed[0].Top, at.Top + at.Height);

    TRecordingDevice device(PageWidth, 3 * PageHeight);
    QPainter painter(&device);
    EXPECT_EQ(document.DrawPage(painter, PageWidth, PageHeight, 1), document.PageCount());
    painter.end();
    const auto title = device.Engine.Find(graph.Title);
    ASSERT_EQ(title.size(), 1u);
    EXPECT_GT(title[0].TopLeft.y(), PageHeight);
    // The scale reaches the largest lead, in tens; the marked move is named at its dot.
    EXPECT_EQ(device.Engine.Find(QStringLiteral("B+20")).size(), 1u);
    EXPECT_EQ(device.Engine.Find(QStringLiteral("W+20")).size(), 1u);
    const auto dots = std::count_if(
        device.Engine.Ellipses.begin(), device.Engine.Ellipses.end(), [&at](const TRecordedShape& e) {
            return e.Rect.top() > at.Top && e.Rect.bottom() < at.Top + at.Height;
        });
    EXPECT_EQ(dots, 1);
    EXPECT_GE(device.Engine.Find(QStringLiteral("2")).size(), 1u);

    // Without scores there is no graph, and the diagrams follow the game as before.
    document.SetScoreGraph(TPrintScoreGraph{QStringLiteral("none"), {std::nan("")}, {}});
    EXPECT_EQ(document.Diagrams().GraphPlace(1).Page, 0);
    EXPECT_EQ(document.Diagrams().Layout(1)[0].Page, 2);
}
