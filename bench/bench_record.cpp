// Reading and writing record files.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "record/VrkFiles.h"

namespace {

std::string MoveLine(int n)
{
    const int x = 1 + (n * 7) % 19;
    const int y = 1 + (n * 11) % 19;
    return std::string(1, static_cast<char>('@' + x)) + static_cast<char>('@' + y) +
           (n % 2 != 0 ? ",B1," : ",W1,") + std::to_string(n) + ",0";
}

// A record of moves and figures as file text: every figure has three comment lines, every
// tenth also a diagram of ten moves.
std::string RecordFile(int moves, int figures)
{
    std::string text =
        "[Header]\r\nVer=VRK3,200\r\nLang=SJIS\r\nCrypt=0,PLAIN_VRK_FILE,"
        "READ_WRITE\r\nTitle=,Benchmark,\r\nSize=19\r\nHdcp=0,6.50\r\n"
        "PlayerB=Black,9p,0,\r\nPlayerW=White,9p,0,\r\n[Data]\r\n";
    for (int n = 1; n <= moves; ++n) {
        text += MoveLine(n) + "\r\n";
    }
    text += "[Figure]\r\n";
    for (int f = 0; f < figures; ++f) {
        const int moveno = moves > 0 ? f * moves / figures : 0;
        if (f % 10 == 0) {
            text += ".Fig," + std::to_string(moveno) + ",1,1,19,19,diagram\r\n";
            for (int n = moveno + 1; n <= moveno + 10; ++n) {
                text += MoveLine(n) + "\r\n";
            }
            text += ".Text\r\n";
        } else {
            text += ".Text," + std::to_string(moveno) + "\r\n";
        }
        text +=
            "A comment on this move, long enough to be a real one.\r\n"
            "A second line of the comment.\r\n.#,a hash line\r\n.EndText\r\n";
        if (f % 10 == 0) {
            text += ".EndFig\r\n";
        }
    }
    return text;
}

class TRecordFile {
public:
    explicit TRecordFile(const std::string& text)
        : path_(std::filesystem::temp_directory_path() /
                ("vrk-bench-" + std::to_string(text.size()) + ".vrk"))
    {
        std::ofstream(path_, std::ios::binary) << text;
    }
    ~TRecordFile() { std::filesystem::remove(path_); }
    std::string Name() const { return path_.string(); }

private:
    std::filesystem::path path_;
};

void LoadFile(benchmark::State& state, const std::string& text)
{
    TRecordFile file(text);
    TVRKFile record;
    for (auto _ : state) {
        benchmark::DoNotOptimize(record.LoadRecord(file.Name()));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

// What opening a file costs the editor: the load, then the modified test that the title
// asks for at once.
void LoadFileAndAskModified(benchmark::State& state, const std::string& text)
{
    TRecordFile file(text);
    TVRKFile record;
    for (auto _ : state) {
        benchmark::DoNotOptimize(record.LoadRecord(file.Name()));
        benchmark::DoNotOptimize(record.IsModified());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_OpenAndAskModified300Moves100Figures(benchmark::State& state)
{
    LoadFileAndAskModified(state, RecordFile(300, 100));
}
BENCHMARK(BM_OpenAndAskModified300Moves100Figures)->Unit(benchmark::kMicrosecond);

void BM_OpenAndAskModifiedMillionMoveLines(benchmark::State& state)
{
    LoadFileAndAskModified(state, RecordFile(1000000, 0));
}
BENCHMARK(BM_OpenAndAskModifiedMillionMoveLines)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Load300Moves100Figures(benchmark::State& state)
{
    LoadFile(state, RecordFile(300, 100));
}
BENCHMARK(BM_Load300Moves100Figures)->Unit(benchmark::kMicrosecond);

void BM_Write300Moves100Figures(benchmark::State& state)
{
    TRecordFile file(RecordFile(300, 100));
    TVRKFile record;
    record.LoadRecord(file.Name());
    for (auto _ : state) {
        benchmark::DoNotOptimize(record.PlainText());
    }
}
BENCHMARK(BM_Write300Moves100Figures)->Unit(benchmark::kMicrosecond);

void BM_Save300Moves100Figures(benchmark::State& state)
{
    TRecordFile file(RecordFile(300, 100));
    TVRKFile record;
    record.LoadRecord(file.Name());
    for (auto _ : state) {
        record.SaveRecord(file.Name());
    }
}
BENCHMARK(BM_Save300Moves100Figures)->Unit(benchmark::kMicrosecond);

void BM_Load100000Moves(benchmark::State& state)
{
    LoadFile(state, RecordFile(100000, 0));
}
BENCHMARK(BM_Load100000Moves)->Unit(benchmark::kMillisecond);

void BM_LoadMillionMoveLines(benchmark::State& state)
{
    LoadFile(state, RecordFile(1000000, 0));
}
BENCHMARK(BM_LoadMillionMoveLines)->Unit(benchmark::kMillisecond)->Iterations(3);

// 50 MB of megabyte lines: comments, misc lines and lines of no section.
void BM_Load50MegabyteLines(benchmark::State& state)
{
    const std::string line(1 << 20, 'x');
    std::string text = "[Figure]\r\n.Text,1\r\n";
    for (int i = 0; i < 20; ++i) {
        text += line + "\r\n";
    }
    text += ".EndText\r\n[Misc]\r\n";
    for (int i = 0; i < 20; ++i) {
        text += line + "\r\n";
    }
    text += "[Data]\r\n";
    for (int i = 0; i < 10; ++i) {
        text += "DD,B1," + line + "\r\n";
    }
    LoadFile(state, text);
}
BENCHMARK(BM_Load50MegabyteLines)->Unit(benchmark::kMillisecond)->Iterations(3);

// Writing a record of 1,000,000 move lines: every number in turn, and with a gap of one
// to three missing numbers after every move (each written as an empty-move line).
void BM_WriteMillionMoveLines(benchmark::State& state)
{
    const bool gaps = state.range(0) != 0;
    TVRKFile record;
    int n = 0;
    for (int lines = 0; lines < 1000000;) {
        n += 1;
        record.Moves.SetMove(n, MakeMove(1 + n % 19, 1 + n / 19 % 19, 2 - n % 2, n, 0));
        ++lines;
        if (gaps) {
            const int gap = 1 + n % 3;
            n += gap;
            lines += gap;
        }
    }
    size_t bytes = 0;
    for (auto _ : state) {
        bytes = record.PlainText().size();
        benchmark::DoNotOptimize(bytes);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_WriteMillionMoveLines)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
