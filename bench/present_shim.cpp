// Preloaded into the real game by frame_interval_bench: notes the time of every frame the program shows (each screen update or flip), its area and whether it changed any pixel, and the time of every mouse press the scripted player pushes.
#include <SDL.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <pthread.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// FW_PRESENT_REPORT: the file the lines go to, one a line, written as they
// happen (the program may end at any moment):
//   P <ns> <rectangles> <pixels> <changed> <cpu_ns>   a frame shown
//   F <ns> <cpu_ns>                          a frame's end: the showing thread's
//                                            sleep (SDL_Delay) after it, shown
//                                            or not (a frame that changed
//                                            nothing shows nothing)
//   C <ns>                                   a press of a mouse button pushed
// <changed> is 1 when a pixel of the areas shown differs from what the last
// frames showed there (FW_PRESENT_PIXELS=1; else always 1); <cpu_ns> the
// processor time the showing thread has used so far, so that the work of a
// frame shows apart from the waits for a core on a busy machine.
int reportFd = -2;
bool comparePixels = false;
// The screen as the frames so far showed it.
std::vector<unsigned char> shown;
int shownW = 0, shownH = 0, shownPitch = 0;
// The thread that shows the frames (the first to update the screen).
pthread_t shower;
bool showerKnown = false;

long long Now(clockid_t clock = CLOCK_MONOTONIC) {
  timespec t{};
  clock_gettime(clock, &t);
  return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

void Line(const char* text) {
  if (reportFd == -2) {
    const char* file = std::getenv("FW_PRESENT_REPORT");
    reportFd = file != nullptr ? open(file, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600) : -1;
    const char* pixels = std::getenv("FW_PRESENT_PIXELS");
    comparePixels = pixels != nullptr && std::strcmp(pixels, "1") == 0;
  }
  if (reportFd < 0) return;
  const size_t n = std::strlen(text);
  if (write(reportFd, text, n) != static_cast<ssize_t>(n)) {
    // A report cut short shows as fewer lines; nothing else to do here.
  }
}

template <class Fn>
Fn Real(const char* name) {
  return reinterpret_cast<Fn>(dlsym(RTLD_NEXT, name));
}

SDL_Surface* VideoSurface() {
  static auto real = Real<SDL_Surface* (*)()>("SDL_GetVideoSurface");
  return real != nullptr ? real() : nullptr;
}

// Whether the rectangle of the screen differs from what was shown there;
// notes it as shown.
bool Changed(SDL_Surface* screen, SDL_Rect r) {
  const int bpp = screen->format->BytesPerPixel;
  if (shownW != screen->w || shownH != screen->h || shownPitch != screen->pitch) {
    shownW = screen->w;
    shownH = screen->h;
    shownPitch = screen->pitch;
    shown.assign(static_cast<size_t>(screen->pitch) * static_cast<size_t>(screen->h), 0);
    r = SDL_Rect{0, 0, static_cast<Uint16>(screen->w), static_cast<Uint16>(screen->h)};
    // A new screen counts as changed.
    const auto* from = static_cast<const unsigned char*>(screen->pixels);
    if (from != nullptr) std::memcpy(shown.data(), from, shown.size());
    return true;
  }
  int x = r.x, y = r.y, w = r.w, h = r.h;
  if (x < 0) { w += x; x = 0; }
  if (y < 0) { h += y; y = 0; }
  if (x + w > screen->w) w = screen->w - x;
  if (y + h > screen->h) h = screen->h - y;
  if (w <= 0 || h <= 0 || screen->pixels == nullptr) return false;
  bool changed = false;
  for (int row = y; row < y + h; ++row) {
    const size_t at = static_cast<size_t>(row) * static_cast<size_t>(screen->pitch) +
                      static_cast<size_t>(x) * static_cast<size_t>(bpp);
    const size_t bytes = static_cast<size_t>(w) * static_cast<size_t>(bpp);
    const auto* from = static_cast<const unsigned char*>(screen->pixels) + at;
    if (std::memcmp(shown.data() + at, from, bytes) != 0) {
      changed = true;
      std::memcpy(shown.data() + at, from, bytes);
    }
  }
  return changed;
}

void Shown(SDL_Surface* screen, int n, const SDL_Rect* rects) {
  if (!showerKnown) {
    shower = pthread_self();
    showerKnown = true;
  }
  long long pixels = 0;
  bool changed = !comparePixels;
  static auto lock = Real<int (*)(SDL_Surface*)>("SDL_LockSurface");
  static auto unlock = Real<void (*)(SDL_Surface*)>("SDL_UnlockSurface");
  const bool locked = comparePixels && SDL_MUSTLOCK(screen) && lock != nullptr && lock(screen) == 0;
  for (int i = 0; i < n; ++i) {
    SDL_Rect r = rects != nullptr ? rects[i] : SDL_Rect{0, 0, 0, 0};
    // All zero: the whole screen.
    if (r.x == 0 && r.y == 0 && r.w == 0 && r.h == 0)
      r = SDL_Rect{0, 0, static_cast<Uint16>(screen->w), static_cast<Uint16>(screen->h)};
    pixels += static_cast<long long>(r.w) * r.h;
    if (comparePixels && Changed(screen, r)) changed = true;
  }
  if (locked && unlock != nullptr) unlock(screen);
  char line[160];
  std::snprintf(line, sizeof line, "P %lld %d %lld %d %lld\n", Now(), n, pixels, changed ? 1 : 0,
                Now(CLOCK_THREAD_CPUTIME_ID));
  Line(line);
}

// A frame counts once (SDL may call its own update from the flip).
thread_local int depth = 0;
struct Inside {
  Inside() { ++depth; }
  ~Inside() { --depth; }
};

}  // namespace

// Each stands in for SDL's own and hands the call on: the frame is noted
// before it is shown, so that its time is when the program asked.
extern "C" DECLSPEC void SDLCALL SDL_UpdateRects(SDL_Surface* screen, int n, SDL_Rect* rects) {
  static auto real = Real<void (*)(SDL_Surface*, int, SDL_Rect*)>("SDL_UpdateRects");
  if (depth == 0 && n > 0 && screen != nullptr && screen == VideoSurface()) Shown(screen, n, rects);
  Inside inside;
  real(screen, n, rects);
}

extern "C" DECLSPEC void SDLCALL SDL_UpdateRect(SDL_Surface* screen, Sint32 x, Sint32 y, Uint32 w,
                                               Uint32 h) {
  static auto real = Real<void (*)(SDL_Surface*, Sint32, Sint32, Uint32, Uint32)>("SDL_UpdateRect");
  if (depth == 0 && screen != nullptr && screen == VideoSurface()) {
    const SDL_Rect r{static_cast<Sint16>(x), static_cast<Sint16>(y), static_cast<Uint16>(w),
                     static_cast<Uint16>(h)};
    Shown(screen, 1, &r);
  }
  Inside inside;
  real(screen, x, y, w, h);
}

extern "C" DECLSPEC int SDLCALL SDL_Flip(SDL_Surface* screen) {
  static auto real = Real<int (*)(SDL_Surface*)>("SDL_Flip");
  if (depth == 0 && screen != nullptr) Shown(screen, 1, nullptr);
  Inside inside;
  return real(screen);
}

extern "C" DECLSPEC void SDLCALL SDL_Delay(Uint32 ms) {
  static auto real = Real<void (*)(Uint32)>("SDL_Delay");
  if (showerKnown && pthread_equal(pthread_self(), shower)) {
    char line[96];
    std::snprintf(line, sizeof line, "F %lld %lld\n", Now(), Now(CLOCK_THREAD_CPUTIME_ID));
    Line(line);
  }
  real(ms);
}

extern "C" DECLSPEC int SDLCALL SDL_PushEvent(SDL_Event* event) {
  static auto real = Real<int (*)(SDL_Event*)>("SDL_PushEvent");
  if (event != nullptr && event->type == SDL_MOUSEBUTTONDOWN) {
    char line[64];
    std::snprintf(line, sizeof line, "C %lld\n", Now());
    Line(line);
  }
  return real(event);
}
