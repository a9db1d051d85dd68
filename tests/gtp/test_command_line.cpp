#include "gtp/CommandLine.h"

#include <gtest/gtest.h>

namespace {

struct TSplitCase {
    const char* Name;
    const char* Line;
    std::vector<std::string> Words;
};

class SplitCommandLineTest : public testing::TestWithParam<TSplitCase> {};

TEST_P(SplitCommandLineTest, SplitsLikeAShellWithoutExpanding)
{
    const TSplitCase& c = GetParam();
    EXPECT_EQ(SplitCommandLine(c.Line), c.Words);
    // What JoinCommandLine makes of the words splits into the same words.
    EXPECT_EQ(SplitCommandLine(JoinCommandLine(c.Words)), c.Words);
}

const TSplitCase SplitCases[] = {
    {"Plain", "gnugo --mode gtp --level 1", {"gnugo", "--mode", "gtp", "--level", "1"}},
    {"RunsOfBlanks", "  katago\tgtp   -model  m.bin.gz ", {"katago", "gtp", "-model", "m.bin.gz"}},
    {"SingleQuotes", "leelaz -w '/home/a b/net.gz'", {"leelaz", "-w", "/home/a b/net.gz"}},
    {"DoubleQuotesWithEscapes", R"(e "a \"b\" \\ \$HOME \x")", {"e", R"(a "b" \ $HOME \x)"}},
    {"BackslashOutsideQuotes", R"(e a\ b c\'d)", {"e", "a b", "c'd"}},
    {"QuotesJoinAWord", R"(e pre'mid dle'"post")", {"e", "premid dlepost"}},
    {"EmptyQuotedWord", "e '' x", {"e", "", "x"}},
    // No shell: these are words for the program, never run.
    {"ShellSignsStayWords", "e ; rm -rf x | y > z $(w) `v`", {"e", ";", "rm", "-rf", "x", "|", "y", ">", "z", "$(w)", "`v`"}},
};

INSTANTIATE_TEST_SUITE_P(Lines, SplitCommandLineTest, testing::ValuesIn(SplitCases),
                         [](const testing::TestParamInfo<TSplitCase>& info) {
                             return std::string(info.param.Name);
                         });

TEST(SplitCommandLine, RefusesWhatCannotBeSplit)
{
    for (const char* line : {"e 'open", "e \"open", "e trailing\\", "", "   \t "}) {
        EXPECT_THROW(SplitCommandLine(line), TCommandLineError) << line;
    }
}

TEST(FindProgram, FindsProgramsOnThePathAndNothingForUnknownNames)
{
    EXPECT_EQ(FindProgram("sh").substr(FindProgram("sh").size() - 3), "/sh");
    EXPECT_EQ(FindProgram("no-such-program-vrk"), "");
    EXPECT_EQ(FindProgram(""), "");
}

}  // namespace
