#pragma once
// What the library window and its indexing thread share of one indexing run.

#include <memory>
#include <mutex>
#include <string>

#include "app/LibraryWindow.h"
#include "library/LibraryIndexer.h"

// One indexing run as the window and the indexing thread share it: the summary or the
// error, and the way to cancel.
struct TFormLibrary::TJob {
    std::mutex Mutex;
    TLibraryIndexer* Indexer = nullptr;  // while the run is going
    bool Cancelled = false;
    std::string Error;
    std::unique_ptr<TIndexSummary> Summary;

    void Cancel()
    {
        std::lock_guard<std::mutex> lock(Mutex);
        Cancelled = true;
        if (Indexer != nullptr) {
            Indexer->Cancel();
        }
    }
};
