// The main window as a Go player first meets it: imported games the right way up with the
// user's own turn and mirrors on top, coordinates, the caption with its modified mark, the
// line that names the shown move, the keys at start-up and the commands that depend on
// the shown move.
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QFileInfo>

#include <gtest/gtest.h>

#include "app/Main.h"
#include "board/Goboard.h"
#include "print/Prnpre.h"
#include "record/VrkFiles.h"
#include "tests/app/MainWindowFixture.h"

namespace {

class ViewTest : public TMainWindowFixture {
protected:
    QString WriteFile(const QString& name, const QByteArray& bytes)
    {
        QFile f(Path(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return Path(name);
    }
    // A native record of the moves (x, y), black first.
    QString NativeRecord(const QString& name, const std::vector<std::pair<int, int>>& moves)
    {
        TVRKFile f;
        int n = 1;
        for (const auto& [x, y] : moves) {
            f.Moves.SetMove(n, MakeMove(x, y, n % 2 == 1 ? 1 : 2, n, 0));
            ++n;
        }
        f.SaveRecord(QFile::encodeName(Path(name)).toStdString());
        return Path(name);
    }
    // The view point of the board point (x, y) and the centre of its square in pixels.
    QPoint ViewOf(int x, int y) const
    {
        int vx = x;
        int vy = y;
        Board().Cells().MapToView(vx, vy);
        return QPoint(vx, vy);
    }
    QPoint Pixel(const QPoint& view, double dx = 0.5) const
    {
        const TBoardLayout& l = Board().Layout();
        return QPoint(l.BoardRect.left() + static_cast<int>((view.x() - 1 + dx) * l.Pitch),
                      l.BoardRect.top() + static_cast<int>((view.y() - 0.5) * l.Pitch));
    }
    void MouseMove(const QPoint& at)
    {
        QMouseEvent event(QEvent::MouseMove, at, Board().mapToGlobal(at), Qt::NoButton,
                          Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(form_->Board(), &event);
    }
    // The name of a board point as the mouse over it shows it, and as the labels drawn
    // beside its view column and row give it.
    void ExpectNamed(int x, int y, const QString& name)
    {
        const QPoint view = ViewOf(x, y);
        MouseMove(Pixel(view));
        EXPECT_EQ(form_->StatusText(3), name);
        QStringList h;
        QStringList v;
        Board().CoordinateLabels(h, v);
        const QString across = h.value(view.x() - 1).trimmed();
        const QString down = v.value(view.y() - 1).trimmed();
        // A quarter turn puts the numbers along the top: the letter comes first in a name.
        EXPECT_EQ(across.front().isLetter() ? across + down : down + across, name);
    }
    bool Checked(const char* action) const { return Child<QAction>(action)->isChecked(); }
    QString Info() const { return Child<QLabel>("lbMoveInfo")->text(); }
};

TEST_F(ViewTest, AnImportedGameIsShownTheRightWayUpAndTheMenuKeepsTheUsersChoice)
{
    // B[pd] is the upper-right star point in every Go program; the import stores the rows
    // from the bottom.
    Start(WriteFile("game.sgf", "(;GM[1]FF[4]SZ[19];B[pd];W[dp])"));
    Board().GotoMoveno(1);
    const TMoveInfo pd = Board().MoveList().GetMove(1);
    ASSERT_EQ(pd.X, 16);
    ASSERT_EQ(pd.Y, 16) << "stored from the bottom, as before";

    const QPoint view = ViewOf(pd.X, pd.Y);
    EXPECT_EQ(view, QPoint(16, 4)) << "the upper-right quarter";
    const QImage shown = form_->Board()->grab().toImage();
    // Beside the last-move marker in its middle, the stone itself.
    EXPECT_EQ(shown.pixel(Pixel(view, 0.2)), qRgb(0, 0, 0));
    ExpectNamed(pd.X, pd.Y, "Q16");
    EXPECT_TRUE(Checked("None1"));
    EXPECT_FALSE(Checked("mnVertical"));
    EXPECT_FALSE(Checked("mnHorizontal"));

    // The user's mirror and turn come on top, and the menu shows them as chosen.
    const struct {
        const char* Angle;
        bool Vertical;
        QPoint View;
    } choices[] = {
        {"None1", true, {16, 16}},
        {"Left1", false, {4, 4}},  // a quarter turn to the left, from the upper right
        {"N1801", false, {4, 16}},
    };
    for (const auto& c : choices) {
        Trigger(c.Angle);
        Child<QAction>("mnVertical")->setChecked(!c.Vertical);
        Trigger("mnVertical");
        EXPECT_EQ(ViewOf(pd.X, pd.Y), c.View) << c.Angle << c.Vertical;
        EXPECT_TRUE(Checked(c.Angle));
        EXPECT_EQ(Checked("mnVertical"), c.Vertical);
        ExpectNamed(pd.X, pd.Y, "Q16");
    }

    // A native record keeps its stored rows: row 4 from the top is the same point, Q16.
    Trigger("None1");
    Child<QAction>("mnVertical")->setChecked(true);
    Trigger("mnVertical");
    form_->OpenFile(NativeRecord("native.vrk", {{16, 4}}));
    EXPECT_EQ(ViewOf(16, 4), QPoint(16, 4));
    ExpectNamed(16, 4, "Q16");
}

// One game in three records: imported from SGF (rows stored from the bottom), native (rows
// stored from the top) and new (played in the editor). A white stone on the upper-right star
// point is taken and black plays on its point: the labels beside the board, the point under
// the mouse, the move line and the printed overlap list name it alike in every record, Q16
// in the Western system and Q4 in the Top down one.
TEST_F(ViewTest, TheSameStonesHaveTheSameNamesInEveryRecordAndInEachSystem)
{
    const QString sgf =
        WriteFile("game.sgf", "(;GM[1]FF[4]SZ[19]AW[pd];B[pc];W[aa];B[qd];W[ba];B[od];W[ca];B[pe]"
                              ";W[da];B[pd])");
    QString native;
    {
        TVRKFile f;
        f.Moves.SetMove(0, MakeMove(16, 4, 2, 0, 0));
        const int moves[][2] = {{16, 3}, {1, 1}, {17, 4}, {2, 1}, {15, 4}, {3, 1}, {16, 5},
                                {4, 1}, {16, 4}};
        int n = 1;
        for (const auto& m : moves) {
            f.Moves.SetMove(n, MakeMove(m[0], m[1], n % 2 == 1 ? 1 : 2, n, 0));
            ++n;
        }
        native = Path("native.vrk");
        f.SaveRecord(QFile::encodeName(native).toStdString());
    }
    // The overlap list of the print preview as the window opens it.
    auto printed = [this] {
        QString occupant;
        QTimer::singleShot(0, [&occupant] {
            auto* preview = qobject_cast<TFormPreview*>(QApplication::activeModalWidget());
            if (preview != nullptr && preview->Document() != nullptr) {
                const auto& entries = preview->Document()->Overlap().Entries;
                occupant = entries.size() == 1
                               ? QString::fromStdString(entries[0].OccupantText)
                               : QStringLiteral("%1 entries").arg(entries.size());
                preview->reject();
            }
        });
        Trigger("mnPrint");
        return occupant;
    };
    const struct {
        const char* Entry;
        QString Name;
    } systems[] = {{"mnWestern", "Q16"}, {"mnTopDown", "Q4"}};
    for (const auto& s : systems) {
        SCOPED_TRACE(s.Entry);
        for (const QString& path : {sgf, native}) {
            SCOPED_TRACE(path.toStdString());
            Start(path);
            Trigger(s.Entry);
            EXPECT_TRUE(Checked(s.Entry));
            Board().GotoMoveno(9);
            const TMoveInfo last = Board().MoveList().GetMove(9);
            EXPECT_EQ(ViewOf(last.X, last.Y), QPoint(16, 4)) << "the upper right";
            ExpectNamed(last.X, last.Y, s.Name);
            EXPECT_EQ(Info(), "Move 9: Black " + s.Name + "\nWhite to play");
            EXPECT_EQ(printed(), "at " + s.Name);
        }

        // A new record: black plays on the upper-right star point.
        Start();
        Trigger(s.Entry);
        QTest::mouseClick(form_->Board(), Qt::LeftButton, Qt::NoModifier,
                          Pixel(QPoint(16, 4)));
        ASSERT_EQ(Board().LastMoveno(), 1);
        const TMoveInfo first = Board().MoveList().GetMove(1);
        ExpectNamed(first.X, first.Y, s.Name);
        EXPECT_EQ(Info(), "Move 1: Black " + s.Name + "\nWhite to play");
    }
}

TEST_F(ViewTest, TheCoordinateSystemIsKeptBetweenRunsAndTopDownIsFullWidthInJapanese)
{
    auto labels = [this] {
        QStringList h;
        QStringList v;
        Board().CoordinateLabels(h, v);
        return h.first().trimmed() + "/" + v.first().trimmed();
    };
    Start();
    EXPECT_TRUE(Checked("mnWestern")) << "the default";
    EXPECT_EQ(labels(), "A/19");
    Trigger("mnTopDown");
    EXPECT_FALSE(Checked("mnWestern"));
    EXPECT_EQ(labels(), "A/1");
    form_->close();
    QFile ini(Program() + "/OAK.INI");
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_TRUE(ini.readAll().contains("CoordinateSystem=TopDown"));

    Start();
    EXPECT_TRUE(Checked("mnTopDown"));
    EXPECT_EQ(labels(), "A/1");
    form_->close();

    // In Japanese, Top down is written in the full-width characters of the native record's
    // figures; Western keeps the letters and digits every program uses.
    ASSERT_TRUE(WriteIni("[VRK Editor]\r\nLanguage=Japanese\r\nCoordinateSystem=TopDown\r\n"));
    Start();
    EXPECT_EQ(labels(), QString::fromUtf8("Ａ/１"));
    Trigger("mnWestern");
    EXPECT_EQ(labels(), "A/19");
    form_->close();
}

TEST_F(ViewTest, AngleMirrorAndCoordinatesAreKeptBetweenRuns)
{
    Start();
    EXPECT_TRUE(Checked("mnCoordinates")) << "on for a user without settings";
    EXPECT_TRUE(Board().PrintCoordinate);
    EXPECT_GT(Board().Layout().Band, 0);
    Trigger("Right1");
    Trigger("mnHorizontal");
    Trigger("mnCoordinates");
    EXPECT_EQ(Board().Layout().Band, 0);
    form_->close();

    Start();
    EXPECT_TRUE(Checked("Right1"));
    EXPECT_TRUE(Checked("mnHorizontal"));
    EXPECT_FALSE(Checked("mnVertical"));
    EXPECT_FALSE(Checked("mnCoordinates"));
    EXPECT_EQ(Board().Cells().MapAngle, mapaRight);
    EXPECT_EQ(Board().Cells().MapMirror, mapmHorizontal);
    EXPECT_FALSE(Board().PrintCoordinate);
}

TEST_F(ViewTest, TheCaptionNamesTheFileAndMarksChangesUntilSaved)
{
    const QString sgf = WriteFile("game.sgf", "(;GM[1]FF[4]SZ[19]GN[Final];B[pd];W[dp])");
    const QByteArray before = [&] {
        QFile f(sgf);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    TFormMain& form = Start(sgf);
    EXPECT_TRUE(form.windowTitle().startsWith("game.sgf[*]")) << form.windowTitle().toStdString();
    EXPECT_TRUE(form.windowTitle().endsWith(QString::fromUtf8(" — VRK Editor")));
    EXPECT_FALSE(form.isWindowModified());

    // A move played on the board marks the window before anything is saved.
    Trigger("mnEditMode");
    Board().GotoMoveno(Board().LastMoveno());
    QTest::mouseClick(form.Board(), Qt::LeftButton, Qt::NoModifier, Pixel(ViewOf(10, 10)));
    ASSERT_EQ(Board().LastMoveno(), 3);
    EXPECT_TRUE(form.isWindowModified());

    // Saving writes the SGF file itself and says so.
    Trigger("mnSave");
    EXPECT_FALSE(form.isWindowModified());
    const QString message = form.statusBar()->currentMessage();
    EXPECT_EQ(message, "Saved game.sgf.");
    EXPECT_FALSE(QFile::exists(Path("game.vrk")));
    QFile f(sgf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray after = f.readAll();
    EXPECT_NE(after, before);
    EXPECT_TRUE(after.contains("GN[Final]")) << after.toStdString();

    // Typing a comment marks it again.
    QTest::keyClicks(Child<QPlainTextEdit>("mmFigText"), "good move");
    EXPECT_TRUE(form.isWindowModified());
}

// Opening does not compare the record's text with the text read; the mark it leaves
// agrees with that comparison for every kind of file, also after moving through the game.
TEST_F(ViewTest, TheMarkOfARecordJustOpenedAgreesWithItsOwnComparison)
{
    const struct {
        const char* Name;
        QString Path;
    } files[] = {
        {"native record", NativeRecord("game.vrk", {{4, 4}, {16, 16}, {4, 16}})},
        {"SGF with comments and a variation",
         WriteFile("game.sgf", "(;GM[1]FF[4]SZ[19]C[start];B[pd]C[first](;W[dp])(;W[dd]C[other]))")},
        {"SGF in Latin-1", WriteFile("latin.sgf", "(;GM[1]FF[4]CA[ISO-8859-1]SZ[19]PB[J\xe9r\xf4me]"
                                                  ";B[pd]C[caf\xe9];W[dp])")},
        {"damaged record", WriteFile("broken.vrk", QByteArray("\x00\xff\r\n[x]\r\n", 9))},
        {"missing file", Path("missing.vrk")},
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.Name);
        TFormMain& form = Start(f.Path);
        EXPECT_FALSE(form.isWindowModified());
        EXPECT_EQ(form.isWindowModified(), form.GameFile().IsModified());
        Board().GotoMoveno(Board().LastMoveno());
        Board().GotoMoveno(0);
        EXPECT_EQ(form.isWindowModified(), form.GameFile().IsModified());
    }
}

TEST_F(ViewTest, TheKeysWorkAtStartAndAClickThatTakesTheFocusDoesNotJump)
{
    TFormMain& form = Start(NativeRecord("game.vrk", {{4, 4}, {16, 16}, {4, 16}, {16, 4}}));
    // No click: the board has the keys.
    ASSERT_EQ(form.focusWidget(), form.Board());
    QTest::keyClick(form.focusWidget(), Qt::Key_Right);
    EXPECT_EQ(Board().CurrentMoveno(), 1);
    EXPECT_EQ(Info(), "Move 1: Black D16\nWhite to play");
    QTest::keyClick(form.focusWidget(), Qt::Key_Right);
    EXPECT_EQ(Info(), "Move 2: White Q4\nBlack to play");

    // In Edit mode, with the comment being typed, a click on the board at an earlier move
    // only gives the board the keys; the next click goes to the last move as before.
    Trigger("mnEditMode");
    Child<QPlainTextEdit>("mmFigText")->setFocus();
    ASSERT_NE(form.focusWidget(), form.Board());
    QTest::mouseClick(form.Board(), Qt::LeftButton, Qt::NoModifier, Pixel(ViewOf(10, 10)));
    EXPECT_EQ(form.focusWidget(), form.Board());
    EXPECT_EQ(Board().CurrentMoveno(), 2);
    QTest::mouseClick(form.Board(), Qt::LeftButton, Qt::NoModifier, Pixel(ViewOf(10, 10)));
    EXPECT_EQ(Board().CurrentMoveno(), 4);
    EXPECT_EQ(Board().LastMoveno(), 4);
}

TEST_F(ViewTest, ClearMovesIsEnabledOnlyWithMovesAfterTheShownOne)
{
    Start(NativeRecord("game.vrk", {{4, 4}, {16, 16}, {4, 16}}));
    QAction* clear = Child<QAction>("mnClearMoves");
    const struct {
        const char* Mode;
        int Moveno;
        bool Enabled;
    } cases[] = {
        {"mnViewMode", 1, false}, {"mnEditMode", 0, true}, {"mnEditMode", 2, true},
        {"mnEditMode", 3, false}, {"mnViewMode", 0, false},
    };
    for (const auto& c : cases) {
        Trigger(c.Mode);
        Board().GotoMoveno(c.Moveno);
        EXPECT_EQ(clear->isEnabled(), c.Enabled) << c.Mode << " at " << c.Moveno;
    }
    // Clearing from move 1 leaves nothing after the shown move.
    Trigger("mnEditMode");
    Board().GotoMoveno(1);
    prompter_->Confirmations = {true};
    Trigger("mnClearMoves");
    EXPECT_EQ(Board().LastMoveno(), 1);
    EXPECT_FALSE(clear->isEnabled());
}

TEST_F(ViewTest, TheAutoButtonReadsStopWhileTheReplayRunsAndStopsIt)
{
    TFormMain& form = Start(NativeRecord("game.vrk", {{4, 4}, {16, 16}, {4, 16}}));
    auto* button = Child<QPushButton>("btnAuto");
    EXPECT_EQ(button->text(), "Auto");
    form.Stop1Click(Child<QAction>("Quick1"));
    EXPECT_EQ(button->text(), "Stop");
    button->click();
    EXPECT_EQ(button->text(), "Auto");
    EXPECT_FALSE(Child<QTimer>("tmAuto")->isActive());
    EXPECT_EQ(Info(), "Start: Black to play");
}

TEST_F(ViewTest, ALongPlayerNameIsCutWithTheWholeNameAsItsTooltip)
{
    Start(WriteFile("long.sgf", "(;GM[1]FF[4]SZ[19]PB[Hon. Grandmaster Cho Hun-hyun of Korea]"
                                "PW[Lee];B[pd])"));
    auto* black = Child<QLabel>("lbBName");
    auto* white = Child<QLabel>("lbWName");
    black->repaint();
    white->repaint();
    EXPECT_EQ(black->text(), "Hon. Grandmaster Cho Hun-hyun of Korea");
    EXPECT_EQ(black->toolTip(), black->text());
    EXPECT_EQ(white->toolTip(), "") << "a name that fits needs none";
    // The side panel keeps its width.
    EXPECT_LE(black->width(), Child<QWidget>("Panel1")->width());
}

TEST_F(ViewTest, OpenStartsInTheFolderOfTheRecordShownWithEveryKindListed)
{
    Start(NativeRecord("game.vrk", {{4, 4}}));
    prompter_->FileNames = {QString()};
    Trigger("mnOpen");
    ASSERT_EQ(prompter_->Presets.size(), 1);
    EXPECT_EQ(QFileInfo(prompter_->Presets[0]).absolutePath(), QFileInfo(Path("game.vrk")).absolutePath());
    EXPECT_EQ(prompter_->Titles.value(0), "Open Record");
    EXPECT_TRUE(prompter_->Filters.value(0).startsWith("Game Records (*.vrk *.vrj *.sgf *.mgt *.gib *.ngf *.ugf *.ugi)"))
        << prompter_->Filters.value(0).toStdString();
}

}  // namespace
