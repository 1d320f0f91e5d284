// The name table of the game's and the launcher's files and programs.
#include "platform/ProgramNames.h"

#include <cctype>

namespace platform {

namespace {

// Pairs Windows names with Linux names for two lookups: NameOf searches by item, LinuxName by
// Windows name, ignoring case and one leading separator. The first entry is also NameOf's
// fallback.
const ProgramName kNames[] = {
    {ProgramItem::kSplashSource, "\\fsdata\\splash2.jpg", "fsdata/splash2.jpg"},
    {ProgramItem::kSplash, "\\splash\\vendorsplashscreen.jpg", "splash/vendorsplashscreen.jpg"},
    {ProgramItem::kSplashTwin, "\\splash\\vendorsplashscreen.jpge",
     "splash/vendorsplashscreen.jpge"},
    {ProgramItem::kGame, "\\engine.exe", "engine"},
    {ProgramItem::kFollowUp, "\\fscommand\\zumbo.exe", "fscommand/zumbo"},
    {ProgramItem::kShortcut, "\\play.url", "play.url"},
    {ProgramItem::kWebUpdater, "\\WebUpdater.exe", "WebUpdater"},
    {ProgramItem::kWebUpdateService, "\\WebUpdateSvc.exe", "WebUpdateSvc"},
};

std::string Lower(const std::string& text) {
  std::string out = text;
  // std::tolower is undefined for negative values other than EOF, which bytes above 127 become
  // where char is signed.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string WithoutLeadingSeparator(const std::string& name) {
  return !name.empty() && (name[0] == '\\' || name[0] == '/') ? name.substr(1) : name;
}

}  // namespace

const ProgramName& NameOf(ProgramItem item) {
  for (const ProgramName& n : kNames) {
    if (n.item == item) return n;
  }
  return kNames[0];
}

std::string LinuxName(const std::string& windowsName) {
  // Both sides are normalised alike, so "/ENGINE.EXE" finds "\engine.exe" and gives "engine".
  const std::string wanted = Lower(WithoutLeadingSeparator(windowsName));
  for (const ProgramName& n : kNames) {
    if (Lower(WithoutLeadingSeparator(n.windowsName)) == wanted) return n.linuxName;
  }
  // Starts again from the caller's text to keep its letter case: "\Tools\Setup.EXE" becomes
  // "Tools/Setup".
  std::string name = WithoutLeadingSeparator(windowsName);
  for (char& c : name) {
    if (c == '\\') c = '/';
  }
  // The length test comes first because size() - 4 would wrap on a shorter name and make substr
  // throw.
  if (name.size() >= 4 && Lower(name.substr(name.size() - 4)) == ".exe")
    name.resize(name.size() - 4);
  return name;
}

}  // namespace platform
