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

#include "app/UsrUtils.h"
#include "engine/movelist.h"
#include "record/VrkFiles.h"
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
    for (const auto& e : r.Moves.Moves()) {
        colors.push_back(e.second.Color);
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

TEST(SgfImport, SkipsMalformedPointsAndSaysSo)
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
                              ". . 2 . . . . . .",
                              ". 1 . . . . . . .",
                              "X . . . . . . . .",
                          }));
    EXPECT_EQ(Colors(r), (std::vector<int>{2, 1}));
    EXPECT_EQ(Comments(r), (std::vector<std::string>{"2: three"}));
    ASSERT_EQ(r.LoadWarnings.size(), 1u);
    EXPECT_EQ(r.LoadWarnings[0],
              "game.sgf: 5 moves or stones with a point off the board or unreadable left out");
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
    EXPECT_EQ(r.LoadWarnings,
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

TEST(SgfImport, LateSetupStonesAreLeftOutWithAWarning)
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
    EXPECT_EQ(r.LoadWarnings, (std::vector<std::string>{
                                  "game.sgf: 2 stones placed after the first move left out"}));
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
        {"no CA, CP932", "(;C[\x88\xCD\x8C\xE9])", "(;C[" + igo + "])", "CP932", 0},
        {"CA names an unknown set", "(;CA[NO-SUCH-SET]C[" + igo + "])",
         "(;CA[NO-SUCH-SET]C[" + igo + "])", "UTF-8", 1},
        {"CA Shift_JIS, text UTF-8", "(;CA[Shift_JIS]C[" + igo + "])",
         "(;CA[Shift_JIS]C[" + igo + "])", "UTF-8", 1},
        {"CA UTF-8, text CP932", "(;CA[UTF-8]C[\x88\xCD\x8C\xE9])",
         "(;CA[UTF-8]C[" + igo + "])", "CP932", 1},
        {"CA inside a word is no CA", "(;XCA[EUC-KR]C[\x88\xCD\x8C\xE9])",
         "(;XCA[EUC-KR]C[" + igo + "])", "CP932", 0},
    };
    for (const auto& c : cases) {
        TSgfDecoding d;
        EXPECT_EQ(DecodeSgfBytes(c.Bytes, d), c.Utf8) << c.Name;
        EXPECT_EQ(d.Charset, c.Charset) << c.Name;
        EXPECT_EQ(static_cast<int>(d.Warnings.size()), c.Warnings) << c.Name;
        EXPECT_EQ(d.BadCount, 0) << c.Name;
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

TEST(SgfImport, StoresCp932AndCountsWhatItCannotHold)
{
    TVRKFile r;
    // Korean names and a Chinese simplified character: CP932 has none of them.
    Import(r, "(;CA[UTF-8]PB[\xEC\x9D\xB4\xEC\x84\xB8\xEB\x8F\x8C]PW[?]"
              "C[\xE5\x9B\xB4\xE6\xA3\x8B \xEC\x9D\xB4])");
    EXPECT_EQ(r.Header.Players[1].Name, "???");
    EXPECT_EQ(r.Header.Players[2].Name, "?");
    EXPECT_EQ(Comments(r), (std::vector<std::string>{"0: ?棋 ?"}));
    EXPECT_EQ(r.LoadWarnings,
              (std::vector<std::string>{
                  "game.sgf: 5 characters that the record's character set (CP932) cannot hold "
                  "became \"?\": \xEC\x9D\xB4 \xEC\x84\xB8 \xEB\x8F\x8C \xE5\x9B\xB4"}));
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
        {"chinese.sgf", "古力", "柯?", 2, MakeMove(16, 16, 1, 1, 0), MakeMove(4, 4, 2, 2, 0),
         {"2: ?棋 is fun"}, 1},
        {"korean.sgf", "???", "???", 2, MakeMove(16, 16, 1, 1, 0), MakeMove(4, 4, 2, 2, 0),
         {"2: ?? is fun"}, 1},
        {"nihon-kiin.sgf", "申眞ソ", "党毅飛", 8, MakeMove(16, 16, 1, 1, 0),
         MakeMove(4, 16, 2, 8, 0), {}, 0},
        {"utf8bom.sgf", "Kitani Minoru", "Go Seigen", 164, MakeMove(17, 16, 1, 1, 0),
         MakeMove(8, 14, 2, 164, 0), {}, 0},
        {"utf16le.sgf", "Kitani Minoru", "Go Seigen", 164, MakeMove(17, 16, 1, 1, 0),
         MakeMove(8, 14, 2, 164, 0), {}, 0},
        {"complex.sgf", "", "", 186, MakeMove(17, 16, 1, 1, 0), MakeMove(6, 12, 2, 186, 0), {},
         1},
        {"no-ca.sgf", "", "", 7, MakeMove(13, 17, 1, 1, 0), MakeMove(12, 14, 1, 7, 0), {}, 1},
        {"japanese_bad.sgf", nullptr, nullptr, 2, MakeMove(16, 16, 1, 1, 0),
         MakeMove(4, 4, 2, 2, 0), {}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.File);
        TVRKFile r;
        const std::string path = SgfData + "sabaki/" + c.File;
        ASSERT_TRUE(r.LoadRecord(path));
        EXPECT_EQ(r.FileName, path.substr(0, path.size() - 4) + ".vrk");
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
