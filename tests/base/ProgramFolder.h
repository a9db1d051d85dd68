#pragma once
// A fresh program folder under the system's temporary folder, removed afterwards, for the
// tests of the settings file OAK.INI.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

class TempProgramFolder {
public:
    TempProgramFolder()
    {
        static int counter = 0;
        path_ = std::filesystem::temp_directory_path() /
                ("vrk_program_" + std::to_string(::getpid()) + "_" + std::to_string(++counter));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempProgramFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempProgramFolder(const TempProgramFolder&) = delete;
    TempProgramFolder& operator=(const TempProgramFolder&) = delete;

    // The folder with a "/" at the end, as the settings store takes it.
    std::string Folder() const { return path_.string() + "/"; }
    std::string Ini() const { return (path_ / "OAK.INI").string(); }

    void WriteIni(const std::string& bytes) const
    {
        std::ofstream(Ini(), std::ios::binary) << bytes;
    }
    std::string ReadIni() const
    {
        std::ifstream in(Ini(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

private:
    std::filesystem::path path_;
};
