// The engine review in the main window, with the real GNU Go: Review Game fills the graph
// and the mistakes while the window goes on, the graph and the keys go to moves, the
// engine's line is kept as a diagram, and a saved review comes back on reopening.

#include <QDockWidget>
#include <QLabel>
#include <QListWidget>
#include <QProgressDialog>
#include <QPushButton>
#include <QTableWidget>

#include "app/EngineList.h"
#include "base/Ref.h"
#include "app/ReviewController.h"
#include "app/ReviewWidgets.h"
#include "gtp/CommandLine.h"
#include "record/Figures.h"
#include "record/VrkFiles.h"
#include "tests/app/MainWindowFixture.h"
#include "tests/review/ReviewFixture.h"

namespace {

class ReviewWindowTest : public TMainWindowFixture {
protected:
    void SetUp() override
    {
        TMainWindowFixture::SetUp();
        if (DefaultEngineCommand().empty()) {
            GTEST_SKIP() << "GNU Go is not installed (scripts/setup.sh installs it)";
        }
        QFile game(Path("game.sgf"));
        ASSERT_TRUE(game.open(QIODevice::WriteOnly));
        game.write(Review20Sgf());
    }
    // Waits for the review under way (the window's events go on meanwhile).
    void WaitForReview()
    {
        EXPECT_TRUE(QTest::qWaitFor([this] { return !form_->ReviewControl()->Running(); }, 120000));
    }
};

TEST_F(ReviewWindowTest, ReviewGameFillsTheGraphAndTheMistakesAndGoesToTheMoves)
{
    TFormMain& form = Start(Path("game.sgf"));
    EXPECT_FALSE(Child<QDockWidget>("dkScoreGraph")->isVisible());
    Trigger("mnReviewGame");
    ASSERT_TRUE(form.ReviewControl()->Running());
    // The window keeps working while the engines think.
    QProgressDialog* progress = Child<QProgressDialog>("dlgReviewProgress");
    EXPECT_TRUE(progress->isVisible());
    Board().GotoMoveno(5);
    EXPECT_EQ(Board().CurrentMoveno(), 5);
    WaitForReview();
    EXPECT_FALSE(progress->isVisible());
    const TReview& review = form.ReviewControl()->Review();
    EXPECT_EQ(review.DoneCount(), 21);
    EXPECT_TRUE(Child<QDockWidget>("dkScoreGraph")->isVisible());
    EXPECT_TRUE(Child<QDockWidget>("dkMistakes")->isVisible());
    // Kept in the record: the window's title shows the change.
    EXPECT_TRUE(form.windowTitle().contains('*'));

    // A click on the graph goes to the move under it; the graph marks it.
    TScoreGraph* graph = form.ScoreGraph();
    int x = 0;
    while (graph->MovenoAt(x) < 12) {
        ++x;
    }
    QTest::mouseClick(graph, Qt::LeftButton, {}, QPoint(x, graph->height() / 2));
    EXPECT_EQ(Board().CurrentMoveno(), 12);
    EXPECT_EQ(graph->Current(), 12);
    // The engine's best move is marked A on the board, and named beside it.
    const TReviewPosition& p = review.Positions[12];
    ASSERT_FALSE(p.Best.empty());
    int bx = 0;
    int by = 0;
    ASSERT_TRUE(PointOf(form.GameFile().Header, p.Best[0].Vertex, bx, by, nullptr));
    EXPECT_EQ(Board().Cells().GetCell(bx, by).Label, "A");
    EXPECT_TRUE(Child<QLabel>("lbBestMoves")->text().contains(QString::fromStdString(p.Best[0].Vertex)));
    Trigger("mnShowBestMoves");  // off
    EXPECT_EQ(Board().Cells().GetCell(bx, by).Label, "");
    Trigger("mnShowBestMoves");

    // Every move that lost anything is a mistake at the smallest threshold; the keys go
    // through them in order.
    form.MistakesPanel()->SetThreshold(0.5);
    const std::vector<TMistake> mistakes = form.MistakesPanel()->Mistakes();
    ASSERT_FALSE(mistakes.empty());
    EXPECT_EQ(form.MistakesPanel()->List()->count(), static_cast<int>(mistakes.size()));
    Board().GotoMoveno(0);
    Trigger("mnNextMistake");
    EXPECT_EQ(Board().CurrentMoveno(), mistakes.front().Moveno);
    Board().GotoMoveno(20);
    Trigger("mnPreviousMistake");
    EXPECT_EQ(Board().CurrentMoveno(),
              mistakes.back().Moveno < 20 ? mistakes.back().Moveno : mistakes[mistakes.size() - 2].Moveno);
    // A click on a line of the list goes there.
    QListWidget* list = form.MistakesPanel()->List();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(0)).center());
    EXPECT_EQ(Board().CurrentMoveno(), mistakes.front().Moveno);

    // Saved natively and reopened: the same graph, without the engine.
    std::vector<TReviewPosition> before = review.Positions;
    form.SaveFile(Path("game.vrk"), false);
    form.OpenFile(Path("game.vrk"));
    EXPECT_EQ(form.ReviewControl()->Review().Positions, before);
    EXPECT_TRUE(Child<QDockWidget>("dkScoreGraph")->isVisible());
}

TEST_F(ReviewWindowTest, CancelKeepsThePositionsDone)
{
    // GNU Go at its strongest level, so that the review is far from its end at the cancel.
    ASSERT_TRUE(WriteIni(("[Engines]\r\nCount=1\r\nName1=GNU Go\r\nCommand1=" +
                          DefaultEngineCommand().substr(0, DefaultEngineCommand().find(" --level")) +
                          " --level 15\r\n")
                             .c_str()));
    TFormMain& form = Start(Path("game.sgf"));
    Trigger("mnReviewGame");
    ASSERT_TRUE(QTest::qWaitFor([&form] { return form.ReviewControl()->Review().DoneCount() >= 1; },
                                60000));
    QProgressDialog* progress = Child<QProgressDialog>("dlgReviewProgress");
    // The Cancel button of the progress window, as the user presses it.
    auto* cancel = progress->findChild<QPushButton*>();
    ASSERT_NE(cancel, nullptr);
    QTest::mouseClick(cancel, Qt::LeftButton);
    WaitForReview();
    const int done = form.ReviewControl()->Review().DoneCount();
    EXPECT_GE(done, 1);
    EXPECT_LT(done, 21);
    // What is done is in the record.
    int lines = 0;
    for (const std::string& line : form.GameFile().MiscLines) {
        lines += line.rfind("ReviewPos=", 0) == 0;
    }
    EXPECT_EQ(lines, done);
}

TEST_F(ReviewWindowTest, TheEnginesLineIsKeptAsADiagramNamedAfterIt)
{
    TFormMain& form = Start(Path("game.sgf"));
    Board().GotoMoveno(10);
    Trigger("mnKeepEngineLine");
    ASSERT_TRUE(QTest::qWaitFor([&form] { return !form.ReviewControl()->TaskRunning(); }, 60000));
    std::vector<const TVRKFig*> figures = FiguresAt(std::as_const(form.GameFile()), 10);
    ASSERT_EQ(figures.size(), 1u);
    EXPECT_TRUE(IsDiagram(*figures[0]));
    EXPECT_EQ(figures[0]->Name, "GNU Go");
    EXPECT_EQ(figures[0]->Moves.MoveCount(), 6);
    EXPECT_EQ(figures[0]->Moves.FirstMoveno(), 11);
    ASSERT_FALSE(figures[0]->TextLines.empty());
    EXPECT_EQ(figures[0]->TextLines[0].rfind("GNU Go: ", 0), 0u) << figures[0]->TextLines[0];
    EXPECT_NE(figures[0]->TextLines[0].find(" instead of R14"), std::string::npos)
        << figures[0]->TextLines[0];
}

TEST_F(ReviewWindowTest, EnginesAreListedAndAnEngineThatFailsIsNamed)
{
    TFormMain& form = Start(Path("game.sgf"));
    // GNU Go is on the list out of the box.
    ASSERT_EQ(ReadEngines(form.Refs()).size(), 1u);
    EXPECT_EQ(ReadEngines(form.Refs())[0].Name, "GNU Go");
    Trigger("mnEngines");
    auto* dialog = form.findChild<TFormEngines*>("FormEngines");
    ASSERT_NE(dialog, nullptr);
    dialog->AddRow({"Broken", FAKE_ENGINES "/exits.sh"});
    dialog->AddRow({"", ""});  // an empty row is dropped
    dialog->accept();
    std::vector<TEngineEntry> engines = ReadEngines(form.Refs());
    ASSERT_EQ(engines.size(), 2u);
    EXPECT_EQ(engines[1].Name, "Broken");

    // Two engines: the user chooses; the broken one is reported by name with its words.
    prompter_->Choices.push_back(1);
    Trigger("mnReviewGame");
    WaitForReview();
    ASSERT_FALSE(prompter_->Asked.isEmpty());
    const QString error = prompter_->Asked.last();
    EXPECT_TRUE(error.startsWith("error: ")) << error.toStdString();
    EXPECT_TRUE(error.contains("Broken exited at once")) << error.toStdString();
    EXPECT_TRUE(error.contains("cannot open model file")) << error.toStdString();
    EXPECT_EQ(form.ReviewControl()->Review().DoneCount(), 0);
}

}  // namespace
