// The servers' formats (Tygem .gib, WBaduk .ngf, Pandanet .ugf/.ugi) read as SGF: the real
// files of the shared sample folder, damaged files, and small fixtures for the edge cases.
#include <cctype>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/UsrUtils.h"
#include "record/ForeignImport.h"
#include "record/ForeignText.h"
#include "record/SgfExport.h"
#include "record/VrkFiles.h"
#include "tests/fuzz/ForeignFuzzCheck.h"
#include "tests/record/RecordTestUtil.h"
#include "tests/record/SgfTestUtil.h"

namespace {

namespace fs = std::filesystem;

std::string Utf8(const std::string& cp932)
{
    return Cp932ToUtf8(cp932);
}

// The result of a record as SGF writes it: "B+R", "W+11", "B+T", "" for none.
std::string ResultOf(const TVRKHeader& h)
{
    if (h.Winner != "B" && h.Winner != "W") {
        return h.Winner == "D" ? "0" : "";
    }
    if (h.Reason == "C") {
        return h.Winner + "+R";
    }
    if (h.Reason == "T") {
        return h.Winner + "+T";
    }
    if (h.Reason == "0") {
        return h.Winner + "+" + FormatShortest(h.Score);
    }
    return h.Winner + "+";
}

struct TSample {
    const char* File;
    long long Size;
    const char* Black;  // name and rank, UTF-8
    const char* White;
    int Moves;
    const char* Result;
};

void PrintTo(const TSample& s, std::ostream* os)
{
    *os << s.File;
}

class ForeignSamples : public ::testing::TestWithParam<TSample> {};

TEST_P(ForeignSamples, ImportWithPlayersMovesAndResult)
{
    const TSample& s = GetParam();
    const fs::path path = fs::path(VRK_RECORD_SAMPLES) / s.File;
    if (!fs::exists(path)) {
        GTEST_SKIP() << "no sample folder " << VRK_RECORD_SAMPLES;
    }
    EXPECT_EQ(static_cast<long long>(fs::file_size(path)), s.Size);
    TVRKFile record;
    ASSERT_TRUE(record.LoadRecord(path.string()));
    const TVRKHeader& h = record.Header;
    EXPECT_EQ(Utf8(h.Players[1].Name + " " + h.Players[1].Rank), s.Black);
    EXPECT_EQ(Utf8(h.Players[2].Name + " " + h.Players[2].Rank), s.White);
    EXPECT_EQ(record.Moves.LastMoveno(), s.Moves);
    EXPECT_EQ(ResultOf(h), s.Result);
    // Saved beside the file as a native record; not changed by opening.
    EXPECT_EQ(fs::path(record.FileName).extension(), ".vrk");
    EXPECT_FALSE(record.IsModified());
}

// Sizes in bytes; names as the players' own script writes them.
INSTANTIATE_TEST_SUITE_P(
    Samples, ForeignSamples,
    ::testing::Values(
        TSample{"gib/euc-kr.gib", 1978, "dustkd1015 1급", "dongjik 1급", 49, "B+T"},
        TSample{"gib/gb2312.gib", 5844, "石下之臣 2段", "harpmaster 3段", 268, "W+11"},
        TSample{"gib/utf8.gib", 3101, "jy512 15K", "leejw977 10K", 118, ""},
        TSample{"ngf/even.ngf", 3441, "CYY 9DP", "LQC 9DP", 333, "B+0.5"},
        TSample{"ngf/gb2312.ngf", 2231, "李载雄 五段", "朴承华 初段", 211, "B+R"},
        TSample{"ngf/handicap2.ngf", 2005, "p81587 5D*", "ace550 7D*", 189, "W+R"},
        TSample{"ugf/amateur.ugf", 7347, "kaziwami 7d", "YINNI 8d", 254, "B+7.5"},
        TSample{"ugf/review.ugi", 7876, "ken03110 2k", "apetresc 2k?", 219, "B+2.5"}),
    [](const ::testing::TestParamInfo<TSample>& info) {
        std::string name;
        for (const char* p = info.param.File; *p; ++p) {
            name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        }
        return name;
    });

TEST(ForeignSampleDetails, HandicapStonesCommentsAndPointsAsTheServersPlaceThem)
{
    const fs::path folder = VRK_RECORD_SAMPLES;
    if (!fs::exists(folder / "ugf/review.ugi")) {
        GTEST_SKIP() << "no sample folder " << VRK_RECORD_SAMPLES;
    }
    // Three stones on Tygem: the third on the upper left, as White's first move at the
    // lower right shows.
    const std::string gib = GibToSgf(ReadBytes(folder / "gib/utf8.gib"), "utf8.gib").Sgf;
    EXPECT_NE(gib.find("HA[3]AB[pd][dp][dd]"), std::string::npos) << gib;
    EXPECT_NE(gib.find(";W[pp];B[nq]"), std::string::npos) << gib;
    const std::string ngf = NgfToSgf(ReadBytes(folder / "ngf/handicap2.ngf"), "h.ngf").Sgf;
    EXPECT_NE(ngf.find("HA[2]AB[pd][dp]"), std::string::npos) << ngf;
    EXPECT_NE(ngf.find(";W[pq];B[dd]"), std::string::npos) << ngf;
    // Pandanet counts rows from the bottom: QP is the upper right's Q16.
    TForeignGame ugi = UgfToSgf(ReadBytes(folder / "ugf/review.ugi"), "review.ugi");
    EXPECT_NE(ugi.Sgf.find("(;GM[1]FF[4]CA[UTF-8]SZ[19]PB[ken03110]BR[2k]PW[apetresc]"),
              std::string::npos)
        << ugi.Sgf;
    EXPECT_NE(ugi.Sgf.find(";B[qd];W[dc];B[pq]"), std::string::npos) << ugi.Sgf;
    EXPECT_NE(ugi.Sgf.find(";W[];B[];W[]C["), std::string::npos) << ugi.Sgf;

    TVRKFile record;
    record.LoadRecord((folder / "ugf/review.ugi").string());
    const auto texts = Texts(record);
    ASSERT_GE(texts.size(), 4u);
    EXPECT_EQ(texts[0][0], "0");
    EXPECT_EQ(texts[0][1], "apetresc 2k?: Let's begin and enjoy a great game.");
    EXPECT_EQ(texts[1][0], "18");
    EXPECT_EQ(texts[2][0], "54");
    // The comments of the passes that end the game, and one numbered beyond it, go with
    // the last move.
    EXPECT_EQ(texts.back()[0], "219");
    EXPECT_EQ(texts.back().back(), "apetresc [ 2k?]: This probably salvages enough to still be ahead");
}

// ---------------------------------------------------------------------------------------
// Fixtures of the edge cases: the SGF each format becomes.

struct TFixture {
    const char* Name;
    TForeignFormat Format;
    std::string Bytes;
    std::vector<std::string> SgfParts;  // each must be in the SGF
    std::vector<std::string> Warnings;  // each must be in a warning
    std::string Charset = std::string();
};

void PrintTo(const TFixture& f, std::ostream* os)
{
    *os << f.Name;
}

class ForeignFixtures : public ::testing::TestWithParam<TFixture> {};

TEST_P(ForeignFixtures, BecomeTheSgfGame)
{
    const TFixture& f = GetParam();
    const TForeignGame game = ForeignToSgf(f.Format, f.Bytes, "f", f.Charset);
    for (const std::string& part : f.SgfParts) {
        EXPECT_NE(game.Sgf.find(part), std::string::npos) << part << "\n" << game.Sgf;
    }
    const std::vector<std::string> warnings = English(game.Warnings);
    for (const std::string& w : f.Warnings) {
        bool found = false;
        for (const std::string& text : warnings) {
            found = found || text.find(w) != std::string::npos;
        }
        EXPECT_TRUE(found) << w;
    }
    if (f.Warnings.empty()) {
        EXPECT_TRUE(warnings.empty()) << warnings.front();
    }
    // Whatever the fixture, the game imports.
    TVRKFile record;
    ImportForeignBytes(record, f.Format, f.Bytes, "f", f.Charset);
    EXPECT_FALSE(record.IsModified());
}

std::string Gib(const std::string& header, const std::string& game)
{
    return "\\HS\r\n" + header + "\\HE\r\n\\GS\r\n2 1 0\r\n" + game + "\\GE\r\n";
}

const std::string GibMain = "\\[GAMEINFOMAIN=GBKIND:0,GRLT:0,ZIPSU:35,GONGJE:65\\]\r\n";

INSTANTIATE_TEST_SUITE_P(
    EdgeCases, ForeignFixtures,
    ::testing::Values(
        TFixture{"GibPassAndScore", TForeignFormat::Gib,
                 Gib(GibMain, "INI 0 1 0 &4\r\nSTO 0 2 1 3 3\r\nSKI 0 3\r\nSTO 0 4 1 15 15\r\n"),
                 {"KM[6.5]", "RE[B+3.5]", ";B[dd];W[];B[pp])"},
                 {}},
        TFixture{"GibValueOverLines", TForeignFormat::Gib,
                 Gib("\\[GAMECOMMENT=first\r\nsecond\\]\r\n\\[GAMEBLACKNAME=Kim (3D)\\]\r\n",
                     "STO 0 2 1 0 18\r\n"),
                 {"PB[Kim]BR[3D]", "GC[first\nsecond]", ";B[as]"},
                 {}},
        TFixture{"GibDateOfEightDigits", TForeignFormat::Gib,
                 Gib("\\[GAMEDATE=20121122  6:3\\]\r\n\\[GAMEINFOMAIN=GRLT:4\\]\r\n",
                     "STO 0 2 1 3 3\r\n"),
                 {"DT[2012-11-22]", "RE[W+R]"},
                 {}},
        TFixture{"GibEndMissing", TForeignFormat::Gib,
                 "\\HS\n\\[GAMENAME=Cup\\]\n\\HE\n\\GS\nSTO 0 2 1 3 3\n",
                 {"EV[Cup]", ";B[dd])"},
                 {"line 5 before the end of the game"}},
        TFixture{"GibEucKr", TForeignFormat::Gib,
                 Gib("\\[GAMEBLACKNAME=\xC8\xE6\xB5\xB9 (1)\\]\r\n\\[GAMEPLACE=\xC5\xB8\xC0\xCC\xC1\xAA\\]\r\n",
                     "STO 0 2 1 3 3\r\n"),
                 {"PB[흑돌]", "PC[타이젬]"},
                 {"it was read as CP949"}},
        TFixture{"GibChosenCharset", TForeignFormat::Gib,
                 Gib("\\[GAMEWHITENAME=\xB0\xD7 (1)\\]\r\n", "STO 0 2 1 3 3\r\n"),
                 {"PW[白]"},
                 {},
                 "GBK"},
        TFixture{"NgfPassAndWords", TForeignFormat::Ngf,
                 "Friendly match\n9\nLee  3K\nPark 2K\nsite\n0\n0\n6\n20060928 [08:59]\n15\n"
                 "White loses on time\n3\nPMABBFFFF\nPMACWAAAA\nPMADBDDDD\n",
                 {"SZ[9]PB[Park]BR[2K]PW[Lee]WR[3K]", "DT[2006-09-28]", "GN[Friendly match]",
                  "RE[B+T]", "KM[6.5]", ";B[ee];W[];B[cc])"},
                 {}},
        TFixture{"NgfGiKind", TForeignFormat::Ngf,
                 "GI\xBA\xAB\xB9\xFA\nGIa 1D\nGIb 5D\nGI\nGI\nGI2006-9-5\nGI19\nGI0\nGI0\nGI6\n"
                 "GI1\nPMABBREER\nGI1\nIDB[1] \xBA\xDA\xD6\xD0\xC5\xCC\xCA\xA4[EndTxt]\n",
                 {"PB[b]BR[5D]PW[a]WR[1D]", "DT[2006-09-05]", "EV[韩国]", "RE[B+R]", ";B[qd])"},
                 {"it was read as GB18030"}},
        TFixture{"UgfHandicapKoreanAndResign", TForeignFormat::Ugf,
                 "[Header]\nLang=KOR\nSize=13\nHdcp=2,0.50\nWinner=W,0\n"
                 "PlayerB=\xB1\xE8,5k,,\nPlayerW=Lee,1d,,\nRule=KOR\n[Data]\nDK,W1,1,0\nYA,B1,2,0\n",
                 {"SZ[13]PB[김]BR[5k]PW[Lee]WR[1d]", "RU[KOR]", "KM[0.5]", "HA[2]AB[jd][dj]",
                  "RE[W+R]", ";W[dc];B[])"},
                 {}},
        TFixture{"UgfShiftJis", TForeignFormat::Ugf,
                 "[Header]\r\nLang=SJIS\r\nPlayerB=\x96\x7B\x88\xF6\x96\x56,\x8F\x89\x92\x69,,\r\n"
                 "Title=\x96\x7B\x88\xF6\x96\x56\x90\xED,,\r\n[Data]\r\nQP,B1,1,0\r\n"
                 "[ReviewComment]\r\n.Comment,2\r\n\x8D\xC5\x8E\xE8\r\n",
                 {"PB[本因坊]BR[初段]", "GN[本因坊戦]", ";B[qd]C[最手]"},
                 {}}),
    [](const ::testing::TestParamInfo<TFixture>& info) { return std::string(info.param.Name); });

// ---------------------------------------------------------------------------------------
// Damaged files: a clear error that names the file and the line.

struct TDamaged {
    const char* Name;
    TForeignFormat Format;
    std::string Bytes;
    std::string Error;  // the text the error must hold
};

void PrintTo(const TDamaged& d, std::ostream* os)
{
    *os << d.Name;
}

class ForeignDamaged : public ::testing::TestWithParam<TDamaged> {};

TEST_P(ForeignDamaged, GiveAnErrorNamingTheLine)
{
    const TDamaged& d = GetParam();
    TVRKFile record;
    try {
        ImportForeignBytes(record, d.Format, d.Bytes, "game.x");
        FAIL() << "imported";
    } catch (const TRecordError& e) {
        EXPECT_NE(std::string(e.what()).find(d.Error), std::string::npos) << e.what();
        EXPECT_EQ(std::string(e.what()).rfind("game.x", 0), 0u) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, ForeignDamaged,
    ::testing::Values(
        TDamaged{"GibMoveCut", TForeignFormat::Gib, Gib("", "STO 0 2 1 3 3\r\nSTO 0 3 2\r\n"),
                 "line 6: the move is not STO"},
        TDamaged{"GibPointOffBoard", TForeignFormat::Gib, Gib("", "STO 0 2 1 3 19\r\n"),
                 "line 5: the move's point is off the board"},
        TDamaged{"GibColour", TForeignFormat::Gib, Gib("", "STO 0 2 3 3 3\r\n"),
                 "line 5: the move's colour"},
        TDamaged{"GibHeaderLine", TForeignFormat::Gib, "\\HS\n\\[A=1\\]\ngarbage\n\\HE\n",
                 "line 3: a header line"},
        TDamaged{"GibHeaderValueOpen", TForeignFormat::Gib, "\\HS\n\\[A=1\n\\HE\n",
                 "line 2: the header value does not end"},
        TDamaged{"GibNothing", TForeignFormat::Gib, "hello\nworld\n", "not a Tygem (.gib)"},
        TDamaged{"NgfShortHeader", TForeignFormat::Ngf, "Rated game\n19\nA 1D\nB 2D\n",
                 "line 5: the header ends"},
        TDamaged{"NgfSize", TForeignFormat::Ngf,
                 "Rated\n19x\nA 1D\nB 2D\ns\n0\n0\n6\n2017\n5\nr\n1\nPMABBREER\n",
                 "line 2: the board size"},
        TDamaged{"NgfMoveLine", TForeignFormat::Ngf,
                 "Rated\n19\nA 1D\nB 2D\ns\n0\n0\n6\n2017\n5\nr\n2\nPMABBREER\nPMAC\n",
                 "line 14: not a move line"},
        TDamaged{"NgfMoveColour", TForeignFormat::Ngf,
                 "Rated\n19\nA 1D\nB 2D\ns\n0\n0\n6\n2017\n5\nr\n1\nPMABXREER\n",
                 "line 13: the move's colour"},
        TDamaged{"NgfNothing", TForeignFormat::Ngf, "", "not a WBaduk (.ngf)"},
        TDamaged{"UgfMove", TForeignFormat::Ugf, "[Header]\nSize=19\n[Data]\nQP,B1,1,0\nQ,W1\n",
                 "line 5: the move is not"},
        TDamaged{"UgfPoint", TForeignFormat::Ugf, "[Header]\n[Data]\nQ5,B1,1,0\n",
                 "line 3: the move's point"},
        TDamaged{"UgfHeaderLine", TForeignFormat::Ugf, "[Header]\nSize 19\n",
                 "line 2: a header line"},
        TDamaged{"UgfSize", TForeignFormat::Ugf, "[Header]\nLang=SJIS\nSize=21\n",
                 "line 3: the board size"},
        TDamaged{"UgfCommentNode", TForeignFormat::Ugf,
                 "[Header]\n[Data]\nQP,B1,1,0\n[ReviewComment]\n.Comment,x\n",
                 "line 5: the comment's node"},
        TDamaged{"UgfNothing", TForeignFormat::Ugf, "QP,B1,1,0\n", "not a Pandanet"}),
    [](const ::testing::TestParamInfo<TDamaged>& info) { return std::string(info.param.Name); });

// ---------------------------------------------------------------------------------------
// The words of results, the dates and the handicap points.

struct TWords {
    const char* Name;
    const char* Text;
    const char* Result;
};

void PrintTo(const TWords& w, std::ostream* os)
{
    *os << w.Name;
}

class ResultWords : public ::testing::TestWithParam<TWords> {};

TEST_P(ResultWords, GiveTheSgfResult)
{
    EXPECT_EQ(SgfResultFromWords(GetParam().Text), GetParam().Result);
}

INSTANTIATE_TEST_SUITE_P(
    Languages, ResultWords,
    ::testing::Values(TWords{"EnglishScore", "Black wins by 16.5 points! >> White(66):Black(89)", "B+16.5"},
                      TWords{"EnglishResign", "White wins by  resign!", "W+R"},
                      TWords{"EnglishResi", "White wins by resi!", "W+R"},
                      TWords{"EnglishLosesOnTime", "White loses on time", "B+T"},
                      TWords{"EnglishProgressing", "Progressing!", ""},
                      TWords{"ChineseResign", "黑中盘胜(现场消息)", "B+R"},
                      TWords{"ChineseHalf", "白胜3目半", "W+3.5"},
                      TWords{"KoreanResign", "백 불계승", "W+R"},
                      TWords{"KoreanHalf", "흑 6집반 승", "B+6.5"},
                      TWords{"KoreanTime", "흑 시간승", "B+T"},
                      TWords{"JapaneseResign", "黒中押し勝ち", "B+R"},
                      TWords{"JapaneseLoss", "白 2目負け", "B+2"},
                      TWords{"Draw", "Jigo", "0"}),
    [](const ::testing::TestParamInfo<TWords>& info) { return std::string(info.param.Name); });

TEST(ForeignText, DatesOfTheServers)
{
    EXPECT_EQ(SgfDateOf("2015- 8-29-22-56-58"), "2015-08-29");
    EXPECT_EQ(SgfDateOf("20170316 [09:37]"), "2017-03-16");
    EXPECT_EQ(SgfDateOf("2019/03/08,22:09:00,2019/03/09,07:16:59"), "2019-03-08");
    EXPECT_EQ(SgfDateOf("2006-9-5"), "2006-09-05");
    EXPECT_EQ(SgfDateOf("2006-13-5"), "");
    EXPECT_EQ(SgfDateOf("yesterday"), "");
}

TEST(ForeignText, HandicapPointsOfEveryCount)
{
    using P = std::vector<std::pair<int, int>>;
    EXPECT_EQ(HandicapPoints(19, 1), P{});
    EXPECT_EQ(HandicapPoints(19, 3), (P{{15, 3}, {3, 15}, {15, 15}}));
    EXPECT_EQ(HandicapPoints(19, 3, true), (P{{15, 3}, {3, 15}, {3, 3}}));
    EXPECT_EQ(HandicapPoints(19, 5).back(), (std::pair{9, 9}));
    EXPECT_EQ(HandicapPoints(19, 6).size(), 6u);
    EXPECT_EQ(HandicapPoints(19, 9).size(), 9u);
    EXPECT_EQ(HandicapPoints(9, 4), (P{{6, 2}, {2, 6}, {6, 6}, {2, 2}}));
    EXPECT_EQ(HandicapPoints(10, 9).size(), 4u);  // no centre on an even board
}

TEST(ForeignFiles, KnownByTheirNamesInAnyCase)
{
    EXPECT_EQ(ForeignFormatOf("a/b.GIB"), TForeignFormat::Gib);
    EXPECT_EQ(ForeignFormatOf("b.ngf"), TForeignFormat::Ngf);
    EXPECT_EQ(ForeignFormatOf("b.Ugi"), TForeignFormat::Ugf);
    EXPECT_EQ(ForeignFormatOf("b.ugf"), TForeignFormat::Ugf);
    EXPECT_EQ(ForeignFormatOf("b.gib/c"), TForeignFormat::None);
    EXPECT_EQ(ForeignFormatOf("b.sgf"), TForeignFormat::None);
    for (const char* name : {"a.vrk", "a.VRJ", "a.sgf", "a.mgt", "a.gib", "a.ngf", "a.ugf", "a.ugi"}) {
        EXPECT_TRUE(IsRecordFileName(name)) << name;
    }
    EXPECT_FALSE(IsRecordFileName("a.txt"));
}

TEST(ForeignFiles, OpenedSavedAsNativeAndExportedAsSgf)
{
    TScratchDir dir;
    WriteBytes(dir / "g.gib", Gib("\\[GAMEBLACKNAME=Kim (3D)\\]\r\n" + GibMain,
                                 "STO 0 2 1 3 3\r\nSTO 0 3 2 15 15\r\n"));
    TVRKFile record;
    ASSERT_TRUE(record.LoadRecord((dir / "g.gib").string()));
    EXPECT_EQ(record.FileName, (dir / "g.vrk").string());
    ASSERT_TRUE(record.SaveRecord(record.FileName));
    TVRKFile back;
    ASSERT_TRUE(back.LoadRecord((dir / "g.vrk").string()));
    EXPECT_EQ(back.Header.Players[1].Name, "Kim");
    EXPECT_EQ(back.Moves.LastMoveno(), 2);
    const std::string sgf = ExportSgf(back);
    EXPECT_NE(sgf.find("PB[Kim]"), std::string::npos) << sgf;
    EXPECT_LT(sgf.find(";B[dd]"), sgf.find(";W[pp]")) << sgf;
    EXPECT_NE(sgf.find(";W[pp]"), std::string::npos) << sgf;
}

TEST(ForeignFiles, ADamagedFileOpensNothing)
{
    TScratchDir dir;
    WriteBytes(dir / "bad.ugf", "[Header]\n[Data]\nQP,B1,1,0\n??\n");
    TVRKFile record;
    try {
        record.LoadRecord((dir / "bad.ugf").string());
        FAIL() << "opened";
    } catch (const TRecordError& e) {
        EXPECT_NE(std::string(e.what()).find("bad.ugf, line 4"), std::string::npos) << e.what();
    }
    EXPECT_TRUE(record.FileName.empty());
    EXPECT_EQ(record.Moves.LastMoveno(), 0);
}

// The fuzzers' saved inputs (seeds and findings) pass the fuzz check in the normal build;
// so do the real samples.
TEST(ForeignFuzzInputs, PassTheCheck)
{
    int count = 0;
    for (const auto& [folder, format] : {std::pair{"gib", TForeignFormat::Gib},
                                         std::pair{"ngf", TForeignFormat::Ngf},
                                         std::pair{"ugf", TForeignFormat::Ugf}}) {
        std::vector<fs::path> files;
        for (const char* kind : {"corpus", "regressions"}) {
            const fs::path dir = fs::path(VRK_FUZZ_DATA) / kind / folder;
            if (fs::is_directory(dir)) {
                for (const auto& entry : fs::directory_iterator(dir)) {
                    files.push_back(entry.path());
                }
            }
        }
        const fs::path samples = fs::path(VRK_RECORD_SAMPLES) / folder;
        if (fs::is_directory(samples)) {
            for (const auto& entry : fs::directory_iterator(samples)) {
                files.push_back(entry.path());
            }
        }
        for (const fs::path& file : files) {
            EXPECT_EQ(ForeignFuzzProblem(format, ReadBytes(file)), "") << file;
            ++count;
        }
    }
    EXPECT_GE(count, 8);
}

}  // namespace
