// Tests of the named mutex service: lock-file names and one holder per name across processes.
#include "platform/NamedMutex.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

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

}  // namespace
