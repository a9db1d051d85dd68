#pragma once
// The position index of the library. Beside each game's row the index keeps the game's
// moves in their compact form (table game_moves, written in the same transaction as the
// row); from them it derives the normalised hash of every position of every game (one
// entry per distinct position of a game, at its first move). The hashes are brought up to
// date after each indexing run: games stored since are hashed, the entries of games
// dropped or replaced are deleted. A run that was cancelled or killed leaves games not yet
// hashed; the position search reads their moves instead, so it never misses one.

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

struct sqlite3;
class TLibraryDb;

// Creates the tables and triggers of the position index when they are missing.
void PreparePositionTables(sqlite3* db);

// Hashes the games not hashed yet and deletes the entries of games that are gone, in
// transactions of a few thousand games. Returns the number of games hashed. Stops between
// two transactions when cancel is set.
int UpdatePositionIndex(TLibraryDb& db, const std::atomic<bool>* cancel = nullptr);

// A game that may have reached a position: the position's hash (its leading bits) was
// reached in the game at move Move (0: the setup). Another position may share those bits:
// the caller replays the game to be sure.
struct TPositionCandidate {
    std::int64_t Game = 0;
    int Move = 0;
    bool operator<(const TPositionCandidate& o) const
    {
        return Game != o.Game ? Game < o.Game : Move < o.Move;
    }
};
// The candidates of the hashed games whose positions have the normalised hash, in no
// particular order. Games not hashed yet are not among them.
std::vector<TPositionCandidate> PositionCandidates(const TLibraryDb& db, std::uint64_t hash);
// The number of entries of the index (distinct positions of games).
std::int64_t PositionEntryCount(const TLibraryDb& db);

// The paths under folder whose rows have no stored moves (indexed by an older version):
// the indexer reads them again.
std::vector<std::string> PathsWithoutMoves(const TLibraryDb& db, const std::string& folder);

// A number that changes whenever a game's moves are stored or dropped, so that a copy of
// the moves held in memory knows when it is out of date.
std::int64_t PositionGeneration(const TLibraryDb& db);
