// Opening, creating and migrating the library's index, and the writes of the indexer.
#include "library/LibraryDb.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string_view>
#include <thread>

#include "library/TextFold.h"

#include "library/PositionIndex.h"

namespace {

constexpr int BusyTimeoutMs = 10000;

// The columns of a game row after the id, in the order of the inserts.
constexpr char GameColumns[] =
    "path, size, mtime, format, error, title, event, place, date, black, black_rank, white, "
    "white_rank, handicap, komi, winner, reason, score, result, moves, board_size, game";

// The texts searched by words: the same column names in the FTS5 table and in the plain
// table that stands in for it without FTS5, so that one query reads both.
constexpr char TextColumns[] = "black, white, title, event, place, comments";

// Layout 1: the games, their final positions (apart, so that scans of the games stay
// short), their searchable texts (game_text, made in Migrate), the folders indexed. A game's
// position and texts go with it.
constexpr char SchemaV1[] = R"sql(
CREATE TABLE folders(path TEXT PRIMARY KEY, indexed INTEGER NOT NULL DEFAULT 0);
CREATE TABLE games(
    id INTEGER PRIMARY KEY,
    path TEXT NOT NULL UNIQUE,
    size INTEGER NOT NULL,
    mtime INTEGER NOT NULL,
    format TEXT NOT NULL,
    error TEXT NOT NULL DEFAULT '',
    title TEXT NOT NULL DEFAULT '',
    event TEXT NOT NULL DEFAULT '',
    place TEXT NOT NULL DEFAULT '',
    date TEXT NOT NULL DEFAULT '',
    black TEXT NOT NULL DEFAULT '',
    black_rank TEXT NOT NULL DEFAULT '',
    white TEXT NOT NULL DEFAULT '',
    white_rank TEXT NOT NULL DEFAULT '',
    handicap INTEGER NOT NULL DEFAULT 0,
    komi REAL NOT NULL DEFAULT 0,
    winner TEXT NOT NULL DEFAULT '',
    reason TEXT NOT NULL DEFAULT '',
    score REAL NOT NULL DEFAULT 0,
    result TEXT NOT NULL DEFAULT '',
    moves INTEGER NOT NULL DEFAULT 0,
    board_size INTEGER NOT NULL DEFAULT 19);
CREATE TABLE positions(id INTEGER PRIMARY KEY, position TEXT NOT NULL);
CREATE INDEX games_date ON games(date);
CREATE INDEX games_black ON games(black COLLATE NOCASE);
CREATE INDEX games_white ON games(white COLLATE NOCASE);
)sql";

// Layout 2: one row per game of a file (a collection holds many), numbered from 1 in the
// file; the path and the number together are unique. The rows of layout 1 keep their ids
// and become game 1 of their file.
constexpr char MigrateV1ToV2[] = R"sql(
CREATE TABLE games_v2(
    id INTEGER PRIMARY KEY,
    path TEXT NOT NULL,
    game INTEGER NOT NULL DEFAULT 1,
    size INTEGER NOT NULL,
    mtime INTEGER NOT NULL,
    format TEXT NOT NULL,
    error TEXT NOT NULL DEFAULT '',
    title TEXT NOT NULL DEFAULT '',
    event TEXT NOT NULL DEFAULT '',
    place TEXT NOT NULL DEFAULT '',
    date TEXT NOT NULL DEFAULT '',
    black TEXT NOT NULL DEFAULT '',
    black_rank TEXT NOT NULL DEFAULT '',
    white TEXT NOT NULL DEFAULT '',
    white_rank TEXT NOT NULL DEFAULT '',
    handicap INTEGER NOT NULL DEFAULT 0,
    komi REAL NOT NULL DEFAULT 0,
    winner TEXT NOT NULL DEFAULT '',
    reason TEXT NOT NULL DEFAULT '',
    score REAL NOT NULL DEFAULT 0,
    result TEXT NOT NULL DEFAULT '',
    moves INTEGER NOT NULL DEFAULT 0,
    board_size INTEGER NOT NULL DEFAULT 19,
    UNIQUE(path, game));
INSERT INTO games_v2(id, path, game, size, mtime, format, error, title, event, place, date,
    black, black_rank, white, white_rank, handicap, komi, winner, reason, score, result, moves,
    board_size)
SELECT id, path, 1, size, mtime, format, error, title, event, place, date, black, black_rank,
    white, white_rank, handicap, komi, winner, reason, score, result, moves, board_size
FROM games;
DROP TABLE games;
ALTER TABLE games_v2 RENAME TO games;
CREATE INDEX games_date ON games(date);
CREATE INDEX games_black ON games(black COLLATE NOCASE);
CREATE INDEX games_white ON games(white COLLATE NOCASE);
CREATE TRIGGER games_deleted AFTER DELETE ON games BEGIN
    DELETE FROM game_text WHERE rowid = old.id;
    DELETE FROM positions WHERE id = old.id; END;
)sql";

// Thrown by PrepareSchema for a layout newer than this build's.
struct TNewerSchema {
    int Version;
};

bool IsLink(const std::string& path)
{
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

bool Exists(const std::string& path)
{
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

std::string Stamp()
{
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &tm);
    return text;
}

// folded_contains(text, word): 1 when text, with its letter case folded, holds word (folded
// by the caller already), else 0. The search's test for words shorter than a trigram, so
// that they are found in any case as the trigram index finds longer ones.
void FoldedContainsFunction(sqlite3_context* context, int, sqlite3_value** values)
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(values[0]));
    const auto* word = reinterpret_cast<const char*>(sqlite3_value_text(values[1]));
    if (text == nullptr || word == nullptr) {
        sqlite3_result_int(context, 0);
        return;
    }
    const std::string_view w(word, static_cast<size_t>(sqlite3_value_bytes(values[1])));
    sqlite3_result_int(context,
                       ::FoldedContains(std::string_view(text, static_cast<size_t>(sqlite3_value_bytes(values[0]))), w));
}

// "cannot open the library index": the index at path, for SQLite's reason.
TLibraryError CannotOpen(const std::string& path, const TLibraryError& e)
{
    return TLibraryError(
        TMessage(VRK_MESSAGE("Messages", "cannot open the library index '%1': %2"),
                 {path, e.what()}),
        e.Code);
}

}  // namespace

std::string LibraryIndexPath(const std::string& dataFolder)
{
    return dataFolder + TLibraryDb::FileName;
}

void CheckNoLinks(const std::string& path)
{
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        const std::string name = path + suffix;
        if (IsLink(name)) {
            throw TLibraryError(TMessage(
                VRK_MESSAGE("Messages", "the library index '%1' is a symbolic link; it is not "
                                        "opened, so that nothing is written through it"),
                {name}));
        }
    }
}

TLibraryDb::TLibraryDb(const std::string& path) : path_(path)
{
    CheckNoLinks(path_);
    try {
        Open();
        PrepareSchema();
        return;
    } catch (const TNewerSchema& newer) {
        MoveAside(Newer, std::to_string(newer.Version));
    } catch (const TLibraryError& e) {
        if (e.Code != SQLITE_CORRUPT && e.Code != SQLITE_NOTADB) {
            Close();
            throw CannotOpen(path_, e);
        }
        MoveAside(Damaged, e.what());
    }
    try {
        Open();
        PrepareSchema();
    } catch (const TNewerSchema&) {
        Close();
        throw TLibraryError(
            TMessage(VRK_MESSAGE("Messages", "cannot open the library index '%1'"), {path_}));
    } catch (const TLibraryError& e) {
        Close();
        throw CannotOpen(path_, e);
    }
}

TLibraryDb::~TLibraryDb()
{
    Close();
}

void TLibraryDb::Open()
{
    Close();
    // NOFOLLOW refuses a link at the database path that appeared after the check above.
    const int flags =
        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW | SQLITE_OPEN_FULLMUTEX;
    const int rc = sqlite3_open_v2(path_.c_str(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        const std::string message = db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        Close();
        throw TLibraryError(message, rc & 0xff);
    }
    sqlite3_busy_timeout(db_, BusyTimeoutMs);
    sqlite3_extended_result_codes(db_, 0);
    const int made = sqlite3_create_function_v2(
        db_, "folded_contains", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
        FoldedContainsFunction, nullptr, nullptr, nullptr);
    if (made != SQLITE_OK) {
        const std::string message = sqlite3_errmsg(db_);
        Close();
        throw TLibraryError(message, made & 0xff);
    }
}

void TLibraryDb::Close()
{
    if (db_ != nullptr) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
}

void TLibraryDb::PrepareSchema()
{
    // Several programs may open a missing index at once (the editor and scripts): SQLite's
    // busy timeout covers most of the waiting, but some steps (changing the journal mode,
    // a reader that must become a writer) report "locked" at once rather than risk a
    // deadlock. Such a step is tried again, from the start, until the same timeout.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(BusyTimeoutMs);
    for (;;) {
        try {
            PrepareSchemaOnce();
            return;
        } catch (const TLibraryError& e) {
            if (e.Code != SQLITE_BUSY || std::chrono::steady_clock::now() >= deadline) {
                throw;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

int TLibraryDb::SchemaVersionOfFile() const
{
    int version = 0;
    TSqlStatement q(db_, "PRAGMA user_version");
    if (q.Step()) {
        version = q.Int(0);
    }
    return version;
}

void TLibraryDb::PrepareSchemaOnce()
{
    int version = SchemaVersionOfFile();
    {
        // Reading the table list finds a damaged first page before any work is done.
        TSqlStatement tables(db_, "SELECT count(*) FROM sqlite_master");
        tables.Run();
    }
    if (version > SchemaVersion) {
        Close();
        throw TNewerSchema{version};
    }
    // Only now that the file is known to be ours is its journal mode changed.
    ExecSql(db_, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL");
    // Pages read through a mapping of the file rather than copied by a system call each:
    // a position search reads the rows of thousands of games scattered through the file.
    ExecSql(db_, "PRAGMA mmap_size = 1073741824");
    if (version < SchemaVersion) {
        TSqlTransaction transaction(db_);
        // Another program may have made or migrated the layout since it was read above:
        // the version read again inside the write transaction is the one to go on from.
        version = SchemaVersionOfFile();
        if (version > SchemaVersion) {
            Close();
            throw TNewerSchema{version};
        }
        if (version < SchemaVersion) {
            Migrate(version);
        }
        transaction.Commit();
    }
    PreparePositionTables(db_);
    TSqlStatement kind(db_, "SELECT sql FROM sqlite_master WHERE name = 'game_text'");
    fullText_ = kind.Step() && kind.Text(0).find("fts5") != std::string::npos;
}

void TLibraryDb::Migrate(int from)
{
    if (from == 0) {
        ExecSql(db_, SchemaV1);
        try {
            ExecSql(db_, std::string("CREATE VIRTUAL TABLE game_text USING fts5(") + TextColumns +
                             ", tokenize = 'trigram')");
        } catch (const TLibraryError&) {
            // No FTS5 (or no trigram tokenizer) in this SQLite: a plain table with the same
            // columns, read row by row.
            ExecSql(db_, std::string("CREATE TABLE game_text(rowid INTEGER PRIMARY KEY, ") +
                             TextColumns + ")");
        }
        ExecSql(db_,
                "CREATE TRIGGER games_deleted AFTER DELETE ON games BEGIN "
                "DELETE FROM game_text WHERE rowid = old.id; "
                "DELETE FROM positions WHERE id = old.id; END");
        from = 1;
    }
    if (from == 1) {
        // The triggers of the position index go with the old table; PreparePositionTables
        // makes them again.
        ExecSql(db_, MigrateV1ToV2);
        from = 2;
    }
    // Later layouts add their steps here: if (from == 2) { ...; from = 3; }
    ExecSql(db_, "PRAGMA user_version = " + std::to_string(SchemaVersion));
}

void TLibraryDb::MoveAside(TAsideReason reason, const std::string& detail)
{
    Close();
    std::string aside = path_ + ".broken-" + Stamp();
    for (int n = 2; Exists(aside); ++n) {
        aside = path_ + ".broken-" + Stamp() + "-" + std::to_string(n);
    }
    if (std::rename(path_.c_str(), aside.c_str()) != 0) {
        throw TLibraryError(TMessage(
            VRK_MESSAGE("Messages", "the library index '%1' is not usable and cannot be moved "
                                    "aside: %2"),
            {path_, std::strerror(errno)}));
    }
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        const std::string companion = path_ + suffix;
        if (Exists(companion)) {
            std::rename(companion.c_str(), (aside + suffix).c_str());
        }
    }
    notice_ = TMessage(reason == Damaged
                           ? VRK_MESSAGE("Messages", "The library index '%1' was moved to '%2' "
                                                     "because it is damaged (%3); a new index is "
                                                     "built.")
                           : VRK_MESSAGE("Messages", "The library index '%1' was moved to '%2' "
                                                     "because it was made by a newer version of "
                                                     "the program (layout %3); a new index is "
                                                     "built."),
                       {path_, aside, detail}, TMessage::Note);
}

void TLibraryDb::FolderRange(const std::string& folder, std::string& low, std::string& high)
{
    std::string base = folder;
    while (base.size() > 1 && base.back() == '/') {
        base.pop_back();
    }
    if (base == "/") {
        base.clear();
    }
    // '0' is the byte after '/', so [base/, base0) holds exactly the paths below base.
    low = base + "/";
    high = base + "0";
}

std::unordered_map<std::string, TFileStamp> TLibraryDb::Stamps(const std::string& folder) const
{
    std::string low;
    std::string high;
    FolderRange(folder, low, high);
    std::unordered_map<std::string, TFileStamp> stamps;
    TSqlStatement q(db_, "SELECT path, size, mtime FROM games WHERE path >= ?1 AND path < ?2");
    q.Bind(1, low).Bind(2, high);
    while (q.Step()) {
        stamps[q.Text(0)] = TFileStamp{q.Int64(1), q.Int64(2)};
    }
    return stamps;
}

void TLibraryDb::Store(const std::vector<TLibraryGame>& games)
{
    if (games.empty()) {
        return;
    }
    TSqlTransaction transaction(db_);
    // The games of a file come in order, the first first: it replaces every row of the
    // file, so that a file that now holds fewer games keeps no rows of the others.
    TSqlStatement dropFile(db_, "DELETE FROM games WHERE path = ?1");
    TSqlStatement insert(db_, std::string("INSERT INTO games(") + GameColumns +
                                  ") VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, "
                                  "?13, ?14, ?15, ?16, ?17, ?18, ?19, ?20, ?21, ?22)");
    TSqlStatement insertPosition(db_, "INSERT INTO positions(id, position) VALUES (?1, ?2)");
    TSqlStatement insertMoves(db_, "INSERT INTO game_moves(id, moves) VALUES (?1, ?2)");
    TSqlStatement insertText(db_, std::string("INSERT INTO game_text(rowid, ") + TextColumns +
                                      ") VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
    for (const TLibraryGame& g : games) {
        if (g.Game <= 1) {
            dropFile.Reset();
            dropFile.Bind(1, g.Path).Run();
        }
        insert.Reset();
        insert.Bind(1, g.Path).Bind(2, g.Size).Bind(3, g.MTime).Bind(4, g.Format);
        insert.Bind(5, g.Error).Bind(6, g.Title).Bind(7, g.Event).Bind(8, g.Place);
        insert.Bind(9, g.Date).Bind(10, g.Black).Bind(11, g.BlackRank).Bind(12, g.White);
        insert.Bind(13, g.WhiteRank).Bind(14, g.Handicap).Bind(15, g.Komi).Bind(16, g.Winner);
        insert.Bind(17, g.Reason).Bind(18, g.Score).Bind(19, g.Result).Bind(20, g.Moves);
        insert.Bind(21, g.BoardSize).Bind(22, g.Game);
        insert.Run();
        const auto id = static_cast<std::int64_t>(sqlite3_last_insert_rowid(db_));
        if (!g.Position.empty()) {
            insertPosition.Reset();
            insertPosition.Bind(1, id).Bind(2, g.Position).Run();
        }
        if (g.Error.empty()) {
            insertMoves.Reset();
            insertMoves.Bind(1, id).BindBlob(2, g.MoveData).Run();
            insertText.Reset();
            insertText.Bind(1, id);
            insertText.Bind(2, g.Black).Bind(3, g.White).Bind(4, g.Title).Bind(5, g.Event);
            insertText.Bind(6, g.Place).Bind(7, g.Comments);
            insertText.Run();
        }
    }
    transaction.Commit();
}

void TLibraryDb::Remove(const std::vector<std::string>& paths)
{
    if (paths.empty()) {
        return;
    }
    TSqlTransaction transaction(db_);
    TSqlStatement dropGame(db_, "DELETE FROM games WHERE path = ?1");
    for (const std::string& path : paths) {
        dropGame.Reset();
        dropGame.Bind(1, path).Run();
    }
    transaction.Commit();
}

int TLibraryDb::RemoveFolder(const std::string& folder)
{
    std::string low;
    std::string high;
    FolderRange(folder, low, high);
    TSqlTransaction transaction(db_);
    TSqlStatement dropGames(db_, "DELETE FROM games WHERE path >= ?1 AND path < ?2");
    dropGames.Bind(1, low).Bind(2, high).Run();
    const int removed = sqlite3_changes(db_);
    TSqlStatement dropFolder(db_, "DELETE FROM folders WHERE path = ?1");
    dropFolder.Bind(1, low.substr(0, low.size() - 1)).Run();
    transaction.Commit();
    return removed;
}

void TLibraryDb::NoteFolder(const std::string& folder)
{
    TSqlStatement q(db_,
                    "INSERT INTO folders(path, indexed) VALUES (?1, ?2) "
                    "ON CONFLICT(path) DO UPDATE SET indexed = excluded.indexed");
    q.Bind(1, folder).Bind(2, static_cast<std::int64_t>(std::time(nullptr))).Run();
}

std::vector<std::string> TLibraryDb::Folders() const
{
    std::vector<std::string> folders;
    TSqlStatement q(db_, "SELECT path FROM folders ORDER BY path");
    while (q.Step()) {
        folders.push_back(q.Text(0));
    }
    return folders;
}

int TLibraryDb::GameCount() const
{
    TSqlStatement q(db_, "SELECT count(*) FROM games");
    return q.Step() ? q.Int(0) : 0;
}
