// A record whose last move has the largest move number (2147483647): it is shown, replayed
// and clicked in Edit mode and in try mode without a number beyond the largest (which would
// wrap round and, stored under a negative number, became a setup stone). Run it under the
// undefined-behaviour sanitizer with scripts/ubsan.sh test_fault_last_moveno.
#include <QStatusBar>
#include <QTimer>
#include <QTest>
#include <fstream>
#include <limits>

#include "app/TryMode.h"
#include "record/VrkFiles.h"
#include "tests/app/MainWindowFixture.h"

namespace {

constexpr int Top = std::numeric_limits<int>::max();

class LastMovenoTest : public TMainWindowFixture {
protected:
    // A native record with moves 1, 2, Top - 2, Top - 1 and Top.
    QString WriteRecord()
    {
        const QString path = Path(QStringLiteral("top.vrk"));
        std::ofstream out(path.toStdString(), std::ios::binary);
        out << "[Header]\r\nVer=VRK3,200\r\nSize=19\r\n[Data]\r\n"
               "DD,B1,1,0\r\nPP,W1,2,0\r\nDP,B1,2147483645,0\r\nPD,W1,2147483646,0\r\n"
               "JJ,B1,2147483647,0\r\n";
        return path;
    }
    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(form_->Board(), static_cast<Qt::Key>(key), modifiers);
        QCoreApplication::processEvents();
    }
    // A click on the empty point (3, 17) of the view.
    void ClickEmptyPoint()
    {
        TGoBoard* board = form_->Board();
        const double pitch = board->Layout().Pitch;
        const QPointF origin = board->Layout().BoardRect.topLeft();
        const QPoint at(static_cast<int>(origin.x() + (3 - 0.5) * pitch),
                        static_cast<int>(origin.y() + (17 - 0.5) * pitch));
        QTest::mouseClick(board, Qt::LeftButton, Qt::NoModifier, at);
        QCoreApplication::processEvents();
    }
    void ExpectUnchanged(const char* where)
    {
        const TMoveList& list = form_->Board()->MoveList();
        EXPECT_EQ(list.LastMoveno(), Top) << where;
        EXPECT_EQ(list.MoveCount(), 5) << where;
        EXPECT_EQ(list.SetupCount(), 0) << where << ": a move became a setup stone";
    }
};

TEST_F(LastMovenoTest, IsShownReplayedAndClickedWithoutANumberBeyondIt)
{
    TFormMain& form = Start(WriteRecord());
    TGoBoard& board = *form.Board();
    ASSERT_EQ(board.LastMoveno(), Top);

    // Shown and replayed: every step near the end, and the automatic replay stops there.
    for (int key : {Qt::Key_End, Qt::Key_Right, Qt::Key_Left, Qt::Key_Right, Qt::Key_PageUp,
                    Qt::Key_PageDown, Qt::Key_Home, Qt::Key_End}) {
        Key(key);
    }
    EXPECT_EQ(board.CurrentMoveno(), Top);
    board.GotoMoveno(Top - 1);
    QTimer* replay = form.findChild<QTimer*>(QStringLiteral("tmAuto"));
    ASSERT_NE(replay, nullptr);
    replay->start(0);
    for (int wait = 0; wait < 500 && replay->isActive(); ++wait) {
        QTest::qWait(10);
    }
    EXPECT_FALSE(replay->isActive()) << "the replay did not stop at the last move";
    EXPECT_EQ(board.CurrentMoveno(), Top);

    // A click in Edit mode at the last move adds nothing, and says why.
    form.findChild<QAction*>(QStringLiteral("mnEditMode"))->trigger();
    ASSERT_FALSE(form.IsViewMode());
    board.GotoMoveno(Top);
    ClickEmptyPoint();
    ExpectUnchanged("a click in Edit mode");
    EXPECT_EQ(board.CurrentMoveno(), Top);
    EXPECT_TRUE(form.statusBar()->currentMessage().contains(QStringLiteral("2147483647")))
        << form.statusBar()->currentMessage().toStdString();

    // Tried moves from the last move: none can be numbered either.
    Key(Qt::Key_T);
    ASSERT_TRUE(form.TryMode().Active());
    ClickEmptyPoint();
    EXPECT_EQ(board.MoveList().LastMoveno(), Top);
    EXPECT_EQ(board.MoveList().SetupCount(), 0) << "a tried move became a setup stone";
    prompter_->Buttons = {0};  // discard, should leaving ask
    Key(Qt::Key_Escape);
    EXPECT_FALSE(form.TryMode().Active());
    ExpectUnchanged("after trying");

    // Undo at the last move takes it back; the next click plays the largest number again.
    Key(Qt::Key_U, Qt::ControlModifier);
    EXPECT_EQ(board.LastMoveno(), Top - 1);
    ClickEmptyPoint();
    EXPECT_EQ(board.LastMoveno(), Top);
    EXPECT_EQ(board.MoveList().SetupCount(), 0);
}

}  // namespace
