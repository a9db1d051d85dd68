// Every character set a file can name in "CA", with the usual spellings: one short text
// per set, written in that set, imported, exported (as UTF-8) and imported again.
#include <iconv.h>

#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/UsrUtils.h"
#include "record/SgfDecode.h"
#include "record/SgfExport.h"
#include "record/SgfImport.h"
#include "record/VrkFiles.h"

namespace {

// utf8 in the set (an iconv name); empty when iconv cannot write it.
std::string InSet(const std::string& utf8, const char* set)
{
    iconv_t cd = iconv_open(set, "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        return std::string();
    }
    std::string in = utf8;
    std::string out(in.size() * 4 + 16, '\0');
    char* inp = in.data();
    size_t inLeft = in.size();
    char* outp = out.data();
    size_t outLeft = out.size();
    const size_t done = iconv(cd, &inp, &inLeft, &outp, &outLeft);
    iconv_close(cd);
    if (done == static_cast<size_t>(-1)) {
        return std::string();
    }
    out.resize(out.size() - outLeft);
    return out;
}

struct TCharsetCase {
    const char* Name;
    const char* Declared;  // the value of CA; empty: none
    const char* WrittenIn;  // the set the bytes are in (iconv's name)
    std::string Text;       // UTF-8
    const char* ReadAs;     // the set the import reads it in
    bool Noted;             // a note says the set was guessed
};

void PrintTo(const TCharsetCase& c, std::ostream* os)
{
    *os << c.Name;
}

class SgfCharsets : public ::testing::TestWithParam<TCharsetCase> {};

TEST_P(SgfCharsets, ImportAndExportKeepTheText)
{
    const TCharsetCase& c = GetParam();
    const std::string ca = *c.Declared ? std::string("CA[") + c.Declared + "]" : std::string();
    const std::string utf8 = "(;GM[1]FF[4]" + ca + "SZ[19]PB[" + c.Text + "]C[" + c.Text + "];B[pd])";
    const std::string bytes = InSet(utf8, c.WrittenIn);
    ASSERT_FALSE(bytes.empty()) << "iconv cannot write " << c.WrittenIn;

    // UTF-16 with a mark is written in the machine's byte order.
    const std::string readAs = std::string(c.WrittenIn) == "UTF-16"
                                   ? (bytes[0] == '\xFF' ? "UTF-16LE" : "UTF-16BE")
                                   : c.ReadAs;
    TSgfDecoding d;
    EXPECT_EQ(DecodeSgfBytes(bytes, d), utf8);
    EXPECT_EQ(d.Charset, readAs);
    EXPECT_EQ(d.BadCount, 0);
    EXPECT_EQ(d.Warnings.size(), c.Noted ? 1u : 0u);
    for (const TMessage& m : d.Warnings) {
        EXPECT_EQ(m.Kind, TMessage::Note) << m.English();
        EXPECT_NE(m.English().find("read as " + readAs), std::string::npos)
            << m.English();
    }

    TVRKFile record;
    ImportSgfBytes(record, bytes, "set.sgf");
    EXPECT_EQ(Cp932ToUtf8(record.Header.Players[1].Name), c.Text);
    EXPECT_FALSE(record.IsModified());
    const std::string exported = ExportSgf(record);
    EXPECT_NE(exported.find("CA[UTF-8]"), std::string::npos) << exported;
    EXPECT_NE(exported.find("PB[" + c.Text + "]"), std::string::npos) << exported;
    TVRKFile back;
    ImportSgfBytes(back, exported, "back.sgf");
    EXPECT_EQ(Cp932ToUtf8(back.Header.Players[1].Name), c.Text);
    // The export says its set: nothing is guessed again (characters beyond CP932 are kept
    // as references, which a note says).
    for (const TMessage& m : back.LoadWarnings) {
        EXPECT_EQ(m.English().find("character set"), std::string::npos) << m.English();
    }
}

const std::string Latin9 = "€ Œ œ Ÿ Š š Ž ž";
const std::string Western = "Rémi Coulom à Paris";
const std::string Korean = "이창호 9단";
const std::string Simplified = "聂卫平 九段";
const std::string Traditional = "聶衛平 九段";
const std::string Japanese = "本因坊秀策";
const std::string Russian = "Привет, мир";

INSTANTIATE_TEST_SUITE_P(
    OneTextPerSet, SgfCharsets,
    ::testing::Values(
        TCharsetCase{"Iso8859_15", "ISO-8859-15", "ISO-8859-15", Latin9, "ISO-8859-15", false},
        TCharsetCase{"Latin9", "Latin-9", "ISO-8859-15", Latin9, "ISO-8859-15", false},
        TCharsetCase{"Iso8859_15Underscore", "ISO8859_15", "ISO-8859-15", Latin9, "ISO-8859-15", false},
        TCharsetCase{"Iso8859_1", "ISO-8859-1", "ISO-8859-1", Western, "CP1252", false},
        TCharsetCase{"Windows1252", "Windows-1252", "CP1252", "“quoted” € " + Western, "CP1252", false},
        TCharsetCase{"Macintosh", "macintosh", "MACINTOSH", Western + " • ™", "MACINTOSH", false},
        TCharsetCase{"MacRoman", "MacRoman", "MACINTOSH", Western, "MACINTOSH", false},
        TCharsetCase{"XMacRoman", "x-mac-roman", "MACINTOSH", Western, "MACINTOSH", false},
        TCharsetCase{"EucKr", "EUC-KR", "EUC-KR", Korean, "CP949", false},
        TCharsetCase{"Gb2312", "GB2312", "GB2312", Simplified, "GB18030", false},
        TCharsetCase{"Gb18030", "GB18030", "GB18030", Simplified + " 𠀀", "GB18030", false},
        TCharsetCase{"Big5", "Big5", "BIG5", Traditional, "BIG5-HKSCS", false},
        TCharsetCase{"ShiftJis", "Shift_JIS", "CP932", Japanese, "CP932", false},
        TCharsetCase{"EucJp", "EUC-JP", "EUC-JP", Japanese, "EUC-JP-MS", false},
        TCharsetCase{"Koi8R", "KOI8-R", "KOI8-R", Russian, "KOI8-R", false},
        TCharsetCase{"Windows1251", "windows-1251", "CP1251", Russian, "windows-1251", false},
        TCharsetCase{"Iso8859_7", "ISO-8859-7", "ISO-8859-7", "Καλημέρα", "ISO-8859-7", false},
        TCharsetCase{"Utf8", "UTF-8", "UTF-8", Korean, "UTF-8", false},
        TCharsetCase{"Utf16WithMark", "UTF-16", "UTF-16", Japanese, "UTF-16LE", false},
        TCharsetCase{"Utf16LeWithoutMark", "UTF-16", "UTF-16LE", Korean, "UTF-16LE", false},
        TCharsetCase{"Utf16BeWithoutMark", "UTF-16BE", "UTF-16BE", Simplified, "UTF-16BE", false},
        // A set named that the bytes contradict: guessed, and a note says so.
        TCharsetCase{"Utf16OnAscii", "UTF-16", "UTF-8", "Lee Sedol", "UTF-8", true},
        TCharsetCase{"EucKrOnShiftJis", "EUC-KR", "CP932", Japanese + "の妙手", "CP932", true},
        TCharsetCase{"Utf8OnEucKr", "UTF-8", "EUC-KR", "바둑은 재미있다", "CP949", true},
        TCharsetCase{"ShiftJisOnUtf8", "Shift_JIS", "UTF-8", Korean, "UTF-8", true}),
    [](const ::testing::TestParamInfo<TCharsetCase>& info) { return std::string(info.param.Name); });

}  // namespace
