// The programs of the game folder: a second copy for the same user ends at once, silently, with status 0.
#include <gtest/gtest.h>

#include "framework/app/Framework.h"
#include "platform/NamedMutex.h"
#include "support/ChildProcess.h"
#include "support/TestEnv.h"

namespace {

TEST(Programs, ASecondCopyExitsZeroWithoutAMessage) {
  // The game and the framework's demo program, each against a first copy
  // that this process stands for by holding its instance lock.
  for (const char* name : {"engine", "fwdemo"}) {
    const std::string lock = wstr::ToUtf8(Framework::createExclusionName(wstr::FromUtf8(name), 3));
    ASSERT_EQ(platform::MutexResult::kCreated, platform::NamedMutex().Create(lock)) << name;
    const ChildResult r = RunChild(std::string(FW_GAME_DIR) + "/" + name,
                                   (TestHome() / (std::string(name) + "-stderr.txt")).string());
    EXPECT_TRUE(r.exited) << name << " kept running";
    EXPECT_EQ(0, r.status) << name;
    EXPECT_EQ("", r.errors) << name;
    platform::NamedMutex().ReleaseAll();
  }
}

}  // namespace
