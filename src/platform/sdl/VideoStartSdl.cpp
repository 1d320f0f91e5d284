// Starting SDL's video on the desktop drivers the environment names.
#include "platform/VideoStart.h"

#include <string>
#include <vector>

#include "platform/Display.h"

namespace platform {

bool StartVideo(VideoStarter start, Uint32 flags) {
  if (!ChosenVideoDriver().empty()) return start(flags) == 0;
  std::string display;
  std::vector<const char*> drivers;
  if (EnvironmentValue("DISPLAY", &display) && !display.empty()) drivers.push_back("x11");
  if (EnvironmentValue("WAYLAND_DISPLAY", &display) && !display.empty())
    drivers.push_back("wayland");
  if (drivers.empty()) {
    SDL_SetError("no desktop is named (DISPLAY, WAYLAND_DISPLAY)");
    return false;
  }
  std::string firstError;
  bool started = false;
  for (const char* driver : drivers) {
    SetVideoEnvironment("SDL_VIDEODRIVER", driver);
    started = start(flags) == 0;
    if (started) break;
    if (firstError.empty()) firstError = std::string(driver) + ": " + SDL_GetError();
  }
  SetVideoEnvironment("SDL_VIDEODRIVER", "");
  // The first driver's reason is the one that tells (the display's).
  if (!started) SDL_SetError("%s", firstError.c_str());
  return started;
}

}  // namespace platform
