// Starting other programs and opening web links, without a shell.
#ifndef PLATFORM_PROCESS_H
#define PLATFORM_PROCESS_H

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace platform {

// The file that stands for a Windows program name: ".exe" dropped (any
// case), looked for in folder. "WebUpdater.exe" in "/g" is "/g/WebUpdater".
std::string ProgramFile(const std::string& folder, const std::string& windowsName);

// Starts program (a path) with the argument vector args (argv[1] on),
// without a shell and without waiting; the child's standard input reads
// nothing. False when the program is missing, not executable or could not be
// started. Any thread.
bool StartProgram(const std::string& program, const std::vector<std::string>& args);

// How RunAndWait starts and waits for a program.
struct RunOptions {
  // Working folder of the program; empty: the caller's.
  std::string folder;
  // Standard output and standard error go to these files (created or
  // emptied, mode 0600); empty: the caller's.
  std::string outputFile;
  std::string errorFile;
  // Negative: wait without a limit. Otherwise the program is killed
  // (SIGKILL) once it has run this many milliseconds.
  int timeoutMs = -1;
  // "NAME=value" entries the program gets on top of the caller's
  // environment (an entry replaces the caller's value of its name).
  std::vector<std::string> environment;
  // Asked about every 20 ms while the program runs, on the waiting thread:
  // once it answers true the program is sent stopSignal (once) and waited
  // for, still within timeoutMs.
  std::function<bool()> stopWhen;
  int stopSignal = 15;  // SIGTERM
};

struct RunResult {
  // Whether the process was created; when not, nothing else happened.
  bool started = false;
  // Killed after RunOptions::timeoutMs.
  bool timedOut = false;
  // Sent RunOptions::stopSignal because RunOptions::stopWhen answered true.
  bool stopped = false;
  // Its exit status, or 128 + the signal that ended it; -1 when not started.
  int exitCode = -1;
};

// Starts program (a path) with the argument vector args (argv[1] on),
// without a shell, and blocks the calling thread until it has ended; the
// child's standard input reads nothing. Not started when the program is
// missing, not executable or an argument holds a zero byte. Any thread.
RunResult RunAndWait(const std::string& program, const std::vector<std::string>& args,
                     const RunOptions& options = {});

// Whether program may be run: a regular, executable file (a link does not
// count), owned by the user running this process or by root, and writable
// by neither its group nor others, in a folder that is owned by the user or
// root and writable by neither its group nor others either. When not,
// *reason (if given) says why.
bool IsSafeToRun(const std::string& program, std::string* reason = nullptr);

// A program checked once and started through what was checked: Check opens
// the folder and then the file in it (without following a link) and makes
// IsSafeToRun's checks on the two descriptors; RunAndWait and Start start
// the file through its descriptor, so a file swapped in after the check is
// never the one started. One object per program; any thread; the child is
// made with fork.
class CheckedProgram {
 public:
  CheckedProgram() = default;
  ~CheckedProgram();
  CheckedProgram(const CheckedProgram&) = delete;
  CheckedProgram& operator=(const CheckedProgram&) = delete;

  // False, with *reason (if given) saying why, when it may not be run.
  bool Check(const std::string& program, std::string* reason = nullptr);
  // As platform::RunAndWait and platform::StartProgram; not started when
  // Check has not passed.
  RunResult RunAndWait(const std::vector<std::string>& args, const RunOptions& options = {});
  bool Start(const std::vector<std::string>& args);

 private:
  // The child's process id; 0 when it could not be started.
  int Spawn(const std::vector<std::string>& args, const RunOptions& options);
  std::string program_;
  int folder_ = -1;
  int file_ = -1;
  bool checked_ = false;
};

// Whether url is a link that OpenLink opens: http or https, something after
// the scheme, no control characters, at most kMaxWebLinkLength bytes.
constexpr size_t kMaxWebLinkLength = 2048;
bool IsWebLink(const std::string& url);

// Opens an http or https link in the user's browser (xdg-open from PATH, the
// link as its one argument), without waiting. False when IsWebLink refuses
// the link or xdg-open could not be started.
bool OpenLink(const std::string& url);

// Splits an argument text into words the way a command line is split:
// blanks separate, double quotes group (and are dropped), a backslash before
// a quote keeps the quote. Nothing in it is interpreted otherwise.
std::vector<std::string> SplitArguments(const std::string& text);

// The two process operations the game asks for while it runs, as one
// service that tests replace: starting a program of the game folder and
// opening a web link. The system one forwards to StartProgram and OpenLink
// above. Main thread in the game; a service may be called from any thread.
class ProcessService {
 public:
  virtual ~ProcessService() = default;
  // As StartProgram: false when the program could not be started.
  virtual bool StartProgram(const std::string& program, const std::vector<std::string>& args) = 0;
  // As OpenLink: false when the link is refused or could not be opened.
  virtual bool OpenLink(const std::string& url) = 0;
};

// The service in use; never null.
ProcessService* SystemProcesses();

// Replaces the service in use (tests); null restores the system one. The
// caller keeps ownership and restores the default before the object dies.
void SetProcessService(ProcessService* service);

}  // namespace platform

#endif  // PLATFORM_PROCESS_H
