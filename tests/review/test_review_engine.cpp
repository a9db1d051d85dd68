// Reviews run by the real GNU Go (skipped with a message where it is not installed).

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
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
        // GNU Go's estimate stays within the board's points; the score after its own best
        // move is there to measure the next move against.
        EXPECT_LT(std::abs(p.Score), 361) << "position " << k;
        EXPECT_TRUE(p.HasBestScore) << "position " << k;
    }
    // At the empty board White leads by the komi.
    EXPECT_DOUBLE_EQ(got[0].Score, -6.5);

    // The candidates come best first; the game's next move is among them for most positions
    // (GNU Go values it, when it is not one of its best, as a last candidate), so that its
    // loss is measured by GNU Go's own values too: a first move on a corner point, one of
    // many of the same value, is no mistake, whatever the estimates after it say.
    int valued = 0;
    for (int k = 0; k < 20; ++k) {
        const auto& best = got[k].Best;
        for (size_t i = 1; i < best.size(); ++i) {
            EXPECT_LE(best[i].Value, best[i - 1].Value) << "position " << k;
        }
        const std::string next = VertexOf(record_.Header, record_.Moves.GetMove(k + 1));
        valued += std::any_of(best.begin(), best.end(),
                              [&next](const TReviewCandidate& c) { return c.Vertex == next; });
    }
    EXPECT_GE(valued, 10);
    EXPECT_LT(MoveLoss(got[0], got[1], 1), 2) << PositionText(got[0]) << " / " << PositionText(got[1]);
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

TEST_F(GnuGoReviewTest, AnOpponentAnswersEveryMoveAndCountsTheGameAtTheEnd)
{
    TEngineOpponent opponent("GNU Go", settings_.CommandLine);
    TMoveList game = record_.Moves;
    TMngMove position;
    position.SetSize(19);
    // The user's move: the first free point of a few on the third and fourth lines.
    auto userMove = [&](int n) {
        position.Replay(game, n - 1);
        for (const auto& p : {std::pair{3, 10}, {10, 17}, {17, 10}, {10, 3}, {4, 10}, {16, 10}}) {
            if (position.GetCell(p.first, p.second).Color == 0) {
                game.SetMove(n, MakeMove(p.first, p.second, 1, n, 0));
                return;
            }
        }
        FAIL() << "no free point";
    };
    // Black (the user) plays, White (the engine) answers on a free point: three rounds.
    for (int n = 21; n <= 25; n += 2) {
        userMove(n);
        const std::string answer = opponent.Answer(record_.Header, game, 2, 30000);
        int x = 0;
        int y = 0;
        ASSERT_TRUE(PointOf(record_.Header, answer, x, y, nullptr)) << answer;
        position.Replay(game, n);
        EXPECT_EQ(position.GetCell(x, y).Color, 0) << answer << " after move " << n;
        game.SetMove(n + 1, MakeMove(x, y, 2, n + 1, 0));
    }
    // Taken back to move 24 and another move 25 played: the engine answers in that position.
    const TMoveInfo taken = game.GetMove(25);
    game.SetMove(26, ClearMove());
    game.SetMove(25, ClearMove());
    position.Replay(game, 24);
    for (int x = 4; x <= 16; ++x) {
        if (position.GetCell(x, 16).Color == 0 && x != taken.X) {
            game.SetMove(25, MakeMove(x, 16, 1, 25, 0));
            break;
        }
    }
    const std::string again = opponent.Answer(record_.Header, game, 2, 30000);
    int x = 0;
    int y = 0;
    ASSERT_TRUE(PointOf(record_.Header, again, x, y, nullptr)) << again;
    position.Replay(game, 25);
    EXPECT_EQ(position.GetCell(x, y).Color, 0) << again;
    // A game on a small board (GNU Go counts an unfinished 19x19 game for a minute): one
    // move each, then both pass, and the engine counts the game.
    TVRKHeader small = record_.Header;
    small.Size = 9;
    TMoveList game9;
    game9.SetMove(1, MakeMove(5, 5, 1, 1, 0));
    ASSERT_TRUE(PointOf(small, opponent.Answer(small, game9, 2, 30000), x, y, nullptr));
    game9.SetMove(2, MakeMove(x, y, 2, 2, 0));
    game9.SetMove(3, MakePass(1, 3, 0));
    game9.SetMove(4, MakePass(2, 4, 0));
    double lead = 0;
    const std::string score = opponent.FinalScore(small, game9, 60000);
    EXPECT_TRUE(ParseScoreText(score, lead)) << score;
}

TEST(EngineOpponent, TellsTheEngineOnlyTheNewMovesUnlessOneWasTakenBack)
{
    TVRKFile record;
    LoadReview20(record);
    TTempFile log(".log", "");
    TEngineOpponent opponent("Recorder", std::string(FAKE_ENGINES "/recorder.sh ") + log.Name());
    auto commands = [&log] {
        std::ifstream in(log.Name());
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) {
            if (line != "list_commands") {
                lines.push_back(line);
            }
        }
        std::ofstream(log.Name(), std::ios::trunc);
        return lines;
    };
    TMoveList game = record.Moves;
    EXPECT_EQ(opponent.Answer(record.Header, game, 1, 5000), "PASS");
    std::vector<std::string> first = commands();
    ASSERT_EQ(first.size(), 24u);  // boardsize, clear_board, komi, 20 moves, genmove
    EXPECT_EQ(first[0], "boardsize 19");
    EXPECT_EQ(first[3], "play B Q16");
    EXPECT_EQ(first[23], "genmove B");

    // The engine's pass and the user's move: only the user's move is new to the engine.
    game.SetMove(21, MakePass(1, 21, 0));
    game.SetMove(22, MakeMove(10, 10, 2, 22, 0));
    EXPECT_EQ(opponent.Answer(record.Header, game, 1, 5000), "PASS");
    EXPECT_EQ(commands(), (std::vector<std::string>{"play W K10", "genmove B"}));

    // Moves taken back and another one played: the engine is set up again.
    game.SetMove(22, ClearMove());
    game.SetMove(21, ClearMove());
    game.SetMove(21, MakeMove(3, 17, 1, 21, 0));
    EXPECT_EQ(opponent.Answer(record.Header, game, 2, 5000), "PASS");
    std::vector<std::string> again = commands();
    ASSERT_EQ(again.size(), 25u);
    EXPECT_EQ(again[1], "clear_board");
    EXPECT_EQ(again[23], "play B " + VertexOf(record.Header, 3, 17));
    EXPECT_EQ(again[24], "genmove W");
    EXPECT_EQ(opponent.FinalScore(record.Header, game, 5000), "0");
}

TEST(EngineOpponent, InterruptEndsAMoveUnderWayAtOnce)
{
    TVRKFile record;
    LoadReview20(record);
    TEngineOpponent opponent("Silent", FAKE_ENGINES "/silent.sh");
    std::thread stopper([&opponent] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        opponent.Interrupt();
    });
    const auto start = std::chrono::steady_clock::now();
    try {
        opponent.Answer(record.Header, record.Moves, 1, 60000);
        ADD_FAILURE() << "no exception";
    } catch (const TGtpError& e) {
        EXPECT_EQ(e.Kind, TGtpFailure::Cancelled) << e.what();
    }
    stopper.join();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
    // Every later call fails at once.
    EXPECT_THROW(opponent.Answer(record.Header, record.Moves, 1, 60000), TGtpError);
}

}  // namespace
