// Tests of the named mutex service: lock-file names and one holder per name across processes.
#include "platform/NamedMutex.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/TestEnv.h"

namespace {

TEST(NamedMutex, LockFileNamesStayInTheirFolder) {
  EXPECT_EQ("engine-host-user.lock", platform::LockFileNameFor("engine-host-user"));
  EXPECT_EQ("a_b_c.lock", platform::LockFileNameFor("a/b\\c"));
  EXPECT_EQ("_...lock", platform::LockFileNameFor(".."));
  EXPECT_EQ("_.lock", platform::LockFileNameFor(""));
}

// The answer a separate process gets for the name: 0 created, 1 exists, 2 unavailable.
int AnswerInChild(const std::string& name) {
  const pid_t pid = fork();
  if (pid == 0) {
    const platform::MutexResult r = platform::NamedMutex().Create(name);
    _exit(r == platform::MutexResult::kCreated ? 0 : r == platform::MutexResult::kAlreadyExists ? 1 : 2);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(NamedMutex, OneHolderPerName) {
  platform::NamedMutexService& mutex = platform::NamedMutex();
  EXPECT_EQ(platform::MutexResult::kCreated, mutex.Create("fw-test-one"));
  EXPECT_EQ(platform::MutexResult::kAlreadyExists, mutex.Create("fw-test-one"));
  EXPECT_EQ(1, AnswerInChild("fw-test-one"));
  EXPECT_EQ(0, AnswerInChild("fw-test-other"));
  mutex.ReleaseAll();
  EXPECT_EQ(0, AnswerInChild("fw-test-one"));
}

// The lock lives only where no other user can take or remove it: the runtime
// folder when it is private, else the user's own data root; with neither the
// service is unavailable rather than falling back to a shared folder.
TEST(NamedMutex, TheLockNeedsAPrivateFolder) {
  const std::string savedRun = std::getenv("XDG_RUNTIME_DIR");
  const std::string savedData = std::getenv("XDG_DATA_HOME");
  const std::filesystem::path run = TestHome() / "lock-run";
  const std::filesystem::path data = TestHome() / "lock-data";
  std::filesystem::create_directories(run);
  std::filesystem::create_directories(data);
  setenv("XDG_RUNTIME_DIR", run.c_str(), 1);
  setenv("XDG_DATA_HOME", data.c_str(), 1);
  platform::NamedMutexService& mutex = platform::NamedMutex();

  chmod(run.c_str(), 0700);
  EXPECT_EQ(platform::MutexResult::kCreated, mutex.Create("fw-private"));
  EXPECT_TRUE(std::filesystem::exists(run / "fw-private.lock"));
  mutex.ReleaseAll();

  chmod(run.c_str(), 0777);  // shared: not a place for the lock
  chmod(data.c_str(), 0700);
  EXPECT_EQ(platform::MutexResult::kCreated, mutex.Create("fw-fallback"));
  EXPECT_FALSE(std::filesystem::exists(run / "fw-fallback.lock"));
  EXPECT_TRUE(std::filesystem::exists(data / "fw-fallback.lock"));
  mutex.ReleaseAll();

  chmod(data.c_str(), 0777);
  EXPECT_EQ(platform::MutexResult::kUnavailable, mutex.Create("fw-nowhere"));
  unsetenv("XDG_RUNTIME_DIR");
  EXPECT_EQ(platform::MutexResult::kUnavailable, mutex.Create("fw-nowhere"));

  chmod(run.c_str(), 0700);
  chmod(data.c_str(), 0700);
  setenv("XDG_RUNTIME_DIR", savedRun.c_str(), 1);
  setenv("XDG_DATA_HOME", savedData.c_str(), 1);
}

}  // namespace
