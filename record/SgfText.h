#pragma once
// Small text helpers shared by the SGF import and the reading of its character set.

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

inline bool IsAscii(std::string_view text)
{
    // Eight bytes at a time: most SGF files are ASCII from end to end.
    size_t i = 0;
    for (uint64_t word; i + sizeof word <= text.size(); i += sizeof word) {
        std::memcpy(&word, text.data() + i, sizeof word);
        if ((word & 0x8080808080808080ULL) != 0) {
            return false;
        }
    }
    for (; i < text.size(); ++i) {
        if (static_cast<unsigned char>(text[i]) >= 0x80) {
            return false;
        }
    }
    return true;
}

// ASCII letters in upper case; other bytes as they are.
inline std::string Upper(std::string text)
{
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return text;
}

// "1 stone", "3 stones".
inline std::string Plural(int count, const char* one, const char* many)
{
    return std::to_string(count) + " " + (count == 1 ? one : many);
}
