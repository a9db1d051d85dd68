// The tables of the position index and their upkeep after indexing.
#include "library/PositionIndex.h"

#include <algorithm>
#include <tuple>

#include "library/GamePositions.h"
#include "library/LibraryDb.h"

namespace {

// The moves of every game beside its row; the hash of every distinct position of a game at
// the first move that reached it (WITHOUT ROWID: the key is the whole row, no second tree);
// the moves of hashed games that were dropped, until their hashes are deleted; a counter of
// changes to the moves.
constexpr char PositionSchema[] = R"sql(
CREATE TABLE IF NOT EXISTS game_moves(
    id INTEGER PRIMARY KEY,
    moves BLOB NOT NULL,
    hashed INTEGER NOT NULL DEFAULT 0);
CREATE INDEX IF NOT EXISTS game_moves_unhashed ON game_moves(id) WHERE hashed = 0;
CREATE TABLE IF NOT EXISTS position_hashes(
    hash INTEGER NOT NULL,
    game INTEGER NOT NULL,
    move INTEGER NOT NULL,
    PRIMARY KEY(hash, game)) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS position_dropped(game INTEGER NOT NULL, moves BLOB NOT NULL);
CREATE TABLE IF NOT EXISTS position_meta(generation INTEGER NOT NULL);
INSERT INTO position_meta(generation) SELECT 0 WHERE NOT EXISTS (SELECT 1 FROM position_meta);
CREATE TRIGGER IF NOT EXISTS game_moves_of_deleted_game AFTER DELETE ON games BEGIN
    INSERT INTO position_dropped(game, moves)
        SELECT id, moves FROM game_moves WHERE id = old.id AND hashed = 1;
    DELETE FROM game_moves WHERE id = old.id;
END;
CREATE TRIGGER IF NOT EXISTS game_moves_added AFTER INSERT ON game_moves BEGIN
    UPDATE position_meta SET generation = generation + 1;
END;
CREATE TRIGGER IF NOT EXISTS game_moves_removed AFTER DELETE ON game_moves BEGIN
    UPDATE position_meta SET generation = generation + 1;
END;
)sql";

constexpr char PositionObjects[] =
    "SELECT count(*) FROM sqlite_master WHERE name IN ('game_moves', 'game_moves_unhashed', "
    "'position_hashes', 'position_dropped', 'position_meta', 'game_moves_of_deleted_game', "
    "'game_moves_added', 'game_moves_removed')";
constexpr int PositionObjectCount = 8;

// Games hashed in one transaction: large, since every transaction rewrites the pages of the
// hash table it touches, and sorted rows touch each page once.
constexpr int HashBatch = 16384;
constexpr int DroppedBatch = 2048;
constexpr int RowsPerInsert = 256;

struct THashRow {
    std::int64_t Hash;
    std::int64_t Game;
    int Move;
    bool operator<(const THashRow& o) const
    {
        return std::tie(Hash, Game, Move) < std::tie(o.Hash, o.Game, o.Move);
    }
};

// The rows of a game's positions: its hashes with the move number that first reached each.
void AddRows(std::int64_t game, const std::string& data, std::vector<THashRow>& rows)
{
    TGameMoves moves;
    if (!DecodeGameMoves(data, moves)) {
        return;
    }
    ForEachPositionHash(moves, [&](int index, std::uint64_t hash) {
        const int move = index < 0 ? 0 : moves.Number(static_cast<size_t>(index));
        rows.push_back(THashRow{static_cast<std::int64_t>(hash), game, move});
    });
}

// Deletes the hashes of dropped games; true when some were left for another round.
bool DeleteDropped(sqlite3* db)
{
    TSqlTransaction transaction(db);
    TSqlStatement list(db, "SELECT rowid, game, moves FROM position_dropped LIMIT ?1");
    list.Bind(1, DroppedBatch);
    TSqlStatement drop(db, "DELETE FROM position_hashes WHERE hash = ?1 AND game = ?2 AND move = ?3");
    TSqlStatement done(db, "DELETE FROM position_dropped WHERE rowid = ?1");
    std::vector<THashRow> rows;
    std::vector<std::int64_t> entries;
    while (list.Step()) {
        entries.push_back(list.Int64(0));
        AddRows(list.Int64(1), list.Blob(2), rows);
    }
    std::sort(rows.begin(), rows.end());
    for (const THashRow& r : rows) {
        drop.Reset();
        drop.Bind(1, r.Hash).Bind(2, r.Game).Bind(3, r.Move).Run();
    }
    for (std::int64_t entry : entries) {
        done.Reset();
        done.Bind(1, entry).Run();
    }
    transaction.Commit();
    return entries.size() == static_cast<size_t>(DroppedBatch);
}

// Hashes a batch of games not hashed yet; the number hashed.
int HashSome(sqlite3* db)
{
    TSqlTransaction transaction(db);
    TSqlStatement list(db, "SELECT id, moves FROM game_moves WHERE hashed = 0 ORDER BY id LIMIT ?1");
    list.Bind(1, HashBatch);
    std::vector<THashRow> rows;
    std::vector<std::int64_t> games;
    while (list.Step()) {
        games.push_back(list.Int64(0));
        AddRows(games.back(), list.Blob(1), rows);
    }
    std::sort(rows.begin(), rows.end());
    // A position that comes again in a game (after a pass) keeps its first move.
    rows.erase(std::unique(rows.begin(), rows.end(),
                           [](const THashRow& a, const THashRow& b) { return a.Hash == b.Hash && a.Game == b.Game; }),
               rows.end());
    // Many rows a statement: the cost of a row is then its place in the tree, not the
    // statement's round trip.
    std::string many = "INSERT OR IGNORE INTO position_hashes(hash, game, move) VALUES ";
    for (int i = 0; i < RowsPerInsert; ++i) {
        many += i == 0 ? "(?, ?, ?)" : ", (?, ?, ?)";
    }
    TSqlStatement insertMany(db, many);
    TSqlStatement insertOne(db, "INSERT OR IGNORE INTO position_hashes(hash, game, move) VALUES (?1, ?2, ?3)");
    size_t at = 0;
    for (; at + RowsPerInsert <= rows.size(); at += RowsPerInsert) {
        insertMany.Reset();
        for (int i = 0; i < RowsPerInsert; ++i) {
            const THashRow& r = rows[at + static_cast<size_t>(i)];
            insertMany.Bind(3 * i + 1, r.Hash).Bind(3 * i + 2, r.Game).Bind(3 * i + 3, r.Move);
        }
        insertMany.Run();
    }
    for (; at < rows.size(); ++at) {
        insertOne.Reset();
        insertOne.Bind(1, rows[at].Hash).Bind(2, rows[at].Game).Bind(3, rows[at].Move).Run();
    }
    TSqlStatement mark(db, "UPDATE game_moves SET hashed = 1 WHERE id = ?1");
    for (std::int64_t game : games) {
        mark.Reset();
        mark.Bind(1, game).Run();
    }
    transaction.Commit();
    return static_cast<int>(games.size());
}

}  // namespace

void PreparePositionTables(sqlite3* db)
{
    {
        TSqlStatement q(db, PositionObjects);
        if (q.Step() && q.Int(0) == PositionObjectCount) {
            return;
        }
    }
    TSqlTransaction transaction(db);
    ExecSql(db, PositionSchema);
    transaction.Commit();
}

int UpdatePositionIndex(TLibraryDb& db, const std::atomic<bool>* cancel)
{
    sqlite3* h = db.Handle();
    auto cancelled = [cancel] { return cancel != nullptr && cancel->load(); };
    while (!cancelled() && DeleteDropped(h)) {
    }
    int hashed = 0;
    while (!cancelled()) {
        const int n = HashSome(h);
        hashed += n;
        if (n < HashBatch) {
            break;
        }
    }
    return hashed;
}

std::vector<std::string> PathsWithoutMoves(const TLibraryDb& db, const std::string& folder)
{
    std::string low;
    std::string high;
    TLibraryDb::FolderRange(folder, low, high);
    TSqlStatement q(db.Handle(),
                    "SELECT path FROM games g WHERE path >= ?1 AND path < ?2 AND error = '' AND "
                    "NOT EXISTS (SELECT 1 FROM game_moves m WHERE m.id = g.id)");
    q.Bind(1, low).Bind(2, high);
    std::vector<std::string> paths;
    while (q.Step()) {
        paths.push_back(q.Text(0));
    }
    return paths;
}

std::int64_t PositionGeneration(const TLibraryDb& db)
{
    TSqlStatement q(db.Handle(), "SELECT generation FROM position_meta");
    return q.Step() ? q.Int64(0) : 0;
}
