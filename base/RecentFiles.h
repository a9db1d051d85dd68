#pragma once
// The list of recently used record files: newest first, at most eight, each path once,
// kept in the settings file as the keys Recent1 to Recent8 of the section "VRK Editor".

#include <string>
#include <vector>

class TRefs;

class TRecentFiles {
public:
    static constexpr int MaxCount = 8;
    static constexpr char KeyPrefix[] = "Recent";

    // The list as the settings hold it; repeated paths and entries past the eighth are
    // dropped. The list then counts as unchanged.
    void Load(const TRefs& refs);
    // Sets Recent1.. to the list and removes the keys past its end; the settings file is
    // written by the settings' SaveSettings. The list then counts as unchanged.
    void Save(TRefs& refs);

    // Puts path first, removing an earlier entry of the same path and the entries past the
    // eighth. An empty path, or one that a line of the settings file cannot hold (a line
    // break, blanks at either end), is not taken.
    void Add(const std::string& path);
    // Removes path; false when it is not in the list.
    bool Remove(const std::string& path);

    const std::vector<std::string>& Files() const { return files_; }
    // Add or Remove changed the list since the last Load or Save.
    bool Changed() const { return changed_; }

private:
    std::vector<std::string> files_;
    bool changed_ = false;
};
