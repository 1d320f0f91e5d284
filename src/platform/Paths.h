// Where the program, the per-user data and the per-user settings live on this system.
#ifndef PLATFORM_PATHS_H
#define PLATFORM_PATHS_H

#include <string>

// All paths are UTF-8 and absolute, without a trailing '/'. Any thread.
namespace platform {

// Folder of the running program (/proc/self/exe); "." when unknown.
std::string ProgramFolder();

// The environment variable that names the folder of the game's data.
extern const char* const kDataFolderVariable;

// The folder the program reads its data from (ChooseDataFolder on the
// environment, the program folder and the installed data folder this
// program was built for), chosen on the first call and kept, so that a
// relative name in the variable means the working folder at that time.
// *problem (when given) says why a set variable was passed over, else it is
// cleared. Any thread.
std::string DataFolder(std::string* problem = nullptr);

// Makes DataFolder() the working folder; false on failure.
bool EnterDataFolder(std::string* problem = nullptr);

// The rule of DataFolder: `variable` (the variable's value, null when unset)
// when it names a folder, a relative one read from `current`; else
// `installed` (relative to programFolder, or absolute) when that is a
// folder: the program was installed with its data apart; else the program
// folder itself (a game folder holds its programs and its data). A
// variable that is set but names no folder is passed over, with the reason
// in *problem. The result is absolute and without links.
std::string ChooseDataFolder(const char* variable, const std::string& current,
                             const std::string& programFolder, const std::string& installed,
                             std::string* problem);

// The user's home: $HOME when it is an absolute path, else the home folder
// of the user's entry in the password database; empty when neither gives one
// (never a shared folder such as /tmp).
std::string HomeFolder();

// $XDG_DATA_HOME, else HomeFolder()/.local/share (the root under which the
// company folder and program base name go); empty without a home.
std::string UserDataRoot();

// $XDG_CONFIG_HOME, else HomeFolder()/.config; empty without a home.
std::string UserConfigRoot();

// $XDG_CACHE_HOME, else HomeFolder()/.cache (files the program can make
// again when they are gone); empty without a home.
std::string UserCacheRoot();

// $XDG_RUNTIME_DIR when set and a folder, else empty.
std::string RuntimeFolder();

// True for a folder (not a link) owned by this user that neither its group
// nor others may write: a place where no other user can create, replace or
// remove files.
bool IsPrivateFolder(const std::string& folder);

// Base name of the running program without folder and extension.
std::string ProgramBaseName();

// Current working folder; empty on failure.
std::string CurrentFolder();

}  // namespace platform

#endif  // PLATFORM_PATHS_H
