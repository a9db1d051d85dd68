// The main window, driven as a user would: start-up, "Save?", clicks on the board, Undo,
// automatic replay, the comment text of the moves, the View menu and the settings file.
// Questions and dialogs are answered by a scripted prompter.
#include "app/Main.h"

#include <sys/stat.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <deque>
#include <csignal>
#include <memory>
#include <sys/resource.h>

#include <gtest/gtest.h>

#include "base/Ref.h"
#include "base/UsrUtils.h"
#include "board/Goboard.h"
#include "record/SgfParser.h"
#include "record/SgfTree.h"
#include "record/VrkFiles.h"
#include "tests/app/MainWindowFixture.h"
#include "tests/record/SgfTreeCompare.h"
#include "tests/app/ScriptedPrompter.h"

namespace {

std::string Sjis(const char* utf8)
{
    return Utf8ToCp932(utf8);
}

// What a test record holds: moves as points "CC DD" (black first, alternating; "YA" is a
// pass), black setup stones, and comment texts by move number.
struct TRecordPlan {
    std::string Moves;
    std::string Setup;
    std::vector<std::pair<int, std::string>> Figures;  // CP932 texts, one line each
    std::string Black = Sjis("山田太郎");
    std::string White = Sjis("鈴木");
};

void WriteRecord(const QString& path, const TRecordPlan& plan)
{
    TVRKFile f;
    f.Header.Players[1].Name = plan.Black;
    f.Header.Players[1].Rank = "3d";
    f.Header.Players[2].Name = plan.White;
    f.Header.Players[2].Rank = "9p";
    f.Header.Title = Sjis("本因坊戦");
    for (size_t i = 0; i + 1 < plan.Setup.size(); i += 3) {
        f.Moves.SetMove(0, MakeMove(LetterToNum(plan.Setup[i]), LetterToNum(plan.Setup[i + 1]),
                                    1, 0, 0));
    }
    int n = 1;
    for (size_t i = 0; i + 1 < plan.Moves.size(); i += 3, ++n) {
        const int color = n % 2 == 1 ? 1 : 2;
        f.Moves.SetMove(n, MakeMove(LetterToNum(plan.Moves[i]), LetterToNum(plan.Moves[i + 1]),
                                    color, n, 0));
    }
    for (const auto& [moveno, text] : plan.Figures) {
        TVRKFig& w = f.ResetWorkFigure(moveno);
        w.TextLines = {text};
        f.StoreFigure(w);
    }
    f.SaveRecord(QFile::encodeName(path).toStdString());
}

std::unique_ptr<TVRKFile> ReadRecord(const QString& path)
{
    auto f = std::make_unique<TVRKFile>();
    f->LoadRecord(QFile::encodeName(path).toStdString());
    return f;
}

int FiguresAt(const TVRKFile& f, int moveno)
{
    int count = 0;
    for (const auto& fig : f.Figures) {
        count += fig->Moveno == moveno ? 1 : 0;
    }
    return count;
}

QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

const char* const FiveMoves = "CC DD EE FF GG";
const char* const FourteenMoves = "AA SS BB RR CC QQ DD PP EE OO FF NN GG MM";

class MainWindowTest : public TMainWindowFixture {
protected:
    QString Record(const char* name, const TRecordPlan& plan)
    {
        QString path = Path(name);
        WriteRecord(path, plan);
        return path;
    }

    QString Memo() const { return Child<QPlainTextEdit>("mmFigText")->toPlainText(); }
    void SetMemo(const QString& text) { Child<QPlainTextEdit>("mmFigText")->setPlainText(text); }
    TGoBoard& Board() const { return *form_->Board(); }
    QString FileName() const { return QFile::decodeName(form_->GameFile().FileName.c_str()); }

    // A click at the centre of the board point (x, y).
    void Click(int x, int y, Qt::MouseButton button = Qt::LeftButton)
    {
        const TBoardLayout& l = Board().Layout();
        const QPoint at(l.BoardRect.left() + static_cast<int>((x - 0.5) * l.Pitch),
                        l.BoardRect.top() + static_cast<int>((y - 0.5) * l.Pitch));
        QTest::mouseClick(form_->Board(), button, Qt::NoModifier, at);
    }

    // The top-left corner of the shown position, n points square: X black, O white.
    std::string Corner(int n) const
    {
        std::string s;
        for (int y = 1; y <= n; ++y) {
            for (int x = 1; x <= n; ++x) {
                const int c = StoneColor(Board().Cells().GetCell(x, y).Color);
                s += c == 1 ? 'X' : c == 2 ? 'O' : '.';
                s += x < n ? " " : "\n";
            }
        }
        return s;
    }

};

// ---------------------------------------------------------------------------------------
// Start-up

TEST_F(MainWindowTest, StartsWithANewRecordWithoutAFileOrWithAMissingOne)
{
    for (const QString& arg : {QString(), Path("missing.vrk")}) {
        TFormMain& form = Start(arg);
        SCOPED_TRACE(arg.toStdString());
        EXPECT_TRUE(form.GameFile().FileName.empty());
        EXPECT_FALSE(form.IsViewMode());
        EXPECT_FALSE(Board().ReadOnly);
        EXPECT_EQ(form.StatusText(0), "Edit mode");
        EXPECT_EQ(form.StatusText(1), "Komi: " + QString::fromStdString(form.GameFile().KomiText()));
        EXPECT_EQ(form.StatusText(2),
                  QString::fromStdString(Cp932ToUtf8(form.GameFile().ResultText())));
        EXPECT_EQ(form.windowTitle(), QString::fromUtf8("Untitled[*] — VRK Editor"));
        EXPECT_FALSE(form.isWindowModified());
        EXPECT_EQ(Board().CurrentMoveno(), 0);
        EXPECT_EQ(Child<QLabel>("lbMoveno")->text(), "0");
        EXPECT_EQ(Child<QLabel>("lbBName")->text(), "");
        // Without a saved placement: 1000 x 760, or four fifths of the screen when smaller,
        // in the middle of the screen.
        const QRect screen = form.screen()->availableGeometry();
        const QSize size(std::min(1000, screen.width() * 4 / 5),
                         std::min(760, screen.height() * 4 / 5));
        EXPECT_EQ(form.size(), size);
        EXPECT_LE((form.geometry().center() - screen.center()).manhattanLength(), 4);
        EXPECT_TRUE(QDir(Program() + "/data/sys001").exists());
        if (arg.isEmpty()) {
            EXPECT_TRUE(prompter_->Asked.isEmpty()) << prompter_->Asked.join('|').toStdString();
        } else {
            // A missing file is named in a message.
            ASSERT_EQ(prompter_->Asked.size(), 1);
            EXPECT_TRUE(prompter_->Asked[0].startsWith("error: "));
            EXPECT_TRUE(prompter_->Asked[0].contains(arg)) << prompter_->Asked[0].toStdString();
        }
        prompter_->Asked.clear();
    }
}

TEST_F(MainWindowTest, StartsWithARecordInViewModeShowingItsJapaneseTexts)
{
    TRecordPlan plan;
    plan.Moves = FiveMoves;
    plan.Figures = {{0, Sjis("黒の先番です")}};
    TFormMain& form = Start(Record("game.vrk", plan));
    EXPECT_EQ(FileName(), Path("game.vrk"));
    EXPECT_TRUE(form.IsViewMode());
    EXPECT_TRUE(Board().ReadOnly);
    EXPECT_TRUE(Child<QPlainTextEdit>("mmFigText")->isReadOnly());
    EXPECT_EQ(form.StatusText(0), "View mode");
    EXPECT_EQ(form.StatusText(2), "") << "move 0 of five is not the last";
    EXPECT_EQ(form.windowTitle(), QString::fromUtf8("game.vrk[*] — 本因坊戦 — VRK Editor"));
    EXPECT_FALSE(form.isWindowModified());
    EXPECT_EQ(Child<QLabel>("lbBName")->text(), QString::fromUtf8("山田太郎"));
    EXPECT_EQ(Child<QLabel>("lbWName")->text(), QString::fromUtf8("鈴木"));
    EXPECT_EQ(Child<QLabel>("lbBRank")->text(), "3d");
    EXPECT_EQ(Child<QLabel>("lbWRank")->text(), "9p");
    EXPECT_EQ(Memo(), QString::fromUtf8("黒の先番です"));
    EXPECT_EQ(Board().LastMoveno(), 5);
    EXPECT_EQ(Child<QScrollBar>("ScrollBar1")->maximum(), 5);
    EXPECT_FALSE(Child<QAction>("mnUndoMove")->isEnabled());
    EXPECT_FALSE(Child<QAction>("UndoMove1")->isEnabled());
    EXPECT_FALSE(Child<QAction>("mnClearMoves")->isEnabled());
}

TEST_F(MainWindowTest, AnSgfFileSavedGetsOnlyTheCommentTypedAndExportSuggestsANewName)
{
    const QString sgf = Path("complex.sgf");
    ASSERT_TRUE(QFile::copy(QStringLiteral(VRK_TEST_DATA "/sgf/sabaki/complex.sgf"), sgf));
    TFormMain& form = Start(sgf);
    EXPECT_TRUE(form.IsViewMode());
    EXPECT_EQ(FileName(), sgf);
    // Whatever the import had to tell was shown after opening.
    for (const QString& asked : prompter_->Asked) {
        EXPECT_TRUE(asked.startsWith("information: ")) << asked.toStdString();
    }
    TVRKFile original;
    original.LoadRecord(sgf.toStdString());
    ASSERT_TRUE(original.SgfTree);

    // A move of the main line without a comment, a figure or a branch.
    TSgfEditTree expected(*original.SgfTree);
    int node = 0;
    int moveno = 0;
    for (;;) {
        node = expected.Nodes[static_cast<size_t>(node)].Children.front();
        moveno += expected.Find(node, "B") || expected.Find(node, "W") ? 1 : 0;
        if (moveno > 10 && !expected.Find(node, "C") &&
            expected.Nodes[static_cast<size_t>(node)].Children.size() == 1 &&
            FiguresAt(original, moveno) == 0) {
            break;
        }
    }
    Trigger("mnEditMode");
    Board().GotoMoveno(moveno);
    Child<QPlainTextEdit>("mmFigText")->setPlainText("A comment of mine");
    Trigger("mnSave");
    EXPECT_TRUE(prompter_->Asked.filter("error").isEmpty());
    EXPECT_FALSE(form.isWindowModified());
    EXPECT_FALSE(QFile::exists(Path("complex.vrk"))) << "saved as SGF, in its own file";

    // The file is the tree it was, with that one comment.
    expected.Set(node, "C", {"A comment of mine"});
    const TSgfCollection saved = ParseSgf(FileBytes(sgf).toStdString());
    const TSgfCollection wanted = ParseSgf(expected.Text());
    ASSERT_EQ(saved.Games.size(), 1u);
    EXPECT_EQ(sgftree::Difference(wanted, wanted.Games.front(), saved, saved.Games.front()), "");

    // Export suggests a new name, never the open file.
    prompter_->FileNames = {QString()};
    Trigger("mnExportSgf");
    EXPECT_EQ(prompter_->Presets.back(), Path("complex-1.sgf"));
}

TEST_F(MainWindowTest, SavingOneGameOfAFileOfSeveralKeepsTheOthers)
{
    const QString sgf = Path("two.sgf");
    {
        QFile f(sgf);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("(;SZ[9];B[aa])(;SZ[9];B[bb])");
    }
    // Named on the command line: the first game, without a question.
    Start(sgf);
    EXPECT_TRUE(prompter_->Items.isEmpty());
    Trigger("mnEditMode");
    Child<QPlainTextEdit>("mmFigText")->setPlainText("note");
    prompter_->Asked.clear();
    Trigger("mnSave");
    EXPECT_TRUE(prompter_->Asked.isEmpty()) << prompter_->Asked.join(", ").toStdString();
    const QByteArray after = FileBytes(sgf);
    EXPECT_EQ(after.count("(;"), 2) << after.toStdString();
    EXPECT_TRUE(after.contains("C[note]")) << after.toStdString();
    EXPECT_TRUE(after.contains("B[bb]")) << after.toStdString();
}

TEST_F(MainWindowTest, ADeviceOrAFifoIsReportedAtOnceAndANewRecordShown)
{
    const QString fifo = Path("pipe.vrk");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    for (const QString& name : {fifo, QStringLiteral("/dev/urandom")}) {
        SCOPED_TRACE(name.toStdString());
        prompter_->Asked.clear();
        TFormMain& form = Start(name);
        ASSERT_EQ(prompter_->Asked.size(), 1);
        EXPECT_TRUE(prompter_->Asked[0].contains(name + "': not a regular file"))
            << prompter_->Asked[0].toStdString();
        EXPECT_TRUE(prompter_->Asked[0].startsWith("error: "));
        EXPECT_TRUE(form.GameFile().FileName.empty());
        form_.reset();
    }
}

TEST_F(MainWindowTest, ARecordThatCannotBeReadIsReportedAndANewRecordShown)
{
    const QString bad = Path("broken.sgf");
    {
        QFile f(bad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("this is no game record");
    }
    TFormMain& form = Start(bad);
    ASSERT_EQ(prompter_->Asked.size(), 1);
    EXPECT_TRUE(prompter_->Asked[0].startsWith("error: ")) << prompter_->Asked[0].toStdString();
    EXPECT_TRUE(prompter_->Asked[0].contains("broken.sgf"));
    EXPECT_TRUE(form.GameFile().FileName.empty());
    EXPECT_FALSE(form.IsViewMode());
    EXPECT_EQ(form.windowTitle(), QString::fromUtf8("Untitled[*] — VRK Editor"));

    form_.reset();
}

// A file that does not open (broken, empty, not a record, gone) leaves the game shown as
// it was, with the error said; nothing of the shown game is lost.
TEST_F(MainWindowTest, AFailedOpenKeepsTheShownGame)
{
    TRecordPlan plan;
    plan.Moves = FiveMoves;
    const QString good = Record("game.vrk", plan);
    const QString broken = Path("broken.sgf");
    const QString empty = Path("empty.vrk");
    const QString letter = Path("letter.vrk");
    for (const auto& [name, bytes] :
         {std::pair<QString, QByteArray>{broken, "this is no game record"},
          {empty, QByteArray()},
          {letter, "Dear friend,\r\nsee you at the club.\r\n"}}) {
        QFile f(name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    TFormMain& form = Start(good);
    Trigger("mnEditMode");
    Board().GotoMoveno(3);
    for (const QString& name : {broken, empty, letter, Path("gone.vrk")}) {
        SCOPED_TRACE(name.toStdString());
        prompter_->Asked.clear();
        prompter_->FileNames = {name};
        Trigger("mnOpen");
        ASSERT_FALSE(prompter_->Asked.isEmpty());
        EXPECT_TRUE(prompter_->Asked.last().startsWith("error: ")) << prompter_->Asked.last().toStdString();
        EXPECT_TRUE(prompter_->Asked.last().contains(QFileInfo(name).fileName()))
            << prompter_->Asked.last().toStdString();
        EXPECT_EQ(FileName(), good);
        EXPECT_EQ(Board().LastMoveno(), 5);
        EXPECT_EQ(Board().CurrentMoveno(), 3);
        EXPECT_FALSE(form.IsViewMode()) << "the mode stays too";
        EXPECT_EQ(form.windowTitle(), QString::fromUtf8("game.vrk[*] — 本因坊戦 — VRK Editor"));
        EXPECT_FALSE(form.GameFile().IsModified());
    }
}

// Characters that the record's code page lacks are kept as codes: nothing is lost, so the
// player hears of it in a line under the comment, in a player's words, and no box stops
// them. The next file without such characters clears the line.
TEST_F(MainWindowTest, CharactersKeptAsCodesAreNotedQuietly)
{
    const QString sgf = Path("korean.sgf");
    {
        QFile f(sgf);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("(;CA[UTF-8]PB[\xEC\x9D\xB4\xEC\x84\xB8\xEB\x8F\x8C]PW[Rémi];B[pd])");
    }
    TFormMain& form = Start(sgf);
    QApplication::processEvents();
    EXPECT_TRUE(prompter_->Asked.isEmpty()) << prompter_->Asked.join('|').toStdString();
    QLabel* line = Child<QLabel>("lbNote");
    EXPECT_TRUE(line->isVisibleTo(&form));
    const QString note = line->text();
    EXPECT_TRUE(note.contains("kept in a form that older programs show as codes"))
        << note.toStdString();
    EXPECT_FALSE(note.contains("CP932")) << note.toStdString();
    EXPECT_EQ(Child<QLabel>("lbBName")->text(), QString::fromUtf8("이세돌"));

    TRecordPlan plan;
    prompter_->FileNames = {Record("plain.vrk", plan)};
    Trigger("mnOpen");
    EXPECT_FALSE(line->isVisibleTo(&form));
    EXPECT_TRUE(line->text().isEmpty());
}

TEST_F(MainWindowTest, AFailedSaveKeepsTheRecordModifiedAndTheWindowOpen)
{
    TFormMain& form = Start();
    Click(4, 4);
    const QString unwritable = Path("no such folder/game.vrk");
    prompter_->FileNames = {unwritable};
    Trigger("mnSaveAs");
    EXPECT_TRUE(prompter_->Asked.last().startsWith("error: "));
    EXPECT_TRUE(prompter_->Asked.last().contains("game.vrk")) << prompter_->Asked.last().toStdString();
    EXPECT_TRUE(form.GameFile().IsModified());

    prompter_->Answers = {TPrompter::Yes};
    EXPECT_FALSE(form.close());
    EXPECT_TRUE(prompter_->Asked.last().startsWith("error: "));
    EXPECT_TRUE(form.isVisible());
    EXPECT_FALSE(QFile::exists(Program() + "/OAK.INI")) << "the close went no further";
}

// ---------------------------------------------------------------------------------------
// Clicks, Undo, Clear Moves

TEST_F(MainWindowTest, AClickAtAnEarlierPositionJumpsToTheLastAndASecondOnePlays)
{
    TRecordPlan plan;
    plan.Moves = "BA SS AB";  // black surrounds the corner: white may not play at AA
    Start(Record("a.vrk", plan));
    Click(3, 3);
    EXPECT_EQ(Board().LastMoveno(), 3) << "View mode takes no clicks";

    Trigger("mnEditMode");
    Board().GotoMoveno(1);
    Click(3, 3);
    EXPECT_EQ(Board().CurrentMoveno(), 3);
    EXPECT_EQ(Board().LastMoveno(), 3);

    Click(1, 1);  // suicide for white
    Click(2, 1);  // occupied
    Click(3, 3, Qt::RightButton);
    EXPECT_EQ(Board().LastMoveno(), 3);
    EXPECT_EQ(Corner(3),
              ". X .\n"
              "X . .\n"
              ". . .\n");

    Click(3, 3);
    EXPECT_EQ(Board().LastMoveno(), 4);
    EXPECT_EQ(Board().CurrentMoveno(), 4);
    EXPECT_EQ(Child<QLabel>("lbMoveno")->text(), "4");
    EXPECT_EQ(Corner(3),
              ". X .\n"
              "X . .\n"
              ". . O\n");
    EXPECT_EQ(Board().Cells().GetCell(3, 3).Mark, 3);
}

TEST_F(MainWindowTest, UndoTakesBackTheLastMoveOrTheSetupStones)
{
    struct Case {
        const char* moves;
        const char* setup;
        const char* action;
        std::deque<bool> confirmations;
        const char* question;  // asked, or nullptr
        int lastAfter;
        int setupAfter;
    };
    const Case cases[] = {
        {FiveMoves, "", "mnUndoMove", {}, nullptr, 4, 0},
        {FiveMoves, "PD DP", "UndoMove1", {}, nullptr, 4, 2},
        {"", "DD PD DP", "mnUndoMove", {true}, "confirm: Remove all 3 setup stones?", 0, 0},
        {"", "DD PD DP", "mnUndoMove", {false}, "confirm: Remove all 3 setup stones?", 0, 3},
        {"", "DD", "UndoMove1", {true}, "confirm: Remove the setup stone?", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action + std::string(" ") + c.moves + " / " + c.setup);
        TRecordPlan plan;
        plan.Moves = c.moves;
        plan.Setup = c.setup;
        Start(Record("a.vrk", plan));
        Trigger(c.action);
        EXPECT_EQ(Board().LastMoveno(), plan.Moves.empty() ? 0 : 5) << "not in View mode";
        Trigger("mnEditMode");
        prompter_->Confirmations = c.confirmations;
        prompter_->Asked.clear();
        Trigger(c.action);
        EXPECT_EQ(Board().LastMoveno(), c.lastAfter);
        EXPECT_EQ(Board().CurrentMoveno(), c.lastAfter);
        EXPECT_EQ(Board().MoveList().SetupCount(), c.setupAfter);
        EXPECT_EQ(prompter_->Asked,
                  c.question ? QStringList{QString::fromUtf8(c.question)} : QStringList());
        form_.reset();
    }
}

// A comment stays with its move: taken back with it after a question, never left behind
// to come back on the next move played at that number.
TEST_F(MainWindowTest, UndoAsksBeforeTakingBackAMoveWithItsComment)
{
    TRecordPlan plan;
    plan.Moves = FiveMoves;
    plan.Figures = {{4, "four"}, {5, "five"}};
    const QString a = Record("a.vrk", plan);
    TFormMain& form = Start(a);
    Trigger("mnEditMode");
    Board().GotoMoveno(5);
    EXPECT_EQ(Memo(), "five");

    prompter_->Confirmations = {false};
    Trigger("mnUndoMove");
    EXPECT_EQ(prompter_->Asked.last(),
              "confirm: Move 5 has a comment. Take it back with its comment?");
    EXPECT_EQ(Board().LastMoveno(), 5);
    EXPECT_EQ(Memo(), "five");

    prompter_->Confirmations = {true};
    Trigger("mnUndoMove");
    EXPECT_EQ(Board().LastMoveno(), 4);
    EXPECT_EQ(Memo(), "four");
    EXPECT_EQ(FiguresAt(form.GameFile(), 5), 0);

    // A comment typed before the Undo counts too. The move played next at 5 has none.
    SetMemo("typed");
    prompter_->Confirmations = {true};
    Trigger("mnUndoMove");
    EXPECT_EQ(prompter_->Asked.last(),
              "confirm: Move 4 has a comment. Take it back with its comment?");
    Click(10, 10);
    Click(11, 11);
    EXPECT_EQ(Board().LastMoveno(), 5);
    EXPECT_EQ(Memo(), "");
    Board().GotoMoveno(4);
    EXPECT_EQ(Memo(), "");

    // A move without a comment goes without a question.
    const int asked = prompter_->Asked.size();
    Trigger("mnUndoMove");
    EXPECT_EQ(prompter_->Asked.size(), asked);
    EXPECT_EQ(Board().LastMoveno(), 4);
}

TEST_F(MainWindowTest, ClearMovesDeletesTheMovesAfterTheShownOneAfterAsking)
{
    TRecordPlan plan;
    plan.Moves = FiveMoves;
    Start(Record("a.vrk", plan));
    Trigger("mnEditMode");
    Board().GotoMoveno(2);
    prompter_->Confirmations = {false};
    Trigger("mnClearMoves");
    EXPECT_EQ(Board().LastMoveno(), 5);

    prompter_->Confirmations = {true};
    Trigger("mnClearMoves");
    EXPECT_EQ(Board().LastMoveno(), 2);
    EXPECT_EQ(Board().CurrentMoveno(), 2);
    EXPECT_EQ(prompter_->Asked.last(), "confirm: Delete the 3 moves after move 2?");

    Trigger("mnClearMoves");  // nothing after the shown move: no question
    EXPECT_EQ(prompter_->Asked.size(), 2);
}

TEST_F(MainWindowTest, ClearMovesAsksOnceForAllCommentsAndTakesThemAlong)
{
    TRecordPlan plan;
    plan.Moves = FiveMoves;
    plan.Figures = {{1, "one"}, {3, "three"}, {5, "five"}};
    TFormMain& form = Start(Record("a.vrk", plan));
    Trigger("mnEditMode");
    Board().GotoMoveno(1);
    prompter_->Confirmations = {false, true};
    Trigger("mnClearMoves");
    EXPECT_EQ(FiguresAt(form.GameFile(), 3), 1) << "declined: nothing changes";
    Trigger("mnClearMoves");
    EXPECT_EQ(prompter_->Asked,
              QStringList(2, "confirm: Delete the 4 moves after move 1? 2 of them have "
                             "comments, which go with them."));
    EXPECT_EQ(Board().LastMoveno(), 1);
    EXPECT_EQ(FiguresAt(form.GameFile(), 1), 1);
    EXPECT_EQ(FiguresAt(form.GameFile(), 3), 0);
    EXPECT_EQ(FiguresAt(form.GameFile(), 5), 0);
    EXPECT_EQ(Memo(), "one");
}

TEST_F(MainWindowTest, TheScrollBarMovesThroughTheGame)
{
    TRecordPlan plan;
    plan.Moves = FourteenMoves;
    plan.Figures = {{11, Sjis("十一手目")}};
    TFormMain& form = Start(Record("a.vrk", plan));
    QScrollBar* bar = Child<QScrollBar>("ScrollBar1");
    // The actions of the arrows, the trough and the keys of the bar.
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(Board().CurrentMoveno(), 1);
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(Board().CurrentMoveno(), 11);
    EXPECT_EQ(Child<QLabel>("lbMoveno")->text(), "11");
    EXPECT_EQ(Memo(), QString::fromUtf8("十一手目"));
    EXPECT_EQ(form.StatusText(2), "");
    bar->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_EQ(Board().CurrentMoveno(), 14);
    EXPECT_EQ(form.StatusText(2),
              QString::fromStdString(Cp932ToUtf8(form.GameFile().ResultText())));
    EXPECT_EQ(Memo(), "");
}

// ---------------------------------------------------------------------------------------
// Automatic replay

TEST_F(MainWindowTest, AutomaticReplayRunsTickByTickToTheLastMoveAndStops)
{
    TRecordPlan plan;
    plan.Moves = "CC YA DD EE FF";
    TFormMain& form = Start(Record("a.vrk", plan));
    QTimer* timer = Child<QTimer>("tmAuto");
    Trigger("Quick1");
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 750);

    QStringList panel2;
    int ticks = 0;
    while (timer->isActive() && ticks < 10) {
        QMetaObject::invokeMethod(timer, "timeout", Qt::DirectConnection);
        ++ticks;
        panel2 << form.StatusText(2);
    }
    EXPECT_EQ(ticks, 5);
    EXPECT_EQ(Board().CurrentMoveno(), 5);
    EXPECT_EQ(timer->interval(), 0);
    const QString result = QString::fromStdString(Cp932ToUtf8(form.GameFile().ResultText()));
    EXPECT_EQ(panel2, QStringList({"", "Pass", "", "", result}));
    form.PopupMenu2Popup();
    EXPECT_TRUE(Child<QAction>("Stop1")->isChecked());
    EXPECT_FALSE(Child<QAction>("Quick1")->isChecked());

    // Started at the last move: one tick, then stopped.
    Trigger("Slow1");
    form.PopupMenu2Popup();
    EXPECT_TRUE(Child<QAction>("Slow1")->isChecked());
    form.tmAutoTimer();
    EXPECT_FALSE(timer->isActive());
    EXPECT_EQ(Board().CurrentMoveno(), 5);

    // Opening a record while the replay runs goes on from its move 0.
    Board().GotoMoveno(2);
    Trigger("Normal1");
    prompter_->FileNames = {Path("a.vrk")};
    Trigger("mnOpen");
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(Board().CurrentMoveno(), 0);
    form.tmAutoTimer();
    EXPECT_EQ(Board().CurrentMoveno(), 1);
    Trigger("Stop1");
    EXPECT_FALSE(timer->isActive());
}

// ---------------------------------------------------------------------------------------
// Comment texts

TEST_F(MainWindowTest, TextTypedAtAMoveBecomesItsFigureAndIsSavedOnce)
{
    TRecordPlan plan;
    plan.Moves = FourteenMoves;
    const QString a = Record("a.vrk", plan);
    TFormMain& form = Start(a);
    Trigger("mnEditMode");
    Board().GotoMoveno(12);
    QTest::keyClicks(Child<QPlainTextEdit>("mmFigText"), "note");
    SetMemo(Memo() + QString::fromUtf8(" 急所"));
    Board().GotoMoveno(13);
    EXPECT_EQ(Memo(), "");
    Board().GotoMoveno(12);
    EXPECT_EQ(Memo(), QString::fromUtf8("note 急所"));
    ASSERT_NE(form.CurFig(), nullptr);
    EXPECT_GT(form.CurFig()->Id, 0) << "a stored figure";
    EXPECT_EQ(form.CurFig()->TextLines, std::vector<std::string>({Sjis("note 急所")}));

    Trigger("mnSave");
    Trigger("mnSave");
    EXPECT_EQ(FiguresAt(*ReadRecord(a), 12), 1);
    EXPECT_FALSE(form.GameFile().IsModified());
}

TEST_F(MainWindowTest, AnEmptiedFigureIsRemovedFromTheNextSavedFile)
{
    TRecordPlan plan;
    plan.Moves = FiveMoves;
    plan.Figures = {{3, "three"}, {4, "four"}};
    const QString a = Record("a.vrk", plan);
    Start(a);
    Trigger("mnEditMode");
    Board().GotoMoveno(3);
    EXPECT_EQ(Memo(), "three");
    SetMemo(QString());
    Board().GotoMoveno(4);
    EXPECT_EQ(Memo(), "four");
    Trigger("mnSave");
    auto saved = ReadRecord(a);
    EXPECT_EQ(FiguresAt(*saved, 3), 0);
    EXPECT_EQ(FiguresAt(*saved, 4), 1);
}

// Typed characters that CP932 cannot hold stay themselves on the screen; the record keeps
// them as references. Empty lines, the last one too, stay as typed.
TEST_F(MainWindowTest, TypedTextIsKeptExactlyWithCharactersThatCp932CannotHold)
{
    const QString a = Path("typed.vrk");
    TFormMain& form = Start();
    Click(4, 4);
    const QString typed = QString::fromUtf8("白番 \U0001F642 ok\n\nline 한 créé\n");
    SetMemo(typed);
    Board().GotoMoveno(0);
    Board().GotoMoveno(1);
    EXPECT_EQ(Memo(), typed);
    EXPECT_EQ(form.CurFig()->TextLines,
              std::vector<std::string>({Sjis("白番 ") + "&#x1F642; ok", "",
                                        "line &#xD55C; cr&#x00E9;&#x00E9;", ""}));
    EXPECT_TRUE(prompter_->Asked.isEmpty()) << "nothing to tell";

    prompter_->FileNames = {a};
    Trigger("mnSave");
    prompter_->Asked.clear();
    Start(a);
    Board().GotoMoveno(1);
    EXPECT_EQ(Memo(), typed);
    EXPECT_FALSE(form_->GameFile().IsModified());
}

// The record's names in Korean are shown as themselves, and an SGF file read in the wrong
// set can be read again in another.
TEST_F(MainWindowTest, ReopenWithEncodingReadsTheSgfFileAgainInTheChosenSet)
{
    const QString sgf = Path("guess.sgf");
    {
        QFile f(sgf);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // "이세돌" in EUC-KR, with no CA: the guess reads it as Korean.
        f.write("(;PB[\xC0\xCC\xBC\xBC\xB5\xB9]PW[Lee];B[pd];W[dp])");
    }
    TFormMain& form = Start(sgf);
    EXPECT_EQ(Child<QLabel>("lbBName")->text(), QString::fromUtf8("이세돌"));
    EXPECT_TRUE(Child<QAction>("mnReopenEncoding")->isEnabled());
    // The guess is said quietly, under the comment.
    EXPECT_TRUE(prompter_->Asked.isEmpty()) << prompter_->Asked.join('|').toStdString();
    EXPECT_TRUE(Child<QLabel>("lbNote")->text().contains("read as CP949"))
        << Child<QLabel>("lbNote")->text().toStdString();

    // Cancelled: nothing happens.
    prompter_->Asked.clear();
    Trigger("mnReopenEncoding");
    EXPECT_EQ(prompter_->Asked, QStringList{"choose: Character set of guess.sgf:"});
    EXPECT_EQ(prompter_->Preset, prompter_->Items.indexOf("Korean (EUC-KR, CP949)"))
        << "the set the file was read in";
    EXPECT_EQ(Child<QLabel>("lbBName")->text(), QString::fromUtf8("이세돌"));

    // A change is offered for saving first; then the file is read in the chosen set.
    Trigger("mnEditMode");
    Click(10, 10);  // to the last move
    Click(10, 10);  // a third move
    ASSERT_EQ(Board().LastMoveno(), 3);
    const int gb = static_cast<int>(prompter_->Items.indexOf(
        QStringLiteral("Chinese Simplified (GB18030, GBK, GB2312)")));
    ASSERT_GE(gb, 0);
    prompter_->Choices = {gb};
    prompter_->Answers = {TPrompter::No};
    prompter_->Asked.clear();
    Trigger("mnReopenEncoding");
    ASSERT_EQ(prompter_->Asked.size(), 2) << prompter_->Asked.join('|').toStdString();
    EXPECT_EQ(prompter_->Asked[0], "choose: Character set of guess.sgf:");
    EXPECT_EQ(prompter_->Asked[1], "question: Save?");
    EXPECT_TRUE(Child<QLabel>("lbNote")->text().contains("older programs show as"))
        << "what CP932 cannot hold, said quietly";
    EXPECT_EQ(Child<QLabel>("lbBName")->text(), QString::fromUtf8("捞技倒"));
    EXPECT_EQ(Board().LastMoveno(), 2);
    EXPECT_FALSE(form.GameFile().IsModified());
    EXPECT_TRUE(Child<QAction>("mnReopenEncoding")->isEnabled());
    prompter_->Asked.clear();
    Trigger("mnReopenEncoding");
    EXPECT_EQ(prompter_->Preset, gb) << "the set chosen last";

    // A native record has no set to choose.
    TRecordPlan plan;
    Start(Record("a.vrk", plan));
    EXPECT_FALSE(Child<QAction>("mnReopenEncoding")->isEnabled());
}

// ---------------------------------------------------------------------------------------
// The View menu

TEST_F(MainWindowTest, ViewMenuSetsNumbersRotationAndMirrors)
{
    TRecordPlan plan;
    plan.Moves = FiveMoves;
    TFormMain& form = Start(Record("a.vrk", plan));
    Board().GotoMoveno(5);
    EXPECT_FALSE(Child<QAction>("mnPrintNumber")->isChecked());
    EXPECT_EQ(Board().Cells().GetCell(3, 3).PrintNo, 0);
    Trigger("mnPrintNumber");
    EXPECT_EQ(Board().Cells().GetCell(3, 3).PrintNo, 1);
    EXPECT_EQ(Board().Cells().GetCell(7, 7).PrintNo, 5);
    EXPECT_TRUE(form.Refs().PrintNumber);

    Trigger("N1801");
    EXPECT_EQ(Board().Cells().MapAngle, mapa180);
    EXPECT_FALSE(Child<QAction>("None1")->isChecked());
    Trigger("Left1");
    EXPECT_EQ(Board().Cells().MapAngle, mapaLeft);
    EXPECT_FALSE(Child<QAction>("N1801")->isChecked());

    Trigger("mnVertical");
    EXPECT_EQ(Board().Cells().MapMirror, mapmVertical);
    Trigger("mnHorizontal");
    EXPECT_EQ(Board().Cells().MapMirror, mapmVertical | mapmHorizontal);
    Trigger("mnVertical");
    Trigger("mnHorizontal");
    EXPECT_EQ(Board().Cells().MapMirror, 0);
}

// ---------------------------------------------------------------------------------------
// The settings file

TEST_F(MainWindowTest, ClosingWritesExactlyThePlacementsAndPrintNumber)
{
    TFormMain& form = Start();
    Trigger("mnPrintNumber");
    const QPoint pos = form.pos();
    const QSize size = form.size();
    EXPECT_TRUE(form.close());
    const QString expected = QStringLiteral("[VRK Editor]\r\n"
                                            "Win01=%1,%2,%3,%4,0\r\n"
                                            "Win02=0,0,640,480,0\r\n"
                                            "Win03=0,0,640,480,0\r\n"
                                            "Win04=0,0,640,480,0\r\n"
                                            "PrintNumber=1\r\n")
                                 .arg(pos.x())
                                 .arg(pos.y())
                                 .arg(size.width())
                                 .arg(size.height());
    EXPECT_EQ(QString::fromLatin1(FileBytes(Program() + "/OAK.INI")), expected);
}

TEST_F(MainWindowTest, StartsAtTheSavedPlacementAndKeepsTheRestOfTheFile)
{
    const QString ini = Program() + "/OAK.INI";
    {
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[System]\nUserID=3\n[VRK Editor]\nWin01=100,50,800,600,1\nPrintNumber=0x10\n"
                "BoardColor=255\n");
    }
    TFormMain& form = Start();
    EXPECT_EQ(form.pos(), QPoint(100, 50));
    EXPECT_EQ(form.size(), QSize(800, 600));
    EXPECT_TRUE(Child<QAction>("mnPrintNumber")->isChecked());
    EXPECT_TRUE(Board().Cells().PrintNumber);
    form.move(120, 60);
    EXPECT_TRUE(form.close());
    EXPECT_EQ(QString::fromLatin1(FileBytes(ini)),
              "[System]\nUserID=3\n[VRK Editor]\nWin01=120,60,800,600,1\nPrintNumber=1\n"
              "BoardColor=255\nWin02=0,0,640,480,0\nWin03=0,0,640,480,0\n"
              "Win04=0,0,640,480,0\n");
}

TEST_F(MainWindowTest, ASettingsFileThatCannotBeWrittenIsReportedAndTheWindowCloses)
{
    QDir(Program()).mkdir("OAK.INI");
    TFormMain& form = Start();
    EXPECT_TRUE(form.close());
    ASSERT_EQ(prompter_->Asked.size(), 1);
    EXPECT_TRUE(prompter_->Asked[0].startsWith("error: "));
    EXPECT_TRUE(prompter_->Asked[0].contains(Program() + "/OAK.INI"));
}

// A disk that fills up while the settings are written (here: the file size limit) must not
// cut the user's file: it stays as it was, and the user is told.
TEST_F(MainWindowTest, ASettingsFileThatRunsOutOfSpaceKeepsTheUsersLines)
{
    const QString ini = Program() + "/OAK.INI";
    QByteArray lines = "[VRK Editor]\r\nPrintNumber=1\r\n[My notes]\r\n";
    for (int i = 0; i < 20; ++i) {
        lines += "Note" + QByteArray::number(i) + "=a line the user wrote by hand\r\n";
    }
    {
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(lines);
    }
    TFormMain& form = Start();
    struct rlimit saved {};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    small.rlim_cur = 256;
    ::setrlimit(RLIMIT_FSIZE, &small);
    const bool closed = form.close();
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    EXPECT_TRUE(closed);
    EXPECT_EQ(FileBytes(ini), lines);
    ASSERT_EQ(prompter_->Asked.size(), 1);
    EXPECT_TRUE(prompter_->Asked[0].contains(ini + "\": File too large")) << prompter_->Asked[0].toStdString();
    EXPECT_EQ(QDir(Program()).entryList(QDir::Files | QDir::Hidden), QStringList{"OAK.INI"});
}

}  // namespace
