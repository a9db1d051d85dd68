#include "base/ProgramFolders.h"

#include <filesystem>
#include <system_error>
#include <unistd.h>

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
    fs::path bin = fs::path(WithSlash(programFolder)).parent_path();
    return WithSlash((bin.parent_path() / "share" / "vrkedit").string());
}

bool IsFolder(const std::string& path)
{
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
    return IsFolder(folder) && ::access(folder.c_str(), W_OK | X_OK) == 0;
}
