// Where SDL shows its window: the X11 display name from SDL's window-manager information.
#include <SDL.h>
#include <SDL_syswm.h>

#include "platform/Clipboard.h"

namespace platform {

std::string SdlX11DisplayName() {
  if (!SDL_WasInit(SDL_INIT_VIDEO) || !SDL_GetVideoSurface()) return std::string();
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWMInfo(&info) != 1 || info.subsystem != SDL_SYSWM_X11) return std::string();
  Display* display = info.info.x11.display;
  if (!display) return std::string();
  const char* name = DisplayString(display);
  return name ? std::string(name) : std::string();
}

}  // namespace platform
