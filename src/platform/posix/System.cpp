// User identity, message boxes, profile folder and usable processors on POSIX systems.
#include "platform/System.h"

#include <pwd.h>
#include <sched.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "platform/MessageWindow.h"
#include "platform/Paths.h"

namespace platform {

std::string UserName() {
  struct passwd pw;
  struct passwd* found = nullptr;
  char buffer[1024];
  // A user id without an entry gives 0 with found left null, so both are checked. The name points
  // into buffer, and the returned string copies it before buffer goes away.
  if (getpwuid_r(getuid(), &pw, buffer, sizeof buffer, &found) == 0 && found && found->pw_name)
    return found->pw_name;
  const char* env = std::getenv("USER");
  return env ? env : "";
}

std::string UserDomain() {
  const char* env = std::getenv("USERDOMAIN");
  if (env && *env) return env;
  char host[256] = {0};
  // The last byte is never handed out and stays zero, so a host name cut to fit still ends
  // properly.
  if (gethostname(host, sizeof host - 1) == 0) return host;
  return "";
}

void MessageBox(const std::string& caption, const std::string& text) {
  std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
  std::fflush(stderr);
  // A player who started the game from the desktop sees no terminal.
  if (MessageWindowAvailable()) ShowMessageWindow(caption, text);
}

std::string ProfileFolder() { return HomeFolder(); }

bool StartMediaCenterShell() { return false; }

int UsableCores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) {
    // Counts the processors this process may run on: pinned to 2 of 8, it gives 2.
    const int n = CPU_COUNT(&set);
    if (n > 0) return n;
  }
  // sysconf gives -1 on failure, hence the floor of 1.
  const long online = sysconf(_SC_NPROCESSORS_ONLN);
  return online > 0 ? static_cast<int>(online) : 1;
}

}  // namespace platform
