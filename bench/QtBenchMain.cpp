// The main program of the benchmarks that paint or print: Qt needs a QApplication before
// any widget, font or paint device exists, so benchmark_main's own main cannot be used.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>

#include "board/Goboard.h"

int main(int argc, char** argv)
{
    // Offscreen unless the caller chose a platform, so that the benchmarks run without a
    // display and measure the same painting everywhere.
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    QApplication app(argc, argv);
    InstallFontSubstitutions();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
