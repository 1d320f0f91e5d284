// The X11 connection of SDL's window: a window taken away from outside ends the game like closing it, a lost connection saves and ends it.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <poll.h>
#include <pthread.h>
#include <unistd.h>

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
// The thread that installed the handlers, and what the lost-display handler
// saves.
pthread_t g_mainThread;
std::atomic<DisplayLostSave> g_save{nullptr};
std::atomic<bool> g_lostSaid{false};
std::atomic<bool> g_ending{false};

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

// Never returns: the X library would end the process itself (exit(), with
// the program's destructors). Nothing here touches the connection.
int OnIOError(Display* display) {
  if (!g_lostSaid.exchange(true)) {
    const char* name = display != nullptr ? DisplayString(display) : nullptr;
    std::fprintf(stderr,
                 "The connection to the display %s was lost (its X server ended or cannot be "
                 "reached): the game saves and ends.\n",
                 name != nullptr && *name != '\0' ? name : "(unnamed)");
    std::fflush(stderr);
  }
  if (!pthread_equal(pthread_self(), g_mainThread)) {
    // The main thread meets the loss at its next call into the window
    // system, saves there and ends the process, this thread with it.
    for (int waited = 0; waited < kDisplayLostWaitMs; waited += 50) poll(nullptr, 0, 50);
  }
  // One thread saves; any other that gets here waits for the end.
  if (g_ending.exchange(true)) {
    for (;;) pause();
  }
  if (DisplayLostSave save = g_save.exchange(nullptr)) save();
  std::fflush(stdout);
  std::fflush(stderr);
  _exit(1);
}

void Install() {
  if (g_installed) return;
  g_installed = true;
  g_mainThread = pthread_self();
  g_previous = XSetErrorHandler(OnError);
  XSetIOErrorHandler(OnIOError);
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
  // SDL's video start may have put its own lost-connection handler over
  // this one (sdl12-compat's SDL 2 need not pass the loss on): this one is
  // put back on top.
  XSetIOErrorHandler(OnIOError);
  return true;
}

bool WindowTakenAway() { return g_takenAway.load(); }

void SetDisplayLostSave(DisplayLostSave save) { g_save = save; }

bool DisplayLost() { return g_lostSaid.load(); }

}  // namespace platform
