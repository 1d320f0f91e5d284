// Preloaded into the real game by startup_bench: notes when the program shows its first frames on the screen, its processor time and the shared libraries it has mapped by then, and ends it at the frame asked for.
#include <SDL.h>
#include <dlfcn.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>

namespace {

// FW_FIRST_FRAME_REPORT: the file the report goes to; FW_FIRST_FRAME_COUNT:
// the screen update at which the program ends (default 2).
std::atomic<int> updates{0};
long long firstNs = 0;

long long Now(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

// One line of figures ("first_ns frame_ns cpu_ns libraries"), then the
// mapped shared libraries, one a line.
void Report() {
  const long long now = Now(CLOCK_MONOTONIC);
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const long long cpu = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000000000LL +
                        (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1000LL;
  std::set<std::string> libraries;
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line)) {
    const size_t slash = line.find('/');
    if (slash == std::string::npos) continue;
    const std::string path = line.substr(slash);
    if (path.find(".so") != std::string::npos && path.find("first_frame_shim") == std::string::npos)
      libraries.insert(path);
  }
  const char* file = std::getenv("FW_FIRST_FRAME_REPORT");
  if (file == nullptr) return;
  FILE* out = std::fopen(file, "w");
  if (out == nullptr) return;
  std::fprintf(out, "%lld %lld %lld %zu\n", firstNs, now, cpu, libraries.size());
  for (const std::string& l : libraries) std::fprintf(out, "%s\n", l.c_str());
  std::fclose(out);
}

void Shown() {
  const int n = ++updates;
  if (n == 1) firstNs = Now(CLOCK_MONOTONIC);
  const char* count = std::getenv("FW_FIRST_FRAME_COUNT");
  if (n == (count != nullptr ? std::atoi(count) : 2)) {
    Report();
    _exit(0);
  }
}

template <class Fn>
Fn Real(const char* name) {
  return reinterpret_cast<Fn>(dlsym(RTLD_NEXT, name));
}

// SDL's video surface, asked of the SDL the program uses.
SDL_Surface* VideoSurface() {
  static auto real = Real<SDL_Surface* (*)()>("SDL_GetVideoSurface");
  return real != nullptr ? real() : nullptr;
}

}  // namespace

// Each stands in for SDL's own and hands the call on: a frame is shown by
// one update of the screen's areas (a window) or one flip (full screen). A
// frame counts once (SDL may call its own update from the flip).
namespace {
thread_local int depth = 0;
struct Inside {
  Inside() { ++depth; }
  ~Inside() { --depth; }
};
}  // namespace

extern "C" DECLSPEC void SDLCALL SDL_UpdateRects(SDL_Surface* screen, int n, SDL_Rect* rects) {
  static auto real = Real<void (*)(SDL_Surface*, int, SDL_Rect*)>("SDL_UpdateRects");
  {
    Inside inside;
    real(screen, n, rects);
  }
  if (depth == 0 && n > 0 && screen != nullptr && screen == VideoSurface()) Shown();
}
extern "C" DECLSPEC int SDLCALL SDL_Flip(SDL_Surface* screen) {
  static auto real = Real<int (*)(SDL_Surface*)>("SDL_Flip");
  int result = 0;
  {
    Inside inside;
    result = real(screen);
  }
  if (depth == 0) Shown();
  return result;
}
