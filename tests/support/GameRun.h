// Runs of the built game program: a private home with its per-user folders, a copy of the game folder, a start on a play script and what the tests read from it (the states the scripted player saw, the log lines that show a fault, the saved game), whole files read back.
#ifndef TESTS_SUPPORT_GAMERUN_H
#define TESTS_SUPPORT_GAMERUN_H

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "framework/core/ConfigFile.h"
#include "framework/core/WString.h"
#include "platform/Process.h"
#include "support/TestEnv.h"

namespace gamerun {

namespace fs = std::filesystem;

// The whole file; empty when it cannot be read.
inline std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The game's per-user folder ("engine" of the vendor "Tarvel") in a home
// made as below.
inline fs::path PerUserFolder(const fs::path& home) {
  return home / "data" / "Tarvel" / "engine";
}

// A home of its own for one run below root: "data" (XDG_DATA_HOME, with the
// game's per-user folder "data/Tarvel/engine" made), "config" and "run"
// (the lock's folder, the user's alone).
struct PrivateHome {
  explicit PrivateHome(const fs::path& root) : root(root) {
    fs::create_directories(PerUser());
    fs::create_directories(root / "config");
    fs::create_directories(root / "run");
    fs::permissions(root / "run", fs::perms::owner_all, fs::perm_options::replace);
  }
  // The game's per-user folder.
  fs::path PerUser() const { return PerUserFolder(root); }
  // The environment entries of a program run in this home.
  std::vector<std::string> Environment() const {
    return {"HOME=" + root.string(), "XDG_DATA_HOME=" + (root / "data").string(),
            "XDG_CONFIG_HOME=" + (root / "config").string(),
            "XDG_RUNTIME_DIR=" + (root / "run").string()};
  }
  fs::path root;
};

// A copy of the game folder from to: the programs hard-linked (they are
// large and the game never writes them), everything else copied. Temporary
// files that other runs write into the folder meanwhile are left out.
inline void CopyGameFolder(const fs::path& from, const fs::path& to) {
  for (const auto& entry : fs::recursive_directory_iterator(from)) {
    const fs::path target = to / entry.path().lexically_relative(from);
    std::error_code ec;
    if (entry.is_directory(ec)) {
      fs::create_directories(target);
      continue;
    }
    if (!entry.is_regular_file(ec)) continue;
    const std::string name = entry.path().filename().string();
    if (name.size() > 1 && name[0] == '.' && name.find(".tmp-") != std::string::npos) continue;
    fs::create_directories(target.parent_path());
    const bool program = name == "engine" || name == "fwdemo" || name == "launcher";
    if (program) fs::create_hard_link(entry.path(), target, ec);
    if (!program || ec) fs::copy_file(entry.path(), target, ec);
  }
}

// One start of the game on a play script.
struct GameRun {
  int exitCode = -1;
  bool timedOut = false;
  std::string output, errors;
  // The named states in the order the player saw them.
  std::vector<std::string> states;
  // What the scripted player said when a line failed (the line, what it
  // found, the state), to the end of the output; empty when none failed.
  std::string failure;
};

// Starts the game of the game folder (the assembled one unless another is
// given) on the script (an empty one is not written: the game is given a
// file that is not there), in the private home `home` (the test's own home
// when empty), with more "NAME=value" environment entries; waits for its
// end (15 minutes at most).
inline GameRun Play(const std::string& name, const std::string& script,
                    const fs::path& home = fs::path(),
                    const std::vector<std::string>& environment = {},
                    const fs::path& game = FW_GAME_DIR) {
  const fs::path top = home.empty() ? TestHome() : home;
  const fs::path dir = top / "playruns";
  fs::create_directories(dir);
  const fs::path scriptFile = dir / (name + ".play");
  if (!script.empty()) std::ofstream(scriptFile) << script;
  platform::RunOptions options;
  options.folder = game.string();
  options.outputFile = (dir / (name + "-out.txt")).string();
  options.errorFile = (dir / (name + "-err.txt")).string();
  options.environment = {"FW_PLAY_SCRIPT=" + scriptFile.string()};
  if (!home.empty()) {
    for (const std::string& entry : PrivateHome(home).Environment())
      options.environment.push_back(entry);
  }
  for (const std::string& entry : environment) options.environment.push_back(entry);
  // A stop for a hung game only: the script's own waits count frames.
  options.timeoutMs = 15 * 60 * 1000;
  const platform::RunResult r =
      platform::RunAndWait((game / "engine").string(), {}, options);
  GameRun run;
  run.exitCode = r.exitCode;
  run.timedOut = r.timedOut;
  run.output = Read(options.outputFile);
  run.errors = Read(options.errorFile);
  std::istringstream lines(run.output);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("play: state ", 0) == 0) run.states.push_back(line.substr(12));
  }
  const size_t failed = run.output.find("play: failed: ");
  if (failed != std::string::npos) run.failure = "\n" + run.output.substr(failed);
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
    for (const char* sign : {"no value for [", "could not be found", "not found",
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
                  ConfigFile::Options().Quiet());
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

}  // namespace gamerun

#endif  // TESTS_SUPPORT_GAMERUN_H
