// Where the program, the per-user data and the per-user settings live on this system.
#ifndef PLATFORM_PATHS_H
#define PLATFORM_PATHS_H

#include <string>

// All paths are UTF-8 and absolute, without a trailing '/'. Any thread.
namespace platform {

// Folder of the running program (/proc/self/exe); "." when unknown.
std::string ProgramFolder();

// Makes the program folder the working folder; false on failure.
bool EnterProgramFolder();

// $XDG_DATA_HOME, else $HOME/.local/share (the root under which the company
// folder and program base name go).
std::string UserDataRoot();

// $XDG_CONFIG_HOME, else $HOME/.config.
std::string UserConfigRoot();

// $XDG_RUNTIME_DIR when set and a folder, else empty.
std::string RuntimeFolder();

// Base name of the running program without folder and extension.
std::string ProgramBaseName();

// Current working folder; empty on failure.
std::string CurrentFolder();

}  // namespace platform

#endif  // PLATFORM_PATHS_H
