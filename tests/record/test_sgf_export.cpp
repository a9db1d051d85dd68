// The SGF export, and the round trip import(export(record)).
#include "record/SgfExport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "base/UsrUtils.h"
#include "base/Version.h"
#include "engine/movelist.h"
#include "record/SgfImport.h"
#include "record/SgfParser.h"
#include "record/VrkFiles.h"
#include "tests/record/RecordTestUtil.h"
#include "tests/fuzz/SgfFuzzCheck.h"
#include "tests/record/SgfTestUtil.h"

namespace {

// CP932 from UTF-8, for record texts written in the test source.
std::string J(const std::string& utf8)
{
    return Utf8ToCp932(utf8);
}

void AddFigure(TVRKFile& r, int moveno, const std::vector<std::string>& lines)
{
    TVRKFig& work = r.ResetWorkFigure(moveno);
    for (const std::string& line : lines) {
        work.TextLines.push_back(J(line));
    }
    r.StoreFigure(work);
}

// A native record with a bit of everything the export writes.
void FillNativeRecord(TVRKFile& r)
{
    TVRKHeader& h = r.Header;
    h.TitleOrder = J("第3期");
    h.Title = J("名人戦");
    h.SubTitle = "";
    h.Place = "Tokyo";
    h.Size = 9;
    h.Komi = 6.5;
    h.Handicap = 0;
    h.Date1 = {2003, 5, 10, 13, 0, 0};
    h.Winner = "W";
    h.Reason = "0";
    h.Score = 2.5;
    h.Copyright = "(c) x";
    h.Players[1].Name = J("黒");
    h.Players[1].Rank = J("3段");
    h.Players[2].Name = "White";
    h.Players[2].Rank = "5d";
    r.Moves.SetMove(0, MakeMove(3, 3, 1, 0, 0));
    r.Moves.SetMove(0, MakeMove(7, 7, 2, 0, 0));
    TMoveInfo label = MakeMove(5, 5, 0, 0, 0);
    label.Label = "A";
    r.Moves.SetMove(0, label);
    r.Moves.SetMove(1, MakeMove(3, 7, 1, 1, 0));
    r.Moves.SetMove(2, MakePass(2, 2, 0));
    r.Moves.SetMove(3, MakeMove(5, 3, 3, 3, 0));  // pair go: black's partner
    r.Moves.SetMove(4, MakeMove(7, 3, 4, 4, 0));  // and white's
    AddFigure(r, 0, {"root"});
    AddFigure(r, 2, {"a"});
    AddFigure(r, 2, {"b]c\\d"});
    AddFigure(r, 9, {"late"});
}

TEST(SgfExport, WritesTheRecord)
{
    TVRKFile r;
    FillNativeRecord(r);
    EXPECT_EQ(ExportSgf(r), std::string("(;FF[4]CA[UTF-8]GM[1]AP[vrkedit:") + VrkVersion +
                                "]SZ[9]KM[6.5]PB[黒]BR[3段]PW[White]WR[5d]GN[第3期 名人戦]"
                                "PC[Tokyo]DT[2003-05-10]RE[W+2.5]CP[(c) x]"
                                "AB[cc]AW[gg]LB[ee:A]C[root]\n"
                                ";B[cg]\n"
                                ";W[]C[a\nb\\]c\\\\d]\n"
                                ";B[ec]\n"
                                ";W[gc]C[late]\n"
                                ")\n");
}

TEST(SgfExport, LeavesOutEmptyFields)
{
    TVRKFile r;
    r.Header.Title = "";
    r.Header.Komi = 0;
    EXPECT_EQ(ExportSgf(r), std::string("(;FF[4]CA[UTF-8]GM[1]AP[vrkedit:") + VrkVersion +
                                "]SZ[19]KM[0]\n)\n");
}

TEST(SgfExport, ANewRecordHasNoPlaceholderName)
{
    // A record made in the editor is titled "(NoName)" or "(無題)" by its language; neither
    // is a name of the game.
    for (const char* language : {"English", "Japanese"}) {
        TLanguage shown(language);
        TVRKFile r;
        ASSERT_TRUE(IsPlaceholderTitle(r.Header.Title)) << language;
        const std::string sgf = ExportSgf(r);
        EXPECT_EQ(sgf.find("GN["), std::string::npos) << language << ": " << sgf;
        r.Header.Title = J("(無題)の碁");
        EXPECT_NE(ExportSgf(r).find("GN[(無題)の碁]"), std::string::npos) << "a real title stays";
    }
}

TEST(SgfExport, MapsRowsByTheCoordinateType)
{
    const struct {
        const char* Type;
        int Size;
        int X;
        int Y;
        const char* Point;
    } cases[] = {
        {"JPN", 19, 16, 4, "pd"},  {"JPN", 19, 1, 19, "as"}, {"QMT", 19, 16, 16, "pd"},
        {"QMT", 19, 1, 19, "aa"},  {"QMT", 9, 3, 7, "cc"},   {"", 9, 3, 7, "cg"},
        {"JPN", 9, 10, 1, ""},     {"JPN", 9, 25, 1, ""},    {"QMT", 25, 20, 20, ""},
    };
    for (const auto& c : cases) {
        TVRKFile r;
        r.Header.CoordinateType = c.Type;
        r.Header.Size = c.Size;
        r.Moves.SetMove(1, MakeMove(c.X, c.Y, 1, 1, 0));
        const std::string sgf = ExportSgf(r);
        EXPECT_NE(sgf.find(std::string("\n;B[") + c.Point + "]\n"), std::string::npos)
            << c.Type << " " << c.X << "," << c.Y << "\n" << sgf;
    }
}

TEST(SgfExport, WritesResults)
{
    const struct {
        const char* Winner;
        const char* Reason;
        double Score;
        const char* Re;  // nullptr: no RE
    } cases[] = {
        {"B", "C", 0, "B+R"},  {"W", "T", 0, "W+T"},   {"B", "G", 0, "B+F"},
        {"W", "F2", 0, "W+F"}, {"W", "0", 6.5, "W+6.5"}, {"B", "0", 12, "B+12"},
        {"B", "E", 0, "B+"},   {"D", "E", 0, "0"},     {"N1", "E", 0, "Void"},
        {"N2", "E", 0, "Void"}, {"E", "E", 0, nullptr}, {"P", "E", 0, nullptr},
    };
    for (const auto& c : cases) {
        TVRKFile r;
        r.Header.Winner = c.Winner;
        r.Header.Reason = c.Reason;
        r.Header.Score = c.Score;
        const std::string sgf = ExportSgf(r);
        const std::string re = std::string(ParseSgf(sgf).FirstValue(0, "RE"));
        EXPECT_EQ(re, c.Re == nullptr ? "" : c.Re) << c.Winner << "," << c.Reason;
        EXPECT_EQ(sgf.find("RE[") != std::string::npos, c.Re != nullptr);
    }
}

// ---------------------------------------------------------------------------------------
// Round trips

std::unique_ptr<TVRKFile> Reimport(const TVRKFile& r)
{
    auto back = std::make_unique<TVRKFile>();
    ImportSgfBytes(*back, ExportSgf(r), "export.sgf");
    return back;
}

TEST(SgfRoundTrip, KeepsAnImportedRecordWhole)
{
    TVRKFile r;
    ImportSgfBytes(r, ReadFile(SgfData + "game9.sgf"), "game9.sgf");
    const auto back = Reimport(r);
    EXPECT_TRUE(back->Header == r.Header);
    EXPECT_EQ(back->Moves.SetupEntries(), r.Moves.SetupEntries());
    EXPECT_EQ(back->Moves.Moves(), r.Moves.Moves());
    EXPECT_EQ(Texts(*back), Texts(r));
    EXPECT_EQ(back->PlainText(), r.PlainText());
    EXPECT_TRUE(back->LoadWarnings.empty());
}

TEST(SgfRoundTrip, KeepsANativeRecordAsOtherProgramsShowIt)
{
    TVRKFile r;
    FillNativeRecord(r);
    const auto back = Reimport(r);
    const TVRKHeader& h = back->Header;
    EXPECT_EQ(h.Title, J("第3期 名人戦"));
    EXPECT_EQ(h.Players[1].Name, r.Header.Players[1].Name);
    EXPECT_EQ(h.Players[1].Rank, r.Header.Players[1].Rank);
    EXPECT_EQ(h.Players[2].Name, r.Header.Players[2].Name);
    EXPECT_EQ(h.Players[2].Rank, r.Header.Players[2].Rank);
    EXPECT_EQ(h.Place, r.Header.Place);
    EXPECT_EQ(h.Copyright, r.Header.Copyright);
    EXPECT_EQ(h.Size, 9);
    EXPECT_EQ(h.Komi, 6.5);
    EXPECT_EQ(h.Handicap, 0);
    EXPECT_EQ(h.Date1, (TDateTime{2003, 5, 10, 0, 0, 0}));  // the day only
    EXPECT_EQ(h.Winner, "W");
    EXPECT_EQ(h.Reason, "0");
    EXPECT_EQ(h.Score, 2.5);
    EXPECT_EQ(h.CoordinateType, "QMT");

    // An imported record counts its rows from the bottom: row y comes back as 10 - y.
    std::vector<TMoveInfo> expected;
    expected.push_back(MakeMove(3, 7, 1, 0, 0));
    expected.push_back(MakeMove(7, 3, 2, 0, 0));
    EXPECT_EQ(back->Moves.SetupEntries(), expected);  // the label is not read back
    expected = {MakeMove(3, 3, 1, 1, 0), MakePass(2, 2, 0), MakeMove(5, 7, 1, 3, 0),
                MakeMove(7, 7, 2, 4, 0)};
    std::vector<TMoveInfo> moves;
    for (const TMoveInfo& e : back->Moves.Moves()) {
        moves.push_back(e);
    }
    EXPECT_EQ(moves, expected);
    EXPECT_EQ(Texts(*back), (std::vector<std::vector<std::string>>{
                                {"0", "root"}, {"2", "a", "b]c\\d"}, {"4", "late"}}));
}

TEST(SgfRoundTrip, KeepsEveryResult)
{
    const struct {
        const char* Winner;
        const char* Reason;
        double Score;
    } cases[] = {
        {"B", "C", 0}, {"W", "T", 0}, {"B", "G", 0}, {"W", "0", 0.5},
        {"B", "E", 0}, {"D", "E", 0}, {"N1", "E", 0}, {"E", "E", 0},
    };
    for (const auto& c : cases) {
        TVRKFile r;
        r.Header.Winner = c.Winner;
        r.Header.Reason = c.Reason;
        r.Header.Score = c.Score;
        const auto back = Reimport(r);
        EXPECT_EQ(back->Header.Winner, c.Winner);
        EXPECT_EQ(back->Header.Reason, c.Reason);
        EXPECT_EQ(back->Header.Score, c.Score);
    }
}

// The main line of the first game as its B and W values, in order.
std::vector<std::string> MainLine(const std::string& sgf)
{
    const TSgfCollection c = ParseSgf(sgf);
    std::vector<std::string> moves;
    for (int n = c.Games.at(0); n >= 0; n = c.Nodes[n].FirstChild) {
        for (const char* color : {"B", "W"}) {
            if (c.FindProperty(n, color) != nullptr) {
                moves.push_back(color + std::string(c.FirstValue(n, color)));
            }
        }
    }
    return moves;
}

TEST(SgfRoundTrip, GivesFilesFromOtherProgramsTheirOwnPointsBack)
{
    for (const char* file : {"utf8bom.sgf", "complex.sgf", "nihon-kiin.sgf", "japanese.sgf"}) {
        SCOPED_TRACE(file);
        TVRKFile r;
        ASSERT_TRUE(r.LoadRecord(SgfData + "sabaki/" + file));
        const std::string exported = ExportSgf(r);
        TSgfDecoding decoding;
        EXPECT_EQ(MainLine(exported),
                  MainLine(DecodeSgfBytes(ReadFile(SgfData + "sabaki/" + file), decoding)));
        const auto back = Reimport(r);
        EXPECT_TRUE(back->Header == r.Header);
        EXPECT_EQ(back->Moves.Moves(), r.Moves.Moves());
        EXPECT_EQ(Texts(*back), Texts(r));
    }
}

// The records that the export fuzzer keeps pass its check here too: their export imports
// and exports again to the same text.
TEST(SgfRoundTrip, PassesTheExportFuzzCheckOnTheSavedInputs)
{
    int count = 0;
    for (const char* kind : {"corpus", "regressions"}) {
        const std::filesystem::path folder =
            std::filesystem::path(VRK_FUZZ_DATA) / kind / "sgf_export";
        if (!std::filesystem::is_directory(folder)) {
            continue;
        }
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            EXPECT_EQ(SgfExportFuzzProblem(ReadFile(entry.path().string())), "") << entry.path();
            ++count;
        }
    }
    EXPECT_GT(count, 0);
}

}  // namespace

namespace {

// Names and comments in scripts that CP932 cannot hold survive import, save, reopen and
// export, byte for byte in the SGF.
TEST(SgfRoundTrip, KeepsCharactersThatCp932CannotHoldThroughTheNativeRecord)
{
    const struct {
        const char* Name;
        std::string Black;
        std::string White;
        std::string Comment;
    } cases[] = {
        {"Korean", "이세돌", "박정환", "바둑은 재미있다"},
        {"simplified Chinese", "柯洁", "古力", "这是一盘好棋 围棋"},
        {"accented Latin", "Rémi Coulom", "Łukasz Øster", "Partie créée à Paris, déjà vu"},
    };
    TScratchDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string sgf = "(;FF[4]CA[UTF-8]GM[1]SZ[19]PB[" + c.Black + "]PW[" + c.White +
                                "];B[pd]C[" + c.Comment + "];W[dp])";
        TVRKFile imported;
        ASSERT_TRUE(imported.LoadRecord(dir.File("game.sgf", sgf)));
        ASSERT_TRUE(imported.SaveRecord((dir / "game.vrk").string()));
        // The native record stays plain CP932: the characters are references in it.
        const std::string native = ReadFile((dir / "game.vrk").string());
        EXPECT_NE(native.find("&#x"), std::string::npos);
        int bad = 0;
        Cp932ToUtf8(native, &bad);
        EXPECT_EQ(bad, 0);

        TVRKFile reopened;
        ASSERT_TRUE(reopened.LoadRecord((dir / "game.vrk").string()));
        EXPECT_FALSE(reopened.IsModified());
        const std::string exported = ExportSgf(reopened);
        EXPECT_EQ(exported, ExportSgf(imported));
        for (const std::string& part :
             {"PB[" + c.Black + "]", "PW[" + c.White + "]", "C[" + c.Comment + "]"}) {
            EXPECT_NE(exported.find(part), std::string::npos) << part << "\n" << exported;
        }
    }
}

}  // namespace

// The export is UTF-8: a "CA" that a later node holds says so too, since a reader takes the
// first "CA" of the file wherever it stands (before, the file came back in another set).
TEST(SgfRoundTrip, EveryCharsetPropertyOfTheTreeNamesUtf8)
{
    TVRKFile record;
    ImportSgfBytes(record, "(;SZ[9];CA[ISO-8859-1]B[aa]C[caf\xE9];W[bb]CA[Latin1])", "ca.sgf");
    const std::string sgf = ExportSgf(record);
    const TSgfCollection parsed = ParseSgf(sgf);
    std::vector<std::string> sets;
    for (const TSgfProperty& p : parsed.Properties) {
        if (p.Name == "CA") {
            sets.emplace_back(parsed.Value(p.FirstValue));
        }
    }
    EXPECT_EQ(sets, (std::vector<std::string>{"UTF-8", "UTF-8", "UTF-8"})) << sgf;
    TVRKFile back;
    ImportSgfBytes(back, sgf, "back.sgf");
    EXPECT_EQ(back.Figures.front()->TextLines, record.Figures.front()->TextLines);
}

// A file read in a guessed set whose text holds the escape of ISO-2022-JP: the export names
// UTF-8, or a reader would take the escapes for that set and read other characters.
TEST(SgfRoundTrip, AnEscapeInTheTextNamesUtf8)
{
    TVRKFile record;
    ImportSgfBytes(record, "(;SZ[9]C[\xFC \x1B$B9%<j];B[aa])", "esc.sgf");
    const std::string sgf = ExportSgf(record);
    EXPECT_NE(sgf.find("CA[UTF-8]"), std::string::npos) << sgf;
    TVRKFile back;
    ImportSgfBytes(back, sgf, "back.sgf");
    EXPECT_EQ(back.Figures.front()->TextLines, record.Figures.front()->TextLines);
}
