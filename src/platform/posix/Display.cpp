// The display and video driver named in the environment.
#include "platform/Display.h"

#include <cstdlib>

namespace platform {

namespace {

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

void SetVideoEnvironment(const std::string& name, const std::string& value) {
  if (value.empty()) {
    unsetenv(name.c_str());
  } else {
    setenv(name.c_str(), value.c_str(), 1);
  }
}

}  // namespace platform
