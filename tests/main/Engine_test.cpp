// The programs of the game folder: a second copy for the same user ends at once, silently, with status 0.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "framework/app/Framework.h"
#include "platform/NamedMutex.h"
#include "platform/Process.h"
#include "support/TestEnv.h"

namespace {

TEST(Programs, ASecondCopyExitsZeroWithoutAMessage) {
  // The game and the framework's demo program, each against a first copy
  // that this process stands for by holding its instance lock.
  for (const char* name : {"engine", "fwdemo"}) {
    const std::string lock = wstr::ToUtf8(Framework::createExclusionName(wstr::FromUtf8(name), 3));
    ASSERT_EQ(platform::MutexResult::kCreated, platform::NamedMutex().Create(lock)) << name;
    platform::RunOptions options;
    options.errorFile = (TestHome() / (std::string(name) + "-stderr.txt")).string();
    options.outputFile = "/dev/null";
    // Bounded: the copy must end by itself; after 20 s it is stopped.
    options.timeoutMs = 20000;
    const platform::RunResult r =
        platform::RunAndWait(std::string(FW_GAME_DIR) + "/" + name, {}, options);
    ASSERT_TRUE(r.started) << name;
    EXPECT_FALSE(r.timedOut) << name << " kept running";
    EXPECT_EQ(0, r.exitCode) << name;
    std::ifstream in(options.errorFile);
    std::stringstream errors;
    errors << in.rdbuf();
    EXPECT_EQ("", errors.str()) << name;
    platform::NamedMutex().ReleaseAll();
  }
}

}  // namespace
