// The saved inputs of the query fuzz target, run through its check in the normal build.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "tests/fuzz/QueryFuzzCheck.h"

namespace fs = std::filesystem;

TEST(QueryFuzzInputs, EverySavedInputPassesTheCheck)
{
    std::vector<fs::path> files;
    for (const char* kind : {"corpus", "regressions"}) {
        const fs::path folder = fs::path(VRK_FUZZ_DATA) / kind / "query";
        if (fs::is_directory(folder)) {
            for (const auto& entry : fs::directory_iterator(folder)) {
                files.push_back(entry.path());
            }
        }
    }
    std::sort(files.begin(), files.end());
    EXPECT_GE(files.size(), 5u);
    for (const fs::path& file : files) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        EXPECT_EQ(QueryFuzzProblem(bytes.str()), "") << file;
    }
}
