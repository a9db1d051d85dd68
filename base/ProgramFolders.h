#pragma once
// Where the settings file, the data folder, the board images and the translations are.
//
// A program whose folder can be written (a build tree, a copy unpacked anywhere) keeps
// everything beside itself, as it always did: OAK.INI, data/sys001/, bmp256/ and
// translations/. An installed program (its folder cannot be written, or it sits in the
// bin/ folder of a prefix that has share/vrkedit/) keeps OAK.INI in the user's
// configuration folder and the data folder in the user's data folder, and reads the
// images and translations from <prefix>/share/vrkedit/.
//
// The editor and vrktool both take their folders from ProgramFoldersOf, so that an
// installed vrktool finds the library index the editor keeps, and never writes beside
// itself.

#include <string>

struct TProgramFolders {
    bool Installed = false;
    std::string SettingsFolder;     // holds OAK.INI
    std::string DataFolder;         // the record folder the dialogs start in
    std::string BitmapFolder;       // the board images
    std::string TranslationFolder;  // the .qm files of the user interface
};

// The folders of a program whose files lie in programFolder. userConfigFolder and
// userDataFolder are the user's folders for this program (the desktop's standard places);
// programWritable tells whether programFolder can be written. Every folder ends in "/".
TProgramFolders ChooseProgramFolders(const std::string& programFolder,
                                     const std::string& userConfigFolder,
                                     const std::string& userDataFolder, bool programWritable);

// The folders of a program kept beside itself (the rule for a writable program folder).
TProgramFolders PortableFolders(const std::string& programFolder);

// Whether the current user may create files in folder (false when it does not exist).
bool IsWritableFolder(const std::string& folder);

// The user's folders for this program, as the desktop's conventions name them:
// $XDG_CONFIG_HOME/vrkedit/ and $XDG_DATA_HOME/vrkedit/, or ~/.config/vrkedit/ and
// ~/.local/share/vrkedit/ when the variable is not set or not an absolute path. The home
// folder is $HOME, else the user's entry in the password database.
std::string UserConfigFolder();
std::string UserDataFolder();

// The folder of the running executable, ending in "/" ("./" when the system does not say).
std::string RunningProgramFolder();

// The folders of the program in programFolder: ChooseProgramFolders with the user's folders
// above and whether programFolder can be written. The one rule of the editor and vrktool.
TProgramFolders ProgramFoldersOf(const std::string& programFolder);
