// Runs a program of the game folder as a child process for the tests: its exit status and what it wrote to standard error.
#ifndef TESTS_SUPPORT_CHILDPROCESS_H
#define TESTS_SUPPORT_CHILDPROCESS_H

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

extern char** environ;

// The result of a run: exited (false when it had to be killed), the exit
// status and the standard error text.
struct ChildResult {
  bool exited = false;
  int status = -1;
  std::string errors;
};

// Starts program without arguments (standard output to /dev/null, standard
// error to errorsFile) and waits for it to end by itself, at most limitMs;
// a child still running then is killed and reported as not exited.
inline ChildResult RunChild(const std::string& program, const std::string& errorsFile,
                            int limitMs = 20000) {
  ChildResult result;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 2, errorsFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return result;
  int status = -1;
  bool ended = false;
  for (int waited = 0; waited < limitMs; waited += 10) {
    if (waitpid(pid, &status, WNOHANG) == pid) {
      ended = true;
      break;
    }
    usleep(10000);
  }
  if (!ended) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return result;
  }
  result.exited = WIFEXITED(status);
  result.status = result.exited ? WEXITSTATUS(status) : -1;
  std::ifstream in(errorsFile);
  std::stringstream text;
  text << in.rdbuf();
  result.errors = text.str();
  return result;
}

#endif  // TESTS_SUPPORT_CHILDPROCESS_H
