// Reading the character set of an SGF file: its bytes turned into UTF-8.
#include "record/SgfDecode.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

#include "base/UsrUtils.h"
#include "record/SgfCharset.h"
#include "record/SgfText.h"

namespace {

enum class TCharsetKind { Utf8, Cp932, Guess, Iconv, Utf16 };

struct TCharsetChoice {
    TCharsetKind Kind;
    std::string IconvName;
};

// The way to read a set that a file names. Names that files use for a smaller set are read
// as the set that contains it, since programs write the larger one under the old name.
TCharsetChoice ChooseCharset(const std::string& declared)
{
    // Files spell the same set in many ways: "ISO8859_1", "iso-8859-1", "Latin1".
    const std::string name = NormalizedCharsetName(declared);
    auto oneOf = [&](std::initializer_list<const char*> names) {
        return std::find(names.begin(), names.end(), name) != names.end();
    };
    if (oneOf({"UTF8", "UTF8N"})) {
        return {TCharsetKind::Utf8, "UTF-8"};
    }
    if (oneOf({"SHIFTJIS", "SJIS", "XSJIS", "CSSHIFTJIS", "MSKANJI", "CP932", "MS932", "WINDOWS31J",
               "XMSCP932", "WINDOWS932"})) {
        return {TCharsetKind::Cp932, "CP932"};
    }
    if (oneOf({"ASCII", "USASCII", "ANSIX3.41968", "ANSIX341968", "ISO646US"})) {
        return {TCharsetKind::Guess, ""};
    }
    if (oneOf({"GB2312", "GBK", "CP936", "EUCCN", "GB18030", "XGBK", "CSGB2312", "MS936",
               "WINDOWS936", "GB231280"})) {
        return {TCharsetKind::Iconv, "GB18030"};
    }
    if (oneOf({"BIG5", "BIG5HKSCS", "CP950", "XBIG5", "CSBIG5", "MS950", "WINDOWS950"})) {
        return {TCharsetKind::Iconv, "BIG5-HKSCS"};
    }
    if (oneOf({"EUCKR", "CP949", "UHC", "KSC56011987", "KSC5601", "CSEUCKR", "MS949",
               "WINDOWS949"})) {
        return {TCharsetKind::Iconv, "CP949"};
    }
    if (oneOf({"ISO88591", "LATIN1", "L1", "CP1252", "WINDOWS1252", "CP819", "ISOIR100",
               "CSISOLATIN1", "XCP1252", "MSANSI", "IBM819"})) {
        return {TCharsetKind::Iconv, "CP1252"};
    }
    // Latin-9 has the euro sign, Œ œ Ÿ Š š Ž ž where Latin-1 has ¤ ¼ ½ ¾ ¦ ¨ ´ ¸.
    if (oneOf({"ISO885915", "LATIN9", "L9", "ISOLATIN9", "CSISOLATIN9", "LATIN0", "ISOIR203"})) {
        return {TCharsetKind::Iconv, "ISO-8859-15"};
    }
    if (oneOf({"MACINTOSH", "MAC", "MACROMAN", "XMACROMAN", "CSMACINTOSH", "MACOSROMAN",
               "XMAC"})) {
        return {TCharsetKind::Iconv, "MACINTOSH"};
    }
    // Read by their marks or NUL bytes before "CA" is looked at; a file that names one of
    // them and has neither is not in it.
    if (oneOf({"UTF16", "UTF16LE", "UTF16BE", "UCS2", "UCS2LE", "UCS2BE", "UNICODE",
               "UNICODEFFFE", "UNICODELITTLE", "UNICODEBIG"})) {
        return {TCharsetKind::Utf16, name.find("BE") != std::string::npos ? "UTF-16BE" : "UTF-16LE"};
    }
    if (oneOf({"EUCJP", "CSEUCJP", "XEUCJP", "UJIS"})) {
        return {TCharsetKind::Iconv, "EUC-JP-MS"};
    }
    if (IsIso2022Jp(name)) {
        // "ISO-2022-JP", "-2" or "-3", however the file spells it.
        const std::string version = name.rfind("ISO2022JP", 0) == 0 ? name.substr(9) : "";
        return {TCharsetKind::Iconv, "ISO-2022-JP" + (version.empty() ? "" : "-" + version)};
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

// A stateful ISO-2022-JP text converted, with every value ended in ASCII first.
std::string FromIso2022(const std::string& bytes, const std::string& charset, TSgfDecoding& d)
{
    std::string out;
    if (!ConvertToUtf8(CloseIso2022Values(bytes), charset, out, &d.BadCount)) {
        return std::string();
    }
    d.Charset = charset;
    return out;
}

// The note that a file naming no set was read in charset.
TMessage GuessedMessage(const std::string& charset)
{
    return TMessage(VRK_MESSAGE("Messages", "%1: the file does not name its character set; it "
                                            "was read as %2"),
                    {"", charset}, TMessage::Note);
}

// A file that names no set: UTF-8 when it is valid UTF-8, ISO-2022-JP when it is seven
// bits with the escape of a double-byte set, otherwise the most plausible of the sets
// that real files are written in, named in a warning.
std::string Guess(const std::string& bytes, TSgfDecoding& d, bool warn = true)
{
    if (IsValidUtf8(bytes)) {
        if (IsAscii(bytes) && bytes.find("\x1B$") != std::string::npos) {
            std::string text = FromIso2022(bytes, "ISO-2022-JP", d);
            if (warn) {
                d.Warnings.push_back(GuessedMessage("ISO-2022-JP"));
            }
            return text;
        }
        d.Charset = "UTF-8";
        return bytes;
    }
    std::string text = GuessCharset(bytes, d.Charset, d.BadCount);
    if (!warn) {
        return text;
    }
    d.Warnings.push_back(GuessedMessage(d.Charset));
    return text;
}

// bytes read in the set the user chose; false when iconv does not know it.
bool ReadAs(const std::string& bytes, const std::string& chosen, TSgfDecoding& d, std::string& text)
{
    const TCharsetChoice choice = ChooseCharset(chosen);
    switch (choice.Kind) {
    case TCharsetKind::Utf8:
    case TCharsetKind::Guess: {
        const bool mark = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0;
        d.Charset = "UTF-8";
        return ConvertToUtf8(mark ? bytes.substr(3) : bytes, "UTF-8", text, &d.BadCount);
    }
    case TCharsetKind::Cp932:
        d.Charset = "CP932";
        text = Cp932ToUtf8(bytes, &d.BadCount);
        return true;
    case TCharsetKind::Utf16:
        d.Charset = choice.IconvName;
        return ConvertToUtf8(bytes, choice.IconvName, text, &d.BadCount);
    case TCharsetKind::Iconv:
        if (IsIso2022Jp(NormalizedCharsetName(choice.IconvName))) {
            if (!ConvertToUtf8(std::string(), choice.IconvName, text)) {
                return false;
            }
            text = FromIso2022(bytes, choice.IconvName, d);
            return true;
        }
        d.Charset = choice.IconvName;
        return ConvertToUtf8(bytes, choice.IconvName, text, &d.BadCount);
    }
    return false;
}

}  // namespace

std::string DecodeSgfBytes(const std::string& bytes, TSgfDecoding& d, const std::string& chosen)
{
    d = TSgfDecoding();
    if (!chosen.empty()) {
        std::string text;
        if (ReadAs(bytes, chosen, d, text)) {
            return text;
        }
        d.Warnings.push_back(TMessage(
            VRK_MESSAGE("Messages", "%1: the character set \"%2\" is not known"), {"", chosen}));
    }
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
    const bool escapes = ascii && bytes.find("\x1B$") != std::string::npos;
    if (ascii && choice.Kind != TCharsetKind::Iconv && choice.Kind != TCharsetKind::Utf16 &&
        !(choice.Kind == TCharsetKind::Guess && escapes)) {
        d.Charset = choice.Kind == TCharsetKind::Cp932 ? "CP932" : "UTF-8";
        return bytes;
    }
    // Files that name one set and are written in another: text in another set is hardly
    // ever valid UTF-8 (beyond plain ASCII), so valid UTF-8 wins over the name. Read in
    // the named set, it could even swallow a "]" as the second byte of a character.
    auto misnamed = [&declared](const char* charset) {
        return TMessage(VRK_MESSAGE("Messages", "%1: the text is not in the character set \"%2\" "
                                                "that the file names; it was read as %3"),
                        {"", declared, charset}, TMessage::Note);
    };
    // The bytes do not decode in the set named: the guess, when it decodes them all.
    auto guessed = [&](std::string& text) {
        TSgfDecoding g;
        text = Guess(bytes, g, false);
        if (g.BadCount > 0) {
            return false;
        }
        d.Charset = g.Charset;
        d.BadCount = 0;
        d.Warnings.push_back(misnamed(g.Charset.c_str()));
        return true;
    };
    std::string guess;
    switch (choice.Kind) {
    case TCharsetKind::Utf8:
        if (IsValidUtf8(bytes)) {
            d.Charset = "UTF-8";
            return bytes;
        } else {
            if (guessed(guess)) {
                return guess;
            }
            std::string out;
            d.Charset = "UTF-8";
            ConvertToUtf8(bytes, "UTF-8", out, &d.BadCount);
            return out;
        }
    case TCharsetKind::Cp932: {
        if (IsValidUtf8(bytes)) {
            d.Charset = "UTF-8";
            d.Warnings.push_back(misnamed("UTF-8"));
            return bytes;
        }
        d.Charset = "CP932";
        std::string out = Cp932ToUtf8(bytes, &d.BadCount);
        if (d.BadCount > 0 && guessed(guess)) {
            return guess;
        }
        return out;
    }
    case TCharsetKind::Utf16: {
        // Neither a mark nor NUL bytes: not UTF-16 at all.
        guess = Guess(bytes, d, false);
        d.Warnings.push_back(misnamed(d.Charset.c_str()));
        return guess;
    }
    case TCharsetKind::Iconv: {
        std::string out;
        int bad = 0;
        if (IsIso2022Jp(NormalizedCharsetName(choice.IconvName)) &&
            ConvertToUtf8(std::string(), choice.IconvName, out)) {
            return FromIso2022(bytes, choice.IconvName, d);
        }
        if (ConvertToUtf8(bytes, choice.IconvName, out, &bad)) {
            if (!ascii && IsValidUtf8(bytes)) {
                d.Charset = "UTF-8";
                d.Warnings.push_back(misnamed("UTF-8"));
                return bytes;
            }
            if (bad > 0 && guessed(guess)) {
                return guess;
            }
            d.Charset = choice.IconvName;
            d.BadCount = bad;
            return out;
        }
        std::string text = Guess(bytes, d, false);
        d.Warnings.push_back(TMessage(VRK_MESSAGE("Messages", "%1: the character set \"%2\" is not "
                                                              "known; the text was read as %3"),
                                      {"", declared, d.Charset}));
        return text;
    }
    case TCharsetKind::Guess:
        break;
    }
    return Guess(bytes, d);
}

bool IsKnownCharset(const std::string& name)
{
    const TCharsetChoice choice = ChooseCharset(name);
    std::string out;
    return Trim(name) != "" &&
           (choice.Kind != TCharsetKind::Iconv || ConvertToUtf8(std::string(), choice.IconvName, out));
}

const std::vector<std::pair<std::string, std::string>>& ChoosableSgfCharsets()
{
    static const std::vector<std::pair<std::string, std::string>> sets = {
        {"UTF-8", "Unicode (UTF-8)"},
        {"CP932", "Japanese (Shift_JIS, CP932)"},
        {"EUC-JP-MS", "Japanese (EUC-JP)"},
        {"ISO-2022-JP", "Japanese (ISO-2022-JP)"},
        {"GB18030", "Chinese Simplified (GB18030, GBK, GB2312)"},
        {"BIG5-HKSCS", "Chinese Traditional (Big5)"},
        {"CP949", "Korean (EUC-KR, CP949)"},
        {"CP1252", "Western (Windows-1252, ISO-8859-1)"},
        {"ISO-8859-15", "Western (ISO-8859-15, Latin-9)"},
        {"MACINTOSH", "Western (Mac OS Roman)"},
        {"UTF-16LE", "Unicode (UTF-16LE)"},
        {"UTF-16BE", "Unicode (UTF-16BE)"},
    };
    return sets;
}
