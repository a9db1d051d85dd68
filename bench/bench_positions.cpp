// Position and pattern search over a generated library of 100,000 games whose corners open
// from one tree of sequences (bench/PositionGames.h): building the position index, a
// whole-board position search, a 7x7 corner pattern with its continuations, a floating 4x4
// pattern, and following a continuation (a narrowed search).
//
// The index is written once under the system's temporary folder and kept for later runs.
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <cstdlib>
#include <filesystem>
#include <random>

#include "bench/PositionGames.h"
#include "library/LibraryDb.h"
#include "library/PositionIndex.h"
#include "library/PositionSearch.h"

namespace fs = std::filesystem;

namespace {

// 100,000 games, or as many as VRK_POSITION_GAMES says (a smaller library to profile).
const int LibrarySize = [] {
    const char* given = std::getenv("VRK_POSITION_GAMES");
    return given != nullptr && std::atoi(given) > 0 ? std::atoi(given) : 100000;
}();

fs::path IndexPath()
{
    const fs::path dir = fs::temp_directory_path() / "vrk-bench-positions";
    fs::create_directories(dir);
    return dir / ("positions-" + std::to_string(LibrarySize) + ".db");
}

void RemoveIndex(const fs::path& path)
{
    for (const char* suffix : {"", "-wal", "-shm"}) {
        fs::remove(path.string() + suffix);
    }
}

double Seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// The processor time of the process (all threads, system time included): a figure that a
// busy machine changes far less than the wall time.
double CpuSeconds()
{
    return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

struct TBuildTimes {
    double Store = 0;
    double Hash = 0;
    double StoreCpu = 0;
    double HashCpu = 0;
};

// Writes the library's games (rows and moves) and hashes them; the seconds of each step.
void BuildIndex(TLibraryDb& index, TBuildTimes& times)
{
    std::mt19937 random(29);
    const auto start = std::chrono::steady_clock::now();
    const double startCpu = CpuSeconds();
    std::vector<TLibraryGame> batch;
    for (int i = 0; i < LibrarySize; ++i) {
        const TMoveList list = positiongames::MakeGame(random);
        TLibraryGame g;
        g.Path = "/collection/part" + std::to_string(i / 500) + "/game" + std::to_string(i) + ".vrk";
        g.Format = "vrk";
        g.Black = "Black " + std::to_string(random() % 500);
        g.White = "White " + std::to_string(random() % 500);
        g.Winner = random() % 2 == 0 ? "B" : "W";
        g.Moves = list.LastMoveno();
        g.MoveData = EncodeGameMoves(GameMovesOf(19, list));
        batch.push_back(std::move(g));
        if (batch.size() == 5000) {
            index.Store(batch);
            batch.clear();
        }
    }
    index.Store(batch);
    times.Store = Seconds(start);
    times.StoreCpu = CpuSeconds() - startCpu;
    const auto hashing = std::chrono::steady_clock::now();
    const double hashingCpu = CpuSeconds();
    UpdatePositionIndex(index);
    times.Hash = Seconds(hashing);
    times.HashCpu = CpuSeconds() - hashingCpu;
}

TLibraryDb& Library()
{
    static std::unique_ptr<TLibraryDb> index;
    if (index) {
        return *index;
    }
    const fs::path path = IndexPath();
    index = std::make_unique<TLibraryDb>(path.string());
    if (index->GameCount() != LibrarySize) {
        index.reset();
        RemoveIndex(path);
        index = std::make_unique<TLibraryDb>(path.string());
        TBuildTimes times;
        BuildIndex(*index, times);
    }
    return *index;
}

double MegaBytes(const fs::path& path)
{
    double bytes = 0;
    for (const char* suffix : {"", "-wal"}) {
        std::error_code ec;
        const auto size = fs::file_size(path.string() + suffix, ec);
        bytes += ec ? 0 : static_cast<double>(size);
    }
    return bytes / 1e6;
}

// Writing the 100,000 games and hashing their positions, from an empty index.
void BM_BuildPositionIndex(benchmark::State& state)
{
    const fs::path path = IndexPath();
    TBuildTimes times;
    for (auto _ : state) {
        RemoveIndex(path);
        TLibraryDb index(path.string());
        BuildIndex(index, times);
        ExecSql(index.Handle(), "PRAGMA wal_checkpoint(TRUNCATE)");
    }
    state.counters["store_s"] = times.Store;
    state.counters["hash_s"] = times.Hash;
    state.counters["store_cpu_s"] = times.StoreCpu;
    state.counters["hash_cpu_s"] = times.HashCpu;
    state.counters["hash_share"] = times.Hash / times.Store;
    state.counters["index_MB"] = MegaBytes(path);
    TLibraryDb index(path.string());
    state.counters["hash_rows"] = static_cast<double>(PositionEntryCount(index));
}
BENCHMARK(BM_BuildPositionIndex)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

// The board of game number `game` of the library after move.
TSearchBoard BoardOfGame(int game, int move)
{
    std::mt19937 random(29);
    TMoveList list;
    for (int i = 0; i <= game; ++i) {
        list = positiongames::MakeGame(random);
        for (int k = 0; k < 3; ++k) {
            random();  // the names and the winner drawn by BuildIndex
        }
    }
    return BoardAfter(GameMovesOf(19, list), move);
}

// The main line of the corner tree after moves, in the top-left corner of an empty board.
TSearchBoard MainLineBoard(int moves)
{
    TSearchBoard b;
    b.Colors.assign(361, 0);
    int color = 1;
    for (const auto& m : positiongames::MainLine(moves)) {
        b.Colors[static_cast<size_t>(m.second * 19 + m.first)] = color;
        color = 3 - color;
    }
    return b;
}

void Report(benchmark::State& state, const TSearchResult& result)
{
    state.counters["games"] = static_cast<double>(result.Hits.size());
    state.counters["continuations"] = static_cast<double>(result.Continuations.size());
    state.counters["searched"] = result.Searched;
}

// A position search; the games found read from the index (memory 0, as vrktool and the
// window's first search do) or from the moves held in memory (1, after the window's first
// pattern search).
void PositionSearch(benchmark::State& state, const TPositionQuery& query, bool memory)
{
    TLibraryDb& index = Library();
    TGameStore store;
    if (memory) {
        store.Refresh(index);
    }
    TSearchResult result;
    for (auto _ : state) {
        result = SearchPosition(index, query, TSearchControl(), memory ? &store : nullptr);
    }
    Report(state, result);
}

void BM_PositionSearch(benchmark::State& state, int game, int move)
{
    TPositionQuery query;
    query.Board = BoardOfGame(game, move);
    query.SwapColors = true;
    PositionSearch(state, query, state.range(0) != 0);
}
BENCHMARK_CAPTURE(BM_PositionSearch, middle_game_move_60, 777, 60)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_PositionSearch, opening_move_8, 777, 8)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The first stones of the main line alone (range(0) of them): a position of many games
// (every game that opened its first corner so), each confirmed and its next move counted.
void BM_PositionSearchCommon(benchmark::State& state)
{
    TPositionQuery query;
    query.Board = MainLineBoard(static_cast<int>(state.range(0)));
    PositionSearch(state, query, state.range(1) != 0);
}
BENCHMARK(BM_PositionSearchCommon)
    ->Args({2, 0})
    ->Args({2, 1})
    ->Args({4, 0})
    ->Args({4, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

TPatternQuery CornerQuery(int moves, int size)
{
    TPatternQuery query;
    query.Board = MainLineBoard(moves);
    query.Area = TSearchArea{0, 0, size - 1, size - 1};
    query.Anchor = DefaultAnchor(19, query.Area);
    return query;
}

// The 7x7 corner after the main line's first moves, with continuations; the moves of the
// games already in memory (a search after the first), and read from the index each time.
void BM_CornerPattern7x7(benchmark::State& state)
{
    TLibraryDb& index = Library();
    const TPatternQuery query = CornerQuery(static_cast<int>(state.range(0)), 7);
    TGameStore store;
    store.Refresh(index);
    TSearchResult result;
    for (auto _ : state) {
        result = SearchPattern(index, store, query);
    }
    Report(state, result);
}
BENCHMARK(BM_CornerPattern7x7)->Arg(4)->Arg(6)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CornerPattern7x7FirstSearch(benchmark::State& state)
{
    TLibraryDb& index = Library();
    const TPatternQuery query = CornerQuery(6, 7);
    TSearchResult result;
    for (auto _ : state) {
        TGameStore store;
        result = SearchPattern(index, store, query);
    }
    Report(state, result);
}
BENCHMARK(BM_CornerPattern7x7FirstSearch)->Unit(benchmark::kMillisecond)->UseRealTime();

// Following the most played continuation: the next search within the games found.
void BM_CornerPatternNarrowed(benchmark::State& state)
{
    TLibraryDb& index = Library();
    TPatternQuery query = CornerQuery(4, 7);
    TGameStore store;
    const TSearchResult first = SearchPattern(index, store, query);
    for (const TSearchHit& hit : first.Hits) {
        query.Within.push_back(hit.Game);
    }
    query.Narrow = true;
    const TContinuation& best = first.Continuations.at(0);
    query.Board.Colors[static_cast<size_t>(best.Point)] = best.Color;
    TSearchResult result;
    for (auto _ : state) {
        result = SearchPattern(index, store, query);
    }
    Report(state, result);
}
BENCHMARK(BM_CornerPatternNarrowed)->Unit(benchmark::kMillisecond)->UseRealTime();

// A 4x4 pattern taken from the middle of a game (the first area of it, row by row, with
// range(1) stones), anywhere on the board.
void BM_FloatingPattern4x4(benchmark::State& state)
{
    TLibraryDb& index = Library();
    TPatternQuery query;
    query.Board = BoardOfGame(4242, 120);
    const int wanted = static_cast<int>(state.range(1));
    for (int top = 4, found = 0; top < 12 && found == 0; ++top) {
        for (int left = 4; left < 12 && found == 0; ++left) {
            int stones = 0;
            for (int y = top; y < top + 4; ++y) {
                for (int x = left; x < left + 4; ++x) {
                    stones += query.Board.At(x, y) != 0 ? 1 : 0;
                }
            }
            if (stones == wanted) {
                query.Area = TSearchArea{left, top, left + 3, top + 3};
                found = 1;
            }
        }
    }
    query.Anchor = TPatternAnchor::Anywhere;
    query.SwapColors = state.range(0) != 0;
    TGameStore store;
    store.Refresh(index);
    TSearchResult result;
    for (auto _ : state) {
        result = SearchPattern(index, store, query);
    }
    Report(state, result);
    int stones = 0;
    for (int y = query.Area.Top; y <= query.Area.Bottom; ++y) {
        for (int x = query.Area.Left; x <= query.Area.Right; ++x) {
            stones += query.Board.At(x, y) != 0 ? 1 : 0;
        }
    }
    state.counters["stones"] = stones;
}
BENCHMARK(BM_FloatingPattern4x4)
    ->Args({0, 3})
    ->Args({0, 6})
    ->Args({1, 6})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
