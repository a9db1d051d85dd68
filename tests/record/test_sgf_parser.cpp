// The SGF grammar: trees, nodes, properties and values, and the sloppiness of real files.
#include "record/SgfParser.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

// The collection written back as SGF, one game after another, without escapes. Walks with
// its own stack, so that it also serves the deep trees below.
std::string Dump(const TSgfCollection& c)
{
    std::string out;
    for (int root : c.Games) {
        std::vector<int> work{root};  // a node starts a subtree; -1 closes one
        while (!work.empty()) {
            int n = work.back();
            work.pop_back();
            if (n < 0) {
                out += ')';
                continue;
            }
            out += '(';
            for (;;) {
                const TSgfNode& node = c.Nodes[n];
                out += ';';
                for (int p = 0; p < node.PropertyCount; ++p) {
                    const TSgfProperty& prop = c.Properties[node.FirstProperty + p];
                    out += prop.Name;
                    for (int v = 0; v < prop.ValueCount; ++v) {
                        out += '[' + std::string(c.Value(prop.FirstValue + v)) + ']';
                    }
                }
                if (node.FirstChild < 0 || c.Nodes[node.FirstChild].NextSibling >= 0) {
                    break;
                }
                n = node.FirstChild;
            }
            work.push_back(-1);
            std::vector<int> children;
            for (int k = c.Nodes[n].FirstChild; k >= 0; k = c.Nodes[k].NextSibling) {
                children.push_back(k);
            }
            work.insert(work.end(), children.rbegin(), children.rend());
        }
    }
    return out;
}

struct TParseCase {
    const char* Name;
    const char* Input;
    const char* Expected;  // Dump of the result
};

const TParseCase ParseCases[] = {
    {"plain game", "(;GM[1]SZ[19];B[pd];W[dp])", "(;GM[1]SZ[19];B[pd];W[dp])"},
    {"variations", "(;A[1](;B[2];C[3](;D[4])(;E[5]))(;F[6]))",
     "(;A[1](;B[2];C[3](;D[4])(;E[5]))(;F[6]))"},
    {"several values and blanks", "( ; AB [aa]\n [bb][cc]  W\t[dd] )",
     "(;AB[aa][bb][cc]W[dd])"},
    {"root without its semicolon", "(\r\nPB[x]\r\nBR[9p]\r\n;B[pd];W[dp])",
     "(;PB[x]BR[9p];B[pd];W[dp])"},
    {"old long names", "(;CoPyright[c]GaMe[1];B[aa])", "(;CP[c]GM[1];B[aa])"},
    {"text around and between games", "Subject: a game\n(;B[aa]) and (;W[bb]) bye",
     "(;B[aa])(;W[bb])"},
    {"structure inside a value", R"((;C[(;B[aa\])];W[bb]))", "(;C[(;B[aa])];W[bb])"},
    {"end of file inside a value", "(;B[aa];C[unfinished", "(;B[aa];C[unfinished])"},
    {"missing closing parentheses", "(;B[aa](;W[bb];B[cc]", "(;B[aa];W[bb];B[cc])"},
    {"extra closing parentheses", "(;B[aa]))(;W[bb])", "(;B[aa])(;W[bb])"},
    {"property after a variation is dropped", "(;A[1](;B[2])C[3])", "(;A[1];B[2])"},
    {"lower-case word and stray value", "(;foo[x]B[aa] 12 [cc] ;W[bb])", "(;B[aa];W[bb])"},
    {"word without a value", "(;GM 1 SZ[9])", "(;SZ[9])"},
    {"empty trees hold no game", "() (()) (;)", "(;)"},
    {"no collection at all", "just text; B[aa]", ""},
    {"empty input", "", ""},
};

void PrintTo(const TParseCase& c, std::ostream* os)
{
    *os << c.Input;
}

class SgfParseTable : public ::testing::TestWithParam<TParseCase> {};

TEST_P(SgfParseTable, ParsesTo)
{
    EXPECT_EQ(Dump(ParseSgf(GetParam().Input)), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, SgfParseTable, ::testing::ValuesIn(ParseCases),
                         [](const auto& info) {
                             std::string name;
                             for (const char* p = info.param.Name; *p != 0; ++p) {
                                 name += (*p >= 'a' && *p <= 'z') ? *p : '_';
                             }
                             return name;
                         });

TEST(SgfParser, ResolvesEscapesAndSoftLineBreaks)
{
    const struct {
        const char* Raw;
        const char* Value;
    } cases[] = {
        {R"(a\]b)", "a]b"},
        {R"(back\\slash)", "back\\slash"},
        {R"(\a\:b)", "a:b"},              // a backslash before any other character goes
        {"soft\\\nbreak", "softbreak"},    // backslash + LF
        {"soft\\\r\nbreak", "softbreak"},  // backslash + CR LF, both characters
        {"soft\\\n\rbreak", "softbreak"},  // backslash + LF CR
        {"hard\r\nbreak", "hard\r\nbreak"},
        {R"(ends in \\)", "ends in \\"},
        {"", ""},
    };
    for (const auto& c : cases) {
        const TSgfCollection sgf = ParseSgf(std::string("(;C[") + c.Raw + "])");
        ASSERT_EQ(sgf.Games.size(), 1u) << c.Raw;
        EXPECT_EQ(sgf.FirstValue(sgf.Games[0], "C"), c.Value) << c.Raw;
    }
}

// Long values are scanned several bytes at a time: an escape or the closing bracket at
// any place of a long value, and a value cut off by the end of the text, must still be
// found where they are.
TEST(SgfParser, FindsEscapesAndTheEndAtEveryPlaceOfALongValue)
{
    const struct {
        const char* Raw;       // put into the value
        const char* Resolved;  // what the value holds in its place
    } escapes[] = {{R"(\])", "]"}, {R"(\\)", "\\"}, {"\\\n", ""}, {"", ""}};
    for (const auto& e : escapes) {
        for (size_t length = 0; length <= 40; ++length) {
            for (size_t at = 0; at <= length; ++at) {
                const std::string before(at, 'a');
                const std::string after(length - at, 'b');
                const std::string expected = before + e.Resolved + after;
                const std::string value = before + e.Raw + after;
                for (const bool closed : {true, false}) {
                    const std::string text = "(;C[" + value + (closed ? "]GN[g])" : "");
                    const TSgfCollection sgf = ParseSgf(text);
                    ASSERT_EQ(sgf.Games.size(), 1u) << text;
                    EXPECT_EQ(sgf.FirstValue(sgf.Games[0], "C"), expected) << text;
                    EXPECT_EQ(sgf.FirstValue(sgf.Games[0], "GN"), closed ? "g" : "") << text;
                }
            }
        }
    }
}

TEST(SgfParser, KeepsTreeLinks)
{
    const TSgfCollection sgf = ParseSgf("(;GN[g](;B[aa];W[bb])(;B[cc])(;B[dd]))");
    ASSERT_EQ(sgf.Games.size(), 1u);
    const int root = sgf.Games[0];
    EXPECT_EQ(sgf.MainLineLength(root), 3);
    const TSgfNode& r = sgf.Nodes[root];
    std::vector<std::string> firstMoves;
    for (int k = r.FirstChild; k >= 0; k = sgf.Nodes[k].NextSibling) {
        EXPECT_EQ(sgf.Nodes[k].Parent, root);
        firstMoves.emplace_back(sgf.FirstValue(k, "B"));
    }
    EXPECT_EQ(firstMoves, (std::vector<std::string>{"aa", "cc", "dd"}));
    EXPECT_EQ(sgf.FindProperty(root, "C"), nullptr);
    EXPECT_EQ(sgf.FirstValue(root, "C"), "");
}

// Names and values are views into the collection's own text: they must survive the
// collection's moves, also for a text short enough to live inside a string object, and
// must not depend on the text that was parsed.
TEST(SgfParser, NamesAndValuesOutliveTheTextAndMoveWithTheCollection)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"(;B[aa])", "B=aa"},
        {R"((;CoPyright[x\]y]GaMe[1]))", "CP=x]y;GM=1"},
        {R"((;C[a\]b\\c]C[]))", R"(C=a]b\c;C=)"},
    };
    for (const auto& [input, expected] : cases) {
        TSgfCollection moved;
        {
            std::string text = input;
            TSgfCollection parsed = ParseSgf(text);
            text.assign(text.size(), '#');  // the parsed text changes after parsing
            TSgfCollection first(std::move(parsed));
            moved = std::move(first);
        }
        ASSERT_EQ(moved.Games.size(), 1u) << input;
        std::string out;
        const TSgfNode& root = moved.Nodes[moved.Games[0]];
        for (int p = 0; p < root.PropertyCount; ++p) {
            const TSgfProperty& prop = moved.Properties[root.FirstProperty + p];
            out += (p == 0 ? "" : ";") + std::string(prop.Name) + "=" +
                   std::string(moved.Value(prop.FirstValue));
        }
        EXPECT_EQ(out, expected) << input;
    }
}

// Deep and long input must neither overflow the stack nor take more than linear time.
TEST(SgfParser, LoadsAMillionNodeMainLine)
{
    std::string text = "(;SZ[19]";
    const int count = 1000000;
    text.reserve(text.size() + count * 6);
    for (int i = 0; i < count; ++i) {
        text += i % 2 == 0 ? ";B[aa]" : ";W[bb]";
    }
    text += ')';
    const TSgfCollection sgf = ParseSgf(text);
    ASSERT_EQ(sgf.Games.size(), 1u);
    EXPECT_EQ(sgf.MainLineLength(sgf.Games[0]), count + 1);
}

TEST(SgfParser, LoadsAVariationChainOfDepth100000)
{
    const int depth = 100000;
    std::string text = "(;SZ[19]";
    for (int i = 0; i < depth; ++i) {
        text += "(;B[aa]";  // each level is the main line of the one before
    }
    for (int i = 0; i < depth; ++i) {
        text += ")(;W[cc])";  // closes a level and gives its parent a second variation
    }
    text += ')';
    const TSgfCollection sgf = ParseSgf(text);
    ASSERT_EQ(sgf.Games.size(), 1u);
    EXPECT_EQ(sgf.Nodes.size(), 1u + 2u * depth);
    EXPECT_EQ(sgf.MainLineLength(sgf.Games[0]), depth + 1);
    EXPECT_FALSE(Dump(sgf).empty());
}

}  // namespace
