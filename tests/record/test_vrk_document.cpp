// The record document: a new record, the modified test and the figure store.
#include "record/VrkFiles.h"

#include <gtest/gtest.h>

#include "tests/record/RecordTestUtil.h"

namespace {

const std::vector<std::string> NewRecordLines = {
    "[Header]",
    "Ver=VRK3,200",
    "Lang=SJIS",
    "Crypt=0,PLAIN_VRK_FILE,READ_WRITE",
    "Code=0",
    "Title=,(NoName),",
    "Place=",
    "Date=1900/01/01,00:00:00,1900/01/01,00:00:00",
    "Rule=JPN",
    "Size=19",
    "Hdcp=0,5.50",
    "Ptime=N;0;0;0,N;0;0;0,0,0",
    "Winner=E,E",
    "Moves=0",
    "Writer=",
    "Copyright=",
    "CoordinateType=JPN",
    "Comment=",
    "PlayerB=,,0,",
    "PlayerW=,,0,",
    "[Data]",
};

std::vector<int> MovenosOf(const TVRKFile& record)
{
    std::vector<int> result;
    for (const auto& f : record.Figures) {
        result.push_back(f->Moveno);
    }
    return result;
}

std::vector<int> IdsOf(const TVRKFile& record)
{
    std::vector<int> result;
    for (const auto& f : record.Figures) {
        result.push_back(f->Id);
    }
    return result;
}

// Stores a text-only figure at moveno through the work figure, as the editor does.
void AddText(TVRKFile& record, int moveno, const std::string& text)
{
    TVRKFig& w = record.ResetWorkFigure(moveno);
    w.TextLines = {text};
    record.StoreFigure(w);
}

}  // namespace

TEST(NewRecord, EnglishTextAndValues)
{
    TLanguage english("English");
    TVRKFile record;
    EXPECT_EQ(record.RecordText(), NewRecordLines);
    EXPECT_FALSE(record.IsModified());
    EXPECT_EQ(record.SavedTextFingerprint(), FingerprintOf(Crlf(NewRecordLines)));

    const TVRKHeader& h = record.Header;
    EXPECT_EQ(h.Title, "(NoName)");
    EXPECT_EQ(h.Komi, 5.5);
    EXPECT_EQ(h.Size, 19);
    for (int person = 0; person <= 4; ++person) {
        EXPECT_EQ(h.Players[person].Absent, person != 1 && person != 2) << person;
        EXPECT_EQ(h.Players[person].Extra, person == 1 || person == 2 ? "0" : "") << person;
    }
    EXPECT_EQ(record.Remote.AutoSpeed, 1000);
    EXPECT_TRUE(record.FileName.empty());
}

TEST(NewRecord, JapaneseTitleUnlessExactlyEnglish)
{
    for (const char* language : {"", "english", "Japanese", "English "}) {
        TLanguage setting(language);
        TVRKFile record;
        EXPECT_EQ(record.Header.Title, Sjis("(無題)")) << language;
        EXPECT_FALSE(record.IsModified());
    }
}

TEST(NewRecord, ReadingTheDefaultHeaderLinesGivesTheNewRecord)
{
    TLanguage english("English");
    TVRKFile loaded;
    loaded.Header.Size = 7;  // anything the reading must put back
    loaded.ReadRecordText(Crlf(NewRecordLines));
    TVRKFile fresh;
    EXPECT_EQ(loaded.Header, fresh.Header);
    EXPECT_EQ(loaded.CryptNo, 0);
    EXPECT_FALSE(loaded.ReadOnlyAttr);
    EXPECT_EQ(loaded.TextLength, 0);
}

TEST(NewRecord, ClearsEverythingOfThePreviousRecord)
{
    TLanguage english("English");
    TVRKFile record;
    record.FileName = "game.vrk";
    record.CryptNo = 5;
    record.ReadOnlyAttr = true;
    record.Header.Place = "Tokyo";
    record.Header.Players[3].Absent = false;
    record.Moves.SetMove(1, MakeMove(4, 4, 1, 1, 0));
    AddText(record, 3, "comment");
    record.MiscLines = {"misc"};
    record.FilesLines = {"files"};
    record.Remote.HostName = "host";
    record.Remote.AutoSpeed = 5;
    record.Article = {"headline", "text"};
    record.NewRecord();

    EXPECT_TRUE(record.FileName.empty());
    EXPECT_EQ(record.CryptNo, 0);
    EXPECT_FALSE(record.ReadOnlyAttr);
    EXPECT_EQ(record.Header, TVRKFile().Header);
    EXPECT_TRUE(record.Moves.Empty());
    EXPECT_TRUE(record.Figures.empty());
    EXPECT_EQ(record.FigureCount, 0);
    EXPECT_TRUE(record.MiscLines.empty());
    EXPECT_TRUE(record.FilesLines.empty());
    EXPECT_TRUE(record.Remote.HostName.empty());
    EXPECT_EQ(record.Remote.AutoSpeed, 1000);
    EXPECT_TRUE(record.Article.Headline.empty());
    EXPECT_TRUE(record.Article.Text.empty());
    EXPECT_EQ(record.RecordText(), NewRecordLines);
}

TEST(IsModified, FollowsTheTextAndNormalisesTheVersion)
{
    TVRKFile record;
    record.Header.Version = "VRK";
    record.Header.VersionNo = 100;
    EXPECT_FALSE(record.IsModified());
    EXPECT_EQ(record.Header.Version, "VRK3");
    EXPECT_EQ(record.Header.VersionNo, 200);

    record.Header.Writer = "me";
    EXPECT_TRUE(record.IsModified());
    record.Header.Writer.clear();
    EXPECT_FALSE(record.IsModified());
    // Fields that are not written do not count.
    record.Header.CodeNo = 42;
    record.Header.Score = 3;  // written only while the reason is "0"
    EXPECT_FALSE(record.IsModified());
}

// The saved text of an imported record is made when the modified test first needs it,
// from the bytes that were read: the answers are those of a text made right after the
// load, whatever changed in between, for native and imported records.
TEST(IsModified, AfterALoadAnswersAsATextMadeAtOnce)
{
    const std::string data = VRK_TEST_DATA;
    const std::string files[] = {data + "/record/full.vrk", data + "/record/scrambled-VRK2.vrk",
                                 data + "/sgf/game9.sgf", data + "/sgf/sabaki/complex.sgf"};
    struct TChange {
        const char* name;
        void (*apply)(TVRKFile& record);
        bool modified;
    };
    const TChange changes[] = {
        {"nothing", [](TVRKFile&) {}, false},
        {"title", [](TVRKFile& r) { r.Header.Title += "x"; }, true},
        {"move", [](TVRKFile& r) {
             r.Moves.SetMove(r.Moves.LastMoveno() + 1, MakeMove(1, 1, 1, 0, 0));
         }, true},
        {"comment", [](TVRKFile& r) {
             TVRKFig& f = r.FindFigure(0, 1);
             f.TextLines.push_back("new");
             r.StoreFigure(f);
         }, true},
        {"new record", [](TVRKFile& r) { r.NewRecord(); }, true},
        {"undone", [](TVRKFile& r) {
             const std::string writer = r.Header.Writer;
             r.Header.Writer = "someone";
             EXPECT_TRUE(r.IsModified());
             r.Header.Writer = writer;
         }, false},
    };
    // An import of a megabyte or more is made into the saved text at once; the answers
    // are the same.
    TScratchDir dir;
    std::string big = "(;GM[1]FF[4]CA[UTF-8]SZ[19]C[start]";
    for (int n = 0; big.size() < (1u << 20) + 1000; ++n) {
        big += std::string(n % 2 == 0 ? ";B[" : ";W[") + static_cast<char>('a' + n % 19) +
               static_cast<char>('a' + n / 19 % 19) + "]C[comment " + std::to_string(n) + "]";
    }
    big += ")";
    std::vector<std::string> all(std::begin(files), std::end(files));
    all.push_back(dir.File("big.sgf", big));
    for (const std::string& file : all) {
        TVRKFile eager;
        ASSERT_TRUE(eager.LoadRecord(file)) << file;
        const std::string text = eager.PlainText();
        for (const TChange& change : changes) {
            TVRKFile lazy;
            lazy.LoadRecord(file);
            change.apply(lazy);
            EXPECT_EQ(lazy.IsModified(), change.modified) << file << ", " << change.name;
            EXPECT_EQ(lazy.SavedTextFingerprint(), FingerprintOf(text))
                << file << ", " << change.name;
        }
    }
}

TEST(Figures, StoringTheWorkFigureInsertsACopyAfterTheFiguresOfItsMove)
{
    TVRKFile record;
    AddText(record, 6, "six");
    AddText(record, 5, "five a");
    AddText(record, 0, "zero");
    AddText(record, 5, "five b");
    EXPECT_EQ(MovenosOf(record), (std::vector<int>{0, 5, 5, 6}));
    EXPECT_EQ(IdsOf(record), (std::vector<int>{3, 2, 4, 1}));
    EXPECT_EQ(record.FigureCount, 4);

    // Storing the same work figure again, without resetting it, adds a second copy.
    TVRKFig& w = record.ResetWorkFigure(5);
    w.TextLines = {"five c"};
    record.StoreFigure(w);
    record.StoreFigure(w);
    EXPECT_EQ(IdsOf(record), (std::vector<int>{3, 2, 4, 5, 6, 1}));
    EXPECT_EQ(record.WorkFigure().Id, -1);

    // An empty work figure adds nothing.
    record.StoreFigure(record.ResetWorkFigure(7));
    EXPECT_EQ(record.Figures.size(), 6u);
    EXPECT_EQ(record.FigureCount, 6);
}

TEST(Figures, FindFigureByOrdinal)
{
    TVRKFile record;
    AddText(record, 12, "first");
    AddText(record, 12, "second");
    AddText(record, 13, "other");

    struct Case {
        int moveno, ordinal;
        const char* text;  // nullptr: the reset work figure
    };
    const Case cases[] = {
        {12, 1, "first"}, {12, 2, "second"}, {12, 3, nullptr},
        {12, 0, nullptr}, {12, -1, nullptr}, {11, 1, nullptr},
    };
    for (const Case& c : cases) {
        TVRKFig& f = record.FindFigure(c.moveno, c.ordinal);
        if (c.text != nullptr) {
            ASSERT_EQ(f.TextLines, std::vector<std::string>{c.text});
        } else {
            EXPECT_EQ(&f, &record.WorkFigure());
            EXPECT_EQ(f.Id, -1);
            EXPECT_EQ(f.Moveno, c.moveno);
            EXPECT_EQ(f.Name, "(no name)");
            EXPECT_TRUE(f.IsEmpty());
        }
    }
}

TEST(Figures, AnEditedStoredFigureIsKeptOrRemovedOnceEmpty)
{
    TVRKFile record;
    AddText(record, 4, "four");
    AddText(record, 8, "eight");

    TVRKFig& four = record.FindFigure(4, 1);
    four.TextLines.push_back("more");
    record.StoreFigure(four);
    ASSERT_EQ(record.Figures.size(), 2u);
    EXPECT_EQ(record.Figures[0]->TextLines, (std::vector<std::string>{"four", "more"}));
    EXPECT_EQ(record.FigureCount, 2);

    TVRKFig& eight = record.FindFigure(8, 1);
    eight.TextLines.clear();
    record.StoreFigure(eight);
    ASSERT_EQ(record.Figures.size(), 1u);
    EXPECT_EQ(record.Figures[0]->Moveno, 4);

    // A figure with a negative move number is not stored.
    TVRKFig& w = record.ResetWorkFigure(-1);
    w.TextLines = {"lost"};
    record.StoreFigure(w);
    EXPECT_EQ(record.Figures.size(), 1u);
}

TEST(Figures, ResetWorkFigureUsesTheBoardSize)
{
    TVRKFile record;
    record.Header.Size = 9;
    TVRKFig& w = record.ResetWorkFigure(3);
    w.Moves.SetMove(0, MakeMove(1, 1, 1, 0, 0));
    w.HashLines = {".#,x"};
    w.Name = "name";
    TVRKFig& again = record.ResetWorkFigure(4);
    EXPECT_EQ(&again, &w);
    EXPECT_EQ(again.Bounds, (TRect{1, 1, 9, 9}));
    EXPECT_EQ(again.Moveno, 4);
    EXPECT_EQ(again.Name, "(no name)");
    EXPECT_TRUE(again.IsEmpty());
}
