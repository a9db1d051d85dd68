#include "gtp/GtpEngine.h"

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "gtp/CommandLine.h"

namespace {

std::string FakeEngine(const char* script)
{
    return std::string(FAKE_ENGINES) + "/" + script;
}

class GnuGoTest : public testing::Test {
protected:
    void SetUp() override
    {
        command_ = DefaultEngineCommand();
        if (command_.empty()) {
            GTEST_SKIP() << "GNU Go is not installed (scripts/setup.sh installs it)";
        }
    }
    std::string command_;
};

TEST_F(GnuGoTest, HandshakeLearnsTheCommandsAndAnswersArePlainText)
{
    TGtpEngine engine("GNU Go", command_);
    EXPECT_TRUE(engine.Supports("estimate_score"));
    EXPECT_TRUE(engine.Supports("top_moves_black"));
    EXPECT_FALSE(engine.Supports("kata-analyze"));
    EXPECT_EQ(engine.Send("protocol_version", 5000), "2");
    engine.Send("boardsize 9", 5000);
    engine.Send("clear_board", 5000);
    engine.Send("play B E5", 5000);
    engine.Send("play W C3", 5000);
    // A multi-line answer comes back whole, its lines joined.
    std::string board = engine.Send("showboard", 5000);
    EXPECT_NE(board.find('\n'), std::string::npos);
    EXPECT_NE(board.find("A B C D E F G H J"), std::string::npos);
    EXPECT_EQ(engine.Send("list_stones black", 5000), "E5");
}

TEST_F(GnuGoTest, AnIllegalMoveIsRefusedAndTheEngineStaysUsable)
{
    TGtpEngine engine("GNU Go", command_);
    engine.Send("boardsize 9", 5000);
    engine.Send("play B E5", 5000);
    try {
        engine.Send("play W E5", 5000);
        FAIL() << "a move on a stone was accepted";
    } catch (const TGtpError& e) {
        EXPECT_EQ(e.Kind, TGtpFailure::Refused);
        EXPECT_NE(std::string(e.what()).find("GNU Go refused \"play W E5\": illegal move"),
                  std::string::npos)
            << e.what();
    }
    EXPECT_TRUE(engine.Alive());
    EXPECT_EQ(engine.Send("list_stones black", 5000), "E5");
}

// An engine that fails in each of the ways a user meets: the message names the engine, says
// what happened and shows what the engine said on its standard error.
struct TBrokenCase {
    const char* Name;
    std::string Command;
    TGtpFailure Kind;
    std::vector<std::string> MessageParts;
};

class BrokenEngineTest : public testing::TestWithParam<TBrokenCase> {};

TEST_P(BrokenEngineTest, StartFailsWithAClearMessageWithinItsLimit)
{
    const TBrokenCase& c = GetParam();
    auto start = std::chrono::steady_clock::now();
    try {
        TGtpEngine engine("Test Engine", c.Command, 700);
        FAIL() << "the engine started";
    } catch (const TGtpError& e) {
        EXPECT_EQ(e.Kind, c.Kind) << e.what();
        for (const std::string& part : c.MessageParts) {
            EXPECT_NE(std::string(e.what()).find(part), std::string::npos)
                << "\"" << part << "\" is missing from: " << e.what();
        }
    }
    // The limit is 0.7 s; ending the engine may take a little longer, never seconds.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

const TBrokenCase BrokenCases[] = {
    {"NotFound", "no-such-engine-vrk --gtp", TGtpFailure::NotStarted,
     {"Test Engine could not be started", "no-such-engine-vrk was not found"}},
    {"NotAProgram", FakeEngine("README-not-there"), TGtpFailure::NotStarted,
     {"Test Engine could not be started"}},
    {"ExitsAtOnce", FakeEngine("exits.sh"), TGtpFailure::Exited,
     {"Test Engine exited at once (exit status 3)", "error: cannot open model file",
      "loading the network"}},
    {"AnswersQuestionMarks", FakeEngine("refuses.sh"), TGtpFailure::Refused,
     {"Test Engine refused \"list_commands\": unknown command", "GTP engine"}},
    {"NeverAnswers", FakeEngine("silent.sh"), TGtpFailure::TimedOut,
     {"Test Engine did not answer \"list_commands\" within 0.7 s", "thinking forever"}},
    {"UnclosedQuote", "gnugo '--mode gtp", TGtpFailure::BadCommandLine,
     {"Test Engine: the command line has an unclosed single quote"}},
};

INSTANTIATE_TEST_SUITE_P(Engines, BrokenEngineTest, testing::ValuesIn(BrokenCases),
                         [](const testing::TestParamInfo<TBrokenCase>& info) {
                             return std::string(info.param.Name);
                         });

TEST(GtpEngine, AnEngineThatDiesDuringACommandIsReportedAndStaysDead)
{
    TGtpEngine engine("Shell", "sh -c 'read a; printf \"= a b\\n\\n\"; read b; echo dying >&2; exit 7'");
    // sh answered list_commands with two words; the next command finds it gone.
    EXPECT_TRUE(engine.Supports("a b"));
    try {
        engine.Send("genmove b", 2000);
        FAIL() << "a dead engine answered";
    } catch (const TGtpError& e) {
        EXPECT_EQ(e.Kind, TGtpFailure::Exited);
        EXPECT_NE(std::string(e.what()).find("Shell exited during \"genmove b\" (exit status 7)"),
                  std::string::npos)
            << e.what();
        EXPECT_NE(std::string(e.what()).find("dying"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(engine.Alive());
    EXPECT_THROW(engine.Send("name", 1000), TGtpError);
}

TEST(GtpEngine, InterruptEndsACommandThatWouldWaitLong)
{
    TGtpEngine engine("Shell", "sh -c 'printf \"= x\\n\\n\"; exec sleep 60'", 2000);
    std::thread stopper([&engine] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        engine.Interrupt();
    });
    auto start = std::chrono::steady_clock::now();
    try {
        engine.Send("genmove b", 60000);
        FAIL() << "the command was not interrupted";
    } catch (const TGtpError& e) {
        EXPECT_EQ(e.Kind, TGtpFailure::Cancelled) << e.what();
    }
    stopper.join();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_FALSE(engine.Alive());
}

TEST(GtpEngine, StreamHandsOnReportsAndLeavesTheEngineReady)
{
    TGtpEngine engine("Analyzer", FakeEngine("analyze.sh"));
    ASSERT_TRUE(engine.Supports("lz-analyze"));
    std::vector<std::string> lines;
    engine.Stream("lz-analyze B 10", 450, 5000, [&lines](const std::string& line) {
        lines.push_back(line);
        return true;
    });
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0].substr(0, 14), "info move D4 v");
    // The stream was ended and its answer read: the next command gets its own answer.
    EXPECT_EQ(engine.Send("protocol_version", 5000), "2");
}

}  // namespace
