// A program run with its standard output and error into a pipe whose reader takes a few bytes and goes, as "program 2>&1 | head -c 10" does.
#ifndef TESTS_SUPPORT_CLOSINGPIPE_H
#define TESTS_SUPPORT_CLOSINGPIPE_H

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace closingpipe {

struct Result {
  bool started = false;
  bool timedOut = false;  // killed at the bound
  int signal = 0;         // the signal that ended it; 0: it exited
  int exitCode = -1;      // its status when it exited
  std::string read;       // what the reader took before it went
};

// Starts program in folder (its standard input reading nothing, the
// caller's environment with the "NAME=value" entries put in), reads at most
// `most` bytes of its output, closes the pipe's reading end and waits for
// the program's end, killing it after timeoutMs. Any thread.
inline Result Run(std::string program, const std::string& folder,
                  std::vector<std::string> environment, size_t most, int timeoutMs) {
  Result result;
  int out[2];
  if (pipe2(out, O_CLOEXEC) != 0) return result;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_adddup2(&actions, out[1], 2);
  posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  // An entry replaces the caller's value of its name.
  const auto named = [](const char* entry, const std::string& other) {
    const size_t eq = other.find('=');
    return eq != std::string::npos && std::string(entry).compare(0, eq + 1, other, 0, eq + 1) == 0;
  };
  std::vector<char*> envp;
  for (char** e = environ; *e != nullptr; ++e) {
    if (std::none_of(environment.begin(), environment.end(),
                     [&](const std::string& entry) { return named(*e, entry); }))
      envp.push_back(*e);
  }
  for (std::string& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);
  char* argv[] = {program.data(), nullptr};
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  if (spawned != 0) {
    close(out[0]);
    return result;
  }
  result.started = true;
  char buffer[64];
  while (result.read.size() < most) {
    const ssize_t n = read(out[0], buffer, std::min(sizeof buffer, most - result.read.size()));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    result.read.append(buffer, static_cast<size_t>(n));
  }
  close(out[0]);
  const auto start = std::chrono::steady_clock::now();
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (!result.timedOut &&
        std::chrono::steady_clock::now() - start > std::chrono::milliseconds(timeoutMs)) {
      kill(pid, SIGKILL);
      result.timedOut = true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
  if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  return result;
}

}  // namespace closingpipe

#endif  // TESTS_SUPPORT_CLOSINGPIPE_H
