// Printing a record to PDF as vrktool print does: the time and the size of the document
// grow with the moves printed, and stop growing where the overlap list is cut.
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>

#include "board/Goboard.h"
#include "print/Prnpre.h"
#include "record/VrkFiles.h"

namespace {

// range(0) moves cycling over the points of a 19 x 19 board: after the first 361 nearly
// every move lands on a taken point and goes to the overlap list.
void BM_PrintMoves(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    TVRKFile record;
    for (int n = 1; n <= count; ++n) {
        const int point = (n * 7) % 361;
        record.Moves.SetMove(n, MakeMove(1 + point % 19, 1 + point / 19, 2 - n % 2, n, 0));
    }
    int pages = 0;
    qint64 bytes = 0;
    for (auto _ : state) {
        const TPrintDocument document(record, 1, count);
        QByteArray pdf;
        QBuffer buffer(&pdf);
        buffer.open(QIODevice::WriteOnly);
        {
            QPdfWriter writer(&buffer);
            writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                             QMarginsF(10, 10, 10, 10), QPageLayout::Point));
            QPainter painter(&writer);
            pages = document.PrintPages(painter, writer);
        }
        bytes = pdf.size();
    }
    state.counters["pages"] = pages;
    state.counters["pdf_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_PrintMoves)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
