// The variations of a record in the main window: the figure list of the shown move, a
// diagram shown on the board and left again, markup drawn on the game, and try mode with
// its three endings (discard, keep as a diagram, make it the game).
#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "app/FigurePanel.h"
#include "app/Main.h"
#include "app/TryMode.h"
#include "base/UsrUtils.h"
#include "board/Goboard.h"
#include "record/Figures.h"
#include "record/VrkFiles.h"
#include "tests/app/MainWindowFixture.h"

namespace {

TMoveInfo Label(int x, int y, const char* text)
{
    TMoveInfo m = MakeMove(x, y, 0, 0, 0);
    m.Label = text;
    return m;
}

// Five moves in the top-left corner, black first: (2,1) (1,1) (5,5) (6,6) (7,7). At move
// 3: a comment, a diagram in which black 4 at (1,2) takes the corner stone, and a label.
// At move 4 a comment.
void WriteFixture(const QString& path)
{
    TVRKFile f;
    const int points[5][2] = {{2, 1}, {1, 1}, {5, 5}, {6, 6}, {7, 7}};
    for (int n = 1; n <= 5; ++n) {
        f.Moves.SetMove(n, MakeMove(points[n - 1][0], points[n - 1][1], n % 2 == 1 ? 1 : 2, n, 0));
    }
    TVRKFig& comment = f.ResetWorkFigure(3);
    comment.TextLines = {"comment at 3"};
    f.StoreFigure(comment);
    TMoveList line;
    line.SetMove(4, MakeMove(1, 2, 1, 4, 0));
    line.SetMove(5, MakeMove(9, 9, 2, 5, 0));
    TVRKFig& diagram = StoreDiagram(f, 3, line, "");
    diagram.TextLines = {"4: takes the corner"};
    diagram.Bounds = {1, 1, 10, 10};
    TVRKFig& marks = f.ResetWorkFigure(3);
    marks.Moves.SetMove(0, Label(4, 4, "A"));
    f.StoreFigure(marks);
    TVRKFig& later = f.ResetWorkFigure(4);
    later.TextLines = {"comment at 4"};
    f.StoreFigure(later);
    f.SaveRecord(QFile::encodeName(path).toStdString());
}

class VariationsTest : public TMainWindowFixture {
protected:
    QString Fixture()
    {
        const QString path = Path(QStringLiteral("v.vrk"));
        WriteFixture(path);
        return path;
    }
    QString Memo() const { return Child<QPlainTextEdit>("mmFigText")->toPlainText(); }
    bool Checked(const char* action) const { return Child<QAction>(action)->isChecked(); }
    QListWidget* List() const { return Child<QListWidget>("lstFigures"); }
    QStringList Rows() const
    {
        QStringList rows;
        for (int i = 0; i < List()->count(); ++i) {
            rows << List()->item(i)->text();
        }
        return rows;
    }
    void Click(int x, int y)
    {
        const TBoardLayout& l = Board().Layout();
        const QPoint at(l.BoardRect.left() + static_cast<int>((x - 0.5) * l.Pitch),
                        l.BoardRect.top() + static_cast<int>((y - 0.5) * l.Pitch));
        QTest::mouseClick(form_->Board(), Qt::LeftButton, Qt::NoModifier, at);
    }
    void Key(int key) { QTest::keyClick(form_->Board(), static_cast<Qt::Key>(key)); }
    int ColorAt(int x, int y) const { return StoneColor(Board().Cells().GetCell(x, y).Color); }
};

}  // namespace

TEST_F(VariationsTest, FigureListShowsTheDiagramOnTheBoardAndComesBack)
{
    Start(Fixture());
    Board().GotoMoveno(2);
    EXPECT_FALSE(form_->FigurePanel()->isVisible()) << "one figure or none: no list";
    Board().GotoMoveno(3);
    ASSERT_TRUE(form_->FigurePanel()->isVisible());
    EXPECT_EQ(Rows(), (QStringList{"Game (move 3)", "Diagram 1", "Marks"}));
    EXPECT_EQ(Memo(), "comment at 3");
    EXPECT_EQ(Board().Cells().GetCell(4, 4).Label, "A") << "markup drawn on the game";

    // A click on the diagram's row, as the user chooses it: the diagram opens at its first
    // move and the board takes the keys from the list.
    auto* list = Child<QListWidget>("lstFigures");
    list->setFocus();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                      list->visualItemRect(list->item(1)).center());
    EXPECT_TRUE(form_->FigurePanel()->DiagramShown());
    EXPECT_EQ(form_->focusWidget(), form_->Board());
    EXPECT_EQ(Memo(), "4: takes the corner");
    EXPECT_EQ(Board().CurrentMoveno(), 4) << "the diagram's first move";
    EXPECT_EQ(ColorAt(1, 1), 0) << "captured inside the diagram";
    EXPECT_EQ(Board().Cells().GetCell(1, 2).Moveno, 4);
    EXPECT_EQ(ColorAt(9, 9), 0);
    QTest::keyClick(form_->focusWidget(), Qt::Key_Right);
    EXPECT_EQ(Board().Cells().GetCell(9, 9).Moveno, 5);
    EXPECT_EQ(ColorAt(6, 6), 0) << "the game's move 4 is not in the diagram";
    ASSERT_TRUE(Board().ShownArea.has_value());
    EXPECT_EQ(Board().ShownArea->Right, 10);
    EXPECT_TRUE(Board().ReadOnly) << "a diagram takes no clicks";

    Key(Qt::Key_Left);  // a step back inside the diagram
    EXPECT_EQ(ColorAt(9, 9), 0);
    EXPECT_EQ(ColorAt(1, 2), 1);
    EXPECT_EQ(Memo(), "4: takes the corner");
    Key(Qt::Key_Home);  // the diagram's start, not the game's
    EXPECT_EQ(Board().CurrentMoveno(), 3);
    EXPECT_EQ(ColorAt(1, 2), 0);
    EXPECT_EQ(ColorAt(1, 1), 2);
    EXPECT_TRUE(form_->FigurePanel()->DiagramShown());

    Trigger("mnBackToGame");  // Escape
    EXPECT_FALSE(form_->FigurePanel()->DiagramShown());
    EXPECT_EQ(Board().CurrentMoveno(), 3);
    EXPECT_EQ(Board().LastMoveno(), 5);
    EXPECT_EQ(ColorAt(1, 1), 2);
    EXPECT_FALSE(Board().ShownArea.has_value());
    EXPECT_EQ(Memo(), "comment at 3");
}

TEST_F(VariationsTest, TheChosenFigureTakesTheEditedText)
{
    Start(Fixture());
    Trigger("mnEditMode");
    Board().GotoMoveno(3);
    form_->FigurePanel()->Choose(form_->GameFile().Figures[1]->Id);
    Child<QPlainTextEdit>("mmFigText")->setPlainText("edited line");
    Child<QPushButton>("btnBackToGame")->click();
    EXPECT_EQ(Memo(), "comment at 3");
    Board().GotoMoveno(4);
    EXPECT_EQ(Memo(), "comment at 4");
    const TVRKFile& f = form_->GameFile();
    ASSERT_EQ(f.Figures.size(), 4u);
    EXPECT_EQ(f.Figures[1]->TextLines, std::vector<std::string>{"edited line"});
    EXPECT_EQ(f.Figures[0]->TextLines, std::vector<std::string>{"comment at 3"});
}

TEST_F(VariationsTest, TriedLineKeptAsDiagramIsSavedReopenedAndShownAgain)
{
    const QString path = Fixture();
    Start(path);
    Trigger("mnEditMode");
    Board().GotoMoveno(2);
    Trigger("mnTryMoves");
    EXPECT_TRUE(form_->TryMode().Active());
    Click(10, 10);  // black 3
    Click(11, 11);  // white 4
    Click(12, 12);  // black 5
    EXPECT_EQ(Board().Cells().GetCell(10, 10).Moveno, 3);
    EXPECT_EQ(ColorAt(11, 11), 2);
    EXPECT_EQ(ColorAt(12, 12), 1);
    EXPECT_EQ(ColorAt(5, 5), 0) << "the game's move 3 is not shown";
    Trigger("mnUndoMove");
    EXPECT_EQ(ColorAt(12, 12), 0);
    EXPECT_EQ(Board().LastMoveno(), 4);

    prompter_->Buttons = {0};  // keep as diagram
    prompter_->Texts = {"My line"};
    Trigger("mnTryMoves");
    EXPECT_FALSE(form_->TryMode().Active());
    EXPECT_TRUE(prompter_->Asked.contains("text: Name of the diagram: [Variation 1]"));
    EXPECT_EQ(Board().LastMoveno(), 5) << "the game is unchanged";
    EXPECT_EQ(Board().CurrentMoveno(), 2);
    EXPECT_EQ(Rows(), (QStringList{"Game (move 2)", "My line"}));
    Trigger("mnSave");

    form_.reset();
    Start(path);
    Board().GotoMoveno(2);
    EXPECT_EQ(Rows(), (QStringList{"Game (move 2)", "My line"}));
    List()->setCurrentRow(1);
    EXPECT_TRUE(form_->FigurePanel()->DiagramShown());
    EXPECT_EQ(ColorAt(10, 10), 1);
    EXPECT_EQ(ColorAt(11, 11), 0) << "the diagram opens at its first move";
    Key(Qt::Key_Right);
    EXPECT_EQ(ColorAt(11, 11), 2);
    EXPECT_EQ(Board().Cells().GetCell(11, 11).Moveno, 4);
}

TEST_F(VariationsTest, MakingTheTriedLineTheGameKeepsTheOldContinuation)
{
    Start(Fixture());
    Trigger("mnEditMode");
    Board().GotoMoveno(3);
    Trigger("mnTryMoves");
    Click(15, 15);  // white 4
    prompter_->Buttons = {1};  // make it the game
    Trigger("mnTryMoves");
    const TMoveList& game = Board().MoveList();
    EXPECT_EQ(game.LastMoveno(), 4);
    EXPECT_EQ(game.GetMove(4).X, 15);
    EXPECT_EQ(game.GetMove(4).Color, 2);
    EXPECT_EQ(Board().CurrentMoveno(), 4);

    TVRKFile& f = form_->GameFile();
    const std::vector<TVRKFig*> at3 = FiguresAt(f, 3);
    ASSERT_EQ(at3.size(), 4u);
    const TVRKFig& kept = *at3.back();
    EXPECT_EQ(kept.Name, "Game continuation");
    EXPECT_EQ(kept.Moves.GetMove(4).X, 6);
    EXPECT_EQ(kept.Moves.GetMove(5).X, 7);
    EXPECT_EQ(kept.TextLines, std::vector<std::string>{"4: comment at 4"})
        << "the old move's comment goes with it";
    EXPECT_TRUE(FiguresAt(f, 4).empty());
}

TEST_F(VariationsTest, TryingInViewModeOffersToKeepTheLineSwitchingToEditMode)
{
    Start(Fixture());
    Board().GotoMoveno(5);
    Key(Qt::Key_T);
    ASSERT_TRUE(form_->TryMode().Active());
    EXPECT_FALSE(Board().ReadOnly) << "tried moves are played in View mode too";
    Click(10, 10);
    EXPECT_EQ(Board().Cells().GetCell(10, 10).Color, 2) << "white follows black 5";
    prompter_->Buttons = {2};  // go on trying
    Key(Qt::Key_Escape);
    EXPECT_TRUE(form_->TryMode().Active());
    ASSERT_FALSE(prompter_->Asked.isEmpty());
    EXPECT_TRUE(prompter_->Asked.back().contains("switches to Edit mode"));
    EXPECT_TRUE(prompter_->Asked.back().endsWith("[Keep as Diagram | Discard | Go On Trying]"));

    // Discard: the game as it was, still in View mode.
    prompter_->Buttons = {1};
    Key(Qt::Key_Escape);
    EXPECT_FALSE(form_->TryMode().Active());
    EXPECT_EQ(Board().LastMoveno(), 5);
    EXPECT_EQ(ColorAt(10, 10), 0);
    EXPECT_TRUE(Board().ReadOnly);
    EXPECT_TRUE(Checked("mnViewMode"));
    EXPECT_EQ(form_->GameFile().Figures.size(), 4u);

    // Keep: the line becomes a diagram at move 5 and the window is in Edit mode.
    Key(Qt::Key_T);
    Click(10, 10);
    prompter_->Buttons = {0};
    prompter_->Texts = {"Variation 1"};
    Key(Qt::Key_Escape);
    EXPECT_FALSE(form_->TryMode().Active());
    EXPECT_TRUE(Checked("mnEditMode"));
    EXPECT_FALSE(Board().ReadOnly);
    ASSERT_EQ(form_->GameFile().Figures.size(), 5u);
    EXPECT_EQ(FiguresAt(form_->GameFile(), 5).at(0)->Name, "Variation 1");
    EXPECT_TRUE(form_->isWindowModified());
}

TEST_F(VariationsTest, KeepAsDiagramOffersANameTheRecordDoesNotHave)
{
    // A diagram named "Variation 1" at another move, and one named "Variation 2" here.
    const QString path = Fixture();
    {
        TVRKFile f;
        f.LoadRecord(QFile::encodeName(path).toStdString());
        TMoveList line;
        line.SetMove(2, MakeMove(9, 1, 2, 2, 0));
        StoreDiagram(f, 1, line, "Variation 1");
        line.Clear();
        line.SetMove(4, MakeMove(9, 2, 1, 4, 0));
        StoreDiagram(f, 3, line, "Variation 2");
        f.SaveRecord(QFile::encodeName(path).toStdString());
    }
    Start(path);
    Trigger("mnEditMode");
    Board().GotoMoveno(3);
    Trigger("mnTryMoves");
    Click(12, 12);
    prompter_->Buttons = {0};  // keep as diagram
    prompter_->Texts = {"Mine"};
    Trigger("mnTryMoves");
    EXPECT_TRUE(prompter_->Asked.contains("text: Name of the diagram: [Variation 3]"))
        << prompter_->Asked.join('\n').toStdString();
}

TEST_F(VariationsTest, TypingTInTheCommentTypesItAndTriesNothing)
{
    Start(Fixture());
    Trigger("mnEditMode");
    auto* memo = Child<QPlainTextEdit>("mmFigText");
    memo->setFocus();
    QTest::keyClicks(memo, "tt");
    EXPECT_EQ(memo->toPlainText(), "tt");
    EXPECT_FALSE(form_->TryMode().Active());
    Board().setFocus();
    Key(Qt::Key_T);
    EXPECT_TRUE(form_->TryMode().Active());
    EXPECT_EQ(form_->StatusText(2), "") << "no result inside the tried line";
}

TEST_F(VariationsTest, OpeningAnotherRecordFirstAsksAboutTheTriedMoves)
{
    const QString path = Fixture();
    Start(path);
    Trigger("mnEditMode");
    Key(Qt::Key_T);
    Click(10, 10);
    prompter_->Buttons = {3};  // go on trying: nothing is opened
    Trigger("mnNewFile");
    EXPECT_TRUE(form_->TryMode().Active());
    EXPECT_EQ(FileName(), path);

    prompter_->Buttons = {0};  // keep as diagram, then "Save?": No
    prompter_->Texts = {"Opening"};
    prompter_->Answers = {TPrompter::No};
    Trigger("mnNewFile");
    EXPECT_FALSE(form_->TryMode().Active());
    EXPECT_TRUE(FileName().isEmpty()) << "a new record";
    EXPECT_TRUE(prompter_->Asked.contains("question: Save?"));
}
