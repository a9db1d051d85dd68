// The move list and the move line text form.
#include "engine/movelist.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// The list in list order as move lines, for compact comparisons.
std::vector<std::string> Lines(const TMoveList& list)
{
    std::vector<std::string> lines;
    list.ForEach([&](const TMoveInfo& m) { lines.push_back(MoveToText(m)); });
    return lines;
}

TMoveInfo Labelled(int x, int y, int color, const std::string& label)
{
    TMoveInfo m = MakeMove(x, y, color, 0, 0);
    m.Label = label;
    return m;
}

}  // namespace

TEST(MoveList, SetupEntriesPrecedeMovesInTheOrderAdded)
{
    TMoveList list;
    list.SetMove(3, MakeMove(3, 3, 1, 0, 0));
    list.SetMove(0, MakeMove(4, 4, 1, 0, 0));
    list.SetMove(1, MakeMove(1, 1, 1, 0, 0));
    list.SetMove(0, MakeMove(4, 4, 2, 0, 0));  // same point: both kept
    list.SetMove(2, MakeMove(2, 2, 2, 0, 0));
    EXPECT_EQ(Lines(list), (std::vector<std::string>{"DD,B1,0,0", "DD,W1,0,0", "AA,B1,1,0",
                                                     "BB,W1,2,0", "CC,B1,3,0"}));
    EXPECT_EQ(list.FirstMoveno(), 1);
    EXPECT_EQ(list.LastMoveno(), 3);
    EXPECT_EQ(list.GetMove(0).Color, 2);  // the last setup entry
    TMoveInfo first;
    EXPECT_TRUE(list.GetSetupMove(0, first));  // 0 counts as 1
    EXPECT_EQ(first.Color, 1);
    EXPECT_FALSE(list.GetSetupMove(3, first));

    list.SetMove(0, ClearMove());  // removes every setup entry, keeps the moves
    EXPECT_EQ(list.SetupCount(), 0);
    EXPECT_EQ(list.MoveCount(), 3);
    EXPECT_EQ(list.GetMove(0), ClearMove());
}

TEST(MoveList, DeletionsMoveFirstAndLast)
{
    TMoveList list;
    for (int n = 1; n <= 3; ++n) {
        list.SetMove(n, MakeMove(n, n, 1, 0, 0));
    }
    list.SetMove(1, ClearMove());
    EXPECT_EQ(list.FirstMoveno(), 2);
    EXPECT_EQ(list.LastMoveno(), 3);
    list.SetMove(3, ClearMove());
    EXPECT_EQ(list.FirstMoveno(), 2);
    EXPECT_EQ(list.LastMoveno(), 2);
    list.SetMove(7, ClearMove());  // not stored: nothing happens
    EXPECT_EQ(list.LastMoveno(), 2);
    list.SetMove(2, ClearMove());
    EXPECT_EQ(list.FirstMoveno(), 0);
    EXPECT_EQ(list.LastMoveno(), 0);

    list.SetMove(0, MakeMove(4, 4, 1, 0, 0));
    list.SetMove(1, MakeMove(5, 5, 2, 0, 0));
    list.SetMove(1, ClearMove());
    EXPECT_EQ(list.LastMoveno(), 0);
    EXPECT_EQ(list.SetupCount(), 1);
}

TEST(MoveList, ReplaceGapsAndIgnoredRequests)
{
    TMoveList list;
    list.SetMove(5, MakeMove(1, 1, 1, 0, 0));
    TMoveInfo replacement = MakeMove(2, 2, 4, 0, 9);
    replacement.Label = "x";
    list.SetMove(5, replacement);
    EXPECT_EQ(list.GetMove(5), (TMoveInfo{2, 2, 4, 5, "x", 9}));

    list.SetMove(-1, MakeMove(3, 3, 1, -2, 0));  // both numbers negative
    list.SetMove(6, MakeMove(3, 0, 1, 0, 0));    // column without a row
    EXPECT_EQ(list.MoveCount(), 1);

    list.SetMove(-1, MakeMove(8, 8, 2, 8, 0));  // the record's own number
    EXPECT_EQ(list.LastMoveno(), 8);
    EXPECT_EQ(list.GetMove(7), (TMoveInfo{0, 0, 0, 7, "", 0}));
    EXPECT_EQ(list.GetMove(9), (TMoveInfo{0, 0, 0, 9, "", 0}));
    EXPECT_EQ(MoveToText(list.GetMove(9)), "YA,MK1,9,0");
    EXPECT_EQ(list.GetMove(-3), (TMoveInfo{0, 0, 0, -3, "", 0}));
    EXPECT_EQ(TMoveList().GetMove(-3), (TMoveInfo{0, 0, 0, -3, "", 0}));
    EXPECT_EQ(TMoveList().GetMove(1), (TMoveInfo{0, 0, 0, 1, "", 0}));
}

TEST(MoveList, AssignCopies)
{
    TMoveList a;
    a.SetMove(0, Labelled(3, 3, 0, "A"));
    a.SetMove(1, MakeMove(4, 4, 1, 0, 0));
    a.SetMove(4, MakeMove(5, 5, 2, 0, 0));
    TMoveList b;
    b.SetMove(9, MakeMove(9, 9, 1, 0, 0));
    b.Assign(a);
    EXPECT_EQ(Lines(b), Lines(a));
    EXPECT_EQ(b.FirstMoveno(), 1);
    EXPECT_EQ(b.LastMoveno(), 4);
    a.Clear();
    EXPECT_EQ(b.MoveCount(), 2);
}

// A load in any order ends with the list that storing the same entries one by one gives:
// the last entry of a number counts, a deletion removes what came before it, setup entries
// keep their order. Runs of random requests, in order, shuffled, reversed, with repeats.
TEST(MoveList, BulkLoadEndsAsStoringOneByOne)
{
    std::mt19937 random(7);
    for (int round = 0; round < 300; ++round) {
        const int count = static_cast<int>(random() % 40);
        const int numbers = 1 + static_cast<int>(random() % 30);
        const bool ordered = round % 3 == 0;
        std::vector<std::pair<int, TMoveInfo>> requests;
        for (int i = 0; i < count; ++i) {
            const int n = ordered ? i + 1 : static_cast<int>(random() % (numbers + 1));
            const int kind = static_cast<int>(random() % 8);
            TMoveInfo m = kind == 0 ? ClearMove()
                                    : MakeMove(1 + static_cast<int>(random() % 19),
                                               1 + static_cast<int>(random() % 19),
                                               static_cast<int>(random() % 5), n, i);
            if (kind == 1) {
                m.Label = "L" + std::to_string(i);
            }
            requests.emplace_back(n, m);
        }
        TMoveList oneByOne;
        TMoveList bulk;
        bulk.SetMove(3, MakeMove(9, 9, 1, 3, 0));  // an earlier content is kept
        oneByOne.SetMove(3, MakeMove(9, 9, 1, 3, 0));
        const uint64_t before = bulk.Stamp();
        {
            TMoveList::TBulkLoad load(bulk);
            for (const auto& [n, m] : requests) {
                bulk.SetMove(n, m);
            }
        }
        for (const auto& [n, m] : requests) {
            oneByOne.SetMove(n, m);
        }
        ASSERT_EQ(Lines(bulk), Lines(oneByOne)) << "round " << round;
        EXPECT_EQ(bulk.FirstMoveno(), oneByOne.FirstMoveno());
        EXPECT_EQ(bulk.LastMoveno(), oneByOne.LastMoveno());
        // A load counts as a change of everything.
        EXPECT_NE(bulk.Stamp(), before);
        EXPECT_EQ(bulk.ChangedSince(before), 0);
    }
}

TEST(MoveList, MovesUpToKeepsTheSetupAndTheMovesToTheNumber)
{
    TMoveList game;
    game.SetMove(0, Labelled(3, 3, 0, "A"));
    game.SetMove(0, MakeMove(4, 4, 1, 0, 0));
    game.SetMove(1, MakeMove(5, 5, 1, 1, 0));
    game.SetMove(2, MakeMove(6, 6, 2, 2, 0));
    game.SetMove(5, MakeMove(7, 7, 1, 5, 0));
    const struct {
        int moveno;
        int last;  // LastMoveno of the new list
        std::vector<std::string> lines;
    } cases[] = {
        {-1, 0, {"CC,MK,A,0", "DD,B1,0,0"}},
        {0, 0, {"CC,MK,A,0", "DD,B1,0,0"}},
        {1, 1, {"CC,MK,A,0", "DD,B1,0,0", "EE,B1,1,0"}},
        {4, 2, {"CC,MK,A,0", "DD,B1,0,0", "EE,B1,1,0", "FF,W1,2,0"}},
        {5, 5, {"CC,MK,A,0", "DD,B1,0,0", "EE,B1,1,0", "FF,W1,2,0", "GG,B1,5,0"}},
        {99, 5, {"CC,MK,A,0", "DD,B1,0,0", "EE,B1,1,0", "FF,W1,2,0", "GG,B1,5,0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.moveno);
        const TMoveList prefix = MovesUpTo(game, c.moveno);
        EXPECT_EQ(Lines(prefix), c.lines);
        EXPECT_EQ(prefix.LastMoveno(), c.last);
    }
    EXPECT_EQ(game.LastMoveno(), 5);
}

TEST(MoveText, WritesEveryForm)
{
    EXPECT_EQ(MoveToText(MakeMove(4, 4, 1, 1, 0)), "DD,B1,1,0");
    EXPECT_EQ(MoveToText(MakePass(2, 58, 0)), "YA,W1,58,0");
    EXPECT_EQ(MoveToText(MakeMove(19, 19, 4, 143, -15)), "SS,W2,143,-15");
    EXPECT_EQ(MoveToText(Labelled(3, 3, 0, "A")), "CC,MK,A,0");
    EXPECT_EQ(MoveToText(TMoveInfo{0, 0, 1, 57, "", 0}), "YA,B11,57,0");
    EXPECT_EQ(MoveToText(TMoveInfo{4, 4, 7, 3, "", 0}), "DD,,3,0");  // unknown colour code
}

struct ReadCase {
    const char* line;
    bool accepted;
    TMoveInfo expected;
};

TEST(MoveText, ReadsEveryForm)
{
    const TMoveInfo untouched{99, 99, 99, 99, "untouched", 99};
    const ReadCase cases[] = {
        {"DD,B1,0,0", true, {4, 4, 1, 0, "", 0}},
        {"CC,MK,A,0", true, {3, 3, 0, 0, "A", 0}},
        {"CC,MK,\"A\",0", true, {3, 3, 0, 0, "A", 0}},
        {"DD,B1,-3,0", true, {4, 4, 1, 0, "-3", 0}},
        {"QD,W2,143,15", true, {17, 4, 4, 143, "", 15}},
        {"YA,B11,57,0", true, {25, 1, 1, 57, "", 0}},
        {"YA,W21,9,0", true, {25, 1, 4, 9, "", 0}},
        {"DD,X2,1,0", true, {4, 4, 2, 1, "", 0}},
        {"DD,,1,0", true, {4, 4, 0, 1, "", 0}},
        {"D,B1,1,0", true, {4, -64, 1, 1, "", 0}},
        {"DD,B1,4,  12s", true, {4, 4, 1, 4, "", 12}},
        {"DD,B1,4,-5", true, {4, 4, 1, 4, "", 0}},
        {"QD,W2,143", false, untouched},
        {"QD,W2,143,1,2", false, untouched},
        {"CC,MK,\"a,b\",0", true, {3, 3, 0, 0, "a,b", 0}},  // a quoted label holds commas
        {"CC,MK,\",\",3", true, {3, 3, 0, 0, ",", 3}},
        {"CC,MK,a,b,0", false, untouched},                  // bare, it does not
        {"CC,MK,\"a,b,0", false, untouched},
        {"", false, untouched},
        {",B1,1,0", false, untouched},  // an empty first field is not a move line
    };
    for (const ReadCase& c : cases) {
        TMoveInfo m = untouched;
        EXPECT_EQ(TextToMove(c.line, m), c.accepted) << c.line;
        EXPECT_EQ(IsMoveLine(c.line), c.accepted) << c.line;
        EXPECT_EQ(m, c.expected) << c.line;
    }
}

TEST(MoveText, LabelsThatLookLikeNumbersQuotesOrCommasAreQuoted)
{
    // A label that is a whole number would read back as a move number, one that starts
    // with a quote would lose its first and last characters, one with a comma would break
    // the four fields: all are written in quotes.
    for (const char* label : {"12", "0", "\"q", "\"x\"", "a,b", ",", "1,2,3"}) {
        TMoveInfo m;
        const std::string text = MoveToText(Labelled(1, 1, 0, label));
        ASSERT_TRUE(TextToMove(text, m)) << text;
        EXPECT_EQ(m.Label, label) << text;
        EXPECT_EQ(m.Moveno, 0) << text;
    }
    EXPECT_EQ(MoveToText(Labelled(1, 1, 0, "A")), "AA,MK,A,0") << "other labels stay bare";
}

TEST(MoveColors, StoneAndOtherColor)
{
    const int stone[] = {0, 1, 2, 1, 2, 0};
    const int other[] = {0, 2, 1, 0, 0, 0};
    for (int code = 0; code <= 5; ++code) {
        EXPECT_EQ(StoneColor(code), stone[code]) << code;
        EXPECT_EQ(OtherColor(code), other[code]) << code;
    }
    EXPECT_EQ(StoneColor(-1), 0);
}
