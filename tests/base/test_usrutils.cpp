// The splitter, the forgiving conversions, the CP932-aware text helpers and the character
// set converter.
#include "base/UsrUtils.h"

#include <clocale>
#include <gtest/gtest.h>

TEST(Argv, SplitsIntoPieces)
{
    TArgv argv(",,");
    argv.SetArg(0, "a,b,,c,");
    ASSERT_EQ(argv.Argc(), 5);
    EXPECT_EQ(argv.GetArg(0), "a,b,,c,");
    const char* pieces[] = {"a", "b", "", "c", ""};
    for (int i = 1; i <= 5; ++i) {
        EXPECT_EQ(argv.GetArg(i), pieces[i - 1]) << i;
    }
    EXPECT_EQ(argv.GetArg(6), "");
    EXPECT_EQ(argv.GetArg(-1), "");

    argv.SetArg(0, "x");  // a shorter split hides the older pieces
    EXPECT_EQ(argv.Argc(), 1);
    EXPECT_EQ(argv.GetArg(2), "");

    argv.SetArg(0, "");
    EXPECT_EQ(argv.Argc(), 1);
    EXPECT_EQ(argv.GetArg(1), "");

    argv.SetArg(0, "p,q");
    argv.SetArg(2, "r");
    argv.SetArg(3, "ignored");
    EXPECT_EQ(argv.GetArg(2), "r");
    EXPECT_EQ(argv.Argc(), 2);
}

TEST(Argv, FirstAndLaterDelimitersAndTheLimit)
{
    TArgv mixed(";,");
    mixed.SetArg(0, "a;b;c,d");
    ASSERT_EQ(mixed.Argc(), 3);
    EXPECT_EQ(mixed.GetArg(2), "b;c");
    EXPECT_EQ(mixed.GetArg(3), "d");

    TArgv argv(",,");
    argv.SetArg(0, std::string(70, ','));
    EXPECT_EQ(argv.Argc(), 64);
    EXPECT_EQ(argv.GetArg(64), std::string(7, ','));

    TArgv never(",");
    never.SetArg(0, "a,b");
    EXPECT_EQ(never.Argc(), 0);
    EXPECT_EQ(never.GetArg(0), "");
}

TEST(Argv, GetArgInt)
{
    TArgv argv(",,");
    argv.SetArg(0, " 12 ,12x,-7,,99999999999,+3");
    const int expected[] = {12, 0, -7, 0, 0, 3};
    for (int i = 1; i <= 6; ++i) {
        EXPECT_EQ(argv.GetArgInt(i), expected[i - 1]) << i;
    }
}

TEST(Conversions, StrToNum)
{
    const std::pair<const char*, int> cases[] = {
        {" \t19", 19}, {"12abc", 12}, {"-5", 0}, {"1 2", 1}, {"", 0}, {"abc", 0},
        {"99999999999999", 2147483647}, {"2147483647", 2147483647}, {"007", 7},
    };
    for (const auto& [text, value] : cases) {
        EXPECT_EQ(StrToNum(text), value) << text;
    }
}

TEST(Conversions, FloatsIgnoreTheLocale)
{
    // A user locale with a decimal comma must not change what files say.
    const char* previous = std::setlocale(LC_ALL, nullptr);
    std::string saved = previous ? previous : "C";
    std::setlocale(LC_ALL, "de_DE.UTF-8");

    EXPECT_EQ(SafeStrToFloat("6.5"), 6.5);
    EXPECT_EQ(SafeStrToFloat("6,5"), 6.5);
    EXPECT_EQ(SafeStrToFloat(" -0.25 "), -0.25);
    EXPECT_EQ(SafeStrToFloat(""), 0);
    EXPECT_EQ(SafeStrToFloat("x"), 0);
    EXPECT_EQ(SafeStrToFloat("1,234.5"), 0);
    EXPECT_EQ(StrToFloatDef("", 7.5), 7.5);
    EXPECT_EQ(StrToFloatDef("6,5", 7.5), 7.5);
    EXPECT_EQ(StrToFloatDef("inf", 1), 1);
    EXPECT_EQ(FormatFixed2(5.5), "5.50");
    EXPECT_EQ(FormatFixed2(-6.5), "-6.50");
    EXPECT_EQ(FormatFixed2(2.125), "2.12");
    EXPECT_EQ(FormatShortest(6.5), "6.5");
    EXPECT_EQ(FormatShortest(6), "6");
    EXPECT_EQ(FormatShortest(-5.5), "-5.5");
    EXPECT_EQ(FormatShortest(0.1), "0.1");
    EXPECT_EQ(Format("%s-%d", "a", 3), "a-3");
    EXPECT_EQ(Format("%s", std::string(1000, 'x').c_str()).size(), 1000u);

    std::setlocale(LC_ALL, saved.c_str());
}

TEST(Conversions, DatesAndTimes)
{
    TDateTime d = SafeStrToDate("2001/05/12");
    EXPECT_EQ(FormatDate(d), "2001/05/12");
    EXPECT_EQ(FormatTime(d), "00:00:00");
    EXPECT_EQ(FormatDate(SafeStrToDate("2001/5/2")), "2001/05/02");
    EXPECT_EQ(FormatDate(SafeStrToDate("2000/02/29")), "2000/02/29");
    for (const char* bad : {"", "____/__/__", "1900/02/29", "2001/13/01", "2001-05-12",
                            "2001/05", "2001/05/12/1", "x/y/z", "12345/01/01"}) {
        EXPECT_EQ(SafeStrToDate(bad), TDateTime()) << bad;
    }
    EXPECT_EQ(SafeStrToTime("10:05:09"), 36309);
    EXPECT_EQ(SafeStrToTime("23:59"), 86340);
    EXPECT_EQ(SafeStrToTime("24:00:00"), 0);
    EXPECT_EQ(SafeStrToTime("noon"), 0);
    EXPECT_EQ(FormatTime(WithTimeOfDay(d, 36309)), "10:05:09");
}

TEST(Texts, ReplaceAndEscapeAreDoubleByteAware)
{
    // "表" is 0x95 0x5C in CP932: its second byte has the value of a backslash.
    const std::string hyou = "\x95\x5C";
    EXPECT_EQ(EscapeText("a,b\\c"), "a\\,b\\\\c");
    EXPECT_EQ(EscapeText("plain"), "plain");
    EXPECT_EQ(EscapeText(hyou), hyou);
    EXPECT_EQ(EscapeText(hyou + "\\"), hyou + "\\\\");
    EXPECT_EQ(ReplaceAll("abc", "", "x"), "abc");
    EXPECT_EQ(ReplaceAll("aaa", "aa", "a"), "aa");
    EXPECT_EQ(ReplaceAll("abab", "b", "bb"), "abbabb");
    EXPECT_EQ(FindText(hyou + "\\", "\\"), 2u);
    EXPECT_EQ(FindText("abc", "d"), std::string::npos);

    TArgv argv(",,");
    argv.SetArg(0, hyou + ",x");
    EXPECT_EQ(argv.Argc(), 2);
}

TEST(Texts, SmallHelpers)
{
    EXPECT_EQ(Trim(" \t\x01 a b \r\n"), "a b");
    EXPECT_EQ(Trim("  "), "");
    EXPECT_EQ(IfThenStr(true, "y", "n"), "y");
    EXPECT_EQ(IfThenStr(false, "y", "n"), "n");
    EXPECT_EQ(LetterToNum('A'), 1);
    EXPECT_EQ(LetterToNum('S'), 19);
    EXPECT_EQ(NumToLetter(19), 'S');
    EXPECT_EQ(MinInt(-3, 2), -3);
}

TEST(Environment, SetAndGet)
{
    EXPECT_EQ(GetEnvVar("VRK_TEST_SURELY_UNSET"), "");
    SetEnvVar("VRK_TEST_VAR", std::string(2000, 'v'));
    EXPECT_EQ(GetEnvVar("VRK_TEST_VAR").size(), 1024u);
    SetEnvVar("Language", "English");
    EXPECT_TRUE(IsEnglish());
    SetEnvVar("Language", "english");
    EXPECT_FALSE(IsEnglish());
}

TEST(CharacterSets, Cp932RoundTripAndReports)
{
    const std::string cp932 = "\x8D\x95\x81\x40\x87\x40\x5C\x81\x60";  // "黒　①\～"
    int bad = -1;
    std::string utf8 = Cp932ToUtf8(cp932, &bad);
    EXPECT_EQ(utf8, "黒　①\\～");
    EXPECT_EQ(bad, 0);
    std::vector<std::string> lost;
    EXPECT_EQ(Utf8ToCp932(utf8, &lost), cp932);
    EXPECT_TRUE(lost.empty());

    // An invalid UTF-8 sequence is no character: it becomes "?" and is reported once.
    EXPECT_EQ(Utf8ToCp932("a\xFF" "b\xC3", &lost), "a?b?");
    EXPECT_EQ(lost, (std::vector<std::string>{"\xEF\xBF\xBD"}));

    // Undecodable bytes: a lead byte at the end, a lead byte before a control character.
    EXPECT_EQ(Cp932ToUtf8("ab\x81", &bad), "ab\xEF\xBF\xBD");
    EXPECT_EQ(bad, 1);
    EXPECT_EQ(Cp932ToUtf8("\x81\x0A" "x", &bad), "\xEF\xBF\xBD\nx");
    EXPECT_EQ(bad, 1);

    // ASCII is itself, with and without an ampersand (which takes the converter's way).
    std::string ascii;
    for (int c = 1; c < 128; ++c) {
        ascii += static_cast<char>(c);
    }
    for (const std::string& text : {ascii, ascii.substr(0, '&' - 1), std::string()}) {
        bad = -1;
        EXPECT_EQ(Cp932ToUtf8(text, &bad), text);
        EXPECT_EQ(bad, 0);
    }
}

// Characters that CP932 cannot hold are kept as references "&#xHHHH;" in the record and come
// back as themselves; a reference to a character that CP932 holds stays as typed.
TEST(CharacterSets, KeepsWhatCp932CannotHoldAsReferences)
{
    const struct {
        const char* Name;
        std::string Utf8;   // typed or imported
        std::string Cp932;  // as stored in the record
        int References;
        std::string Back;  // Cp932ToUtf8 of the record's text
    } cases[] = {
        {"Korean name", "이세돌", "&#xC774;&#xC138;&#xB3CC;", 3, "이세돌"},
        {"simplified Chinese among kanji", "围棋 古力", "&#x56F4;\x8A\xFB \x8C\xC3\x97\xCD", 1,
         "围棋 古力"},
        {"accented Latin and a no-break space", "créé\xC2\xA0à",
         "cr&#x00E9;&#x00E9;&#x00A0;&#x00E0;", 4, "créé\xC2\xA0à"},
        {"beyond the basic plane", "a😀", "a&#x1F600;", 1, "a😀"},
        // iconv would write these as the full-width signs, the backslash and the tilde.
        {"signs that CP932 would change", "¥100 £5 ¢ ¬ ‾", "&#x00A5;100 &#x00A3;5 &#x00A2; &#x00AC; &#x203E;",
         5, "¥100 £5 ¢ ¬ ‾"},
        // The same JIS characters under another code point: CP932's own forms.
        {"dashes keep their CP932 forms", "〜−—‖", "\x81\x60\x81\x7C\x81\x5C\x81\x61", 0,
         "～－―∥"},
        {"typed reference to a CP932 character stays", "&#x0041;&#x9ED2;", "&#x0041;&#x9ED2;",
         0, "&#x0041;&#x9ED2;"},
        {"references in other spellings take the one form", "&#xac00;&#XAC0;",
         "&#xAC00;&#x0AC0;", 2, "\xEA\xB0\x80\xE0\xAB\x80"},
        {"malformed references stay", "&#xZZ; &#x; &#xAC00 &#x1100000; &#xD800;",
         "&#xZZ; &#x; &#xAC00 &#x1100000; &#xD800;", 0,
         "&#xZZ; &#x; &#xAC00 &#x1100000; &#xD800;"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        std::vector<std::string> lost;
        int references = -1;
        const std::string cp932 = Utf8ToCp932(c.Utf8, &lost, &references);
        EXPECT_EQ(cp932, c.Cp932);
        EXPECT_EQ(references, c.References);
        EXPECT_TRUE(lost.empty());
        EXPECT_EQ(Cp932ToUtf8(cp932), c.Back);
    }
    // References in lower case, as another program may write them, are read too.
    EXPECT_EQ(Cp932ToUtf8("&#xac00;&#Xac01;"), "가각");
}

TEST(CharacterSets, OtherSetsAndUtf8Validity)
{
    std::string utf8;
    ASSERT_TRUE(ConvertToUtf8(std::string("\x2C\x67\x00\x4E", 4), "UTF-16LE", utf8));
    EXPECT_EQ(utf8, "本一");  // U+672C, U+4E00
    EXPECT_FALSE(ConvertToUtf8("x", "NO-SUCH-CHARSET", utf8));
    EXPECT_TRUE(IsValidUtf8("abc 黒"));
    EXPECT_FALSE(IsValidUtf8("\xC0\xAF"));
    EXPECT_FALSE(IsValidUtf8("\xED\xA0\x80"));
    EXPECT_FALSE(IsValidUtf8("\xE9\xBB"));
    // ASCII is passed several bytes at a time: a character or a broken sequence at any
    // place of a long text is still seen.
    for (size_t at = 0; at <= 24; ++at) {
        const std::string ascii(24, 'a');
        EXPECT_TRUE(IsValidUtf8(ascii.substr(0, at) + "黒" + ascii.substr(at))) << at;
        EXPECT_FALSE(IsValidUtf8(ascii.substr(0, at) + "\xE9\xBB" + ascii.substr(at))) << at;
        EXPECT_FALSE(IsValidUtf8(ascii.substr(0, at) + "\x80")) << at;
    }
}
