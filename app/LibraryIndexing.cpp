// The library window's folders and their indexing, which runs on a thread of its own.
#include "app/LibraryIndexing.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QThread>
#include <algorithm>

#include "app/LibraryWindow.h"
#include "app/MessageText.h"
#include "app/QtPaths.h"
#include "base/Ref.h"
#include "library/LibraryDb.h"
#include "prompt/Prompter.h"

namespace {

constexpr int RefreshDuringIndexingMs = 2000;  // the table shows new games this often

}  // namespace

// ---------------------------------------------------------------------------------------
// Folders and indexing

void TFormLibrary::SaveFolders()
{
    std::vector<std::string> values;
    for (const QString& folder : folders_) {
        values.push_back(LocalPath(folder));
    }
    refs_.WriteList(TRefs::EditorSection, FolderKey, values, MaxFolders);
}

void TFormLibrary::btnAddFolderClick()
{
    // Where the user last chose a folder, else the home folder: never the program's hidden
    // data folder.
    QString start = DisplayPath(refs_.ReadString(TRefs::EditorSection, AddFolderKey, ""));
    if (start.isEmpty() || !QFileInfo(start).isDir()) {
        start = QDir::homePath();
    }
    const QString folder = Prompter().ChooseFolder(this, tr("Add a Folder to the Library"), start);
    if (!folder.isEmpty()) {
        refs_.WriteString(TRefs::EditorSection, AddFolderKey, LocalPath(folder));
        AddFolder(folder);
    }
}

void TFormLibrary::AddFolder(const QString& given)
{
    const QString folder = QFile::decodeName(LibraryFolderPath(LocalPath(given)).c_str());
    if (!folders_.contains(folder)) {
        if (folders_.size() >= MaxFolders) {
            Prompter().ShowError(this, tr("The library holds at most %1 folders.").arg(MaxFolders));
            return;
        }
        folders_ << folder;
        lbFolders->addItem(folder);
        SaveFolders();
    }
    StartIndexing({folder});
}

void TFormLibrary::btnRemoveFolderClick()
{
    QListWidgetItem* item = lbFolders->currentItem();
    if (item == nullptr) {
        return;
    }
    RemoveFolder(item->text());
}

void TFormLibrary::RemoveFolder(const QString& folder)
{
    if (db_ == nullptr || !folders_.contains(folder)) {
        return;
    }
    if (thread_ != nullptr) {
        ShowStatus(tr("wait until indexing ends to remove a folder"));
        return;
    }
    try {
        db_->RemoveFolder(LocalPath(folder));
    } catch (const TLibraryError& e) {
        Prompter().ShowError(this, MessageText(e.Message));
        return;
    } catch (const std::exception& e) {
        Prompter().ShowError(this, Utf8(e.what()));
        return;
    }
    folders_.removeAll(folder);
    delete lbFolders->findItems(folder, Qt::MatchExactly).value(0);
    SaveFolders();
    ApplyFilters();
}

void TFormLibrary::StartIndexing(const QStringList& folders)
{
    if (db_ == nullptr) {
        return;
    }
    if (thread_ != nullptr) {
        if (folders.isEmpty()) {
            pendingAll_ = true;
        }
        for (const QString& f : folders) {
            if (!pending_.contains(f)) {
                pending_ << f;
            }
        }
        return;
    }
    const QStringList chosen = folders.isEmpty() ? folders_ : folders;
    if (chosen.isEmpty()) {
        return;
    }
    std::vector<std::string> list;
    for (const QString& f : chosen) {
        list.push_back(LocalPath(f));
    }
    job_ = std::make_shared<TJob>();
    const std::shared_ptr<TJob> job = job_;
    const std::string path = LocalPath(indexPath_);
    // The run has its own connection to the index; the window keeps reading through its
    // own meanwhile (WAL lets readers and one writer work side by side).
    thread_ = QThread::create([this, job, path, list] {
        try {
            TLibraryDb db(path);
            TLibraryIndexer indexer(db);
            indexer.OnProgress = [this](int done, int total) {
                QMetaObject::invokeMethod(
                    this, [this, done, total] { ShowProgress(done, total); }, Qt::QueuedConnection);
            };
            {
                std::lock_guard<std::mutex> lock(job->Mutex);
                job->Indexer = &indexer;
                if (job->Cancelled) {
                    indexer.Cancel();
                }
            }
            TIndexSummary summary = indexer.Index(list);
            std::lock_guard<std::mutex> lock(job->Mutex);
            job->Indexer = nullptr;
            job->Summary = std::make_unique<TIndexSummary>(std::move(summary));
        } catch (const std::exception& e) {
            std::lock_guard<std::mutex> lock(job->Mutex);
            job->Indexer = nullptr;
            job->Error = e.what();
        }
    });
    thread_->setObjectName(QStringLiteral("LibraryIndexing"));
    connect(thread_, &QThread::finished, this, &TFormLibrary::IndexingDone);
    pbIndex->setRange(0, 0);  // busy until the files are counted
    pbIndex->setVisible(true);
    btnCancel->setVisible(true);
    btnCancel->setEnabled(true);
    btnRemoveFolder->setEnabled(false);
    ShowStatus(tr("looking for records..."));
    thread_->start(QThread::LowPriority);
}

void TFormLibrary::CancelIndexing()
{
    if (job_ != nullptr && thread_ != nullptr) {
        job_->Cancel();
        pending_.clear();
        pendingAll_ = false;
        btnCancel->setEnabled(false);
        ShowStatus(tr("cancelling..."));
    }
}

void TFormLibrary::ShowProgress(int done, int total)
{
    if (thread_ == nullptr) {
        return;
    }
    pbIndex->setRange(0, std::max(total, 1));
    pbIndex->setValue(total == 0 ? 1 : done);
    ShowStatus(tr("indexing..."));
    // The games appear while a long run goes on, as long as the user has not chosen one
    // (a new search would take the choice away).
    if (done > 0 && !tvGames->currentIndex().isValid() && !refreshClock_.isValid()) {
        refreshClock_.start();
    } else if (refreshClock_.isValid() && refreshClock_.elapsed() >= RefreshDuringIndexingMs &&
               !tvGames->currentIndex().isValid()) {
        refreshClock_.restart();
        ApplyFilters();
    }
}

void TFormLibrary::IndexingDone()
{
    refreshClock_.invalidate();
    thread_->wait();
    thread_->deleteLater();
    thread_ = nullptr;
    std::shared_ptr<TJob> job = std::move(job_);
    pbIndex->setVisible(false);
    btnCancel->setVisible(false);
    btnRemoveFolder->setEnabled(true);

    std::lock_guard<std::mutex> lock(job->Mutex);
    if (!job->Error.empty()) {
        runResult_ = tr("indexing failed");
        Prompter().ShowError(this, Utf8(job->Error));
    } else if (job->Summary) {
        const TIndexSummary& s = *job->Summary;
        runResult_ = tr("%1 files: %2 added, %3 updated, %4 removed, %5 not loaded")
                         .arg(s.Found)
                         .arg(s.Added)
                         .arg(s.Updated)
                         .arg(s.Removed)
                         .arg(s.Failed);
        if (s.Cancelled) {
            runResult_ = tr("indexing cancelled; the games indexed so far are kept");
        }
        if (!s.Problems.empty()) {
            runResult_ += QStringLiteral(" · ") + Utf8(s.Problems.front());
        }
    }
    ApplyFilters();
    emit IndexingFinished();

    if (pendingAll_ || !pending_.isEmpty()) {
        const QStringList next = pendingAll_ ? QStringList() : pending_;
        pending_.clear();
        pendingAll_ = false;
        StartIndexing(next);
    }
}
