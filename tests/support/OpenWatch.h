// Whether any process opens one file from a moment on: an inotify watch on it.
#ifndef TESTS_SUPPORT_OPENWATCH_H
#define TESTS_SUPPORT_OPENWATCH_H

#include <sys/inotify.h>
#include <unistd.h>

#include <filesystem>

// Watches the file from its construction on (a file made anew for a test,
// so that only the program under test opens it). Any thread.
class OpenWatch {
 public:
  explicit OpenWatch(const std::filesystem::path& file) {
    fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd_ >= 0 && inotify_add_watch(fd_, file.c_str(), IN_OPEN) < 0) {
      close(fd_);
      fd_ = -1;
    }
  }
  ~OpenWatch() {
    if (fd_ >= 0) close(fd_);
  }
  OpenWatch(const OpenWatch&) = delete;
  OpenWatch& operator=(const OpenWatch&) = delete;
  // 1 when the file was opened since the watch began, 0 when not, -1 when
  // the file could not be watched.
  int Opened() {
    if (fd_ < 0) return -1;
    alignas(inotify_event) char events[4096];
    while (read(fd_, events, sizeof events) > 0) opened_ = true;
    return opened_ ? 1 : 0;
  }

 private:
  int fd_ = -1;
  bool opened_ = false;
};

#endif  // TESTS_SUPPORT_OPENWATCH_H
