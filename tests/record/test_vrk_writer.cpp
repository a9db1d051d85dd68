// The record writer: the exact text, the protection of comment lines, saving through a
// temporary file, and the round trip of documents through their text.
#include "record/VrkFiles.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <random>

#include <gtest/gtest.h>

#include "tests/record/RecordTestUtil.h"

using namespace std::string_literals;

namespace {

using Lines = std::vector<std::string>;

Lines HeaderPart(TVRKFile& record)
{
    Lines lines = record.RecordText();
    const auto data = std::find(lines.begin(), lines.end(), "[Data]");
    return Lines(lines.begin() + 1, data);
}

std::string Key(TVRKFile& record, const std::string& key)
{
    for (const std::string& line : HeaderPart(record)) {
        if (line.compare(0, key.size() + 1, key + "=") == 0) {
            return line.substr(key.size() + 1);
        }
    }
    return "(missing)";
}

Lines After(const Lines& lines, const std::string& section)
{
    auto at = std::find(lines.begin(), lines.end(), section);
    return at == lines.end() ? Lines() : Lines(at + 1, lines.end());
}

// The document read back from its own text.
void Reread(TVRKFile& record, TVRKFile& again)
{
    again.ReadRecordText(record.PlainText());
}

}  // namespace

TEST(WriteHeader, ValuesAndNumberForms)
{
    TLanguage english("English");
    struct Case {
        void (*change)(TVRKHeader&);
        const char* key;
        const char* value;
    };
    const Case cases[] = {
        {[](TVRKHeader& h) { h.Komi = -6.5; }, "Hdcp", "0,-6.50"},
        {[](TVRKHeader& h) { h.Komi = 2.346, h.Handicap = 9; }, "Hdcp", "9,2.35"},
        {[](TVRKHeader& h) { h.Winner = "B", h.Reason = "0", h.Score = 0.5; }, "Winner",
         "B,0.50"},
        {[](TVRKHeader& h) { h.Winner = "W", h.Reason = "C", h.Score = 3; }, "Winner", "W,C"},
        {[](TVRKHeader& h) { h.TitleOrder = "a,b\\c", h.SubTitle = ","; }, "Title",
         "a\\,b\\\\c,(NoName),\\,"},
        {[](TVRKHeader& h) { h.Date1 = {2023, 4, 5, 6, 7, 8}, h.Date2 = {987, 12, 31, 23, 59, 0}; },
         "Date", "2023/04/05,06:07:08,0987/12/31,23:59:00"},
        {[](TVRKHeader& h) {
             h.Times[1] = {"X", 90, 1, 2, 45};
             h.Times[2] = {"", 60, 3, 4, 51};
         },
         "Ptime", "X;90;2;1,;60;4;3,45,51"},
        {[](TVRKHeader& h) { h.Players[1] = {false, "e,x", "N,a\\m", "9p", "i,j"}; }, "PlayerB",
         "N\\,a\\\\m,9p,e,x,i\\,j"},
        {[](TVRKHeader& h) { h.Players[3] = {false, "0", "B2", "1d", ""}; }, "PlayerB2",
         "B2,1d,0,"},
        {[](TVRKHeader& h) { h.Players[4] = {false, "0", "W2", "", ""}; }, "PlayerW2", "W2,,0,"},
        {[](TVRKHeader& h) { h.Players[0] = {false, "0", "C", "", ""}; }, "Commentator",
         "C,,0,"},
        {[](TVRKHeader& h) { h.Players[1].Absent = true; }, "PlayerB", "(missing)"},
        {[](TVRKHeader& h) { h.Comment = "a\r\nb\nc\0d"s; }, "Comment", "a  b c d"},
        {[](TVRKHeader& h) { h.Size = 0; }, "Size", "0"},
    };
    for (const Case& c : cases) {
        TVRKFile record;
        c.change(record.Header);
        EXPECT_EQ(Key(record, c.key), c.value) << c.key;
    }
}

TEST(WriteHeader, CryptLineKeepsItsNumberAndTheReadOnlyFlag)
{
    TVRKFile record;
    record.CryptNo = -12;
    record.ReadOnlyAttr = true;
    EXPECT_EQ(Key(record, "Crypt"), "-12,PLAIN_VRK_FILE,READ_ONLY");
    TVRKFile again;
    Reread(record, again);
    EXPECT_EQ(again.CryptNo, -12);
    EXPECT_TRUE(again.ReadOnlyAttr);
}

TEST(RecordText, EverySectionInItsOrder)
{
    TLanguage english("English");
    TVRKFile record;
    record.Article = {"Head", "Body"};
    record.Remote.HostName = "host";
    record.Remote.Player = "pl";
    record.Remote.Photo = {"c.jpg", "b.jpg", "w.jpg"};
    record.Remote.AdvertisingIcon = "ai";
    record.Remote.AdvertisingPage = "ap";
    record.Remote.Notice = "n";
    record.Remote.NoticePage = "np";
    record.Remote.AutoSpeed = 750;
    record.FilesLines = {"f1", "f2"};
    record.MiscLines = {"m1"};
    record.Moves.SetMove(0, MakeMove(3, 3, 1, 0, 0));
    record.Moves.SetMove(1, MakeMove(4, 4, 1, 1, 10));
    record.Moves.SetMove(2, MakeMove(17, 4, 2, 2, 20));
    TVRKFig& w = record.ResetWorkFigure(2);
    w.Name = "diagram";
    w.Bounds = {1, 1, 10, 10};
    w.Moves.SetMove(1, MakeMove(4, 4, 1, 1, 0));
    w.Moves.SetMove(2, MakeMove(17, 4, 2, 2, 0));
    w.TextLines = {"text"};
    w.HashLines = {".#,h"};
    record.StoreFigure(w);
    TVRKFig& t = record.ResetWorkFigure(0);
    t.TextLines = {"start", ""};
    record.StoreFigure(t);

    const Lines lines = record.RecordText();
    const Lines tail(std::find(lines.begin(), lines.end(), "[Article]"), lines.end());
    EXPECT_EQ(tail, (Lines{
                        "[Article]", "Headline=Head", "Text=Body",
                        "[Remote]", "HostName=host", "Player=pl", "PhotoB=b.jpg",
                        "PhotoW=w.jpg", "PhotoC=c.jpg", "AdvertisingIcon=ai",
                        "AdvertisingPage=ap", "Notice=n", "NoticePage=np", "AutoSpeed=750",
                        "[Files]", "f1", "f2",
                        "[Misc]", "m1",
                        "[Data]", "CC,B1,0,0", "DD,B1,1,10", "QD,W1,2,20",
                        "[Figure]", ".Text,0", "start", "", ".EndText",
                        ".Fig,2,1,1,10,10,diagram", "DD,B1,1,0", "QD,W1,2,0", ".Text", "text",
                        ".#,h", ".EndText", ".EndFig",
                    }));
    EXPECT_EQ(record.PlainText(), Crlf(lines));

    TVRKFile again;
    Reread(record, again);
    EXPECT_EQ(again.PlainText(), record.PlainText());
    EXPECT_EQ(again.Figures[1]->HashLines, Lines{".#,h"});
}

TEST(RecordText, ArticleAndRemoteNeedTheirFirstField)
{
    TVRKFile record;
    record.Article.Text = "text without a headline";
    record.Remote.Player = "player without a host";
    const Lines lines = record.RecordText();
    EXPECT_EQ(std::find(lines.begin(), lines.end(), "[Article]"), lines.end());
    EXPECT_EQ(std::find(lines.begin(), lines.end(), "[Remote]"), lines.end());
}

TEST(WriteData, GapsInTheMoveNumbers)
{
    struct Case {
        std::vector<int> movenos;
        int deleted;
        Lines expected;
    };
    const Case cases[] = {
        {{1, 2, 3}, 2, {"AA,B1,1,0", "YA,MK1,2,0", "CC,B1,3,0"}},
        {{5}, 0, {"YA,MK1,1,0", "YA,MK1,2,0", "YA,MK1,3,0", "YA,MK1,4,0", "EE,B1,5,0"}},
        {{1, 13}, 0, {"AA,B1,1,0", "MM,B1,13,0"}},
        {{1, 2000000000}, 0, {"AA,B1,1,0", "YA,B1,2000000000,0"}},
    };
    for (const Case& c : cases) {
        TVRKFile record;
        for (int n : c.movenos) {
            const int xy = std::min(n, 25);
            record.Moves.SetMove(n, MakeMove(xy, xy == 25 ? 1 : xy, 1, n, 0));
        }
        record.Moves.SetMove(c.deleted, ClearMove());
        record.Moves.SetMove(0, ClearMove());
        EXPECT_EQ(After(record.RecordText(), "[Data]"), c.expected) << c.movenos.back();
    }

    // A gap of up to ten numbers is filled, in figures from their first move on.
    TVRKFile record;
    TVRKFig& w = record.ResetWorkFigure(20);
    w.Moves.SetMove(10, MakeMove(1, 1, 1, 10, 0));
    w.Moves.SetMove(21, MakeMove(2, 2, 2, 21, 0));
    record.StoreFigure(w);
    const Lines lines = After(record.RecordText(), "[Figure]");
    ASSERT_EQ(lines.size(), 14u);
    EXPECT_EQ(lines[1], "AA,B1,10,0");
    EXPECT_EQ(lines[2], "YA,MK1,11,0");
    EXPECT_EQ(lines[11], "YA,MK1,20,0");
    EXPECT_EQ(lines[12], "BB,W1,21,0");
}

TEST(CommentLines, NeverBecomeStructure)
{
    // Each comment line, the text it is written as, and whether it reads back unchanged.
    struct Case {
        const char* line;
        const char* written;
    };
    const Case textCases[] = {
        {".EndText", "..EndText"},
        {".EndFig", "..EndFig"},
        {".Fig,3,1,1,19,19,x", "..Fig,3,1,1,19,19,x"},
        {".Text,5", "..Text,5"},
        // Leading blanks, which the reader's trimming would drop, are kept behind a dot;
        // a line that starts with dots and a blank gets one dot more.
        {" .EndText \t", ". .EndText \t"},
        {"    indented", ".    indented"},
        {"\tdiagram", ".\tdiagram"},
        {". x", ".. x"},
        {"..  x", "...  x"},
        {"   ", "   "},
        {"..EndText", "...EndText"},
        {".#,not a hash line", "..#,not a hash line"},
        {"[Data]", " [Data]"},
        {"[Figure]", " [Figure]"},
        {".EndTextual", ".EndTextual"},
        {". EndText", ".. EndText"},
        {".endtext", ".endtext"},
        {"[Data] x", "[Data] x"},
        {"...", "..."},
    };
    const Case rawCases[] = {
        {"[Header]", " [Header]"},
        {"  [Files]", "   [Files]"},
        {"[Data]x", "[Data]x"},
        {".Fig,1", ".Fig,1"},
    };
    Lines textLines;
    for (const Case& c : textCases) {
        textLines.push_back(c.line);
    }
    const Lines hashLines = {".#,a hash line", ".#,.EndText"};
    TVRKFile record;
    TVRKFig& w = record.ResetWorkFigure(1);
    w.Moves.SetMove(1, MakeMove(4, 4, 1, 1, 0));
    w.TextLines = textLines;
    w.HashLines = hashLines;
    record.StoreFigure(w);
    TVRKFig& t = record.ResetWorkFigure(2);
    t.TextLines = textLines;
    record.StoreFigure(t);
    for (const Case& c : rawCases) {
        record.MiscLines.push_back(c.line);
        record.FilesLines.push_back(c.line);
    }

    const Lines lines = record.RecordText();
    for (const Case& c : textCases) {
        EXPECT_EQ(std::count(lines.begin(), lines.end(), c.written), 2) << c.line;
    }
    for (const Case& c : rawCases) {
        EXPECT_EQ(std::count(lines.begin(), lines.end(), c.written), 2) << c.line;
    }
    TVRKFile again;
    Reread(record, again);
    ASSERT_EQ(again.Figures.size(), 2u);
    Lines trimmed;  // comment lines are read without their trailing blanks
    for (const std::string& line : textLines) {
        std::string kept = line;
        while (!kept.empty() && static_cast<unsigned char>(kept.back()) <= ' ') {
            kept.pop_back();
        }
        trimmed.push_back(kept);
    }
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(again.Figures[i]->TextLines, trimmed);
    }
    EXPECT_EQ(again.Figures[0]->HashLines, hashLines);
    EXPECT_EQ(again.Figures[0]->Moves.GetMove(1).X, 4);
    EXPECT_EQ(again.MiscLines, record.MiscLines);
    EXPECT_EQ(again.FilesLines, record.FilesLines);
    EXPECT_EQ(TextOf(again.PlainText()), again.PlainText());
}

TEST(CommentLines, LineBreaksInsideAnEntryBecomeLines)
{
    TVRKFile record;
    TVRKFig& w = record.ResetWorkFigure(0);
    w.TextLines = {"one\r\ntwo\n[Data]\r.EndText", "three\0four"s};
    record.StoreFigure(w);
    record.MiscLines = {"a\n[Header]"};
    record.Header.Place = "x\r\n[Data]";
    TVRKFile again;
    Reread(record, again);
    EXPECT_EQ(again.Figures[0]->TextLines,
              (Lines{"one", "two", "[Data]", ".EndText", "three four"}));
    EXPECT_EQ(again.MiscLines, (Lines{"a", "[Header]"}));
    EXPECT_EQ(again.Header.Place, "x  [Data]");
    EXPECT_TRUE(again.Moves.Empty());
}

TEST(SaveRecord, WritesTheTextAndReplacesTheFile)
{
    TScratchDir dir;
    const std::string name = dir.File("game.vrk", "old content");
    ::chmod(name.c_str(), 0640);
    TVRKFile record;
    record.Header.Place = "Osaka";
    EXPECT_TRUE(record.IsModified());
    EXPECT_TRUE(record.SaveRecord(name));
    EXPECT_EQ(record.FileName, name);
    EXPECT_FALSE(record.IsModified());
    EXPECT_EQ(ReadBytes(name), record.PlainText());
    EXPECT_EQ(record.SavedTextFingerprint(), FingerprintOf(record.PlainText()));
    struct stat info {};
    ASSERT_EQ(::stat(name.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    // Nothing but the record is left in the folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()),
                            std::filesystem::directory_iterator()),
              1);

    TVRKFile loaded;
    ASSERT_TRUE(loaded.LoadRecord(name));
    EXPECT_EQ(loaded.Header.Place, "Osaka");
}

TEST(SaveRecord, ThroughASymbolicLinkReplacesTheFileItNames)
{
    TScratchDir dir;
    const std::string real = dir.File("real.vrk", "old");
    std::filesystem::create_symlink(real, dir / "link.vrk");
    TVRKFile record;
    record.SaveRecord((dir / "link.vrk").string());
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.vrk"));
    EXPECT_EQ(ReadBytes(real), record.PlainText());
}

TEST(SaveRecord, AFailureNamesTheFileKeepsTheOldOneAndTheRecordModified)
{
    TScratchDir dir;
    std::filesystem::create_directory(dir / "folder.vrk");
    WriteBytes(dir / "folder.vrk" / "inside", "kept");
    struct Case {
        std::string name;
        const char* reason;
    };
    const Case cases[] = {
        {(dir / "missing" / "game.vrk").string(), "No such file or directory"},
        {(dir / "folder.vrk").string(), "Is a directory"},
    };
    for (const Case& c : cases) {
        TVRKFile record;
        record.FileName = "before.vrk";
        record.Header.Place = "changed";
        try {
            record.SaveRecord(c.name);
            ADD_FAILURE() << c.name;
        } catch (const TRecordError& e) {
            EXPECT_EQ(std::string(e.what()), "cannot write '" + c.name + "': " + c.reason);
        }
        EXPECT_EQ(record.FileName, c.name);
        EXPECT_TRUE(record.IsModified());
    }
    EXPECT_EQ(ReadBytes(dir / "folder.vrk" / "inside"), "kept");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()),
                            std::filesystem::directory_iterator()),
              1);
}

TEST(SaveRecord, AFileThatMayNotBeWrittenIsNotReplaced)
{
    if (::geteuid() == 0) {
        GTEST_SKIP() << "the superuser may write every file";
    }
    TScratchDir dir;
    const std::string name = dir.File("locked.vrk", "locked");
    ::chmod(name.c_str(), 0444);
    TVRKFile record;
    record.Header.Place = "changed";
    EXPECT_THROW(record.SaveRecord(name), TRecordError);
    EXPECT_EQ(ReadBytes(name), "locked");
    EXPECT_TRUE(record.IsModified());
}

// The text handed on in blocks is the plain text; a record of many moves and comments
// comes in more than one block, none of them empty.
TEST(PlainText, WrittenInBlocksIsTheSameText)
{
    TVRKFile record;
    for (int n = 1; n <= 20000; n += n % 7 == 0 ? 3 : 1) {
        record.Moves.SetMove(n, MakeMove(1 + n % 19, 1 + n / 19 % 19, 1 + n % 2, 0, 0));
    }
    for (int n = 0; n < 500; n += 5) {
        TVRKFig& f = record.FindFigure(n, 1);
        f.TextLines = {"comment " + std::to_string(n), ".Fig,1"};
        record.StoreFigure(f);
    }
    TVRKFile fresh;
    for (TVRKFile* r : {&record, &fresh}) {
        std::string written;
        int blocks = 0;
        r->WritePlainText([&](std::string_view block) {
            EXPECT_FALSE(block.empty());
            written += block;
            ++blocks;
        });
        EXPECT_EQ(written, r->PlainText());
        EXPECT_EQ(r->PlainTextFingerprint(), FingerprintOf(written));
        EXPECT_EQ(blocks > 1, r == &record) << blocks;
    }
}
