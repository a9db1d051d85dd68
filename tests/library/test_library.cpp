// The library's index: indexing a folder of records, re-indexing, searching, and the
// index file's safety (damaged or newer files moved aside, planted links refused, a
// cancelled or killed run leaving a usable index).
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <set>

#include <gtest/gtest.h>

#include "library/LibraryDb.h"
#include "library/LibraryIndexer.h"
#include "library/LibrarySearch.h"
#include "library/TextFold.h"
#include "tests/library/LibraryFixture.h"

namespace fs = std::filesystem;

namespace {

const TGamePlan Shusaku = {"Honinbo Shusaku", "Gennan Inseki", "1846/09/11", "Ear-reddening game",
                           "The famous 50% move \"ear-reddening\"", "B", "C", 127};
const TGamePlan Japanese = {"本因坊秀策", "井上幻庵因碩", "1853/03/01", "御城碁", "黒の妙手", "W", "C", 60};
const TGamePlan Shinfuseki = {"Go Seigen", "Kitani Minoru", "1933/10/16", "Shinfuseki",
                              "100% new opening", "D", "E", 20};
const TGamePlan Sibling = {"Sakata Eio", "Fujisawa Shuko", "1963/05/05", "Meijin", "", "B", "C", 5};

// A folder "lib" with native, scrambled, SGF with Japanese texts, a broken file, a
// sub-folder and a name with Japanese, blanks and quotes; and a sibling "lib two" whose
// name starts like it.
class TLibraryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        WriteGame(Lib() / "native.vrk", Shusaku);
        fs::copy_file(std::string(VRK_TEST_DATA) + "/record/scrambled-VRK3.vrk", Lib() / "scrambled.VRK");
        WriteGame(Lib() / "sub" / "deeper" / "japanese.sgf", Japanese);
        WriteBytes(Lib() / "broken.sgf", "this is not a game record");
        WriteBytes(Lib() / "notes.txt", "not a record, not indexed");
        WriteGame(Lib() / "日本 'quoted\" name.vrj", Shinfuseki);
        WriteGame(dir_ / "lib two" / "other.sgf", Sibling);
    }

    fs::path Lib() const { return dir_ / "lib"; }
    std::string DbPath() const { return (dir_ / TLibraryDb::FileName).string(); }

    TIndexSummary Index(TLibraryDb& db, const std::vector<std::string>& folders)
    {
        TLibraryIndexer indexer(db);
        return indexer.Index(folders);
    }

    // The file names of the games a query finds, in its order.
    std::vector<std::string> Names(const TLibraryDb& db, const TLibraryQuery& query)
    {
        std::vector<std::string> names;
        for (const TLibraryRow& r : FetchGames(db, SearchGames(db, query))) {
            names.push_back(fs::path(r.Path).filename().string());
        }
        return names;
    }

    TLibraryRow Row(const TLibraryDb& db, const std::string& name)
    {
        for (const TLibraryRow& r : FetchGames(db, SearchGames(db, TLibraryQuery()))) {
            if (fs::path(r.Path).filename() == name) {
                return r;
            }
        }
        ADD_FAILURE() << "no row for " << name;
        return TLibraryRow();
    }

    TLanguage english_{"English"};
    TScratchDir dir_;
};

TEST_F(TLibraryTest, IndexingAFolderGivesOneRowPerRecordFile)
{
    TLibraryDb db(DbPath());
    const TIndexSummary s = Index(db, {Lib().string()});
    EXPECT_EQ(s.Found, 5);
    EXPECT_EQ(s.Added, 5);
    EXPECT_EQ(s.Failed, 1);
    EXPECT_TRUE(s.Problems.empty());
    EXPECT_EQ(db.GameCount(), 5);

    const TLibraryRow native = Row(db, "native.vrk");
    EXPECT_EQ(native.Path, (Lib() / "native.vrk").string());
    EXPECT_EQ(native.Format, "vrk");
    EXPECT_EQ(native.Black, "Honinbo Shusaku");
    EXPECT_EQ(native.White, "Gennan Inseki");
    EXPECT_EQ(native.Date, "1846-09-11");
    EXPECT_EQ(native.Title, "Ear-reddening game");
    EXPECT_EQ(native.Winner, "B");
    EXPECT_EQ(native.Result, "Black won by resign");
    EXPECT_EQ(native.Moves, 127);
    EXPECT_EQ(native.BoardSize, 19);
    EXPECT_EQ(native.Position.size(), 361u);
    EXPECT_EQ(std::count(native.Position.begin(), native.Position.end(), 'X') > 0, true);

    // Japanese texts of an SGF file are kept as UTF-8.
    const TLibraryRow japanese = Row(db, "japanese.sgf");
    EXPECT_EQ(japanese.Black, "本因坊秀策");
    EXPECT_EQ(japanese.White, "井上幻庵因碩");
    EXPECT_EQ(japanese.Title, "御城碁");
    EXPECT_EQ(japanese.Format, "sgf");
    EXPECT_TRUE(japanese.Error.empty());

    // A scrambled record loads through the same reader as Open.
    const TLibraryRow scrambled = Row(db, "scrambled.VRK");
    EXPECT_TRUE(scrambled.Error.empty()) << scrambled.Error;
    EXPECT_GT(scrambled.Moves, 0);

    // A file that does not load is listed with its error.
    const TLibraryRow broken = Row(db, "broken.sgf");
    EXPECT_NE(broken.Error.find("broken.sgf"), std::string::npos) << broken.Error;

    EXPECT_EQ(Row(db, "日本 'quoted\" name.vrj").Black, "Go Seigen");
}

TEST_F(TLibraryTest, AnEmptyOrForeignNativeFileIsListedAsNotLoaded)
{
    // Not indexed as an empty game that a search would show as a record of nobody.
    const fs::path odd = dir_ / "odd";
    fs::create_directories(odd);
    WriteBytes(odd / "empty.vrk", "");
    WriteBytes(odd / "letter.vrk", "Dear friend,\r\nsee you at the go club.\r\n");
    TLibraryDb db(DbPath());
    const TIndexSummary s = Index(db, {odd.string()});
    EXPECT_EQ(s.Failed, 2);
    for (const char* name : {"empty.vrk", "letter.vrk"}) {
        const TLibraryRow row = Row(db, name);
        EXPECT_NE(row.Error.find("not a game record"), std::string::npos) << row.Error;
        EXPECT_TRUE(row.Black.empty());
    }
}

TEST_F(TLibraryTest, ReindexingReadsOnlyChangedFilesAndDropsGoneOnes)
{
    TLibraryDb db(DbPath());
    Index(db, {Lib().string()});
    TIndexSummary again = Index(db, {Lib().string()});
    EXPECT_EQ(again.Unchanged, 5);
    EXPECT_EQ(again.Added + again.Updated + again.Removed, 0);

    TGamePlan changed = Shusaku;
    changed.Black = "Changed Name";
    changed.Comment = "another comment";
    WriteGame(Lib() / "native.vrk", changed);
    WriteGame(Lib() / "sub" / "new.sgf", Sibling);
    fs::remove(Lib() / "broken.sgf");

    const TIndexSummary s = Index(db, {Lib().string()});
    EXPECT_EQ(s.Updated, 1);
    EXPECT_EQ(s.Added, 1);
    EXPECT_EQ(s.Removed, 1);
    EXPECT_EQ(s.Unchanged, 3);
    EXPECT_EQ(db.GameCount(), 5);

    TLibraryQuery byName;
    byName.Player = "Changed";
    EXPECT_EQ(Names(db, byName), std::vector<std::string>{"native.vrk"});
    // The old texts of a changed file are no longer found.
    TLibraryQuery oldName;
    oldName.Player = "Shusaku";
    EXPECT_TRUE(Names(db, oldName).empty());
    TLibraryQuery oldComment;
    oldComment.Text = "famous";
    EXPECT_TRUE(Names(db, oldComment).empty());
}

TEST_F(TLibraryTest, RemovingAFolderKeepsTheFolderWhoseNameStartsAlike)
{
    TLibraryDb db(DbPath());
    Index(db, {Lib().string(), (dir_ / "lib two").string()});
    EXPECT_EQ(db.GameCount(), 6);
    EXPECT_EQ(db.Folders().size(), 2u);
    EXPECT_EQ(db.RemoveFolder(Lib().string()), 5);
    EXPECT_EQ(db.GameCount(), 1);
    EXPECT_EQ(db.Folders(), std::vector<std::string>{(dir_ / "lib two").string()});

    // Re-indexing "lib two" does not drop rows of "lib" as gone, nor the other way round.
    Index(db, {Lib().string()});
    const TIndexSummary s = Index(db, {(dir_ / "lib two").string()});
    EXPECT_EQ(s.Removed, 0);
    EXPECT_EQ(db.GameCount(), 6);
}

struct TSearchCase {
    const char* Name;
    TLibraryQuery Query;
    std::set<std::string> Expected;
};

TLibraryQuery Q(const std::string& text, const std::string& player = "", const std::string& from = "",
                const std::string& to = "", TResultFilter result = TResultFilter::Any)
{
    TLibraryQuery q;
    q.Text = text;
    q.Player = player;
    q.From = from;
    q.To = to;
    q.Result = result;
    return q;
}

TEST_F(TLibraryTest, SearchFindsGamesByPlayerTextDateAndResult)
{
    const std::string quoted = "日本 'quoted\" name.vrj";
    const TSearchCase cases[] = {
        {"player, any letter case", Q("", "shusaku"), {"native.vrk"}},
        {"player, Japanese", Q("", "本因坊"), {"japanese.sgf"}},
        {"player, two characters", Q("", "秀策"), {"japanese.sgf"}},
        {"player is not the title", Q("", "Shinfuseki"), {}},
        {"word of a comment", Q("ear-reddening"), {"native.vrk"}},
        {"Japanese comment", Q("妙手"), {"japanese.sgf"}},
        {"every word must appear", Q("famous move"), {"native.vrk"}},
        {"words of two games", Q("famous Kitani"), {}},
        {"title", Q("shinfuseki"), {quoted}},
        {"event, place and names", Q("Sakata"), {"other.sgf"}},
        {"quote is literal", Q("\"ear"), {"native.vrk"}},
        {"percent is literal", Q("%"), {"native.vrk", quoted}},
        {"percent after digits", Q("100%"), {quoted}},
        {"underscore is no wildcard", Q("_"), {}},
        {"backslash is no escape", Q("\\%"), {}},
        {"SQL in the text", Q("x' OR 1=1 --"), {}},
        {"FTS syntax in the text", Q("Go OR NEAR(x) *"), {}},
        {"year range", Q("", "", "1846", "1853"), {"native.vrk", "japanese.sgf"}},
        {"month bound", Q("", "", "1846-10", ""), {"japanese.sgf", quoted, "other.sgf"}},
        {"day bound", Q("", "", "", "1846/9/11"), {"native.vrk"}},
        {"day before", Q("", "", "", "1846-09-10"), {}},
        {"white won", Q("", "", "", "", TResultFilter::WhiteWon), {"japanese.sgf"}},
        {"draw", Q("", "", "", "", TResultFilter::Draw), {quoted}},
        {"filters together", Q("game", "Honinbo", "1800", "1900", TResultFilter::BlackWon),
         {"native.vrk"}},
    };
    TLibraryDb db(DbPath());
    Index(db, {Lib().string(), (dir_ / "lib two").string()});
    for (const TSearchCase& c : cases) {
        const std::vector<std::string> found = Names(db, c.Query);
        EXPECT_EQ(std::set<std::string>(found.begin(), found.end()), c.Expected) << c.Name;
    }
}

TEST_F(TLibraryTest, TheServersRecordsAreIndexedWithTheNamesInTheirScript)
{
    const fs::path folder = dir_ / "servers";
    fs::create_directories(folder);
    // Tygem in EUC-KR, WBaduk, Pandanet; and a damaged Pandanet file.
    WriteBytes(folder / "korea.GIB",
               "\\HS\r\n\\[GAMEBLACKNAME=\xC8\xE6\xB5\xB9 (1)\\]\r\n"
               "\\[GAMEINFOMAIN=GRLT:3\\]\r\n\\[GAMEDATE=2015- 8-29-22-56-58\\]\r\n\\HE\r\n"
               "\\GS\r\nSTO 0 2 1 3 3\r\nSTO 0 3 2 15 15\r\n\\GE\r\n");
    WriteBytes(folder / "oro.ngf", "Rated game\n19\nLQC  9DP\nCYY  9DP\nsite\n0\n0\n6\n"
                                   "20170316 [09:37]\n5\nBlack wins by 0.5!\n1\nPMABBREER\n");
    WriteBytes(folder / "panda.ugi", "[Header]\nPlayerB=kaziwami,7d,,\n[Data]\nQP,B1,1,0\n");
    WriteBytes(folder / "broken.ugf", "[Header]\n[Data]\nQP,X1,1,0\n");
    TLibraryDb db(DbPath());
    const TIndexSummary s = Index(db, {folder.string()});
    EXPECT_EQ(s.Found, 4);
    EXPECT_EQ(s.Failed, 1);

    const TLibraryRow gib = Row(db, "korea.GIB");
    EXPECT_EQ(gib.Format, "gib");
    EXPECT_EQ(gib.Black, "흑돌");
    EXPECT_EQ(gib.Date, "2015-08-29");
    EXPECT_EQ(gib.Result, "Black won by resign");
    EXPECT_EQ(gib.Moves, 2);
    EXPECT_EQ(Row(db, "oro.ngf").White, "LQC");
    EXPECT_EQ(Row(db, "panda.ugi").Black, "kaziwami");
    EXPECT_NE(Row(db, "broken.ugf").Error.find("broken.ugf, line 3"), std::string::npos);
    EXPECT_EQ(Names(db, Q("", "흑돌")), std::vector<std::string>{"korea.GIB"});
}

TEST_F(TLibraryTest, EveryGameOfACollectionIsARowOfItsOwn)
{
    const fs::path folder = dir_ / "collections";
    fs::create_directories(folder);
    const std::string three =
        "(;GM[1]SZ[19]PB[Honinbo Shusaku]PW[Gennan Inseki]DT[1846-09-11];B[qd];W[dc])\n"
        "(;GM[1]SZ[19]PB[\xEC\x9D\xB4\xEC\x84\xB8\xEB\x8F\x8C]PW[Gu Li]DT[2014-01-26];B[pd])\n"
        "(;GM[2]SZ[8]PB[Chess])\n";
    WriteBytes(folder / "three.sgf", three);
    TLibraryDb db(DbPath());
    TIndexSummary s = Index(db, {folder.string()});
    EXPECT_EQ(s.Found, 1);
    EXPECT_EQ(s.Added, 3);
    EXPECT_EQ(s.Failed, 1);
    EXPECT_EQ(db.GameCount(), 3);
    std::vector<TLibraryRow> rows = FetchGames(db, SearchGames(db, Q("", "Gu Li")));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Game, 2);
    EXPECT_EQ(rows[0].Black, "이세돌");
    EXPECT_EQ(rows[0].Moves, 1);
    EXPECT_EQ(fs::path(rows[0].Path).filename(), "three.sgf");
    rows = FetchGames(db, SearchGames(db, Q("", "Shusaku")));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Game, 1);

    // The file changed to one game: the rows of the others go.
    WriteBytes(folder / "three.sgf", "(;GM[1]SZ[19]PB[Alone]DT[2020-01-01];B[aa];W[bb];B[cc])");
    fs::last_write_time(folder / "three.sgf",
                        fs::last_write_time(folder / "three.sgf") + std::chrono::seconds(5));
    s = Index(db, {folder.string()});
    EXPECT_EQ(db.GameCount(), 1);
    rows = FetchGames(db, SearchGames(db, TLibraryQuery()));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Black, "Alone");
}

TEST_F(TLibraryTest, AnIndexOfTheFirstLayoutIsMigratedWithItsRowsAsFirstGames)
{
    // The layout of version 1: one row per file, the path unique.
    const std::string path = DbPath();
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &raw), SQLITE_OK);
    const char* v1 =
        "CREATE TABLE folders(path TEXT PRIMARY KEY, indexed INTEGER NOT NULL DEFAULT 0);"
        "CREATE TABLE games(id INTEGER PRIMARY KEY, path TEXT NOT NULL UNIQUE, size INTEGER NOT "
        "NULL, mtime INTEGER NOT NULL, format TEXT NOT NULL, error TEXT NOT NULL DEFAULT '', title "
        "TEXT NOT NULL DEFAULT '', event TEXT NOT NULL DEFAULT '', place TEXT NOT NULL DEFAULT '', "
        "date TEXT NOT NULL DEFAULT '', black TEXT NOT NULL DEFAULT '', black_rank TEXT NOT NULL "
        "DEFAULT '', white TEXT NOT NULL DEFAULT '', white_rank TEXT NOT NULL DEFAULT '', handicap "
        "INTEGER NOT NULL DEFAULT 0, komi REAL NOT NULL DEFAULT 0, winner TEXT NOT NULL DEFAULT '', "
        "reason TEXT NOT NULL DEFAULT '', score REAL NOT NULL DEFAULT 0, result TEXT NOT NULL "
        "DEFAULT '', moves INTEGER NOT NULL DEFAULT 0, board_size INTEGER NOT NULL DEFAULT 19);"
        "CREATE TABLE positions(id INTEGER PRIMARY KEY, position TEXT NOT NULL);"
        "CREATE INDEX games_date ON games(date);"
        "CREATE TABLE game_text(rowid INTEGER PRIMARY KEY, black, white, title, event, place, comments);"
        "CREATE TRIGGER games_deleted AFTER DELETE ON games BEGIN DELETE FROM game_text WHERE "
        "rowid = old.id; DELETE FROM positions WHERE id = old.id; END;"
        "INSERT INTO games(id, path, size, mtime, format, black) VALUES (7, '/x/old.vrk', 1, 2, 'vrk', 'Old');"
        "INSERT INTO game_text(rowid, black) VALUES (7, 'Old');"
        "PRAGMA user_version = 1;";
    ASSERT_EQ(sqlite3_exec(raw, v1, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(raw);
    sqlite3_close(raw);

    TLibraryDb db(path);
    EXPECT_EQ(db.GameCount(), 1);
    std::vector<TLibraryRow> rows = FetchGames(db, SearchGames(db, Q("", "Old")));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Id, 7);
    EXPECT_EQ(rows[0].Game, 1);
    // A second game of the same file now has a row of its own.
    TLibraryGame second;
    second.Path = "/x/old.vrk";
    second.Game = 2;
    second.Format = "sgf";
    second.Black = "New";
    TLibraryGame first = second;
    first.Game = 1;
    first.Black = "Old";
    db.Store({first, second});
    EXPECT_EQ(db.GameCount(), 2);
    // Deleting the file's rows deletes their texts too.
    db.Remove({"/x/old.vrk"});
    EXPECT_EQ(db.GameCount(), 0);
    EXPECT_TRUE(FetchGames(db, SearchGames(db, Q("", "Old"))).empty());
}

TEST_F(TLibraryTest, SearchSortsByTheChosenColumn)
{
    TLibraryDb db(DbPath());
    Index(db, {Lib().string(), (dir_ / "lib two").string()});
    TLibraryQuery q = Q("", "", "1800");  // the games with a date
    q.SortColumn = lcDate;
    const std::vector<std::string> byDate = {"native.vrk", "japanese.sgf", "日本 'quoted\" name.vrj",
                                             "other.sgf"};
    EXPECT_EQ(Names(db, q), byDate);
    q.Descending = true;
    EXPECT_EQ(Names(db, q), std::vector<std::string>(byDate.rbegin(), byDate.rend()));
    q.SortColumn = lcMoves;
    q.Descending = false;
    EXPECT_EQ(Names(db, q), (std::vector<std::string>{"other.sgf", "日本 'quoted\" name.vrj",
                                                      "japanese.sgf", "native.vrk"}));
}

TEST(LibraryDate, BoundsOfPartialDates)
{
    struct {
        const char* Text;
        const char* First;  // empty: not a date
        const char* Last;
    } cases[] = {
        {"1846", "1846-01-01", "1846-12-31"}, {"1846-9", "1846-09-01", "1846-09-31"},
        {"1846/09/11", "1846-09-11", "1846-09-11"}, {"1846.9.1", "1846-09-01", "1846-09-01"},
        {"184", "", ""}, {"1846-13", "", ""}, {"1846-09-32", "", ""}, {"yesterday", "", ""},
        {"1846-", "", ""},
    };
    for (const auto& c : cases) {
        std::string first;
        std::string last;
        const bool ok = LibraryDateBound(c.Text, false, first);
        EXPECT_EQ(ok, *c.First != '\0') << c.Text;
        if (ok) {
            EXPECT_TRUE(LibraryDateBound(c.Text, true, last));
            EXPECT_EQ(first, c.First) << c.Text;
            EXPECT_EQ(last, c.Last) << c.Text;
        }
    }
}

// ---------------------------------------------------------------------------------------
// The index file

TEST_F(TLibraryTest, CancelledRunLeavesAConsistentIndexThatTheNextRunCompletes)
{
    TLibraryDb db(DbPath());
    TLibraryIndexer indexer(db);
    indexer.Threads = 1;
    indexer.BatchSize = 1;
    int lastDone = 0;
    indexer.OnProgress = [&](int done, int) {
        lastDone = done;
        if (done == 2) {
            indexer.Cancel();
        }
    };
    const TIndexSummary s = indexer.Index({Lib().string()});
    EXPECT_TRUE(s.Cancelled);
    EXPECT_EQ(db.GameCount(), lastDone);
    EXPECT_LT(db.GameCount(), 5);
    EXPECT_TRUE(db.Folders().empty());

    const TIndexSummary rest = Index(db, {Lib().string()});
    EXPECT_FALSE(rest.Cancelled);
    EXPECT_EQ(rest.Unchanged, lastDone);
    EXPECT_EQ(db.GameCount(), 5);
}

TEST_F(TLibraryTest, KilledRunLeavesThePreviousIndexUsable)
{
    {
        TLibraryDb db(DbPath());
        Index(db, {(dir_ / "lib two").string()});
    }
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // Dies in the middle of a run, as a killed process does: no destructor, no commit
        // of the open batch.
        TLibraryDb db(DbPath());
        TLibraryIndexer indexer(db);
        indexer.Threads = 1;
        indexer.BatchSize = 2;
        indexer.OnProgress = [](int done, int) {
            if (done >= 2) {
                ::_exit(9);
            }
        };
        indexer.Index({Lib().string()});
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 9);

    TLibraryDb db(DbPath());
    EXPECT_EQ(db.Notice(), "");
    EXPECT_EQ(Names(db, Q("", "Sakata")), std::vector<std::string>{"other.sgf"});
    EXPECT_EQ(db.GameCount(), 3);  // "lib two" and the first batch of "lib"
    const TIndexSummary s = Index(db, {Lib().string()});
    EXPECT_EQ(s.Unchanged, 2);
    EXPECT_EQ(db.GameCount(), 6);
}

struct TBadIndexCase {
    const char* Name;
    const char* Reason;  // part of the notice
    void (*Make)(const std::string& path);
};

void WriteGarbage(const std::string& path)
{
    WriteBytes(path, std::string(4096, 'x'));
}

void WriteNewerIndex(const std::string& path)
{
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE future(x); PRAGMA user_version = 99", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

void WriteDamagedIndex(const std::string& path)
{
    {
        TLibraryDb db(path);
    }
    // The header stays, the page of the table list is overwritten.
    std::string bytes = ReadBytes(path);
    ASSERT_GT(bytes.size(), 200u);
    std::fill(bytes.begin() + 100, bytes.end(), '\xff');
    WriteBytes(path, bytes);
}

TEST_F(TLibraryTest, UnusableIndexIsMovedAsideAndANewOneBuilt)
{
    const TBadIndexCase cases[] = {
        {"not a database", "damaged", WriteGarbage},
        {"newer layout", "newer version", WriteNewerIndex},
        {"damaged table list", "damaged", WriteDamagedIndex},
    };
    for (const TBadIndexCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string path = (dir_ / (std::string(c.Name) + ".db")).string();
        c.Make(path);
        const std::string old = ReadBytes(path);

        TLibraryDb db(path);
        EXPECT_NE(db.Notice().find("'" + path + "'"), std::string::npos) << db.Notice();
        EXPECT_NE(db.Notice().find(c.Reason), std::string::npos) << db.Notice();
        // The old file is kept beside, as it was.
        std::vector<fs::path> aside;
        for (const auto& entry : fs::directory_iterator(dir_.Path())) {
            if (entry.path().filename().string().rfind(std::string(c.Name) + ".db.broken-", 0) == 0 &&
                entry.path().extension() != ".db-wal") {
                aside.push_back(entry.path());
            }
        }
        ASSERT_GE(aside.size(), 1u);
        EXPECT_TRUE(ReadBytes(aside.front()) == old) << "the old file changed";
        // The new index works.
        EXPECT_EQ(Index(db, {(dir_ / "lib two").string()}).Added, 1);
        EXPECT_EQ(db.GameCount(), 1);
    }
}

class TPlantedLinkTest : public ::testing::TestWithParam<const char*> {};

TEST_P(TPlantedLinkTest, IndexIsNotOpenedThroughASymbolicLink)
{
    TScratchDir dir;
    const std::string path = (dir / "library.db").string();
    const fs::path victim = dir / "victim";
    WriteBytes(victim, "must stay as it is");
    fs::create_symlink(victim, path + GetParam());
    try {
        TLibraryDb db(path);
        ADD_FAILURE() << "opened";
    } catch (const TLibraryError& e) {
        EXPECT_NE(std::string(e.what()).find(path + GetParam()), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("symbolic link"), std::string::npos) << e.what();
    }
    EXPECT_EQ(ReadBytes(victim), "must stay as it is");
    EXPECT_TRUE(fs::is_symlink(path + GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Companions, TPlantedLinkTest,
                         ::testing::Values("", "-wal", "-shm", "-journal"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             const std::string s = info.param;
                             return s.empty() ? std::string("Database") : std::string(s.substr(1));
                         });

}  // namespace

// Case folding as the search uses it: one character for one, any script.
TEST(TextFold, FoldsEveryScriptOneCharacterForOne)
{
    struct TCase {
        const char* Text;
        const char* Folded;
    };
    const TCase cases[] = {
        {"ABC xyz", "abc xyz"},
        {"ÉLAN Été", "élan été"},
        {"ΣΟΦΟΣ σοφος ς", "σοφοσ σοφοσ σ"},
        {"ПЁТР", "пётр"},
        {"\xE2\x84\xAA", "k"},      // the Kelvin sign
        {"ẞ ß", "ß ß"},            // the capital sharp s, simple folding keeps one character
        {"本因坊", "本因坊"},        // no case
        {"a\xFF\xC3", "a\xFF\xC3"},  // bytes that are not UTF-8 stay
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(FoldCase(c.Text), c.Folded) << c.Text;
    }
}

// The row by row test folds a text a piece at a time: a word across the end of a piece, a
// character of several bytes there, a capital that folds into the word, the last bytes.
TEST(TextFold, FoldedContainsFindsAWordAcrossThePiecesOfALongText)
{
    const std::string filler(254, '.');
    struct TCase {
        std::string Text;
        const char* Word;
        bool Found;
    };
    const TCase cases[] = {
        {filler + "KO" + filler, "ko", true},                 // the word ends the first piece
        {filler + ".K" + "O" + filler, "ko", true},           // across the end of the piece
        {filler + "\xC3\x89LAN", "élan", true},               // "É" on the piece's end
        {filler + "x\xE2\x84\xAAo", "ko", true},               // the Kelvin sign
        {filler + filler + filler + "end", "end", true},      // in the last piece
        {filler + filler + filler + "en", "end", false},
        {"", "", true},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(FoldedContains(c.Text, c.Word), c.Found) << c.Word << " in " << c.Text.size() << " bytes";
        EXPECT_EQ(FoldCase(c.Text).find(c.Word) != std::string::npos, c.Found) << c.Word;
    }
}

// A word of most games takes another way than a word of few (the games read in order and
// the matching ones kept, or the matching ones sorted): both give the games of a replay of
// the query, in its order, with the other filters and by a column without an index.
TEST(LibrarySearchWays, CommonAndRareWordsGiveTheGamesInTheQueryOrder)
{
    TScratchDir dir;
    TLibraryDb db((dir / "library.db").string());
    std::vector<TLibraryGame> games;
    for (int i = 0; i < 3000; ++i) {
        TLibraryGame g;
        g.Path = "/games/" + std::to_string(i) + ".vrk";
        g.Format = "vrk";
        g.Date = std::to_string(1900 + (i * 37) % 100) + "-01-01";
        g.Title = "Game " + std::to_string((i * 7919) % 3000);
        g.Winner = i % 3 == 0 ? "B" : "W";
        g.Comments = std::string(i % 10 != 0 ? "a common word" : "") + (i % 97 == 0 ? " rare one" : "");
        games.push_back(g);
    }
    db.Store(games);
    // The paths of the games the query means, in its order: by the column, then by id.
    auto expected = [&games](const std::string& word, const std::string& from, TResultFilter result,
                             TLibraryColumn column) {
        std::vector<size_t> chosen;
        for (size_t i = 0; i < games.size(); ++i) {
            const TLibraryGame& g = games[i];
            if (g.Comments.find(word) != std::string::npos && (from.empty() || g.Date >= from) &&
                (result != TResultFilter::BlackWon || g.Winner == "B")) {
                chosen.push_back(i);
            }
        }
        std::stable_sort(chosen.begin(), chosen.end(), [&](size_t a, size_t b) {
            return column == lcTitle ? games[a].Title < games[b].Title : games[a].Date < games[b].Date;
        });
        std::vector<std::string> paths;
        for (size_t i : chosen) {
            paths.push_back(games[i].Path);
        }
        return paths;
    };
    auto found = [&db](const TLibraryQuery& q) {
        std::vector<std::string> paths;
        for (const TLibraryRow& r : FetchGames(db, SearchGames(db, q))) {
            paths.push_back(r.Path);
        }
        return paths;
    };
    for (const char* word : {"common", "rare"}) {
        for (TLibraryColumn column : {lcDate, lcTitle}) {
            TLibraryQuery q;
            q.Text = word;
            q.SortColumn = column;
            EXPECT_EQ(found(q), expected(word, "", TResultFilter::Any, column)) << word << " " << column;
            q.From = "1950";
            q.Result = TResultFilter::BlackWon;
            EXPECT_EQ(found(q), expected(word, "1950", TResultFilter::BlackWon, column)) << word << " " << column;
        }
    }
}
