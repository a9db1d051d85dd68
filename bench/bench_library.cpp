// The library: indexing a generated collection of 10,000 records (two thirds native, one
// third SGF), re-indexing it unchanged, and searching an index of 100,000 games.
//
// The collection is written once under the system's temporary folder (or taken from the
// folder named by VRK_COLLECTION, as scripts/make-collection.sh writes it).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>

#include "bench/CollectionWriter.h"
#include "library/LibraryDb.h"
#include "library/LibraryIndexer.h"
#include "library/LibrarySearch.h"
#include "record/RecordFileRead.h"
#include "record/SgfImport.h"

namespace fs = std::filesystem;

namespace {

constexpr int CollectionSize = 10000;
constexpr int SearchRows = 100000;

fs::path Scratch()
{
    const fs::path dir = fs::temp_directory_path() / "vrk-bench-library";
    fs::create_directories(dir);
    return dir;
}

fs::path Collection()
{
    if (const char* given = std::getenv("VRK_COLLECTION")) {
        return given;
    }
    const fs::path dir = Scratch() / "collection";
    const fs::path done = dir / ".complete";
    if (!fs::exists(done)) {
        fs::remove_all(dir);
        collection::WriteCollection(dir, CollectionSize);
        std::ofstream(done) << CollectionSize;
    }
    return dir;
}

void RemoveIndex(const fs::path& path)
{
    for (const char* suffix : {"", "-wal", "-shm"}) {
        fs::remove(path.string() + suffix);
    }
}

void BM_IndexCollection(benchmark::State& state)
{
    const fs::path folder = Collection();
    const fs::path db = Scratch() / "index.db";
    TIndexSummary summary;
    // The run's seconds after the last game was stored: hashing the positions.
    double hashing = 0;
    double total = 0;
    for (auto _ : state) {
        state.PauseTiming();
        RemoveIndex(db);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        auto stored = start;
        TLibraryDb index(db.string());
        TLibraryIndexer indexer(index);
        indexer.OnProgress = [&stored](int done, int all) {
            if (done == all) {
                stored = std::chrono::steady_clock::now();
            }
        };
        summary = indexer.Index({folder.string()});
        const auto end = std::chrono::steady_clock::now();
        hashing = std::chrono::duration<double>(end - stored).count();
        total = std::chrono::duration<double>(end - start).count();
    }
    state.counters["hash_s"] = hashing;
    state.counters["hash_share"] = hashing / (total - hashing);
    state.counters["files"] = summary.Added;
    state.counters["failed"] = summary.Failed;
    state.counters["files/s"] =
        benchmark::Counter(summary.Added, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_IndexCollection)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

void BM_ReindexUnchanged(benchmark::State& state)
{
    const fs::path folder = Collection();
    const fs::path db = Scratch() / "index.db";
    TLibraryDb index(db.string());
    TLibraryIndexer indexer(index);
    indexer.Index({folder.string()});
    TIndexSummary summary;
    for (auto _ : state) {
        summary = indexer.Index({folder.string()});
    }
    state.counters["unchanged"] = summary.Unchanged;
}
BENCHMARK(BM_ReindexUnchanged)->Unit(benchmark::kMillisecond)->UseRealTime();

// An index of SearchRows games made directly (no files), built once.
TLibraryDb& BigIndex()
{
    static std::unique_ptr<TLibraryDb> index;
    if (index) {
        return *index;
    }
    const fs::path path = Scratch() / "big.db";
    index = std::make_unique<TLibraryDb>(path.string());
    if (index->GameCount() == SearchRows) {
        return *index;
    }
    index.reset();
    RemoveIndex(path);
    index = std::make_unique<TLibraryDb>(path.string());
    std::mt19937 random(5);
    auto pick = [&random](const std::vector<std::string>& pool) {
        return pool[std::uniform_int_distribution<size_t>(0, pool.size() - 1)(random)];
    };
    std::vector<TLibraryGame> batch;
    for (int i = 0; i < SearchRows; ++i) {
        TLibraryGame g;
        g.Path =
            "/collection/part" + std::to_string(i / 500) + "/game" + std::to_string(i) + ".vrk";
        g.Format = "vrk";
        g.Black = pick(collection::PlayerNames());
        g.White = pick(collection::PlayerNames());
        g.Title = "Game " + std::to_string(i);
        g.Event = "Meijin";
        g.Place = "Tokyo";
        g.Date = std::to_string(1850 + random() % 175) + "-0" + std::to_string(1 + random() % 9) +
                 "-1" + std::to_string(random() % 10);
        g.Winner = random() % 2 == 0 ? "B" : "W";
        g.Moves = 150 + static_cast<int>(random() % 100);
        for (int w = 0; w < 48; ++w) {
            g.Comments += pick(collection::Words()) + " ";
        }
        if (i % 100 == 0) {
            g.Comments += "hane-dashi";  // a word of one game in a hundred
        }
        g.Position = std::string(361, '.');
        batch.push_back(std::move(g));
        if (batch.size() == 5000) {
            index->Store(batch);
            batch.clear();
        }
    }
    index->Store(batch);
    return *index;
}

void Search(benchmark::State& state, TLibraryQuery query)
{
    TLibraryDb& index = BigIndex();
    size_t found = 0;
    for (auto _ : state) {
        found = SearchGames(index, query).size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["found"] = static_cast<double>(found);
}

TLibraryQuery Query(const std::string& text, const std::string& player, const std::string& from,
                    const std::string& to)
{
    TLibraryQuery q;
    q.Text = text;
    q.Player = player;
    q.From = from;
    q.To = to;
    return q;
}

BENCHMARK_CAPTURE(Search, all_by_date, Query("", "", "", ""))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Search, player, Query("", "Shusaku", "", ""))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Search, player_japanese_2_chars, Query("", "秀策", "", ""))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Search, rare_comment_word, Query("hane-dashi", "", "", ""))
    ->Unit(benchmark::kMillisecond);
// A word of most games: the cost is in ordering 80,000 matches.
BENCHMARK_CAPTURE(Search, common_comment_word, Query("brilliant", "", "", ""))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Search, two_words_and_player, Query("tesuji endgame", "Go Seigen", "", ""))
    ->Unit(benchmark::kMillisecond);
// Words under three characters are looked for row by row, comments included.
BENCHMARK_CAPTURE(Search, short_word, Query("ko", "", "", ""))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Search, date_range, Query("", "", "1900", "1950"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Search, player_in_date_range, Query("", "Kitani", "1900", "1950"))
    ->Unit(benchmark::kMillisecond);

// A click on a column without an index of its own: every game sorted by title.
void BM_SortByTitle(benchmark::State& state)
{
    TLibraryDb& index = BigIndex();
    TLibraryQuery query;
    query.SortColumn = lcTitle;
    for (auto _ : state) {
        benchmark::DoNotOptimize(SearchGames(index, query).size());
    }
}
BENCHMARK(BM_SortByTitle)->Unit(benchmark::kMillisecond);

// One screenful of rows as the window's model fetches it.
void BM_FetchPage(benchmark::State& state)
{
    TLibraryDb& index = BigIndex();
    const std::vector<std::int64_t> ids = SearchGames(index, TLibraryQuery());
    std::vector<std::int64_t> page(ids.begin() + 50000, ids.begin() + 50000 + 128);
    for (auto _ : state) {
        benchmark::DoNotOptimize(FetchGames(index, page));
    }
}
BENCHMARK(BM_FetchPage)->Unit(benchmark::kMicrosecond);

// One SGF file of 1,000 generated games (a collection): read and its games listed, as Open
// shows them (goal: under 100 ms), and indexed into the library, a row per game (goal:
// under 2 s).
fs::path SgfCollection()
{
    const fs::path dir = Scratch() / "sgf-collection";
    const fs::path file = dir / "thousand.sgf";
    if (!fs::exists(file)) {
        fs::create_directories(dir);
        std::ofstream(file, std::ios::binary) << collection::SgfCollectionText(1000);
    }
    return file;
}

void BM_ListCollection1000(benchmark::State& state)
{
    const fs::path file = SgfCollection();
    size_t games = 0;
    for (auto _ : state) {
        games = ListSgfGames(ReadRecordFile(file.string())).size();
        benchmark::DoNotOptimize(games);
    }
    state.counters["games"] = static_cast<double>(games);
}
BENCHMARK(BM_ListCollection1000)->Unit(benchmark::kMillisecond);

void BM_IndexCollection1000(benchmark::State& state)
{
    const fs::path folder = SgfCollection().parent_path();
    const fs::path db = Scratch() / "collection-index.db";
    TIndexSummary summary;
    for (auto _ : state) {
        state.PauseTiming();
        RemoveIndex(db);
        state.ResumeTiming();
        TLibraryDb index(db.string());
        TLibraryIndexer indexer(index);
        summary = indexer.Index({folder.string()});
    }
    state.counters["rows"] = summary.Added;
}
BENCHMARK(BM_IndexCollection1000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
