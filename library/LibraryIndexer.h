#pragma once
// Indexing: finds the record files of folders and their sub-folders, reads the new and
// changed ones in parallel through the same loaders as Open, and brings the index up to
// date. Unchanged files (same size and time) are not read again; rows of files that are
// gone are dropped. The rows are written in batches, each in its own transaction, so that
// a cancelled or killed run leaves a consistent index holding what was done.

#include <atomic>
#include <functional>
#include <string>
#include <vector>

class TLibraryDb;

struct TIndexSummary {
    int Found = 0;      // record files found
    int Added = 0;      // new rows (one per game: a collection gives several)
    int Updated = 0;    // rows of files read again because they changed
    int Unchanged = 0;  // skipped
    int Removed = 0;    // rows of files that are gone
    int Failed = 0;     // rows of files or games that did not load (listed with their error)
    bool Cancelled = false;
    // Folders that could not be read (named, with the reason); their rows are kept.
    std::vector<std::string> Problems;
};

class TLibraryIndexer {
public:
    explicit TLibraryIndexer(TLibraryDb& db);

    // Threads that read files; 0 means one per core.
    int Threads = 0;
    // Files read between two commits.
    int BatchSize = 256;
    // Called on the indexing thread after each batch and at the end: files done of the
    // files to read.
    std::function<void(int done, int total)> OnProgress;
    // Called on the indexing thread for each file that did not load.
    std::function<void(const std::string& path, const std::string& error)> OnFailure;

    // Indexes folders (absolute or relative; made absolute). Returns when done or
    // cancelled. Throws TLibraryError when the index cannot be written.
    TIndexSummary Index(const std::vector<std::string>& folders);
    // Asks a running Index to stop after its current files, dropping those read but not
    // yet stored; safe from any thread. Before Index, it makes Index return at once.
    void Cancel() { cancel_ = true; }

private:
    TLibraryDb& db_;
    std::atomic<bool> cancel_{false};
};

// The absolute form of folder without "." and ".." steps or a trailing "/", as the index
// keeps it.
std::string LibraryFolderPath(const std::string& folder);
