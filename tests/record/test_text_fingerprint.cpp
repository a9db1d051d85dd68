// The fingerprint that the modified test compares.
#include "record/TextFingerprint.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>

namespace {

std::string Sample()
{
    std::string text;
    for (int n = 1; n <= 300; ++n) {
        text += "DD,B1," + std::to_string(n) + ",0\r\n";
    }
    return text;
}

}  // namespace

// The text may come in pieces of any size: the fingerprint is that of the whole.
TEST(TextFingerprint, PiecesOfAnySizeGiveTheFingerprintOfTheWhole)
{
    const std::string text = Sample();
    const TTextFingerprint whole = FingerprintOf(text);
    EXPECT_EQ(whole.Length, text.size());
    for (size_t piece : {1u, 3u, 7u, 8u, 9u, 64u, 1000u}) {
        TFingerprinter f;
        for (size_t at = 0; at < text.size(); at += piece) {
            f.Add(std::string_view(text).substr(at, piece));
        }
        EXPECT_EQ(f.Result(), whole) << "pieces of " << piece;
    }
    // Result does not end the fingerprinter.
    TFingerprinter f;
    f.Add(std::string_view(text).substr(0, 5));
    EXPECT_EQ(f.Result(), FingerprintOf(text.substr(0, 5)));
    f.Add(std::string_view(text).substr(5));
    EXPECT_EQ(f.Result(), whole);
}

// The edits a user makes: one byte changed anywhere, bytes swapped, a text made longer
// with zero bytes or shorter, an empty text; every one gives another fingerprint.
TEST(TextFingerprint, SmallEditsGiveOtherFingerprints)
{
    const std::string text = Sample();
    std::set<std::tuple<uint64_t, uint64_t, uint64_t>> seen;
    const auto add = [&seen](const std::string& t) {
        const TTextFingerprint f = FingerprintOf(t);
        return seen.emplace(f.A, f.B, f.Length).second;
    };
    ASSERT_TRUE(add(text));
    for (size_t at = 0; at < text.size(); at += 13) {
        for (int bit = 0; bit < 8; bit += 3) {
            std::string edited = text;
            edited[at] = static_cast<char>(edited[at] ^ (1 << bit));
            EXPECT_TRUE(add(edited)) << "bit " << bit << " of byte " << at;
        }
    }
    std::string swapped = text;
    std::swap(swapped[0], swapped[8]);
    EXPECT_TRUE(add(swapped));
    EXPECT_TRUE(add(text + std::string(1, '\0')));
    EXPECT_TRUE(add(text + std::string(8, '\0')));
    EXPECT_TRUE(add(text.substr(0, text.size() - 1)));
    EXPECT_TRUE(add(std::string()));
    EXPECT_TRUE(add(std::string(1, '\0')));
}
