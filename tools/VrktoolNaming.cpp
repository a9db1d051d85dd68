// How vrktool names points: by the coordinate system the user chose in the editor, unless
// the command line chooses one.
#include <filesystem>

#include "base/ProgramFolders.h"
#include "base/Ref.h"
#include "engine/PointNames.h"
#include "tools/vrktool.h"

bool TakeCoordinateSystemOption(const std::vector<std::string>& args, size_t& i,
                                TCoordinateSystem& system)
{
    if (args[i] != "--coordinate-system") {
        return false;
    }
    if (i + 1 >= args.size()) {
        throw TUsageError("--coordinate-system needs a value: western or top-down");
    }
    const std::string& value = args[i + 1];
    if (value == "western") {
        system = TCoordinateSystem::Western;
    } else if (value == "top-down") {
        system = TCoordinateSystem::TopDown;
    } else {
        throw TUsageError("--coordinate-system must be western or top-down, not '" + value + "'");
    }
    ++i;
    return true;
}

TCoordinateSystem EditorCoordinateSystem()
{
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    const std::string folder = ec ? std::string("./") : exe.parent_path().string() + "/";
    // Read only: naming a point creates no folder and writes no file.
    TProfileFile settings;
    settings.Load(PortableFolders(folder).SettingsFolder + TRefs::IniName);
    return CoordinateSystemFromText(
        settings.ReadString(TRefs::EditorSection, "CoordinateSystem", "Western"));
}
