#include "review/Review.h"

#include <algorithm>
#include <clocale>

#include <gtest/gtest.h>

#include "ReviewFixture.h"
#include "record/SgfExport.h"
#include "record/Figures.h"
#include "record/VrkFiles.h"
#include "review/ReviewPrint.h"

namespace {

TReviewPosition Position(const std::string& played, double score,
                         std::vector<TReviewCandidate> best = {})
{
    TReviewPosition p;
    p.Done = true;
    p.Played = played;
    p.Score = score;
    p.Best = std::move(best);
    return p;
}

// A review of the 20-move game with made-up scores: Black leads by 1 at the start; move 3
// (Black Q3) loses 8 points, move 6 (White C14) 12.5, move 5 (Black F17) 2; the others less.
// The properties of the SGF node that starts with move ("B[pq]"), up to the next node.
std::string NodeText(const std::string& sgf, const std::string& move)
{
    const size_t at = sgf.find(";" + move);
    if (at == std::string::npos) {
        return std::string();
    }
    const size_t end = std::min(sgf.find(";B[", at + 1), sgf.find(";W[", at + 1));
    return sgf.substr(at + 1, end == std::string::npos ? end : end - at - 1);
}

TReview MadeUpReview(const TVRKFile& record)
{
    TReview review;
    review.Engine = "Test Engine";
    const double scores[] = {1, 2, 0, -8, -7, -9, 3.5, 3, 2, 2.5, 1.5, 1, 0.5, 1, 0, 0.5,
                             0, 1, 0.5, 1.5, 1};
    for (int k = 0; k <= 20; ++k) {
        const std::string played = k == 0 ? "" : VertexOf(record.Header, record.Moves.GetMove(k));
        review.Positions.push_back(Position(played, scores[k], {{"D4", 12.25}, {"pass", 0}}));
    }
    return review;
}

TEST(ReviewVertices, NamesArePointsAsTheCoordinatesShowThem)
{
    TVRKHeader sgf;  // an SGF import stores its rows from the bottom
    sgf.CoordinateType = "QMT";
    TVRKHeader native;
    native.Size = 9;
    struct TCase {
        const TVRKHeader* Header;
        int X, Y;
        const char* Vertex;
    };
    for (TCase c : {TCase{&sgf, 16, 16, "Q16"}, TCase{&sgf, 1, 1, "A1"}, TCase{&sgf, 9, 19, "J19"},
                    TCase{&native, 1, 1, "A9"}, TCase{&native, 9, 9, "J1"},
                    TCase{&native, 8, 3, "H7"}}) {
        EXPECT_EQ(VertexOf(*c.Header, c.X, c.Y), c.Vertex);
        int x = 0;
        int y = 0;
        bool ok = false;
        EXPECT_TRUE(PointOf(*c.Header, c.Vertex, x, y, &ok));
        EXPECT_EQ(x, c.X) << c.Vertex;
        EXPECT_EQ(y, c.Y) << c.Vertex;
        EXPECT_TRUE(ok);
    }
    EXPECT_EQ(VertexOf(native, MakePass(1, 5, 0)), "pass");
    int x = 0;
    int y = 0;
    bool ok = false;
    EXPECT_FALSE(PointOf(native, "PASS", x, y, &ok));
    EXPECT_TRUE(ok);
    // Off the board, no such column, not a vertex at all.
    for (const char* bad : {"K10", "I5", "A0", "Z1", "", "D", "D4x", "resign"}) {
        EXPECT_FALSE(PointOf(native, bad, x, y, &ok)) << bad;
        EXPECT_FALSE(ok) << bad;
    }
}

TEST(ReviewText, PositionsReadBackAsWrittenInAnyLocale)
{
    // Files never take the decimal comma of a locale.
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    std::string saved = old ? old : "C";
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    TReviewPosition p = Position("Q16", -3.25, {{"D4", 74.01}, {"pass", -0.5}});
    p.HasWinrate = true;
    p.Winrate = 0.4375;
    EXPECT_EQ(PositionText(p), "Q16,-3.25,0.4375,D4:74.01 pass:-0.50");
    TReviewPosition back;
    ASSERT_TRUE(ParsePositionText(PositionText(p), back));
    EXPECT_EQ(back, p);
    std::setlocale(LC_NUMERIC, saved.c_str());

    TReviewPosition first = Position("", 6.5);
    ASSERT_TRUE(ParsePositionText(PositionText(first), back));
    EXPECT_EQ(back, first);
    // The score after the engine's best move, where there is one, comes last.
    first.HasBestScore = true;
    first.BestScore = -2.5;
    EXPECT_EQ(PositionText(first), ",6.50,,,-2.50");
    ASSERT_TRUE(ParsePositionText(PositionText(first), back));
    EXPECT_EQ(back, first);
    for (const char* bad : {"", "Q16,x,,", "Q16,1,,D4", "Q16,1,,D4:", "Q16,1,,:3", "Q16,1,2",
                            "Q16,1,0.5,D4:1,extra", "Q16,1e999,,"}) {
        EXPECT_FALSE(ParsePositionText(bad, back)) << bad;
    }
}

TEST(ReviewMistakes, TheMovesThatLostMostForTheirPlayer)
{
    TVRKFile record;
    LoadReview20(record);
    ASSERT_EQ(record.Moves.LastMoveno(), 20);
    TReview review = MadeUpReview(record);

    std::vector<TMistake> mistakes = FindMistakes(review, record.Moves, 5);
    ASSERT_EQ(mistakes.size(), 2u);
    EXPECT_EQ(mistakes[0].Moveno, 3);
    EXPECT_EQ(mistakes[0].Color, 1);
    EXPECT_DOUBLE_EQ(mistakes[0].Loss, 8);
    EXPECT_EQ(mistakes[0].Played, "Q3");
    EXPECT_EQ(mistakes[0].Engine, "D4");  // the best move of the position before it
    EXPECT_EQ(mistakes[1].Moveno, 6);
    EXPECT_EQ(mistakes[1].Color, 2);
    EXPECT_DOUBLE_EQ(mistakes[1].Loss, 12.5);
    EXPECT_EQ(mistakes[1].Played, "C14");

    // The biggest first, whatever the threshold.
    std::vector<TMistake> biggest = BiggestMistakes(review, record.Moves, 3);
    ASSERT_EQ(biggest.size(), 3u);
    EXPECT_EQ(biggest[0].Moveno, 6);
    EXPECT_EQ(biggest[1].Moveno, 3);
    EXPECT_EQ(biggest[2].Moveno, 5);  // Black -7 to -9
    EXPECT_DOUBLE_EQ(biggest[2].Loss, 2);

    // Against the score after the engine's best move, where the review has it: Black's
    // move 9 (2 to 2.5) loses 3 against the 5.5 that the engine's move would have given.
    review.Positions[8].HasBestScore = true;
    review.Positions[8].BestScore = 5.5;
    mistakes = FindMistakes(review, record.Moves, 3);
    ASSERT_EQ(mistakes.size(), 3u);
    EXPECT_EQ(mistakes[2].Moveno, 9);
    EXPECT_DOUBLE_EQ(mistakes[2].Loss, 3);

    // A position not reviewed, or out of date, makes no mistake of the moves around it.
    review.Positions[5].Done = false;
    EXPECT_EQ(FindMistakes(review, record.Moves, 5).size(), 1u);
    review.StaleFrom = 2;
    EXPECT_TRUE(FindMistakes(review, record.Moves, 5).empty());
}

TEST(ReviewLoss, MeasuredAgainstTheBestMoveAndTheEnginesOwnValues)
{
    struct TCase {
        const char* Name;
        int Color;
        bool HasBestScore;
        const char* Played;
        double After;
        double Loss;
    };
    // Before: Black to move, score 2 (Black's lead), 5 after the engine's best move D4;
    // candidates D4 10, Q16 9.5, C3 4.
    for (TCase c : {TCase{"the score after the best move", 1, true, "K10", 1, 4},
                    TCase{"the score itself without one", 1, false, "K10", 1, 1},
                    TCase{"a candidate by its value", 1, true, "Q16", -3, 0.5},
                    TCase{"a candidate by the smaller loss", 1, true, "C3", 3, 2},
                    TCase{"the best move loses nothing", 1, true, "D4", -10, 0},
                    TCase{"seen from White", 2, false, "K10", 6, 4}}) {
        TReviewPosition before;
        before.Done = true;
        before.Score = 2;
        before.HasBestScore = c.HasBestScore;
        before.BestScore = 5;
        before.Best = {{"D4", 10}, {"Q16", 9.5}, {"C3", 4}};
        TReviewPosition after;
        after.Done = true;
        after.Played = c.Played;
        after.Score = c.After;
        EXPECT_DOUBLE_EQ(MoveLoss(before, after, c.Color), c.Loss) << c.Name;
    }
}

TEST(ReviewInRecord, KeptInBothFormatsAndMarkedOutOfDateWhenTheGameChanges)
{
    TVRKFile record;
    LoadReview20(record);
    record.MiscLines.push_back("Other=kept");
    TReview review = MadeUpReview(record);
    review.Positions[7].Done = false;  // not reviewed: not kept, not invented
    WriteReview(record, review);
    EXPECT_EQ(record.MiscLines.front(), "Other=kept");
    EXPECT_EQ(record.MiscLines[1], "Review=1,Test Engine");
    EXPECT_EQ(record.MiscLines[2], "ReviewPos=0,,1.00,,D4:12.25 pass:0.00");

    auto expectSame = [&review](const TReview& back, const char* how) {
        ASSERT_EQ(back.Positions.size(), review.Positions.size()) << how;
        for (size_t k = 0; k < back.Positions.size(); ++k) {
            if (k == 7) {
                EXPECT_FALSE(back.Positions[k].Done) << how;
                continue;
            }
            EXPECT_EQ(back.Positions[k], review.Positions[k]) << how << " position " << k;
        }
        EXPECT_EQ(back.Engine, "Test Engine") << how;
        EXPECT_EQ(back.StaleFrom, -1) << how;
    };
    expectSame(ReadReview(record), "in memory");

    // Native: the "[Misc]" lines of the file.
    TVRKFile native;
    native.ReadRecordText(record.PlainText());
    expectSame(ReadReview(native), "native");
    EXPECT_EQ(native.MiscLines.front(), "Other=kept");

    // SGF: VRKE on the root, VRKR on the node of each position.
    const std::string sgf = ExportSgf(record);
    EXPECT_NE(sgf.find("VRKE[Test Engine]"), std::string::npos);
    EXPECT_NE(NodeText(sgf, "B[pd]").find("VRKR[Q16,2.00,,D4:12.25 pass:0.00]"), std::string::npos)
        << sgf;
    TTempFile file(".sgf", sgf);
    TVRKFile imported;
    imported.LoadRecord(file.Name());
    expectSame(ReadReview(imported), "SGF");
    // Other programs read the review as the last line of the comment and the engine's best
    // moves as labels; reading the file back, those are the review's, not comments or marks.
    struct TNode {
        const char* Move;
        const char* Comment;
    };
    for (TNode n : {TNode{"B[pq]", "C[Test Engine: W+8.0 (loses 8.0; best D4)]"},
                    TNode{"B[nq]", "C[Test Engine: B+2.5]"}}) {
        const std::string node = NodeText(sgf, n.Move);
        EXPECT_NE(node.find(n.Comment), std::string::npos) << node;
        EXPECT_NE(node.find("LB[dp:A]"), std::string::npos) << node;
    }
    EXPECT_TRUE(imported.Figures.empty()) << imported.Figures.front()->TextLines.front();
    // The same from a native record, which keeps no SGF tree.
    const std::string fromNative = ExportSgf(native);
    for (TNode n : {TNode{"B[pq]", "C[Test Engine: W+8.0 (loses 8.0; best D4)]"},
                    TNode{"B[nq]", "C[Test Engine: B+2.5]"}}) {
        const std::string node = NodeText(fromNative, n.Move);
        EXPECT_NE(node.find(n.Comment), std::string::npos) << node;
        EXPECT_NE(node.find("LB[dp:A]"), std::string::npos) << node;
    }
    TTempFile nativeFile(".sgf", fromNative);
    TVRKFile nativeBack;
    nativeBack.LoadRecord(nativeFile.Name());
    expectSame(ReadReview(nativeBack), "SGF from native");
    EXPECT_TRUE(nativeBack.Figures.empty());

    // Reviewed again and commented, the kept tree is written again: one review line per
    // node, the new one, after the user's comment; the labels of the new best moves.
    TReview again = review;
    again.Positions[3].Score = -2;
    again.Positions[3].Best = {{"R17", 4}};
    WriteReview(imported, again);
    TVRKFig& note = imported.FindFigure(3, 1);
    note.TextLines = {"my note"};
    imported.StoreFigure(note);
    const std::string rewritten = ExportSgf(imported);
    const std::string node = NodeText(rewritten, "B[pq]");
    EXPECT_NE(node.find("C[my note\nTest Engine: W+2.0 (loses 2.0; best D4)]"), std::string::npos)
        << node;
    EXPECT_EQ(rewritten.find("W+8.0"), std::string::npos) << rewritten;
    EXPECT_NE(node.find("LB[qc:A]"), std::string::npos) << node;
    TTempFile file2(".sgf", rewritten);
    TVRKFile back;
    back.LoadRecord(file2.Name());
    EXPECT_EQ(ReadReview(back).Positions[3], again.Positions[3]);
    ASSERT_EQ(back.Figures.size(), 1u);
    EXPECT_EQ(back.Figures[0]->TextLines, std::vector<std::string>{"my note"});
    EXPECT_EQ(back.Figures[0]->Moves.SetupCount(), 0);

    // Rewriting replaces the old lines; an empty review leaves none.
    WriteReview(record, review);
    EXPECT_EQ(record.MiscLines.size(), 2u + 20u);
    WriteReview(record, TReview());
    EXPECT_EQ(record.MiscLines, std::vector<std::string>{"Other=kept"});

    // A move changed after the review: out of date from that move; the game cut short: from
    // the first position beyond it.
    WriteReview(record, review);
    TMoveInfo m = record.Moves.GetMove(12);
    m.X = 10;
    m.Y = 10;
    record.Moves.SetMove(12, m);
    EXPECT_EQ(ReadReview(record).StaleFrom, 12);
    TVRKFile shorter;
    LoadReview20(shorter);
    shorter.Moves.SetMove(20, ClearMove());
    shorter.Moves.SetMove(19, ClearMove());
    WriteReview(shorter, review);
    EXPECT_EQ(ReadReview(shorter).StaleFrom, 19);
}

TEST(ReviewInRecord, LinesThatCannotBeReadAreLeftOut)
{
    TVRKFile record;
    LoadReview20(record);
    record.MiscLines = {"ReviewPos=1,Q16,2.00,,", "Review=1,E", "ReviewPos=x,Q16,1,,",
                        "ReviewPos=2,D4,oops,,", "ReviewPos=-1,,1,,", "ReviewPos=3,Q3,-1.5,,"};
    TReview review = ReadReview(record);
    ASSERT_EQ(review.Positions.size(), 4u);
    EXPECT_TRUE(review.Positions[1].Done);
    EXPECT_FALSE(review.Positions[2].Done);
    EXPECT_TRUE(review.Positions[3].Done);
    EXPECT_EQ(review.DoneCount(), 2);
    // Without the "Review=" line there is no review at all.
    record.MiscLines = {"ReviewPos=1,Q16,2.00,,"};
    EXPECT_TRUE(ReadReview(record).Empty());

    // From SGF, a name with a line break stays one line, and a position's text that is not
    // plain ASCII is not taken; what is kept writes and reads back as it was.
    TTempFile odd(".sgf", "(;GM[1]SZ[19]VRKE[two\nlines]VRKR[,1.00,,]"
                          ";B[pd]VRKR[Q16,2.00,,\xE2\x80\xA8]"
                          ";W[dp]VRKR[D4,\n3.00,,])");
    TVRKFile imported;
    imported.LoadRecord(odd.Name());
    EXPECT_EQ(imported.MiscLines, (std::vector<std::string>{"Review=1,two lines", "ReviewPos=0,,1.00,,"}));
    TVRKFile native;
    native.ReadRecordText(imported.PlainText());
    EXPECT_EQ(native.MiscLines, imported.MiscLines);
}

TEST(ReviewPrint, TheBiggestMistakesBecomeDiagramsOfTheEnginesMove)
{
    TVRKFile record;
    LoadReview20(record);
    TReview review = MadeUpReview(record);
    review.Positions[2].Best = {{"R17", 3}};  // the engine's move in place of move 3
    TVRKFile print;
    EXPECT_EQ(BuildReviewPrint(record, review, 2, print), 2u);
    EXPECT_EQ(print.Moves.LastMoveno(), 20);
    ASSERT_EQ(print.Figures.size(), 2u);
    // In move order: move 3 (Black Q3, 8 points), then move 6 (White C14, 12.5 points).
    const TVRKFig& first = *print.Figures[0];
    EXPECT_EQ(first.Moveno, 2);
    EXPECT_EQ(first.Name, "Move 3: Black Q3 loses 8.0");
    EXPECT_TRUE(IsDiagram(first));
    const TMoveInfo engine = first.Moves.GetMove(3);
    EXPECT_EQ(VertexOf(record.Header, engine), "R17");
    EXPECT_EQ(engine.Color, 1);
    TMoveInfo mark;
    ASSERT_TRUE(first.Moves.GetSetupMove(1, mark));
    EXPECT_EQ(VertexOf(record.Header, mark), "Q3");
    EXPECT_EQ(mark.Label, "X");
    EXPECT_EQ(first.TextLines, std::vector<std::string>{"X: Black Q3 (move 3), Test Engine: R17"});
    EXPECT_EQ(print.Figures[1]->Name, "Move 6: White C14 loses 12.5");
    EXPECT_EQ(print.Figures[1]->Moveno, 5);
    // An engine's pass shows nothing: left out.
    review.Positions[5].Best = {{"pass", 0}};
    EXPECT_EQ(BuildReviewPrint(record, review, 2, print), 1u);
}

}  // namespace
