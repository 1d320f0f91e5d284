// Tests of starting programs: name rule, argument splitting, argument vector without a shell, link rules.
#include "platform/Process.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/TestEnv.h"

namespace {

TEST(Process, ProgramFileDropsExeAndUsesTheFolder) {
  EXPECT_EQ(platform::ProgramFile("/g", "WebUpdater.exe"), "/g/WebUpdater");
  EXPECT_EQ(platform::ProgramFile("/g/", "engine.EXE"), "/g/engine");
  EXPECT_EQ(platform::ProgramFile("/g", "tool"), "/g/tool");
}

TEST(Process, SplitsLikeACommandLine) {
  using V = std::vector<std::string>;
  EXPECT_EQ(platform::SplitArguments(""), V{});
  EXPECT_EQ(platform::SplitArguments("  a  b\tc "), (V{"a", "b", "c"}));
  EXPECT_EQ(platform::SplitArguments("-u \"two words\" x"), (V{"-u", "two words", "x"}));
  EXPECT_EQ(platform::SplitArguments("\"\""), V{""});
  EXPECT_EQ(platform::SplitArguments("say \\\"hi\\\""), (V{"say", "\"hi\""}));
  // Nothing but blanks and quotes has a meaning.
  EXPECT_EQ(platform::SplitArguments("$(rm -rf x);|`y`"), (V{"$(rm", "-rf", "x);|`y`"}));
}

TEST(Process, StartsAProgramWithItsArgumentsUnchanged) {
  namespace fs = std::filesystem;
  fs::path dir = TestHome() / "spawn";
  fs::create_directories(dir);
  fs::path out = dir / "args.txt";
  fs::path script = dir / "Echo";
  {
    std::ofstream s(script);
    s << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << out.string()
      << ".tmp'\nmv '" << out.string() << ".tmp' '" << out.string() << "'\n";
  }
  fs::permissions(script, fs::perms::owner_all);
  std::vector<std::string> args = {"$(touch pwned)", "a b", "; echo x"};
  ASSERT_TRUE(platform::StartProgram(platform::ProgramFile(dir.string(), "Echo.exe"), args));
  // Bounded wait for the child to write its file.
  for (int i = 0; i < 500 && !fs::exists(out); ++i) SDL_Delay(10);
  std::ifstream in(out);
  std::stringstream got;
  got << in.rdbuf();
  EXPECT_EQ(got.str(), "$(touch pwned)\na b\n; echo x\n");
  EXPECT_FALSE(fs::exists(dir / "pwned"));
}

TEST(Process, MissingOrNonExecutableProgramsAreNotStarted) {
  namespace fs = std::filesystem;
  fs::path dir = TestHome() / "spawn2";
  fs::create_directories(dir);
  EXPECT_FALSE(platform::StartProgram((dir / "WebUpdater").string(), {}));
  std::ofstream(dir / "plain") << "data";
  EXPECT_FALSE(platform::StartProgram((dir / "plain").string(), {}));
  EXPECT_FALSE(platform::StartProgram(dir.string(), {}));
}

TEST(Process, OnlyWebLinksAreOpened) {
  // Refused before anything is started.
  for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "-help", "http://",
                          "https://x\n--y", "ftp://host/"}) {
    EXPECT_FALSE(platform::OpenLink(url)) << url;
  }
}

}  // namespace
