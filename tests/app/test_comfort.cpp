// The main window's comforts, driven as a user would: keys and the wheel, the point under
// the mouse, records dropped on the window, the recent files, the exports and Go to Move.
// Questions and dialogs are answered by a scripted prompter.
#include "app/Main.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QWheelEvent>
#include <limits>
#include <memory>

#include <gtest/gtest.h>

#include "base/Ref.h"
#include "base/UsrUtils.h"
#include "board/Goboard.h"
#include "record/VrkFiles.h"
#include "tests/app/MainWindowFixture.h"
#include "tests/app/ScriptedPrompter.h"

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
QT_END_NAMESPACE

namespace {

// The moves "CC DD EE ..." of a record, black first, and comment texts by move number.
void WriteRecord(const QString& path, const std::string& moves,
                 const std::vector<std::pair<int, std::string>>& figures = {})
{
    TVRKFile f;
    f.Header.Players[1].Name = "Black";
    f.Header.Players[2].Name = "White";
    int n = 1;
    for (size_t i = 0; i + 1 < moves.size(); i += 3, ++n) {
        f.Moves.SetMove(n, MakeMove(LetterToNum(moves[i]), LetterToNum(moves[i + 1]),
                                    n % 2 == 1 ? 1 : 2, n, 0));
    }
    for (const auto& [moveno, text] : figures) {
        TVRKFig& w = f.ResetWorkFigure(moveno);
        w.TextLines = {text};
        f.StoreFigure(w);
    }
    f.SaveRecord(QFile::encodeName(path).toStdString());
}

// n moves on distinct points, row by row from the top-left corner.
std::string ManyMoves(int n)
{
    std::string s;
    for (int i = 0; i < n; ++i) {
        s += static_cast<char>('A' + i % 19);
        s += static_cast<char>('A' + i / 19);
        s += ' ';
    }
    return s;
}

class ComfortTest : public TMainWindowFixture {
protected:
    QString Record(const QString& name, const std::string& moves,
                   const std::vector<std::pair<int, std::string>>& figures = {})
    {
        const QString path = Path(name);
        WriteRecord(path, moves, figures);
        return path;
    }
    int Moveno() const { return Board().CurrentMoveno(); }

    struct TKeyStep {
        Qt::Key key;
        int moveno;  // the move shown after the key
    };
    // Presses the keys of steps in turn, first on the board and then on the scroll bar, each
    // run from move 0 with the target focused: both must move through the game alike.
    void ExpectKeySteps(const std::vector<TKeyStep>& steps)
    {
        QWidget* targets[] = {form_->Board(), Child<QScrollBar>("ScrollBar1")};
        for (QWidget* target : targets) {
            target->setFocus();
            Board().GotoMoveno(0);
            for (const TKeyStep& s : steps) {
                QTest::keyClick(target, s.key);
                EXPECT_EQ(Moveno(), s.moveno)
                    << target->objectName().toStdString() << " key " << s.key;
            }
        }
    }

    // The centre of the view's point (vx, vy) in board pixels.
    QPoint ViewPoint(int vx, int vy) const
    {
        const TBoardLayout& l = Board().Layout();
        return QPoint(l.BoardRect.left() + static_cast<int>((vx - 0.5) * l.Pitch),
                      l.BoardRect.top() + static_cast<int>((vy - 0.5) * l.Pitch));
    }
    // A click at the board point (x, y): in Edit mode at the last position it plays there.
    void Play(int x, int y)
    {
        int vx = x;
        int vy = y;
        Board().Cells().MapToView(vx, vy);
        QTest::mouseClick(form_->Board(), Qt::LeftButton, Qt::NoModifier, ViewPoint(vx, vy));
    }
    void Wheel(int delta)
    {
        const QPoint at = ViewPoint(10, 10);
        QWheelEvent event(at, Board().mapToGlobal(at), QPoint(), QPoint(0, delta),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(form_->Board(), &event);
    }
    void MouseMove(const QPoint& at)
    {
        QMouseEvent event(QEvent::MouseMove, at, Board().mapToGlobal(at), Qt::NoButton,
                          Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(form_->Board(), &event);
    }
    // A drop of urls on target at its centre; true when the target took it.
    bool Drop(QWidget* target, const QList<QUrl>& urls)
    {
        QMimeData mime;
        mime.setUrls(urls);
        mime.setText(urls.isEmpty() ? QString() : urls.front().toString());
        const QPointF at = QPointF(target->rect().center());
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction | Qt::MoveAction, &mime,
                              Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &enter);
        if (!enter.isAccepted()) {
            return false;
        }
        QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton,
                        Qt::NoModifier);
        QCoreApplication::sendEvent(target, &drop);
        EXPECT_EQ(drop.dropAction(), Qt::CopyAction) << "a dropped file is never moved";
        // The file is opened once the drop is over.
        QCoreApplication::processEvents();
        return drop.isAccepted();
    }
    QStringList RecentEntries() const
    {
        QStringList entries;
        for (int i = 1; i <= TRecentFiles::MaxCount; ++i) {
            QAction* a = Child<QAction>(QStringLiteral("mnRecent%1").arg(i));
            if (a->isVisible()) {
                entries << a->text();
            }
        }
        return entries;
    }

};

// ---------------------------------------------------------------------------------------
// Keys and wheel

TEST_F(ComfortTest, KeysOfTheBoardAndTheScrollBarMoveThroughTheGameAndStopAtTheEnds)
{
    Start(Record("a.vrk", ManyMoves(25), {{24, "note"}}));
    ExpectKeySteps({
        {Qt::Key_Left, 0},      {Qt::Key_Right, 1},    {Qt::Key_Right, 2},
        {Qt::Key_PageDown, 12}, {Qt::Key_PageDown, 22}, {Qt::Key_PageDown, 25},
        {Qt::Key_Right, 25},    {Qt::Key_Left, 24},    {Qt::Key_PageUp, 14},
        {Qt::Key_PageUp, 4},    {Qt::Key_PageUp, 0},   {Qt::Key_End, 25},
        {Qt::Key_Home, 0},
    });
    // The window shows the move reached: number and comment.
    QTest::keyClick(form_->Board(), Qt::Key_End);
    QTest::keyClick(form_->Board(), Qt::Key_Left);
    EXPECT_EQ(Child<QLabel>("lbMoveno")->text(), "24");
    EXPECT_EQ(Child<QPlainTextEdit>("mmFigText")->toPlainText(), "note");
    EXPECT_EQ(Child<QScrollBar>("ScrollBar1")->value(), 24);
}

TEST_F(ComfortTest, TheMemoKeepsItsKeysAndTheBoardTakesTheFocusWithoutLosingItsClick)
{
    Start();
    Play(3, 3);
    Play(4, 4);
    EXPECT_EQ(Board().LastMoveno(), 2);
    EXPECT_TRUE(Board().hasFocus()) << "a click gives the board the keys";

    auto* memo = Child<QPlainTextEdit>("mmFigText");
    memo->setFocus();
    QTest::keyClicks(memo, "ab");
    QTest::keyClick(memo, Qt::Key_Left);
    QTest::keyClick(memo, Qt::Key_Home);
    QTest::keyClicks(memo, "x");
    EXPECT_EQ(memo->toPlainText(), "xab");
    EXPECT_EQ(Moveno(), 2);

    // Keys with Ctrl or Shift are left to others.
    QTest::keyClick(form_->Board(), Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(Moveno(), 2);
}

TEST_F(ComfortTest, TheWheelStepsOneMovePerNotchAndAddsUpSmallSteps)
{
    Start(Record("a.vrk", ManyMoves(6)));
    struct TTurn {
        int delta;  // eighths of a degree, positive away from the user
        int moveno;
    };
    const TTurn turns[] = {
        {-120, 1}, {-240, 3},                  // towards the user: forward
        {-40, 3},  {-40, 3},   {-40, 4},       // a touchpad's small steps add up
        {-60, 4},  {120, 3},                   // turning back drops the other way's rest
        {60, 3},   {-120, 4},                  // and the other way round
        {-1200, 6}, {-120, 6},                 // stops at the last move
        {600, 1},  {360, 0},   {120, 0},       // and at move 0
    };
    for (const TTurn& t : turns) {
        Wheel(t.delta);
        EXPECT_EQ(Moveno(), t.moveno) << "delta " << t.delta;
    }
}

// Move numbers at the top of the integer range: every step stops at the last move
// instead of wrapping round, by key, scroll bar and wheel.
TEST_F(ComfortTest, NavigationStopsAtTheLargestMoveNumber)
{
    Start();
    const int top = std::numeric_limits<int>::max();
    for (int n : {1, top - 15, top - 1, top}) {
        Board().MoveList().SetMove(n, MakeMove(1 + n % 19, 1 + n % 17, 1 + n % 2, n, 0));
    }
    ExpectKeySteps({
        {Qt::Key_End, top},        {Qt::Key_Right, top},      {Qt::Key_PageDown, top},
        {Qt::Key_PageUp, top - 10}, {Qt::Key_PageDown, top},   {Qt::Key_Left, top - 1},
        {Qt::Key_Right, top},      {Qt::Key_Home, 0},
    });
    auto* bar = Child<QScrollBar>("ScrollBar1");
    Board().GotoMoveno(top);
    EXPECT_EQ(bar->maximum(), top);
    EXPECT_EQ(bar->value(), top);
    Wheel(-360);
    EXPECT_EQ(Moveno(), top);
    Wheel(120);
    EXPECT_EQ(Moveno(), top - 1);
}

// ---------------------------------------------------------------------------------------
// The point under the mouse

TEST_F(ComfortTest, ThePointUnderTheMouseIsNamedAsTheLabelsOfTheShownBoard)
{
    TFormMain& form = Start();
    const struct {
        const char* angle;
        bool horizontal;
        bool vertical;
        int vx, vy;  // the point in the view
        const char* text;
    } cases[] = {
        {"None1", false, false, 1, 1, "A1"},
        {"None1", false, false, 4, 3, "D3"},
        {"None1", false, false, 9, 19, "J19"},  // no letter I
        {"None1", false, false, 19, 1, "T1"},
        {"Left1", false, false, 4, 3, "R4"},
        {"Left1", false, false, 1, 19, "A1"},
        {"Right1", false, false, 4, 3, "C16"},
        {"N1801", false, false, 4, 3, "Q17"},
        {"None1", true, false, 4, 3, "Q3"},
        {"None1", false, true, 4, 3, "D17"},
        {"Left1", true, true, 4, 3, "C16"},
        {"Right1", false, true, 4, 3, "R16"},
    };
    QStringList h;
    QStringList v;
    // The names above are those of the Top down system; the Western one numbers the rows of
    // a new record the other way: row n is row 20 - n.
    for (const char* system : {"mnTopDown", "mnWestern"}) {
        Trigger(QString::fromLatin1(system));
        const bool western = QLatin1String(system) == QLatin1String("mnWestern");
        for (const auto& c : cases) {
            Trigger(QString::fromLatin1(c.angle));
            Child<QAction>("mnHorizontal")->setChecked(c.horizontal);
            Child<QAction>("mnVertical")->setChecked(!c.vertical);
            Trigger("mnVertical");
            MouseMove(ViewPoint(c.vx, c.vy));
            QString text = QString::fromLatin1(c.text);
            if (western) {
                text = text.left(1) + QString::number(20 - text.mid(1).toInt());
            }
            EXPECT_EQ(form.StatusText(3), text) << system << " " << c.angle << " "
                                                << c.horizontal << c.vertical << " at " << c.vx
                                                << "," << c.vy;
            // The labels the board draws along the top and down the side name the same point.
            Board().CoordinateLabels(h, v);
            const QStringList drawn = {h.value(c.vx - 1).trimmed(), v.value(c.vy - 1).trimmed()};
            EXPECT_TRUE(form.StatusText(3) == drawn[0] + drawn[1] ||
                        form.StatusText(3) == drawn[1] + drawn[0])
                << drawn.join(",").toStdString();
        }
    }

    // Outside the board, and after leaving the control, the panel is empty.
    MouseMove(ViewPoint(4, 3));
    EXPECT_FALSE(form.StatusText(3).isEmpty());
    MouseMove(QPoint(Board().BoardRect().right() + 3, Board().BoardRect().top() + 3));
    EXPECT_EQ(form.StatusText(3), "");
    MouseMove(ViewPoint(4, 3));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(form_->Board(), &leave);
    EXPECT_EQ(form.StatusText(3), "");
}

// ---------------------------------------------------------------------------------------
// Drag and drop

TEST_F(ComfortTest, ADroppedRecordIsOpenedAfterTheSaveQuestion)
{
    const QString first = Record("first.vrk", "CC DD");
    const QString second = Record("second.VRJ", "EE FF GG");
    QFile::copy(QStringLiteral(VRK_TEST_DATA "/sgf/game9.sgf"), Path("third.sgf"));
    TFormMain& form = Start(first);

    // Not modified: nothing is asked. The extension counts in any case.
    EXPECT_TRUE(Drop(&form, {QUrl::fromLocalFile(second)}));
    EXPECT_TRUE(FileName().startsWith(Path("second."))) << FileName().toStdString();
    EXPECT_EQ(Board().LastMoveno(), 3);
    EXPECT_TRUE(prompter_->Asked.isEmpty());

    // Modified: "Save?" first; Cancel keeps the record, No opens the dropped one.
    Trigger("mnEditMode");
    Board().GotoMoveno(3);
    Play(10, 10);
    prompter_->Answers = {TPrompter::Cancel, TPrompter::No};
    EXPECT_TRUE(Drop(&form, {QUrl::fromLocalFile(first)}));
    EXPECT_TRUE(FileName().startsWith(Path("second.")));
    EXPECT_EQ(Board().LastMoveno(), 4);
    // On the memo, which would take the name as text while it is editable.
    EXPECT_TRUE(Drop(Child<QPlainTextEdit>("mmFigText")->viewport(),
                     {QUrl(QStringLiteral("https://example.invalid/x.sgf")),
                      QUrl::fromLocalFile(Path("third.sgf"))}));
    EXPECT_EQ(prompter_->Asked.filter("question:"),
              QStringList({"question: Save?", "question: Save?"}));
    EXPECT_EQ(FileName(), Path("third.sgf"));
    EXPECT_TRUE(form.IsViewMode());
    EXPECT_FALSE(Child<QPlainTextEdit>("mmFigText")->toPlainText().contains("third"));

    // What is not a record file is not taken.
    QFile::copy(first, Path("notes.txt"));
    EXPECT_FALSE(Drop(&form, {QUrl::fromLocalFile(Path("notes.txt"))}));
    EXPECT_FALSE(Drop(&form, {QUrl(QStringLiteral("https://example.invalid/a.vrk"))}));
    EXPECT_EQ(FileName(), Path("third.sgf"));
}

TEST_F(ComfortTest, TheServersRecordsAreOpenedByDropAndByOpen)
{
    const QString first = Record("first.vrk", "CC DD");
    QFile gib(Path("tygem.gib"));
    ASSERT_TRUE(gib.open(QIODevice::WriteOnly));
    gib.write("\\HS\n\\[GAMEBLACKNAME=Kim (3D)\\]\n\\HE\n\\GS\nSTO 0 2 1 3 3\nSTO 0 3 2 15 15\n"
              "STO 0 4 1 15 3\n\\GE\n");
    gib.close();
    QFile ugf(Path("panda.UGI"));
    ASSERT_TRUE(ugf.open(QIODevice::WriteOnly));
    ugf.write("[Header]\nPlayerW=Lee,1d,,\n[Data]\nQP,B1,1,0\nDD,W1,2,0\n");
    ugf.close();
    TFormMain& form = Start(first);

    EXPECT_TRUE(Drop(&form, {QUrl::fromLocalFile(Path("tygem.gib"))}));
    EXPECT_EQ(Board().LastMoveno(), 3);
    // Saved as a native record beside it.
    EXPECT_EQ(FileName(), Path("tygem.vrk"));
    EXPECT_EQ(Child<QLabel>("lbBName")->text(), "Kim");

    prompter_->FileNames = {Path("panda.UGI")};
    Trigger("mnOpen");
    EXPECT_EQ(Board().LastMoveno(), 2);
    EXPECT_EQ(Child<QLabel>("lbWName")->text(), "Lee");
}

TEST_F(ComfortTest, AGameOfACollectionIsChosenOpenedAndSavedBackIntoTheWholeFile)
{
    const QString first = Record("first.vrk", "CC DD");
    QFile sgf(Path("three.sgf"));
    ASSERT_TRUE(sgf.open(QIODevice::WriteOnly));
    sgf.write("(;GM[1]SZ[19]PB[Honinbo Shusaku]PW[Gennan Inseki]DT[1846-09-11]RE[B+2]EV[Castle];B[qd])\n"
              "(;GM[1]SZ[19]PB[\xEC\x9D\xB4\xEC\x84\xB8\xEB\x8F\x8C]PW[Gu Li]DT[2014-01-26]RE[W+R];B[pd];W[dp])\n"
              "(;GM[1]SZ[9]PB[Cho Chikun]PW[Kobayashi Koichi];B[ee])\n");
    sgf.close();
    Start(first);

    // Cancel opens nothing.
    prompter_->FileNames = {Path("three.sgf")};
    Trigger("mnOpen");
    EXPECT_EQ(prompter_->Items.size(), 3);
    EXPECT_EQ(prompter_->Items.value(0),
              QStringLiteral("1. Honinbo Shusaku \u2013 Gennan Inseki, 1846-09-11, B+2, Castle"));
    EXPECT_EQ(prompter_->Items.value(1), QStringLiteral("2. 이세돌 \u2013 Gu Li, 2014-01-26, W+R"));
    EXPECT_EQ(FileName(), Path("first.vrk"));

    prompter_->FileNames = {Path("three.sgf")};
    prompter_->Choices = {1};
    Trigger("mnOpen");
    EXPECT_EQ(FileName(), Path("three.sgf"));
    EXPECT_EQ(Board().LastMoveno(), 2);
    EXPECT_EQ(Child<QLabel>("lbBName")->text(), QStringLiteral("이세돌"));

    // A move played and saved: the file keeps its three games, the second one changed.
    Trigger("mnEditMode");
    Board().GotoMoveno(2);
    Play(10, 10);
    ASSERT_EQ(Board().LastMoveno(), 3);
    Trigger("mnSave");
    const QByteArray saved = [&] {
        QFile f(Path("three.sgf"));
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    EXPECT_EQ(saved.count("(;"), 3) << saved.toStdString();
    EXPECT_TRUE(saved.contains("Honinbo Shusaku"));
    EXPECT_TRUE(saved.contains("Cho Chikun"));
    prompter_->FileNames = {Path("three.sgf")};
    prompter_->Choices = {1};
    Trigger("mnOpen");
    EXPECT_EQ(Board().LastMoveno(), 3);
}

// ---------------------------------------------------------------------------------------
// Recent files

TEST_F(ComfortTest, RecentFilesAreListedNewestFirstKeptAtCloseAndAMissingOneIsRemoved)
{
    QStringList paths;
    for (int i = 1; i <= 10; ++i) {
        paths << Record(QStringLiteral("r%1&.vrk").arg(i), "CC");
    }
    TFormMain& form = Start(paths[0]);
    for (int i = 1; i < 10; ++i) {
        prompter_->FileNames = {paths[i]};
        Trigger("mnOpen");
    }
    prompter_->Asked.clear();
    // Opened again: to the front, once.
    prompter_->FileNames = {paths[5]};
    Trigger("mnOpen");
    QStringList expected;
    for (int i : {5, 9, 8, 7, 6, 4, 3, 2}) {
        expected << QStringLiteral("&%1 %2").arg(expected.size() + 1).arg(
                        QString(paths[i]).replace("&", "&&"));
    }
    EXPECT_EQ(RecentEntries(), expected);

    // Saved under a new name: that name comes first.
    Trigger("mnEditMode");
    Board().GotoMoveno(1);
    Play(5, 5);
    prompter_->FileNames = {Path("saved.vrk")};
    Trigger("mnSaveAs");
    EXPECT_EQ(RecentEntries().front(), "&1 " + Path("saved.vrk"));
    EXPECT_TRUE(form.close());
    form_.reset();

    const QString ini = QString::fromLatin1([&] {
        QFile f(Program() + "/OAK.INI");
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }());
    EXPECT_TRUE(ini.contains("Recent1=" + Path("saved.vrk") + "\r\nRecent2=" + paths[5] +
                             "\r\n"))
        << ini.toStdString();
    EXPECT_TRUE(ini.contains("Recent8=" + paths[3] + "\r\n")) << ini.toStdString();
    EXPECT_FALSE(ini.contains("Recent9"));

    // The next start lists them again; a file gone since is removed with a message, and
    // nothing else happens.
    QFile::remove(paths[9]);
    Start();
    EXPECT_EQ(RecentEntries().size(), 8);
    prompter_->Asked.clear();
    Trigger("mnRecent3");
    ASSERT_EQ(prompter_->Asked.size(), 1);
    EXPECT_TRUE(prompter_->Asked[0].startsWith("error: ")) << prompter_->Asked[0].toStdString();
    EXPECT_TRUE(prompter_->Asked[0].contains(paths[9]));
    EXPECT_EQ(FileName(), "");
    EXPECT_EQ(RecentEntries().size(), 7);
    EXPECT_FALSE(RecentEntries().join("\n").contains(QString(paths[9]).replace("&", "&&")));

    // An existing one opens.
    Trigger("mnRecent2");
    EXPECT_EQ(FileName(), paths[5]);
    EXPECT_EQ(RecentEntries().front(), "&1 " + QString(paths[5]).replace("&", "&&"));
}

// A recent file that cannot be reached is not gone: it stays in the list, and the message
// gives the system's reason.
TEST_F(ComfortTest, ARecentFileThatCannotBeReachedStaysAndTheReasonIsShown)
{
    const QString path = Record(QStringLiteral("loop.vrk"), "CC");
    Start(path);
    EXPECT_TRUE(form_->close());
    form_.reset();
    QFile::remove(path);
    ASSERT_TRUE(QFile::link(path, path));
    Start();
    prompter_->Asked.clear();
    Trigger("mnRecent1");
    ASSERT_EQ(prompter_->Asked.size(), 1);
    EXPECT_TRUE(prompter_->Asked[0].startsWith("error: ")) << prompter_->Asked[0].toStdString();
    EXPECT_TRUE(prompter_->Asked[0].contains("Too many levels of symbolic links"))
        << prompter_->Asked[0].toStdString();
    EXPECT_EQ(RecentEntries(), QStringList{"&1 " + path});
}

// ---------------------------------------------------------------------------------------
// Exports and Go to Move

TEST_F(ComfortTest, ExportSgfWritesTheBoardsMovesAndTextsAndLeavesTheRecordUnsaved)
{
    const QString path = Record("game.vrk", "CC DD EE");
    TFormMain& form = Start(path);
    Trigger("mnEditMode");
    Board().GotoMoveno(3);
    Play(16, 16);
    Child<QPlainTextEdit>("mmFigText")->setPlainText(QString::fromUtf8("良い手"));
    prompter_->FileNames = {Path("out")};
    Trigger("mnExportSgf");
    EXPECT_EQ(prompter_->Presets, QStringList({Path("game.sgf")}));
    EXPECT_TRUE(prompter_->Asked.filter("error").isEmpty());

    // Read back, the moves are those on the board; the import counts the rows from the
    // bottom, as it stores every SGF file.
    TVRKFile exported;
    exported.LoadRecord(QFile::encodeName(Path("out")).toStdString());
    ASSERT_EQ(exported.Header.CoordinateType, "QMT");
    std::vector<TMoveInfo> expected;
    for (const TMoveInfo& m : Board().MoveList().Moves()) {
        expected.push_back(MakeMove(m.X, 20 - m.Y, m.Color, m.Moveno, 0));
    }
    EXPECT_EQ(exported.Moves.Moves(), expected);
    EXPECT_EQ(expected.size(), 4u);
    const TVRKFig& fig = exported.FindFigure(4, 1);
    EXPECT_EQ(fig.TextLines, std::vector<std::string>({Utf8ToCp932("良い手")}));
    EXPECT_FALSE(QFileInfo::exists(Path("out.tmp")));
    const QStringList left = QDir(dir_.path()).entryList(QDir::Files);
    EXPECT_EQ(left, QStringList({"game.vrk", "out"}));

    // The record itself was not saved: opening the export still asks.
    EXPECT_TRUE(form.GameFile().IsModified());
    prompter_->Answers = {TPrompter::No};
    prompter_->FileNames = {Path("out")};
    Trigger("mnOpen");
    EXPECT_EQ(prompter_->Asked.filter("question:"), QStringList({"question: Save?"}));

    // An imported game exports to the same moves and texts.
    prompter_->FileNames = {Path("again.sgf")};
    Trigger("mnExportSgf");
    TVRKFile again;
    again.LoadRecord(QFile::encodeName(Path("again.sgf")).toStdString());
    EXPECT_EQ(again.Moves.Moves(), exported.Moves.Moves());
    EXPECT_EQ(again.FindFigure(4, 1).TextLines, fig.TextLines);
    EXPECT_FALSE(form.GameFile().IsModified());

    // A file that cannot be written is reported, and an earlier one stays as it was.
    Start(path);
    prompter_->Asked.clear();
    prompter_->FileNames = {Path("missing/folder/out.sgf")};
    Trigger("mnExportSgf");
    ASSERT_EQ(prompter_->Asked.size(), 2);
    EXPECT_TRUE(prompter_->Asked[1].startsWith("error: ")) << prompter_->Asked[1].toStdString();
    EXPECT_TRUE(prompter_->Asked[1].contains(Path("missing/folder/out.sgf")));
}

TEST_F(ComfortTest, ExportImageIsTheShownBoardAtLeast1000PixelsSquare)
{
    Start(Record("pic.vrk", "DD"));
    Board().GotoMoveno(1);
    Trigger("Left1");
    prompter_->FileNames = {Path("board.png")};
    Trigger("mnExportImage");
    EXPECT_EQ(prompter_->Presets, QStringList({Path("pic-1.png")}));
    QImage image(Path("board.png"));
    ASSERT_FALSE(image.isNull());
    const int side = std::min(Board().width(), Board().height());
    EXPECT_EQ(image.width(), image.height());
    EXPECT_GE(image.width(), 1000);
    EXPECT_EQ(image.width() % side, 0);

    // The black stone at D4 shows turned to the left, at the view's point (4, 16); the
    // point where it lies unturned is empty. Looked at a little off the lines.
    const int factor = image.width() / side;
    const int off = static_cast<int>(Board().Layout().Pitch / 4);
    auto gray = [&](int vx, int vy) {
        const QPoint at = ViewPoint(vx, vy) + QPoint(off, off);
        const int x0 = (Board().width() - side) / 2;
        const int y0 = (Board().height() - side) / 2;
        return qGray(image.pixel((at.x() - x0) * factor, (at.y() - y0) * factor));
    };
    EXPECT_LT(gray(4, 16), 60);
    EXPECT_GT(gray(4, 4), 100);
}

TEST_F(ComfortTest, GoToMoveAsksForANumberWithinTheGame)
{
    Start(Record("a.vrk", ManyMoves(30)));
    EXPECT_EQ(Child<QAction>("mnGotoMove")->shortcut(), QKeySequence("Ctrl+G"));
    prompter_->Integers = {17};
    Trigger("mnGotoMove");
    EXPECT_EQ(prompter_->Asked, QStringList({"integer: Move number (0 to 30):"}));
    EXPECT_EQ(Moveno(), 17);
    EXPECT_EQ(Child<QLabel>("lbMoveno")->text(), "17");
    // Cancelled: the shown move stays.
    Trigger("mnGotoMove");
    EXPECT_EQ(Moveno(), 17);
}

}  // namespace
