// vrktool index and search, run as the program, on folders whose names hold Japanese,
// blanks and quotes (passed as they are, without a shell).
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include "tests/library/LibraryFixture.h"

extern char** environ;

namespace {

struct TRun {
    int ExitCode = -1;
    std::string Out;
    std::string Err;
};

TRun Vrktool(const TScratchDir& dir, std::vector<std::string> args)
{
    const std::string out = (dir / "stdout").string();
    const std::string err = (dir / "stderr").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    args.insert(args.begin(), VRKTOOL);
    std::vector<char*> argv;
    for (std::string& a : args) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    TRun run;
    if (posix_spawn(&pid, VRKTOOL, &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        run.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    run.Out = ReadBytes(out);
    run.Err = ReadBytes(err);
    return run;
}

class VrktoolLibrary : public ::testing::Test {
protected:
    void SetUp() override
    {
        WriteGame(lib_ / "shusaku.vrk", {"Honinbo Shusaku", "Gennan Inseki", "1846/09/11", "Ear-reddening",
                                         "a 50% chance", "B", "C", 40});
        WriteGame(lib_ / "sub" / "go.sgf", {"Go Seigen", "Kitani Minoru", "1933/10/16", "Shinfuseki",
                                            "new", "W", "C", 30});
        WriteBytes(lib_ / "broken.sgf", "no game here");
    }
    std::string Lib() const { return lib_.string(); }

    TLanguage english_{"English"};
    TScratchDir dir_;
    const std::filesystem::path lib_ = dir_ / "日本 'q\" lib";
    const std::string db_ = (dir_ / "index.db").string();
};

TEST_F(VrktoolLibrary, IndexSummarisesAndSearchPrintsOneLinePerGame)
{
    const TRun index = Vrktool(dir_, {"index", Lib(), "--db", db_});
    EXPECT_EQ(index.ExitCode, 0) << index.Err;
    EXPECT_EQ(index.Out, "indexed 3 files: 3 added, 0 updated, 0 unchanged, 0 removed, 1 not loaded\n");
    // No progress when stderr is not a terminal: only the file that did not load.
    EXPECT_NE(index.Err.find(Lib() + "/broken.sgf"), std::string::npos) << index.Err;
    EXPECT_EQ(std::count(index.Err.begin(), index.Err.end(), '\n'), 1) << index.Err;

    const TRun again = Vrktool(dir_, {"index", Lib(), "--db", db_});
    EXPECT_EQ(again.Out, "indexed 3 files: 0 added, 0 updated, 3 unchanged, 0 removed, 0 not loaded\n");

    struct {
        std::vector<std::string> Args;
        std::string Out;
    } cases[] = {
        {{"--player", "shusaku"},
         Lib() + "/shusaku.vrk\t1846-09-11\tHoninbo Shusaku - Gennan Inseki\tBlack won by resign\n"},
        {{"--text", "50%"},
         Lib() + "/shusaku.vrk\t1846-09-11\tHoninbo Shusaku - Gennan Inseki\tBlack won by resign\n"},
        {{"--from", "1900", "--to", "1933-10"},
         Lib() + "/sub/go.sgf\t1933-10-16\tGo Seigen - Kitani Minoru\tWhite won by resign\n"},
        {{"--player", "Seigen", "--to", "1900"}, ""},
        {{"--text", "'; DROP TABLE games; --"}, ""},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"search", "--db", db_};
        args.insert(args.end(), c.Args.begin(), c.Args.end());
        const TRun run = Vrktool(dir_, args);
        EXPECT_EQ(run.ExitCode, 0) << c.Args.front() << run.Err;
        EXPECT_EQ(run.Out, c.Out) << c.Args.front() << " " << c.Args.back();
    }
    // Every game of the index, the one that did not load with its error.
    const TRun all = Vrktool(dir_, {"search", "--db", db_});
    EXPECT_EQ(std::count(all.Out.begin(), all.Out.end(), '\n'), 3);
    EXPECT_NE(all.Out.find("\tnot loaded: "), std::string::npos);
}

TEST_F(VrktoolLibrary, TheEventAndGameCommentOfAnSgfFileAreFound)
{
    WriteBytes(lib_ / "event.sgf",
               "(;SZ[9]PB[Kuro]PW[Shiro]EV[Oteai spring]RO[3]GC[played by mail];B[ee])");
    const TRun index = Vrktool(dir_, {"index", Lib(), "--db", db_});
    ASSERT_EQ(index.ExitCode, 0) << index.Err;
    for (const std::string words : {"oteai", "Spring", "mail"}) {
        const TRun run = Vrktool(dir_, {"search", "--db", db_, "--text", words});
        EXPECT_EQ(run.Out, Lib() + "/event.sgf\t\tKuro - Shiro\tUnknown result \n") << words;
    }
}

TEST_F(VrktoolLibrary, SearchPrintsJson)
{
    Vrktool(dir_, {"index", Lib(), "--db", db_});
    const TRun run = Vrktool(dir_, {"search", "--player", "Kitani", "--json", "--db", db_});
    EXPECT_EQ(run.ExitCode, 0);
    EXPECT_EQ(run.Out, "{\"count\": 1, \"games\": [{\"path\": \"" + Lib().substr(0, Lib().size() - 6) +
                           "q\\\" lib/sub/go.sgf\", \"format\": \"sgf\", \"date\": \"1933-10-16\", "
                           "\"black\": \"Go Seigen\", \"blackRank\": \"\", \"white\": \"Kitani Minoru\", "
                           "\"whiteRank\": \"\", \"result\": \"White won by resign\", \"winner\": \"W\", "
                           "\"moves\": 30, \"title\": \"Shinfuseki\", \"event\": \"\", \"place\": \"\", "
                           "\"error\": \"\"}]}\n");
}

// Both games of the fixture play the same moves (the SGF one stored with its rows from the
// bottom): a position or a corner of one is found in both, at the same move.
TEST_F(VrktoolLibrary, PositionAndPatternSearchPrintGamesAndContinuations)
{
    Vrktool(dir_, {"index", Lib(), "--db", db_});
    const std::string shusaku = Lib() + "/shusaku.vrk";
    const TRun position = Vrktool(dir_, {"search", "--position", shusaku, "--move", "10", "--db", db_});
    EXPECT_EQ(position.ExitCode, 0) << position.Err;
    // The games come in the order the indexer stored them, which its threads decide.
    const std::string shusakuLine = shusaku + "\t10\tHoninbo Shusaku - Gennan Inseki\tBlack won by resign\n";
    const std::string goLine = Lib() + "/sub/go.sgf\t10\tGo Seigen - Kitani Minoru\tWhite won by resign\n";
    const std::string next = "next\tA\tB8\tBlack\t2 games\tBlack won 1 of 2 (50%)\n";
    EXPECT_TRUE(position.Out == shusakuLine + goLine + next || position.Out == goLine + shusakuLine + next)
        << position.Out;

    // The corner A1:G7 after move 12 is as it was after move 9, the last move played there;
    // move 14 is the next one in it.
    const TRun pattern = Vrktool(dir_, {"search", "--pattern", shusaku, "--move", "12", "--area", "a1:g7",
                                        "--json", "--db", db_});
    EXPECT_EQ(pattern.ExitCode, 0) << pattern.Err;
    EXPECT_NE(pattern.Out.find("{\"count\": 2, \"searched\": 2, \"games\": [{\"path\": "), std::string::npos)
        << pattern.Out;
    EXPECT_EQ(std::count(pattern.Out.begin(), pattern.Out.end() - 1, '\n'), 0) << pattern.Out;
    EXPECT_NE(pattern.Out.find("\"move\": 9, \"swapped\": false, \"next\": \"D3\", \"nextMove\": 14}, "),
              std::string::npos)
        << pattern.Out;
    EXPECT_NE(pattern.Out.find("\"continuations\": [{\"letter\": \"A\", \"point\": \"D3\", \"color\": \"W\", "
                               "\"count\": 2, \"blackWins\": 1, \"whiteWins\": 1}]}\n"),
              std::string::npos)
        << pattern.Out;

    struct {
        std::vector<std::string> Args;
        std::string ErrPart;
    } wrong[] = {
        {{"--pattern", shusaku}, "needs --area"},
        {{"--pattern", shusaku, "--area", "A1-F6"}, "not an area"},
        {{"--pattern", shusaku, "--area", "A1:Z6"}, "not an area"},
        {{"--pattern", shusaku, "--area", "A1:F6", "--any", "Q99"}, "not a point"},
        {{"--position", shusaku, "--area", "A1:F6"}, "belong to --pattern"},
        {{"--position", shusaku, "--move", "41"}, "no move 41"},
    };
    for (const auto& c : wrong) {
        std::vector<std::string> args = {"search", "--db", db_};
        args.insert(args.end(), c.Args.begin(), c.Args.end());
        const TRun run = Vrktool(dir_, args);
        EXPECT_EQ(run.ExitCode, 2) << c.Args.back();
        EXPECT_NE(run.Err.find(c.ErrPart), std::string::npos) << run.Err;
    }
}

TEST_F(VrktoolLibrary, WrongUseAndMissingFoldersAreReported)
{
    struct {
        std::vector<std::string> Args;
        int ExitCode;
        std::string ErrPart;
    } cases[] = {
        {{"index"}, 2, "missing DIR"},
        {{"index", "--db"}, 2, "missing value"},
        {{"index", "--fast", "x"}, 2, "unknown option"},
        {{"index", (dir_ / "missing").string(), "--db", db_}, 1, (dir_ / "missing").string()},
        {{"search", "--from", "yesterday", "--db", db_}, 2, "not a date"},
        {{"search", "extra", "--db", db_}, 2, "unexpected argument"},
    };
    for (const auto& c : cases) {
        const TRun run = Vrktool(dir_, c.Args);
        EXPECT_EQ(run.ExitCode, c.ExitCode) << c.Args.back();
        EXPECT_EQ(run.Out, "") << c.Args.back();
        EXPECT_NE(run.Err.find(c.ErrPart), std::string::npos) << run.Err;
        EXPECT_EQ(std::count(run.Err.begin(), run.Err.end(), '\n'), 1) << run.Err;
    }
    // A link planted at the index path is refused, and nothing is written through it.
    const std::string link = (dir_ / "planted.db").string();
    WriteBytes(dir_ / "victim", "keep");
    std::filesystem::create_symlink(dir_ / "victim", link);
    const TRun run = Vrktool(dir_, {"index", Lib(), "--db", link});
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_NE(run.Err.find("symbolic link"), std::string::npos) << run.Err;
    EXPECT_EQ(ReadBytes(dir_ / "victim"), "keep");
}

}  // namespace
