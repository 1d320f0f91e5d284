// POSIX termination signals and other quit requests from outside: the handler
// writes a byte into a pipe, a watcher thread turns each byte into an SDL_QUIT event.
#include "platform/Signals.h"

#include <SDL.h>
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>

namespace platform {

namespace {

// SIGHUP: the terminal closed or the user logged out.
constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};
constexpr int kSignalCount = sizeof(kSignals) / sizeof(kSignals[0]);

int g_pipe[2] = {-1, -1};
struct sigaction g_previous[kSignalCount];
SDL_Thread* g_watcher = nullptr;
std::atomic<bool> g_stop{false};
std::atomic<int> g_count{0};

void OnSignal(int) {
  // Only async-signal-safe work here: one write, errno kept.
  const int saved = errno;
  const char byte = 1;
  if (g_pipe[1] >= 0) {
    ssize_t n = write(g_pipe[1], &byte, 1);
    (void)n;
  }
  errno = saved;
}

bool PushQuit() {
  SDL_Event event;
  SDL_memset(&event, 0, sizeof(event));
  event.type = SDL_QUIT;
  return SDL_PushEvent(&event) == 0;
}

int Watch(void*) {
  int pending = 0;
  while (!g_stop.load()) {
    pollfd pfd{g_pipe[0], POLLIN, 0};
    // Asleep until a byte comes (a signal, or the stop's wake-up); a push
    // that failed is tried again every 20 ms.
    const int ready = poll(&pfd, 1, pending > 0 ? 20 : -1);
    if (ready > 0 && (pfd.revents & POLLIN)) {
      char buf[32];
      const ssize_t n = read(g_pipe[0], buf, sizeof(buf));
      if (n > 0 && !g_stop.load()) {
        pending += static_cast<int>(n);
        g_count += static_cast<int>(n);
      }
    }
    // A push fails while SDL's queue is not running; try again later.
    while (pending > 0 && !g_stop.load() && PushQuit()) --pending;
  }
  return 0;
}

void ClosePipe() {
  for (int& fd : g_pipe) {
    if (fd >= 0) close(fd);
    fd = -1;
  }
}

}  // namespace

bool InstallQuitSignals() {
  if (g_watcher != nullptr) return true;
  if (pipe(g_pipe) != 0) {
    g_pipe[0] = g_pipe[1] = -1;
    return false;
  }
  for (int fd : g_pipe) {
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    fcntl(fd, F_SETFD, FD_CLOEXEC);
  }
  g_stop = false;
  g_count = 0;
  g_watcher = SDL_CreateThread(Watch, nullptr);
  if (g_watcher == nullptr) {
    ClosePipe();
    return false;
  }
  struct sigaction action;
  SDL_memset(&action, 0, sizeof(action));
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int i = 0; i < kSignalCount; ++i) sigaction(kSignals[i], &action, &g_previous[i]);
  return true;
}

void RemoveQuitSignals() {
  if (g_watcher == nullptr) return;
  for (int i = 0; i < kSignalCount; ++i) sigaction(kSignals[i], &g_previous[i], nullptr);
  g_stop = true;
  // Wakes the watcher, which sees the stop flag.
  const char byte = 0;
  ssize_t n = write(g_pipe[1], &byte, 1);
  (void)n;
  SDL_WaitThread(g_watcher, nullptr);
  g_watcher = nullptr;
  ClosePipe();
}

int QuitSignalCount() { return g_count.load(); }

void RequestQuit() {
  if (g_pipe[1] >= 0) {
    OnSignal(0);
    return;
  }
  PushQuit();
}

}  // namespace platform
