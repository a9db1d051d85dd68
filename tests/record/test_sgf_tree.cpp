// The SGF tree a record keeps: SGF -> SGF and SGF -> native -> SGF give the same tree,
// node for node; edits change the tree where they happen and nowhere else.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/UsrUtils.h"
#include "record/Figures.h"
#include "record/SgfExport.h"
#include "record/SgfImport.h"
#include "record/SgfParser.h"
#include "record/SgfTree.h"
#include "record/VrkFiles.h"
#include "tests/record/SgfTestUtil.h"
#include "tests/record/SgfTreeCompare.h"

namespace {

namespace fs = std::filesystem;

// The native record of an imported one, read back.
void ThroughNative(TVRKFile& imported, TVRKFile& native)
{
    native.ReadRecordText(imported.PlainText());
}

// Empty when the SGF text holds the record's kept tree whole.
std::string TreeDifference(const TVRKFile& original, const std::string& sgf)
{
    return sgftree::RecordTreeDifference(original, sgf);
}

struct TTreeCase {
    const char* Name;
    const char* Sgf;
};

const TTreeCase TreeCases[] = {
    {"NestedVariations",
     "(;GM[1]SZ[9];B[aa](;W[bb](;B[cc];W[dd](;B[ee])(;B[ff]))(;B[gg]))(;W[hh]C[x]))"},
    {"NodesWithoutAMove", "(;SZ[9];B[aa];C[a note];W[bb];;B[cc]N[name])"},
    {"PassesAtTheEndAndInTheMiddle", "(;SZ[9];B[aa];W[];B[cc];W[tt];B[]C[end])"},
    {"SetupOnALaterNode", "(;SZ[9];B[aa];AB[bb]AW[cc]AE[aa];W[dd];AB[ee:ff])"},
    {"MarksOnVariationNodes",
     "(;SZ[9];B[aa](;W[bb]TR[cc]MA[dd];B[ee]SQ[ff]CR[gg])(;W[hh]LB[ii:A];B[ab]TR[ac]))"},
    {"NumericAndTextLabels", "(;SZ[9]LB[af:1][bb:text];B[aa]LB[cc:12][dd:3];W[ee])"},
    {"LabelsWithCommas", "(;SZ[9]LB[af:a,b][bb:,];B[aa]LB[cc:1,2];W[ee])"},
    {"UnknownProperties", "(;SZ[9]SBKV[42]MULTIGOGM[1];B[aa]XX[a][b]GOBAN[x];W[bb]ZZ[])"},
    {"WhoseTurn", "(;SZ[9]PL[W]AB[aa][bb]AW[cc];W[dd]C[white first])"},
    {"SeveralRootProperties",
     "(;GM[1]FF[4]SZ[19]EV[Cup]RO[3 (final)]GC[line 1\nline 2]RU[AGA]TM[3600]"
     "OT[5x30 byo-yomi]SO[a book]AN[me]US[you]PB[Black]PW[White]DT[2020-01-02,03]"
     "KM[7.5]RE[B+R]HA[0]ON[opening];B[pd])"},
    {"CommentsOfABranchingNode", "(;SZ[9];B[aa]C[branch here](;W[bb]C[main])(;W[cc]C[alt]))"},
    {"EscapesAndCharactersBeyondCp932",
     "(;SZ[9]CA[UTF-8]C[a\\]b\\\\c: d];B[aa]C[日本語 한국어 é];W[bb]LB[cc:x\\:y])"},
    {"ComposedAndEmptyValues", "(;SZ[9]AB[aa:bb]DD[];B[cc]VW[];W[dd]DD[aa][bb])"},
    {"ManyVariationsAtTheRoot", "(;SZ[9](;B[aa])(;B[bb]C[2])(;AB[cc])(;C[only text])(;XX[y]))"},
};

const char* TreeCase(const std::string& name)
{
    for (const TTreeCase& c : TreeCases) {
        if (name == c.Name) {
            return c.Sgf;
        }
    }
    ADD_FAILURE() << "no tree case " << name;
    return "";
}

class TreeKept : public ::testing::TestWithParam<TTreeCase> {};

TEST_P(TreeKept, ThroughSgfAndThroughTheNativeRecord)
{
    TVRKFile record;
    ImportSgfBytes(record, GetParam().Sgf, "case.sgf");
    ASSERT_TRUE(record.SgfTree);
    EXPECT_EQ(TreeDifference(record, ExportSgf(record)), "") << "SGF -> SGF";

    TVRKFile native;
    ThroughNative(record, native);
    ASSERT_TRUE(native.SgfTree) << "the native record carries the tree";
    EXPECT_EQ(TreeDifference(record, ExportSgf(native)), "") << "SGF -> native -> SGF";
    // The native record reads back to what it was written from.
    EXPECT_EQ(native.PlainText(), record.PlainText());
    EXPECT_FALSE(native.IsModified());
}

INSTANTIATE_TEST_SUITE_P(Trees, TreeKept, ::testing::ValuesIn(TreeCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// The measure: every sample file through both paths.
TEST(TreeKeptSamples, EverySampleKeepsItsTreeOnBothPaths)
{
    const fs::path folder = VRK_SGF_SAMPLES;
    if (!fs::is_directory(folder)) {
        GTEST_SKIP() << "no sample folder " << folder;
    }
    std::vector<fs::path> files;
    for (const auto& e : fs::recursive_directory_iterator(folder)) {
        const std::string ext = e.path().extension().string();
        if (e.is_regular_file() && (ext == ".sgf" || ext == ".SGF")) {
            files.push_back(e.path());
        }
    }
    std::sort(files.begin(), files.end());
    int refused = 0;
    int direct = 0;
    int native = 0;
    int collections = 0;
    for (const fs::path& file : files) {
        const std::string name = fs::relative(file, folder).string();
        TVRKFile record;
        try {
            record.LoadRecord(file.string());
        } catch (const TRecordError& e) {
            // Refused, with a reason (a board larger than the record holds).
            ++refused;
            std::cout << "refused " << name << ": " << e.what() << "\n";
            EXPECT_NE(std::string(e.what()).find("not supported"), std::string::npos) << name;
            continue;
        }
        ASSERT_TRUE(record.SgfTree) << name;
        if (ParseSgf(ReadFile(file.string())).Games.size() > 1) {
            ++collections;
            std::cout << "collection " << name << ": the first game opened, the whole collection written\n";
            const bool warned =
                std::any_of(record.LoadWarnings.begin(), record.LoadWarnings.end(),
                            [](const TMessage& w) { return w.English().find(" games") != std::string::npos; });
            EXPECT_TRUE(warned) << name << ": a collection is imported with a warning";
        }
        const std::string viaSgf = TreeDifference(record, ExportSgf(record));
        EXPECT_EQ(viaSgf, "") << name << " SGF -> SGF";
        direct += viaSgf.empty() ? 1 : 0;
        TVRKFile again;
        ThroughNative(record, again);
        const std::string viaNative = TreeDifference(record, ExportSgf(again));
        EXPECT_EQ(viaNative, "") << name << " SGF -> native -> SGF";
        native += viaNative.empty() ? 1 : 0;
    }
    std::cout << files.size() << " sample files: " << direct << " keep their tree SGF -> SGF, "
              << native << " SGF -> native -> SGF, " << refused << " refused, " << collections
              << " collections of several games (written whole to SGF)\n";
}

// ---------------------------------------------------------------------------------------
// Edits

const char CommentedGame[] =
    "(;GM[1]FF[4]CA[UTF-8]SZ[9]EV[Club cup]GC[a friendly game]PB[Black]PW[White]KM[6.5]"
    "SBKV[61.2]\n"
    ";B[ee]C[first move]\n"
    ";W[cc]\n"
    "(;B[gg]C[main line];W[gc])\n"
    "(;B[gc]C[other];W[gg](;B[cg])(;B[dg]C[deep]TR[cc])))\n";

// The tree as read, with one change applied to the parsed copy: the comment of the node
// reached by following path (child numbers) from the root.
std::string Expected(const std::string& sgf, const std::vector<int>& path,
                     const std::string& comment)
{
    TVRKFile r;
    ImportSgfBytes(r, sgf, "x.sgf");
    TSgfEditTree tree(*r.SgfTree);
    int node = 0;
    for (const int k : path) {
        node = tree.Nodes[static_cast<size_t>(node)].Children[static_cast<size_t>(k)];
    }
    tree.Set(node, "C", {comment});
    return tree.Text();
}

std::string Difference(const std::string& a, const std::string& b)
{
    const TSgfCollection x = ParseSgf(a);
    const TSgfCollection y = ParseSgf(b);
    return sgftree::Difference(x, x.Games.front(), y, y.Games.front());
}

TEST(TreeEdits, ACommentTypedChangesOnlyItsNode)
{
    for (const bool throughNative : {false, true}) {
        TVRKFile record;
        ImportSgfBytes(record, CommentedGame, "game.sgf");
        TVRKFile native;
        TVRKFile* r = &record;
        if (throughNative) {
            ThroughNative(record, native);
            r = &native;
        }
        // A comment on move 4, which had none, and one line added to move 1's.
        ASSERT_TRUE(FiguresAt(*r, 4).empty());
        TVRKFig& four = r->FindFigure(4, 1);
        four.TextLines = {"a new comment"};
        r->StoreFigure(four);
        TVRKFig& one = r->FindFigure(1, 1);
        one.TextLines.push_back("and more");
        r->StoreFigure(one);
        const std::string written = ExportSgf(*r);
        std::string expected = Expected(CommentedGame, {0, 0, 0, 0}, "a new comment");
        expected = Expected(expected, {0}, "first move\nand more");
        EXPECT_EQ(Difference(expected, written), "") << (throughNative ? "native" : "sgf");
        // The event and the game comment are still there.
        EXPECT_NE(written.find("EV[Club cup]"), std::string::npos);
        EXPECT_NE(written.find("SBKV[61.2]"), std::string::npos);
    }
}

TEST(TreeEdits, ADiagramCommentChangesOnlyItsNode)
{
    TVRKFile record;
    ImportSgfBytes(record, CommentedGame, "game.sgf");
    // The nested line B[dg] is a diagram whose text is "5: deep".
    TVRKFig* deep = nullptr;
    for (const auto& f : record.Figures) {
        if (!f->TextLines.empty() && f->TextLines.front() == "5: deep") {
            deep = f.get();
        }
    }
    ASSERT_NE(deep, nullptr);
    deep->TextLines = {"5: deeper"};
    EXPECT_EQ(Difference(Expected(CommentedGame, {0, 0, 1, 0, 1}, "deeper"), ExportSgf(record)),
              "");
}

TEST(TreeEdits, MovesPlayedAtTheEndAndADiagramKeptGoIntoTheTree)
{
    TVRKFile record;
    ImportSgfBytes(record, CommentedGame, "game.sgf");
    const int last = record.Moves.LastMoveno();
    ASSERT_EQ(last, 4);
    record.Moves.SetMove(5, MakeMove(1, 1, 1, 5, 0));  // B[ai]
    TMoveList tried;
    tried.SetMove(3, MakeMove(9, 9, 1, 3, 0));
    StoreDiagram(record, 2, tried, "My line");
    const std::string written = ExportSgf(record);

    TVRKFile again;
    ImportSgfBytes(again, written, "again.sgf");
    EXPECT_EQ(again.Moves.LastMoveno(), 5);
    EXPECT_EQ(again.Moves.GetMove(5).X, 1);
    // Every line of the original is still there, and the new one.
    std::vector<std::string> names;
    for (const auto& f : again.Figures) {
        if (IsDiagram(*f)) {
            names.push_back(f->Name);
        }
    }
    EXPECT_NE(std::find(names.begin(), names.end(), "My line"), names.end());
    EXPECT_EQ(names.size(), 3u);
    EXPECT_NE(written.find("SBKV[61.2]"), std::string::npos);
    EXPECT_NE(written.find("TR[cc]"), std::string::npos);
    // The old end of the main line is where it was, the new move after it.
    const TSgfCollection sgf = ParseSgf(written);
    int node = sgf.Games.front();
    for (int k = 0; k < 5; ++k) {
        node = sgf.Nodes[node].FirstChild;
    }
    EXPECT_EQ(sgf.FirstValue(node, "B"), "ai");
}

TEST(TreeEdits, AMoveTakenBackEndsTheMainLineThere)
{
    TVRKFile record;
    ImportSgfBytes(record, "(;SZ[9];B[aa];W[bb];B[cc]C[last])", "x.sgf");
    record.Moves.SetMove(3, ClearMove());
    const std::string written = ExportSgf(record);
    const TSgfCollection sgf = ParseSgf(written);
    EXPECT_EQ(sgf.MainLineLength(sgf.Games.front()), 3);
    // The comment of the move taken back stays in the record, and so in the file.
    EXPECT_NE(written.find("C[last]"), std::string::npos);
}

TEST(TreeEdits, GameInformationEditedGoesToTheRoot)
{
    TVRKFile record;
    ImportSgfBytes(record, CommentedGame, "game.sgf");
    record.Header.GameInfo.Event = "Spring cup";
    record.Header.GameInfo.Round = "2";
    record.Header.Players[1].Name = "Kuro";
    const std::string written = ExportSgf(record);
    EXPECT_NE(written.find("EV[Spring cup]"), std::string::npos);
    EXPECT_NE(written.find("RO[2]"), std::string::npos);
    EXPECT_NE(written.find("PB[Kuro]"), std::string::npos);
    EXPECT_NE(written.find("GC[a friendly game]"), std::string::npos);
}

// ---------------------------------------------------------------------------------------
// Game information

TEST(TreeGameInfo, IsReadShownInTheHeaderAndKeptInTheNativeRecord)
{
    TVRKFile record;
    ImportSgfBytes(record, TreeCase("SeveralRootProperties"), "info.sgf");
    const TGameInfo& g = record.Header.GameInfo;
    EXPECT_EQ(g.Event, "Cup");
    EXPECT_EQ(g.Round, "3 (final)");
    EXPECT_EQ(g.GameComment, "line 1\nline 2");
    EXPECT_EQ(g.Rules, "AGA");
    EXPECT_EQ(record.Header.Rule, "");  // others
    EXPECT_EQ(g.TimeLimit, "3600");
    EXPECT_EQ(g.Overtime, "5x30 byo-yomi");
    EXPECT_EQ(g.Source, "a book");
    EXPECT_EQ(g.Annotator, "me");
    EXPECT_EQ(g.User, "you");

    TVRKFile native;
    ThroughNative(record, native);
    EXPECT_EQ(native.Header.GameInfo, g);
    EXPECT_TRUE(native.MiscLines.empty()) << "the lines of the game info are not misc lines";
}

TEST(TreeGameInfo, RulesOfEverySpellingAreKept)
{
    const struct {
        const char* Ru;
        const char* Code;
    } cases[] = {{"Japanese", "JPN"}, {"Chinese", "CHN"}, {"chinese", "CHN"}, {"AGA", ""},
                 {"Korean", ""},      {"NZ", ""},        {"Ing", ""},        {"Tromp-Taylor", ""}};
    for (const auto& c : cases) {
        TVRKFile record;
        ImportSgfBytes(record, std::string("(;SZ[9]RU[") + c.Ru + "];B[aa])", "r.sgf");
        EXPECT_EQ(record.Header.Rule, c.Code) << c.Ru;
        EXPECT_EQ(record.Header.GameInfo.Rules, c.Ru);
        // A record without its tree writes the rules as they were written.
        record.SgfTree.reset();
        EXPECT_NE(ExportSgf(record).find(std::string("RU[") + c.Ru + "]"), std::string::npos)
            << c.Ru;
    }
}

TEST(TreeGameInfo, ANativeRecordWithoutTheLinesReadsAsBefore)
{
    const std::string text =
        "[Header]\r\nVer=VRK3,200\r\nLang=SJIS\r\nCrypt=0,PLAIN_VRK_FILE,READ_WRITE\r\n"
        "Code=0\r\nTitle=,t,\r\nPlace=\r\nDate=1900/01/01,00:00:00,1900/01/01,00:00:00\r\n"
        "Rule=JPN\r\nSize=19\r\nHdcp=0,5.50\r\nPtime=N;0;0;0,N;0;0;0,0,0\r\nWinner=E,E\r\n"
        "Moves=0\r\nWriter=\r\nCopyright=\r\nCoordinateType=JPN\r\nComment=\r\n"
        "PlayerB=,,0,\r\nPlayerW=,,0,\r\n[Misc]\r\nSomething=1\r\nSgfInfo.XX=unknown\r\n"
        "[Data]\r\nEE,MK,\"1\",0\r\nDD,B1,1,0\r\n";
    TVRKFile record;
    record.ReadRecordText(text);
    EXPECT_FALSE(record.SgfTree);
    EXPECT_EQ(record.Header.GameInfo, TGameInfo());
    EXPECT_EQ(record.MiscLines, (std::vector<std::string>{"Something=1", "SgfInfo.XX=unknown"}));
    EXPECT_EQ(record.PlainText(), text);
    // The quoted numeric label is a label.
    TMoveInfo label;
    ASSERT_TRUE(record.Moves.GetSetupMove(1, label));
    EXPECT_EQ(label.Label, "1");
}

TEST(TreeGameInfo, NumericLabelsAreWrittenQuoted)
{
    TVRKFile record;
    ImportSgfBytes(record, "(;SZ[9]LB[af:1][bb:\"q];B[aa])", "l.sgf");
    const std::string text = record.PlainText();
    EXPECT_NE(text.find(",MK,\"1\","), std::string::npos);
    TVRKFile again;
    again.ReadRecordText(text);
    ASSERT_EQ(again.Figures.size(), 1u);
    std::vector<std::string> labels;
    for (const TMoveInfo& m : again.Figures.front()->Moves.SetupEntries()) {
        labels.push_back(m.Label);
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"1", "\"q"}));
}

}  // namespace
