// The X11 connection of SDL's window: a window taken away from outside ends the game like closing it.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <atomic>
#include <cstdio>

#include "platform/Signals.h"
#include "platform/WindowErrors.h"

namespace platform {

namespace {

// SDL's connections (classic SDL 1.2 keeps a second one for drawing) and
// windows (its window, the window manager's frame of it, the full-screen
// window); zero where SDL has none.
Display* g_display = nullptr;
Display* g_drawingDisplay = nullptr;
Window g_windows[3] = {0, 0, 0};
int (*g_previous)(Display*, XErrorEvent*) = nullptr;
bool g_installed = false;
std::atomic<bool> g_takenAway{false};

bool OneOfSdlsWindows(XID resource) {
  for (Window w : g_windows) {
    if (w != 0 && w == resource) return true;
  }
  return false;
}

int OnError(Display* display, XErrorEvent* error) {
  const bool sdls = display != nullptr && (display == g_display || display == g_drawingDisplay);
  if (sdls && g_takenAway.load()) return 0;
  if (sdls && (error->error_code == BadWindow || error->error_code == BadDrawable) &&
      OneOfSdlsWindows(error->resourceid)) {
    g_takenAway = true;
    char text[160] = {0};
    XGetErrorText(display, error->error_code, text, sizeof text - 1);
    std::fprintf(stderr,
                 "The game's window was taken away from outside (X error: %s, window 0x%lx): "
                 "the game saves and ends.\n",
                 text, static_cast<unsigned long>(error->resourceid));
    std::fflush(stderr);
    RequestQuit();
    return 0;
  }
  return g_previous != nullptr ? g_previous(display, error) : 0;
}

void Install() {
  if (g_installed) return;
  g_installed = true;
  g_previous = XSetErrorHandler(OnError);
}

}  // namespace

void InstallWindowErrorHandler() { Install(); }

bool WatchWindowErrors() {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWMInfo(&info) != 1 || info.subsystem != SDL_SYSWM_X11 ||
      info.info.x11.display == nullptr)
    return false;
  g_display = info.info.x11.display;
  g_drawingDisplay = info.info.x11.gfxdisplay;
  g_windows[0] = info.info.x11.window;
  g_windows[1] = info.info.x11.wmwindow;
  g_windows[2] = info.info.x11.fswindow;
  // Late (the video already up): on top of SDL's handler, which then only
  // sees what this one passes on.
  Install();
  return true;
}

bool WindowTakenAway() { return g_takenAway.load(); }

}  // namespace platform
