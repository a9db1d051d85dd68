// vrktool convert --to sgf|vrk IN... -o DIR, run as the program: every good input is
// converted exactly as the single convert writes it, a broken one fails alone, existing
// outputs are kept unless --force.

#include <algorithm>
#include <filesystem>

#include <gtest/gtest.h>

#include "record/SgfExport.h"
#include "record/VrkFiles.h"
#include "tests/record/RecordTestUtil.h"

namespace fs = std::filesystem;

namespace {

const std::string Data = std::string(VRK_TEST_DATA);

using TRun = TCommandRun;

// Runs vrktool in dir with arguments (already quoted); stderr is a file, not a terminal,
// so no progress bar is drawn.
TRun Vrktool(const TScratchDir& dir, const std::string& arguments)
{
    return RunInFolder(dir.Path().string(), dir, std::string("'") + VRKTOOL + "' " + arguments);
}

// The inputs: two native records and an SGF game, and one file that is no record at all.
void MakeInputs(const TScratchDir& dir)
{
    fs::create_directories(dir / "in");
    fs::copy_file(Data + "/record/full.vrk", dir / "in/full.vrk");
    fs::copy_file(Data + "/record/scrambled-VRK2.vrk", dir / "in/scrambled.vrk");
    fs::copy_file(Data + "/sgf/sabaki/japanese.sgf", dir / "in/japanese.sgf");
    dir.File("in/broken.sgf", "this is no game record");
}

std::string Expected(const std::string& input, bool toSgf)
{
    TVRKFile record;
    EXPECT_TRUE(record.LoadRecord(input)) << input;
    return toSgf ? ExportSgf(record) : record.PlainText();
}

}  // namespace

TEST(VrktoolBatch, ConvertsEveryGoodInputAndReportsTheBrokenOne)
{
    TLanguage english("English");
    for (const bool toSgf : {true, false}) {
        TScratchDir dir;
        MakeInputs(dir);
        const std::string ext = toSgf ? ".sgf" : ".vrk";
        // A folder and a single file together; the output folder does not exist yet.
        const TRun run =
            Vrktool(dir, std::string("convert --to ") + (toSgf ? "sgf" : "vrk") + " in -o out");
        EXPECT_EQ(run.exitCode, 1) << run.err;
        EXPECT_EQ(run.out, "");
        // One line, naming the broken file; nothing else on stderr.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_NE(run.err.find("in/broken.sgf"), std::string::npos) << run.err;
        for (const char* name : {"full.vrk", "scrambled.vrk", "japanese.sgf"}) {
            const fs::path out = dir / ("out/" + fs::path(name).stem().string() + ext);
            ASSERT_TRUE(fs::exists(out)) << out;
            EXPECT_EQ(ReadBytes(out), Expected((dir / "in" / name).string(), toSgf)) << name;
        }
        EXPECT_FALSE(fs::exists(dir / ("out/broken" + ext)));
        // No temporary file is left behind.
        EXPECT_EQ(std::distance(fs::directory_iterator(dir / "out"), fs::directory_iterator()), 3);
    }
}

TEST(VrktoolBatch, TheServersRecordsAreConvertedToo)
{
    TScratchDir dir;
    fs::create_directories(dir / "in");
    dir.File("in/a.gib", "\\HS\n\\[GAMEBLACKNAME=Kim (3D)\\]\n\\HE\n\\GS\nSTO 0 2 1 3 3\n\\GE\n");
    dir.File("in/b.NGF", "Rated\n19\nA 1D\nB 2D\ns\n0\n0\n6\n2017\n5\nr\n1\nPMABBREER\n");
    dir.File("in/c.ugi", "[Header]\n[Data]\nQP,B1,1,0\n");
    for (const bool toSgf : {true, false}) {
        const std::string ext = toSgf ? ".sgf" : ".vrk";
        const TRun run = Vrktool(dir, std::string("convert --to ") + (toSgf ? "sgf" : "vrk") +
                                          " in -o out" + ext.substr(1));
        EXPECT_EQ(run.exitCode, 0) << run.err;
        for (const char* name : {"a.gib", "b.NGF", "c.ugi"}) {
            const fs::path out = dir / ("out" + ext.substr(1) + "/" + fs::path(name).stem().string() + ext);
            ASSERT_TRUE(fs::exists(out)) << out;
            EXPECT_EQ(ReadBytes(out), Expected((dir / "in" / name).string(), toSgf)) << name;
        }
    }
}

TEST(VrktoolBatch, ACollectionBecomesOneRecordPerGameOrStaysWholeAsSgf)
{
    TScratchDir dir;
    fs::create_directories(dir / "in");
    const std::string games = "(;GM[1]SZ[19]PB[First];B[aa])\n(;GM[1]SZ[19]PB[Second];B[bb];W[cc])\n"
                              "(;GM[1]SZ[9]PB[Third])\n";
    dir.File("in/three.sgf", games);
    TRun run = Vrktool(dir, "convert --to vrk in -o out");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_FALSE(fs::exists(dir / "out/three.vrk"));
    for (int game = 1; game <= 3; ++game) {
        const fs::path out = dir / ("out/three-" + std::to_string(game) + ".vrk");
        ASSERT_TRUE(fs::exists(out)) << out;
        TVRKFile record;
        ASSERT_TRUE(record.LoadRecord(out.string()));
        TVRKFile expected;
        ASSERT_TRUE(expected.LoadRecord((dir / "in/three.sgf").string(), std::string(), game));
        EXPECT_EQ(record.Header.Players[1].Name, expected.Header.Players[1].Name);
        EXPECT_EQ(record.Moves.Moves(), expected.Moves.Moves());
    }
    // Kept: again without --force fails for each game.
    run = Vrktool(dir, "convert --to vrk in -o out");
    EXPECT_EQ(run.exitCode, 1);

    run = Vrktool(dir, "convert --to sgf in -o sgf");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    TVRKFile whole;
    ASSERT_TRUE(whole.LoadRecord((dir / "sgf/three.sgf").string(), std::string(), 3));
    EXPECT_EQ(whole.Header.Players[1].Name, "Third");
}

TEST(VrktoolBatch, AFileThatIsNoRecordIsAFailureNotAnEmptyGame)
{
    TLanguage english("English");
    TScratchDir dir;
    fs::create_directories(dir / "in");
    dir.File("in/empty.vrk", "");
    static const char elf[] = "\x7f" "ELF\x02\x01\x01\0\0\0 garbage";
    dir.File("in/garbage.vrk", std::string(elf, sizeof elf - 1));
    dir.File("in/notes.vrk", "shopping list\r\nmilk\r\n");
    for (const char* name : {"empty", "garbage", "notes"}) {
        SCOPED_TRACE(name);
        const std::string in = std::string("in/") + name + ".vrk";
        const TRun single = Vrktool(dir, "convert " + in + " " + name + ".sgf");
        EXPECT_EQ(single.exitCode, 1) << single.err;
        EXPECT_NE(single.err.find(in), std::string::npos) << single.err;
        EXPECT_NE(single.err.find("not a game record"), std::string::npos) << single.err;
        EXPECT_FALSE(fs::exists(dir / (std::string(name) + ".sgf")));
    }
    const TRun batch = Vrktool(dir, "convert --to sgf in -o out");
    EXPECT_EQ(batch.exitCode, 1) << batch.err;
    // A line for each file, and the summary that nothing was converted.
    EXPECT_EQ(std::count(batch.err.begin(), batch.err.end(), '\n'), 4) << batch.err;
    EXPECT_NE(batch.err.find("nothing was converted"), std::string::npos) << batch.err;
    EXPECT_FALSE(fs::exists(dir / "out/empty.sgf"));
    EXPECT_FALSE(fs::exists(dir / "out/notes.sgf"));
}

TEST(VrktoolBatch, KeepsExistingOutputsUnlessForced)
{
    TLanguage english("English");
    TScratchDir dir;
    MakeInputs(dir);
    fs::remove(dir / "in/broken.sgf");
    fs::create_directories(dir / "out");
    dir.File("out/full.sgf", "mine");

    const TRun kept = Vrktool(dir, "convert --to sgf in/full.vrk in/japanese.sgf -o out");
    EXPECT_EQ(kept.exitCode, 1);
    EXPECT_NE(kept.err.find("out/full.sgf"), std::string::npos) << kept.err;
    EXPECT_NE(kept.err.find("--force"), std::string::npos) << kept.err;
    EXPECT_EQ(ReadBytes(dir / "out/full.sgf"), "mine");
    EXPECT_TRUE(fs::exists(dir / "out/japanese.sgf")) << "the other input is still converted";

    const TRun forced = Vrktool(dir, "convert --force --to sgf in/full.vrk in/japanese.sgf -o out");
    EXPECT_EQ(forced.exitCode, 0) << forced.err;
    EXPECT_EQ(forced.err, "");
    EXPECT_EQ(ReadBytes(dir / "out/full.sgf"), Expected((dir / "in/full.vrk").string(), true));
}

TEST(VrktoolBatch, TwoInputsOfOneNameDoNotShareAnOutput)
{
    TLanguage english("English");
    TScratchDir dir;
    MakeInputs(dir);
    fs::copy_file(dir / "in/japanese.sgf", dir / "in/full.sgf");
    const TRun run = Vrktool(dir, "convert --to vrk in/full.vrk in/full.sgf -o out");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("in/full.sgf"), std::string::npos) << run.err;
    EXPECT_EQ(ReadBytes(dir / "out/full.vrk"), Expected((dir / "in/full.vrk").string(), false));
}

TEST(VrktoolBatch, UsageErrorsExitWithTwo)
{
    TScratchDir dir;
    MakeInputs(dir);
    for (const char* args : {"convert --to sgf in", "convert --to pdf in -o out",
                             "convert --to sgf -o out", "convert in -o out",
                             "convert --to sgf in -o out -j 0", "convert --to sgf in -o"}) {
        const TRun run = Vrktool(dir, args);
        EXPECT_EQ(run.exitCode, 2) << args;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << args << ": " << run.err;
        EXPECT_FALSE(fs::exists(dir / "out")) << args;
    }
}
