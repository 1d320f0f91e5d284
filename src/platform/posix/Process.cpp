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
#include <cerrno>
#include <cstring>

// Launches other programs without a shell, by two routes that share Environment() for the child's
// variables and WaitFor() for its end. The free functions test a path with CanStart() and hand it
// to posix_spawn. CheckedProgram opens the file in Check(), judges it through that descriptor and
// later runs the same descriptor after a fork, so its Spawn() does nothing until Check() has
// passed. Both Spawn routines give 0 when the program did not start. Links take the first route
// with a PATH search, once IsWebLink() accepts them, and SystemProcesses() hands out a replacement
// service if one was set.
extern char** environ;

namespace platform {

namespace {

bool EndsWithExe(const std::string& name) {
  if (name.size() < 4) return false;
  std::string tail = name.substr(name.size() - 4);
  for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return tail == ".exe";
}

// The caller's environment, less the names the options give anew, then
// the options' entries (kept in *extra, which must outlive the result).
std::vector<char*> Environment(std::vector<std::string>* extra) {
  std::vector<char*> envp;
  // True when an inherited NAME=value has the name that with gives. The '=' test keeps PATH from
  // matching PATHEXT=..., and entry[n] is in bounds because strncmp matched n characters first.
  auto named = [](const char* entry, const std::string& with) {
    const size_t eq = with.find('=');
    const size_t n = eq == std::string::npos ? with.size() : eq;
    return std::strncmp(entry, with.c_str(), n) == 0 && entry[n] == '=';
  };
  for (char** e = environ; e != nullptr && *e != nullptr; ++e) {
    bool replaced = false;
    for (const std::string& entry : *extra) replaced = replaced || named(*e, entry);
    if (!replaced) envp.push_back(*e);
  }
  // The result only borrows its strings: the inherited ones belong to environ, these to *extra,
  // which must not be changed while the result is in use.
  for (std::string& entry : *extra) envp.push_back(entry.data());
  envp.push_back(nullptr);
  return envp;
}

// Spawns file (a path, or a bare name searched on PATH when search is set)
// and gives its process id; 0 when it could not be started.
pid_t Spawn(const std::string& file, const std::vector<std::string>& args, bool search,
            const RunOptions& options = {}) {
  // argv points into words, so words is filled completely before the first pointer is taken and
  // lives until the spawn call returns. file itself becomes argv[0].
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
  // File actions run in the child in the order added: both output files are opened before the
  // folder change, so their relative paths count from our working folder. O_NOFOLLOW fails the
  // start when the path ends in a link, and O_TRUNC drops earlier content.
  const int flags = O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW;
  if (ok && !options.outputFile.empty())
    ok = posix_spawn_file_actions_addopen(&actions, 1, options.outputFile.c_str(), flags, 0600) == 0;
  if (ok && !options.errorFile.empty())
    ok = posix_spawn_file_actions_addopen(&actions, 2, options.errorFile.c_str(), flags, 0600) == 0;
  if (ok && !options.folder.empty())
    ok = posix_spawn_file_actions_addchdir_np(&actions, options.folder.c_str()) == 0;
  std::vector<std::string> extra = options.environment;
  std::vector<char*> envp = Environment(&extra);
  // A broken pipe this process ignores ends the child as it would anywhere.
  posix_spawnattr_t attributes;
  if (posix_spawnattr_init(&attributes) != 0) {
    posix_spawn_file_actions_destroy(&actions);
    return 0;
  }
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  // The signal set has no effect without the POSIX_SPAWN_SETSIGDEF flag.
  ok = ok && posix_spawnattr_setsigdefault(&attributes, &defaults) == 0 &&
       posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF) == 0;
  pid_t pid = 0;
  // Stays -1 when a preparation step failed, so the cleanup below still runs and the function
  // gives 0.
  int r = -1;
  if (ok) {
    r = search ? posix_spawnp(&pid, file.c_str(), &actions, &attributes, argv.data(), envp.data())
               : posix_spawn(&pid, file.c_str(), &actions, &attributes, argv.data(), envp.data());
  }
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  return r == 0 ? pid : 0;
}

// An executable regular file without zero bytes in its arguments.
bool CanStart(const std::string& program, const std::vector<std::string>& args) {
  struct stat st {};
  // stat follows links, so a link to an executable is accepted here, unlike in
  // CheckedProgram::Check().
  if (program.empty() || ::stat(program.c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
      ::access(program.c_str(), X_OK) != 0) {
    return false;
  }
  // Arguments are passed on as C strings: one with a zero byte inside would reach the program cut
  // off there.
  for (const std::string& a : args) {
    if (a.find('\0') != std::string::npos) return false;
  }
  return true;
}

// Folds both kinds of ending into one number as shells do: exit(3) gives 3, death by SIGKILL (9)
// gives 128 + 9 = 137.
int ExitCode(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

// Waits for the started child as the options say, filling *result.
void WaitFor(pid_t pid, const RunOptions& options, RunResult* result) {
  result->started = true;
  int status = 0;
  // Without a time limit or a stop test a blocking wait is enough, repeated only on EINTR. After
  // another error exitCode keeps the value it had.
  if (options.timeoutMs < 0 && !options.stopWhen) {
    while (waitpid(pid, &status, 0) < 0) {
      if (errno != EINTR) return;
    }
    result->exitCode = ExitCode(status);
    return;
  }
  const struct timespec step = {0, 5 * 1000 * 1000};
  // waited adds up the 5 ms sleeps, not clock time. With timeoutMs 12 the passes see 0, 5, 10 and
  // 15, and the child is killed at 15; with 0 it is killed on the first pass unless it has already
  // ended.
  for (long waited = 0;; waited += 5) {
    pid_t r = waitpid(pid, &status, WNOHANG);
    if (r == pid) break;
    if (r < 0 && errno != EINTR) return;
    // Asked on every fourth pass (0, 20, 40 ms) until it first says yes. Sending the signal does
    // not end the loop, which goes on until the child ends or the timeout kills it.
    if (!result->stopped && options.stopWhen && waited % 20 == 0 && options.stopWhen()) {
      kill(pid, options.stopSignal);
      result->stopped = true;
    }
    if (options.timeoutMs >= 0 && waited >= options.timeoutMs) {
      kill(pid, SIGKILL);
      // The killed child must still be collected, or it would stay as a zombie; its status also
      // gives exitCode below.
      while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
      }
      result->timedOut = true;
      break;
    }
    nanosleep(&step, nullptr);
  }
  result->exitCode = ExitCode(status);
}

bool WritableByOthers(const struct stat& st) { return (st.st_mode & (S_IWGRP | S_IWOTH)) != 0; }
bool OwnedByUsOrRoot(const struct stat& st) { return st.st_uid == ::geteuid() || st.st_uid == 0; }

}  // namespace

// Maps a Windows file name to the one used here: "/opt/app" and "Tool.EXE" give "/opt/app/Tool".
// An empty folder leaves the bare name.
std::string ProgramFile(const std::string& folder, const std::string& windowsName) {
  std::string name = windowsName;
  if (EndsWithExe(name)) name.resize(name.size() - 4);
  if (folder.empty()) return name;
  return folder.back() == '/' ? folder + name : folder + "/" + name;
}

// Does not wait: true says that the program was started, not how it ended. A bare name is taken
// from the working folder, not from PATH.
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
  // With options.folder "/tmp" and our own folder "/home/u", "bin/tool" becomes
  // "/home/u/bin/tool". CanStart() has refused an empty program, so path[0] exists.
  if (path[0] != '/' && !options.folder.empty()) {
    std::string here = CurrentFolder();
    if (here.empty()) return result;
    path = here + "/" + path;
  }
  pid_t pid = Spawn(path, args, false, options);
  if (pid == 0) return result;
  WaitFor(pid, options, &result);
  return result;
}

// Only the verdict outlives this call, since the descriptors close with the local object. To run
// the very file that was checked, keep a CheckedProgram and start it from there.
bool IsSafeToRun(const std::string& program, std::string* reason) {
  CheckedProgram checked;
  return checked.Check(program, reason);
}

CheckedProgram::~CheckedProgram() {
  if (file_ >= 0) ::close(file_);
  if (folder_ >= 0) ::close(folder_);
}

bool CheckedProgram::Check(const std::string& program, std::string* reason) {
  auto refuse = [reason](const char* why) {
    if (reason) *reason = why;
    return false;
  };
  // Cleared first and set only after the last test, so a refused second Check() also takes back
  // what an earlier one allowed Spawn() to do.
  checked_ = false;
  program_ = program;
  if (file_ >= 0) ::close(file_);
  if (folder_ >= 0) ::close(folder_);
  file_ = folder_ = -1;
  if (program.empty()) return refuse("it does not exist");
  const size_t slash = program.rfind('/');
  // "/usr/bin/x" splits into "/usr/bin" and "x", "/x" into "/" and "x", and a bare "x" is looked
  // for in ".".
  const std::string folder =
      slash == std::string::npos ? "." : (slash == 0 ? "/" : program.substr(0, slash));
  const std::string name = slash == std::string::npos ? program : program.substr(slash + 1);
  if (name.empty()) return refuse("it is not a regular file");
  // The folder, then the file in it: the file is the one in the folder
  // that is checked, and it is never a link followed.
  folder_ = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (folder_ < 0) return refuse("it does not exist");
  // Together with O_PATH, O_NOFOLLOW opens a link itself instead of failing, which is why S_ISLNK
  // is tested below. O_PATH also needs no read permission on the file.
  file_ = ::openat(folder_, name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
  if (file_ < 0) return refuse("it does not exist");
  struct stat st {};
  if (::fstat(file_, &st) != 0) return refuse("it does not exist");
  if (S_ISLNK(st.st_mode)) return refuse("it is a link");
  if (!S_ISREG(st.st_mode)) return refuse("it is not a regular file");
  if (!OwnedByUsOrRoot(st)) return refuse("it is owned by another user");
  if (WritableByOthers(st)) return refuse("it is writable by its group or by others");
  if ((st.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) == 0) return refuse("it is not executable");
  // Another user who may write the folder could put any file there under
  // the name, a link to a program of root's too.
  struct stat dir {};
  if (::fstat(folder_, &dir) != 0) return refuse("it does not exist");
  if (!OwnedByUsOrRoot(dir)) return refuse("its folder is owned by another user");
  if (WritableByOthers(dir)) return refuse("its folder is writable by its group or by others");
  checked_ = true;
  return true;
}

// Runs the descriptor that Check() opened, not the path, so a file put under that name later is
// not the one started.
int CheckedProgram::Spawn(const std::vector<std::string>& args, const RunOptions& options) {
  if (!checked_) return 0;
  for (const std::string& a : args) {
    if (a.find('\0') != std::string::npos) return 0;
  }
  // Everything that allocates is done before the fork: in a process with several threads the child
  // may call only async-signal-safe functions until it starts the program.
  std::vector<std::string> words;
  words.push_back(program_);
  for (const std::string& a : args) words.push_back(a);
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  std::vector<std::string> extra = options.environment;
  std::vector<char*> envp = Environment(&extra);
  // The child reports a failed start through a pipe that a successful one
  // closes (close-on-exec).
  int report[2];
  if (::pipe2(report, O_CLOEXEC) != 0) return 0;
  const pid_t pid = ::fork();
  if (pid < 0) {
    ::close(report[0]);
    ::close(report[1]);
    return 0;
  }
  if (pid == 0) {
    ::close(report[0]);
    // A broken pipe this process ignores ends the child as it would anywhere.
    ::signal(SIGPIPE, SIG_DFL);
    // Keeps the first failure: each later step runs only while this is 0.
    int error = 0;
    const int flags = O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC;
    const int in = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (in < 0 || ::dup2(in, 0) < 0) error = errno;
    if (error == 0 && !options.outputFile.empty()) {
      const int out = ::open(options.outputFile.c_str(), flags, 0600);
      if (out < 0 || ::dup2(out, 1) < 0) error = errno;
    }
    if (error == 0 && !options.errorFile.empty()) {
      const int err = ::open(options.errorFile.c_str(), flags, 0600);
      if (err < 0 || ::dup2(err, 2) < 0) error = errno;
    }
    if (error == 0 && !options.folder.empty() && ::chdir(options.folder.c_str()) != 0)
      error = errno;
    if (error == 0) {
      ::fexecve(file_, argv.data(), envp.data());
      // A script's interpreter reads it through the descriptor, which must
      // then stay open across the start.
      if (errno == ENOENT && ::fcntl(file_, F_SETFD, 0) == 0)
        ::fexecve(file_, argv.data(), envp.data());
      error = errno;
    }
    // The child then leaves by _exit, so exit handlers and unflushed stdio buffers copied from the
    // parent are not run or written a second time.
    while (::write(report[1], &error, sizeof error) < 0 && errno == EINTR) {
    }
    ::_exit(127);
  }
  ::close(report[1]);
  // The parent's own write end had to be closed first, or read would never see the end of the
  // pipe. A successful start gives n == 0; a failed one delivers the child's error number, so n is
  // above 0.
  int error = 0;
  ssize_t n;
  while ((n = ::read(report[0], &error, sizeof error)) < 0 && errno == EINTR) {
  }
  ::close(report[0]);
  if (n == 0) return pid;
  // The caller gets no id to wait for, so the failed child is collected here.
  while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
  }
  return 0;
}

// Needs no absolute path when options.folder is set, as the free RunAndWait() does: a folder
// change does not affect the descriptor.
RunResult CheckedProgram::RunAndWait(const std::vector<std::string>& args,
                                     const RunOptions& options) {
  RunResult result;
  const pid_t pid = Spawn(args, options);
  if (pid != 0) WaitFor(pid, options, &result);
  return result;
}

bool CheckedProgram::Start(const std::vector<std::string>& args) { return Spawn(args, {}) != 0; }

bool IsWebLink(const std::string& url) {
  if (url.size() > kMaxWebLinkLength) return false;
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

// The link is one argument and no shell reads it; as it must start with its scheme, it cannot be
// taken for an option. True means that xdg-open started, not that a page opened.
bool OpenLink(const std::string& url) {
  return IsWebLink(url) && Spawn("xdg-open", {url}, true) != 0;
}

// Splits at white space outside quotes. The text a "b c" "" gives three words: a, b c and an empty
// one. A backslash counts as an ordinary character unless a quote follows it, and an unclosed
// quote runs to the end of the text.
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
      // Set by the quote alone, so that "" yields an empty word instead of nothing.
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

// The platform:: prefix is needed in these methods: without it each name would find the method
// itself and recurse without end.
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

// Keeps only the pointer, so the caller's service must live as long as it is set; null brings the
// system one back.
void SetProcessService(ProcessService* service) { g_processOverride = service; }

}  // namespace platform
