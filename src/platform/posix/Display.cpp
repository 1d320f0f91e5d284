// The display and video driver named in the environment, and the X library's compose cache.
#include "platform/Display.h"

#include <cstdlib>

#include "platform/FileSystem.h"
#include "platform/Paths.h"

namespace platform {

namespace {

// Reads and changes the environment variables that pick the display and video driver, and points
// the X library's compose cache at a per-user folder. Env turns an unset variable into an empty
// string, so only EnvironmentValue tells the two apart.
std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

}  // namespace

std::string ChosenVideoDriver() { return Env("SDL_VIDEODRIVER"); }

bool DisplayNamed() { return !Env("DISPLAY").empty() || !Env("WAYLAND_DISPLAY").empty(); }

bool IsDesktopVideoDriver(const std::string& name) {
  return name == "x11" || name == "wayland" || name == "dga";
}

bool EnvironmentValue(const std::string& name, std::string* value) {
  const char* v = std::getenv(name.c_str());
  *value = v != nullptr ? v : "";
  return v != nullptr;
}

std::string UseComposeCache() {
  if (std::getenv("XCOMPOSECACHE") != nullptr) return std::string();
  const std::string root = UserCacheRoot();
  const std::string program = ProgramBaseName();
  // A program name of "." or ".." would put the folder outside its own place under the root.
  if (root.empty() || program.empty() || program == "." || program == "..") return std::string();
  const std::string folder = root + "/" + program + "/x11-compose";
  // The variable is set only after both checks pass; an empty return means the environment was
  // left as it was.
  if (!fs::MakeFolders(folder) || !IsPrivateFolder(folder)) return std::string();
  setenv("XCOMPOSECACHE", folder.c_str(), 1);
  return folder;
}

void SetVideoEnvironment(const std::string& name, const std::string& value) {
  if (value.empty()) {
    unsetenv(name.c_str());
  } else {
    setenv(name.c_str(), value.c_str(), 1);
  }
}

}  // namespace platform
