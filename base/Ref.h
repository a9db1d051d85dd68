#pragma once
// The settings store: the settings file "OAK.INI" in the program's folder, read once at
// start-up and written at close, and the program's data and image folders.
//
// The settings file follows the Windows profile-file conventions, implemented here because
// they differ from QSettings: section and key names match without regard to case, integers
// may be written "0x..." in hexadecimal, a missing file, section or key gives the default,
// and a write changes only its own keys and keeps every other line of the file as it was.

#include <array>
#include <string>
#include <vector>

#include "base/ProgramFolders.h"

// The lines of a profile file, with reads and writes by section and key. Texts are bytes
// (CP932 where they are not ASCII); names compare without regard to ASCII case.
class TProfileFile {
public:
    // Reads path. A missing file gives an empty profile and true; a file that exists but
    // cannot be read gives an empty profile, false and error naming the file and reason.
    bool Load(const std::string& path, std::string* error = nullptr);
    // Writes the lines to path, with the line ends the loaded file had (CR LF for a new
    // one), through a new file renamed over the old one (WriteFileSafely). False, with
    // error naming the file and the reason, when it cannot be written; the old file stays.
    bool Save(const std::string& path, std::string* error = nullptr) const;

    bool HasKey(const std::string& section, const std::string& key) const;
    // The value of the first matching key of the first matching section, blanks around it
    // removed and a pair of enclosing quotes dropped; def when section or key is missing.
    // An empty value is an empty text, not def.
    std::string ReadString(const std::string& section, const std::string& key,
                           const std::string& def) const;
    // A decimal integer, or "0x"/"0X" followed by hexadecimal digits; def when the key is
    // missing, empty or holds anything else.
    int ReadInteger(const std::string& section, const std::string& key, int def) const;
    // ReadInteger with def as 1 or 0; any other value than 0 is true.
    bool ReadBool(const std::string& section, const std::string& key, bool def) const;

    // Replaces the key's line (keeping the spelling of its name) or adds one at the end of
    // the section; adds the section at the end of the file when it is missing.
    void WriteString(const std::string& section, const std::string& key, const std::string& value);
    void WriteInteger(const std::string& section, const std::string& key, int value);
    void WriteBool(const std::string& section, const std::string& key, bool value);
    // Removes the key's line; nothing when it is missing.
    void DeleteKey(const std::string& section, const std::string& key);

    const std::vector<std::string>& Lines() const { return lines_; }

private:
    // Index of the section's header line, or -1.
    int FindSection(const std::string& section) const;
    // Index of the key's line within the section whose header is at sectionLine, or -1.
    int FindKey(int sectionLine, const std::string& key) const;
    // One past the last line of the section whose header is at sectionLine.
    int SectionEnd(int sectionLine) const;

    std::vector<std::string> lines_;
    bool crlf_ = true;
};

// A saved window position and size, in screen pixels.
struct TPlacement {
    int Left = 0;
    int Top = 0;
    int Right = 640;   // Left + width
    int Bottom = 480;  // Top + height
    bool Maximized = false;
};

// "left,top,width,height,state" as in the settings file. Missing or non-numeric fields
// count as 0; state 1 is maximized.
TPlacement PlacementFromText(const std::string& text);
std::string PlacementToText(const TPlacement& placement);

class TRefs {
public:
    static constexpr char IniName[] = "OAK.INI";
    static constexpr char SystemSection[] = "System";
    static constexpr char EditorSection[] = "VRK Editor";
    static constexpr int PlacementCount = 4;

    // programFolder: the folder of the running program ("/" is added when missing). Reads
    // every setting from OAK.INI there and creates the data folder (failure not reported).
    explicit TRefs(const std::string& programFolder);
    // The same with the folders chosen by the settings-location rule: OAK.INI in
    // folders.SettingsFolder (created when missing, so that it can be written at close),
    // the data folder created, the images read from folders.BitmapFolder.
    explicit TRefs(const TProgramFolders& folders);

    std::string IniFileName;  // the settings folder + "OAK.INI"
    int UserID = 0;
    bool PrintNumber = false;  // written back at close
    bool AutoShowFig = true;
    std::string DataFolder;    // the program's folder + "data/sys001/" when portable
    std::string BitmapFolder;  // the program's folder + "bmp256/" when portable (not created)
    int AutoMoveSpeed = 500;
    int RepeatMoveSpeed1 = 800;
    int RepeatMoveSpeed2 = 100;
    std::string NumFontName = "System";
    int NumFontSize = 8;
    int BoardColor = 33023;
    int BGColor = 32768;
    // Slots 1..4 (Win01..Win04); slot 1 is the main window, 0 is not used.
    std::array<TPlacement, PlacementCount + 1> Placements;

    // The placement of slot tag (1..4) as left, top, width and height; the Maximized flag
    // is not applied. A tag outside 1..4 leaves the numbers as they are.
    void ApplyPlacement(int tag, int& left, int& top, int& width, int& height) const;
    // Slot tag takes left, top, left + width and top + height; Maximized keeps its value.
    void StorePlacement(int tag, int left, int top, int width, int height);

    // A key of the settings file as it was read at start-up (or as set since by
    // WriteString); def when it is missing. For settings that only some windows use.
    std::string ReadString(const std::string& section, const std::string& key,
                           const std::string& def) const;
    // Sets a key; it is written to the file by SaveSettings.
    void WriteString(const std::string& section, const std::string& key, const std::string& value);
    // The non-empty values of the keys prefix1 .. prefix<count>, in key order.
    std::vector<std::string> ReadList(const std::string& section, const std::string& prefix,
                                      int count) const;
    // Sets prefix1 .. prefix<n> to the first values (at most count of them) and removes the
    // keys prefix<n+1> .. prefix<count>; written by SaveSettings.
    void WriteList(const std::string& section, const std::string& prefix,
                   const std::vector<std::string>& values, int count);

    // Writes Win01..Win04 and PrintNumber, then the keys set through WriteString and
    // WriteList, into the settings file as it is now on disk; every other line stays.
    // False, with error naming the file and the reason, when the file cannot be read or
    // written.
    bool SaveSettings(std::string* error = nullptr);

private:
    struct TPendingWrite {
        std::string Section;
        std::string Key;
        std::string Value;
        bool Delete = false;
    };

    TProfileFile profile_;  // the file as read at start-up, with the pending writes
    std::vector<TPendingWrite> pending_;
};
