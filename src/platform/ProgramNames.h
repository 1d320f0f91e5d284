// The one table of the files and programs that the game and its launcher know by their Windows names, with their names in the Linux game folder.
#ifndef PLATFORM_PROGRAMNAMES_H
#define PLATFORM_PROGRAMNAMES_H

#include <string>

namespace platform {

// The entries of the table.
enum class ProgramItem {
  kSplashSource,      // the distributor's splash picture (launcher)
  kSplash,            // where the game reads it (launcher)
  kSplashTwin,        // its enciphered twin, which the game would prefer (launcher)
  kGame,              // the game program (launcher)
  kFollowUp,          // the distributor's follow-up program (launcher)
  kShortcut,          // the distributor's web shortcut (launcher)
  kWebUpdater,        // the separate updater program the game starts
  kWebUpdateService,  // the older updater program
};

// The Windows package's name of an item ("\engine.exe") and its name here
// ("engine"), relative to the game folder.
struct ProgramName {
  ProgramItem item;
  const char* windowsName;
  const char* linuxName;
};

// The entry of an item (never fails: every item has one).
const ProgramName& NameOf(ProgramItem item);

// The Linux name of a Windows name: the table's entry whose Windows name is
// the same without its leading "\" and letter case ("WebUpdater.exe" gives
// "WebUpdater"); a name the table lacks loses a trailing ".exe" and turns
// "\" into "/". Any thread.
std::string LinuxName(const std::string& windowsName);

}  // namespace platform

#endif  // PLATFORM_PROGRAMNAMES_H
