// The result and komi texts in English and Japanese, and the code tables behind them.
#include "record/VrkFiles.h"

#include <gtest/gtest.h>

#include "tests/record/RecordTestUtil.h"

TEST(ResultText, EnglishAndJapanese)
{
    struct Case {
        const char* winner;
        const char* reason;
        double score;
        const char* english;
        const char* japanese;  // UTF-8 here, CP932 in the record
    };
    const Case cases[] = {
        {"B", "C", 0, "Black won by resign", "黒中押し勝ち"},
        {"W", "0", 6.5, "White won by 6.5", "白6目半勝ち"},
        {"B", "0", 0.5, "Black won by 0.5", "黒半目勝ち"},
        {"B", "0", 3, "Black won by 3", "黒3目勝ち"},
        {"B", "0", 2.75, "Black won by 2.75", "黒2.75目勝ち"},
        {"B", "0", -6.5, "Black won by -6.5", "黒-6.50目勝ち"},
        {"W", "T", 0, "Black lost by time", "黒時間切れ負け"},
        {"B", "F2", 0, "White lost by rule(ko)", "白反則負け(コウ取り)"},
        {"D", "E", 0, "Drew ", "持碁"},
        {"BW", "X", 0, " won", "勝ち"},
        {"W", "E", 0, "White won", "白勝ち"},
        {"N", "E", 0, "No game ", "無勝負"},  // "No Game" of the game information
        {"", "", 0, " ", ""},
        {"N2", "C", 0, "NoGame ", "手空き"},
        {"1", "0", 3, "Black ", "①勝②負"},
        {"D", "G", 0, " Renunciation", "棄権"},
        {"E", "E", 0, "Unknown result ", "その他"},
    };
    for (const Case& c : cases) {
        TVRKFile record;
        record.Header.Winner = c.winner;
        record.Header.Reason = c.reason;
        record.Header.Score = c.score;
        {
            TLanguage english("English");
            EXPECT_EQ(record.ResultText(), c.english) << c.winner << "," << c.reason;
        }
        TLanguage japanese("Japanese");
        EXPECT_EQ(record.ResultText(), Sjis(c.japanese)) << c.winner << "," << c.reason;
    }
}

TEST(KomiText, EnglishAndJapanese)
{
    struct Case {
        double komi;
        const char* english;
        const char* japanese;
    };
    const Case cases[] = {
        {6.5, "6.5", "黒6目半"}, {0, "0", "コミなし"},    {-5.5, "-5.5", "白5目半"},
        {0.5, "0.5", "黒半目"},  {7, "7", "黒7目"},        {2.75, "2.75", "黒2.75目"},
        {-0.5, "-0.5", "白半目"}, {-7, "-7", "白7目"},
        {1e20, "1e+20", "黒100000000000000000000目"},
    };
    for (const Case& c : cases) {
        TVRKFile record;
        record.Header.Komi = c.komi;
        {
            TLanguage english("English");
            EXPECT_EQ(record.KomiText(), c.english) << c.komi;
        }
        TLanguage japanese("");
        EXPECT_EQ(record.KomiText(), Sjis(c.japanese)) << c.komi;
        EXPECT_EQ(record.Header.Komi, c.komi);
    }
}

TEST(CodeText, FindsTheEntryOfACode)
{
    const std::string table = "[B]Black[W]White[BW]Both[]Empty";
    struct Case {
        const char* code;
        const char* text;
    };
    const Case cases[] = {{"B", "Black"}, {"W", "White"}, {"BW", "Both"},
                          {"X", ""},      {"b", ""},      {"", "Empty"}};
    for (const Case& c : cases) {
        EXPECT_EQ(CodeText(c.code, table), c.text) << c.code;
    }
    // The second byte of a double-byte character is never taken for a bracket.
    const std::string kanji = "\x83\x5b";  // a katakana whose second byte is "["
    EXPECT_EQ(CodeText("A", "[A]" + kanji + "x[B]y"), kanji + "x");
    EXPECT_EQ(CodeText("B]", "[A]" + kanji + "B]]z"), "");
}
