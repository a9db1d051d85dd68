// Speed of the SGF import: a game of 300 moves (goal: under 40 µs), the sample with
// variations (goal: under 5 ms), a file of 1 MB with variations and comments (goal: under
// 20 ms), read from disk as the editor opens them, and a file of 100,000 distinct
// characters that CP932 cannot hold, kept as references (goal: under 0.5 s; the time must
// grow linearly with their number), and up to 960,000 of them in one comment (goal: under
// 1 µs per character).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "base/UsrUtils.h"
#include "record/SgfExport.h"
#include "record/SgfImport.h"
#include "record/SgfParser.h"
#include "record/VrkFiles.h"

namespace {

std::string Point(std::mt19937& rng)
{
    std::uniform_int_distribution<int> letter(0, 18);
    return {static_cast<char>('a' + letter(rng)), static_cast<char>('a' + letter(rng))};
}

std::string Game300()
{
    std::mt19937 rng(300);
    std::string sgf =
        "(;FF[4]CA[UTF-8]GM[1]SZ[19]KM[6.5]HA[0]RU[Japanese]"
        "PB[井山 裕太]BR[9p]PW[山下 敬吾]WR[9p]GN[第40期 名人戦 第3局]"
        "PC[東京]DT[2015-09-10]RE[B+R]C[解説: 序盤から激しい戦い。]\n";
    for (int i = 0; i < 300; ++i) {
        sgf += (i % 2 == 0 ? ";B[" : ";W[") + Point(rng) + "]";
        if (i % 10 == 9) {
            sgf += "\n";
        }
    }
    return sgf + ")\n";
}

// About 1 MB: a main line of 4,000 moves with a comment on every move, and at every fifth
// move a variation of ten moves with two comments of its own.
std::string Big()
{
    std::mt19937 rng(1);
    const std::string comment =
        "この手は厚い。黒は左下の白をにらみながら右辺を広げた。If White answers at the "
        "3-3 point, Black gets a fine shape; the game stays balanced.\n";
    std::string sgf = "(;FF[4]CA[UTF-8]GM[1]SZ[19]KM[6.5]PB[Black]PW[White]\n";
    std::vector<std::string> sides;
    for (int i = 0; i < 4000; ++i) {
        const bool black = i % 2 == 0;
        sgf += std::string(black ? ";B[" : ";W[") + Point(rng) + "]C[" + comment + "]\n";
        if (i % 5 == 4 && i + 1 < 4000) {
            // The main line goes on as the first variation; the side line follows it.
            std::string side = "(";
            for (int k = 0; k < 10; ++k) {
                side += std::string((k + i) % 2 == 0 ? ";W[" : ";B[") + Point(rng) + "]";
                if (k % 5 == 0) {
                    side += "C[" + comment + "]";
                }
            }
            sides.push_back(side + ")\n");
            sgf += "(";
        }
    }
    for (auto side = sides.rbegin(); side != sides.rend(); ++side) {
        sgf += ")" + *side;
    }
    return sgf + ")\n";
}

std::string WriteTemp(const std::string& name, const std::string& text)
{
    const auto path = std::filesystem::temp_directory_path() / name;
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
}

void ImportFile(benchmark::State& state, const std::string& path)
{
    TVRKFile record;
    for (auto _ : state) {
        record.NewRecord();
        ImportSgf(record, path);
        benchmark::DoNotOptimize(record.Moves.LastMoveno());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(std::filesystem::file_size(path)));
    state.counters["moves"] = record.Moves.LastMoveno();
    state.counters["figures"] = static_cast<double>(record.Figures.size());
}

void BM_Import300Moves(benchmark::State& state)
{
    static const std::string path = WriteTemp("vrk-bench-300.sgf", Game300());
    ImportFile(state, path);
}
BENCHMARK(BM_Import300Moves)->Unit(benchmark::kMicrosecond);

// The same import from the bytes in memory: the difference is the reading of the file
// (opening, its size, reading, closing: the system's work).
void BM_Import300MovesFromBytes(benchmark::State& state)
{
    const std::string bytes = Game300();
    TVRKFile record;
    for (auto _ : state) {
        record.NewRecord();
        ImportSgfBytes(record, bytes, "game.sgf");
        benchmark::DoNotOptimize(record.Moves.LastMoveno());
    }
    state.counters["moves"] = record.Moves.LastMoveno();
}
BENCHMARK(BM_Import300MovesFromBytes)->Unit(benchmark::kMicrosecond);

void BM_Import1MBWithVariations(benchmark::State& state)
{
    static const std::string path = WriteTemp("vrk-bench-1mb.sgf", Big());
    ImportFile(state, path);
}
BENCHMARK(BM_Import1MBWithVariations)->Unit(benchmark::kMillisecond);

// A 76 KB online game with 29 variations and long comments (goal: under 5 ms).
void BM_ImportComplexSample(benchmark::State& state)
{
    ImportFile(state, std::string(VRK_SGF_SAMPLES) + "/complex.sgf");
}
BENCHMARK(BM_ImportComplexSample)->Unit(benchmark::kMillisecond);

// The 1 MB file's record written back as SGF, variations included.
void BM_Export1MBWithVariations(benchmark::State& state)
{
    TVRKFile record;
    ImportSgfBytes(record, Big(), "big.sgf");
    for (auto _ : state) {
        benchmark::DoNotOptimize(ExportSgf(record).size());
    }
    state.counters["figures"] = static_cast<double>(record.Figures.size());
}
BENCHMARK(BM_Export1MBWithVariations)->Unit(benchmark::kMillisecond);

// The whole open of the editor, reset and modified test included.
void BM_LoadRecord300Moves(benchmark::State& state)
{
    static const std::string path = WriteTemp("vrk-bench-300.sgf", Game300());
    TVRKFile record;
    for (auto _ : state) {
        record.LoadRecord(path);
        benchmark::DoNotOptimize(record.Moves.LastMoveno());
    }
}
BENCHMARK(BM_LoadRecord300Moves)->Unit(benchmark::kMicrosecond);

void BM_Parse1MB(benchmark::State& state)
{
    static const std::string text = Big();
    for (auto _ : state) {
        benchmark::DoNotOptimize(ParseSgf(text).Nodes.size());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_Parse1MB)->Unit(benchmark::kMillisecond);

// count distinct characters that CP932 cannot hold (Hangul syllables, then the
// ideographs of the supplementary plane), in names and in comments of 100 characters.
std::string Unholdable(int count)
{
    std::string sgf = "(;FF[4]CA[UTF-8]GM[1]SZ[19]PB[";
    std::mt19937 rng(6);
    for (int i = 0; i < count; ++i) {
        const uint32_t cp = i < 11172 ? 0xAC00 + i : 0x20000 + (i - 11172);
        if (i == 20) {
            sgf += "]PW[";
        } else if (i == 40) {
            sgf += "];B[" + Point(rng) + "]C[";
        } else if (i > 40 && i % 100 == 0) {
            sgf += std::string("]\n;") + (i % 200 == 0 ? "W[" : "B[") + Point(rng) + "]C[";
        }
        if (cp < 0x10000) {
            sgf += static_cast<char>(0xE0 | (cp >> 12));
        } else {
            sgf += static_cast<char>(0xF0 | (cp >> 18));
            sgf += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        }
        sgf += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        sgf += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return sgf + "])\n";
}

void BM_ImportUnholdableCharacters(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const std::string path =
        WriteTemp("vrk-bench-unholdable-" + std::to_string(count) + ".sgf", Unholdable(count));
    ImportFile(state, path);
    state.counters["characters"] = count;
}
BENCHMARK(BM_ImportUnholdableCharacters)
    ->Arg(10000)
    ->Arg(40000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);

// One comment of count characters that CP932 cannot hold (accented letters and Hangul in
// turn), as a pasted text of another language would be: the converter meets them one after
// another in one piece of text (goal: under 1 µs per character, linear in their number).
void BM_ImportUnholdableInOneComment(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    std::string sgf = "(;FF[4]CA[UTF-8]GM[1]SZ[19];B[pd]C[";
    for (int i = 0; i < count; ++i) {
        // é (U+00E9), then a Hangul syllable from U+AC00 on.
        const uint32_t cp = i % 2 == 0 ? 0xE9 : 0xAC00 + static_cast<uint32_t>(i % 11000);
        if (cp < 0x800) {
            sgf += static_cast<char>(0xC0 | (cp >> 6));
        } else {
            sgf += static_cast<char>(0xE0 | (cp >> 12));
            sgf += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        }
        sgf += static_cast<char>(0x80 | (cp & 0x3F));
    }
    const std::string path = WriteTemp(
        "vrk-bench-one-comment-" + std::to_string(count) + ".sgf", sgf + "])\n");
    ImportFile(state, path);
    // Seconds of CPU time per character ("400ns" is 0.4 µs).
    state.counters["time_per_character"] = benchmark::Counter(
        count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ImportUnholdableInOneComment)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(960000)
    ->Unit(benchmark::kMillisecond);

// About 3.4 MB of Japanese in CP932 that names no character set: the set is guessed.
void BM_ImportGuessingTheCharacterSet(benchmark::State& state)
{
    static const std::string path = [] {
        std::mt19937 rng(932);
        const std::string comment =
            "この手は厚い。黒は左下の白をにらみながら右辺を広げた。この手は厚い。黒は左下の"
            "白をにらみながら右辺を広げた。この手は厚い。黒は左下の白をにらみながら右辺を広げた。";
        std::string sgf = "(;PB[井山裕太]PW[張栩]";
        for (int i = 0; i < 20000; ++i) {
            sgf += std::string(i % 2 == 0 ? ";B[" : ";W[") + Point(rng) + "]C[" + comment + "]\n";
        }
        return WriteTemp("vrk-bench-guess.sgf", Utf8ToCp932(sgf + ")\n"));
    }();
    ImportFile(state, path);
}
BENCHMARK(BM_ImportGuessingTheCharacterSet)->Unit(benchmark::kMillisecond);

void BM_Export300Moves(benchmark::State& state)
{
    TVRKFile record;
    ImportSgfBytes(record, Game300(), "game.sgf");
    for (auto _ : state) {
        benchmark::DoNotOptimize(ExportSgf(record).size());
    }
}
BENCHMARK(BM_Export300Moves)->Unit(benchmark::kMicrosecond);

}  // namespace
