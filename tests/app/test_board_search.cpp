// The library's position and pattern search panel: a search runs off the window's thread
// and fills the continuations and the games; following a continuation narrows; choosing a
// game asks to open it at its move.
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QListWidget>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include "app/LibraryBoardSearch.h"
#include "engine/PointNames.h"
#include "library/LibraryDb.h"
#include "library/LibraryIndexer.h"
#include "tests/library/LibraryFixture.h"

namespace {

// Two games with the same moves (one of them SGF), and one shorter.
class TBoardSearchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        WriteGame(dir_ / "lib" / "a.vrk", {"Honinbo Shusaku", "Gennan Inseki", "", "", "", "B", "C", 40});
        WriteGame(dir_ / "lib" / "b.sgf", {"Go Seigen", "Kitani Minoru", "", "", "", "W", "C", 30});
        WriteGame(dir_ / "lib" / "c.vrk", {"Sakata Eio", "Fujisawa Shuko", "", "", "", "B", "C", 5});
        TLibraryDb db(Db());
        TLibraryIndexer indexer(db);
        indexer.Index({(dir_ / "lib").string()});
        panel_.SetIndexPath(Db());
        panel_.BoardSource = [](TSearchBoard& board, TMngMove& names) {
            board = BoardAfter(GameMovesOf(19, RecordOf({"", "", "", "", "", "B", "C", 40}).Moves), 10);
            names.SetSize(19);
            return true;
        };
        panel_.ShowContinuations = [this](const std::vector<TContinuation>& next) { shown_ = next; };
    }

    std::string Db() const { return (dir_ / "library.db").string(); }

    void Search(const QString& area)
    {
        panel_.findChild<QLineEdit*>(QStringLiteral("edArea"))->setText(area);
        panel_.SearchBoard();
        EXPECT_TRUE(panel_.IsSearching());
        QTRY_VERIFY_WITH_TIMEOUT(!panel_.IsSearching(), 20000);
    }

    TScratchDir dir_;
    TBoardSearchPanel panel_;
    std::vector<TContinuation> shown_;
};

TEST_F(TBoardSearchTest, PositionSearchListsGamesAndContinuationsAndShowsTheLetters)
{
    Search(QString());
    auto* hits = panel_.findChild<QTreeWidget*>(QStringLiteral("twHits"));
    auto* next = panel_.findChild<QListWidget*>(QStringLiteral("lvContinuations"));
    ASSERT_EQ(hits->topLevelItemCount(), 2);
    EXPECT_EQ(hits->topLevelItem(0)->text(0), QStringLiteral("10"));
    ASSERT_EQ(next->count(), 1);
    EXPECT_TRUE(next->item(0)->text().startsWith(QStringLiteral("A  "))) << next->item(0)->text().toStdString();
    EXPECT_TRUE(next->item(0)->text().contains(QStringLiteral("50%")));
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_EQ(shown_[0].Count, 2);

    // Choosing a game asks to open it at the move where the position occurred.
    QSignalSpy open(&panel_, &TBoardSearchPanel::OpenAtMove);
    hits->setCurrentItem(hits->topLevelItem(1));
    emit hits->itemActivated(hits->topLevelItem(1), 0);
    ASSERT_EQ(open.count(), 1);
    EXPECT_TRUE(open.at(0).at(0).toString().endsWith(QStringLiteral(".sgf")) ||
                open.at(0).at(0).toString().endsWith(QStringLiteral(".vrk")));
    EXPECT_EQ(open.at(0).at(1).toInt(), 10);
}

TEST_F(TBoardSearchTest, FollowingAContinuationSearchesTheGamesFoundAgain)
{
    Search(QStringLiteral("A1:K10"));
    EXPECT_EQ(panel_.Result().Hits.size(), 2u);
    ASSERT_FALSE(panel_.Result().Continuations.empty());
    panel_.FollowContinuation(0);
    QTRY_VERIFY_WITH_TIMEOUT(!panel_.IsSearching(), 20000);
    EXPECT_EQ(panel_.Result().Searched, 2);
    EXPECT_EQ(panel_.Result().Hits.size(), 2u);
    // The main board no longer shows the board searched: no letters there.
    EXPECT_TRUE(shown_.empty());
    if (const char* shot = std::getenv("VRK_BOARD_SEARCH_SHOT")) {
        panel_.resize(900, 260);
        panel_.grab().save(QString::fromLocal8Bit(shot));
    }
}

TEST_F(TBoardSearchTest, AnAreaThatIsNoAreaIsSaidAndNothingRuns)
{
    panel_.findChild<QLineEdit*>(QStringLiteral("edArea"))->setText(QStringLiteral("A1-K10"));
    panel_.SearchBoard();
    EXPECT_FALSE(panel_.IsSearching());
    EXPECT_TRUE(panel_.findChild<QLabel*>(QStringLiteral("lbSearchStatus"))->text().contains(QStringLiteral("A1-K10")));
}

// The small board: a drag marks the area (typed into its box as the board names its
// corners); a right-click inside the area makes a point not matter and another makes it
// matter again, outside it does nothing. With the stones of moves 6 to 10 not mattering the
// whole board is found also in the game of 5 moves, at its last move.
TEST_F(TBoardSearchTest, AreaMarkedWithTheMouseAndPointsThatDoNotMatter)
{
    auto* board = panel_.findChild<QLabel*>(QStringLiteral("lbPattern"));
    ASSERT_NE(board, nullptr);
    const int cell = board->width() / 19;
    auto centre = [cell](int point) { return QPointF(point % 19 * cell + cell / 2, point / 19 * cell + cell / 2); };
    auto send = [board](QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons, QPointF at) {
        QMouseEvent event(type, at, board->mapToGlobal(at), button, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(board, &event);
    };
    auto* area = panel_.findChild<QLineEdit*>(QStringLiteral("edArea"));
    // A corner first, then the whole board.
    send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, centre(2 * 19 + 4));
    send(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, centre(0));
    send(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, centre(0));
    TMngMove names;
    names.SetSize(19);
    EXPECT_EQ(area->text().toStdString(), PointName(names, 1, 1) + ":" + PointName(names, 5, 3));
    send(QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, centre(3 * 19 + 3));  // outside
    EXPECT_EQ(std::count(panel_.DontCare().begin(), panel_.DontCare().end(), true), 0);
    send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, centre(0));
    send(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, centre(360));
    send(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, centre(360));
    EXPECT_EQ(area->text().toStdString(), PointName(names, 1, 1) + ":" + PointName(names, 19, 19));

    const TGameMoves moves = GameMovesOf(19, RecordOf({"", "", "", "", "", "B", "C", 40}).Moves);
    const TSearchBoard after10 = BoardAfter(moves, 10);
    const TSearchBoard after5 = BoardAfter(moves, 5);
    ASSERT_EQ(BoardAfter(GameMovesOf(19, RecordOf({"", "", "", "", "", "B", "C", 5}).Moves), 5).Colors, after5.Colors);
    std::vector<int> later;
    for (int p = 0; p < 361; ++p) {
        if (after10.Colors[static_cast<size_t>(p)] != after5.Colors[static_cast<size_t>(p)]) {
            later.push_back(p);
        }
    }
    ASSERT_FALSE(later.empty());
    send(QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, centre(later[0]));
    send(QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, centre(later[0]));
    EXPECT_FALSE(panel_.DontCare()[static_cast<size_t>(later[0])]);
    for (int p : later) {
        send(QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, centre(p));
    }
    EXPECT_EQ(std::count(panel_.DontCare().begin(), panel_.DontCare().end(), true),
              static_cast<std::ptrdiff_t>(later.size()));

    panel_.SearchBoard();
    QTRY_VERIFY_WITH_TIMEOUT(!panel_.IsSearching(), 20000);
    EXPECT_EQ(panel_.Searched().DontCare, panel_.DontCare());
    ASSERT_EQ(panel_.Result().Hits.size(), 3u);
    std::vector<int> moveFound;
    for (const TSearchHit& hit : panel_.Result().Hits) {
        moveFound.push_back(hit.Move);
    }
    std::sort(moveFound.begin(), moveFound.end());
    EXPECT_EQ(moveFound, (std::vector<int>{5, 5, 5}));
    if (const char* shot = std::getenv("VRK_BOARD_MARKS_SHOT")) {
        panel_.resize(900, 260);
        panel_.grab().save(QString::fromLocal8Bit(shot));
    }
}

}  // namespace
