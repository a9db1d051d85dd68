// The warnings of an SGF import name the real reason and the real count: a table of inputs
// that each hit one limit or rule of the editor's view. Nothing is lost on any of them: the
// kept tree is written again whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "record/Figures.h"
#include "record/SgfExport.h"
#include "record/SgfImport.h"
#include "record/SgfTree.h"
#include "record/SgfVariations.h"
#include "record/VrkFiles.h"
#include "tests/record/SgfTreeCompare.h"

namespace {

// Lines that start in the tree: every node that is not the first child of its parent.
int LinesInTree(const TSgfCollection& sgf)
{
    int lines = 0;
    for (const TSgfNode& node : sgf.Nodes) {
        const int parent = node.Parent;
        if (parent >= 0 && &sgf.Nodes[sgf.Nodes[parent].FirstChild] != &node) {
            ++lines;
        }
    }
    return lines;
}

int LineFigures(const TVRKFile& record)
{
    return static_cast<int>(std::count_if(record.Figures.begin(), record.Figures.end(),
                                          [](const auto& f) { return f->Name != "(no name)"; }));
}

// count sibling lines of one move at the root, after a main line whose markedMoves first
// moves carry a mark each.
std::string SiblingLines(int count, int markedMoves)
{
    std::string sgf = "(;SZ[9](;B[aa]";
    for (int k = 0; k < markedMoves; ++k) {
        sgf += k % 2 == 0 ? ";W[bb]TR[cc]" : ";B[dd]TR[ee]";
    }
    sgf += ")";
    for (int k = 0; k < count; ++k) {
        sgf += "(;B[bb])";
    }
    return sgf + ")";
}

// depth lines nested each at the last node of the one before (after that line's own
// continuation of one move), each of length moves.
std::string NestedLines(int depth, int length)
{
    std::string sgf = "(;SZ[9](;B[aa])";
    for (int d = 0; d < depth; ++d) {
        sgf += "(";
        for (int k = 0; k < length; ++k) {
            sgf += (k % 2 == 0 ? ";B[" : ";W[") + std::string(d % 2 == 0 ? "ab" : "ba") + "]";
        }
        sgf += "(;B[cc])";
    }
    sgf += std::string(static_cast<size_t>(depth), ')');
    return sgf + ")";
}

// The count of lines the editor does not show, worked out from the tree and the figures.
constexpr int LinesNotShown = -1;

struct TWarningCase {
    const char* Name;
    std::string Sgf;
    const char* Reason;  // the words of the warning that name the reason
    int Count;           // the count it must name, or LinesNotShown
};

// Test listings show a case by its name.
void PrintTo(const TWarningCase& c, std::ostream* os)
{
    *os << c.Name;
}

class ImportWarnings : public ::testing::TestWithParam<TWarningCase> {};

TEST_P(ImportWarnings, NameTheRealReasonAndTheRealCount)
{
    const TWarningCase& c = GetParam();
    TVRKFile record;
    ImportSgfBytes(record, c.Sgf, "big.sgf");
    ASSERT_TRUE(record.SgfTree);
    const int expected = c.Count == LinesNotShown
                             ? LinesInTree(record.SgfTree->Sgf()) - LineFigures(record)
                             : c.Count;
    ASSERT_GT(expected, 0);
    std::vector<std::string> all;
    std::vector<std::string> matching;
    for (const TMessage& m : record.LoadWarnings) {
        const std::string w = m.English();
        all.push_back(w);
        if (w.find(c.Reason) != std::string::npos) {
            matching.push_back(w);
        }
    }
    ASSERT_EQ(all.size(), 1u) << ::testing::PrintToString(all);
    ASSERT_EQ(matching.size(), 1u) << ::testing::PrintToString(all);
    const std::string count = expected == 1 ? ": 1 " : " " + std::to_string(expected) + " ";
    EXPECT_NE(matching.front().find(count), std::string::npos)
        << "expected the count " << expected << " in: " << matching.front();
    // Nothing is lost: the file written again holds the whole tree.
    EXPECT_EQ(sgftree::RecordTreeDifference(record, ExportSgf(record)), "");
}

INSTANTIATE_TEST_SUITE_P(
    Limits, ImportWarnings,
    ::testing::Values(
        TWarningCase{"SiblingLinesBeyondTheFigures", SiblingLines(MaxImportedFigures + 7, 0),
                     "at most 10000 figures", LinesNotShown},
        TWarningCase{"MarksBeyondTheFigures", SiblingLines(MaxImportedFigures, 2),
                     "the marks of 2 moves are not shown", 2},
        TWarningCase{"DeepNestingBeyondTheEntries", NestedLines(3000, 1),
                     "diagrams of a record hold at most 500000", LinesNotShown},
        TWarningCase{"LongNestedLinesBeyondTheEntries", NestedLines(40, 1000),
                     "diagrams of a record hold at most 500000", LinesNotShown},
        TWarningCase{"StonesPlacedAfterTheFirstMove",
                     "(;SZ[9];B[aa];AB[bb][cc:dd];W[ee];AW[ff])",
                     "placed after the first move are not shown", 6},
        TWarningCase{"PointsEmptiedAfterTheFirstMove", "(;SZ[9];B[aa];AE[aa][bb:bc])",
                     "emptied after the first move (AE) are not shown", 3},
        TWarningCase{"OneStoneAfterTheFirstMove", "(;SZ[9];B[aa];AB[bb])",
                     "1 stone placed after the first move is not shown", 1},
        TWarningCase{"MovesOffTheBoard", "(;SZ[9];B[aa];W[zz];B[jj];W[bb])",
                     "off the board or unreadable read as passes", 2},
        TWarningCase{"SetupStonesOffTheBoard", "(;SZ[9]AB[aa][zz][ab]AW[z];B[cc])",
                     "off the board or unreadable left out", 2}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
