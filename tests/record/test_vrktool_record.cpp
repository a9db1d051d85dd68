// vrktool dump, text and convert, run as the program itself.
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include <gtest/gtest.h>

#include "record/VrkFiles.h"
#include "tests/record/RecordTestUtil.h"

namespace {

const std::string Data = std::string(VRK_TEST_DATA) + "/record";

using TRun = TCommandRun;

// Runs vrktool with arguments (already quoted) in the folder of the record fixtures.
TRun Vrktool(const TScratchDir& dir, const std::string& arguments)
{
    return RunInFolder(Data, dir, std::string("'") + VRKTOOL + "' " + arguments);
}

size_t LineCount(const std::string& text)
{
    return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
}

}  // namespace

TEST(VrktoolRecord, DumpPrintsTheDocumentAsOneJsonObject)
{
    TLanguage english("English");
    TScratchDir dir;
    const TRun run = Vrktool(dir, "dump full.vrk");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, ReadBytes(Data + "/expected/full.dump.json"));
    EXPECT_EQ(LineCount(run.out), 1u);

    const TRun scrambled = Vrktool(dir, "dump scrambled-VRK.vrk");
    EXPECT_NE(scrambled.out.find("\"cryptNo\": 1234, \"textLength\": 462, \"readOnly\": true"),
              std::string::npos);
}

TEST(VrktoolRecord, TextWritesWhatSavingWrites)
{
    TLanguage japanese("Japanese");
    TScratchDir dir;
    for (const char* name : {"full.vrk", "scrambled-VRK2.vrk"}) {
        const TRun run = Vrktool(dir, std::string("text ") + name);
        EXPECT_EQ(run.exitCode, 0);
        TVRKFile record;
        ASSERT_TRUE(record.LoadRecord(Data + "/" + name));
        EXPECT_EQ(run.out, record.PlainText()) << name;
    }
}

TEST(VrktoolRecord, ConvertWritesANativeRecordOrSgf)
{
    TLanguage english("English");
    TScratchDir dir;
    const std::string native = (dir / "out.vrj").string();
    EXPECT_EQ(Vrktool(dir, "convert scrambled-VRK3.vrk '" + native + "'").exitCode, 0);
    TVRKFile record;
    ASSERT_TRUE(record.LoadRecord(Data + "/scrambled-VRK3.vrk"));
    EXPECT_EQ(ReadBytes(native), record.PlainText());

    const std::string sgf = (dir / "out.SGF").string();
    const TRun run = Vrktool(dir, "convert full.vrk '" + sgf + "'");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(ReadBytes(sgf).substr(0, 2), "(;");
}

TEST(VrktoolRecord, ErrorsAndUsage)
{
    TScratchDir dir;
    struct Case {
        std::string arguments;
        int exitCode;
        const char* message;
    };
    const std::string target = (dir / "never.vrk").string();
    const Case cases[] = {
        {"dump", 2, "vrktool: missing arguments (usage: vrktool dump FILE)\n"},
        {"text a b", 2, "vrktool: too many arguments (usage: vrktool text FILE)\n"},
        {"dump missing.vrk", 1, "vrktool: cannot read 'missing.vrk': No such file or directory\n"},
        {"convert missing.vrk '" + target + "'", 1,
         "vrktool: cannot read 'missing.vrk': No such file or directory\n"},
        {"convert full.vrk '" + (dir / "no" / "x.vrk").string() + "'", 1, nullptr},
        {"convert full.vrk '" + dir.Path().string() + "'", 1, nullptr},
    };
    for (const Case& c : cases) {
        const TRun run = Vrktool(dir, c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.arguments;
        EXPECT_EQ(run.out, "") << c.arguments;
        EXPECT_EQ(LineCount(run.err), 1u) << c.arguments;
        if (c.message != nullptr) {
            EXPECT_EQ(run.err, c.message);
        } else {
            EXPECT_EQ(run.err.rfind("vrktool: cannot write '", 0), 0u) << run.err;
        }
    }
    EXPECT_FALSE(std::filesystem::exists(target));
    // Nothing but the captured output is left in the folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()),
                            std::filesystem::directory_iterator()),
              2);
}

// Every command's --help is its section of the command-line contract, and that section
// shows every form the program itself lists for the command.
TEST(VrktoolRecord, EveryCommandHelpIsItsPartOfTheContract)
{
    TScratchDir dir;
    const TRun overview = Vrktool(dir, "--help");
    ASSERT_EQ(overview.exitCode, 0);
    std::istringstream lines(overview.out);
    std::string line;
    int commands = 0;
    while (std::getline(lines, line)) {
        const std::string prefix = "  vrktool ";
        if (line.rfind(prefix, 0) != 0 || line.compare(prefix.size(), 1, "-") == 0) {
            continue;
        }
        const std::string usage = line.substr(prefix.size());
        const std::string name = usage.substr(0, usage.find(' '));
        const TRun help = Vrktool(dir, name + " --help");
        EXPECT_EQ(help.exitCode, 0) << name;
        EXPECT_EQ(help.err, "") << name;
        EXPECT_EQ(help.out.rfind("vrktool " + name + "\n", 0), 0u) << help.out;
        EXPECT_NE(help.out.find("vrktool " + usage), std::string::npos)
            << "the contract's section of " << name << " lacks the form: " << usage;
        ++commands;
    }
    EXPECT_GE(commands, 8);
}

TEST(VrktoolRecord, DevicesAndFifosAreRefusedWithoutWaiting)
{
    TScratchDir dir;
    ASSERT_EQ(::mkfifo((dir / "pipe.vrk").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo((dir / "pipe.sgf").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", dir / "zero.vrk");
    const struct {
        std::string File;
        const char* Reason;
    } cases[] = {
        {(dir / "pipe.vrk").string(), "not a regular file (it is a FIFO)"},
        {(dir / "pipe.sgf").string(), "not a regular file (it is a FIFO)"},
        {(dir / "zero.vrk").string(), "not a regular file (it is a character device)"},
        {"/dev/zero", "not a regular file (it is a character device)"},
    };
    for (const auto& c : cases) {
        for (const char* command : {"dump", "text"}) {
            const TRun run = Vrktool(dir, std::string(command) + " '" + c.File + "'");
            EXPECT_EQ(run.exitCode, 1) << command << " " << c.File;
            EXPECT_EQ(run.out, "");
            EXPECT_EQ(run.err, "vrktool: cannot read '" + c.File + "': " + c.Reason + "\n");
        }
    }
}

// The game information the header has no key for, from SGF and through a native record.
TEST(VrktoolRecord, DumpShowsTheExtraGameInformation)
{
    TScratchDir dir;
    const std::string sgf =
        dir.File("info.sgf", "(;CA[UTF-8]EV[Meijin]RO[3]GC[a\nb]RU[NZ]PL[W];B[pd])");
    const std::string expected = "\"gameInfo\": {\"event\": \"Meijin\", \"round\": \"3\", "
                                 "\"gameComment\": \"a\\nb\", \"rules\": \"NZ\", "
                                 "\"timeLimit\": \"\", \"overtime\": \"\", \"source\": \"\", "
                                 "\"annotator\": \"\", \"user\": \"\", \"toPlay\": \"W\"}";
    const TRun fromSgf = Vrktool(dir, "dump '" + sgf + "'");
    EXPECT_NE(fromSgf.out.find(expected), std::string::npos) << fromSgf.out;
    const std::string native = (dir / "info.vrk").string();
    ASSERT_EQ(Vrktool(dir, "convert '" + sgf + "' '" + native + "'").exitCode, 0);
    const TRun fromNative = Vrktool(dir, "dump '" + native + "'");
    EXPECT_NE(fromNative.out.find(expected), std::string::npos) << fromNative.out;
}

// Characters that CP932 cannot hold: references in the native record, themselves in the
// dump and the exported SGF, and the import's warning says what older programs show.
TEST(VrktoolRecord, ShowsCharactersThatCp932CannotHoldAsThemselves)
{
    TScratchDir dir;
    const std::string sgf = dir.File("in.sgf", "(;CA[UTF-8]PB[이세돌]PW[Rémi];B[pd]C[围棋])");
    const TRun dump = Vrktool(dir, "dump '" + sgf + "'");
    EXPECT_EQ(dump.exitCode, 0);
    EXPECT_NE(dump.out.find("\"name\": \"이세돌\""), std::string::npos) << dump.out;
    EXPECT_NE(dump.out.find("\"name\": \"Rémi\""), std::string::npos);
    EXPECT_NE(dump.out.find("\"textLines\": [\"围棋\"]"), std::string::npos);
    EXPECT_NE(dump.err.find("older programs show as codes, such as &#xC774;"),
              std::string::npos)
        << dump.err;

    const TRun text = Vrktool(dir, "text '" + sgf + "'");
    EXPECT_NE(text.out.find("PlayerB=&#xC774;&#xC138;&#xB3CC;,"), std::string::npos);

    const std::string out = (dir / "out.sgf").string();
    ASSERT_EQ(Vrktool(dir, "convert '" + sgf + "' '" + out + "'").exitCode, 0);
    const std::string exported = ReadBytes(out);
    for (const char* part : {"PB[이세돌]", "PW[Rémi]", "C[围棋]"}) {
        EXPECT_NE(exported.find(part), std::string::npos) << part;
    }
}

// --game N picks a game of a collection on dump, board, render and print.
TEST(VrktoolRecord, GameOption)
{
    TLanguage english("English");
    TScratchDir dir;
    const std::string three = dir.File(
        "three.sgf", "(;GM[1]SZ[19]PB[First];B[aa])(;GM[1]SZ[19]PB[Second];B[bb];W[cc])"
                     "(;GM[1]SZ[9]PB[Third])");
    const TRun second = Vrktool(dir, "dump '" + three + "' --game 2");
    EXPECT_EQ(second.exitCode, 0) << second.err;
    EXPECT_EQ(second.err, "");
    EXPECT_NE(second.out.find("\"name\": \"Second\""), std::string::npos);
    EXPECT_NE(second.out.find("\"lastMoveno\": 2"), std::string::npos);
    const TRun board = Vrktool(dir, "board --game=3 '" + three + "'");
    EXPECT_EQ(board.exitCode, 0) << board.err;
    EXPECT_NE(board.out.find("\"size\": 9"), std::string::npos) << board.out;
    const TRun beyond = Vrktool(dir, "dump '" + three + "' --game 4");
    EXPECT_EQ(beyond.exitCode, 1);
    EXPECT_NE(beyond.err.find("holds 3 games; there is no game 4"), std::string::npos) << beyond.err;
    EXPECT_EQ(Vrktool(dir, "dump '" + three + "' --game 0").exitCode, 2);
    // Without it: the first game, and a warning that there are more.
    const TRun first = Vrktool(dir, "dump '" + three + "'");
    EXPECT_NE(first.out.find("\"name\": \"First\""), std::string::npos);
    EXPECT_NE(first.err.find("holds 3 games"), std::string::npos);
}

// --charset SET reads the record in that set on every command that reads one.
TEST(VrktoolRecord, CharsetOption)
{
    TLanguage english("English");
    TScratchDir dir;
    // Latin-9 text that names no set: guessed as another set, read right with the option.
    const std::string latin9 = dir.File("latin9.sgf", "(;GM[1]SZ[19]PB[\xA4uro \xBD" "uvre];B[pd])");
    const TRun guessed = Vrktool(dir, "dump '" + latin9 + "'");
    EXPECT_EQ(guessed.exitCode, 0);
    EXPECT_EQ(guessed.out.find("\"name\": \"€uro œuvre\""), std::string::npos) << guessed.out;
    for (const char* option : {"--charset ISO-8859-15", "--charset=Latin-9"}) {
        const TRun run = Vrktool(dir, "dump '" + latin9 + "' " + option);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        // Nothing guessed (the euro sign and the œ are kept as references, which a note says).
        EXPECT_EQ(run.err.find("character set"), std::string::npos) << run.err;
        EXPECT_NE(run.out.find("\"name\": \"€uro œuvre\""), std::string::npos) << option;
    }
    const TRun text = Vrktool(dir, "text '" + latin9 + "' --charset latin9");
    EXPECT_EQ(text.exitCode, 0) << text.err;
    EXPECT_NE(text.out.find("&#x20AC;uro &#x0153;uvre"), std::string::npos) << text.out;
    const TRun board = Vrktool(dir, "board --charset MacRoman '" + latin9 + "'");
    EXPECT_EQ(board.exitCode, 0) << board.err;
    const TRun unknown = Vrktool(dir, "dump '" + latin9 + "' --charset NO-SUCH-SET");
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_NE(unknown.err.find("unknown character set 'NO-SUCH-SET'"), std::string::npos);
    EXPECT_EQ(Vrktool(dir, "dump '" + latin9 + "' --charset").exitCode, 2);
}
