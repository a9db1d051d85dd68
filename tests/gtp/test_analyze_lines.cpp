#include "gtp/AnalyzeLines.h"

#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

namespace {

std::vector<std::string> Lines(const std::string& file)
{
    std::ifstream in(std::string(ENGINE_TRANSCRIPTS) + "/" + file);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        lines.push_back(line);
    }
    return lines;
}

TEST(AnalyzeLines, KataAnalyzeLineGivesEveryCandidateWithScoreAndLine)
{
    // The first report of KataGo on a 9x9 endgame, Black to play.
    std::vector<std::string> lines = Lines("endgame-9.kata-analyze.txt");
    ASSERT_EQ(lines.size(), 8u);
    std::vector<TAnalyzeMove> moves = ParseAnalyzeLine(lines[0], TAnalyzeFlavor::Kata);
    ASSERT_FALSE(moves.empty());
    const TAnalyzeMove& best = moves[0];
    EXPECT_EQ(best.Move, "G1");
    EXPECT_EQ(best.Visits, 98);
    EXPECT_DOUBLE_EQ(best.Winrate, 0.964573);
    EXPECT_TRUE(best.HasScore);
    EXPECT_DOUBLE_EQ(best.ScoreLead, 2.50173);
    EXPECT_DOUBLE_EQ(best.Prior, 0.498923);
    EXPECT_EQ(best.Order, 0);
    std::vector<std::string> pv = {"G1", "D1", "D4", "E6", "E7", "D8", "E5", "B3", "H4", "B6", "G5", "pass"};
    EXPECT_EQ(best.Pv, pv);
    EXPECT_EQ(moves[1].Move, "D4");
    EXPECT_EQ(moves[1].Visits, 11);
}

TEST(AnalyzeLines, EveryCapturedReportParsesIntoOrderedCandidates)
{
    struct TFile {
        const char* Name;
        TAnalyzeFlavor Flavor;
        bool HasScore;
    };
    for (TFile f : {TFile{"endgame-9.kata-analyze.txt", TAnalyzeFlavor::Kata, true},
                    TFile{"endgame-9.lz-analyze.txt", TAnalyzeFlavor::Leela, false},
                    TFile{"opening-19.kata-analyze.txt", TAnalyzeFlavor::Kata, true},
                    TFile{"opening-19.lz-analyze.txt", TAnalyzeFlavor::Leela, false}}) {
        std::vector<std::string> lines = Lines(f.Name);
        ASSERT_EQ(lines.size(), 8u) << f.Name;
        for (const std::string& line : lines) {
            std::vector<TAnalyzeMove> moves = ParseAnalyzeLine(line, f.Flavor);
            // As many candidates as the line has groups.
            size_t groups = 0;
            for (size_t at = line.find("info "); at != std::string::npos;
                 at = line.find("info ", at + 1)) {
                ++groups;
            }
            ASSERT_EQ(moves.size(), groups) << f.Name;
            for (size_t i = 0; i < moves.size(); ++i) {
                const TAnalyzeMove& m = moves[i];
                EXPECT_EQ(m.Order, static_cast<int>(i)) << f.Name;
                // Candidates the search only looked at may have no visits; the best has.
                EXPECT_GE(m.Visits, i == 0 ? 1 : 0) << f.Name;
                EXPECT_GE(m.Winrate, 0.0) << f.Name;
                EXPECT_LE(m.Winrate, 1.0) << f.Name;
                EXPECT_EQ(m.HasScore, f.HasScore) << f.Name;
                ASSERT_FALSE(m.Pv.empty()) << f.Name;
                EXPECT_EQ(m.Pv[0], m.Move) << f.Name;
                for (const std::string& vertex : m.Pv) {
                    EXPECT_TRUE(vertex == "pass" ||
                                (vertex.size() >= 2 && vertex[0] >= 'A' && vertex[0] <= 'T'))
                        << vertex << " in " << f.Name;
                }
            }
        }
    }
}

TEST(AnalyzeLines, LeelaScaleAndTheShapesOfOtherEngines)
{
    // Leela Zero's documented form: win rate and prior in hundredths of a percent.
    std::vector<TAnalyzeMove> lz = ParseAnalyzeLine(
        "info move D16 visits 7 winrate 4704 prior 2171 lcb 4305 order 0 pv D16 D4 Q16 Q4 "
        "info move Q4 visits 2 winrate 4509 prior 1002 order 1 pv Q4",
        TAnalyzeFlavor::Leela);
    ASSERT_EQ(lz.size(), 2u);
    EXPECT_DOUBLE_EQ(lz[0].Winrate, 0.4704);
    EXPECT_DOUBLE_EQ(lz[0].Prior, 0.2171);
    EXPECT_EQ(lz[0].Pv, (std::vector<std::string>{"D16", "D4", "Q16", "Q4"}));
    EXPECT_EQ(lz[1].Pv, (std::vector<std::string>{"Q4"}));

    // kata-analyze with pvVisits and ownership at the end of the line; scoreMean alone
    // (older versions) counts as the score.
    std::vector<TAnalyzeMove> kata = ParseAnalyzeLine(
        "info move C3 visits 5 winrate 0.61 scoreMean -1.5 order 0 pv C3 D4 pvVisits 5 3 "
        "info move pass visits 1 winrate 0.2 scoreLead -7 scoreMean -6 order 1 pv pass "
        "ownership 0.1 -0.2 0.3",
        TAnalyzeFlavor::Kata);
    ASSERT_EQ(kata.size(), 2u);
    EXPECT_EQ(kata[0].Pv, (std::vector<std::string>{"C3", "D4"}));
    EXPECT_TRUE(kata[0].HasScore);
    EXPECT_DOUBLE_EQ(kata[0].ScoreLead, -1.5);
    EXPECT_EQ(kata[1].Move, "pass");
    EXPECT_DOUBLE_EQ(kata[1].ScoreLead, -7);
    EXPECT_EQ(kata[1].Pv, (std::vector<std::string>{"pass"}));

    EXPECT_TRUE(ParseAnalyzeLine("", TAnalyzeFlavor::Kata).empty());
    EXPECT_TRUE(ParseAnalyzeLine("= ", TAnalyzeFlavor::Kata).empty());
    EXPECT_TRUE(ParseAnalyzeLine("info visits 3 winrate", TAnalyzeFlavor::Kata).empty());
}

}  // namespace
