// Tests of the display and video driver read from the environment, and of the X library's compose cache.
#include "platform/Display.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/TestEnv.h"

namespace {

TEST(Display, NamedDisplaysAndChosenDrivers) {
  const char* names[] = {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"};
  // Value and presence are kept apart, because a variable set to nothing and one not set are
  // different states to put back. Clearing all three first keeps the machine's own session out of
  // the checks. The checks are EXPECT, so a failed one still reaches the loop that restores them.
  std::string saved[3];
  bool set[3];
  for (int i = 0; i < 3; ++i) {
    const char* v = std::getenv(names[i]);
    set[i] = v != nullptr;
    saved[i] = v ? v : "";
    unsetenv(names[i]);
  }
  EXPECT_FALSE(platform::DisplayNamed());
  EXPECT_EQ("", platform::ChosenVideoDriver());
  setenv("DISPLAY", "", 1);
  EXPECT_FALSE(platform::DisplayNamed()) << "an empty name names nothing";
  setenv("DISPLAY", ":0", 1);
  EXPECT_TRUE(platform::DisplayNamed());
  // With DISPLAY gone, only WAYLAND_DISPLAY can make the next check true.
  unsetenv("DISPLAY");
  setenv("WAYLAND_DISPLAY", "wayland-0", 1);
  EXPECT_TRUE(platform::DisplayNamed());
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  EXPECT_EQ("dummy", platform::ChosenVideoDriver());
  for (int i = 0; i < 3; ++i) {
    unsetenv(names[i]);
    if (set[i]) setenv(names[i], saved[i].c_str(), 1);
  }
}

TEST(Display, DesktopDriversAreThoseThatShowWindows) {
  for (const char* name : {"x11", "wayland", "dga"}) EXPECT_TRUE(platform::IsDesktopVideoDriver(name)) << name;
  for (const char* name : {"aalib", "caca", "fbcon", "dummy", "offscreen", "svgalib", ""})
    EXPECT_FALSE(platform::IsDesktopVideoDriver(name)) << name;
}

// The cache goes under $XDG_CACHE_HOME (an absolute one), else the home's
// .cache, in a folder named after the program, made when missing.
TEST(Display, ComposeCacheGoesIntoTheUsersCacheFolder) {
  SavedEnv env({"XCOMPOSECACHE", "XDG_CACHE_HOME"});
  const std::string home = TestHome().string();
  const std::string own = home + "/own-cache";
  const struct Case {
    const char* cacheHome;  // null: unset
    // An empty or relative XDG_CACHE_HOME gives the same path as an unset one: "relative/cache" is
    // ignored, not joined to the home or the current folder.
    std::string expected;
  } cases[] = {
      {nullptr, home + "/.cache/platform_tests/x11-compose"},
      {"", home + "/.cache/platform_tests/x11-compose"},
      {"relative/cache", home + "/.cache/platform_tests/x11-compose"},
      {own.c_str(), own + "/platform_tests/x11-compose"},
  };
  for (const Case& c : cases) {
    // A successful UseComposeCache sets XCOMPOSECACHE itself, and a value already set makes it
    // return an empty string. Without this line the second case would meet the first one's result
    // and fail.
    unsetenv("XCOMPOSECACHE");
    if (c.cacheHome != nullptr) {
      setenv("XDG_CACHE_HOME", c.cacheHome, 1);
    } else {
      unsetenv("XDG_CACHE_HOME");
    }
    const std::string what = c.cacheHome ? std::string("XDG_CACHE_HOME=") + c.cacheHome : "unset";
    EXPECT_EQ(c.expected, platform::UseComposeCache()) << what;
    const char* set = std::getenv("XCOMPOSECACHE");
    // getenv gives null for a missing variable, which must not be compared as a string, so a
    // readable word stands in for it.
    EXPECT_EQ(c.expected, set ? set : "(unset)") << what;
    EXPECT_TRUE(std::filesystem::is_directory(c.expected)) << what;
  }
}

// A choice the user made is kept, even an empty one; a folder others may
// write into is not handed to the X library.
TEST(Display, ComposeCacheKeepsTheUsersChoiceAndRefusesASharedFolder) {
  SavedEnv env({"XCOMPOSECACHE", "XDG_CACHE_HOME"});
  const std::filesystem::path root = TestHome() / "cache-choice";
  setenv("XDG_CACHE_HOME", root.c_str(), 1);
  // This loop has to run before the folders are made below: the root does not exist yet, so its
  // absence proves that a chosen cache leaves the disk alone.
  for (const char* chosen : {"/somewhere/else", ""}) {
    setenv("XCOMPOSECACHE", chosen, 1);
    EXPECT_EQ("", platform::UseComposeCache()) << "XCOMPOSECACHE=" << chosen;
    EXPECT_STREQ(chosen, std::getenv("XCOMPOSECACHE"));
    EXPECT_FALSE(std::filesystem::exists(root)) << "nothing made for a chosen cache";
  }
  unsetenv("XCOMPOSECACHE");
  const std::filesystem::path folder = root / "platform_tests" / "x11-compose";
  std::filesystem::create_directories(folder);
  // The mode is set with chmod because the one given at creation is cut down by the process's
  // umask, which could take away the write permission for others that this step needs.
  chmod(folder.c_str(), 0777);
  EXPECT_EQ("", platform::UseComposeCache());
  EXPECT_EQ(nullptr, std::getenv("XCOMPOSECACHE")) << "a folder others may write is not used";
  // The same folder is accepted once only its owner can write, so the mode alone decided the
  // refusal above.
  chmod(folder.c_str(), 0700);
  EXPECT_EQ(folder.string(), platform::UseComposeCache());
}

}  // namespace
