// The SGF import: the record it fills, the character sets, the sloppiness of real files
// and the files that are no game at all.
#include "record/SgfImport.h"

#include <set>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/UsrUtils.h"
#include "engine/movelist.h"
#include "record/SgfText.h"
#include "record/VrkFiles.h"
#include "tests/record/RecordTestUtil.h"
#include "tests/record/SgfTestUtil.h"
#include "tests/fuzz/SgfFuzzCheck.h"

namespace {

// The stones of the record as stored (row 1 at the top): X and O for setup stones, the
// move number's last digit for a move of either colour, "." for an empty point.
std::vector<std::string> Diagram(const TVRKFile& r)
{
    const int size = r.Header.Size;
    std::vector<std::string> rows(size, std::string(2 * size - 1, ' '));
    for (std::string& row : rows) {
        for (int x = 0; x < size; ++x) {
            row[2 * x] = '.';
        }
    }
    r.Moves.ForEach([&](const TMoveInfo& m) {
        if (m.X < 1 || m.X > size || m.Y < 1 || m.Y > size) {
            return;
        }
        char c = static_cast<char>('0' + m.Moveno % 10);
        if (m.Moveno == 0) {
            c = StoneColor(m.Color) == 1 ? 'X' : 'O';
        }
        rows[m.Y - 1][2 * (m.X - 1)] = c;
    });
    return rows;
}

std::vector<int> Colors(const TVRKFile& r)
{
    std::vector<int> colors;
    for (const TMoveInfo& e : r.Moves.Moves()) {
        colors.push_back(e.Color);
    }
    return colors;
}

// The figure texts in UTF-8, one string per figure: "move: line|line".
std::vector<std::string> Comments(const TVRKFile& r)
{
    std::vector<std::string> out;
    for (const auto& f : r.Figures) {
        std::string text = std::to_string(f->Moveno) + ":";
        for (size_t k = 0; k < f->TextLines.size(); ++k) {
            text += (k == 0 ? " " : "|") + Cp932ToUtf8(f->TextLines[k]);
        }
        out.push_back(text);
    }
    return out;
}

std::string U(const std::string& cp932)
{
    return Cp932ToUtf8(cp932);
}

void Import(TVRKFile& r, const std::string& sgf)
{
    ImportSgfBytes(r, sgf, "game.sgf");
}

TEST(SgfImport, FillsTheRecordFromRootAndMainLine)
{
    TVRKFile r;
    ImportSgfBytes(r, ReadFile(SgfData + "game9.sgf"), "game9.sgf");
    const TVRKHeader& h = r.Header;
    EXPECT_EQ(h.Size, 9);
    EXPECT_EQ(h.Komi, 6.5);  // written with a comma
    EXPECT_EQ(h.Handicap, 2);
    EXPECT_EQ(U(h.Title), "第1局");
    EXPECT_EQ(U(h.Place), "東京");
    EXPECT_EQ(h.Date1, (TDateTime{2003, 5, 10, 0, 0, 0}));
    EXPECT_EQ(h.Date2, h.Date1);
    EXPECT_EQ(U(h.Players[1].Name), "黒 太郎");
    EXPECT_EQ(U(h.Players[1].Rank), "3段");
    EXPECT_EQ(h.Players[2].Name, "White Player");  // a line break inside the value
    EXPECT_EQ(h.Players[2].Rank, "5d");
    EXPECT_EQ(h.Winner, "W");
    EXPECT_EQ(h.Reason, "0");
    EXPECT_EQ(h.Score, 2.5);
    EXPECT_EQ(h.Copyright, "(c) 2003");  // the old long name "CoPyright"
    EXPECT_EQ(h.CoordinateType, "QMT");
    EXPECT_FALSE(h.Players[1].Absent);
    EXPECT_FALSE(h.Players[2].Absent);
    EXPECT_TRUE(h.Players[0].Absent);
    EXPECT_TRUE(h.Players[3].Absent);
    EXPECT_TRUE(h.Players[4].Absent);
    EXPECT_EQ(h.Rule, "JPN");

    // Rows count from the bottom: the first row letter is row Size. The variation B[ec]
    // is not there; the trailing pass is dropped, the passes inside the game stay.
    EXPECT_EQ(Diagram(r), (std::vector<std::string>{
                              ". . . . . . . . .",
                              ". . O O . . . . .",
                              ". . O O . . X . .",
                              ". . . . . . . . .",
                              ". . 4 . 1 . 3 . .",
                              ". . . . . . . . .",
                              ". . X . . . 6 . .",
                              ". . . . . . . . .",
                              ". . . . . . . . .",
                          }));
    EXPECT_EQ(r.Moves.LastMoveno(), 6);
    EXPECT_EQ(Colors(r), (std::vector<int>{2, 1, 2, 1, 2, 1}));
    EXPECT_EQ(r.Moves.GetMove(2).X, PassColumn);
    EXPECT_EQ(r.Moves.GetMove(5).X, PassColumn);

    // The variation B[ec] after move 3 is a diagram there.
    EXPECT_EQ(Comments(r), (std::vector<std::string>{
                               "0: Root comment|with a ] bracket and a \\ backslash",
                               "1: first move",
                               "3: 4: variation",
                               "4: main line",
                           }));
    EXPECT_EQ(r.Figures[2]->Name, "Variation 1");
    EXPECT_EQ(r.Figures[2]->Moves.GetMove(4), MakeMove(5, 7, 1, 4, 0));
    EXPECT_FALSE(r.IsModified());
    EXPECT_TRUE(r.LoadWarnings.empty());
}

TEST(SgfImport, ReadsTheExampleGame)
{
    TVRKFile r;
    Import(r, "(;SZ[19]KM[6.5]PB[Alpha]PW[Beta]RE[W+Resign];B[pd];W[dp])");
    EXPECT_EQ(r.Header.Size, 19);
    EXPECT_EQ(r.Header.Komi, 6.5);
    EXPECT_EQ(r.Header.Players[1].Name, "Alpha");
    EXPECT_EQ(r.Header.Players[2].Name, "Beta");
    EXPECT_EQ(r.Header.Winner, "W");
    EXPECT_EQ(r.Header.Reason, "C");
    EXPECT_EQ(r.Moves.GetMove(1), MakeMove(16, 16, 1, 1, 0));
    EXPECT_EQ(r.Moves.GetMove(2), MakeMove(4, 4, 2, 2, 0));
    EXPECT_EQ(r.Moves.LastMoveno(), 2);
}

TEST(SgfImport, MissingPropertiesGiveEmptyTextsAndDefaults)
{
    TVRKFile r;
    Import(r, "(;B[aa])");
    const TVRKHeader& h = r.Header;
    EXPECT_EQ(h.Title, "");  // not the new record's "(NoName)"
    EXPECT_EQ(h.Place, "");
    EXPECT_EQ(h.Players[1].Name, "");
    EXPECT_EQ(h.Players[2].Rank, "");
    EXPECT_EQ(h.Copyright, "");
    EXPECT_EQ(h.Size, 19);
    EXPECT_EQ(h.Komi, 0);
    EXPECT_EQ(h.Handicap, 0);
    EXPECT_EQ(h.Date1, TDateTime());
    EXPECT_EQ(h.Winner, "E");
    EXPECT_EQ(h.Reason, "E");
    EXPECT_EQ(h.CoordinateType, "QMT");
    EXPECT_TRUE(r.Figures.empty());
    EXPECT_TRUE(r.LoadWarnings.empty());
}

TEST(SgfImport, ReadsResults)
{
    const struct {
        const char* Re;
        const char* Winner;
        const char* Reason;
        double Score;
    } cases[] = {
        {"B+R", "B", "C", 0},          {"W+Resign", "W", "C", 0},
        {"b+resign", "B", "C", 0},     {"B+T", "B", "T", 0},
        {"W+Time", "W", "T", 0},       {"B+F", "B", "G", 0},
        {"W+Forfeit", "W", "G", 0},    {"W+6.5", "W", "0", 6.5},
        {"B+0.5", "B", "0", 0.5},      {"B+3.5 points", "B", "0", 3.5},
        {"B+", "B", "E", 0},           {"0", "D", "E", 0},
        {"Draw", "D", "E", 0},         {"D", "D", "E", 0},
        {"Jigo", "D", "E", 0},         {"Void", "N1", "E", 0},
        {"?", "E", "E", 0},            {"黒中押し勝ち", "E", "E", 0},
        {"", "E", "E", 0},
    };
    for (const auto& c : cases) {
        TVRKFile r;
        Import(r, std::string("(;CA[UTF-8]RE[") + c.Re + "])");
        EXPECT_EQ(r.Header.Winner, c.Winner) << c.Re;
        EXPECT_EQ(r.Header.Reason, c.Reason) << c.Re;
        EXPECT_EQ(r.Header.Score, c.Score) << c.Re;
    }
}

TEST(SgfImport, ReadsTheFirstDateOfDt)
{
    const struct {
        const char* Dt;
        TDateTime Date;
    } cases[] = {
        {"2003-05-10", {2003, 5, 10, 0, 0, 0}},
        {"2003-05-10,11", {2003, 5, 10, 0, 0, 0}},
        {"2003-05-10,2003-06-01", {2003, 5, 10, 0, 0, 0}},
        {"2017-04-03T20:19:36+00:00", {2017, 4, 3, 0, 0, 0}},
        {" 1999-12-31 ", {1999, 12, 31, 0, 0, 0}},
        {"2003-02-30", TDateTime()},
        {"2003-05", TDateTime()},
        {"May 2003", TDateTime()},
    };
    for (const auto& c : cases) {
        TVRKFile r;
        Import(r, std::string("(;DT[") + c.Dt + "])");
        EXPECT_EQ(r.Header.Date1, c.Date) << c.Dt;
        EXPECT_EQ(r.Header.Date2, c.Date) << c.Dt;
    }
}

TEST(SgfImport, ReadsNumbersForgivingly)
{
    const struct {
        const char* Root;
        int Size;
        double Komi;
        int Handicap;
    } cases[] = {
        {"SZ[9]KM[5.5]HA[3]", 9, 5.5, 3},
        {"SZ[ 13 ]KM[ 0.5 ]HA[ 2 ]", 13, 0.5, 2},
        {"SZ[19:19]KM[6,5]", 19, 6.5, 0},
        {"SZ[big]KM[six]HA[many]", 19, 0, 0},
        {"SZ[2]KM[-3]", 2, -3, 0},
    };
    for (const auto& c : cases) {
        TVRKFile r;
        Import(r, std::string("(;") + c.Root + ")");
        EXPECT_EQ(r.Header.Size, c.Size) << c.Root;
        EXPECT_EQ(r.Header.Komi, c.Komi) << c.Root;
        EXPECT_EQ(r.Header.Handicap, c.Handicap) << c.Root;
    }
}

// One Chinese server writes the komi fifty or a hundred times too large.
TEST(SgfImport, ReadsKomiOnTheScaleOf50Or100WithAWarning)
{
    const struct {
        const char* Km;
        double Komi;
    } cases[] = {
        {"375", 7.5}, {"750", 7.5}, {"650", 6.5}, {"325", 6.5}, {"-650", -6.5},
        {"99", 99},   {"375.5", 375.5}, {"1234", 1234},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Km);
        TVRKFile r;
        Import(r, std::string("(;KM[") + c.Km + "])");
        EXPECT_EQ(r.Header.Komi, c.Komi);
        const std::vector<std::string> warning = {std::string("game.sgf: the komi ") + c.Km +
                                                  " was read as " + (c.Komi == 7.5   ? "7.5"
                                                                     : c.Komi == 6.5 ? "6.5"
                                                                                     : "-6.5")};
        EXPECT_EQ(English(r.LoadWarnings), c.Komi == StrToFloatAny(c.Km, 0)
                                      ? std::vector<std::string>()
                                      : warning);
    }
}

TEST(SgfImport, ReadsEveryPropertyWhereverItStandsInANode)
{
    TVRKFile r;
    Import(r, "(;C[at the start]AW[ac]SZ[5]AB[aa:bb]GN[x]AW[ee]"
              ";C[before the move]B[cc]"
              ";W[dd]C[after the move]"
              ";N[no move here]C[still move 2]"
              ";B[ed])");
    EXPECT_EQ(Diagram(r), (std::vector<std::string>{
                              ". . . . O",
                              ". . . 2 3",
                              "O . 1 . .",
                              "X X . . .",
                              "X X . . .",
                          }));
    EXPECT_EQ(Comments(r), (std::vector<std::string>{
                               "0: at the start",
                               "1: before the move",
                               "2: after the move|still move 2",
                           }));
}

TEST(SgfImport, ASetupStoneReplacesAnEarlierOneOnItsPoint)
{
    TVRKFile r;
    Import(r, "(;SZ[3]AB[aa][bb]AW[aa];AB[cc]AW[bb];B[ca])");
    EXPECT_EQ(Diagram(r), (std::vector<std::string>{
                              ". . X",
                              ". O .",
                              "O . 1",
                          }));
    EXPECT_EQ(r.Moves.SetupCount(), 3);
}

// A move off the board ("plays elsewhere" in some programs) stays a move, as a pass, so the
// later moves keep their numbers; a setup stone off the board has no such place.
TEST(SgfImport, MalformedMovesBecomePassesAndMalformedStonesAreLeftOut)
{
    TVRKFile r;
    Import(r, "(;SZ[9]AB[aa][zz][b]AW[ss:aa];B[jj];W[bb];B[x1];B[cc]C[three])");
    EXPECT_EQ(Diagram(r), (std::vector<std::string>{
                              ". . . . . . . . .",
                              ". . . . . . . . .",
                              ". . . . . . . . .",
                              ". . . . . . . . .",
                              ". . . . . . . . .",
                              ". . . . . . . . .",
                              ". . 4 . . . . . .",
                              ". 2 . . . . . . .",
                              "X . . . . . . . .",
                          }));
    EXPECT_EQ(Colors(r), (std::vector<int>{1, 2, 1, 1}));
    EXPECT_EQ(r.Moves.GetMove(1).X, PassColumn);
    EXPECT_EQ(r.Moves.GetMove(3).X, PassColumn);
    EXPECT_EQ(Comments(r), (std::vector<std::string>{"4: three"}));
    EXPECT_EQ(English(r.LoadWarnings),
              (std::vector<std::string>{
                  "game.sgf: 2 moves with a point off the board or unreadable read as passes",
                  "game.sgf: 3 stones with a point off the board or unreadable left out"}));
}

TEST(SgfImport, TheFirstLineIsTheGameAndTheOthersAreDiagrams)
{
    TVRKFile r;
    Import(r, "(;SZ[5](;B[aa](;W[bb];B[cc]C[main])(;W[dd]C[side]))(;B[ee]))(;SZ[9];B[ii])");
    EXPECT_EQ(Diagram(r), (std::vector<std::string>{
                              ". . . . .",
                              ". . . . .",
                              ". . 3 . .",
                              ". 2 . . .",
                              "1 . . . .",
                          }));
    EXPECT_EQ(Comments(r), (std::vector<std::string>{"0:", "1: 2: side", "3: main"}));
    EXPECT_EQ(English(r.LoadWarnings),
              (std::vector<std::string>{"game.sgf: the file holds 2 games: only one is imported"}));
}

TEST(SgfImport, CommentsBecomeOneFigureLinePerLine)
{
    TVRKFile r;
    Import(r, "(;C[\n\nfirst\r\nsecond\rthird\n\n\nfifth   \n\n];B[aa]C[  ];W[bb]C[soft \\\nbreak\tand tab])");
    EXPECT_EQ(Comments(r), (std::vector<std::string>{
                               "0: first|second|third|||fifth",
                               "2: soft break and tab",
                           }));
}

// A name or a title is one line: each line break (of one or two characters) and each other
// control character becomes a blank, and the blanks at its ends go.
TEST(SgfImport, SimpleTextsBecomeOneLine)
{
    const struct {
        const char* Value;
        const char* Name;
    } cases[] = {
        {"a\r\nb", "a b"},         {"a\n\rb", "a b"},  {"a\rb", "a b"},
        {"a\n\nb", "a  b"},        {"a\tb\x7F" "c", "a b c"}, {"  \r\n x y \n", "x y"},
        {"\x01\x02", ""},
    };
    for (const auto& c : cases) {
        TVRKFile r;
        Import(r, std::string("(;PB[") + c.Value + "];B[aa])");
        EXPECT_EQ(r.Header.Players[1].Name, c.Name) << c.Value;
    }
}

TEST(SgfImport, CommentsOfDroppedPassesStayWithTheLastMove)
{
    TVRKFile r;
    Import(r, "(;SZ[5];B[aa]C[one];W[bb];W[]C[pass];B[tt]C[B+3.5])");
    EXPECT_EQ(r.Moves.LastMoveno(), 2);
    EXPECT_EQ(Comments(r), (std::vector<std::string>{"1: one", "2: pass|B+3.5"}));

    TVRKFile passes;
    Import(passes, "(;SZ[5]C[root];B[]C[pass])");
    EXPECT_EQ(passes.Moves.LastMoveno(), 0);
    EXPECT_EQ(Comments(passes), (std::vector<std::string>{"0: root|pass"}));
}

TEST(SgfImport, LateSetupStonesAreNotShownWithAWarning)
{
    TVRKFile r;
    Import(r, "(;SZ[5];AB[aa];B[bb];AW[cc][dd];W[ee])");
    EXPECT_EQ(Diagram(r), (std::vector<std::string>{
                              ". . . . 2",
                              ". . . . .",
                              ". . . . .",
                              ". 1 . . .",
                              "X . . . .",
                          }));
    EXPECT_EQ(English(r.LoadWarnings), (std::vector<std::string>{
                                  "game.sgf: 2 stones placed after the first move are not shown: the editor places "
                                  "stones only before the first move; the file keeps them, "
                                  "and saving keeps them"}));
}

// The node of the first move still comes before it: its stones are setup, wherever they
// stand among its properties; the stones of the next nodes are counted once each.
TEST(SgfImport, StonesInTheNodeOfTheFirstMoveAreSetup)
{
    TVRKFile r;
    Import(r, "(;SZ[5];AB[aa]B[bb]AW[cc];AB[dd]AW[ee]W[ee])");
    EXPECT_EQ(Diagram(r), (std::vector<std::string>{
                              ". . . . 2",
                              ". . . . .",
                              ". . O . .",
                              ". 1 . . .",
                              "X . . . .",
                          }));
    EXPECT_EQ(r.Moves.SetupCount(), 2);
    EXPECT_EQ(English(r.LoadWarnings), (std::vector<std::string>{
                                  "game.sgf: 2 stones placed after the first move are not shown: the editor places "
                                  "stones only before the first move; the file keeps them, "
                                  "and saving keeps them"}));
}

// "AE" before the first move takes setup stones away again; after it, the record has no
// place for it, and the warnings count its points.
TEST(SgfImport, EmptiedPointsApplyToSetupAndAreCountedAfterTheFirstMove)
{
    TVRKFile r;
    Import(r, "(;SZ[5]AB[aa][bb][cc]AW[dd];AE[bb][dd][ee];B[ee];AE[aa][cc];W[bb])");
    EXPECT_EQ(Diagram(r), (std::vector<std::string>{
                              ". . . . 1",
                              ". . . . .",
                              ". . X . .",
                              ". 2 . . .",
                              "X . . . .",
                          }));
    EXPECT_EQ(English(r.LoadWarnings),
              (std::vector<std::string>{
                  "game.sgf: 2 points emptied after the first move (AE) are not shown: the editor "
                  "empties points only before the first move; the file keeps them, and saving "
                  "keeps them"}));
}

TEST(SgfImport, RefusesFilesThatHoldNoUsableGame)
{
    const struct {
        const char* Text;
        const char* Message;
    } cases[] = {
        {"", "bad.sgf: not an SGF game record"},
        {"[Header]\r\nVer=VRK3,200\r\n", "bad.sgf: not an SGF game record"},
        {"() (())", "bad.sgf: not an SGF game record"},
        {"(;SZ[21];B[aa])", "bad.sgf: board size 21 is not supported (2 to 19)"},
        {"(;SZ[1])", "bad.sgf: board size 1 is not supported (2 to 19)"},
        {"(;SZ[0])", "bad.sgf: board size 0 is not supported (2 to 19)"},
        {"(;SZ[19:13])",
         "bad.sgf: board size 19:13 is not supported (square boards of 2 to 19 only)"},
        {"(;GM[2];B[aa])", "bad.sgf: not a game of Go (the SGF game type is 2)"},
    };
    for (const auto& c : cases) {
        TVRKFile r;
        try {
            ImportSgfBytes(r, c.Text, "bad.sgf");
            ADD_FAILURE() << "no error for " << c.Text;
        } catch (const TRecordError& e) {
            EXPECT_EQ(std::string(e.what()), c.Message);
        }
    }
}

TEST(SgfImport, TakesTheFirstGameOfGo)
{
    TVRKFile r;
    Import(r, "(;GM[3];B[aa])(;GM[1]SZ[5];B[ee])");
    EXPECT_EQ(r.Header.Size, 5);
    EXPECT_EQ(r.Moves.GetMove(1), MakeMove(5, 1, 1, 1, 0));
}

TEST(SgfImport, ReportsAFileThatCannotBeRead)
{
    TVRKFile r;
    const std::string missing = ::testing::TempDir() + "no-such-file.sgf";
    try {
        ImportSgf(r, missing);
        ADD_FAILURE() << "no error";
    } catch (const TRecordError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "cannot read '" + missing + "': No such file or directory");
    }
}

// ---------------------------------------------------------------------------------------
// Character sets

TEST(SgfDecoding, ChoosesTheCharacterSet)
{
    const std::string igo = "\xE5\x9B\xB2\xE7\xA2\x81";  // 囲碁 in UTF-8
    const struct {
        const char* Name;
        std::string Bytes;
        std::string Utf8;
        const char* Charset;
        int Warnings;
    } cases[] = {
        {"UTF-8 mark", "\xEF\xBB\xBF(;C[" + igo + "])", "(;C[" + igo + "])", "UTF-8", 0},
        {"UTF-16LE mark", std::string("\xFF\xFE(\0;\0C\0[\0\xF2\x56\x81\x78]\0)\0", 18),
         "(;C[" + igo + "])", "UTF-16LE", 0},
        {"UTF-16BE mark", std::string("\xFE\xFF\0(\0;\0C\0[\x56\xF2\x78\x81\0]\0)", 18),
         "(;C[" + igo + "])", "UTF-16BE", 0},
        {"UTF-16LE without mark", std::string("(\0;\0)\0", 6), "(;)", "UTF-16LE", 0},
        {"mark over CA", "\xEF\xBB\xBF(;CA[Shift_JIS]C[" + igo + "])",
         "(;CA[Shift_JIS]C[" + igo + "])", "UTF-8", 0},
        {"CA Shift_JIS", "(;CA[Shift_JIS]C[\x88\xCD\x8C\xE9])",
         "(;CA[Shift_JIS]C[" + igo + "])", "CP932", 0},
        {"CA sjis, lower case", "(;CA[sjis]C[\x88\xCD\x8C\xE9])", "(;CA[sjis]C[" + igo + "])",
         "CP932", 0},
        {"CA EUC-KR", "(;CA[EUC-KR]C[\xB9\xD9\xB5\xCF])",
         "(;CA[EUC-KR]C[\xEB\xB0\x94\xEB\x91\x91])", "CP949", 0},
        {"CA GB2312", "(;CA[GB2312]C[\xCE\xA7\xC6\xE5])",
         "(;CA[GB2312]C[\xE5\x9B\xB4\xE6\xA3\x8B])", "GB18030", 0},
        {"CA ISO-8859-1", "(;CA[ISO-8859-1]PB[Ren\xE9])",
         "(;CA[ISO-8859-1]PB[Ren\xC3\xA9])", "CP1252", 0},
        {"CA UTF-8", "(;CA[UTF-8]C[" + igo + "])", "(;CA[UTF-8]C[" + igo + "])", "UTF-8", 0},
        {"no CA, UTF-8", "(;C[" + igo + "])", "(;C[" + igo + "])", "UTF-8", 0},
        {"no CA, CP932", "(;C[\x88\xCD\x8C\xE9])", "(;C[" + igo + "])", "CP932", 1},
        {"CA names an unknown set", "(;CA[NO-SUCH-SET]C[" + igo + "])",
         "(;CA[NO-SUCH-SET]C[" + igo + "])", "UTF-8", 1},
        {"CA Shift_JIS, text UTF-8", "(;CA[Shift_JIS]C[" + igo + "])",
         "(;CA[Shift_JIS]C[" + igo + "])", "UTF-8", 1},
        {"CA UTF-8, text CP932", "(;CA[UTF-8]C[\x88\xCD\x8C\xE9])",
         "(;CA[UTF-8]C[" + igo + "])", "CP932", 1},
        {"CA inside a word is no CA", "(;XCA[EUC-KR]C[\x88\xCD\x8C\xE9])",
         "(;XCA[EUC-KR]C[" + igo + "])", "CP932", 1},
        {"CA ISO8859_1", "(;CA[ISO8859_1]PB[Ren\xE9])", "(;CA[ISO8859_1]PB[Ren\xC3\xA9])",
         "CP1252", 0},
        {"CA utf8", "(;CA[utf8]C[" + igo + "])", "(;CA[utf8]C[" + igo + "])", "UTF-8", 0},
        {"CA Shift-JIS", "(;CA[Shift-JIS]C[\x88\xCD\x8C\xE9])",
         "(;CA[Shift-JIS]C[" + igo + "])", "CP932", 0},
        {"CA EUCKR", "(;CA[EUCKR]C[\xB9\xD9\xB5\xCF])",
         "(;CA[EUCKR]C[\xEB\xB0\x94\xEB\x91\x91])", "CP949", 0},
        {"CA Big5", "(;CA[big5]C[\xB4\xD1])", "(;CA[big5]C[棋])", "BIG5-HKSCS", 0},
        {"CA ISO_2022_JP", "(;CA[ISO_2022_JP]C[\x1B$B9u\x1B(B])", "(;CA[ISO_2022_JP]C[黒])",
         "ISO-2022-JP", 0},
        {"CA iso-2022-jp-2", "(;CA[iso-2022-jp-2]C[\x1B$B9u\x1B(B])",
         "(;CA[iso-2022-jp-2]C[黒])", "ISO-2022-JP-2", 0},
    };
    for (const auto& c : cases) {
        TSgfDecoding d;
        EXPECT_EQ(DecodeSgfBytes(c.Bytes, d), c.Utf8) << c.Name;
        EXPECT_EQ(d.Charset, c.Charset) << c.Name;
        EXPECT_EQ(static_cast<int>(d.Warnings.size()), c.Warnings) << c.Name;
        EXPECT_EQ(d.BadCount, 0) << c.Name;
    }
}

// A file without "CA" that is not UTF-8 is read in the set that decodes it most plausibly,
// and a warning names the set.
TEST(SgfDecoding, GuessesTheSetOfAFileThatNamesNone)
{
    const struct {
        const char* Name;
        std::string Bytes;
        std::string Utf8;
        const char* Charset;
    } cases[] = {
        {"French in Windows-1252", "(;PB[R\xE9mi Coulom]C[Partie cr\xE9\xE9" "e \xE0 Paris])",
         "(;PB[Rémi Coulom]C[Partie créée à Paris])", "CP1252"},
        {"German in Windows-1252, one letter alone", "(;PB[J\xF6rg Wei\xDF]PW[\xD8])",
         "(;PB[Jörg Weiß]PW[Ø])", "CP1252"},
        {"Korean in EUC-KR",
         "(;PB[\xC0\xCC\xBC\xBC\xB5\xB9]C[\xB9\xD9\xB5\xCF\xC0\xBA "
         "\xC0\xE7\xB9\xCC\xC0\xD6\xB4\xD9])",
         "(;PB[이세돌]C[바둑은 재미있다])", "CP949"},
        {"simplified Chinese in GB2312",
         "(;PB[\xB9\xC5\xC1\xA6]C[\xD5\xE2\xCA\xC7\xD2\xBB\xC5\xCC\xBA\xC3\xC6\xE5])",
         "(;PB[古力]C[这是一盘好棋])", "GB18030"},
        {"traditional Chinese in Big5",
         "(;PB[\xA9P\xABT\xBE\xB1]C[\xB3o\xACO\xA4@\xBDL\xA6n\xB4\xD1])",
         "(;PB[周俊勳]C[這是一盤好棋])", "BIG5"},
        {"Japanese in CP932",
         "(;PB[\x88\xE4\x8ER\x97T\x91\xBE]C[\x8D\x95\x82\xCC\x8D" "D\x8E\xE8\x82\xC5\x82\xB7])",
         "(;PB[井山裕太]C[黒の好手です])", "CP932"},
        {"ISO-2022-JP", "(;PB[\x1B$B9u\x1B(B])", "(;PB[黒])", "ISO-2022-JP"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TSgfDecoding d;
        EXPECT_EQ(DecodeSgfBytes(c.Bytes, d), c.Utf8);
        EXPECT_EQ(d.Charset, c.Charset);
        ASSERT_EQ(d.Warnings.size(), 1u);
        EXPECT_EQ(d.Warnings[0].Kind, TMessage::Note) << "nothing is lost";
        EXPECT_NE(d.Warnings[0].English().find(
                      std::string("the file does not name its character set; it was read as ") +
                      c.Charset),
                  std::string::npos)
            << d.Warnings[0].English();
    }
}

// The set the user chooses wins over the file's "CA", its mark and the guess.
TEST(SgfDecoding, ReadsInTheSetTheUserChooses)
{
    TSgfDecoding d;
    EXPECT_EQ(DecodeSgfBytes("(;CA[UTF-8]C[cr\xE9\xE9])", d, "ISO-8859-1"), "(;CA[UTF-8]C[créé])");
    EXPECT_EQ(d.Charset, "CP1252");
    EXPECT_TRUE(d.Warnings.empty());
    EXPECT_EQ(DecodeSgfBytes("(;C[\xB9\xC5\xC1\xA6])", d, "GB2312"), "(;C[古力])");
    EXPECT_EQ(DecodeSgfBytes("(;C[\xB9\xD9\xB5\xCF])", d, "EUC-KR"), "(;C[바둑])");
    EXPECT_EQ(d.Charset, "CP949");
    // A set iconv does not know leaves the choice to the file, with a warning.
    EXPECT_EQ(DecodeSgfBytes("(;C[abc])", d, "NO-SUCH-SET"), "(;C[abc])");
    EXPECT_EQ(d.Warnings.size(), 1u);
}

// ISO-2022-JP switches to double-byte text with an escape and back with another. A value
// that forgets to switch back ends at its "]" all the same, so the rest of the file is not
// read as double-byte text; ぽ ("$]") shows that a "]" inside the text does not end it.
TEST(SgfImport, EndsAnUnterminatedIso2022JpEscapeAtTheEndOfTheValue)
{
    const struct {
        const char* Name;
        std::string Bytes;
        std::string Comment;
    } cases[] = {
        {"well formed", "(;CA[ISO-2022-JP]C[\x1B$B9%<j$]\x1B(B];B[aa];W[bb])", "0: 好手ぽ"},
        {"no escape back", "(;CA[ISO-2022-JP]C[\x1B$B9%<j$]];B[aa];W[bb])", "0: 好手ぽ"},
        {"no escape back, then a property", "(;CA[iso-2022-jp]C[\x1B$B9%<j]PB[x];B[aa];W[bb])",
         "0: 好手"},
        {"no escape back before a line break", "(;CA[ISO-2022-JP]C[\x1B$B9%\n<j];B[aa];W[bb])",
         "0: 好|<j"},
        {"no CA, escape at the end of the file", "(;C[x];B[aa];W[bb]C[\x1B$B9%", "2: 好"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TVRKFile r;
        Import(r, c.Bytes);
        EXPECT_EQ(r.Moves.LastMoveno(), 2);
        EXPECT_EQ(Comments(r).back(), c.Comment);
    }
}

// Texts are checked several bytes at a time: a byte of 0x80 or above at any place, also
// in a short tail, makes a text other than ASCII.
TEST(SgfDecoding, FindsABytePastAsciiAtEveryPlace)
{
    for (size_t length = 0; length <= 20; ++length) {
        const std::string ascii(length, '\x7F');
        EXPECT_TRUE(IsAscii(ascii)) << length;
        for (size_t at = 0; at < length; ++at) {
            for (const char high : {'\x80', '\xFF'}) {
                std::string text = ascii;
                text[at] = high;
                EXPECT_FALSE(IsAscii(text)) << length << " " << at;
            }
        }
    }
}

TEST(SgfDecoding, CountsBytesThatDoNotDecode)
{
    TSgfDecoding d;
    EXPECT_EQ(DecodeSgfBytes("(;C[a\x81\x20z])", d), "(;C[a\xEF\xBF\xBD z])");
    EXPECT_EQ(d.Charset, "CP932");
    EXPECT_EQ(d.BadCount, 1);
}

// A second byte of CP932 may be "\" (0x5C) or "]" is never one, but "ソ" ends in 0x5C: read
// before decoding, "ソ]" would escape the bracket and swallow the rest of the game.
TEST(SgfImport, ReadsCp932WhoseSecondByteIsABackslash)
{
    TVRKFile r;
    Import(r, "(;CA[SJIS]PB[\x90\x5C\x83\x5C]PW[\x95\x5C];B[aa];W[bb]C[\x83\x5C])");
    EXPECT_EQ(U(r.Header.Players[1].Name), "申ソ");
    EXPECT_EQ(U(r.Header.Players[2].Name), "表");
    EXPECT_EQ(r.Moves.LastMoveno(), 2);
    EXPECT_EQ(Comments(r), (std::vector<std::string>{"2: ソ"}));
}

TEST(SgfImport, KeepsWhatCp932CannotHoldAsReferencesAndSaysSo)
{
    TVRKFile r;
    // Korean names and a Chinese simplified character: CP932 has none of them.
    Import(r, "(;CA[UTF-8]PB[\xEC\x9D\xB4\xEC\x84\xB8\xEB\x8F\x8C]PW[?]"
              "C[\xE5\x9B\xB4\xE6\xA3\x8B \xEC\x9D\xB4])");
    EXPECT_EQ(r.Header.Players[1].Name, "&#xC774;&#xC138;&#xB3CC;");
    EXPECT_EQ(U(r.Header.Players[1].Name), "이세돌");
    EXPECT_EQ(r.Header.Players[2].Name, "?");
    EXPECT_EQ(Comments(r), (std::vector<std::string>{"0: 围棋 이"}));
    EXPECT_EQ(English(r.LoadWarnings),
              (std::vector<std::string>{
                  "game.sgf: some characters in this game (5) are kept in a form that older "
                  "programs show as codes, such as &#xC774;"}));
    EXPECT_EQ(r.LoadWarnings[0].Kind, TMessage::Note) << "nothing is lost";
}

// ---------------------------------------------------------------------------------------
// Real files from other programs, opened as the editor opens them.

TEST(SgfImport, OpensFilesFromOtherPrograms)
{
    const struct {
        const char* File;
        const char* Black;
        const char* White;
        int Moves;
        TMoveInfo First;
        TMoveInfo Last;
        std::vector<std::string> Comments;  // empty: not checked
        int Warnings;
    } cases[] = {
        {"japanese.sgf", "井山 裕太", "山下 敬吾", 2, MakeMove(16, 16, 1, 1, 0),
         MakeMove(4, 4, 2, 2, 0), {"2: 囲碁 is fun"}, 0},
        {"chinese.sgf", "古力", "柯洁", 2, MakeMove(16, 16, 1, 1, 0), MakeMove(4, 4, 2, 2, 0),
         {"2: 围棋 is fun"}, 1},
        {"korean.sgf", "이세돌", "박정환", 2, MakeMove(16, 16, 1, 1, 0),
         MakeMove(4, 4, 2, 2, 0), {"2: 바둑 is fun"}, 1},
        {"nihon-kiin.sgf", "申眞ソ", "党毅飛", 8, MakeMove(16, 16, 1, 1, 0),
         MakeMove(4, 16, 2, 8, 0), {}, 1},
        {"utf8bom.sgf", "Kitani Minoru", "Go Seigen", 164, MakeMove(17, 16, 1, 1, 0),
         MakeMove(8, 14, 2, 164, 0), {}, 0},
        {"utf16le.sgf", "Kitani Minoru", "Go Seigen", 164, MakeMove(17, 16, 1, 1, 0),
         MakeMove(8, 14, 2, 164, 0), {}, 0},
        {"complex.sgf", "", "", 186, MakeMove(17, 16, 1, 1, 0), MakeMove(6, 12, 2, 186, 0), {},
         1},
        {"no-ca.sgf", "", "", 7, MakeMove(13, 17, 1, 1, 0), MakeMove(12, 14, 1, 7, 0), {}, 2},
        {"japanese_bad.sgf", nullptr, nullptr, 2, MakeMove(16, 16, 1, 1, 0),
         MakeMove(4, 4, 2, 2, 0), {}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.File);
        TVRKFile r;
        const std::string path = SgfData + "sabaki/" + c.File;
        ASSERT_TRUE(r.LoadRecord(path));
        EXPECT_EQ(r.FileName, path) << "saved as SGF under its own name";
        EXPECT_FALSE(r.IsModified());
        if (c.Black != nullptr) {
            EXPECT_EQ(U(r.Header.Players[1].Name), c.Black);
            EXPECT_EQ(U(r.Header.Players[2].Name), c.White);
        }
        EXPECT_EQ(r.Moves.LastMoveno(), c.Moves);
        EXPECT_EQ(r.Moves.MoveCount(), c.Moves);
        EXPECT_EQ(r.Moves.GetMove(1), c.First);
        EXPECT_EQ(r.Moves.GetMove(c.Moves), c.Last);
        if (!c.Comments.empty()) {
            EXPECT_EQ(Comments(r), c.Comments);
        }
        EXPECT_EQ(static_cast<int>(r.LoadWarnings.size()), c.Warnings);
    }
}

TEST(SgfImport, OpensTheServerRecordWithoutARootSemicolon)
{
    TVRKFile r;
    ASSERT_TRUE(r.LoadRecord(SgfData + "sabaki/nihon-kiin.sgf"));
    EXPECT_EQ(U(r.Header.Place), "韓国棋院");
    EXPECT_EQ(U(r.Header.Players[1].Rank), "九段");
    EXPECT_EQ(U(r.Header.Players[2].Rank), "九段");
    EXPECT_EQ(r.Header.Winner, "E");  // "257手完, 黒中押し勝ち" is no SGF result
    EXPECT_EQ(Colors(r), (std::vector<int>{1, 2, 1, 2, 1, 2, 1, 2}));
}

TEST(SgfImport, OpensALongCommentedGameWithVariations)
{
    TVRKFile r;
    ASSERT_TRUE(r.LoadRecord(SgfData + "sabaki/complex.sgf"));
    EXPECT_EQ(r.Header.Players[1].Rank, "8d");
    EXPECT_EQ(r.Header.Komi, 7.5);
    EXPECT_EQ(r.Header.Copyright, "online-go.com");
    EXPECT_EQ(r.Header.Winner, "E");  // RE[?]
    // 139 comments of the game and 29 variations, each after the comment of its move.
    ASSERT_EQ(r.Figures.size(), 168u);
    EXPECT_EQ(r.Figures[0]->Moveno, 3);
    EXPECT_EQ(r.Figures[0]->TextLines,
              (std::vector<std::string>{"-- chat --", "akoveable: oups", "akoveable: sorry"}));
    EXPECT_EQ(r.Figures.back()->Moveno, 186);
    int diagrams = 0;
    std::set<int> ids;
    for (size_t k = 0; k < r.Figures.size(); ++k) {
        const bool diagram = !r.Figures[k]->Moves.Empty();
        diagrams += diagram ? 1 : 0;
        ids.insert(r.Figures[k]->Id);
        if (k > 0) {
            const TVRKFig& before = *r.Figures[k - 1];
            EXPECT_LE(before.Moveno, r.Figures[k]->Moveno);
            EXPECT_TRUE(diagram || before.Moveno < r.Figures[k]->Moveno) << "comments first";
        }
    }
    EXPECT_EQ(diagrams, 29);
    EXPECT_EQ(ids.size(), r.Figures.size());
    EXPECT_EQ(r.FigureCount, 168);
}

TEST(SgfImport, OpensASetupProblemWithoutCharacterSet)
{
    TVRKFile r;
    ASSERT_TRUE(r.LoadRecord(SgfData + "sabaki/no-ca.sgf"));
    int black = 0;
    int white = 0;
    for (const TMoveInfo& m : r.Moves.SetupEntries()) {
        (StoneColor(m.Color) == 1 ? black : white) += 1;
    }
    EXPECT_EQ(black, 12);
    EXPECT_EQ(white, 10);
    // The root's comment, three other first moves and a variation after move 1, all with
    // their comments and labels, and the comment of the last move.
    ASSERT_EQ(r.Figures.size(), 6u);
    const int movenos[] = {0, 0, 0, 0, 1, 7};
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(r.Figures[k]->Moveno, movenos[k]);
    }
    EXPECT_EQ(r.Figures[1]->Moves.GetMove(6), MakeMove(13, 19, 2, 6, 0));
    TMoveInfo label;
    ASSERT_TRUE(r.Figures[4]->Moves.GetSetupMove(1, label));
    EXPECT_EQ(label.Label, "A");
}

// ---------------------------------------------------------------------------------------
// Long and deep input

TEST(SgfImport, LoadsAMillionMovesAndADeepVariationChain)
{
    std::string longGame = "(;SZ[19]";
    const int count = 1000000;
    for (int i = 0; i < count; ++i) {
        longGame += i % 2 == 0 ? ";B[aa]" : ";W[ss]";
    }
    longGame += ";B[bb]C[last])";
    TVRKFile r;
    Import(r, longGame);
    EXPECT_EQ(r.Moves.LastMoveno(), count + 1);
    EXPECT_EQ(Comments(r), (std::vector<std::string>{std::to_string(count + 1) + ": last"}));

    const int depth = 100000;
    std::string deep = "(;SZ[19]";
    for (int i = 0; i < depth; ++i) {
        deep += i % 2 == 0 ? "(;B[aa]" : "(;W[ss]";
    }
    for (int i = 0; i < depth; ++i) {
        deep += ")(;C[x])";
    }
    deep += ')';
    TVRKFile d;
    Import(d, deep);
    EXPECT_EQ(d.Moves.LastMoveno(), depth);
}

// The inputs that the fuzzer keeps, those that once troubled the reader among them, pass
// its checks here too.
TEST(SgfImport, PassesTheFuzzChecksOnTheSavedInputs)
{
    int count = 0;
    for (const char* kind : {"corpus", "regressions"}) {
        const std::filesystem::path folder = std::filesystem::path(VRK_FUZZ_DATA) / kind / "sgf";
        if (!std::filesystem::is_directory(folder)) {
            continue;
        }
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            EXPECT_EQ(SgfFuzzProblem(ReadFile(entry.path().string())), "") << entry.path();
            ++count;
        }
    }
    EXPECT_GT(count, 0);
}

}  // namespace
