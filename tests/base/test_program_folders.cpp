// Where the settings, the data, the images and the translations are: beside a program
// whose folder can be written, in the user's folders and the install's share folder for
// an installed one.
#include "base/ProgramFolders.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "base/Ref.h"
#include "tests/base/ProgramFolder.h"

namespace fs = std::filesystem;

namespace {

struct TLayout {
    const char* name;
    const char* program;  // the program's folder, under the temporary folder
    bool shareExists;     // <program>/../share/vrkedit/ is there
    bool writable;
    bool installed;
};

std::string CaseName(const testing::TestParamInfo<TLayout>& info)
{
    return info.param.name;
}

class ProgramFoldersTest : public testing::TestWithParam<TLayout> {};

}  // namespace

TEST_P(ProgramFoldersTest, FollowTheLocationRule)
{
    const TLayout& c = GetParam();
    TempProgramFolder top;
    const std::string program = top.Folder() + c.program;
    fs::create_directories(program);
    if (c.shareExists) {
        fs::create_directories(top.Folder() + "usr/share/vrkedit");
    }
    const std::string config = top.Folder() + "home/.config/vrkedit";
    const std::string data = top.Folder() + "home/.local/share/vrkedit";

    const TProgramFolders f = ChooseProgramFolders(program, config, data, c.writable);
    EXPECT_EQ(f.Installed, c.installed);
    if (c.installed) {
        const std::string share = fs::path(program).parent_path().string() + "/share/vrkedit/";
        EXPECT_EQ(f.SettingsFolder, config + "/");
        EXPECT_EQ(f.DataFolder, data + "/sys001/");
        EXPECT_EQ(f.BitmapFolder, share + "bmp256/");
        EXPECT_EQ(f.TranslationFolder, share + "translations/");
    } else {
        EXPECT_EQ(f.SettingsFolder, program + "/");
        EXPECT_EQ(f.DataFolder, program + "/data/sys001/");
        EXPECT_EQ(f.BitmapFolder, program + "/bmp256/");
        EXPECT_EQ(f.TranslationFolder, program + "/translations/");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, ProgramFoldersTest,
    testing::Values(
        // A build tree or an unpacked copy: everything beside the program.
        TLayout{"WritableBuildTree", "build", false, true, false},
        TLayout{"WritableBinWithoutShare", "usr/bin", false, true, false},
        // Installed: the folder cannot be written, or it is the bin/ of a prefix with
        // share/vrkedit/ (which root could write all the same).
        TLayout{"ReadOnlyInstalled", "usr/bin", true, false, true},
        TLayout{"ReadOnlyElsewhere", "opt/vrk", false, false, true},
        TLayout{"WritableInstalledLayout", "usr/bin", true, true, true}),
    CaseName);

TEST(ProgramFolders, InstalledSettingsLiveInTheUserFolders)
{
    TempProgramFolder top;
    const std::string program = top.Folder() + "usr/bin";
    fs::create_directories(program);
    fs::create_directories(top.Folder() + "usr/share/vrkedit/bmp256");
    const std::string config = top.Folder() + "home/.config/vrkedit";
    const std::string data = top.Folder() + "home/.local/share/vrkedit";

    TRefs refs(ChooseProgramFolders(program, config, data, false));
    EXPECT_EQ(refs.IniFileName, config + "/OAK.INI");
    EXPECT_TRUE(fs::is_directory(refs.DataFolder)) << "the data folder is made at start-up";
    EXPECT_EQ(refs.BitmapFolder, top.Folder() + "usr/share/vrkedit/bmp256/");
    refs.PrintNumber = true;
    std::string error;
    ASSERT_TRUE(refs.SaveSettings(&error)) << error;
    EXPECT_TRUE(fs::exists(config + "/OAK.INI"));
    EXPECT_FALSE(fs::exists(program + "/OAK.INI"));
    EXPECT_FALSE(fs::exists(program + "/data"));

    // The next start reads what was written.
    EXPECT_TRUE(TRefs(ChooseProgramFolders(program, config, data, false)).PrintNumber);
}

TEST(ProgramFolders, WritableFolderTest)
{
    TempProgramFolder dir;
    EXPECT_TRUE(IsWritableFolder(dir.Folder()));
    EXPECT_FALSE(IsWritableFolder(dir.Folder() + "missing"));
    dir.WriteIni("");
    EXPECT_FALSE(IsWritableFolder(dir.Ini())) << "a file is no folder";
}

TEST(ProgramFolders, AReadOnlyFolderIsNotWritable)
{
    TempProgramFolder dir;
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root may write into any folder";
    }
    fs::permissions(dir.Folder(), fs::perms::owner_write, fs::perm_options::remove);
    EXPECT_FALSE(IsWritableFolder(dir.Folder()));
    fs::permissions(dir.Folder(), fs::perms::owner_write, fs::perm_options::add);
}

// The user's folders as the desktop names them: the XDG variables when they hold absolute
// paths, else the folders under the home folder. The editor and vrktool both take them from
// here, so they cannot disagree about where the library's index is.
TEST(ProgramFolders, UserFoldersFollowTheXdgVariablesAndTheHomeFolder)
{
    struct TSaved {
        const char* Name;
        std::string Value;
        bool Set;
    };
    std::vector<TSaved> saved;
    for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"}) {
        const char* v = std::getenv(name);
        saved.push_back({name, v ? v : "", v != nullptr});
    }
    const struct {
        const char* Config;  // nullptr: not set
        const char* Data;
        const char* ExpectedConfig;
        const char* ExpectedData;
    } cases[] = {
        {nullptr, nullptr, "/home/u/.config/vrkedit/", "/home/u/.local/share/vrkedit/"},
        {"/x/conf", "/x/data/", "/x/conf/vrkedit/", "/x/data/vrkedit/"},
        {"relative", "", "/home/u/.config/vrkedit/", "/home/u/.local/share/vrkedit/"},
    };
    setenv("HOME", "/home/u", 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ExpectedConfig);
        c.Config ? setenv("XDG_CONFIG_HOME", c.Config, 1) : unsetenv("XDG_CONFIG_HOME");
        c.Data ? setenv("XDG_DATA_HOME", c.Data, 1) : unsetenv("XDG_DATA_HOME");
        EXPECT_EQ(UserConfigFolder(), c.ExpectedConfig);
        EXPECT_EQ(UserDataFolder(), c.ExpectedData);
    }
    for (const TSaved& s : saved) {
        s.Set ? setenv(s.Name, s.Value.c_str(), 1) : unsetenv(s.Name);
    }
}

TEST(ProgramFolders, AnInstalledProgramUsesTheUserFoldersAPortableOneItsOwn)
{
    TempProgramFolder top;
    const std::string bin = top.Folder() + "usr/bin";
    fs::create_directories(bin);
    fs::create_directories(top.Folder() + "usr/share/vrkedit");
    const TProgramFolders installed = ProgramFoldersOf(bin);
    EXPECT_TRUE(installed.Installed) << "root may write there, but it is an install";
    EXPECT_EQ(installed.DataFolder, UserDataFolder() + "sys001/");
    EXPECT_EQ(installed.SettingsFolder, UserConfigFolder());

    const std::string portable = top.Folder() + "copy";
    fs::create_directories(portable);
    EXPECT_EQ(ProgramFoldersOf(portable).DataFolder, portable + "/data/sys001/");
    EXPECT_EQ(RunningProgramFolder().back(), '/');
}
