// The settings store: reading OAK.INI with the profile-file rules, writing back only its
// own keys, the placements and the folders.
#include "base/Ref.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "tests/base/ProgramFolder.h"

namespace fs = std::filesystem;

// With no file, construction supplies the defaults and makes the data folder, but neither the
// image folder nor OAK.INI; the file appears with the first SaveSettings.
TEST(Refs, WithoutFileGivesDefaultsAndWritesExactlyItsKeys)
{
    TempProgramFolder dir;
    TRefs refs(dir.Folder());
    EXPECT_EQ(refs.IniFileName, dir.Folder() + "OAK.INI");
    EXPECT_EQ(refs.DataFolder, dir.Folder() + "data/sys001/");
    EXPECT_EQ(refs.BitmapFolder, dir.Folder() + "bmp256/");
    EXPECT_TRUE(fs::is_directory(refs.DataFolder));
    EXPECT_FALSE(fs::exists(refs.BitmapFolder));

    EXPECT_EQ(refs.UserID, 0);
    EXPECT_FALSE(refs.PrintNumber);
    EXPECT_TRUE(refs.AutoShowFig);
    EXPECT_EQ(refs.AutoMoveSpeed, 500);
    EXPECT_EQ(refs.RepeatMoveSpeed1, 800);
    EXPECT_EQ(refs.RepeatMoveSpeed2, 100);
    EXPECT_EQ(refs.NumFontName, "System");
    EXPECT_EQ(refs.NumFontSize, 8);
    EXPECT_EQ(refs.BoardColor, 33023);
    EXPECT_EQ(refs.BGColor, 32768);
    // The -1 values cannot be mistaken for defaults, so a value that ApplyPlacement did not set
    // would show.
    int left = -1, top = -1, width = -1, height = -1;
    refs.ApplyPlacement(1, left, top, width, height);
    EXPECT_EQ(std::vector<int>({left, top, width, height}), std::vector<int>({0, 0, 640, 480}));
    EXPECT_FALSE(fs::exists(dir.Ini())) << "reading creates nothing";

    std::string error;
    ASSERT_TRUE(refs.SaveSettings(&error)) << error;
    // A new file gets the four placements and PrintNumber, with CRLF line ends. Other settings
    // checked above, such as BoardColor and AutoMoveSpeed, are not written.
    EXPECT_EQ(dir.ReadIni(),
              "[VRK Editor]\r\n"
              "Win01=0,0,640,480,0\r\n"
              "Win02=0,0,640,480,0\r\n"
              "Win03=0,0,640,480,0\r\n"
              "Win04=0,0,640,480,0\r\n"
              "PrintNumber=0\r\n");
}

TEST(Refs, ReadsValuesByTheProfileFileRules)
{
    struct Case {
        const char* ini;
        bool printNumber;
        int boardColor;
        std::string fontName;
        int userId;
    };
    // A number must be valid as a whole, in decimal or, after 0x, in hexadecimal: 12abc gives the
    // default 33023, not 12, while 0xff gives 255. A non-zero number such as -3 turns PrintNumber
    // on. An empty font name is taken as empty, not replaced by the default, and quotes come off
    // but keep the trailing space of Arial.
    const Case cases[] = {
        {"[VRK Editor]\nPrintNumber=1\n", true, 33023, "System", 0},
        {"[vrk editor]\nprintnumber=0x10\nBOARDCOLOR=0xff\n", true, 255, "System", 0},
        {"[VRK Editor]\nPrintNumber=yes\nBoardColor=12abc\n", false, 33023, "System", 0},
        {"[VRK Editor]\nPrintNumber=\nBoardColor=0x\n", false, 33023, "System", 0},
        {"[VRK Editor]\n  PrintNumber = -3 \nNumFontName=\n", true, 33023, "", 0},
        {"[VRK Editor]\nNumFontName=\"Arial \"\n[System]\nUserID=42\n", false, 33023, "Arial ",
         42},
        // A key of another section, and a second section of the same name, are not read.
        {"[Other]\nPrintNumber=1\n[VRK Editor]\nBoardColor=7\n[VRK Editor]\nPrintNumber=1\n",
         false, 7, "System", 0},
        {"[ System ]\r\nuserid=0x7FFFFFFF\r\n", false, 33023, "System", 2147483647},
    };
    for (const Case& c : cases) {
        TempProgramFolder dir;
        dir.WriteIni(c.ini);
        TRefs refs(dir.Folder());
        EXPECT_EQ(refs.PrintNumber, c.printNumber) << c.ini;
        EXPECT_EQ(refs.BoardColor, c.boardColor) << c.ini;
        EXPECT_EQ(refs.NumFontName, c.fontName) << c.ini;
        EXPECT_EQ(refs.UserID, c.userId) << c.ini;
    }
}

TEST(Refs, ReadsPlacements)
{
    struct Case {
        const char* line;  // nullptr: no key at all
        TPlacement expected;
    };
    // The file holds left, top, width, height and a maximized flag, while TPlacement holds edges:
    // 100,50,800,600 gives right 100+800=900 and bottom 50+600=650. A missing key gives the
    // default size, but a key with fields left out gives 0 for those. In the last case x reads as
    // 0, bottom is -20+40=20, the flag 2 does not count as maximized and the sixth field is
    // ignored.
    const Case cases[] = {
        {nullptr, {0, 0, 640, 480, false}},
        {"Win01=100,50,800,600,1", {100, 50, 900, 650, true}},
        {"Win01=100,50", {100, 50, 100, 50, false}},
        {"Win01=", {0, 0, 0, 0, false}},
        {"Win01=x,-20,30,40,2,99", {0, -20, 30, 20, false}},
    };
    for (const Case& c : cases) {
        TempProgramFolder dir;
        dir.WriteIni(std::string("[VRK Editor]\n") + (c.line ? c.line : "") + "\n");
        TRefs refs(dir.Folder());
        const TPlacement& p = refs.Placements[1];
        const char* what = c.line ? c.line : "(missing)";
        EXPECT_EQ(p.Left, c.expected.Left) << what;
        EXPECT_EQ(p.Top, c.expected.Top) << what;
        EXPECT_EQ(p.Right, c.expected.Right) << what;
        EXPECT_EQ(p.Bottom, c.expected.Bottom) << what;
        EXPECT_EQ(p.Maximized, c.expected.Maximized) << what;
    }
}

TEST(Refs, WritingChangesOnlyItsKeysAndKeepsEveryOtherLine)
{
    TempProgramFolder dir;
    dir.WriteIni("; settings\n"
                 "[System]\n"
                 "UserID=5\n"
                 "\n"
                 "[vrk editor]\n"
                 "win01 = 100,50,800,600,1\n"
                 "BoardColor=255\n"
                 "Win03=1,2,3,4,0\n"
                 "\n"
                 "[Other]\n"
                 "PrintNumber=7\n");
    TRefs refs(dir.Folder());
    EXPECT_EQ(refs.UserID, 5);
    // The four numbers are left, top, width and height. The maximized flag is not passed, so the 1
    // read from the file is kept.
    refs.StorePlacement(1, 10, 20, 300, 200);
    refs.PrintNumber = true;

    // Another program adds a line after start-up; the write keeps it.
    {
        // The line lands in [Other], the last section. SaveSettings has to merge into the file as
        // it is at that moment; writing back the text read at start-up would lose it.
        std::ofstream(dir.Ini(), std::ios::binary | std::ios::app) << "Added=1\n";
    }
    std::string error;
    ASSERT_TRUE(refs.SaveSettings(&error)) << error;
    // Keys already there are replaced in place and keep their spelling, as win01 does, though the
    // spaces around its equals sign go. Missing keys are added at the end of the section, before
    // the blank line. PrintNumber in [Other] is a different key and stays 7.
    EXPECT_EQ(dir.ReadIni(),
              "; settings\n"
              "[System]\n"
              "UserID=5\n"
              "\n"
              "[vrk editor]\n"
              "win01=10,20,300,200,1\n"
              "BoardColor=255\n"
              "Win03=1,2,3,4,0\n"
              "Win02=0,0,640,480,0\n"
              "Win04=0,0,640,480,0\n"
              "PrintNumber=1\n"
              "\n"
              "[Other]\n"
              "PrintNumber=7\n"
              "Added=1\n");
}

TEST(Refs, KeysOfLaterFeaturesAreReadAndWrittenThrough)
{
    TempProgramFolder dir;
    dir.WriteIni("[VRK Editor]\nRecent1=a.vrk\nRecent2=\nRecent3=b.vrk\nRecent4=c.vrk\n");
    TRefs refs(dir.Folder());
    // The 8 is the highest number tried; the empty Recent2 is skipped, not returned as an empty
    // entry.
    EXPECT_EQ(refs.ReadList("VRK Editor", "Recent", 8),
              std::vector<std::string>({"a.vrk", "b.vrk", "c.vrk"}));
    EXPECT_EQ(refs.ReadString("vrk EDITOR", "recent1", "?"), "a.vrk");
    EXPECT_EQ(refs.ReadString("VRK Editor", "Recent9", "?"), "?");

    // Two entries replace three, so Recent3 and Recent4 must go. The list read back below already
    // shows the change before it is saved.
    refs.WriteList("VRK Editor", "Recent", {"new.vrk", "a.vrk"}, 8);
    refs.WriteString("Print", "Margin", "12");
    EXPECT_EQ(refs.ReadList("VRK Editor", "Recent", 8),
              std::vector<std::string>({"new.vrk", "a.vrk"}));
    ASSERT_TRUE(refs.SaveSettings());

    TRefs again(dir.Folder());
    EXPECT_EQ(again.ReadList("VRK Editor", "Recent", 8),
              std::vector<std::string>({"new.vrk", "a.vrk"}));
    EXPECT_EQ(again.ReadString("Print", "Margin", ""), "12");
    EXPECT_EQ(dir.ReadIni().find("Recent3"), std::string::npos);
}

TEST(Refs, ReportsAFileThatCannotBeWritten)
{
    TempProgramFolder dir;
    TRefs refs(dir.Folder());
    // A folder in the place of the file: no one can write it, not even an administrator.
    fs::create_directory(dir.Ini());
    std::string error;
    EXPECT_FALSE(refs.SaveSettings(&error));
    EXPECT_NE(error.find(dir.Ini()), std::string::npos) << error;
    EXPECT_TRUE(fs::is_directory(dir.Ini()));
}

// Opening a fifo to read normally waits until a writer comes, and /dev/zero never ends, so a plain
// read of either would hang the start.
TEST(Refs, ASettingsFileThatIsAFifoOrADeviceIsNotReadAndDoesNotWait)
{
    TempProgramFolder dir;
    const struct {
        const char* Name;
        bool Fifo;  // else a link to /dev/zero
    } cases[] = {{"fifo", true}, {"device", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // The second round needs the name free before the link can be made; in the first there is
        // nothing to remove, which is no error.
        fs::remove(dir.Ini());
        if (c.Fifo) {
            ASSERT_EQ(::mkfifo(dir.Ini().c_str(), 0600), 0);
        } else {
            fs::create_symlink("/dev/zero", dir.Ini());
        }
        TProfileFile profile;
        std::string error;
        EXPECT_FALSE(profile.Load(dir.Ini(), &error));
        EXPECT_EQ(error, "Cannot read the settings file \"" + dir.Ini() + "\": not a regular file");
        // The editor starts with the defaults.
        const TRefs refs(dir.Folder());
        EXPECT_EQ(refs.BoardColor, 33023);
    }
}
