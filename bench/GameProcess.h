// The real game program run as its own process for the benchmarks: a private home with settings of its own, an X server (Xvfb) to show it on, the processor time of a process read from /proc, and the two SDL 1.2 implementations.
#ifndef BENCH_GAMEPROCESS_H
#define BENCH_GAMEPROCESS_H

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace benchproc {

namespace fs = std::filesystem;

// Nanoseconds of the monotonic clock (the one the first-frame shim reports in).
inline long long MonotonicNs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

inline void SleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// sdl12-compat's libSDL-1.2.so.0 as dpkg lists it; empty when not installed.
inline std::string CompatLibrary() {
  static std::string path = [] {
    const char* candidates[] = {"/usr/lib/x86_64-linux-gnu/sdl12-compat/libSDL-1.2.so.0",
                                "/usr/lib/aarch64-linux-gnu/sdl12-compat/libSDL-1.2.so.0"};
    for (const char* c : candidates)
      if (fs::exists(c)) return std::string(c);
    return std::string();
  }();
  return path;
}

// Whether a program is found on PATH.
inline bool OnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path != nullptr ? path : "/usr/bin:/bin");
  std::string dir;
  while (std::getline(dirs, dir, ':'))
    if (!dir.empty() && access((dir + "/" + program).c_str(), X_OK) == 0) return true;
  return false;
}

// The environment of this process with the given "NAME=value" entries on top.
inline std::vector<std::string> Environment(const std::vector<std::string>& extra) {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    const std::string name = entry.substr(0, entry.find('='));
    bool replaced = false;
    for (const std::string& x : extra) replaced = replaced || x.compare(0, name.size() + 1, name + "=") == 0;
    if (!replaced) env.push_back(entry);
  }
  env.insert(env.end(), extra.begin(), extra.end());
  return env;
}

// Starts program with args in folder and the given environment, standard
// output and error to log (appended); the process id, or -1.
inline pid_t Spawn(const std::string& program, const std::vector<std::string>& args,
                   const std::string& folder, const std::vector<std::string>& env,
                   const std::string& log) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  pid_t pid = -1;
  const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  return rc == 0 ? pid : -1;
}

// Waits for the process at most ms milliseconds; its exit status (128 + the
// signal), or -1 when it still runs.
inline int WaitFor(pid_t pid, int ms) {
  for (int waited = 0;; waited += 5) {
    int status = 0;
    const pid_t r = waitpid(pid, &status, WNOHANG);
    if (r == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    if (r < 0 || waited >= ms) return -1;
    SleepMs(5);
  }
}

// SIGTERM, then SIGKILL after 3 s; the exit status.
inline int Stop(pid_t pid) {
  if (pid <= 0) return -1;
  kill(pid, SIGTERM);
  int status = WaitFor(pid, 3000);
  if (status < 0) {
    kill(pid, SIGKILL);
    status = WaitFor(pid, 3000);
  }
  return status;
}

// Seconds of processor time (user and system, all threads) the process has
// used so far; negative when it cannot be read.
inline double CpuSeconds(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const size_t close = all.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream fields(all.substr(close + 2));
  std::string field;
  // After the name: state is field 3; utime and stime are fields 14 and 15.
  unsigned long long utime = 0, stime = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i == 14) utime = std::stoull(field);
    if (i == 15) stime = std::stoull(field);
  }
  return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// The one-minute load average of the machine.
inline double LoadAverage() {
  std::ifstream in("/proc/loadavg");
  double load = 0;
  in >> load;
  return load;
}

// A fresh private home under /tmp: the per-user folders the game uses, a
// "game.cfg" of the game folder's defaults with extra settings in its
// per-user copy. Removed by the destructor.
class PrivateHome {
 public:
  PrivateHome(const std::string& gameDir, const std::vector<std::string>& settings) {
    char pattern[] = "/tmp/fw-bench-proc-XXXXXX";
    if (mkdtemp(pattern) == nullptr) return;
    root_ = pattern;
    for (const char* sub : {"data/Tarvel/engine", "config", "run"}) fs::create_directories(root_ / sub);
    chmod((root_ / "run").c_str(), 0700);
    std::ifstream defaults(gameDir + "/game.cfg");
    std::ofstream cfg(root_ / "data/Tarvel/engine/game.cfg");
    cfg << defaults.rdbuf() << "\n";
    for (const std::string& s : settings) cfg << s << "\n";
  }
  ~PrivateHome() {
    std::error_code ignored;
    if (!root_.empty()) fs::remove_all(root_, ignored);
  }
  PrivateHome(const PrivateHome&) = delete;
  PrivateHome& operator=(const PrivateHome&) = delete;

  bool Ok() const { return !root_.empty(); }
  std::string Path(const std::string& sub) const { return (root_ / sub).string(); }
  // HOME and the XDG folders.
  std::vector<std::string> Environment() const {
    return {"HOME=" + root_.string(), "XDG_DATA_HOME=" + Path("data"),
            "XDG_CONFIG_HOME=" + Path("config"), "XDG_RUNTIME_DIR=" + Path("run")};
  }

 private:
  fs::path root_;
};

// An Xvfb of its own (1024 x 768 x 24) on the first free display from :80
// (or from the number in FW_BENCH_DISPLAY_FROM, to keep to a range of one's
// own on a shared machine). It does not reset when its last client leaves (the readiness check is a
// client): a program connecting during a reset would be refused.
class XServer {
 public:
  XServer() {
    const char* from = std::getenv("FW_BENCH_DISPLAY_FROM");
    int n = from != nullptr && std::atoi(from) > 0 ? std::atoi(from) : 80;
    while (fs::exists("/tmp/.X11-unix/X" + std::to_string(n)) ||
           fs::exists("/tmp/.X" + std::to_string(n) + "-lock"))
      ++n;
    display_ = ":" + std::to_string(n);
    pid_ = Spawn("/usr/bin/Xvfb", {display_, "-screen", "0", "1024x768x24", "-nolisten", "tcp", "-noreset"}, "",
                 benchproc::Environment({}), "/dev/null");
    // Ready once a client is served (its socket alone comes earlier); at
    // most 20 s on a busy machine.
    const bool ask = OnPath("xdpyinfo");
    for (int i = 0; i < 200 && pid_ > 0 && !ready_; ++i) {
      SleepMs(100);
      if (!fs::exists("/tmp/.X11-unix/X" + std::to_string(n))) continue;
      if (!ask) {
        ready_ = true;
        break;
      }
      const pid_t p = Spawn("/usr/bin/xdpyinfo", {"-display", display_}, "",
                            benchproc::Environment({}), "/dev/null");
      ready_ = p > 0 && WaitFor(p, 10000) == 0;
    }
  }
  ~XServer() { Stop(pid_); }
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;

  bool Ready() const { return ready_; }
  pid_t Pid() const { return pid_; }
  const std::string& Display() const { return display_; }
  // A screenshot of the whole screen (ImageMagick's import), when asked for.
  void Shot(const std::string& file) const {
    if (file.empty() || !OnPath("import")) return;
    const pid_t p = Spawn("/usr/bin/import", {"-display", display_, "-window", "root", file}, "",
                          benchproc::Environment({}), "/dev/null");
    if (p > 0) WaitFor(p, 10000);
  }

 private:
  pid_t pid_ = -1;
  std::string display_;
  bool ready_ = false;
};

// A game folder to measure, with the label it is reported under.
struct GameFolder {
  std::string label, dir;
};

// Takes the arguments --game=DIR and --game=LABEL=DIR (repeatable) out of
// argv into folders; the rest stays for Google Benchmark. Without any, the
// folder given as fallback, labelled "this".
inline std::vector<GameFolder> TakeGameFolders(int* argc, char** argv, const std::string& fallback) {
  std::vector<GameFolder> folders;
  int kept = 1;
  for (int i = 1; i < *argc; ++i) {
    const std::string arg = argv[i];
    if (arg.rfind("--game=", 0) != 0) {
      argv[kept++] = argv[i];
      continue;
    }
    const std::string value = arg.substr(7);
    const size_t eq = value.find('=');
    // Absolute: the program is started in its folder.
    if (eq == std::string::npos) {
      folders.push_back({std::to_string(folders.size()), fs::absolute(value).string()});
    } else {
      folders.push_back({value.substr(0, eq), fs::absolute(value.substr(eq + 1)).string()});
    }
  }
  *argc = kept;
  if (folders.empty()) folders.push_back({"this", fallback});
  return folders;
}

// Takes --NAME=VALUE out of argv; fallback when absent.
inline std::string TakeOption(int* argc, char** argv, const std::string& name,
                              const std::string& fallback) {
  std::string value = fallback;
  const std::string prefix = "--" + name + "=";
  int kept = 1;
  for (int i = 1; i < *argc; ++i) {
    const std::string arg = argv[i];
    if (arg.rfind(prefix, 0) == 0) {
      value = arg.substr(prefix.size());
    } else {
      argv[kept++] = argv[i];
    }
  }
  *argc = kept;
  return value;
}

}  // namespace benchproc

#endif  // BENCH_GAMEPROCESS_H
