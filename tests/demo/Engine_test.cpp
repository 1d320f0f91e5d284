// The program in the game folder: a second copy for the same user ends at once, silently, with status 0; a failed start-up exits with the loop's result.
#include <gtest/gtest.h>

#include <filesystem>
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

// A start-up that fails exits with Application::Execute's result (-4), not
// with the code the start-up set for its message (-6 without the
// distributor's file), and the message is on standard error.
TEST(Engine, AFailedStartUpExitsWithTheLoopsResult) {
  const std::filesystem::path folder = TestHome() / "emptygame";
  std::filesystem::create_directories(folder);
  const std::filesystem::path program = folder / "engine";
  std::filesystem::copy_file(std::string(FW_GAME_DIR) + "/engine", program,
                             std::filesystem::copy_options::overwrite_existing);
  platform::RunOptions options;
  options.errorFile = (TestHome() / "engine-empty-stderr.txt").string();
  options.outputFile = "/dev/null";
  options.timeoutMs = 20000;
  const platform::RunResult result = platform::RunAndWait(program.string(), {}, options);
  ASSERT_TRUE(result.started);
  EXPECT_FALSE(result.timedOut);
  EXPECT_EQ(256 - 4, result.exitCode) << "the loop's result, -4";
  std::ifstream in(options.errorFile);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(std::string::npos, text.str().find("Application: Vendor.cfge could not be found."))
      << text.str();
}

}  // namespace
