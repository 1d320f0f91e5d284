// Starting programs with posix_spawn and an argument vector, waiting for them; links through xdg-open.
#include "platform/Process.h"

#include "platform/Paths.h"

#include <fcntl.h>
#include <spawn.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cctype>
#include <cstring>

extern char** environ;

namespace platform {

namespace {

bool EndsWithExe(const std::string& name) {
  if (name.size() < 4) return false;
  std::string tail = name.substr(name.size() - 4);
  for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return tail == ".exe";
}

// Spawns file (a path, or a bare name searched on PATH when search is set)
// and gives its process id; 0 when it could not be started.
pid_t Spawn(const std::string& file, const std::vector<std::string>& args, bool search,
            const RunOptions& options = {}) {
  std::vector<std::string> words;
  words.reserve(args.size() + 1);
  words.push_back(file);
  for (const std::string& a : args) words.push_back(a);
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  if (posix_spawn_file_actions_init(&actions) != 0) return 0;
  // The child reads nothing from our standard input.
  bool ok = posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0) == 0;
  const int flags = O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW;
  if (ok && !options.outputFile.empty())
    ok = posix_spawn_file_actions_addopen(&actions, 1, options.outputFile.c_str(), flags, 0600) == 0;
  if (ok && !options.errorFile.empty())
    ok = posix_spawn_file_actions_addopen(&actions, 2, options.errorFile.c_str(), flags, 0600) == 0;
  if (ok && !options.folder.empty())
    ok = posix_spawn_file_actions_addchdir_np(&actions, options.folder.c_str()) == 0;
  // The caller's environment, less the names the options give anew, then
  // the options' entries.
  std::vector<char*> envp;
  auto named = [](const char* entry, const std::string& with) {
    const size_t eq = with.find('=');
    const size_t n = eq == std::string::npos ? with.size() : eq;
    return std::strncmp(entry, with.c_str(), n) == 0 && entry[n] == '=';
  };
  for (char** e = environ; e != nullptr && *e != nullptr; ++e) {
    bool replaced = false;
    for (const std::string& entry : options.environment) replaced = replaced || named(*e, entry);
    if (!replaced) envp.push_back(*e);
  }
  std::vector<std::string> extra = options.environment;
  for (std::string& entry : extra) envp.push_back(entry.data());
  envp.push_back(nullptr);
  pid_t pid = 0;
  int r = -1;
  if (ok) {
    r = search ? posix_spawnp(&pid, file.c_str(), &actions, nullptr, argv.data(), envp.data())
               : posix_spawn(&pid, file.c_str(), &actions, nullptr, argv.data(), envp.data());
  }
  posix_spawn_file_actions_destroy(&actions);
  return r == 0 ? pid : 0;
}

// An executable regular file without zero bytes in its arguments.
bool CanStart(const std::string& program, const std::vector<std::string>& args) {
  struct stat st {};
  if (program.empty() || ::stat(program.c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
      ::access(program.c_str(), X_OK) != 0) {
    return false;
  }
  for (const std::string& a : args) {
    if (a.find('\0') != std::string::npos) return false;
  }
  return true;
}

int ExitCode(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

}  // namespace

std::string ProgramFile(const std::string& folder, const std::string& windowsName) {
  std::string name = windowsName;
  if (EndsWithExe(name)) name.resize(name.size() - 4);
  if (folder.empty()) return name;
  return folder.back() == '/' ? folder + name : folder + "/" + name;
}

bool StartProgram(const std::string& program, const std::vector<std::string>& args) {
  return CanStart(program, args) && Spawn(program, args, false) != 0;
}

RunResult RunAndWait(const std::string& program, const std::vector<std::string>& args,
                     const RunOptions& options) {
  RunResult result;
  if (!CanStart(program, args)) return result;
  // The child changes folder before it starts the program: a relative path
  // is made absolute from ours first.
  std::string path = program;
  if (path[0] != '/' && !options.folder.empty()) {
    std::string here = CurrentFolder();
    if (here.empty()) return result;
    path = here + "/" + path;
  }
  pid_t pid = Spawn(path, args, false, options);
  if (pid == 0) return result;
  result.started = true;
  int status = 0;
  if (options.timeoutMs < 0 && !options.stopWhen) {
    while (waitpid(pid, &status, 0) < 0) {
      if (errno != EINTR) return result;
    }
    result.exitCode = ExitCode(status);
    return result;
  }
  const struct timespec step = {0, 5 * 1000 * 1000};
  for (long waited = 0;; waited += 5) {
    pid_t r = waitpid(pid, &status, WNOHANG);
    if (r == pid) break;
    if (r < 0 && errno != EINTR) return result;
    if (!result.stopped && options.stopWhen && waited % 20 == 0 && options.stopWhen()) {
      kill(pid, SIGTERM);
      result.stopped = true;
    }
    if (options.timeoutMs >= 0 && waited >= options.timeoutMs) {
      kill(pid, SIGKILL);
      while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
      }
      result.timedOut = true;
      break;
    }
    nanosleep(&step, nullptr);
  }
  result.exitCode = ExitCode(status);
  return result;
}

bool IsSafeToRun(const std::string& program, std::string* reason) {
  auto refuse = [reason](const char* why) {
    if (reason) *reason = why;
    return false;
  };
  struct stat st {};
  if (program.empty() || ::lstat(program.c_str(), &st) != 0) return refuse("it does not exist");
  if (S_ISLNK(st.st_mode)) return refuse("it is a link");
  if (!S_ISREG(st.st_mode)) return refuse("it is not a regular file");
  if (st.st_uid != ::geteuid() && st.st_uid != 0) return refuse("it is owned by another user");
  if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0)
    return refuse("it is writable by its group or by others");
  return true;
}

bool IsWebLink(const std::string& url) {
  std::string lower;
  for (char c : url) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7f) return false;
    lower += static_cast<char>(std::tolower(u));
  }
  if (lower.rfind("http://", 0) == 0) return lower.size() > 7;
  if (lower.rfind("https://", 0) == 0) return lower.size() > 8;
  return false;
}

bool OpenLink(const std::string& url) {
  return IsWebLink(url) && Spawn("xdg-open", {url}, true) != 0;
}

std::vector<std::string> SplitArguments(const std::string& text) {
  std::vector<std::string> out;
  std::string word;
  bool inWord = false;
  bool quoted = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\\' && i + 1 < text.size() && text[i + 1] == '"') {
      word += '"';
      inWord = true;
      ++i;
    } else if (c == '"') {
      quoted = !quoted;
      inWord = true;
    } else if (!quoted && (c == ' ' || c == '\t' || c == '\n' || c == '\r')) {
      if (inWord) out.push_back(word);
      word.clear();
      inWord = false;
    } else {
      word += c;
      inWord = true;
    }
  }
  if (inWord) out.push_back(word);
  return out;
}

namespace {

class SystemProcessService : public ProcessService {
 public:
  bool StartProgram(const std::string& program, const std::vector<std::string>& args) override {
    return platform::StartProgram(program, args);
  }
  bool OpenLink(const std::string& url) override { return platform::OpenLink(url); }
};

SystemProcessService g_systemProcesses;
ProcessService* g_processOverride = nullptr;

}  // namespace

ProcessService* SystemProcesses() {
  return g_processOverride != nullptr ? g_processOverride : &g_systemProcesses;
}

void SetProcessService(ProcessService* service) { g_processOverride = service; }

}  // namespace platform
