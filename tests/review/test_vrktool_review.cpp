// vrktool review, run as the program on a 20-move game with GNU Go.

#include <cstdio>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include "ReviewFixture.h"
#include "gtp/CommandLine.h"
#include "record/VrkFiles.h"
#include "review/Review.h"

namespace {

struct TResult {
    int Status = -1;
    std::string Out;
};

TResult RunTool(const std::string& arguments)
{
    TResult r;
    FILE* pipe = popen((std::string(VRKTOOL) + " " + arguments + " 2>/dev/null").c_str(), "r");
    char buffer[4096];
    size_t n = 0;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        r.Out.append(buffer, n);
    }
    int status = pclose(pipe);
    r.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

TEST(VrktoolReview, WritesTheReviewedRecordInBothFormatsAndPrintsTheMistakes)
{
    if (DefaultEngineCommand().empty()) {
        GTEST_SKIP() << "GNU Go is not installed (scripts/setup.sh installs it)";
    }
    TTempFile game(".sgf", Review20Sgf());
    TTempFile sgf(".sgf", "");
    TTempFile native(".vrk", "");
    TResult json = RunTool("review " + game.Name() + " --jobs 2 --json -o " + sgf.Name());
    ASSERT_EQ(json.Status, 0) << json.Out;
    EXPECT_EQ(json.Out.rfind("{\"engine\": \"GNU Go\", \"positions\": 21, \"reviewed\": 21", 0), 0u)
        << json.Out;
    EXPECT_NE(json.Out.find("\"mistakes\": ["), std::string::npos);

    // The SGF output, reviewed again for a range into a native record, keeps the review.
    TResult lines = RunTool("review " + sgf.Name() + " --from 18 --to 20 --threshold 0.1 -o " + native.Name());
    ASSERT_EQ(lines.Status, 0);
    TVRKFile fromSgf;
    fromSgf.LoadRecord(sgf.Name());
    TVRKFile fromNative;
    fromNative.LoadRecord(native.Name());
    TReview a = ReadReview(fromSgf);
    TReview b = ReadReview(fromNative);
    ASSERT_EQ(a.Positions.size(), 21u);
    ASSERT_EQ(b.Positions.size(), 21u);
    EXPECT_EQ(a.DoneCount(), 21);
    EXPECT_EQ(b.DoneCount(), 21);
    for (int k = 0; k < 18; ++k) {
        EXPECT_EQ(a.Positions[k], b.Positions[k]) << "position " << k;
    }
    // Each printed line names a move, its player and vertex, the loss and the engine's move.
    size_t count = 0;
    for (size_t at = 0; at < lines.Out.size(); at = lines.Out.find('\n', at) + 1) {
        EXPECT_EQ(lines.Out.compare(at, 5, "move "), 0) << lines.Out;
        EXPECT_NE(lines.Out.find("\tloses ", at), std::string::npos);
        ++count;
    }
    // The review read back from the SGF file is continued, so the mistakes are the whole
    // game's: at least the range's own, never more than the game's moves.
    EXPECT_GE(count, 1u);
    EXPECT_LE(count, 20u);
}

TEST(VrktoolReview, UsageErrorsAndAnEngineThatDoesNotStart)
{
    TTempFile game(".sgf", Review20Sgf());
    EXPECT_EQ(RunTool("review").Status, 2);
    EXPECT_EQ(RunTool("review " + game.Name() + " --jobs 0").Status, 2);
    EXPECT_EQ(RunTool("review " + game.Name() + " --from 5 --to 2").Status, 2);
    EXPECT_EQ(RunTool("review " + game.Name() + " --engine \"'unclosed\"").Status, 2);
    EXPECT_EQ(RunTool("review " + game.Name() + " --engine no-such-engine-vrk").Status, 1);
}

}  // namespace
