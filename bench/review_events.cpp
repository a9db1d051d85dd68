// The editor's window during a review: starts the editor on a record (in a program folder of
// its own), runs Review > Review Game with the first engine of the list (GNU Go), and
// measures the longest time the window's event loop did not run, from a timer that asks to
// run every millisecond. Prints the figures; run by scripts/bench_review.sh.
//
//   review_events RECORD

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>

#include "app/Main.h"
#include "app/ReviewController.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: review_events RECORD\n");
        return 2;
    }
    QTemporaryDir folder;
    TFormMain form(folder.path(), QString::fromLocal8Bit(argv[1]));
    form.show();
    QCoreApplication::processEvents();

    QElapsedTimer clock;
    clock.start();
    qint64 last = 0;
    qint64 worst = 0;
    qint64 ticks = 0;
    QTimer tick;
    tick.setInterval(1);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        worst = std::max(worst, now - last);
        last = now;
        ++ticks;
    });
    QTimer poll;
    poll.setInterval(50);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!form.ReviewControl()->Running()) {
            // Not quit(): that closes the window, which asks "Save?" about the reviewed record.
            QCoreApplication::exit(0);
        }
    });
    form.mnReviewGameClick();
    if (!form.ReviewControl()->Running()) {
        std::fprintf(stderr, "review_events: the review did not start\n");
        return 1;
    }
    clock.restart();
    tick.start();
    poll.start();
    app.exec();
    const double seconds = clock.elapsed() / 1000.0;
    std::printf("window: %d positions reviewed in %.1f s; longest event-loop gap %lld ms "
                "(goal: at most 50 ms), %lld timer ticks\n",
                form.ReviewControl()->Review().DoneCount(), seconds,
                static_cast<long long>(worst), static_cast<long long>(ticks));
    return 0;
}
