// Unicode simple case folding over UTF-8, from the generated table of ranges.
#include "library/TextFold.h"

#include <algorithm>
#include <iterator>

#include "base/UsrUtils.h"

namespace {

struct TFoldRun {
    std::uint32_t First;
    std::uint32_t Last;
    std::uint32_t Step;
    std::int32_t Delta;
};

constexpr TFoldRun FoldRuns[] = {
#include "library/CaseFoldTable.inc"
};

// The code point of the valid UTF-8 sequence at p (at most left bytes), and its length in
// len; 0 in len when the bytes are not a valid sequence.
std::uint32_t Decode(const unsigned char* p, size_t left, size_t& len)
{
    len = 0;
    const unsigned char c = p[0];
    size_t n = 0;
    std::uint32_t cp = 0;
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
        cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        cp = c & 0x07;
    } else {
        return 0;
    }
    if (n > left) {
        return 0;
    }
    for (size_t k = 1; k < n; ++k) {
        if ((p[k] & 0xC0) != 0x80) {
            return 0;
        }
        cp = (cp << 6) | (p[k] & 0x3F);
    }
    // Overlong forms, surrogates and code points beyond U+10FFFF are not characters.
    if ((n == 3 && cp < 0x800) || (n == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
        (cp >= 0xD800 && cp <= 0xDFFF)) {
        return 0;
    }
    len = n;
    return cp;
}


}  // namespace

std::uint32_t FoldCodePoint(std::uint32_t c)
{
    if (c < 0x80) {
        return c >= 'A' && c <= 'Z' ? c + 32 : c;
    }
    // The last run that starts at or before c.
    const TFoldRun* run = std::upper_bound(std::begin(FoldRuns), std::end(FoldRuns), c,
                                           [](std::uint32_t v, const TFoldRun& r) {
                                               return v < r.First;
                                           });
    if (run == std::begin(FoldRuns)) {
        return c;
    }
    --run;
    if (c > run->Last || (c - run->First) % run->Step != 0) {
        return c;
    }
    return static_cast<std::uint32_t>(static_cast<std::int64_t>(c) + run->Delta);
}

void FoldCaseInto(std::string_view utf8, std::string& out)
{
    out.clear();
    FoldCaseAppend(utf8, out);
}

bool FoldedContains(std::string_view utf8, std::string_view word)
{
    constexpr size_t Piece = 256;
    thread_local std::string folded;
    folded.clear();
    size_t from = 0;
    size_t start = 0;  // where a find may begin in folded
    while (from < utf8.size()) {
        // Pieces end before the first byte of a character, so that they fold as the whole.
        size_t to = std::min(utf8.size(), from + Piece);
        while (to < utf8.size() && (static_cast<unsigned char>(utf8[to]) & 0xC0) == 0x80) {
            ++to;
        }
        FoldCaseAppend(utf8.substr(from, to - from), folded);
        if (std::string_view(folded).find(word, start) != std::string_view::npos) {
            return true;
        }
        start = folded.size() >= word.size() ? folded.size() - word.size() + 1 : 0;
        from = to;
    }
    return word.empty();
}

void FoldCaseAppend(std::string_view utf8, std::string& out)
{
    out.reserve(out.size() + utf8.size());
    const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
    const size_t size = utf8.size();
    for (size_t i = 0; i < size;) {
        const unsigned char c = p[i];
        if (c < 0x80) {
            out += static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
            ++i;
            continue;
        }
        size_t len = 0;
        const std::uint32_t cp = Decode(p + i, size - i, len);
        if (len == 0) {
            out += static_cast<char>(c);
            ++i;
            continue;
        }
        AppendUtf8(FoldCodePoint(cp), out);
        i += len;
    }
}

std::string FoldCase(std::string_view utf8)
{
    std::string out;
    FoldCaseInto(utf8, out);
    return out;
}
