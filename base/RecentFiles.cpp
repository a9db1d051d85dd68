/*
 * Holds the recent files in memory between loading them from the settings object and saving them
 * back. Paths are normalised on every way in, so plain string comparison finds duplicates, and the
 * changed flag shows whether there is something to save.
 */
#include "base/RecentFiles.h"

#include <algorithm>
#include <filesystem>

#include "base/Ref.h"

namespace {

// One spelling per file: "a/./b.vrk" and "a/b.vrk" are the same entry.
std::string Normal(const std::string& path)
{
    // Works on the text alone: links are not resolved and a relative path stays relative, while
    // "a/../b.vrk" becomes "b.vrk".
    return std::filesystem::path(path).lexically_normal().string();
}

// A profile line ends at a line break and loses the blanks around its value.
bool Storable(const std::string& path)
{
    if (path.empty() || path.find_first_of("\r\n") != std::string::npos) {
        return false;
    }
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    return !blank(path.front()) && !blank(path.back());
}

}  // namespace

void TRecentFiles::Load(const TRefs& refs)
{
    files_.clear();
    for (const std::string& path : refs.ReadList(TRefs::EditorSection, KeyPrefix, MaxCount)) {
        const std::string p = Normal(path);
        // Two stored spellings may normalise to one path; the first, being the newer, keeps its
        // place.
        if (std::find(files_.begin(), files_.end(), p) == files_.end()) {
            files_.push_back(p);
        }
    }
    changed_ = false;
}

void TRecentFiles::Save(TRefs& refs)
{
    refs.WriteList(TRefs::EditorSection, KeyPrefix, files_, MaxCount);
    changed_ = false;
}

void TRecentFiles::Add(const std::string& path)
{
    if (!Storable(path)) {
        return;
    }
    const std::string p = Normal(path);
    // Adding the newest file again leaves the changed flag as it was.
    if (!files_.empty() && files_.front() == p) {
        return;
    }
    files_.erase(std::remove(files_.begin(), files_.end(), p), files_.end());
    files_.insert(files_.begin(), p);
    if (files_.size() > static_cast<size_t>(MaxCount)) {
        files_.resize(MaxCount);
    }
    changed_ = true;
}

bool TRecentFiles::Remove(const std::string& path)
{
    const std::string p = Normal(path);
    auto it = std::find(files_.begin(), files_.end(), p);
    if (it == files_.end()) {
        return false;
    }
    files_.erase(it);
    changed_ = true;
    return true;
}
