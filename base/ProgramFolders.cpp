/*
 * Works out a program's folders from where it lies, whether that place can be written, and the
 * user's environment. ProgramFoldersOf gathers the user's folders and the result of the write test
 * and hands them to ChooseProgramFolders, which looks on the disk only for the share folder and
 * turns to PortableFolders for the layout beside the program. Paths are only put together here and
 * no folder is created, so a returned one need not exist.
 */
#include "base/ProgramFolders.h"

#include <filesystem>
#include <system_error>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace fs = std::filesystem;

namespace {

std::string WithSlash(std::string folder)
{
    if (folder.empty() || folder.back() != '/') {
        folder += '/';
    }
    return folder;
}

// <prefix>/share/vrkedit/ for a program in <prefix>/bin/, without "..": the parent of the
// program's folder, as written.
std::string ShareFolder(const std::string& programFolder)
{
    // The added slash makes parent_path drop only the empty last part: "/usr/bin" becomes
    // "/usr/bin/", then "/usr/bin" again, whose parent leads to "/usr/share/vrkedit/".
    fs::path bin = fs::path(WithSlash(programFolder)).parent_path();
    return WithSlash((bin.parent_path() / "share" / "vrkedit").string());
}

bool IsFolder(const std::string& path)
{
    // With the error code, a failed lookup reads as false instead of throwing.
    std::error_code ec;
    return fs::is_directory(path, ec);
}

}  // namespace

TProgramFolders PortableFolders(const std::string& programFolder)
{
    const std::string folder = WithSlash(programFolder);
    TProgramFolders f;
    f.Installed = false;
    f.SettingsFolder = folder;
    f.DataFolder = folder + "data/sys001/";
    f.BitmapFolder = folder + "bmp256/";
    f.TranslationFolder = folder + "translations/";
    return f;
}

TProgramFolders ChooseProgramFolders(const std::string& programFolder,
                                     const std::string& userConfigFolder,
                                     const std::string& userDataFolder, bool programWritable)
{
    const std::string share = ShareFolder(programFolder);
    // Root may write into /usr/bin: an installed layout counts as installed all the same,
    // so that no OAK.INI is ever left among the system's programs.
    const bool installedLayout =
        fs::path(WithSlash(programFolder)).parent_path().filename() == "bin" && IsFolder(share);
    // A folder that cannot be written counts as installed even when the share folder is missing.
    if (programWritable && !installedLayout) {
        return PortableFolders(programFolder);
    }
    TProgramFolders f;
    f.Installed = true;
    f.SettingsFolder = WithSlash(userConfigFolder);
    f.DataFolder = WithSlash(userDataFolder) + "sys001/";
    f.BitmapFolder = share + "bmp256/";
    f.TranslationFolder = share + "translations/";
    return f;
}

bool IsWritableFolder(const std::string& folder)
{
    // Making an entry in a folder needs search permission as well as write permission.
    return IsFolder(folder) && ::access(folder.c_str(), W_OK | X_OK) == 0;
}

namespace {

std::string HomeFolder()
{
    const char* home = std::getenv("HOME");
    if (home != nullptr && *home != '\0') {
        return home;
    }
    // The entry may lie in storage that the next lookup reuses; returning a string copies the path
    // out first.
    const passwd* entry = ::getpwuid(::getuid());
    return entry != nullptr && entry->pw_dir != nullptr ? entry->pw_dir : "/";
}

// $variable when it is an absolute path, else the home folder followed by fallback.
std::string XdgFolder(const char* variable, const char* fallback)
{
    const char* value = std::getenv(variable);
    if (value != nullptr && value[0] == '/') {
        return WithSlash(value);
    }
    return WithSlash(HomeFolder()) + fallback;
}

}  // namespace

std::string UserConfigFolder()
{
    return XdgFolder("XDG_CONFIG_HOME", ".config/") + "vrkedit/";
}

std::string UserDataFolder()
{
    return XdgFolder("XDG_DATA_HOME", ".local/share/") + "vrkedit/";
}

std::string RunningProgramFolder()
{
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string("./") : WithSlash(exe.parent_path().string());
}

TProgramFolders ProgramFoldersOf(const std::string& programFolder)
{
    return ChooseProgramFolders(programFolder, UserConfigFolder(), UserDataFolder(),
                                IsWritableFolder(programFolder));
}
