/*
 * Keeps settings in a profile file held as plain text lines and gives typed access to them.
 * TProfileFile finds a section's header, then a key between it and the next header, and edits
 * single lines, so Save puts out the rest in its old order. The TRefs constructor loads the file
 * once and fills the public fields. Later string and list writes go both to that loaded copy,
 * which reads see at once, and to a queue. SaveSettings loads the file afresh, applies the
 * placements, PrintNumber and the queue to it, and saves it.
 */
#include "base/Ref.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <system_error>

#include "base/FileWriter.h"
#include "base/UsrUtils.h"

namespace fs = std::filesystem;

namespace {

// Blanks and tabs around a name or value.
std::string TrimBlanks(const std::string& text)
{
    size_t b = text.find_first_not_of(" \t");
    if (b == std::string::npos) {
        return std::string();
    }
    size_t e = text.find_last_not_of(" \t");
    return text.substr(b, e - b + 1);
}

// Names compare without regard to ASCII case; the second byte of a double-byte character
// is compared as it is, so that two different Japanese names never match.
bool SameName(const std::string& a, const std::string& b)
{
    if (a.size() != b.size()) {
        return false;
    }
    // True when the next byte is the second of a double-byte character. After 0x83, the bytes 0x41
    // and 0x61 make different characters, although alone they are "A" and "a".
    bool trail = false;
    for (size_t i = 0; i < a.size(); ++i) {
        unsigned char ca = static_cast<unsigned char>(a[i]);
        unsigned char cb = static_cast<unsigned char>(b[i]);
        if (!trail && ca < 128 && cb < 128) {
            if (std::tolower(ca) != std::tolower(cb)) {
                return false;
            }
        } else if (ca != cb) {
            return false;
        }
        // Testing ca is enough, since a byte of 128 or more gets here only when cb equals it.
        trail = !trail && IsLeadByte(ca);
    }
    return true;
}

// The section name of a header line "[name]", or false when the line is none.
bool SectionName(const std::string& line, std::string& name)
{
    std::string t = TrimBlanks(line);
    if (t.size() < 2 || t.front() != '[') {
        return false;
    }
    // Text after the first "]" is ignored: "[ Main ] x" gives "Main". "[]" is a header with an
    // empty name.
    size_t close = t.find(']');
    if (close == std::string::npos) {
        return false;
    }
    name = TrimBlanks(t.substr(1, close - 1));
    return true;
}

// The key and the value of a line "key=value", or false when the line is none.
bool KeyLine(const std::string& line, std::string& key, std::string& value)
{
    // The first "=" splits, so "a = b=c" gives "a" and "b=c". Comment lines get no special
    // treatment: ";a=1" has the key ";a", which does not match "a".
    size_t eq = line.find('=');
    if (eq == std::string::npos) {
        return false;
    }
    key = TrimBlanks(line.substr(0, eq));
    if (key.empty()) {
        return false;
    }
    value = TrimBlanks(line.substr(eq + 1));
    return true;
}

bool ParseInteger(const std::string& text, int& value)
{
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        // The prefix and eight digits, which is what 32 bits hold. "0x1F" runs through the loop as
        // 1, then 1 * 16 + 15 = 31; "0xFFFFFFFF" comes out as -1.
        if (text.size() > 10) {
            return false;
        }
        unsigned long v = 0;
        for (size_t i = 2; i < text.size(); ++i) {
            char c = text[i];
            int d;
            if (c >= '0' && c <= '9') {
                d = c - '0';
            } else if (c >= 'a' && c <= 'f') {
                d = c - 'a' + 10;
            } else if (c >= 'A' && c <= 'F') {
                d = c - 'A' + 10;
            } else {
                return false;
            }
            v = v * 16 + static_cast<unsigned long>(d);
        }
        // Eight digits reach the sign bit, as 32-bit hexadecimal numbers do.
        value = static_cast<int>(static_cast<uint32_t>(v));
        return true;
    }
    return TryStrToInt(text, value);
}

std::string Reason()
{
    return std::strerror(errno);
}

}  // namespace

// ---------------------------------------------------------------------------------------
// TProfileFile

bool TProfileFile::Load(const std::string& path, std::string* error)
{
    // Set back before anything can fail, so that a second Load keeps no lines or line ends of the
    // first file.
    lines_.clear();
    crlf_ = true;
    std::error_code ec;
    if (!fs::exists(path, ec)) {
        return true;
    }
    if (fs::is_directory(path, ec)) {
        if (error) {
            *error = "Cannot read the settings file \"" + path + "\": it is a folder";
        }
        return false;
    }
    // Looked at before it is opened: opening a FIFO would wait for ever, and a device such
    // as /dev/zero never ends.
    if (!fs::is_regular_file(path, ec)) {
        if (error) {
            *error = "Cannot read the settings file \"" + path + "\": not a regular file";
        }
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) {
            *error = "Cannot read the settings file \"" + path + "\": " + Reason();
        }
        return false;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    if (in.bad()) {
        if (error) {
            *error = "Cannot read the settings file \"" + path + "\": " + Reason();
        }
        return false;
    }
    const std::string text = buffer.str();
    size_t lf = text.find('\n');
    // The first line end decides for the whole file. The loop below strips the CR before a line
    // end, so Save gives a file with mixed ends a single kind.
    crlf_ = lf == std::string::npos || (lf > 0 && text[lf - 1] == '\r');
    size_t start = 0;
    // A line feed at the very end opens no extra line: for two lines of one letter, each with its
    // line feed, start reaches 4, the size, and the loop stops.
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines_.push_back(line);
        start = end + 1;
    }
    return true;
}

bool TProfileFile::Save(const std::string& path, std::string* error) const
{
    // Written like a record: a new file renamed over the old one, so a full disk or any
    // other failure keeps the user's file whole.
    const char* eol = crlf_ ? "\r\n" : "\n";
    std::string text;
    for (const std::string& line : lines_) {
        text += line;
        text += eol;
    }
    try {
        WriteFileSafely(path, text);
    } catch (const TWriteError& e) {
        if (error) {
            *error = "Cannot write the settings file \"" + path + "\": " + e.Reason();
        }
        return false;
    }
    return true;
}

// The first of several headers with the same name wins, and FindKey then stops at the next header,
// so keys under a repeated header are not found.
int TProfileFile::FindSection(const std::string& section) const
{
    std::string name;
    for (size_t i = 0; i < lines_.size(); ++i) {
        if (SectionName(lines_[i], name) && SameName(name, section)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Needs the index of a real header, so callers rule out -1 first. The last section ends at
// lines_.size().
int TProfileFile::SectionEnd(int sectionLine) const
{
    std::string name;
    size_t i = static_cast<size_t>(sectionLine) + 1;
    while (i < lines_.size() && !SectionName(lines_[i], name)) {
        ++i;
    }
    return static_cast<int>(i);
}

int TProfileFile::FindKey(int sectionLine, const std::string& key) const
{
    std::string name;
    std::string value;
    int end = SectionEnd(sectionLine);
    for (int i = sectionLine + 1; i < end; ++i) {
        if (KeyLine(lines_[static_cast<size_t>(i)], name, value) && SameName(name, key)) {
            return i;
        }
    }
    return -1;
}

bool TProfileFile::HasKey(const std::string& section, const std::string& key) const
{
    int s = FindSection(section);
    return s >= 0 && FindKey(s, key) >= 0;
}

std::string TProfileFile::ReadString(const std::string& section, const std::string& key,
                                     const std::string& def) const
{
    int s = FindSection(section);
    int k = s >= 0 ? FindKey(s, key) : -1;
    if (k < 0) {
        return def;
    }
    std::string name;
    std::string value;
    KeyLine(lines_[static_cast<size_t>(k)], name, value);
    // The size test leaves a lone quote mark alone. Blanks inside the quotes stay, so a quoted
    // value can begin or end with one.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    return value;
}

int TProfileFile::ReadInteger(const std::string& section, const std::string& key, int def) const
{
    int value = def;
    // A missing key comes back as an empty text, which ParseInteger refuses, so this one test
    // covers missing, empty and malformed values.
    if (!ParseInteger(ReadString(section, key, std::string()), value)) {
        return def;
    }
    return value;
}

bool TProfileFile::ReadBool(const std::string& section, const std::string& key, bool def) const
{
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

void TProfileFile::WriteString(const std::string& section, const std::string& key,
                               const std::string& value)
{
    int s = FindSection(section);
    if (s < 0) {
        if (!lines_.empty() && !TrimBlanks(lines_.back()).empty()) {
            lines_.emplace_back();
        }
        lines_.push_back("[" + section + "]");
        lines_.push_back(key + "=" + value);
        return;
    }
    int k = FindKey(s, key);
    if (k >= 0) {
        std::string name;
        std::string old;
        KeyLine(lines_[static_cast<size_t>(k)], name, old);
        // The name keeps its spelling but loses the blanks around it: " Size = 8" becomes "Size=9"
        // when 9 is written.
        lines_[static_cast<size_t>(k)] = name + "=" + value;
        return;
    }
    // After the section's last non-blank line, so that a blank line before the next
    // section stays where it is.
    int at = SectionEnd(s);
    // With the lines "[A]", "x=1", an empty one and "[B]", at goes from 3 back to 2 and the new
    // key lands right under "x=1". The bound s + 1 keeps it below the header when the section
    // holds blank lines alone.
    while (at > s + 1 && TrimBlanks(lines_[static_cast<size_t>(at - 1)]).empty()) {
        --at;
    }
    lines_.insert(lines_.begin() + at, key + "=" + value);
}

void TProfileFile::WriteInteger(const std::string& section, const std::string& key, int value)
{
    WriteString(section, key, std::to_string(value));
}

void TProfileFile::WriteBool(const std::string& section, const std::string& key, bool value)
{
    WriteString(section, key, value ? "1" : "0");
}

void TProfileFile::DeleteKey(const std::string& section, const std::string& key)
{
    int s = FindSection(section);
    int k = s >= 0 ? FindKey(s, key) : -1;
    if (k >= 0) {
        lines_.erase(lines_.begin() + k);
    }
}

// ---------------------------------------------------------------------------------------
// Placements

namespace {

// Callers form sums and differences in long long, where two ints cannot overflow, and cut them
// here: 2000000000 + 2000000000 becomes 2147483647.
int SaturatedInt(long long value)
{
    return static_cast<int>(std::clamp<long long>(value, std::numeric_limits<int>::min(),
                                                  std::numeric_limits<int>::max()));
}

}  // namespace

// "10,20,640,480,1" gives Left 10, Top 20, Right 10 + 640 = 650, Bottom 20 + 480 = 500 and
// Maximized true. PlacementToText turns the edges back into sizes.
TPlacement PlacementFromText(const std::string& text)
{
    int values[5] = {0, 0, 0, 0, 0};
    // The added comma ends the last field like the others. Fields past the fifth are ignored.
    std::string s = text + ",";
    for (int i = 0; i < 5; ++i) {
        size_t comma = s.find(',');
        if (comma == std::string::npos) {
            break;
        }
        values[i] = StrToIntDef(s.substr(0, comma), 0);
        s.erase(0, comma + 1);
    }
    TPlacement p;
    p.Left = values[0];
    p.Top = values[1];
    // Any numbers may stand in the file: the sums must not overflow.
    p.Right = SaturatedInt(static_cast<long long>(values[0]) + values[2]);
    p.Bottom = SaturatedInt(static_cast<long long>(values[1]) + values[3]);
    p.Maximized = values[4] == 1;
    return p;
}

std::string PlacementToText(const TPlacement& p)
{
    return Format("%d,%d,%d,%d,%d", p.Left, p.Top, p.Right - p.Left, p.Bottom - p.Top,
                  p.Maximized ? 1 : 0);
}

// ---------------------------------------------------------------------------------------
// TRefs

namespace {

std::string WinKey(int i)
{
    return Format("Win%.2d", i);
}

}  // namespace

TRefs::TRefs(const std::string& programFolder) : TRefs(PortableFolders(programFolder))
{}

TRefs::TRefs(const TProgramFolders& folders)
{
    // The ec overloads report failure through the code instead of throwing, so a folder that
    // cannot be created does not stop the constructor.
    std::error_code ec;
    if (!fs::exists(folders.SettingsFolder, ec)) {
        fs::create_directories(folders.SettingsFolder, ec);
    }
    // Joined without a separator, so SettingsFolder has to end in one.
    IniFileName = folders.SettingsFolder + IniName;
    // An unreadable file reads as a missing one: every setting takes its default.
    profile_.Load(IniFileName);

    for (int i = 1; i <= PlacementCount; ++i) {
        Placements[static_cast<size_t>(i)] =
            PlacementFromText(profile_.ReadString(EditorSection, WinKey(i), "0,0,640,480,0"));
    }
    // The defaults here repeat the member initializers of the class and are the ones that count
    // after construction, so change both together.
    UserID = profile_.ReadInteger(SystemSection, "UserID", 0);
    NumFontName = profile_.ReadString(EditorSection, "NumFontName", "System");
    NumFontSize = profile_.ReadInteger(EditorSection, "NumFontSize", 8);
    PrintNumber = profile_.ReadBool(EditorSection, "PrintNumber", false);
    AutoShowFig = profile_.ReadBool(EditorSection, "AutoShowFig", true);
    AutoMoveSpeed = profile_.ReadInteger(EditorSection, "AutoMoveSpeed", 500);
    RepeatMoveSpeed1 = profile_.ReadInteger(EditorSection, "RepeatMoveSpeed1", 800);
    RepeatMoveSpeed2 = profile_.ReadInteger(EditorSection, "RepeatMoveSpeed2", 100);
    BoardColor = profile_.ReadInteger(EditorSection, "BoardColor", 33023);
    BGColor = profile_.ReadInteger(EditorSection, "BGColor", 32768);

    DataFolder = folders.DataFolder;
    BitmapFolder = folders.BitmapFolder;
    fs::create_directories(DataFolder, ec);
}

void TRefs::ApplyPlacement(int tag, int& left, int& top, int& width, int& height) const
{
    if (tag < 1 || tag > PlacementCount) {
        return;
    }
    const TPlacement& p = Placements[static_cast<size_t>(tag)];
    left = p.Left;
    top = p.Top;
    width = SaturatedInt(static_cast<long long>(p.Right) - p.Left);
    height = SaturatedInt(static_cast<long long>(p.Bottom) - p.Top);
}

void TRefs::StorePlacement(int tag, int left, int top, int width, int height)
{
    if (tag < 1 || tag > PlacementCount) {
        return;
    }
    TPlacement& p = Placements[static_cast<size_t>(tag)];
    p.Left = left;
    p.Top = top;
    p.Right = SaturatedInt(static_cast<long long>(left) + width);
    p.Bottom = SaturatedInt(static_cast<long long>(top) + height);
}

std::string TRefs::ReadString(const std::string& section, const std::string& key,
                              const std::string& def) const
{
    return profile_.ReadString(section, key, def);
}

void TRefs::WriteString(const std::string& section, const std::string& key,
                        const std::string& value)
{
    profile_.WriteString(section, key, value);
    // Appended even when the key is queued already: the replay runs in order, so the last write
    // wins.
    pending_.push_back({section, key, value, false});
}

std::vector<std::string> TRefs::ReadList(const std::string& section, const std::string& prefix,
                                         int count) const
{
    std::vector<std::string> values;
    for (int i = 1; i <= count; ++i) {
        std::string v = profile_.ReadString(section, prefix + std::to_string(i), std::string());
        // Gaps close up: with values under numbers 1 and 3 alone the list has two elements, so a
        // position in it need not match the key's number.
        if (!v.empty()) {
            values.push_back(v);
        }
    }
    return values;
}

void TRefs::WriteList(const std::string& section, const std::string& prefix,
                      const std::vector<std::string>& values, int count)
{
    for (int i = 1; i <= count; ++i) {
        const std::string key = prefix + std::to_string(i);
        // With two values and a count of 4, keys 1 and 2 are written and keys 3 and 4 deleted, so
        // a shorter list leaves no old entries behind.
        if (static_cast<size_t>(i) <= values.size()) {
            WriteString(section, key, values[static_cast<size_t>(i - 1)]);
        } else {
            profile_.DeleteKey(section, key);
            // Without this entry the key would still stand in the file that SaveSettings loads.
            pending_.push_back({section, key, std::string(), true});
        }
    }
}

bool TRefs::SaveSettings(std::string* error)
{
    // The file as it is now, so that what another program wrote since start-up stays.
    TProfileFile file;
    // An unreadable file ends the save before anything is written. A missing one loads as empty
    // and is created by Save.
    if (!file.Load(IniFileName, error)) {
        return false;
    }
    for (int i = 1; i <= PlacementCount; ++i) {
        file.WriteString(EditorSection, WinKey(i),
                         PlacementToText(Placements[static_cast<size_t>(i)]));
    }
    // Besides the placements, this is the one setting field written back; a change to
    // AutoMoveSpeed, say, is not saved here.
    file.WriteBool(EditorSection, "PrintNumber", PrintNumber);
    // Applied after the fixed keys, so a queued write to one of these takes precedence.
    for (const TPendingWrite& w : pending_) {
        if (w.Delete) {
            file.DeleteKey(w.Section, w.Key);
        } else {
            file.WriteString(w.Section, w.Key, w.Value);
        }
    }
    return file.Save(IniFileName, error);
}
