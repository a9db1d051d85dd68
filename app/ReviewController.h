#pragma once
// The review of the window's record: the positions the engine scored, the run that scores
// more of them on threads of their own (never the window's thread), its progress window
// with the time left and Cancel, and engine work of a moment (the engine's line) off the
// window's thread too.

#include <QObject>
#include <QStringList>
#include <atomic>
#include <chrono>
#include <functional>
#include <list>
#include <memory>
#include <thread>
#include <vector>

#include "app/EngineList.h"
#include "review/Review.h"

class QProgressDialog;
class QWidget;
class TReviewRun;
class TVRKFile;

class TReviewController : public QObject {
    Q_OBJECT

public:
    explicit TReviewController(QWidget* window);
    // Cancels a run under way and waits for its threads.
    ~TReviewController() override;

    TReview& Review() { return review_; }
    const TEngineEntry& Engine() const { return engine_; }
    void SetEngine(const TEngineEntry& engine) { engine_ = engine; }

    // The review the record keeps (after opening it); a run under way is cancelled first.
    void Load(const TVRKFile& record);
    // Starts scoring positions from..to (to -1: the last) of record with engine; the
    // positions arrive one by one. False when a run is under way.
    bool Start(const TVRKFile& record, const TEngineEntry& engine, int from, int to);
    bool Running() const { return worker_.joinable(); }
    // Ends the run soon; what is done stays.
    void Cancel();
    // Waits until the run has ended and its last positions are in (tests, closing).
    void Wait();
    QProgressDialog* Progress() const { return progress_; }

    // Runs work on a thread of its own, then done on the window's thread (the thread is
    // joined first). The controller waits for the threads still running when it is deleted
    // (their done is then dropped).
    void RunTask(std::function<void()> work, std::function<void()> done);
    bool TaskRunning() const { return tasksRunning_ > 0; }

    // A position arrived or the review changed.
    std::function<void(int moveno)> OnChanged;
    // The run ended: its failures (empty when none) and whether it was cancelled.
    std::function<void(const QStringList& errors, bool cancelled)> OnFinished;

private:
    void PositionArrived(int moveno, const TReviewPosition& position);
    void Finished();
    void ShowProgress();

    QWidget* window_;
    TReview review_;
    TEngineEntry engine_;
    std::unique_ptr<TReviewRun> run_;
    std::thread worker_;
    QProgressDialog* progress_ = nullptr;
    int done_ = 0;
    std::chrono::steady_clock::time_point started_;
    std::list<std::thread> tasks_;
    int tasksRunning_ = 0;
};
