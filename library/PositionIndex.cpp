// The tables of the position index and their upkeep after indexing.
#include "library/PositionIndex.h"

#include <algorithm>
#include <atomic>
#include <iterator>
#include <string_view>
#include <thread>
#include <tuple>

#include "library/GamePositions.h"
#include "library/LibraryDb.h"

namespace {

// The moves of every game beside its row; the entries of the positions of the hashed games
// in parts (below); the games of hashed games that were dropped, until their entries are
// deleted; a counter of changes to the moves.
constexpr char PositionSchema[] = R"sql(
CREATE TABLE IF NOT EXISTS game_moves(
    id INTEGER PRIMARY KEY,
    moves BLOB NOT NULL,
    hashed INTEGER NOT NULL DEFAULT 0);
CREATE INDEX IF NOT EXISTS game_moves_unhashed ON game_moves(id) WHERE hashed = 0;
CREATE TABLE IF NOT EXISTS position_parts(id INTEGER PRIMARY KEY, entries BLOB NOT NULL);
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

// The objects above are all there, and no hash table of the first layout (a row per
// position in a tree ordered by hash), which is dropped: its games are hashed again.
constexpr char PositionObjects[] =
    "SELECT (SELECT count(*) FROM sqlite_master WHERE name IN ('game_moves', "
    "'game_moves_unhashed', 'position_parts', 'position_dropped', 'position_meta', "
    "'game_moves_of_deleted_game', 'game_moves_added', 'game_moves_removed')) - "
    "(SELECT count(*) FROM sqlite_master WHERE name = 'position_hashes')";
constexpr int PositionObjectCount = 8;
constexpr char DropFirstLayout[] = R"sql(
DROP TABLE position_hashes;
DELETE FROM position_dropped;
UPDATE game_moves SET hashed = 0 WHERE hashed = 1;
)sql";

// The layout of the entries. The games are taken in blocks of 4,096 by id; the entries of
// a block are sorted by hash and cut into parts of a few hundred (one page of the file),
// never inside a run of one hash. A part is one row whose id is the block (16 bits, the
// top one clear) followed by the first hash of the part (48 bits): games get rising ids, so
// the parts of games hashed together are written once, at the end of the table, and a
// lookup is one seek per block. An entry is 12 bytes: the hash's top 48 bits, the game's
// place in its block (2 bytes) and the move (4 bytes), all little-endian. Positions that
// share the top 48 bits of their hashes are told apart by the search, which replays.
constexpr int BlockBits = 12;
constexpr std::int64_t BlockGames = std::int64_t{1} << BlockBits;
constexpr std::int64_t BlockCount = std::int64_t{1} << 15;
// Games from this id on (never given by SQLite before 134 million games) are left
// unhashed: the search replays them.
constexpr std::int64_t HashedIds = BlockCount * BlockGames;
constexpr int KeyBits = 48;
constexpr std::uint64_t KeyMask = (std::uint64_t{1} << KeyBits) - 1;
constexpr size_t EntryBytes = 12;
constexpr size_t PartEntries = 320;

// Games hashed in one transaction.
constexpr int HashBatch = 16384;

std::int64_t BlockOf(std::int64_t game)
{
    return game >> BlockBits;
}

std::int64_t PartId(std::int64_t block, std::uint64_t key)
{
    return block << KeyBits | static_cast<std::int64_t>(key);
}

struct TEntry {
    std::uint64_t Key;  // the hash's top 48 bits
    std::uint32_t Place;  // of the game in its block
    std::uint32_t Move;
};

void PutEntry(std::string& out, const TEntry& e)
{
    char b[EntryBytes];
    for (int i = 0; i < 6; ++i) {
        b[i] = static_cast<char>(e.Key >> (8 * i));
    }
    b[6] = static_cast<char>(e.Place);
    b[7] = static_cast<char>(e.Place >> 8);
    for (int i = 0; i < 4; ++i) {
        b[8 + i] = static_cast<char>(e.Move >> (8 * i));
    }
    out.append(b, EntryBytes);
}

TEntry GetEntry(const unsigned char* b)
{
    TEntry e{0, 0, 0};
    for (int i = 0; i < 6; ++i) {
        e.Key |= static_cast<std::uint64_t>(b[i]) << (8 * i);
    }
    e.Place = b[6] | static_cast<std::uint32_t>(b[7]) << 8;
    for (int i = 0; i < 4; ++i) {
        e.Move |= static_cast<std::uint32_t>(b[8 + i]) << (8 * i);
    }
    return e;
}

std::uint64_t KeyAt(const unsigned char* b)
{
    std::uint64_t key = 0;
    for (int i = 0; i < 6; ++i) {
        key |= static_cast<std::uint64_t>(b[i]) << (8 * i);
    }
    return key;
}

struct THashRow {
    std::uint64_t Hash;
    std::int64_t Game;
    std::uint32_t Move;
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
        rows.push_back(THashRow{hash, game, static_cast<std::uint32_t>(move)});
    });
}

// Sorts rows by hash, game and move: a counting sort on the hash's top 16 bits, then each
// bucket (a dozen rows on average) on its own.
void SortRows(std::vector<THashRow>& rows, std::vector<THashRow>& scratch)
{
    constexpr int Bits = 16;
    std::vector<std::uint32_t> start((size_t{1} << Bits) + 1, 0);
    for (const THashRow& r : rows) {
        ++start[(r.Hash >> (64 - Bits)) + 1];
    }
    for (size_t b = 1; b < start.size(); ++b) {
        start[b] += start[b - 1];
    }
    scratch.resize(rows.size());
    std::vector<std::uint32_t> at(start.begin(), start.end() - 1);
    for (const THashRow& r : rows) {
        scratch[at[r.Hash >> (64 - Bits)]++] = r;
    }
    for (size_t b = 0; b + 1 < start.size(); ++b) {
        if (start[b + 1] - start[b] > 1) {
            std::sort(scratch.begin() + start[b], scratch.begin() + start[b + 1]);
        }
    }
    rows.swap(scratch);
}

// The entries of the new rows of one block: sorted, a position that comes again in a game
// (after a pass) keeping its first move.
std::vector<TEntry> NewEntries(std::int64_t block, std::vector<THashRow>& rows, std::vector<THashRow>& scratch)
{
    SortRows(rows, scratch);
    std::vector<TEntry> entries;
    entries.reserve(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        if (i > 0 && rows[i].Hash == rows[i - 1].Hash && rows[i].Game == rows[i - 1].Game) {
            continue;
        }
        entries.push_back(TEntry{rows[i].Hash >> (64 - KeyBits),
                                 static_cast<std::uint32_t>(rows[i].Game - block * BlockGames), rows[i].Move});
    }
    return entries;
}

// Rewrites the parts of a block: its entries less those of the dropped games, and the new
// ones.
void WriteBlock(sqlite3* db, std::int64_t block, const std::vector<std::int64_t>& dropped,
                const std::vector<TEntry>& added)
{
    const std::int64_t low = PartId(block, 0);
    const std::int64_t high = PartId(block, KeyMask);
    std::vector<TEntry> kept;
    bool any = false;
    {
        TSqlStatement parts(db, "SELECT entries FROM position_parts WHERE id BETWEEN ?1 AND ?2 ORDER BY id");
        parts.Bind(1, low).Bind(2, high);
        while (parts.Step()) {
            any = true;
            const std::string_view data = parts.BlobView(0);
            const auto* b = reinterpret_cast<const unsigned char*>(data.data());
            for (size_t at = 0; at + EntryBytes <= data.size(); at += EntryBytes) {
                const TEntry e = GetEntry(b + at);
                if (!std::binary_search(dropped.begin(), dropped.end(), block * BlockGames + e.Place)) {
                    kept.push_back(e);
                }
            }
        }
    }
    if (any) {
        TSqlStatement clear(db, "DELETE FROM position_parts WHERE id BETWEEN ?1 AND ?2");
        clear.Bind(1, low).Bind(2, high).Run();
    }
    std::vector<TEntry> all;
    all.reserve(kept.size() + added.size());
    std::merge(kept.begin(), kept.end(), added.begin(), added.end(), std::back_inserter(all),
               [](const TEntry& a, const TEntry& b) { return a.Key < b.Key; });
    TSqlStatement insert(db, "INSERT INTO position_parts(id, entries) VALUES (?1, ?2)");
    std::string part;
    for (size_t i = 0; i < all.size();) {
        const std::uint64_t first = all[i].Key;
        part.clear();
        size_t n = 0;
        // A run of one key stays in one part.
        while (i < all.size() && (n < PartEntries || all[i].Key == all[i - 1].Key)) {
            PutEntry(part, all[i]);
            ++i;
            ++n;
        }
        insert.Reset();
        insert.Bind(1, PartId(block, first)).BindBlob(2, part).Run();
    }
}

// Deletes the entries of dropped games and hashes a batch of games not hashed yet, block by
// block, in one transaction. The number of games hashed.
int HashSome(sqlite3* db)
{
    TSqlTransaction transaction(db);
    std::vector<std::int64_t> dropped;
    {
        TSqlStatement list(db, "SELECT game FROM position_dropped");
        while (list.Step()) {
            dropped.push_back(list.Int64(0));
        }
    }
    std::sort(dropped.begin(), dropped.end());
    dropped.erase(std::unique(dropped.begin(), dropped.end()), dropped.end());
    std::vector<std::pair<std::int64_t, std::string>> games;
    {
        TSqlStatement list(db, "SELECT id, moves FROM game_moves WHERE hashed = 0 AND id < ?1 ORDER BY id LIMIT ?2");
        list.Bind(1, HashedIds).Bind(2, HashBatch);
        while (list.Step()) {
            games.emplace_back(list.Int64(0), list.Blob(1));
        }
    }
    // The blocks to write: those of dropped games (from the oldest) and of the games, in
    // the order of the ids.
    std::vector<std::int64_t> blocks;
    for (std::int64_t game : dropped) {
        if (game >= 0 && game < HashedIds && (blocks.empty() || blocks.back() != BlockOf(game))) {
            blocks.push_back(BlockOf(game));
        }
    }
    for (const auto& game : games) {
        blocks.push_back(BlockOf(game.first));
    }
    std::sort(blocks.begin(), blocks.end());
    blocks.erase(std::unique(blocks.begin(), blocks.end()), blocks.end());
    // The entries of the blocks are made on all cores (replaying the games is most of the
    // work), then written in order.
    std::vector<std::vector<TEntry>> added(blocks.size());
    std::atomic<size_t> nextBlock{0};
    auto work = [&] {
        std::vector<THashRow> rows;
        std::vector<THashRow> scratch;
        for (size_t b = nextBlock++; b < blocks.size(); b = nextBlock++) {
            const auto first = std::lower_bound(games.begin(), games.end(), blocks[b] * BlockGames,
                                                [](const auto& g, std::int64_t id) { return g.first < id; });
            rows.clear();
            for (auto g = first; g != games.end() && BlockOf(g->first) == blocks[b]; ++g) {
                AddRows(g->first, g->second, rows);
            }
            added[b] = NewEntries(blocks[b], rows, scratch);
        }
    };
    const size_t threads = std::min<size_t>(std::max(1u, std::thread::hardware_concurrency()), blocks.size());
    std::vector<std::thread> helpers;
    for (size_t t = 1; t < threads; ++t) {
        helpers.emplace_back(work);
    }
    work();
    for (std::thread& t : helpers) {
        t.join();
    }
    for (size_t b = 0; b < blocks.size(); ++b) {
        const auto from = std::lower_bound(dropped.begin(), dropped.end(), blocks[b] * BlockGames);
        const auto to = std::lower_bound(dropped.begin(), dropped.end(), (blocks[b] + 1) * BlockGames);
        WriteBlock(db, blocks[b], std::vector<std::int64_t>(from, to), added[b]);
        std::vector<TEntry>().swap(added[b]);
    }
    if (!dropped.empty()) {
        ExecSql(db, "DELETE FROM position_dropped");
    }
    if (!games.empty()) {
        // The batch is every game not hashed up to its last: one statement marks them.
        TSqlStatement mark(db, "UPDATE game_moves SET hashed = 1 WHERE hashed = 0 AND id <= ?1");
        mark.Bind(1, games.back().first).Run();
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
    bool firstLayout = false;
    {
        TSqlStatement first(db, "SELECT count(*) FROM sqlite_master WHERE name = 'position_hashes'");
        firstLayout = first.Step() && first.Int(0) != 0;
    }
    if (firstLayout) {
        ExecSql(db, DropFirstLayout);
    }
    transaction.Commit();
}

int UpdatePositionIndex(TLibraryDb& db, const std::atomic<bool>* cancel)
{
    sqlite3* h = db.Handle();
    auto cancelled = [cancel] { return cancel != nullptr && cancel->load(); };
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

std::vector<TPositionCandidate> PositionCandidates(const TLibraryDb& db, std::uint64_t hash)
{
    std::vector<TPositionCandidate> found;
    const std::uint64_t key = hash >> (64 - KeyBits);
    std::int64_t blocks = 0;
    {
        TSqlStatement last(db.Handle(), "SELECT max(id) FROM position_parts");
        if (last.Step() && !last.IsNull(0)) {
            blocks = (last.Int64(0) >> KeyBits) + 1;
        }
    }
    // The last part of each block that starts at the key or before it.
    TSqlStatement part(db.Handle(),
                       "SELECT entries FROM position_parts WHERE id BETWEEN ?1 AND ?2 ORDER BY id DESC LIMIT 1");
    for (std::int64_t block = 0; block < blocks; ++block) {
        part.Reset();
        part.Bind(1, PartId(block, 0)).Bind(2, PartId(block, key));
        if (!part.Step()) {
            continue;
        }
        const std::string_view data = part.BlobView(0);
        const auto* b = reinterpret_cast<const unsigned char*>(data.data());
        size_t low = 0;
        size_t high = data.size() / EntryBytes;
        while (low < high) {
            const size_t mid = (low + high) / 2;
            if (KeyAt(b + mid * EntryBytes) < key) {
                low = mid + 1;
            } else {
                high = mid;
            }
        }
        for (size_t i = low; i < data.size() / EntryBytes && KeyAt(b + i * EntryBytes) == key; ++i) {
            const TEntry e = GetEntry(b + i * EntryBytes);
            found.push_back(TPositionCandidate{block * BlockGames + e.Place, static_cast<int>(e.Move)});
        }
    }
    return found;
}

std::int64_t PositionEntryCount(const TLibraryDb& db)
{
    TSqlStatement q(db.Handle(), "SELECT coalesce(sum(length(entries)), 0) FROM position_parts");
    return q.Step() ? q.Int64(0) / static_cast<std::int64_t>(EntryBytes) : 0;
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
