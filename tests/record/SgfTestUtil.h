#pragma once
// Helpers of the SGF tests and of the SGF fuzz check.

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "record/VrkFiles.h"

#ifdef VRK_TEST_DATA
// The folder of the SGF test files, with a "/" at the end.
inline const std::string SgfData = std::string(VRK_TEST_DATA) + "/sgf/";
#endif

inline std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The figure texts of a record: per figure its move number, then its text lines.
inline std::vector<std::vector<std::string>> Texts(const TVRKFile& r)
{
    std::vector<std::vector<std::string>> out;
    for (const auto& f : r.Figures) {
        std::vector<std::string> entry{std::to_string(f->Moveno)};
        entry.insert(entry.end(), f->TextLines.begin(), f->TextLines.end());
        out.push_back(entry);
    }
    return out;
}
