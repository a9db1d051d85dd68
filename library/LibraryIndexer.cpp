// Finding the record files of the library's folders and reading them on all cores.
#include "library/LibraryIndexer.h"

#include <sys/stat.h>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <filesystem>
#include <mutex>
#include <thread>
#include <unordered_set>

#include "library/LibraryDb.h"
#include "library/LibraryGame.h"
#include "library/PositionIndex.h"

namespace fs = std::filesystem;

namespace {

struct TFoundFile {
    std::string Path;
    TFileStamp Stamp;
};

// The stamp of path, false when it cannot be read. Links are followed for files, as Open
// follows them.
bool ReadStamp(const std::string& path, TFileStamp& stamp)
{
    struct stat st;
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        return false;
    }
    stamp.Size = st.st_size;
    stamp.MTime = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return true;
}

// The record files under folder; directory links are not followed, so a link loop cannot
// trap the walk. False, with the reason, when folder itself cannot be read.
bool FindFiles(const std::string& folder, std::vector<TFoundFile>& files, std::string& problem)
{
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        problem = "cannot read the folder '" + folder +
                  "': " + (ec ? ec.message() : std::string("Not a directory"));
        return false;
    }
    fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
    if (ec) {
        problem = "cannot read the folder '" + folder + "': " + ec.message();
        return false;
    }
    for (; it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (ec) {
            break;
        }
        const std::string path = it->path().string();
        if (LibraryFormat(path).empty()) {
            continue;
        }
        TFoundFile file{path, {}};
        if (ReadStamp(path, file.Stamp)) {
            files.push_back(std::move(file));
        }
    }
    return true;
}

// Reads files on several threads and hands the games over in the order they are done.
class TReaderPool {
public:
    TReaderPool(const std::vector<TFoundFile>& files, int threads, const std::atomic<bool>& cancel)
        : files_(files), cancel_(cancel), running_(threads)
    {
        for (int i = 0; i < threads; ++i) {
            workers_.emplace_back([this] { Work(); });
        }
    }
    ~TReaderPool()
    {
        for (std::thread& t : workers_) {
            t.join();
        }
    }

    // Waits for at least one game (or the end) and moves up to max of them into out;
    // false when every worker has stopped and nothing is left.
    bool Take(std::vector<TLibraryGame>& out, size_t max)
    {
        std::unique_lock<std::mutex> lock(mutex_);
        ready_.wait(lock, [this] { return !done_.empty() || running_ == 0; });
        if (done_.empty()) {
            return false;
        }
        // The games of one file go together, so that a cancelled run never stores part of
        // a file.
        while (!done_.empty() && (out.size() < max || done_.front().Game > 1)) {
            out.push_back(std::move(done_.front()));
            done_.pop_front();
        }
        return true;
    }

private:
    void Work()
    {
        for (;;) {
            const size_t i = next_++;
            if (i >= files_.size() || cancel_) {
                break;
            }
            // Every game of the file, together and in order (the first replaces the file's
            // rows when stored).
            std::vector<TLibraryGame> games = ReadLibraryGames(files_[i].Path);
            for (TLibraryGame& game : games) {
                game.Size = files_[i].Stamp.Size;
                game.MTime = files_[i].Stamp.MTime;
            }
            std::lock_guard<std::mutex> lock(mutex_);
            for (TLibraryGame& game : games) {
                done_.push_back(std::move(game));
            }
            ready_.notify_one();
        }
        std::lock_guard<std::mutex> lock(mutex_);
        --running_;
        ready_.notify_all();
    }

    const std::vector<TFoundFile>& files_;
    const std::atomic<bool>& cancel_;
    std::atomic<size_t> next_{0};
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<TLibraryGame> done_;
    int running_;  // workers not finished yet
    std::vector<std::thread> workers_;
};

}  // namespace

std::string LibraryFolderPath(const std::string& folder)
{
    std::error_code ec;
    fs::path path = fs::absolute(fs::path(folder), ec).lexically_normal();
    std::string text = path.string();
    while (text.size() > 1 && text.back() == '/') {
        text.pop_back();
    }
    return text;
}

TLibraryIndexer::TLibraryIndexer(TLibraryDb& db) : db_(db)
{}

TIndexSummary TLibraryIndexer::Index(const std::vector<std::string>& folders)
{
    TIndexSummary summary;
    if (cancel_) {
        summary.Cancelled = true;
        return summary;
    }
    std::vector<TFoundFile> toRead;
    std::unordered_set<std::string> known;  // paths already stamped in the index
    std::vector<std::string> gone;
    std::vector<std::string> indexed;
    for (const std::string& given : folders) {
        const std::string folder = LibraryFolderPath(given);
        std::vector<TFoundFile> files;
        std::string problem;
        if (!FindFiles(folder, files, problem)) {
            summary.Problems.push_back(problem);
            continue;
        }
        indexed.push_back(folder);
        std::unordered_map<std::string, TFileStamp> stamps = db_.Stamps(folder);
        // Rows written before the index kept moves are read again, as changed files.
        for (const std::string& path : PathsWithoutMoves(db_, folder)) {
            auto row = stamps.find(path);
            if (row != stamps.end()) {
                row->second.Size = -1;
            }
        }
        summary.Found += static_cast<int>(files.size());
        for (TFoundFile& file : files) {
            auto row = stamps.find(file.Path);
            if (row == stamps.end()) {
                toRead.push_back(std::move(file));
                continue;
            }
            const bool same =
                row->second.Size == file.Stamp.Size && row->second.MTime == file.Stamp.MTime;
            stamps.erase(row);
            if (same) {
                ++summary.Unchanged;
            } else {
                known.insert(file.Path);
                toRead.push_back(std::move(file));
            }
        }
        for (const auto& row : stamps) {
            gone.push_back(row.first);
        }
    }
    // Folders given twice, or one inside another, would list a file twice.
    std::sort(toRead.begin(), toRead.end(),
              [](const TFoundFile& a, const TFoundFile& b) { return a.Path < b.Path; });
    toRead.erase(
        std::unique(toRead.begin(), toRead.end(),
                    [](const TFoundFile& a, const TFoundFile& b) { return a.Path == b.Path; }),
        toRead.end());

    db_.Remove(gone);
    summary.Removed = static_cast<int>(gone.size());

    const int total = static_cast<int>(toRead.size());
    int done = 0;
    if (OnProgress) {
        OnProgress(0, total);
    }
    int threads = Threads > 0 ? Threads : static_cast<int>(std::thread::hardware_concurrency());
    threads = std::clamp(threads, 1, std::max(1, total));
    if (total > 0) {
        TReaderPool pool(toRead, threads, cancel_);
        std::vector<TLibraryGame> batch;
        const size_t batchSize = static_cast<size_t>(std::max(1, BatchSize));
        for (;;) {
            const bool more = pool.Take(batch, batchSize);
            if (batch.size() >= batchSize || (!more && !batch.empty())) {
                db_.Store(batch);
                for (const TLibraryGame& g : batch) {
                    if (!g.Error.empty()) {
                        ++summary.Failed;
                        if (OnFailure) {
                            OnFailure(g.Path, g.Error);
                        }
                    }
                    if (known.count(g.Path) != 0) {
                        ++summary.Updated;
                    } else {
                        ++summary.Added;
                    }
                }
                // Progress counts files: a file's games come with its first.
                done += static_cast<int>(std::count_if(
                    batch.begin(), batch.end(), [](const TLibraryGame& g) { return g.Game <= 1; }));
                batch.clear();
                if (OnProgress) {
                    OnProgress(done, total);
                }
            }
            // Files read but not yet stored are dropped: Cancel stops at once.
            if (!more || cancel_) {
                break;
            }
        }
    }
    summary.Cancelled = cancel_ && done < total;
    if (!summary.Cancelled) {
        // The hashes of the positions of the games stored (and of games left unhashed by
        // an earlier run that was stopped).
        UpdatePositionIndex(db_, &cancel_);
    }
    if (!summary.Cancelled) {
        for (const std::string& folder : indexed) {
            db_.NoteFolder(folder);
        }
    }
    return summary;
}
