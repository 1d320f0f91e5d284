// Runs of the built game program on a play script, in a per-user folder of the test's own, and what the tests read from them: the states the scripted player saw, the log lines that show a fault, the saved game.
#ifndef TESTS_MAIN_GAMERUNS_H
#define TESTS_MAIN_GAMERUNS_H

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
#include "support/GameRun.h"
#include "support/TestEnv.h"

namespace gameruns {

namespace fs = std::filesystem;

using gamerun::Read;

using gamerun::PerUserFolder;

// One start of the game on a play script.
struct GameRun {
  int exitCode = -1;
  bool timedOut = false;
  std::string output, errors;
  // The named states in the order the player saw them.
  std::vector<std::string> states;
};

// Starts the game of the assembled folder on the script (an empty one is
// not written: the game is given a file that is not there), in the private
// home `home` (the test's own home when empty), with more "NAME=value"
// environment entries; waits for its end (15 minutes at most).
inline GameRun Play(const std::string& name, const std::string& script,
                    const fs::path& home = fs::path(),
                    const std::vector<std::string>& environment = {}) {
  const fs::path top = home.empty() ? TestHome() : home;
  const fs::path dir = top / "playruns";
  fs::create_directories(dir);
  const fs::path scriptFile = dir / (name + ".play");
  if (!script.empty()) std::ofstream(scriptFile) << script;
  platform::RunOptions options;
  options.folder = FW_GAME_DIR;
  options.outputFile = (dir / (name + "-out.txt")).string();
  options.errorFile = (dir / (name + "-err.txt")).string();
  options.environment = {"FW_PLAY_SCRIPT=" + scriptFile.string()};
  if (!home.empty()) {
    for (const std::string& entry : gamerun::PrivateHome(home).Environment())
      options.environment.push_back(entry);
  }
  for (const std::string& entry : environment) options.environment.push_back(entry);
  // A stop for a hung game only: the script's own waits count frames.
  options.timeoutMs = 15 * 60 * 1000;
  const platform::RunResult r =
      platform::RunAndWait(std::string(FW_GAME_DIR) + "/engine", {}, options);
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

// The first of the expected states (in this order, others between) that the
// states do not hold; empty when they hold them all.
inline std::string MissingInOrder(const std::vector<std::string>& states,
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
inline std::string Tail(const std::string& text, size_t lines = 60) {
  size_t at = text.size();
  for (size_t n = 0; n <= lines && at > 0; ++n) at = text.rfind('\n', at - 1);
  return at == std::string::npos ? text : text.substr(at + 1);
}

inline std::string Joined(const std::vector<std::string>& states) {
  std::string all;
  for (const std::string& s : states) all += s + " ";
  return all;
}

// Log lines that say the game missed a file or a value of ours, or that a
// sanitizer found a fault.
inline std::vector<std::string> BadLines(const std::string& log) {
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
inline std::string Saved(const std::string& section, const std::string& key,
                         const fs::path& home = fs::path(), const std::string& player = "Tester") {
  const fs::path save = PerUserFolder(home.empty() ? TestHome() : home) / (player + ".cfg");
  ConfigFile saved(wstr::FromUtf8(save.string()));
  return wstr::ToUtf8(
      saved.Value(wstr::FromUtf8(section), wstr::FromUtf8(key), u"<missing>").GetText());
}

// The player's saved game from "[section]" and "key=value" lines, written as
// the game writes it (enciphered), into the per-user folder below `home`.
inline void WriteSave(const fs::path& home, const std::string& plain,
                      const std::string& player = "Tester") {
  ConfigFile::TurnEncryption(true);
  const fs::path folder = PerUserFolder(home);
  fs::create_directories(folder);
  ConfigFile save(wstr::FromUtf8((folder / (player + ".cfg")).string()),
                  static_cast<ConfigFile*>(nullptr), false, false, false, true);
  std::string section;
  std::istringstream lines(plain);
  for (std::string line; std::getline(lines, line);) {
    if (line.empty()) continue;
    if (line[0] == '[') {
      section = line.substr(1, line.size() - 2);
      continue;
    }
    const size_t eq = line.find('=');
    save.Write(wstr::FromUtf8(section), wstr::FromUtf8(line.substr(0, eq)),
               wstr::FromUtf8(line.substr(eq + 1)));
  }
  save.Flush();
}

// The per-user "game.cfg": the game folder's with more "key=value" lines.
inline void WriteSettings(const fs::path& home, const std::vector<std::string>& settings) {
  std::string text = Read(fs::path(FW_GAME_DIR) / "game.cfg");
  for (const std::string& s : settings) text += s + "\n";
  fs::create_directories(PerUserFolder(home));
  std::ofstream(PerUserFolder(home) / "game.cfg", std::ios::binary | std::ios::trunc) << text;
}

// With `check`, settles the screen (its fades and arrivals done) and checks
// its texts: none covered by a picture, none out of the window or its
// dialog. Nothing without.
inline std::string Check(bool check) { return check ? "frames 40\nchecktexts\n" : ""; }

// Both searches of a level's map, each won and its result closed; with
// `check` the map, each search and each result checked.
inline std::string TwoSearches(int level, bool check = false) {
  const std::string l = std::to_string(level);
  std::string s;
  for (int i = 0; i < 2; ++i) {
    s += "wait map/" + l + "\n" + Check(check) +
         "click @map.next\n"
         "wait search/" + l + "\n"
         "waitfor @search.item\n" + Check(check) +
         "clickuntil search/" + l + "/result @search.item\n"
         "expect search/" + l + "/result:1\n" + Check(check) +
         "click @dialog.1\n";
  }
  return s;
}

// The case page that comes first (checked with `check`) before NEXT; NEXT
// then until the state starts with `until`.
inline std::string CasePages(const std::string& until, bool check) {
  return "waitfor @case.continue\n" + Check(check) + "click @case.continue\n" + "clickuntil " +
         until + " @case.continue\n";
}

// The play-through's first start: a new player, the game's intro, the first
// level with its match-the-flyer game, the second level's intro; the window
// is closed on the second level's map. The journal is looked at from the
// first map; with `check` every screen is checked on the way.
inline std::string FirstStart(bool check) {
  return "wait menu/entername\n" + Check(check) +
         "type Tester\n"
         "key return\n"
         "wait menu/playas\n" + Check(check) +
         "clickwhile menu/playas @playas.ok\n"
         "expect menu\n" + Check(check) +
         "click @menu.play\n" + CasePages("map/1", check) +
         "wait map/1\n"
         "click @hud.101\n"
         "wait journal/1\n"
         "waitfor @journal.close\n" + Check(check) +
         "click @journal.close\n" +
         TwoSearches(1, check) + CasePages("match/1", check) +
         "wait match/1/dialog\n" + Check(check) +
         "click @dialog.1\n"
         "waitfor @match.cage\n" + Check(check) +
         "clickuntil match/1/result @match.cage\n"
         "expect match/1/result:3\n" + Check(check) +
         "click @dialog.1\n" + CasePages("map/2", check) + Check(check) +
         "quit\n";
}

// The second start: the player is known, PLAY resumes on the second level's
// map; its searches, the unshred-the-flyer game and the game's final page,
// then the main menu, where the window is closed.
inline std::string SecondStart(bool check) {
  return "wait menu\n"
         "expect menu\n"
         "click @menu.play\n" +
         TwoSearches(2, check) + CasePages("unshred/2", check) +
         "wait unshred/2/dialog\n" + Check(check) +
         "click @dialog.1\n"
         "waitfor @unshred.strip\n" + Check(check) +
         "clickuntil unshred/2/result @unshred.strip\n"
         "expect unshred/2/result:5\n" + Check(check) +
         "click @dialog.1\n"
         "wait case/-1\n"
         "waitfor @case.continue\n" + Check(check) +
         "clickuntil menu @case.continue\n"
         "expect menu\n"
         "quit\n";
}

const std::vector<std::string> kFirstStates = {
    "menu/entername", "menu/playas", "menu",   "case/0",   "case/1", "map/1",
    "search/1",       "search/1/result:1",     "map/1",    "search/1", "search/1/result:1",
    "case/1",         "match/1", "match/1/result:3",       "case/2",   "map/2"};
const std::vector<std::string> kSecondStates = {
    "menu",     "map/2",   "search/2", "search/2/result:1", "map/2",
    "search/2", "search/2/result:1", "case/2", "unshred/2", "unshred/2/result:5",
    "case/-1",  "menu"};

}  // namespace gameruns

#endif  // TESTS_MAIN_GAMERUNS_H
