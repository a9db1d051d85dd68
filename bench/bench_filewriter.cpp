// Putting bytes on the disk with the one writer: a small file beside few or many others
// (each write looks through its folder for leftovers of killed writes), and a large file
// (the bytes and the sync dominate).
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "base/FileWriter.h"

namespace {

namespace fs = std::filesystem;

// A fresh folder holding `others` small files, removed at the end.
class TBenchFolder {
public:
    explicit TBenchFolder(int others)
    {
        std::string pattern = (fs::temp_directory_path() / "vrk_bench_XXXXXX").string();
        dir_ = ::mkdtemp(pattern.data());
        for (int i = 0; i < others; ++i) {
            std::ofstream(dir_ / ("game" + std::to_string(i) + ".sgf")) << "(;)";
        }
    }
    ~TBenchFolder()
    {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    std::string File(const std::string& name) const { return (dir_ / name).string(); }

private:
    fs::path dir_;
};

void BM_WriteSmallFileAmongOthers(benchmark::State& state)
{
    const TBenchFolder folder(static_cast<int>(state.range(0)));
    const std::string target = folder.File("out.sgf");
    const std::string bytes(2000, 'x');
    for (auto _ : state) {
        WriteFileSafely(target, bytes);
    }
}
BENCHMARK(BM_WriteSmallFileAmongOthers)->Arg(0)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_WriteLargeFile(benchmark::State& state)
{
    const TBenchFolder folder(0);
    const std::string target = folder.File("big.vrk");
    const std::string bytes(static_cast<size_t>(state.range(0)) << 20, 'x');
    for (auto _ : state) {
        WriteFileSafely(target, bytes);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_WriteLargeFile)->Arg(50)->Unit(benchmark::kMillisecond);

}  // namespace
