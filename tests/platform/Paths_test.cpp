// Per-user folders follow the XDG variables that the test entry points at a temporary home.
#include "platform/Paths.h"

#include <gtest/gtest.h>

#include "support/TestEnv.h"

namespace {

TEST(Paths, FoldersFollowEnvironment) {
  EXPECT_EQ((TestHome() / "data").string(), platform::UserDataRoot());
  EXPECT_EQ((TestHome() / "config").string(), platform::UserConfigRoot());
  EXPECT_EQ((TestHome() / "run").string(), platform::RuntimeFolder());
  EXPECT_EQ("platform_tests", platform::ProgramBaseName());
  EXPECT_FALSE(platform::ProgramFolder().empty());
}

}  // namespace
