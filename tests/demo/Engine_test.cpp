// The program in the game folder: a second copy for the same user ends at once, silently, with status 0.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

#include "framework/app/Framework.h"
#include "platform/NamedMutex.h"
#include "support/TestEnv.h"

extern char** environ;

namespace {

TEST(Engine, ASecondCopyExitsZeroWithoutAMessage) {
  // This process holds the engine's instance lock, as a first copy would.
  const std::string name = wstr::ToUtf8(Framework::createExclusionName(u"engine", 3));
  ASSERT_EQ(platform::MutexResult::kCreated, platform::NamedMutex().Create(name));

  const std::string program = std::string(FW_GAME_DIR) + "/engine";
  const std::string errors = (TestHome() / "engine-stderr.txt").string();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
  pid_t pid = 0;
  ASSERT_EQ(0, posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ));
  posix_spawn_file_actions_destroy(&actions);
  int status = -1;
  // Bounded: the copy must end by itself; after 20 s it is stopped.
  for (int i = 0; i < 2000; ++i) {
    if (waitpid(pid, &status, WNOHANG) == pid) break;
    if (i == 1999) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      FAIL() << "the second copy kept running";
    }
    usleep(10000);
  }
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(0, WEXITSTATUS(status));
  std::ifstream in(errors);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ("", text.str());
  platform::NamedMutex().ReleaseAll();
}

}  // namespace
