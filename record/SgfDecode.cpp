// Reading the character set of an SGF file: its bytes turned into UTF-8.
#include "record/SgfDecode.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

#include "app/UsrUtils.h"
#include "record/SgfText.h"

namespace {

enum class TCharsetKind { Utf8, Cp932, Guess, Iconv };

struct TCharsetChoice {
    TCharsetKind Kind;
    std::string IconvName;
};

// The way to read a set that a file names. Names that files use for a smaller set are read
// as the set that contains it, since programs write the larger one under the old name.
TCharsetChoice ChooseCharset(const std::string& declared)
{
    const std::string name = Upper(declared);
    auto oneOf = [&](std::initializer_list<const char*> names) {
        return std::find(names.begin(), names.end(), name) != names.end();
    };
    if (oneOf({"UTF-8", "UTF8"})) {
        return {TCharsetKind::Utf8, "UTF-8"};
    }
    if (oneOf({"SHIFT_JIS", "SHIFT-JIS", "SHIFTJIS", "SJIS", "X-SJIS", "CSSHIFTJIS", "MS_KANJI",
               "CP932", "MS932", "WINDOWS-31J", "X-MS-CP932"})) {
        return {TCharsetKind::Cp932, "CP932"};
    }
    if (oneOf({"ASCII", "US-ASCII"})) {
        return {TCharsetKind::Guess, ""};
    }
    if (oneOf({"GB2312", "GBK", "CP936", "EUC-CN", "GB18030", "X-GBK"})) {
        return {TCharsetKind::Iconv, "GB18030"};
    }
    if (oneOf({"EUC-KR", "CP949", "UHC", "KS_C_5601-1987", "KSC5601"})) {
        return {TCharsetKind::Iconv, "CP949"};
    }
    if (oneOf({"ISO-8859-1", "ISO8859-1", "ISO_8859-1", "LATIN1", "LATIN-1", "L1"})) {
        return {TCharsetKind::Iconv, "CP1252"};
    }
    return {TCharsetKind::Iconv, declared};
}

bool IsSgfBoundary(char c)
{
    return c == ']' || c == ';' || c == '(' || c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The value of the first "CA" property in the raw bytes. The bytes cannot be parsed before
// their set is known (a second byte of CP932 may be "\" or "]"), but every set that a
// file can name in "CA" writes the property itself in ASCII.
std::string FindDeclaredCharset(const std::string& bytes)
{
    size_t at = 0;
    while ((at = bytes.find("CA", at)) != std::string::npos) {
        size_t p = at + 2;
        if (at == 0 || IsSgfBoundary(bytes[at - 1])) {
            while (p < bytes.size() &&
                   (bytes[p] == ' ' || bytes[p] == '\t' || bytes[p] == '\r' || bytes[p] == '\n')) {
                ++p;
            }
            if (p < bytes.size() && bytes[p] == '[') {
                size_t end = bytes.find(']', p + 1);
                if (end != std::string::npos && end - p - 1 <= 64) {
                    return Trim(bytes.substr(p + 1, end - p - 1));
                }
                return std::string();
            }
        }
        at = p;
    }
    return std::string();
}

std::string FromUtf16(const std::string& bytes, const char* charset, TSgfDecoding& d)
{
    std::string out;
    d.Charset = charset;
    ConvertToUtf8(bytes, charset, out, &d.BadCount);
    return out;
}

std::string Guess(const std::string& bytes, TSgfDecoding& d)
{
    if (IsValidUtf8(bytes)) {
        d.Charset = "UTF-8";
        return bytes;
    }
    d.Charset = "CP932";
    return Cp932ToUtf8(bytes, &d.BadCount);
}

}  // namespace

std::string DecodeSgfBytes(const std::string& bytes, TSgfDecoding& d)
{
    d = TSgfDecoding();
    auto startsWith = [&](const char* mark) {
        return bytes.compare(0, std::strlen(mark), mark) == 0;
    };
    if (startsWith("\xEF\xBB\xBF")) {
        std::string rest = bytes.substr(3);
        d.Charset = "UTF-8";
        if (IsValidUtf8(rest)) {
            return rest;
        }
        std::string out;
        ConvertToUtf8(rest, "UTF-8", out, &d.BadCount);
        return out;
    }
    if (startsWith("\xFF\xFE")) {
        return FromUtf16(bytes.substr(2), "UTF-16LE", d);
    }
    if (startsWith("\xFE\xFF")) {
        return FromUtf16(bytes.substr(2), "UTF-16BE", d);
    }
    // UTF-16 without a mark: a text file never starts with a NUL byte otherwise.
    if (bytes.size() >= 2 && bytes[0] != 0 && bytes[1] == 0) {
        return FromUtf16(bytes, "UTF-16LE", d);
    }
    if (bytes.size() >= 2 && bytes[0] == 0 && bytes[1] != 0) {
        return FromUtf16(bytes, "UTF-16BE", d);
    }

    const std::string declared = FindDeclaredCharset(bytes);
    TCharsetChoice choice =
        declared.empty() ? TCharsetChoice{TCharsetKind::Guess, ""} : ChooseCharset(declared);
    const bool ascii = IsAscii(bytes);
    if (ascii && choice.Kind != TCharsetKind::Iconv) {
        d.Charset = choice.Kind == TCharsetKind::Cp932 ? "CP932" : "UTF-8";
        return bytes;
    }
    // Files that name one set and are written in another: text in another set is hardly
    // ever valid UTF-8 (beyond plain ASCII), so valid UTF-8 wins over the name. Read in
    // the named set, it could even swallow a "]" as the second byte of a character.
    const std::string misnamed = "the text is not in the character set \"" + declared +
                                 "\" that the file names; it was read as ";
    switch (choice.Kind) {
    case TCharsetKind::Utf8:
        if (IsValidUtf8(bytes)) {
            d.Charset = "UTF-8";
            return bytes;
        } else {
            int bad = 0;
            std::string cp = Cp932ToUtf8(bytes, &bad);
            if (bad == 0) {
                d.Charset = "CP932";
                d.Warnings.push_back(misnamed + "CP932");
                return cp;
            }
            std::string out;
            d.Charset = "UTF-8";
            ConvertToUtf8(bytes, "UTF-8", out, &d.BadCount);
            return out;
        }
    case TCharsetKind::Cp932: {
        if (IsValidUtf8(bytes)) {
            d.Charset = "UTF-8";
            d.Warnings.push_back(misnamed + "UTF-8");
            return bytes;
        }
        d.Charset = "CP932";
        return Cp932ToUtf8(bytes, &d.BadCount);
    }
    case TCharsetKind::Iconv: {
        std::string out;
        int bad = 0;
        if (ConvertToUtf8(bytes, choice.IconvName, out, &bad)) {
            if (!ascii && IsValidUtf8(bytes)) {
                d.Charset = "UTF-8";
                d.Warnings.push_back(misnamed + "UTF-8");
                return bytes;
            }
            d.Charset = choice.IconvName;
            d.BadCount = bad;
            return out;
        }
        std::string text = Guess(bytes, d);
        d.Warnings.push_back("the character set \"" + declared +
                             "\" is not known; the text was read as " + d.Charset);
        return text;
    }
    case TCharsetKind::Guess:
        break;
    }
    return Guess(bytes, d);
}
