// The one writer of files: links, refusals, permissions, the system's reasons, failures
// that leave the old file and nothing else, and the removal of killed writes' leftovers.
#include "base/FileWriter.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

mode_t ModeOf(const fs::path& path)
{
    struct stat st {};
    ::lstat(path.c_str(), &st);
    return st.st_mode;
}

// A fresh folder for each test, removed afterwards; the writer's test seams reset.
class FileWriter : public testing::Test {
protected:
    FileWriter()
    {
        std::string pattern = (fs::temp_directory_path() / "vrk_writer_XXXXXX").string();
        dir_ = ::mkdtemp(pattern.data());
    }
    ~FileWriter() override
    {
        FileWriterTesting::SetNameSource(nullptr);
        FileWriterTesting::UseNamedTemporaries(false);
        std::error_code ec;
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir_, ec);
    }
    fs::path At(const std::string& name) const { return dir_ / name; }
    // The names in the folder, sorted.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path dir_;
};

// Both ways of making the new file: unnamed until complete, and named from the start.
class FileWriterBothWays : public FileWriter, public testing::WithParamInterface<bool> {
protected:
    FileWriterBothWays() { FileWriterTesting::UseNamedTemporaries(GetParam()); }
};

std::string WayName(const testing::TestParamInfo<bool>& info)
{
    return info.param ? "NamedTemporary" : "UnnamedTemporary";
}

TEST_P(FileWriterBothWays, ReplacesTheFileKeepsItsModeAndLeavesNothingElse)
{
    WriteFile(At("game.sgf"), "old content, longer than the new one");
    ::chmod(At("game.sgf").c_str(), 0600);
    WriteFileSafely(At("game.sgf").string(), "new");
    EXPECT_EQ(ReadFile(At("game.sgf")), "new");
    EXPECT_EQ(ModeOf(At("game.sgf")) & 07777, 0600u);
    EXPECT_EQ(Names(), std::vector<std::string>{"game.sgf"});

    WriteFileSafely(At("fresh.png").string(), std::string("\0binary\0", 8));
    EXPECT_EQ(ReadFile(At("fresh.png")), std::string("\0binary\0", 8));
    const mode_t mask = ::umask(0);
    ::umask(mask);
    EXPECT_EQ(ModeOf(At("fresh.png")) & 07777, 0666u & ~mask);
}

// A write that fails half way (here: the file size limit) keeps the old file and leaves
// no temporary behind.
TEST_P(FileWriterBothWays, AFailedWriteKeepsTheOldFileAndLeavesNothing)
{
    WriteFile(At("game.vrk"), "old");
    struct rlimit old {};
    ::getrlimit(RLIMIT_FSIZE, &old);
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = 1000;
    ::setrlimit(RLIMIT_FSIZE, &small);
    std::string reason;
    try {
        WriteFileSafely(At("game.vrk").string(), std::string(5000, 'x'));
    } catch (const TWriteError& e) {
        reason = e.what();
    }
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);
    EXPECT_EQ(reason, "cannot write '" + At("game.vrk").string() + "': File too large");
    EXPECT_EQ(ReadFile(At("game.vrk")), "old");
    EXPECT_EQ(Names(), std::vector<std::string>{"game.vrk"});
}

// The temporaries of killed writes of the same target go: the slot always, those under
// random names where the writer itself uses random names (and reads the folder). A
// temporary that a running writer holds, those of other targets, and anything that is not
// a plain file stay.
TEST_P(FileWriterBothWays, RemovesOnlyTheStaleTemporariesOfItsTarget)
{
    WriteFile(At(".game.sgf.00000000.tmp"), "killed while in the slot");
    WriteFile(At(".game.sgf.Stale123.tmp"), "killed write with a random name");
    WriteFile(At(".game.sgf.Running1.tmp"), "running write");
    WriteFile(At(".other.sgf.Stale123.tmp"), "another target");
    WriteFile(At(".game.sgf.TooLong12.tmp"), "not our scheme");
    WriteFile(At("victim"), "victim");
    fs::create_symlink(At("victim"), At(".game.sgf.LinkLink.tmp"));
    const int running = ::open(At(".game.sgf.Running1.tmp").c_str(), O_RDONLY);
    ASSERT_EQ(::flock(running, LOCK_EX), 0);

    WriteFileSafely(At("game.sgf").string(), "new");
    ::close(running);
    std::vector<std::string> kept{".game.sgf.LinkLink.tmp", ".game.sgf.Running1.tmp",
                                  ".game.sgf.TooLong12.tmp", ".other.sgf.Stale123.tmp",
                                  "game.sgf", "victim"};
    if (!GetParam()) {
        kept.insert(kept.begin() + 2, ".game.sgf.Stale123.tmp");
    }
    EXPECT_EQ(Names(), kept);
    EXPECT_EQ(ReadFile(At("victim")), "victim");
}

// A link planted at the temporary name is never followed: the writer takes another name.
TEST_P(FileWriterBothWays, NeverWritesThroughALinkAtTheTemporaryName)
{
    WriteFile(At("victim"), "victim");
    fs::create_symlink(At("victim"), At(".out.sgf.00000000.tmp"));  // the slot
    fs::create_symlink(At("victim"), At(".out.sgf.Planted1.tmp"));
    fs::create_symlink(At("nowhere"), At(".out.sgf.Planted2.tmp"));
    std::vector<std::string> names{"Planted1", "Planted2", "Planted1", "FreeName"};
    size_t next = 0;
    FileWriterTesting::SetNameSource([&] { return names[std::min(next++, names.size() - 1)]; });
    WriteFileSafely(At("out.sgf").string(), "(;FF[4])");
    EXPECT_EQ(ReadFile(At("out.sgf")), "(;FF[4])");
    EXPECT_EQ(ReadFile(At("victim")), "victim");
    EXPECT_FALSE(fs::exists(At("nowhere")));
    EXPECT_TRUE(fs::is_symlink(At(".out.sgf.Planted1.tmp")));
    EXPECT_TRUE(fs::is_symlink(At(".out.sgf.00000000.tmp")));
}

// Bytes made in pieces: the file is all of them; a maker that fails half-way leaves the
// old file and nothing else.
TEST_P(FileWriterBothWays, BytesInPiecesAndAMakerThatFails)
{
    WriteFile(At("game.vrk"), "old");
    WriteFileSafely(At("game.vrk").string(), [](const TBytesWriter& write) {
        for (int n = 0; n < 1000; ++n) {
            write("line " + std::to_string(n) + "\r\n");
        }
    });
    std::string expected;
    for (int n = 0; n < 1000; ++n) {
        expected += "line " + std::to_string(n) + "\r\n";
    }
    EXPECT_EQ(ReadFile(At("game.vrk")), expected);

    EXPECT_THROW(WriteFileSafely(At("game.vrk").string(),
                                 [](const TBytesWriter& write) {
                                     write("half of the new text");
                                     throw std::runtime_error("out of memory");
                                 }),
                 std::runtime_error);
    EXPECT_EQ(ReadFile(At("game.vrk")), expected);
    EXPECT_EQ(Names(), std::vector<std::string>{"game.vrk"});
}

INSTANTIATE_TEST_SUITE_P(Ways, FileWriterBothWays, testing::Bool(), WayName);

TEST_F(FileWriter, WritesThroughLinksToTheFileTheyName)
{
    fs::create_directory(At("records"));
    WriteFile(At("records/game.sgf"), "old");
    ::chmod(At("records/game.sgf").c_str(), 0640);
    fs::create_symlink("records/game.sgf", At("relative.sgf"));
    fs::create_symlink(At("relative.sgf"), At("chain.sgf"));
    WriteFileSafely(At("chain.sgf").string(), "new");
    EXPECT_TRUE(fs::is_symlink(At("chain.sgf")));
    EXPECT_TRUE(fs::is_symlink(At("relative.sgf")));
    EXPECT_EQ(ReadFile(At("records/game.sgf")), "new");
    EXPECT_EQ(ModeOf(At("records/game.sgf")) & 07777, 0640u);

    // A link to a file not yet there makes that file.
    fs::create_symlink("records/new.sgf", At("dangling.sgf"));
    WriteFileSafely(At("dangling.sgf").string(), "made");
    EXPECT_TRUE(fs::is_symlink(At("dangling.sgf")));
    EXPECT_EQ(ReadFile(At("records/new.sgf")), "made");
}

// The superuser writing a user's file leaves it the user's, with its set-group-id bit.
TEST_F(FileWriter, KeepsTheOwnerWhenTheSuperuserWrites)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "giving a file away needs root";
    }
    WriteFile(At("users.vrk"), "old");
    ASSERT_EQ(::chown(At("users.vrk").c_str(), 65534, 65534), 0);
    ASSERT_EQ(::chmod(At("users.vrk").c_str(), 02640), 0);
    WriteFileSafely(At("users.vrk").string(), "new");
    struct stat st {};
    ::stat(At("users.vrk").c_str(), &st);
    EXPECT_EQ(st.st_uid, 65534u);
    EXPECT_EQ(st.st_gid, 65534u);
    EXPECT_EQ(st.st_mode & 07777, 02640u);
    EXPECT_EQ(ReadFile(At("users.vrk")), "new");
}

// In a sticky folder that everybody may write, a link planted by another user is not
// followed (a link of the user's own is).
TEST_F(FileWriter, DoesNotFollowAnotherUsersLinkInASharedStickyFolder)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "making a link of another user needs root";
    }
    fs::create_directory(At("shared"));
    ::chmod(At("shared").c_str(), 01777);
    WriteFile(At("victim"), "victim");
    fs::create_symlink(At("victim"), At("shared/planted.sgf"));
    ASSERT_EQ(::lchown(At("shared/planted.sgf").c_str(), 65534, 65534), 0);
    try {
        WriteFileSafely(At("shared/planted.sgf").string(), "bytes");
        ADD_FAILURE() << "written";
    } catch (const TWriteError& e) {
        EXPECT_EQ(e.Reason(), "Permission denied");
    }
    EXPECT_EQ(ReadFile(At("victim")), "victim");
    EXPECT_TRUE(fs::is_symlink(At("shared/planted.sgf")));

    fs::create_symlink(At("victim"), At("shared/mine.sgf"));
    WriteFileSafely(At("shared/mine.sgf").string(), "mine");
    EXPECT_EQ(ReadFile(At("victim")), "mine");
}

// Targets that are refused, with the reason given, and left as they were.
TEST_F(FileWriter, RefusesTargetsThatAreNotPlainWritableFiles)
{
    ASSERT_EQ(::mkfifo(At("fifo").c_str(), 0600), 0);
    fs::create_directory(At("folder"));
    fs::create_symlink(At("loop2"), At("loop1"));
    fs::create_symlink(At("loop1"), At("loop2"));
    WriteFile(At("file"), "a file");
    struct TCase {
        std::string target;
        std::string reason;
    };
    const std::vector<TCase> cases{
        {"/dev/null", "not a regular file"},
        {At("fifo").string(), "not a regular file"},
        {At("folder").string(), "Is a directory"},
        {At("loop1").string(), "Too many levels of symbolic links"},
        {At("missing/out.sgf").string(), "No such file or directory"},
        {At("file/out.sgf").string(), "Not a directory"},
        {At(std::string(300, 'n') + ".sgf").string(), "File name too long"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.target);
        try {
            WriteFileSafely(c.target, "bytes");
            ADD_FAILURE() << "written";
        } catch (const TWriteError& e) {
            EXPECT_EQ(std::string(e.what()), "cannot write '" + c.target + "': " + c.reason);
        }
    }
    EXPECT_TRUE(fs::is_fifo(At("fifo")));
    EXPECT_TRUE(fs::is_directory(At("folder")));
    EXPECT_EQ(ReadFile(At("file")), "a file");
    EXPECT_EQ(Names(), (std::vector<std::string>{"fifo", "file", "folder", "loop1", "loop2"}));
}

// The superuser may write anything; these cases need an ordinary user (the fault suite
// runs them as one).
TEST_F(FileWriter, RefusesAReadOnlyFileAndFolderForAnOrdinaryUser)
{
    if (::geteuid() == 0) {
        GTEST_SKIP() << "runs as root, who may write read-only files";
    }
    WriteFile(At("readonly.sgf"), "kept");
    ::chmod(At("readonly.sgf").c_str(), 0444);
    fs::create_directory(At("closed"));
    WriteFile(At("closed/in.sgf"), "kept");
    ::chmod(At("closed").c_str(), 0555);
    fs::create_directory(At("unsearchable"));
    ::chmod(At("unsearchable").c_str(), 0600);
    for (const std::string name : {"readonly.sgf", "closed/in.sgf", "closed/new.sgf",
                                   "unsearchable/out.sgf"}) {
        SCOPED_TRACE(name);
        try {
            WriteFileSafely(At(name).string(), "bytes");
            ADD_FAILURE() << "written";
        } catch (const TWriteError& e) {
            EXPECT_EQ(e.Reason(), "Permission denied");
        }
    }
    EXPECT_EQ(ReadFile(At("readonly.sgf")), "kept");
    EXPECT_EQ(ReadFile(At("closed/in.sgf")), "kept");
}

}  // namespace
