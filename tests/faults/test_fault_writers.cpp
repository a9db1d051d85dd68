// The fault cases that need the inside of the programs: every writer of a file, attacked
// with links planted at each temporary name it tries, a disk that fills up while it
// writes, and a target that is a link to a file of mode 600. To cover a new writer, add a
// line to Writers().
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/FileWriter.h"
#include "base/Ref.h"
#include "record/SgfExport.h"
#include "record/VrkFiles.h"

namespace {

namespace fs = std::filesystem;

// One writer of the programs: the file name it writes in a folder, and how to make it
// write there. A failure throws.
struct TWriter {
    std::string name;
    std::string file;
    std::function<void(const fs::path& folder)> write;
};

const std::vector<TWriter>& Writers()
{
    static const std::vector<TWriter> writers{
        {"NativeRecord", "game.vrk",
         [](const fs::path& folder) {
             TVRKFile record;
             record.Header.Comment = "written by the fault suite";
             record.SaveRecord((folder / "game.vrk").string());
         }},
        {"SettingsFile", "OAK.INI",
         [](const fs::path& folder) {
             TRefs refs(folder.string() + "/");
             refs.PrintNumber = true;
             std::string error;
             if (!refs.SaveSettings(&error)) {
                 throw std::runtime_error(error);
             }
         }},
        // The SGF, PNG and PDF outputs of vrktool and the editor's exports: their bytes go
        // through WriteFileSafely as they are.
        {"Export", "out.sgf",
         [](const fs::path& folder) {
             WriteFileSafely((folder / "out.sgf").string(), ExportSgf(TVRKFile()));
         }},
    };
    return writers;
}

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// Every writer, with the new file unnamed until complete and named from the start.
using TCase = std::tuple<size_t, bool>;

class FaultWriters : public testing::TestWithParam<TCase> {
protected:
    FaultWriters()
    {
        std::string pattern = (fs::temp_directory_path() / "vrk_fault_XXXXXX").string();
        dir_ = ::mkdtemp(pattern.data());
        FileWriterTesting::UseNamedTemporaries(std::get<1>(GetParam()));
    }
    ~FaultWriters() override
    {
        FileWriterTesting::SetNameSource(nullptr);
        FileWriterTesting::UseNamedTemporaries(false);
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    const TWriter& Writer() const { return Writers()[std::get<0>(GetParam())]; }
    fs::path Target() const { return dir_ / Writer().file; }
    // The entries of the folder but the settings store's data folder; links planted by
    // a test count only when they are no longer links.
    std::vector<std::string> Entries() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_)) {
            const std::string name = entry.path().filename().string();
            if (name != "data" && !entry.is_symlink()) {
                names.push_back(name);
            }
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path dir_;
};

std::string CaseName(const testing::TestParamInfo<TCase>& info)
{
    return Writers()[std::get<0>(info.param)].name +
           (std::get<1>(info.param) ? "NamedTemporary" : "UnnamedTemporary");
}

// The attacker plants links at the names the writer will try (here: at the slot and the
// first twenty random names; in real life at a guess): each is passed over, none is
// followed or removed.
TEST_P(FaultWriters, PassesOverLinksPlantedAtItsTemporaryNames)
{
    WriteFile(dir_ / "victim", "victim");
    std::vector<std::string> names;
    for (int i = 0; i < 20; ++i) {
        names.push_back("Planted" + std::to_string(i % 10));
        const fs::path link = dir_ / ("." + Writer().file + "." + names.back() + ".tmp");
        if (!fs::is_symlink(link)) {
            // Half to the victim, half dangling into a file the attacker wants made.
            fs::create_symlink(i % 2 == 0 ? dir_ / "victim" : dir_ / "made", link);
        }
    }
    names.push_back("FreeName");
    // The slot, which a file made without a name tries first.
    fs::create_symlink(dir_ / "victim", dir_ / ("." + Writer().file + ".00000000.tmp"));
    size_t next = 0;
    FileWriterTesting::SetNameSource([&] { return names[std::min(next++, names.size() - 1)]; });

    ASSERT_NO_THROW(Writer().write(dir_));
    EXPECT_GT(fs::file_size(Target()), 0u);
    EXPECT_EQ(ReadFile(dir_ / "victim"), "victim");
    EXPECT_FALSE(fs::exists(dir_ / "made"));
    for (int i = 0; i < 10; ++i) {
        EXPECT_TRUE(fs::is_symlink(dir_ / ("." + Writer().file + ".Planted" +
                                           std::to_string(i) + ".tmp")));
    }
    EXPECT_EQ(Entries(), (std::vector<std::string>{Writer().file, "victim"}));
}

// The disk fills up half way through the write (here: the file size limit): the writer
// fails, the old file is whole and nothing is left.
TEST_P(FaultWriters, AFullDiskKeepsTheOldFileWhole)
{
    const std::string old = "[VRK Editor]\r\n" + std::string(200, ';') + "\r\n";
    WriteFile(Target(), old);
    struct rlimit saved {};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    small.rlim_cur = 16;
    ::setrlimit(RLIMIT_FSIZE, &small);
    bool failed = false;
    try {
        Writer().write(dir_);
    } catch (const std::exception& e) {
        failed = true;
        EXPECT_NE(std::string(e.what()).find("File too large"), std::string::npos) << e.what();
    }
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    EXPECT_TRUE(failed);
    EXPECT_EQ(ReadFile(Target()), old);
    EXPECT_EQ(Entries(), std::vector<std::string>{Writer().file});
}

// A target that is a link to a file of mode 600: the link stays, the file behind it is
// replaced and keeps its mode.
TEST_P(FaultWriters, WritesThroughALinkAndKeepsTheMode)
{
    fs::create_directory(dir_ / "real");
    WriteFile(dir_ / "real" / Writer().file, "old");
    ::chmod((dir_ / "real" / Writer().file).c_str(), 0600);
    fs::create_symlink("real/" + Writer().file, Target());
    ASSERT_NO_THROW(Writer().write(dir_));
    EXPECT_TRUE(fs::is_symlink(Target()));
    EXPECT_NE(ReadFile(dir_ / "real" / Writer().file), "old");
    struct stat st {};
    ::stat((dir_ / "real" / Writer().file).c_str(), &st);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
}

INSTANTIATE_TEST_SUITE_P(EveryWriter, FaultWriters,
                         testing::Combine(testing::Range<size_t>(0, Writers().size()),
                                          testing::Bool()),
                         CaseName);

}  // namespace
