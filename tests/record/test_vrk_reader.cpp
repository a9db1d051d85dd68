// The record reader: sections, header keys, moves, figures and the carried sections; the
// file name rule and the hand-over to the SGF import; unreadable and damaged files.
#include "record/VrkFiles.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/record/RecordTestUtil.h"

namespace {

// Most tests here state a record as a list of lines and parse it in memory through this helper.
// The record is a fresh one, so what a line does not set keeps its starting value. Only the
// LoadRecord tests go through files on disk.
TVRKFile Read(const std::vector<std::string>& lines)
{
    TVRKFile record;
    record.ReadRecordText(Crlf(lines));
    return record;
}

// Turns each move back into its text form in the order ForEach visits them, so comparing the
// result with a list of lines checks the order of the moves as well as their contents.
std::vector<std::string> MoveLines(const TMoveList& list)
{
    std::vector<std::string> lines;
    list.ForEach([&lines](const TMoveInfo& m) { lines.push_back(MoveToText(m)); });
    return lines;
}

using Lines = std::vector<std::string>;

}  // namespace

// The header here has no key for the plain texts and none for komi, result, time or players. The
// plain texts then read as empty, while the composite values keep their defaults, such as a komi
// of 5.5 and the winner "E".
TEST(ReadHeader, MissingKeysEmptyPlainTextsAndKeepCompositeDefaults)
{
    TVRKFile record = Read({"[Header]", "Ver=VRK3,200", "Crypt=0,PLAIN_VRK_FILE,READ_WRITE",
                            "Size=9", "[Data]", "DD,B1,1,0", "EE,W1,2,0"});
    const TVRKHeader& h = record.Header;
    EXPECT_EQ(h.Size, 9);
    EXPECT_EQ(MoveLines(record.Moves), (Lines{"DD,B1,1,0", "EE,W1,2,0"}));
    for (const std::string* text : {&h.Rule, &h.Place, &h.Writer, &h.Copyright, &h.Comment,
                                    &h.Lang, &h.Code, &h.CoordinateType}) {
        EXPECT_EQ(*text, "");
    }
    EXPECT_EQ(h.Komi, 5.5);
    EXPECT_EQ(h.Winner, "E");
    EXPECT_EQ(h.Times[1].Kind, "N");
    EXPECT_TRUE(h.Players[1].Absent);
}

// One header with every kind of key, mixed with traps. "CODE" and "ver" show that the case of a
// key does not matter; the second "Size", "Rule " and "Unknown" must leave no trace.
TEST(ReadHeader, EveryKey)
{
    TVRKFile record = Read({
        "[Header]",
        "CODE=12abc",
        "ver=VRK2,150",
        "Lang=SJIS",
        "Crypt=7,PLAIN_VRK_FILE,READ_ONLY",
        "Title=a\\,b\\\\c,Main,Sub",
        "Place=Tokyo, Japan",
        "Date=2023/04/05,13:14:15,2024/12/31,23:59:58",
        "Rule=CHN",
        "Size=13",
        "Hdcp=2,-6.5",
        "Winner=W,6.5",
        "Moves=211",
        "Writer=w",
        "Copyright=(c)",
        "CoordinateType=QMT",
        "Comment=one line",
        "Ptime=N;90;30;5,X;60;1;2,45,51",
        "PlayerB=Black\\\\Name,9p,0,info\\, more",
        "PlayerW=White,1d,x",
        "PlayerB2=B2,2k,0,",
        "PlayerW2=W2,3k,0,i",
        "Commentator=C,,0,",
        "Size=5",
        "Rule =JPN",
        "Unknown=1",
    });
    const TVRKHeader& h = record.Header;
    EXPECT_EQ(h.Code, "12abc");
    // The number is taken from the leading digits, so "12abc" gives 12 while Code keeps the whole
    // text.
    EXPECT_EQ(h.CodeNo, 12);
    EXPECT_EQ(record.CryptNo, 7);
    EXPECT_TRUE(record.ReadOnlyAttr);
    // In the record the line is Title=a\,b\\c,Main,Sub. The escaped comma does not split the field
    // and the doubled backslash becomes one, which leaves exactly three fields.
    EXPECT_EQ(h.TitleOrder, "a,b\\c");
    EXPECT_EQ(h.Title, "Main");
    EXPECT_EQ(h.SubTitle, "Sub");
    // Place is a plain value: it is taken whole, so its comma needs no escape.
    EXPECT_EQ(h.Place, "Tokyo, Japan");
    EXPECT_EQ(h.Date1, (TDateTime{2023, 4, 5, 13, 14, 15}));
    EXPECT_EQ(h.Date2, (TDateTime{2024, 12, 31, 23, 59, 58}));
    EXPECT_EQ(h.Rule, "CHN");  // "Rule " with a blank is another key
    EXPECT_EQ(h.Size, 13);     // the first "Size" counts
    EXPECT_EQ(h.Handicap, 2);
    EXPECT_EQ(h.Komi, -6.5);
    EXPECT_EQ(h.Winner, "W");
    // The second field of "Winner" holds either a reason or a score. A number such as 6.5 goes to
    // Score and sets Reason to "0"; a letter such as "C" would go to Reason itself.
    EXPECT_EQ(h.Reason, "0");
    EXPECT_EQ(h.Score, 6.5);
    EXPECT_EQ(h.MoveCount, 211);
    EXPECT_EQ(h.Writer, "w");
    EXPECT_EQ(h.Copyright, "(c)");
    EXPECT_EQ(h.CoordinateType, "QMT");
    EXPECT_EQ(h.Comment, "one line");
    // The order in the record differs from that in TPlayTime: in "N;90;30;5" the 5 is the third
    // member and the 30 the fourth. The last two fields of the line, 45 and 51, belong to the two
    // sides and become the fifth member of each.
    EXPECT_EQ(h.Times[1], (TPlayTime{"N", 90, 5, 30, 45}));
    EXPECT_EQ(h.Times[2], (TPlayTime{"X", 60, 2, 1, 51}));
    EXPECT_EQ(h.Players[1], (TPlayer{false, "0", "Black\\Name", "9p", "info, more"}));
    // With three fields the third goes to Extra and the player stays Absent, here with "x". The
    // four-field form of "PlayerB" clears Absent and fills Info as well.
    EXPECT_EQ(h.Players[2], (TPlayer{true, "x", "White", "1d", ""}));
    EXPECT_EQ(h.Players[3], (TPlayer{false, "0", "B2", "2k", ""}));
    EXPECT_EQ(h.Players[4], (TPlayer{false, "0", "W2", "3k", "i"}));
    // The commentator sits in slot 0; slots 1 and 2 are PlayerB and PlayerW, slots 3 and 4
    // PlayerB2 and PlayerW2.
    EXPECT_EQ(h.Players[0], (TPlayer{false, "0", "C", "", ""}));
    // Reading normalises the version, as every text of the record does.
    EXPECT_EQ(h.Version, "VRK3");
}

// Each case reads a header of a single line and compares the whole header, so a line that disturbs
// a value of some other key fails too.
TEST(ReadHeader, FieldCountsAndFallbacks)
{
    struct Case {
        const char* line;
        TVRKHeader expected;
    };
    // The baseline is what a header without usable keys reads as: a fresh header with four texts
    // emptied and the first two players absent with no Extra. A case that expects plain d says
    // that its line changes nothing.
    TVRKHeader d = TVRKFile().Header;
    d.Players[1].Absent = d.Players[2].Absent = true;
    d.Players[1].Extra = d.Players[2].Extra = "";
    d.Code.clear();
    d.Lang.clear();
    d.Rule.clear();
    d.CoordinateType.clear();
    auto with = [&d](auto change) {
        TVRKHeader h = d;
        change(h);
        return h;
    };
    // A line with too few fields is ignored as a whole: "Hdcp=3" does not set the handicap and
    // "Title=a,b" sets no title. Once the count fits, bad parts fall back one by one: "Hdcp=3,x"
    // gives handicap 3 and komi 0, and "Hdcp=-2,6.5" gives handicap 0 and komi 6.5. Fields beyond
    // the third of "Title" are dropped.
    const Case cases[] = {
        {"Hdcp=3", d},
        {"Hdcp=3,x", with([](TVRKHeader& h) { h.Handicap = 3, h.Komi = 0; })},
        {"Hdcp=-2,6.5", with([](TVRKHeader& h) { h.Handicap = 0, h.Komi = 6.5; })},
        {"Winner=B", d},
        {"Winner=B,C", with([](TVRKHeader& h) { h.Winner = "B", h.Reason = "C"; })},
        {"Winner=,", with([](TVRKHeader& h) { h.Winner = "", h.Reason = ""; })},
        {"Winner=B,0.5x", with([](TVRKHeader& h) { h.Winner = "B", h.Reason = "0"; })},
        {"Title=a,b", d},
        {"Title=a,b,c,d", with([](TVRKHeader& h) { h.TitleOrder = "a", h.Title = "b",
                                                   h.SubTitle = "c"; })},
        {"Date=2020/01/02,10:00:00,x", d},
        {"Date=2020/02/30,25:00:00,,", with([](TVRKHeader& h) { (void)h; })},
        {"Date=2020/01/02,10:00", with([](TVRKHeader& h) { (void)h; })},
        {"Ptime=N;90,N;90,1", d},
        {"Ptime=,;;;,x,", with([](TVRKHeader& h) { h.Times[1] = h.Times[2] = TPlayTime{
                                                       "", 0, 0, 0, 0}; })},
        {"Ptime=Nx;1;2;3;4,;;;,7z,", with([](TVRKHeader& h) {
             // Only the first letter of "Nx" counts, the fifth part 4 is ignored, and "7z" reads
             // as 7. The 2 and the 3 change places, as they do in any time field. The second side
             // has nothing but separators, so it becomes empty and zero instead of keeping the
             // default.
             h.Times[1] = TPlayTime{"N", 1, 3, 2, 7};
             h.Times[2] = TPlayTime{"", 0, 0, 0, 0};
         })},
        {"Moves=-4", d},
        {"Ver=VRK2", d},
        {"PlayerB=a,b,c", with([](TVRKHeader& h) { h.Players[1].Name = "a",
                                                   h.Players[1].Rank = "b",
                                                   h.Players[1].Extra = "c"; })},
    };
    for (const Case& c : cases) {
        TVRKFile record = Read({"[Header]", c.line});
        EXPECT_EQ(record.Header, c.expected) << c.line;
    }
}

// Sizes below 2 and texts without a leading number fall back to 19. "9x" still gives 9, and 25 is
// accepted.
TEST(ReadHeader, BoardSizeMissingOrBelowTwoKeepsNineteen)
{
    struct Case {
        const char* line;
        int size;
    };
    const Case cases[] = {{"Rule=JPN", 19}, {"Size=", 19},   {"Size=0", 19},
                          {"Size=1", 19},   {"Size=-9", 19}, {"Size=x", 19},
                          {"Size=2", 2},    {"Size=9x", 9},  {"Size=25", 25}};
    for (const Case& c : cases) {
        // Passes at the end are dropped; real moves on a board of the size read stay.
        TVRKFile record = Read({"[Header]", c.line, "[Data]", "AA,B1,0,0", "BB,B1,1,0",
                                "BA,W1,2,0", "YA,B1,3,0"});
        EXPECT_EQ(record.Header.Size, c.size) << c.line;
        // Y is the 25th letter, so "YA" is a real point only on the board of 25. On the smaller
        // boards it lies outside, counts as a pass, and is dropped because it is the last move.
        const Lines expected = c.size >= 25 ? Lines{"AA,B1,0,0", "BB,B1,1,0", "BA,W1,2,0",
                                                    "YA,B1,3,0"}
                                            : Lines{"AA,B1,0,0", "BB,B1,1,0", "BA,W1,2,0"};
        EXPECT_EQ(MoveLines(record.Moves), expected) << c.line;
    }
}

// The "Memb" keys name the same slots as the current keys: BMemb1 is slot 1, WMemb1 slot 2 and
// WMemb2 slot 4. M1 takes the place of P from "PlayerB". No line names slot 3, so it stays absent.
TEST(ReadHeader, PersonsFromTheMemberKeys)
{
    TVRKFile record = Read({"[Header]", "PlayerB=P,1d,0,", "BMemb1=M1,2d,0,x", "WMemb1=M2,3d,0,",
                            "WMemb2=M4,,0,", "Commentator=C,,0,"});
    const TPlayers& p = record.Header.Players;
    EXPECT_EQ(p[1].Name, "M1");
    EXPECT_EQ(p[1].Info, "x");
    EXPECT_EQ(p[2].Name, "M2");
    EXPECT_TRUE(p[3].Absent);
    EXPECT_EQ(p[4].Name, "M4");
    EXPECT_EQ(p[0].Name, "C");
    // Written back under the current keys.
    const Lines text = record.RecordText();
    EXPECT_NE(std::find(text.begin(), text.end(), "PlayerB=M1,2d,0,x"), text.end());
    EXPECT_NE(std::find(text.begin(), text.end(), "PlayerW2=M4,,0,"), text.end());
}

TEST(ReadHeader, EscapedFieldsKeepDoubleByteCharacters)
{
    // "表" is 0x95 0x5C in CP932: its second byte is no backslash.
    const std::string hyo = Sjis("表");
    // The rest of the test means something only if the second byte really is 0x5C, so a wrong
    // conversion stops it here.
    ASSERT_EQ(hyo, "\x95\x5c");
    // The character stands directly before commas. A split that went byte by byte would take 0x5C
    // and the comma as an escaped comma and join two fields.
    TVRKFile record = Read({"[Header]", "Title=" + hyo + "," + hyo + "\\,x," + hyo,
                            "PlayerB=" + hyo + "," + hyo + ",0," + hyo + "\\\\"});
    EXPECT_EQ(record.Header.TitleOrder, hyo);
    EXPECT_EQ(record.Header.Title, hyo + ",x");
    EXPECT_EQ(record.Header.SubTitle, hyo);
    EXPECT_EQ(record.Header.Players[1], (TPlayer{false, "0", hyo, hyo, hyo + "\\"}));
}

// Both ways of writing the times must give the same values. The "VRK" form glues the letter to the
// number ("N90;0;0") and puts B and W before the last two fields; later versions separate the
// letter with a semicolon.
TEST(ReadHeader, OldestVersionTimeFormAndReadOnlyFlag)
{
    struct Case {
        const char* ver;
        const char* ptime;
        const char* crypt;
        bool readOnly;
    };
    // In the "VRK" rows the flag follows the number: 3 is read-only, 0 is not, even with READ_ONLY
    // behind it. From "VRK2" on the third field decides: READ_WRITE clears the flag even with the
    // number 3, and a missing third field leaves the record read-only.
    const Case cases[] = {
        {"VRK,100", "N90;0;0,N90;0;0,B45,W51", "3,PLAIN_VRK_FILE", true},
        {"VRK,100", "N90;0;0,N90;0;0,B45,W51", "0,PLAIN_VRK_FILE,READ_ONLY", false},
        {"VRK2,150", "N;90;0;0,N;90;0;0,45,51", "3,PLAIN_VRK_FILE,READ_WRITE", false},
        {"VRK3,200", "N;90;0;0,N;90;0;0,45,51", "0,PLAIN_VRK_FILE,READ_ONLY", true},
        {"VRK3,200", "N;90;0;0,N;90;0;0,45,51", "0,PLAIN_VRK_FILE", true},
        {"VRK9,1", "N;90;0;0,N;90;0;0,45,51", "0,PLAIN_VRK_FILE,READ_WRITE", false},
    };
    for (const Case& c : cases) {
        TVRKFile record = Read({"[Header]", std::string("Ver=") + c.ver,
                                std::string("Crypt=") + c.crypt, std::string("Ptime=") + c.ptime});
        EXPECT_EQ(record.Header.Times[1], (TPlayTime{"N", 90, 0, 0, 45})) << c.ver;
        EXPECT_EQ(record.Header.Times[2], (TPlayTime{"N", 90, 0, 0, 51})) << c.ver;
        EXPECT_EQ(record.ReadOnlyAttr, c.readOnly) << c.ver << " " << c.crypt;
    }
}

TEST(ReadSections, LineEndsOrderRepeatsAndLinesOutsideSections)
{
    // The text mixes CR LF, a lone LF and a lone CR as line ends, puts [Data] before [Header] and
    // opens [Data] twice. Both parts must end up in one game. The first line stands before any
    // section and is lost.
    const std::string text = "dropped\r\n[Data]\nDD,B1,1,0\r[Header]\r\nSize=9\r\n"
                             "[Figure]\n.Text,1\nnote\n.EndText\n[Data]\r\nEE,W1,2,0\r\n\r\n"
                             "[Misc]\nm1\n\nm2";
    TVRKFile record;
    record.ReadRecordText(text);
    EXPECT_EQ(record.Header.Size, 9);
    EXPECT_EQ(MoveLines(record.Moves), (Lines{"DD,B1,1,0", "EE,W1,2,0"}));
    ASSERT_EQ(record.Figures.size(), 1u);
    EXPECT_EQ(record.Figures[0]->TextLines, Lines{"note"});
    // Empty lines inside this section are content, and the last line counts although no line end
    // follows it.
    EXPECT_EQ(record.MiscLines, (Lines{"m1", "", "m2"}));
}

// A section begins only where the whole line is a section name. "[Header ]" opens nothing, so the
// "Size=9" below it is lost; had it counted, it would have won over 13, because the first "Size"
// wins.
TEST(ReadSections, ALineBeginningWithABracketStaysInTheOpenSection)
{
    TVRKFile record = Read({"[Header ]", "Size=9", "[Header]", "[Note] header", "Size=13",
                            "[Data]", "[Note] data", "DD,B1,1,0", "[Misc]$[Files]", "EE,W1,2,0",
                            "[Figure]", ".Text,1", "[Note] a comment", "[Data] ", ".EndText",
                            "[Misc]", "[Misc]$[Files]", "[x", "[Files]", "[Header]x"});
    EXPECT_EQ(record.Header.Size, 13);
    EXPECT_EQ(MoveLines(record.Moves), (Lines{"DD,B1,1,0", "EE,W1,2,0"}));
    ASSERT_EQ(record.Figures.size(), 1u);
    // The blank behind "[Data] " keeps it from opening a section, and it is then dropped like
    // other trailing blanks in a figure text.
    EXPECT_EQ(record.Figures[0]->TextLines, (Lines{"[Note] a comment", "[Data]"}));
    EXPECT_EQ(record.MiscLines, (Lines{"[Misc]$[Files]", "[x"}));
    EXPECT_EQ(record.FilesLines, Lines{"[Header]x"});

    // And they survive a save and a reopen.
    TVRKFile again;
    again.ReadRecordText(record.PlainText());
    // The comment line is now exactly "[Data]". Written bare, it would open a section on reading
    // and cut the figure off, so this holds only if the writer protects such lines.
    EXPECT_EQ(again.Figures[0]->TextLines, record.Figures[0]->TextLines);
    EXPECT_EQ(again.MiscLines, record.MiscLines);
    EXPECT_EQ(again.PlainText(), record.PlainText());
}

// Moves are ordered by number whatever their order in the text. Move 2 is given twice and the
// later line, DD, replaces BB. Entries with number 0 do not replace each other and keep their
// reading order. The quotes around a label go, and "junk" and the line with three fields are
// skipped.
TEST(ReadData, MoveLinesInAnyOrder)
{
    TVRKFile record = Read({"[Data]", "CC,B1,3,0", "AA,B1,0,0", "BB,W1,2,7", "CC,MK,\"A\",0",
                            "DD,W2,2,0", "EE,B1,1,0", "junk", "QD,W2,143", "", "AB,B1,0,0"});
    EXPECT_EQ(MoveLines(record.Moves), (Lines{"AA,B1,0,0", "CC,MK,A,0", "AB,B1,0,0",
                                              "EE,B1,1,0", "DD,W2,2,0", "CC,B1,3,0"}));
}

// The bad lines repeat numbers already in use. Since a later line replaces an earlier one of the
// same number, storing ",W1,2,0" would show as a lost EE. The figure block follows the same rule.
TEST(ReadData, ALineWithAnEmptyFirstFieldAddsNothing)
{
    TVRKFile record = Read({"[Data]", "DD,B1,1,0", "EE,W1,2,0", ",W1,2,0", ",MK,A,0",
                            "[Figure]", ".Fig,2", "DD,B1,1,0", ",B1,1,0", ".EndFig"});
    EXPECT_EQ(MoveLines(record.Moves), (Lines{"DD,B1,1,0", "EE,W1,2,0"}));
    ASSERT_EQ(record.Figures.size(), 1u);
    EXPECT_EQ(MoveLines(record.Figures[0]->Moves), Lines{"DD,B1,1,0"});
}

// Only the unbroken run of passes at the end goes. On a board of 19 "YA" is a pass: in the first
// case moves 4 and 5 are dropped, while the pass at move 2 stays because a real move follows it. A
// game of nothing but passes ends up empty.
TEST(ReadData, PassesAtTheEndOfTheGameAreDropped)
{
    struct Case {
        Lines data;
        Lines kept;
    };
    const Case cases[] = {
        {{"DD,B1,1,0", "YA,W1,2,0", "EE,B1,3,0", "YA,W1,4,0", "YA,B1,5,0"},
         {"DD,B1,1,0", "YA,W1,2,0", "EE,B1,3,0"}},
        {{"YA,B1,1,0", "YA,W1,2,0"}, {}},
        // With no moves, a setup entry beyond the board removes every setup entry.
        {{"AA,B1,0,0", "ZA,B1,0,0"}, {}},
        {{"ZA,B1,0,0", "AA,B1,0,0"}, {"ZA,B1,0,0", "AA,B1,0,0"}},
    };
    for (const Case& c : cases) {
        Lines lines = {"[Header]", "Size=19", "[Data]"};
        lines.insert(lines.end(), c.data.begin(), c.data.end());
        EXPECT_EQ(MoveLines(Read(lines).Moves), c.kept) << c.data.back();
    }
}

// Figures are numbered in reading order but stored by move number, and those with the same move
// number keep their reading order. Blocks that are not stored use up no Id: "twelve again" gets 5,
// directly after the 4 of the block for move 30.
TEST(ReadFigures, BlocksTextsAndHashLines)
{
    TVRKFile record = Read({
        "[Header]", "Size=13", "[Figure]",
        ".Fig,40,2,3,9,10,Big fight",
        "DD,B1,41,0", "EE,W1,42,0",
        ".Text", "  indented  ", ".#,hash", "", ".EndText",
        ".EndFig",
        ".Text,12", "twelve", ".EndText",
        ".Fig,20", "CC,B1,0,0", ".EndFig",
        ".Text,30", ".#,only a hash line", ".EndText",
        ".Fig,50", ".EndFig",          // empty: not stored
        ".Text,x", "lost", ".EndText", // no move number: not stored
        ".Text,12", "twelve again", ".EndText",
    });
    // The loop below indexes an array of five entries, so a different count has to stop the test
    // here.
    ASSERT_EQ(record.Figures.size(), 5u);
    struct Expected {
        int id, moveno;
        TRect bounds;
        const char* name;
        Lines moves, text, hash;
    };
    // Without bounds a figure covers the whole board, 1 to 13 here. A .Text block is named "(no
    // name)", while a .Fig block that gives no name gets an empty one. Lines beginning with ".#,"
    // move from the text to HashLines, blanks around a text line go, and empty lines stay.
    const Expected expected[] = {
        {2, 12, {1, 1, 13, 13}, "(no name)", {}, {"twelve"}, {}},
        {5, 12, {1, 1, 13, 13}, "(no name)", {}, {"twelve again"}, {}},
        {3, 20, {1, 1, 13, 13}, "", {"CC,B1,0,0"}, {}, {}},
        {4, 30, {1, 1, 13, 13}, "(no name)", {}, {}, {".#,only a hash line"}},
        {1, 40, {2, 3, 9, 10}, "Big fight", {"DD,B1,41,0", "EE,W1,42,0"}, {"indented", ""},
         {".#,hash"}},
    };
    for (size_t i = 0; i < record.Figures.size(); ++i) {
        const TVRKFig& f = *record.Figures[i];
        const Expected& e = expected[i];
        EXPECT_EQ(f.Id, e.id) << i;
        EXPECT_EQ(f.Moveno, e.moveno) << i;
        EXPECT_EQ(f.Bounds, e.bounds) << i;
        EXPECT_EQ(f.Name, e.name) << i;
        EXPECT_EQ(MoveLines(f.Moves), e.moves) << i;
        EXPECT_EQ(f.TextLines, e.text) << i;
        EXPECT_EQ(f.HashLines, e.hash) << i;
    }
    EXPECT_EQ(record.FigureCount, 5);
}

// These sections are stored and handed on, each with its own treatment of lines. [Misc] keeps the
// blanks around a line, whereas [Article] splits at the first equals sign, so "body=text" stays
// whole.
TEST(ReadCarried, RemoteArticleMiscAndFiles)
{
    TVRKFile record = Read({"[Remote]", "hostname=h", "Player=p", "PhotoB=b", "PhotoW=w",
                            "PhotoC=c", "AdvertisingIcon=ai", "AdvertisingPage=ap",
                            "Notice=n", "NoticePage=np", "AutoSpeed=fast", "[Article]",
                            "Headline=head", "Text=body=text", "[Files]", "a=b", " [Data]",
                            "[Misc]", "  x  "});
    const TVRKRemoteFiles& r = record.Remote;
    EXPECT_EQ(r.HostName, "h");
    EXPECT_EQ(r.Player, "p");
    // The photos use the slots of the players: C at 0, B at 1, W at 2.
    EXPECT_EQ(r.Photo, (std::array<std::string, 3>{"c", "b", "w"}));
    EXPECT_EQ(r.AdvertisingIcon, "ai");
    EXPECT_EQ(r.AdvertisingPage, "ap");
    EXPECT_EQ(r.Notice, "n");
    EXPECT_EQ(r.NoticePage, "np");
    // A value that is no number gives 1000. A number is taken as it stands, even a negative one,
    // as the last check shows.
    EXPECT_EQ(r.AutoSpeed, 1000);
    EXPECT_EQ(record.Article.Headline, "head");
    EXPECT_EQ(record.Article.Text, "body=text");
    // A section name behind a blank is how the writer protects it; the blank goes.
    EXPECT_EQ(record.FilesLines, (Lines{"a=b", "[Data]"}));
    EXPECT_EQ(record.MiscLines, Lines{"  x  "});
    EXPECT_EQ(Read({"[Remote]", "AutoSpeed=-250"}).Remote.AutoSpeed, -250);
}

TEST(ReadDamaged, JunkNulBytesLeadBytesAndLongLinesNeverFail)
{
    std::string junk;
    std::mt19937 random(7);
    for (int i = 0; i < 200000; ++i) {
        // The range is 1 to 255. A zero byte would end the text at that point and leave everything
        // behind it untested.
        junk += static_cast<char>(random() % 255 + 1);
    }
    const std::string megabyte(1 << 20, 'D');
    const std::string commas(1 << 20, ',');
    const std::string leads(1 << 20, '\x81');
    // Lead bytes without a second byte stand right before line breaks, and keys, fields and whole
    // lines run to a megabyte. The last piece is built with an explicit length because a plain
    // literal would stop at its NUL byte.
    const std::string text = "[Header]\r\nSize=9\x82\r\nTitle=\x82\r\n" + megabyte + "=" +
                             megabyte + "\r\nPlace=" + leads + "\r\n[Data]\r\nDD,B1,1,0\x82\r\n" +
                             megabyte + ",B1,2,0\r\n" + commas + "\r\nEE,W1,3," + megabyte +
                             "\r\n[Figure]\r\n.Text," + megabyte + "\r\n" + leads + "\r\n" +
                             ".Fig,5," + commas + "\r\n" + junk + "\r\n[Misc]\r\n" + junk +
                             "\r\n" + std::string("DD,B1,4,0\0[Data]\r\nEE,B1,5,0", 25);
    TVRKFile record;
    record.ReadRecordText(text);
    EXPECT_EQ(record.Header.Size, 9);
    EXPECT_EQ(record.Header.Place, leads);
    // The line for move 4 stands in [Misc] and is no move. Move 3 survives its megabyte of letters
    // in the time field, which reads as 0.
    EXPECT_EQ(record.Moves.LastMoveno(), 3);
    EXPECT_EQ(record.Moves.GetMove(3).Time, 0);
    // The NUL byte ends the text: the line before it counts, nothing after it.
    ASSERT_FALSE(record.MiscLines.empty());
    EXPECT_EQ(record.MiscLines.back(), "DD,B1,4,0");
    EXPECT_FALSE(record.IsModified());
    TVRKFile again;
    again.ReadRecordText(record.PlainText());
    // The saved text is compared with a second save, not with the input, because reading drops or
    // normalises much of the damage. After one save the text must no longer change.
    EXPECT_EQ(again.PlainText(), record.PlainText());
}

// Nothing here sets a time limit. A reader whose work grew with the square of the number of lines,
// or with the width of a gap between move numbers, would show as a very long run.
TEST(ReadDamaged, AMillionMoveLinesAndHugeMoveNumbers)
{
    std::string text = "[Header]\r\nSize=19\r\n[Data]\r\n";
    for (int n = 1; n <= 1000000; ++n) {
        text += n % 2 != 0 ? "DD,B1," : "PP,W1,";
        text += std::to_string(n) + ",0\r\n";
    }
    text += "[Figure]\r\n";
    for (int n = 0; n < 1000; ++n) {
        // Figures in descending order, each spanning two billion move numbers.
        text += ".Fig," + std::to_string(1000 - n) + "\r\nAA,B1,1,0\r\nAA,B1,2000000000,0\r\n"
                ".EndFig\r\n";
    }
    TVRKFile record;
    record.ReadRecordText(text);
    EXPECT_EQ(record.Moves.MoveCount(), 1000000);
    ASSERT_EQ(record.Figures.size(), 1000u);
    EXPECT_EQ(record.Figures.front()->Moveno, 1);
    // The last block read is .Fig,1 (1000 - 999), so it comes first by move number while its Id is
    // 1000.
    EXPECT_EQ(record.Figures.front()->Id, 1000);
    // A long gap is not filled with empty-move lines.
    EXPECT_LT(record.SavedTextFingerprint().Length, text.size() + 100000);
}

// The name decides what FileName becomes. The exact endings .vrk and .vrj are kept, other
// spellings such as .VRK or .Vrj become .vrk, and .sgf, .SGF and .mgt stay as they are. Files
// without an ending or with .txt get .vrk: "j.txt" becomes "j.vrk".
TEST(LoadRecord, FileNamesAndTheHandOverToTheImport)
{
    TScratchDir dir;
    const std::string native = Crlf({"[Header]", "Size=9", "[Data]", "DD,B1,1,0"});
    const std::string sgf = "(;GM[1]FF[4]SZ[9];B[dd])";
    struct Case {
        const char* name;
        const std::string* bytes;
        const char* savedAs;  // the name FileName gets, in the same folder
    };
    // An SGF file is saved as SGF under its own name; a file of another name is saved as
    // a native record beside it.
    const Case cases[] = {
        {"a.vrk", &native, "a.vrk"},   {"b.vrj", &native, "b.vrj"},
        {"c.VRK", &native, "c.vrk"},   {"d.Vrj", &native, "d.vrk"},
        {"e.sgf", &sgf, "e.sgf"},      {"f", &sgf, "f.vrk"},
        {"g.mgt", &sgf, "g.mgt"},      {"h.x.sgf", &sgf, "h.x.sgf"},
        {"i.SGF", &sgf, "i.SGF"},      {"j.txt", &sgf, "j.vrk"},
    };
    for (const Case& c : cases) {
        const std::string path = dir.File(c.name, *c.bytes);
        TVRKFile record;
        EXPECT_TRUE(record.LoadRecord(path)) << c.name;
        EXPECT_EQ(record.FileName, (dir / c.savedAs).string()) << c.name;
        // 9 is not the default size, so this shows that the contents were read. D is the fourth
        // letter in both notations, which gives X = 4 for native and SGF input alike.
        EXPECT_EQ(record.Header.Size, 9) << c.name;
        EXPECT_EQ(record.Moves.GetMove(1).X, 4) << c.name;
        // Loading leaves the record unmodified even where FileName now differs from the file that
        // was read.
        EXPECT_FALSE(record.IsModified()) << c.name;
    }
}

TEST(LoadRecord, AMissingFileGivesANewUnnamedRecord)
{
    TScratchDir dir;
    TVRKFile record;
    // A good record comes first, so the checks below prove that a failed load clears the old name
    // and the size of 9 instead of leaving them.
    ASSERT_TRUE(record.LoadRecord(dir.File("a.vrk", Crlf({"[Header]", "Size=9"}))));
    for (const std::string& name : {(dir / "missing.vrk").string(), std::string()}) {
        EXPECT_FALSE(record.LoadRecord(name));
        EXPECT_TRUE(record.FileName.empty());
        EXPECT_EQ(record.Header.Size, 19);
        EXPECT_FALSE(record.IsModified());
    }
}

// Unlike a missing file, which returns false, a file that exists but cannot be read, or a name the
// system refuses, throws. The message must carry the full path and the system's own reason.
TEST(LoadRecord, AFileThatCannotBeReadIsAnErrorNamingFileAndReason)
{
    TScratchDir dir;
    std::filesystem::create_directory(dir / "folder.vrk");
    struct Case {
        std::string name;
        const char* reason;
    };
    const Case cases[] = {
        {(dir / "folder.vrk").string(), "Is a directory"},
        {(dir / (std::string(300, 'n') + ".vrk")).string(), "File name too long"},
    };
    for (const Case& c : cases) {
        TVRKFile record;
        ASSERT_TRUE(record.LoadRecord(dir.File("good.vrk", Crlf({"[Header]", "Size=9"}))));
        try {
            record.LoadRecord(c.name);
            // Reached only if no exception came, which would otherwise let the case pass
            // unnoticed.
            ADD_FAILURE() << c.name;
        } catch (const TRecordError& e) {
            EXPECT_EQ(std::string(e.what()), "cannot read '" + c.name + "': " + c.reason);
        }
        // The exception must not leave the earlier record in place: it is as new and unnamed as
        // after a missing file.
        EXPECT_TRUE(record.FileName.empty());
        EXPECT_EQ(record.Header.Size, 19);
        EXPECT_FALSE(record.IsModified());
    }
}
