// Variations and marks of SGF files: imported as diagrams and markup figure by figure,
// exported as variations and marks, and imported back as the same figures.
#include <gtest/gtest.h>

#include "base/UsrUtils.h"
#include "record/Figures.h"
#include "record/SgfExport.h"
#include "record/SgfImport.h"
#include "record/SgfVariations.h"
#include "record/VrkFiles.h"
#include "tests/record/RecordTestUtil.h"

namespace {

// A 9 x 9 game of four moves. After move 2 four lines leave the game: "Attack" with an
// answer, a line nested in "Attack" after its first move, a line without a name, and a
// line of only a comment.
const char* const Nested = R"((;SZ[9]C[root]
;B[cc]LB[dd:A][ee:B]TR[ff]C[one]
;W[gg]SQ[aa:ab]
(;B[cg]N[Main]C[three]
;W[gc])
(;B[gc]N[Attack]C[first line]
  (;W[dc]C[answer]
   ;B[dd])
  (;W[ee]
   ;B[ff]C[nested\]]))
(;B[ab])
(;N[Words]C[only words])))";

// One figure as a line: move number, name, entries, text.
std::string Describe(const TVRKFig& f)
{
    std::string s = std::to_string(f.Moveno) + " " + Cp932ToUtf8(f.Name) + " |";
    f.Moves.ForEach([&](const TMoveInfo& m) {
        s += " " + Cp932ToUtf8(MoveToText(m));
    });
    s += " |";
    for (const std::string& line : f.TextLines) {
        s += " " + Cp932ToUtf8(line) + ";";
    }
    return s;
}

std::vector<std::string> Figures(const TVRKFile& r)
{
    std::vector<std::string> out;
    for (const auto& f : r.Figures) {
        out.push_back(Describe(*f));
    }
    return out;
}

void Import(TVRKFile& r, const std::string& sgf)
{
    ImportSgfBytes(r, sgf, "game.sgf");
}

}  // namespace

TEST(SgfVariations, ImportsNestedLinesCommentsAndMarksFigureByFigure)
{
    TVRKFile r;
    Import(r, Nested);
    EXPECT_EQ(r.Moves.LastMoveno(), 4);
    EXPECT_EQ(r.Moves.GetMove(3), MakeMove(3, 3, 1, 3, 0));
    EXPECT_EQ(Figures(r), (std::vector<std::string>{
                              "0 (no name) | | root;",
                              "1 (no name) | DF,MK,A,0 EE,MK,B,0 FD,MK,△,0 | one;",
                              "2 (no name) | AH,MK,□,0 AI,MK,□,0 |",
                              "2 Attack | GG,B1,3,0 DG,W1,4,0 DF,B1,5,0 | 3: first line; 4: answer;",
                              "2 Variation 2 | GG,B1,3,0 EE,W1,4,0 FD,B1,5,0 | 5: nested];",
                              "2 Variation 3 | AH,B1,3,0 |",
                              "2 Words | | 2: only words;",
                              "3 (no name) | | three;",
                          }));
    EXPECT_TRUE(r.LoadWarnings.empty());
    EXPECT_FALSE(r.IsModified());
    EXPECT_EQ(Diagrams(r).size(), 3u);
}

TEST(SgfVariations, ExportThenImportGivesTheSameFigures)
{
    TVRKFile r;
    Import(r, Nested);
    const std::string sgf = ExportSgf(r);
    TVRKFile back;
    Import(back, sgf);
    EXPECT_EQ(Figures(back), Figures(r)) << sgf;
    EXPECT_EQ(back.Moves.Moves(), r.Moves.Moves());
    // Other programs see the marks as marks.
    EXPECT_NE(sgf.find("TR[ff]"), std::string::npos);
    EXPECT_NE(sgf.find("SQ[ab][aa]"), std::string::npos);
    EXPECT_NE(sgf.find("LB[dd:A][ee:B]"), std::string::npos);
}

TEST(SgfVariations, ADiagramAtTheLastMoveLeavesTheGameAsItIs)
{
    // A record of the editor: a diagram with a setup stone, a comment before its first move
    // and a text of its own, at the last move; a label at move 1.
    TVRKFile r;
    r.Header.Size = 9;
    r.Moves.SetMove(1, MakeMove(3, 3, 1, 1, 0));
    r.Moves.SetMove(2, MakeMove(7, 7, 2, 2, 0));
    TMoveList line;
    line.SetMove(0, MakeMove(5, 5, 2, 0, 0));
    line.SetMove(3, MakeMove(4, 4, 1, 3, 0));
    line.SetMove(4, MakePass(2, 4, 0));
    TVRKFig& d = StoreDiagram(r, 2, line, "Try");
    d.TextLines = {"2: before", "4: white passes", "second line"};
    TVRKFig& marks = r.ResetWorkFigure(1);
    TMoveInfo label = MakeMove(2, 2, 0, 0, 0);
    label.Label = "x";
    marks.Moves.SetMove(0, label);
    r.StoreFigure(marks);

    // The record counts its rows from the top, so the import shows them turned over.
    TVRKFile back;
    Import(back, ExportSgf(r));
    EXPECT_EQ(back.Moves.LastMoveno(), 2);
    EXPECT_EQ(back.Moves.GetMove(2), MakeMove(7, 3, 2, 2, 0));
    ASSERT_EQ(back.Figures.size(), 2u);
    EXPECT_EQ(Describe(*back.Figures[0]), "1 (no name) | BH,MK,x,0 |");
    EXPECT_EQ(Describe(*back.Figures[1]),
              "2 Try | EE,W1,0,0 DF,B1,3,0 YA,W1,4,0 | 2: before; 4: white passes; second line;");
}

TEST(SgfVariations, AFileOfTooManyLinesKeepsTheFirstTenThousandWithAWarning)
{
    std::string sgf = "(;SZ[9];B[aa]";
    for (int i = 0; i < MaxImportedFigures + 2; ++i) {
        sgf += "(;W[bb])";  // the first is the game, every other one a line of its own
    }
    sgf += ")";
    TVRKFile r;
    Import(r, sgf);
    EXPECT_EQ(static_cast<int>(r.Figures.size()), MaxImportedFigures);
    EXPECT_EQ(r.Figures.back()->Name, "Variation 10000");
    EXPECT_EQ(English(r.LoadWarnings),
              (std::vector<std::string>{"game.sgf: 1 variation or marked move left out: a record "
                                        "holds at most 10000 figures"}));
}

TEST(SgfVariations, LinesNestedAtEveryMoveStopAtTheBudgetOfEntries)
{
    // A line of 1,500 moves that branches at every move: the nested lines would hold about
    // 1.1 million moves.
    const int length = 1500;
    std::string sgf = "(;SZ[19];B[aa](;W[bb])";
    for (int i = 0; i < length; ++i) {
        sgf += i % 2 == 0 ? "(;W[cc]" : "(;B[cc]";
    }
    for (int i = 0; i < length; ++i) {
        sgf += "(;W[ee]))";
    }
    sgf += ")";
    TVRKFile r;
    Import(r, sgf);
    long long entries = 0;
    for (const auto& f : r.Figures) {
        entries += f->Moves.MoveCount() + f->Moves.SetupCount();
    }
    // Each line's own moves come on top of what it was allowed to copy.
    EXPECT_LE(entries, MaxImportedDiagramEntries + 2 * length);
    EXPECT_GT(entries, MaxImportedDiagramEntries / 2);
    ASSERT_EQ(r.LoadWarnings.size(), 1u);
    EXPECT_NE(r.LoadWarnings[0].English().find("left out"), std::string::npos);
}
