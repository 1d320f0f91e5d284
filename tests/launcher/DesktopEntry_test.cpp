// Tests of the game's desktop entry: the assembled folder's entry and icon, and the Exec quoting of awkward folder names.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "platform/Process.h"
#include "support/TestEnv.h"

namespace fs = std::filesystem;

namespace {

std::string Get(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The keys of group "[Desktop Entry]", values unescaped as strings
// ("\\" "\s" "\n" "\t" "\r").
std::map<std::string, std::string> ReadEntry(const fs::path& file) {
  std::map<std::string, std::string> keys;
  std::ifstream in(file);
  std::string line;
  bool inGroup = false;
  while (std::getline(in, line)) {
    if (!line.empty() && line[0] == '[') {
      inGroup = line == "[Desktop Entry]";
      continue;
    }
    const size_t eq = line.find('=');
    if (!inGroup || eq == std::string::npos || line[0] == '#') continue;
    std::string value;
    const std::string raw = line.substr(eq + 1);
    for (size_t i = 0; i < raw.size(); ++i) {
      if (raw[i] == '\\' && i + 1 < raw.size()) {
        const char c = raw[++i];
        value += c == 's' ? ' ' : c == 'n' ? '\n' : c == 't' ? '\t' : c == 'r' ? '\r' : c;
      } else {
        value += raw[i];
      }
    }
    keys[line.substr(0, eq)] = value;
  }
  return keys;
}

// The arguments of an Exec value as a desktop would split them: blanks
// separate; inside double quotes a backslash keeps the next character;
// "%%" is a percent sign.
std::vector<std::string> ExecArguments(const std::string& exec) {
  std::vector<std::string> args;
  std::string arg;
  bool inArg = false, quoted = false;
  for (size_t i = 0; i < exec.size(); ++i) {
    const char c = exec[i];
    if (quoted && c == '\\' && i + 1 < exec.size()) {
      arg += exec[++i];
    } else if (c == '"') {
      quoted = !quoted;
      inArg = true;
    } else if (c == '%' && i + 1 < exec.size() && exec[i + 1] == '%') {
      arg += '%';
      ++i;
    } else if (c == ' ' && !quoted) {
      if (inArg) args.push_back(arg);
      arg.clear();
      inArg = false;
    } else {
      arg += c;
      inArg = true;
    }
  }
  if (inArg) args.push_back(arg);
  return args;
}

TEST(DesktopEntry, TheAssembledGameStartsItsLauncher) {
  const fs::path game = FW_GAME_DIR;
  auto keys = ReadEntry(game / "dorsaquell.desktop");
  EXPECT_EQ("Application", keys["Type"]);
  EXPECT_EQ("DorsaQuell", keys["Name"]);
  EXPECT_EQ("false", keys["Terminal"]);
  EXPECT_EQ("Game;AdventureGame;", keys["Categories"]);
  EXPECT_EQ(std::vector<std::string>{(game / "launcher").string()}, ExecArguments(keys["Exec"]));
  EXPECT_EQ(game.string(), keys["Path"]);
  EXPECT_TRUE(platform::IsSafeToRun((game / "launcher").string()));

  // The icon: a 128 x 128 RGBA PNG.
  EXPECT_EQ((game / "dorsaquell.png").string(), keys["Icon"]);
  const std::string png = Get(keys["Icon"]);
  ASSERT_GE(png.size(), 33u);
  EXPECT_EQ("\x89PNG\r\n\x1a\n", png.substr(0, 8));
  EXPECT_EQ(std::string("\0\0\0\x80\0\0\0\x80\x08\x06", 10), png.substr(16, 10));
}

TEST(DesktopEntry, AwkwardFolderNamesSurviveTheQuoting) {
  for (const char* name : {"plain", "with blank", "q\"uote", "dollar $(touch x) $HOME",
                           "back`tick` and \\slash\\", "per%cent %f", "semi;colon"}) {
    const fs::path out = TestHome() / "entries" / name;
    fs::create_directories(out);
    platform::RunResult r =
        platform::RunAndWait(CMAKE_PROGRAM, {"-DOUT=" + out.string(), "-P", DESKTOP_ENTRY_SCRIPT});
    ASSERT_EQ(0, r.exitCode) << name;
    auto keys = ReadEntry(out / "dorsaquell.desktop");
    EXPECT_EQ(std::vector<std::string>{(out / "launcher").string()}, ExecArguments(keys["Exec"]))
        << name;
    EXPECT_EQ(out.string(), keys["Path"]) << name;
    EXPECT_EQ((out / "dorsaquell.png").string(), keys["Icon"]) << name;
  }
}

// The installed entry starts the installed command (quoted like a folder
// name) and names its icon by the theme name; it has no working folder.
TEST(DesktopEntry, TheInstalledEntryStartsTheInstalledCommand) {
  for (const char* prefix : {"/usr", "/opt/with blank", "/opt/q\"uote $HOME %f"}) {
    const std::string exec = std::string(prefix) + "/games/dorsaquell";
    const fs::path entry = TestHome() / "installed" / "dorsaquell.desktop";
    platform::RunResult r = platform::RunAndWait(
        CMAKE_PROGRAM, {"-DEXEC=" + exec, "-DENTRY=" + entry.string(), "-P", DESKTOP_ENTRY_SCRIPT});
    ASSERT_EQ(0, r.exitCode) << prefix;
    auto keys = ReadEntry(entry);
    EXPECT_EQ(std::vector<std::string>{exec}, ExecArguments(keys["Exec"])) << prefix;
    EXPECT_EQ("dorsaquell", keys["Icon"]) << prefix;
    EXPECT_EQ(0u, keys.count("Path")) << prefix;
    EXPECT_EQ("Game;AdventureGame;", keys["Categories"]) << prefix;
  }
}

}  // namespace
