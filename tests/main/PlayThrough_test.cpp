// The demo game played through by the scripted player: the real program, driven by SDL input events, from a new player and a new game through every level, search, mini-game and case page to the final page and back to the menu, with a second start that resumes the saved game.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "framework/core/ConfigFile.h"
#include "framework/core/WString.h"
#include "platform/Process.h"
#include "support/TestEnv.h"

namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// One start of the game on a play script, in the test's private home.
struct GameRun {
  int exitCode = -1;
  bool timedOut = false;
  std::string output, errors;
  // The named states in the order the player saw them.
  std::vector<std::string> states;
};

GameRun Play(const std::string& name, const std::string& script) {
  const fs::path dir = TestHome() / "playthrough";
  fs::create_directories(dir);
  const fs::path scriptFile = dir / (name + ".play");
  std::ofstream(scriptFile) << script;
  // The player's own settings: the game folder's, with the splash's set
  // times skipped (the damaged-configuration runs and the engine tests play
  // the splash; here it would only be waited out).
  const fs::path engineDir = TestHome() / "data" / "Tarvel" / "engine";
  fs::create_directories(engineDir);
  std::ofstream(engineDir / "game.cfg") << Read(fs::path(FW_GAME_DIR) / "game.cfg")
                                        << "splashbypass=1\n";
  setenv("FW_PLAY_SCRIPT", scriptFile.c_str(), 1);
  platform::RunOptions options;
  options.folder = FW_GAME_DIR;
  options.outputFile = (dir / (name + "-out.txt")).string();
  options.errorFile = (dir / (name + "-err.txt")).string();
  // A stop for a hung game only: the script's own waits count frames.
  options.timeoutMs = 15 * 60 * 1000;
  const platform::RunResult r =
      platform::RunAndWait(std::string(FW_GAME_DIR) + "/engine", {}, options);
  unsetenv("FW_PLAY_SCRIPT");
  GameRun run;
  run.exitCode = r.exitCode;
  run.timedOut = r.timedOut;
  run.output = Read(options.outputFile);
  run.errors = Read(options.errorFile);
  std::istringstream lines(run.output);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("play: state ", 0) == 0) run.states.push_back(line.substr(12));
  }
  return run;
}

// Whether the states hold the expected ones in this order (others between).
std::string MissingInOrder(const std::vector<std::string>& states,
                           const std::vector<std::string>& expected) {
  size_t at = 0;
  for (const std::string& want : expected) {
    while (at < states.size() && states[at] != want) ++at;
    if (at == states.size()) return want;
    ++at;
  }
  return "";
}

// The last lines of a run's output: where the player was when it stopped.
std::string Tail(const std::string& text, size_t lines = 60) {
  size_t at = text.size();
  for (size_t n = 0; n <= lines && at > 0; ++n) at = text.rfind('\n', at - 1);
  return at == std::string::npos ? text : text.substr(at + 1);
}

std::string Joined(const std::vector<std::string>& states) {
  std::string all;
  for (const std::string& s : states) all += s + " ";
  return all;
}

// Log lines that say the game missed a file or a value of ours, or that a
// sanitizer found a fault.
std::vector<std::string> BadLines(const std::string& log) {
  std::vector<std::string> bad;
  std::istringstream lines(log);
  for (std::string line; std::getline(lines, line);) {
    std::string lower = line;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const char* sign : {"missing value", "could not be found", "not found",
                             "addresssanitizer", "runtime error:", "leaksanitizer"}) {
      if (lower.find(sign) != std::string::npos) {
        bad.push_back(line);
        break;
      }
    }
  }
  return bad;
}

// The value of [section] key in the player's saved game, read as the game
// reads it (enciphered); "<missing>" when it has none.
std::string Saved(const std::string& section, const std::string& key) {
  const fs::path save = TestHome() / "data" / "Tarvel" / "engine" / "Tester.cfg";
  ConfigFile saved(wstr::FromUtf8(save.string()));
  return wstr::ToUtf8(
      saved.Value(wstr::FromUtf8(section), wstr::FromUtf8(key), u"<missing>").GetText());
}

// Settles the screen (its fades and arrivals done) and checks its texts:
// none covered by a picture, none out of the window or its dialog.
const std::string kCheck = "frames 40\nchecktexts\n";

// Both searches of a level's map, each won and its result closed; the map,
// each search and each result checked.
std::string TwoSearches(int level) {
  const std::string l = std::to_string(level);
  std::string s;
  for (int i = 0; i < 2; ++i) {
    s += "wait map/" + l + "\n" + kCheck +
         "click @map.next\n"
         "wait search/" + l + "\n"
         "waitfor @search.item\n" + kCheck +
         "clickuntil search/" + l + "/result @search.item\n"
         "expect search/" + l + "/result:1\n" + kCheck +
         "click @dialog.1\n";
  }
  return s;
}

// The case page that comes first checked before NEXT; NEXT then until the
// state starts with `until`.
std::string CasePages(const std::string& until) {
  return "waitfor @case.continue\n" + kCheck + "click @case.continue\n" + "clickuntil " + until +
         " @case.continue\n";
}

// The first start: a new player, the game's intro, the first level with its
// match-the-flyer game, the second level's intro; the window is closed on
// the second level's map. Every screen is checked on the way; the journal
// is looked at from the first map.
const std::string kFirstStart =
    "wait menu/entername\n" + kCheck +
    "type Tester\n"
    "key return\n"
    "wait menu/playas\n" + kCheck +
    "clickwhile menu/playas @playas.ok\n"
    "expect menu\n" + kCheck +
    "click @menu.play\n" + CasePages("map/1") +
    "wait map/1\n"
    "click @hud.101\n"
    "wait journal/1\n"
    "waitfor @journal.close\n" + kCheck +
    "click @journal.close\n" +
    TwoSearches(1) + CasePages("match/1") +
    "wait match/1/dialog\n" + kCheck +
    "click @dialog.1\n"
    "waitfor @match.cage\n" + kCheck +
    "clickuntil match/1/result @match.cage\n"
    "expect match/1/result:3\n" + kCheck +
    "click @dialog.1\n" + CasePages("map/2") + kCheck +
    "quit\n";

// The second start: the player is known, PLAY resumes on the second level's
// map; its searches, the unshred-the-flyer game and the game's final page,
// then the main menu, where the window is closed.
const std::string kSecondStart =
    "wait menu\n"
    "expect menu\n"
    "click @menu.play\n" +
    TwoSearches(2) + CasePages("unshred/2") +
    "wait unshred/2/dialog\n" + kCheck +
    "click @dialog.1\n"
    "waitfor @unshred.strip\n" + kCheck +
    "clickuntil unshred/2/result @unshred.strip\n"
    "expect unshred/2/result:5\n" + kCheck +
    "click @dialog.1\n"
    "wait case/-1\n"
    "waitfor @case.continue\n" + kCheck +
    "clickuntil menu @case.continue\n"
    "expect menu\n"
    "quit\n";

TEST(PlayThrough, TheDemoGameIsPlayedToItsEndAndASecondStartResumesIt) {
  ConfigFile::TurnEncryption(true);
  const GameRun first = Play("first", kFirstStart);
  ASSERT_FALSE(first.timedOut) << Tail(first.output);
  ASSERT_EQ(0, first.exitCode) << Tail(first.errors, 20) << Tail(first.output);
  EXPECT_EQ("", MissingInOrder(first.states,
                               {"menu/entername", "menu/playas", "menu", "case/0", "case/1",
                                "map/1", "search/1", "search/1/result:1", "map/1", "search/1",
                                "search/1/result:1", "case/1", "match/1", "match/1/result:3",
                                "case/2", "map/2"}))
      << Joined(first.states);
  EXPECT_EQ(std::vector<std::string>{}, BadLines(first.errors + first.output));
  // Saved on the second level's map, its searches still open.
  EXPECT_EQ("2", Saved("Main", "Level"));
  EXPECT_EQ("1", Saved("Main", "LevelState"));
  EXPECT_EQ("2", Saved("SearchLocations", "Count"));
  EXPECT_EQ("4", Saved("Journal", "Count")) << "both levels' records";

  const GameRun second = Play("second", kSecondStart);
  ASSERT_FALSE(second.timedOut) << Tail(second.output);
  ASSERT_EQ(0, second.exitCode) << Tail(second.errors, 20) << Tail(second.output);
  EXPECT_EQ("", MissingInOrder(second.states,
                               {"menu", "map/2", "search/2", "search/2/result:1", "map/2",
                                "search/2", "search/2/result:1", "case/2", "unshred/2",
                                "unshred/2/result:5", "case/-1", "menu"}))
      << Joined(second.states);
  for (const std::string& state : second.states) {
    EXPECT_NE("case/0", state) << "the resumed game does not start over";
    EXPECT_NE("map/1", state) << "the resumed game does not start over";
  }
  EXPECT_EQ(std::vector<std::string>{}, BadLines(second.errors + second.output));
  // The story's end: a new game waits, with the whole journal and the
  // donations of both levels kept.
  EXPECT_EQ("0", Saved("Main", "Level"));
  EXPECT_EQ("1", Saved("Main", "LevelState"));
  EXPECT_EQ("0", Saved("SearchLocations", "Count"));
  EXPECT_EQ("4", Saved("Journal", "Count"));
  EXPECT_GT(std::atoi(Saved("Main", "Donations").c_str()), 0);
}

}  // namespace
