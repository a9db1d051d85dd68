#include "app/ReviewController.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QProgressDialog>
#include <QWidget>

#include "base/UsrUtils.h"
#include "record/VrkFiles.h"
#include "review/ReviewRun.h"

TReviewController::TReviewController(QWidget* window)
    : QObject(window), window_(window)
{
}

TReviewController::~TReviewController()
{
    for (std::thread& t : tasks_) {
        t.join();
    }
    if (run_) {
        run_->Cancel();
    }
    if (worker_.joinable()) {
        worker_.join();
    }
}

void TReviewController::Load(const TVRKFile& record)
{
    if (Running()) {
        Cancel();
        Wait();
    }
    review_ = ReadReview(record);
    if (OnChanged) {
        OnChanged(-1);
    }
}

bool TReviewController::Start(const TVRKFile& record, const TEngineEntry& engine, int from, int to)
{
    if (Running()) {
        return false;
    }
    TReviewSettings settings;
    settings.EngineName = engine.Name;
    settings.CommandLine = engine.Command;
    settings.From = from;
    settings.To = to;
    const std::string name = Utf8ToCp932(engine.Name);
    if (review_.Engine != name) {
        review_ = TReview();
    }
    review_.Engine = name;
    engine_ = engine;
    run_ = std::make_unique<TReviewRun>(record, settings);
    done_ = 0;
    started_ = std::chrono::steady_clock::now();
    ShowProgress();
    QPointer<TReviewController> self(this);
    TReviewRun* run = run_.get();
    worker_ = std::thread([this, self, run] {
        run->Run([this, self](int k, const TReviewPosition& p) {
            QMetaObject::invokeMethod(
                this, [this, k, p] { PositionArrived(k, p); }, Qt::QueuedConnection);
        });
        QMetaObject::invokeMethod(this, [this] { Finished(); }, Qt::QueuedConnection);
    });
    return true;
}

void TReviewController::ShowProgress()
{
    if (progress_ == nullptr) {
        progress_ = new QProgressDialog(window_);
        progress_->setObjectName(QStringLiteral("dlgReviewProgress"));
        progress_->setWindowTitle(tr("Review Game"));
        progress_->setWindowModality(Qt::NonModal);
        progress_->setAutoClose(false);
        progress_->setAutoReset(false);
        progress_->setMinimumDuration(0);
        connect(progress_, &QProgressDialog::canceled, this, &TReviewController::Cancel);
    }
    progress_->setCancelButtonText(tr("Cancel"));
    progress_->setRange(0, run_->PositionCount());
    progress_->setValue(0);
    progress_->setLabelText(tr("Starting %1 ...").arg(QString::fromStdString(engine_.Name)));
    progress_->show();
}

void TReviewController::PositionArrived(int moveno, const TReviewPosition& position)
{
    if (moveno >= static_cast<int>(review_.Positions.size())) {
        review_.Positions.resize(static_cast<size_t>(moveno) + 1);
    }
    review_.Positions[static_cast<size_t>(moveno)] = position;
    ++done_;
    if (progress_ != nullptr && run_) {
        const int total = run_->PositionCount();
        const double elapsed =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
        const long left = static_cast<long>(elapsed / done_ * (total - done_) + 0.5);
        progress_->setValue(std::min(done_, total));
        progress_->setLabelText(tr("Reviewing with %1: %2 of %3 positions, %4:%5 left")
                                    .arg(QString::fromStdString(engine_.Name))
                                    .arg(done_)
                                    .arg(total)
                                    .arg(left / 60)
                                    .arg(left % 60, 2, 10, QLatin1Char('0')));
    }
    if (OnChanged) {
        OnChanged(moveno);
    }
}

void TReviewController::Finished()
{
    if (worker_.joinable()) {
        worker_.join();
    }
    QStringList errors;
    bool cancelled = false;
    if (run_) {
        for (const std::string& e : run_->Errors()) {
            errors << QString::fromStdString(e);
        }
        cancelled = run_->Cancelled();
    }
    run_.reset();
    if (progress_ != nullptr) {
        progress_->hide();
    }
    if (OnFinished) {
        OnFinished(errors, cancelled);
    }
}

void TReviewController::Cancel()
{
    if (run_) {
        run_->Cancel();
    }
    if (progress_ != nullptr) {
        progress_->setLabelText(tr("Stopping the engines ..."));
    }
}

void TReviewController::Wait()
{
    while (Running()) {
        if (worker_.joinable()) {
            worker_.join();
        }
        // The positions and the end that the thread posted.
        QCoreApplication::sendPostedEvents(this);
    }
}

void TReviewController::RunTask(std::function<void()> work, std::function<void()> done)
{
    ++tasksRunning_;
    // The thread's place in the list is known before it starts; its done (a queued call)
    // runs after this function has returned.
    auto task = tasks_.emplace(tasks_.end());
    *task = std::thread([this, task, work = std::move(work), done = std::move(done)] {
        work();
        // Posted to the controller: dropped if it is deleted first (it waits for this
        // thread before it goes).
        QMetaObject::invokeMethod(
            this,
            [this, task, done] {
                task->join();
                tasks_.erase(task);
                --tasksRunning_;
                done();
            },
            Qt::QueuedConnection);
    });
}
