// The launcher's steps: the distributor's splash put in place, the game run and waited for, then the follow-up program and the web shortcut opened.
#ifndef LAUNCHER_LAUNCHER_H
#define LAUNCHER_LAUNCHER_H

#include <string>

#include "platform/ProgramNames.h"

namespace launcher {

// The files the launcher looks for: the programs in its own folder, the
// others in the game's data folder (the same folder in a game folder);
// entries of the platform's one name table, which the game shares.
using Item = platform::ProgramItem;

// The Windows name of an item ("\engine.exe") and its name here ("engine").
using ItemName = platform::ProgramName;

// The name table; the Linux names are relative to the launcher's folder.
const ItemName& NameOf(Item item);

// folder + "/" + the item's Linux name.
std::string PathOf(const std::string& folder, Item item);

// The link in the text of an Internet shortcut (".url") file: the value of
// key "URL" in section "[InternetShortcut]" (names in any case, blanks around
// the value dropped). Empty when the text has none.
std::string ShortcutUrl(const std::string& text);

// A readable name of the exception being handled ("std::runtime_error");
// call only inside a catch block.
std::string CurrentExceptionName();

// What the steps ask of the system. PlatformSystem is the real one; tests
// record the calls. Used from the main thread only.
class System {
 public:
  virtual ~System() = default;
  // Folder of the launcher's own program file, without a trailing '/'.
  virtual std::string ProgramFolder() = 0;
  // Folder of the game's data (platform::DataFolder), without a trailing '/'.
  virtual std::string DataFolder() = 0;
  // Whether path names something that is not a folder.
  virtual bool Exists(const std::string& path) = 0;
  // False when the target could not be written (or the source read).
  virtual bool CopyFile(const std::string& from, const std::string& to) = 0;
  virtual bool RemoveFile(const std::string& path) = 0;
  // Checks program (see platform::IsSafeToRun: the file and its folder)
  // and, when it may be run, runs that very file in folder without
  // arguments and returns once it has ended. False when it was refused
  // (*refusal says why) or could not be started (*refusal left empty).
  virtual bool RunAndWait(const std::string& program, const std::string& folder,
                          std::string* refusal) = 0;
  // The same check, then a start without arguments and without waiting.
  virtual bool Start(const std::string& program, std::string* refusal) = 0;
  // The whole text of a small file; false when it cannot be read.
  virtual bool ReadText(const std::string& path, std::string* text) = 0;
  // Opens an http or https link in the user's browser.
  virtual bool OpenLink(const std::string& url) = 0;
  // A line for the maintainer (standard error).
  virtual void Log(const std::string& line) = 0;
  // A line of the exception report (standard output).
  virtual void Report(const std::string& line) = 0;
};

// The system through the platform services.
class PlatformSystem : public System {
 public:
  std::string ProgramFolder() override;
  std::string DataFolder() override;
  bool Exists(const std::string& path) override;
  bool CopyFile(const std::string& from, const std::string& to) override;
  bool RemoveFile(const std::string& path) override;
  bool RunAndWait(const std::string& program, const std::string& folder,
                  std::string* refusal) override;
  bool Start(const std::string& program, std::string* refusal) override;
  bool ReadText(const std::string& path, std::string* text) override;
  bool OpenLink(const std::string& url) override;
  void Log(const std::string& line) override;
  void Report(const std::string& line) override;
};

// The launcher's main block, in order: copy the splash picture over the
// game's, delete the enciphered twin, run the game in its data folder and
// wait for it, start the follow-up program, open the shortcut's link. Each step
// runs whatever the earlier ones did; a missing file skips its step; a
// splash copy or twin removal that fails (a read-only folder), a program
// that is not safe to run and a link that is not http or https are logged
// and skipped. Returns the exit code: 0, or 1 after an exception,
// which ends the steps at once and is reported as "class name: message".
int Run(System& system);

}  // namespace launcher

#endif  // LAUNCHER_LAUNCHER_H
