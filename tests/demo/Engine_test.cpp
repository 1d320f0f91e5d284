// The program in the game folder: a second copy for the same user ends at once, silently, with status 0.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "framework/app/Framework.h"
#include "platform/NamedMutex.h"
#include "platform/Process.h"
#include "support/TestEnv.h"

namespace {

TEST(Engine, ASecondCopyExitsZeroWithoutAMessage) {
  // This process holds the engine's instance lock, as a first copy would.
  const std::string name = wstr::ToUtf8(Framework::createExclusionName(u"engine", 3));
  ASSERT_EQ(platform::MutexResult::kCreated, platform::NamedMutex().Create(name));

  const std::string program = std::string(FW_GAME_DIR) + "/engine";
  platform::RunOptions options;
  options.errorFile = (TestHome() / "engine-stderr.txt").string();
  options.outputFile = "/dev/null";
  // Bounded: the copy must end by itself; after 20 s it is stopped.
  options.timeoutMs = 20000;
  const platform::RunResult result = platform::RunAndWait(program, {}, options);
  ASSERT_TRUE(result.started);
  EXPECT_FALSE(result.timedOut) << "the second copy kept running";
  EXPECT_EQ(0, result.exitCode);
  std::ifstream in(options.errorFile);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ("", text.str());
  platform::NamedMutex().ReleaseAll();
}

}  // namespace
