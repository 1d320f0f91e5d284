// Per-user folders follow the XDG variables that the test entry points at a temporary home; without a home the password database gives it.
#include "platform/Paths.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/TestEnv.h"

namespace {

// Checks how the per-user folders, the data folder and the private-folder test are worked out from
// environment variables and the file system. The first test relies on the environment that the
// test program has already set up, the second takes the home variables away, and the other two
// build small folder trees under the test home and query them. The variables belong to the whole
// process, so a test that changes them affects whatever runs after it unless they are put back.
TEST(Paths, FoldersFollowEnvironment) {
  EXPECT_EQ((TestHome() / "data").string(), platform::UserDataRoot());
  EXPECT_EQ((TestHome() / "config").string(), platform::UserConfigRoot());
  EXPECT_EQ((TestHome() / "run").string(), platform::RuntimeFolder());
  EXPECT_EQ(TestHome().string(), platform::HomeFolder());
  EXPECT_EQ("platform_tests", platform::ProgramBaseName());
  EXPECT_FALSE(platform::ProgramFolder().empty());
}

// Without a usable HOME the user's own home comes from the password
// database, never a shared folder such as /tmp.
TEST(Paths, WithoutHomeThePasswordDatabaseGivesIt) {
  // The loop below unsets and overwrites these process-wide variables, so each one the test
  // touches is listed here.
  SavedEnv env({"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME"});
  const struct passwd* entry = getpwuid(getuid());
  ASSERT_NE(nullptr, entry);
  // Copied at once, because getpwuid returns static storage that a later lookup may overwrite.
  const std::string home = entry->pw_dir;
  unsetenv("XDG_DATA_HOME");
  unsetenv("XDG_CONFIG_HOME");
  // The cast gives the list a single element type; with a bare nullptr beside string literals it
  // could not be deduced.
  for (const char* value : {static_cast<const char*>(nullptr), "", "relative/home"}) {
    if (value) {
      setenv("HOME", value, 1);
    } else {
      unsetenv("HOME");
    }
    const std::string what = value ? std::string("HOME=") + value : "no HOME";
    EXPECT_EQ(home, platform::HomeFolder()) << what;
    EXPECT_EQ(home + "/.local/share", platform::UserDataRoot()) << what;
    EXPECT_EQ(home + "/.config", platform::UserConfigRoot()) << what;
    EXPECT_NE(0u, platform::UserDataRoot().find("/tmp/")) << what;
  }
}

// The data folder: the variable's folder, else the installed data folder
// beside the programs, else the program folder; a variable that names no
// folder is passed over with its reason.
TEST(Paths, TheDataFolderIsTheVariablesTheInstalledOneOrTheProgramFolder) {
  namespace fs = std::filesystem;
  // Results are compared as strings and are expected with links resolved, so the base must be free
  // of links too. The last part is added after canonical, which fails on a path that does not
  // exist yet.
  const fs::path base = fs::canonical(TestHome()) / "layout";
  fs::create_directories(base / "lib/game");
  fs::create_directories(base / "share/game");
  fs::create_directories(base / "elsewhere");
  std::ofstream(base / "a file") << "x";
  fs::create_directory_symlink(base / "elsewhere", base / "link");
  const std::string prog = (base / "lib/game").string();
  const std::string installed = (base / "share/game").string();
  const std::string elsewhere = (base / "elsewhere").string();
  const std::string bad = "DORSAQUELL_DATA_DIR=";
  struct Case {
    const char* variable;
    const char* installed;
    std::string folder;
    std::string problem;
  };
  // Relative values start from different places. With the program folder at base/lib/game,
  // "../../share/game" leads to base/share/game, while the variable's "elsewhere" is taken from
  // base, the second argument of the call.
  const Case cases[] = {
      {nullptr, "../../share/game", installed, ""},
      {nullptr, "", prog, ""},
      {nullptr, "../../share/missing", prog, ""},
      {nullptr, installed.c_str(), installed, ""},
      {"", "../../share/game", installed, ""},
      {elsewhere.c_str(), "../../share/game", elsewhere, ""},
      {"elsewhere", "../../share/game", elsewhere, ""},
      {"link/", "", elsewhere, ""},
      {"missing", "../../share/game", installed, bad + "missing names no folder"},
      {"a file", "", prog, bad + "a file names no folder"},
  };
  for (const Case& c : cases) {
    const std::string what = std::string(c.variable ? c.variable : "(unset)") + " / " + c.installed;
    // Filled beforehand, so the cases that expect no problem also prove that the call clears old
    // text.
    std::string problem = "left over";
    EXPECT_EQ(c.folder, platform::ChooseDataFolder(c.variable, base.string(), prog, c.installed,
                                                   &problem))
        << what;
    EXPECT_EQ(c.problem, problem) << what;
  }
}

TEST(Paths, PrivateFoldersAreOwnAndClosedToOthersWriting) {
  const std::filesystem::path base = TestHome() / "private";
  std::filesystem::create_directories(base / "own");
  std::filesystem::create_directories(base / "shared");
  std::filesystem::create_directories(base / "readable");
  // The modes are set with chmod because those of newly created folders are narrowed by the umask,
  // which could turn 0777 into 0755 and make the shared case pass as private.
  chmod((base / "own").c_str(), 0700);
  chmod((base / "shared").c_str(), 0777);
  chmod((base / "readable").c_str(), 0755);
  // The target is the folder that passes on its own, so a refusal can only come from the link.
  std::filesystem::create_directory_symlink(base / "own", base / "link");
  EXPECT_TRUE(platform::IsPrivateFolder((base / "own").string()));
  EXPECT_TRUE(platform::IsPrivateFolder((base / "readable").string()));
  EXPECT_FALSE(platform::IsPrivateFolder((base / "shared").string()));
  EXPECT_FALSE(platform::IsPrivateFolder((base / "link").string())) << "a link is not followed";
  EXPECT_FALSE(platform::IsPrivateFolder((base / "missing").string()));
  EXPECT_FALSE(platform::IsPrivateFolder("/tmp")) << "writable by everyone";
  EXPECT_FALSE(platform::IsPrivateFolder(""));
}

}  // namespace
