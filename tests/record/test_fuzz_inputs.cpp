// The saved fuzz inputs and the record fixtures, run through the checks of the fuzz
// targets; and for the fixtures, a second load-and-save cycle that changes nothing.
#include <algorithm>
#include <filesystem>

#include <gtest/gtest.h>

#include "tests/fuzz/FuzzChecks.h"
#include "tests/record/RecordTestUtil.h"

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> FilesIn(const fs::path& folder)
{
    std::vector<fs::path> files;
    if (fs::is_directory(folder)) {
        for (const auto& entry : fs::directory_iterator(folder)) {
            if (entry.is_regular_file()) {
                files.push_back(entry.path());
            }
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<fs::path> InputsOf(const std::string& target)
{
    std::vector<fs::path> files;
    for (const char* kind : {"corpus", "regressions"}) {
        for (const fs::path& p : FilesIn(fs::path(VRK_FUZZ_DATA) / kind / target)) {
            files.push_back(p);
        }
    }
    return files;
}

}  // namespace

TEST(FuzzInputs, RecordInputs)
{
    const std::vector<fs::path> files = InputsOf("record");
    EXPECT_GE(files.size(), 5u);
    for (const fs::path& file : files) {
        EXPECT_NO_THROW(CheckRecordBytes(ReadBytes(file))) << file;
    }
}

TEST(FuzzInputs, MoveLineInputs)
{
    const std::vector<fs::path> files = InputsOf("moveline");
    EXPECT_GE(files.size(), 5u);
    for (const fs::path& file : files) {
        EXPECT_NO_THROW(CheckMoveLine(ReadBytes(file))) << file;
    }
}

TEST(FuzzInputs, FixturesPassTheChecksAndASecondCycleChangesNothing)
{
    const std::vector<fs::path> files = FilesIn(fs::path(VRK_TEST_DATA) / "record");
    EXPECT_GE(files.size(), 4u);
    for (const fs::path& file : files) {
        if (file.extension() != ".vrk" && file.extension() != ".vrj") {
            continue;
        }
        TVRKFile record;
        ASSERT_TRUE(record.LoadRecord(file.string())) << file;
        EXPECT_NO_THROW(CheckRecordBytes(ReadBytes(file))) << file;
        const std::string first = record.PlainText();
        EXPECT_EQ(TextOf(first), first) << file;
    }
}
