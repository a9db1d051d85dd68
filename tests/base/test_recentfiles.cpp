// The recent files: order, limit, one entry per path, and the keys of the settings file.
#include "base/RecentFiles.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "base/Ref.h"
#include "tests/base/ProgramFolder.h"

namespace fs = std::filesystem;

namespace {

using TList = std::vector<std::string>;

// Adds the paths in the order given, so the last one is the newest and comes first in Files();
// this is why the expected lists below run backwards.
TRecentFiles Added(const TList& paths)
{
    TRecentFiles recent;
    for (const std::string& p : paths) {
        recent.Add(p);
    }
    return recent;
}

}  // namespace

TEST(RecentFiles, NewestFirstEachPathOnceAtMostEight)
{
    const struct {
        const char* what;
        TList added;
        TList expected;
    } cases[] = {
        {"newest first", {"/a.vrk", "/b.sgf", "/c.vrk"}, {"/c.vrk", "/b.sgf", "/a.vrk"}},
        {"a path used again moves to the front",
         {"/a.vrk", "/b.vrk", "/c.vrk", "/a.vrk"},
         {"/a.vrk", "/c.vrk", "/b.vrk"}},
        {"the same file spelt another way", {"/g/a.vrk", "/b.vrk", "/g/./x/../a.vrk"},
         {"/g/a.vrk", "/b.vrk"}},
        {"names differing in case are different files", {"/a.vrk", "/A.vrk"},
         {"/A.vrk", "/a.vrk"}},
        {"the ninth pushes out the oldest",
         {"/1", "/2", "/3", "/4", "/5", "/6", "/7", "/8", "/9"},
         {"/9", "/8", "/7", "/6", "/5", "/4", "/3", "/2"}},
        {"an old entry used again is not lost to the limit",
         {"/1", "/2", "/3", "/4", "/5", "/6", "/7", "/8", "/1", "/9"},
         {"/9", "/1", "/8", "/7", "/6", "/5", "/4", "/3"}},
        {"what a settings line cannot hold is not taken",
         {"/a.vrk", "", "/b\nc.vrk", " /lead.vrk", "/trail.vrk "},
         {"/a.vrk"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Added(c.added).Files(), c.expected) << c.what;
    }
}

TEST(RecentFiles, RemoveAndTheChangedFlag)
{
    TRecentFiles recent = Added({"/a.vrk", "/b.vrk", "/c.vrk"});
    EXPECT_TRUE(recent.Changed());
    EXPECT_TRUE(recent.Remove("/b.vrk"));
    EXPECT_FALSE(recent.Remove("/b.vrk"));
    EXPECT_EQ(recent.Files(), TList({"/c.vrk", "/a.vrk"}));

    TempProgramFolder dir;
    TRefs refs(dir.Folder());
    // Save hands the list to the settings store and clears the flag; no SaveSettings call is
    // needed for that.
    recent.Save(refs);
    EXPECT_FALSE(recent.Changed());
    // The newest again at the front changes nothing.
    recent.Add("/c.vrk");
    EXPECT_FALSE(recent.Changed());
    // A path that is not in the list leaves the flag alone, so only a removal that took something
    // out counts as a change.
    recent.Remove("/nothing.vrk");
    EXPECT_FALSE(recent.Changed());
}

TEST(RecentFiles, KeptAsRecent1ToRecent8OfTheEditorSection)
{
    TempProgramFolder dir;
    // Recent2 is empty and Recent5 to Recent7 are missing, so the load must try all eight numbers;
    // one that stopped at the first gap would lose /y.sgf and /z.vrk.
    dir.WriteIni("[VRK Editor]\r\nRecent1=/x.vrk\r\nRecent2=\r\nRecent3=/y.sgf\r\n"
                 "Recent4=/x.vrk\r\nRecent8=/z.vrk\r\nPrintNumber=1\r\n");
    {
        TRefs refs(dir.Folder());
        TRecentFiles recent;
        recent.Load(refs);
        // A gap is skipped and a repeated path kept once.
        EXPECT_EQ(recent.Files(), TList({"/x.vrk", "/y.sgf", "/z.vrk"}));
        // Loading leaves the flag clear even though closing the gap and dropping the repeat made
        // the list differ from the stored keys.
        EXPECT_FALSE(recent.Changed());
        recent.Add("/new.vrk");
        recent.Save(refs);
        ASSERT_TRUE(refs.SaveSettings());
    }
    const std::string ini = dir.ReadIni();
    // The entries are numbered again from 1 without gaps: /z.vrk was read from Recent8 and is
    // written as Recent4.
    EXPECT_NE(ini.find("Recent1=/new.vrk\r\nRecent2=/x.vrk\r\nRecent3=/y.sgf\r\n"
                       "Recent4=/z.vrk\r\n"),
              std::string::npos)
        << ini;
    // A key above the new length has to go, since one left behind could bring a dropped path back
    // at the next load.
    EXPECT_EQ(ini.find("Recent8"), std::string::npos) << ini;

    TRefs again(dir.Folder());
    TRecentFiles reread;
    reread.Load(again);
    EXPECT_EQ(reread.Files(), TList({"/new.vrk", "/x.vrk", "/y.sgf", "/z.vrk"}));
}
