// The engine review in the main window, with the real GNU Go: Review Game fills the graph
// and the mistakes while the window goes on, the graph and the keys go to moves, the
// engine's line is kept as a diagram, and a saved review comes back on reopening.

#include <QTimer>
#include <QApplication>
#include <QDockWidget>
#include <QLabel>
#include <QListWidget>
#include <QProgressDialog>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>
#include <algorithm>
#include <cmath>

#include "app/EngineList.h"
#include "base/Ref.h"
#include "app/ReviewController.h"
#include "app/ReviewWidgets.h"
#include "gtp/CommandLine.h"
#include "print/Prnpre.h"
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
    // Clicks the first free point of the board (in the view's order); false when none is.
    bool ClickFreePoint()
    {
        const TBoardLayout& l = Board().Layout();
        for (int vy = 1; vy <= l.BoardSize; ++vy) {
            for (int vx = 1; vx <= l.BoardSize; ++vx) {
                const QPoint at(l.BoardRect.left() + static_cast<int>((vx - 0.5) * l.Pitch),
                                l.BoardRect.top() + static_cast<int>((vy - 0.5) * l.Pitch));
                int x = 0;
                int y = 0;
                if (Board().PointAt(at.x(), at.y(), x, y) && Board().Cells().GetCell(x, y).Color == 0) {
                    QTest::mouseClick(form_->Board(), Qt::LeftButton, Qt::NoModifier, at);
                    return true;
                }
            }
        }
        return false;
    }
    // Waits until the board holds move n (the engine's answer).
    bool WaitForMove(int n)
    {
        return QTest::qWaitFor([this, n] { return Board().LastMoveno() >= n; }, 60000);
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
    const std::vector<TMistake> kept = form.MistakesPanel()->Mistakes();
    // Exported as SGF and reopened: the same graph and mistakes, and no comments or marks
    // made of the review's lines for other programs.
    prompter_->FileNames.push_back(Path("reviewed.sgf"));
    Trigger("mnExportSgf");
    form.OpenFile(Path("reviewed.sgf"));
    EXPECT_EQ(form.ReviewControl()->Review().Positions, before);
    EXPECT_TRUE(Child<QDockWidget>("dkScoreGraph")->isVisible());
    ASSERT_EQ(form.MistakesPanel()->Mistakes().size(), kept.size());
    for (size_t i = 0; i < kept.size(); ++i) {
        EXPECT_EQ(form.MistakesPanel()->Mistakes()[i].Moveno, kept[i].Moveno);
    }
    EXPECT_TRUE(form.GameFile().Figures.empty());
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

TEST_F(ReviewWindowTest, PlayAgainstTheEngineFromTheShownMoveWithUndo)
{
    TFormMain& form = Start(Path("game.sgf"));
    Trigger("mnEditMode");
    Board().GotoMoveno(18);
    // GNU Go takes White; the two moves after the shown one go, after asking.
    prompter_->Choices.push_back(1);
    prompter_->Confirmations.push_back(true);
    Trigger("mnPlayEngine");
    ASSERT_TRUE(form.Playing());
    EXPECT_EQ(Board().LastMoveno(), 18);
    EXPECT_EQ(form.StatusText(0), "GNU Go plays White");
    EXPECT_EQ(prompter_->Items, (QStringList{"Black", "White"}));
    EXPECT_EQ(prompter_->Preset, 1);  // the side that is not to move

    for (int n = 19; n <= 23; n += 2) {
        ASSERT_TRUE(ClickFreePoint());
        EXPECT_EQ(Board().LastMoveno(), n);
        EXPECT_EQ(StoneColor(Board().MoveList().GetMove(n).Color), 1);
        // The window goes on while the engine thinks; another click plays nothing.
        ClickFreePoint();
        EXPECT_EQ(Board().LastMoveno(), n);
        Board().GotoMoveno(n - 1);
        ASSERT_TRUE(WaitForMove(n + 1)) << "no answer to move " << n;
        const TMoveInfo answer = Board().MoveList().GetMove(n + 1);
        EXPECT_EQ(StoneColor(answer.Color), 2);
        EXPECT_EQ(Board().CurrentMoveno(), n + 1);
        EXPECT_EQ(Board().Cells().GetCell(answer.X, answer.Y).Color, 2) << "move " << n + 1;
    }
    EXPECT_EQ(Board().LastMoveno(), 24);

    // Undo takes back the engine's answer and the user's move; the engine goes on from there.
    const TMoveInfo taken = Board().MoveList().GetMove(23);
    Trigger("mnUndoMove");
    EXPECT_EQ(Board().LastMoveno(), 22);
    EXPECT_TRUE(form.UserToMove());
    ASSERT_TRUE(ClickFreePoint());
    EXPECT_EQ(Board().LastMoveno(), 23);
    ASSERT_TRUE(WaitForMove(24));
    EXPECT_EQ(StoneColor(Board().MoveList().GetMove(24).Color), 2);
    EXPECT_EQ(Board().MoveList().GetMove(23), taken);  // the same free point

    // Undo while the engine thinks drops its answer.
    ASSERT_TRUE(ClickFreePoint());
    Trigger("mnUndoMove");
    EXPECT_EQ(Board().LastMoveno(), 24);
    QTest::qWait(300);
    EXPECT_EQ(Board().LastMoveno(), 24);

    // The moves are the record's: saved and read again.
    Trigger("mnPlayEngine");  // ends the game
    EXPECT_FALSE(form.Playing());
    EXPECT_EQ(form.StatusText(0), "Edit mode");
    form.SaveFile(Path("played.vrk"), false);
    TVRKFile saved;
    saved.LoadRecord(Path("played.vrk").toStdString());
    EXPECT_EQ(saved.Moves.LastMoveno(), 24);
    EXPECT_EQ(saved.Moves.GetMove(24), Board().MoveList().GetMove(24));
}

TEST_F(ReviewWindowTest, BothPassesEndTheGameWithTheEnginesCount)
{
    // An engine that always passes and counts every game as a draw.
    const QByteArray recorder = FAKE_ENGINES "/recorder.sh " + Path("commands.log").toUtf8();
    ASSERT_TRUE(WriteIni("[Engines]\r\nCount=1\r\nName1=Recorder\r\nCommand1=" + recorder + "\r\n"));
    TFormMain& form = Start(Path("game.sgf"));
    Trigger("mnEditMode");
    Board().GotoMoveno(20);
    prompter_->Choices.push_back(1);
    Trigger("mnPlayEngine");
    ASSERT_TRUE(ClickFreePoint());
    ASSERT_TRUE(WaitForMove(22));
    // The engine's pass is a move of the record, named as a pass.
    EXPECT_GT(Board().MoveList().GetMove(22).X, 19);
    EXPECT_EQ(StoneColor(Board().MoveList().GetMove(22).Color), 2);
    EXPECT_TRUE(form.statusBar()->currentMessage().contains("Recorder passes"));
    EXPECT_TRUE(form.Playing());
    // The user passes too: the engine counts the game and the game is over.
    ASSERT_TRUE(Child<QAction>("mnPass")->isEnabled());
    Trigger("mnPass");
    EXPECT_EQ(Board().LastMoveno(), 23);
    EXPECT_GT(Board().MoveList().GetMove(23).X, 19);
    ASSERT_TRUE(QTest::qWaitFor([&form] { return !form.Playing(); }, 20000));
    ASSERT_FALSE(prompter_->Asked.isEmpty());
    EXPECT_EQ(prompter_->Asked.last(), "information: Both passed: the game is over. Recorder counts 0.");
}

TEST_F(ReviewWindowTest, AResignationIsShownAndEndsTheGame)
{
    ASSERT_TRUE(WriteIni("[Engines]\r\nCount=1\r\nName1=Quitter\r\nCommand1=sh -c 'while read l; do "
                         "case $l in genmove*) printf \"= resign\\n\\n\";; *) printf \"= \\n\\n\";; "
                         "esac; done'\r\n"));
    TFormMain& form = Start(Path("game.sgf"));
    Trigger("mnEditMode");
    Board().GotoMoveno(20);
    prompter_->Choices.push_back(0);  // the engine takes Black, which is to move
    Trigger("mnPlayEngine");
    ASSERT_TRUE(QTest::qWaitFor([&form] { return !form.Playing(); }, 20000));
    EXPECT_EQ(Board().LastMoveno(), 20);
    EXPECT_EQ(prompter_->Asked.last(), "information: Quitter resigns: White wins.");
}

TEST_F(ReviewWindowTest, PrintReviewShowsTheGameTheScoreGraphAndTheBiggestMistakes)
{
    TFormMain& form = Start(Path("game.sgf"));
    Trigger("mnReviewGame");
    WaitForReview();
    ASSERT_EQ(form.ReviewControl()->Review().DoneCount(), 21);
    const std::vector<TMistake> biggest =
        BiggestMistakes(form.ReviewControl()->Review(), form.GameFile().Moves, 6);
    ASSERT_FALSE(biggest.empty());
    bool shown = false;
    QTimer::singleShot(0, [&] {
        auto* preview = qobject_cast<TFormPreview*>(QApplication::activeModalWidget());
        ASSERT_NE(preview, nullptr);
        const TPrintDocument* document = preview->Document();
        ASSERT_NE(document, nullptr);
        shown = true;
        // The game figure on page 1, the graph of all 21 positions on page 2, the mistakes
        // marked on it; then a diagram for each mistake whose engine's move is a point.
        const int gamePages = document->Overlap().PageCount;
        const TPrintScoreGraph& graph = document->Diagrams().ScoreGraph();
        EXPECT_EQ(document->Diagrams().GraphPlace(gamePages).Page, gamePages + 1);
        ASSERT_EQ(graph.Scores.size(), 21u);
        EXPECT_TRUE(std::all_of(graph.Scores.begin(), graph.Scores.end(),
                                [](double v) { return std::isfinite(v); }));
        EXPECT_EQ(graph.Marked.size(), biggest.size());
        EXPECT_TRUE(graph.Title.contains("GNU Go"));
        EXPECT_GE(document->Diagrams().Count(), 1);
        EXPECT_LE(document->Diagrams().Count(), static_cast<int>(biggest.size()));
        preview->reject();
    });
    Trigger("mnPrintReview");
    EXPECT_TRUE(shown);
}

}  // namespace
