// Test entry: headless SDL drivers and a private temporary home for every run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "support/TestEnv.h"

namespace {

std::filesystem::path g_home;

}  // namespace

const std::filesystem::path& TestHome() { return g_home; }

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::random_device rd;
  g_home = std::filesystem::temp_directory_path() /
           ("fwtest-" + std::to_string(rd()) + "-" + std::to_string(rd()));
  std::filesystem::create_directories(g_home / "data");
  std::filesystem::create_directories(g_home / "config");
  std::filesystem::create_directories(g_home / "run");
  // The home and its folders are the test user's own, closed to others.
  for (const char* sub : {"", "data", "config", "run"}) {
    std::filesystem::permissions(g_home / sub, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace);
  }
  setenv("HOME", g_home.c_str(), 1);
  setenv("XDG_DATA_HOME", (g_home / "data").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (g_home / "config").c_str(), 1);
  setenv("XDG_RUNTIME_DIR", (g_home / "run").c_str(), 1);
  ::testing::InitGoogleTest(&argc, argv);
  int rc = RUN_ALL_TESTS();
  std::error_code ec;
  std::filesystem::remove_all(g_home, ec);
  return rc;
}
