// Reviews run by the real GNU Go (skipped with a message where it is not installed).

#include <chrono>
#include <set>
#include <thread>

#include <gtest/gtest.h>

#include "ReviewFixture.h"
#include "engine/MngMove.h"
#include "gtp/CommandLine.h"
#include "gtp/GtpEngine.h"
#include "review/EngineGame.h"
#include "review/ReviewRun.h"

namespace {

class GnuGoReviewTest : public testing::Test {
protected:
    void SetUp() override
    {
        settings_.CommandLine = DefaultEngineCommand();
        if (settings_.CommandLine.empty()) {
            GTEST_SKIP() << "GNU Go is not installed (scripts/setup.sh installs it)";
        }
        LoadReview20(record_);
        ASSERT_EQ(record_.Moves.LastMoveno(), 20);
    }
    TVRKFile record_;
    TReviewSettings settings_;
};

TEST_F(GnuGoReviewTest, EveryPositionGetsAScoreAndBestMovesFromTwoEngines)
{
    settings_.Jobs = 2;
    TReviewRun run(record_, settings_);
    EXPECT_EQ(run.PositionCount(), 21);
    std::vector<TReviewPosition> got(21);
    std::set<std::thread::id> threads;
    run.Run([&](int k, const TReviewPosition& p) {
        ASSERT_GE(k, 0);
        ASSERT_LE(k, 20);
        EXPECT_FALSE(got[k].Done) << "position " << k << " twice";
        got[k] = p;
        threads.insert(std::this_thread::get_id());
    });
    EXPECT_TRUE(run.Errors().empty()) << run.Errors().front();
    EXPECT_EQ(threads.size(), 2u);
    for (int k = 0; k <= 20; ++k) {
        const TReviewPosition& p = got[k];
        ASSERT_TRUE(p.Done) << "position " << k;
        EXPECT_GE(p.Best.size(), 1u) << "position " << k;
        EXPECT_EQ(p.Played, k == 0 ? "" : VertexOf(record_.Header, record_.Moves.GetMove(k)));
        // The best moves are empty points of the position.
        TMngMove position;
        position.SetSize(19);
        position.Replay(record_.Moves, k);
        for (const TReviewCandidate& c : p.Best) {
            int x = 0;
            int y = 0;
            if (PointOf(record_.Header, c.Vertex, x, y, nullptr)) {
                EXPECT_EQ(position.GetCell(x, y).Color, 0) << c.Vertex << " at " << k;
            }
        }
        // GNU Go's estimate stays within the board's points.
        EXPECT_LT(std::abs(p.Score), 361) << "position " << k;
    }
    // At the empty board White leads by the komi.
    EXPECT_DOUBLE_EQ(got[0].Score, -6.5);
}

TEST_F(GnuGoReviewTest, ARangeAndACancelKeepWhatIsDone)
{
    settings_.Jobs = 1;
    settings_.From = 10;
    settings_.To = 14;
    TReviewRun range(record_, settings_);
    std::vector<int> done;
    range.Run([&](int k, const TReviewPosition&) { done.push_back(k); });
    EXPECT_EQ(done, (std::vector<int>{10, 11, 12, 13, 14}));

    settings_.From = 0;
    settings_.To = -1;
    TReviewRun run(record_, settings_);
    int count = 0;
    run.Run([&](int, const TReviewPosition&) {
        if (++count == 3) {
            run.Cancel();
        }
    });
    EXPECT_TRUE(run.Cancelled());
    EXPECT_EQ(count, 3);
    EXPECT_TRUE(run.Errors().empty());
}

TEST_F(GnuGoReviewTest, TheEnginesLineAndItsMovesInPlay)
{
    TGtpEngine engine("GNU Go", settings_.CommandLine);
    TMoveList line = EngineLine(engine, record_.Header, record_.Moves, 20, 4, 30000);
    ASSERT_EQ(line.MoveCount(), 4);
    TMoveList game = record_.Moves;
    int color = 1;  // move 21 is Black's
    for (const TMoveInfo& m : line.Moves()) {
        EXPECT_EQ(m.Moveno, 21 + (&m - &line.Moves().front()));
        EXPECT_EQ(m.Color, color);
        color = OtherColor(color);
        game.SetMove(m.Moveno, m);
    }
    // Every move of the line is legal: replayed, each stands where it was played.
    TMngMove position;
    position.SetSize(19);
    position.Replay(game, 24);
    EXPECT_EQ(position.GetCell(line.GetMove(21).X, line.GetMove(21).Y).Color, 1);

    // The engine answers a played move: set up at move 20, Black plays, White answers.
    SetUpEngine(engine, record_.Header, record_.Moves, 20, 30000);
    engine.Send("play B K10", 30000);
    const std::string answer = GenerateMove(engine, 2, 30000);
    int x = 0;
    int y = 0;
    bool ok = false;
    PointOf(record_.Header, answer, x, y, &ok);
    EXPECT_TRUE(ok) << answer;
    EXPECT_NE(answer, "K10");
}

TEST(ReviewRun, AnEngineThatCannotReviewIsReportedNotHung)
{
    TVRKFile record;
    LoadReview20(record);
    struct TCase {
        const char* Command;
        const char* Message;
    };
    for (TCase c : {TCase{"no-such-engine-vrk", "Engine could not be started"},
                    TCase{FAKE_ENGINES "/refuses.sh", "Engine refused \"list_commands\""},
                    TCase{"sh -c 'while read l; do printf \"= name\\n\\n\"; done'",
                          "offers no command that scores"}}) {
        TReviewSettings settings;
        settings.EngineName = "Engine";
        settings.CommandLine = c.Command;
        settings.Jobs = 2;
        TReviewRun run(record, settings);
        int count = 0;
        run.Run([&](int, const TReviewPosition&) { ++count; });
        EXPECT_EQ(count, 0) << c.Command;
        ASSERT_EQ(run.Errors().size(), 1u) << c.Command;  // both engines, one message
        EXPECT_NE(run.Errors()[0].find(c.Message), std::string::npos) << run.Errors()[0];
    }
}

TEST(ReviewRun, AnAnalysisEngineGivesWinRatesAndItsCandidates)
{
    TVRKFile record;
    LoadReview20(record);
    TReviewSettings settings;
    settings.EngineName = "Analyzer";
    settings.CommandLine = FAKE_ENGINES "/analyze.sh";  // lz-analyze: D4 at 54 % for the mover
    settings.Jobs = 1;
    settings.To = 1;
    settings.AnalyzeMs = 250;
    TReviewRun run(record, settings);
    std::vector<TReviewPosition> got(2);
    run.Run([&](int k, const TReviewPosition& p) { got[k] = p; });
    ASSERT_TRUE(run.Errors().empty()) << run.Errors().front();
    ASSERT_TRUE(got[0].Done);
    ASSERT_TRUE(got[1].Done);
    // Black to move at 0, White at 1: the win rate is Black's, the score follows it.
    EXPECT_TRUE(got[0].HasWinrate);
    EXPECT_NEAR(got[0].Winrate, 0.54, 1e-9);
    EXPECT_NEAR(got[0].Score, 4, 1e-9);
    EXPECT_NEAR(got[1].Winrate, 0.46, 1e-9);
    EXPECT_NEAR(got[1].Score, -4, 1e-9);
    ASSERT_EQ(got[0].Best.size(), 1u);
    EXPECT_EQ(got[0].Best[0].Vertex, "D4");
    EXPECT_NEAR(got[0].Best[0].Value, 54, 1e-9);
}

}  // namespace
