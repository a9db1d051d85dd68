#pragma once
// Helpers of the record tests: files in a scratch folder, record texts as lines, and the
// language setting for one test.

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "base/Message.h"
#include "base/UsrUtils.h"
#include "record/VrkFiles.h"

// The lines joined with CR LF after every line, as a record file holds them.
inline std::string Crlf(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\r\n";
    }
    return text;
}

// A record read from the bytes of a native file.
inline std::string TextOf(const std::string& bytes)
{
    TVRKFile record;
    record.ReadRecordText(bytes);
    return record.PlainText();
}

inline std::string ReadBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The English texts of messages, to compare with what a test expects.
inline std::vector<std::string> English(const std::vector<TMessage>& messages)
{
    std::vector<std::string> texts;
    for (const TMessage& m : messages) {
        texts.push_back(m.English());
    }
    return texts;
}

inline void WriteBytes(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A fresh folder under the system's temporary folder, removed with its content at the end.
class TScratchDir {
public:
    TScratchDir()
    {
        std::random_device random;
        path_ = std::filesystem::temp_directory_path() /
                ("vrk-record-test-" + std::to_string(random()) + std::to_string(random()));
        std::filesystem::create_directories(path_);
    }
    ~TScratchDir()
    {
        std::error_code ec;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(path_, ec);
    }
    TScratchDir(const TScratchDir&) = delete;
    TScratchDir& operator=(const TScratchDir&) = delete;

    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
    const std::filesystem::path& Path() const { return path_; }
    // Writes bytes to name in the folder and returns the file's path as text.
    std::string File(const std::string& name, const std::string& bytes) const
    {
        WriteBytes(path_ / name, bytes);
        return (path_ / name).string();
    }

private:
    std::filesystem::path path_;
};

// Sets the Language variable for the life of the object and restores it after.
class TLanguage {
public:
    explicit TLanguage(const std::string& value) : old_(GetEnvVar("Language"))
    {
        SetEnvVar("Language", value);
    }
    ~TLanguage() { SetEnvVar("Language", old_); }

private:
    std::string old_;
};

// CP932 bytes of a UTF-8 text, for Japanese texts in tests.
inline std::string Sjis(const std::string& utf8)
{
    return Utf8ToCp932(utf8);
}

// What a program run by RunInFolder gave.
struct TCommandRun {
    int exitCode;
    std::string out;
    std::string err;
};

// Runs commandLine (already quoted for the shell) in folder; its stdout and stderr go to
// files of dir, so stderr is never a terminal.
inline TCommandRun RunInFolder(const std::string& folder, const TScratchDir& dir,
                        const std::string& commandLine)
{
    const std::string out = (dir / "stdout").string();
    const std::string err = (dir / "stderr").string();
    const std::string command =
        "cd '" + folder + "' && " + commandLine + " >'" + out + "' 2>'" + err + "'";
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadBytes(out), ReadBytes(err)};
}
