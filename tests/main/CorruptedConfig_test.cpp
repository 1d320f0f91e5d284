// The game program on a game folder with one damaged configuration file at a time (cut short, or a stretch of random bytes): every run ends cleanly, logs an error naming the file it opened and leaves the player's saved game intact.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "framework/core/ConfigFile.h"
#include "framework/core/File.h"
#include "framework/core/WString.h"
#include "platform/Process.h"
#include "support/OpenWatch.h"
#include "support/TestEnv.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The player whose saved game every run must leave intact, and the progress
// it holds: the first level, on the map, with its two searches open.
const char* const kPlayer = "Tester";
const char* const kSavePlain =
    "[Main]\nDonations=0\nTime=900\nHints=3\nLevel=1\nLevelState=1\n"
    "[FoundPets]\nCount=0\n"
    "[SearchLocations]\nCount=2\nLoc0=Park,1\nLoc1=Harbour,1\n"
    "[Journal]\nCount=2\nRecord0=level1_start\nRecord1=level1_harbour\n";

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// --- the damage -----------------------------------------------------------------------

enum class Damage { kCut, kGarbage };

const char* DamageName(Damage d) { return d == Damage::kCut ? "cut short" : "random bytes"; }

// A seed of the file's name that stays the same from run to run.
uint32_t NameSeed(const std::string& name) {
  uint32_t h = 2166136261u;
  for (unsigned char c : name) h = (h ^ c) * 16777619u;
  return h;
}

// Cut: the file ends in its middle (one byte further when the middle falls
// just behind a line feed, so the cut lands inside a line). Garbage: a
// stretch from a third of the file on (64 bytes, at most a quarter of the
// file, at least one byte) is overwritten with random bytes of a fixed seed.
std::string Damaged(const std::string& bytes, Damage damage, const std::string& name) {
  if (damage == Damage::kCut) {
    size_t cut = bytes.size() / 2;
    if (cut > 0 && bytes[cut - 1] == '\n') ++cut;
    return bytes.substr(0, cut);
  }
  std::string out = bytes;
  std::mt19937 random(NameSeed(name) ^ 0x5eed2026u);
  const size_t length = std::max<size_t>(1, std::min<size_t>(64, bytes.size() / 4));
  for (size_t i = bytes.size() / 3; i < bytes.size() / 3 + length && i < out.size(); ++i)
    out[i] = static_cast<char>(random() & 0xFF);
  return out;
}

// --- the runs -------------------------------------------------------------------------------

// How a run reaches the part of the game that reads a file, and what shows
// that it got there.
enum class Route {
  kResume,    // the player's game goes on: the menu, the game's resources, the map
  kSplash,    // the same through the whole splash (the others skip its pages)
  kNewGame,   // a new player's new game: the intro's case-file page, with a closed case
  kSearches,  // the diagnostics run through every search of its order
  kMarket,    // the second level's search, started by the developer setting
  kFlyer,     // the match-the-flyer mini-game
  kUnshred,   // the unshred-the-flyer mini-game
  kNoPlayer,  // no per-user settings: the game folder's "game.cfg" is read; the menu waits
  kDemo,      // the framework's demo program with its dialog file open
};

// What shows that a run has reached its route's steady point: the game's
// own sign, never its processor time, so a run takes as long on a quiet
// machine as on a busy one.
enum class Sign {
  kWritten,  // the per-user file `marker` is made or replaced
  kState,    // the scripted player prints the state `marker` (its start)
  kOpened,   // the game folder's file `marker`, the last its start-up reads, is opened
};

struct RouteInfo {
  Route route;
  const char* name;
  const char* program;
  std::vector<std::string> args;
  // Lines added to the per-user "game.cfg" (none: no per-user "game.cfg").
  std::vector<std::string> settings;
  Sign sign;
  std::string marker;
  // How long the run goes on once the sign is there.
  int settleMs;
};

const std::vector<RouteInfo>& Routes() {
  static const std::vector<RouteInfo> routes = {
      {Route::kResume, "resume", "engine", {}, {"demo_player=Tester", "splashbypass=1"},
       Sign::kWritten, "Tester.cfge", 1500},
      {Route::kSplash, "splash", "engine", {}, {"demo_player=Tester"}, Sign::kWritten,
       "Tester.cfge", 1000},
      {Route::kNewGame, "new game", "engine", {},
       {"demo_player=Newbie", "splashbypass=1", "force_cutscene=case_closed=biscuit"},
       Sign::kWritten, "Newbie.cfge", 3000},
      {Route::kSearches, "searches", "engine", {},
       {"demo_player=Tester", "splashbypass=1", "quib_hack=666"}, Sign::kWritten,
       "final_diagnostics.txt", 500},
      {Route::kMarket, "market search", "engine", {},
       {"demo_player=Tester", "splashbypass=1", "force_search_screen=Market:1"}, Sign::kState,
       "search/", 2000},
      {Route::kFlyer, "match the flyer", "engine", {},
       {"demo_player=Tester", "splashbypass=1", "quib_hack=777"}, Sign::kState, "match/", 2000},
      {Route::kUnshred, "unshred the flyer", "engine", {},
       {"demo_player=Tester", "splashbypass=1", "quib_hack=888"}, Sign::kState, "unshred/",
       2000},
      {Route::kNoPlayer, "no player", "engine", {}, {}, Sign::kState, "menu", 2000},
      {Route::kDemo, "demo program", "fwdemo", {"--dialogfile"}, {}, Sign::kOpened,
       "cfg/ddemo.cfge", 2000},
  };
  return routes;
}

const RouteInfo& RouteOf(Route route) {
  for (const RouteInfo& r : Routes())
    if (r.route == route) return r;
  return Routes().front();
}

// The files a route other than kResume reads, by their names in the game folder.
const std::map<std::string, Route>& SpecialRoutes() {
  static const std::map<std::string, Route> routes = {
      {"game.cfg", Route::kNoPlayer},
      {"cfg/splash.cfge", Route::kSplash},
      {"cfg/splashanim.cfge", Route::kSplash},
      {"cfg/cutscenes.cfge", Route::kNewGame},
      {"cfg/cutscenescreen.cfge", Route::kNewGame},
      {"cfg/animations/CutsceneScreen/stamp.cfge", Route::kNewGame},
      {"cfg/penalty.cfge", Route::kSearches},
      {"cfg/animations/Search/Market/bell.cfge", Route::kMarket},
      {"cfg/animations/Search/Market/cloth.cfge", Route::kMarket},
      {"cfg/animations/Search/Market/items.cfge", Route::kMarket},
      {"cfg/animations/Search/Market/leash.cfge", Route::kMarket},
      {"cfg/animations/Search/Market/layout.cfge", Route::kMarket},
      {"cfg/animations/Search/Market/names.cfge", Route::kMarket},
      {"cfg/animations/Search/Market/searches.cfge", Route::kMarket},
      {"cfg/matchtheflyer.cfge", Route::kFlyer},
      {"cfg/dmini2comp.cfge", Route::kFlyer},
      {"cfg/dmini2fail.cfge", Route::kFlyer},
      {"cfg/animations/FlyerMatch/animal.cfge", Route::kFlyer},
      {"cfg/animations/FlyerMatch/cage.cfge", Route::kFlyer},
      {"cfg/animations/FlyerMatch/flyer.cfge", Route::kFlyer},
      {"cfg/animations/FlyerMatch/matching_result.cfge", Route::kFlyer},
      {"cfg/animations/FlyerMatch/pins.cfge", Route::kFlyer},
      {"cfg/unshredflyer.cfge", Route::kUnshred},
      {"cfg/dmini1comp.cfge", Route::kUnshred},
      {"cfg/dmini1fail.cfge", Route::kUnshred},
      {"cfg/scene.cfge", Route::kDemo},
      {"cfg/ddemo.cfge", Route::kDemo},
      {"cfg/animations/Demo/hint.cfge", Route::kDemo},
      {"cfg/animations/Demo/orb.cfge", Route::kDemo},
      {"cfg/animations/Demo/sparkle.cfge", Route::kDemo},
      {"cfg/tooltips/button.cfge", Route::kDemo},
  };
  return routes;
}

// Files no unattended run reads: the animations of a found item and of a
// clue line start only when the player clicks an item in a search.
const std::set<std::string>& NeverRead() {
  static const std::set<std::string> files = {
      "cfg/animations/Search/ClickAndGoAway.cfge",
      "cfg/animations/Search/ClueTextAnimations.cfge",
  };
  return files;
}

// Files a run reads only when the game waits for its loading threads: the
// loading text ("cfg/loading.cfg") shows only where the menu's or the
// game's resources are still loading when they are needed, and a quick load
// or a busy machine's order of the threads leaves it unread. A damaged one
// must be named where the game opened it; every other file must be opened.
const std::set<std::string>& ReadWhileTheGameWaits() {
  static const std::set<std::string> files = {"cfg/loading.cfge"};
  return files;
}

// The distributor's file names the per-user folder, where the saved games
// are: a run that lost the distributor's name does not start (status 252,
// -6 of the start-up, with its message) rather than play without the saves.
bool StartUpRefused(const std::string& file, const platform::RunResult& r,
                    const std::string& errors) {
  return file == "cfg/vendor.cfge" && r.exitCode == 252 &&
         errors.find("Application: Vendor.cfge could not be found.") != std::string::npos;
}

// The configuration files of the assembled folder, by their relative names.
std::vector<std::string> ConfigFilesOfTheGame() {
  std::vector<std::string> files = {"game.cfg"};
  const fs::path game(FW_GAME_DIR);
  for (const auto& entry : fs::recursive_directory_iterator(game / "cfg")) {
    if (!entry.is_regular_file()) continue;
    const std::string ext = entry.path().extension().string();
    if (ext == ".cfg" || ext == ".cfge") files.push_back(fs::relative(entry.path(), game).string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

// The name the game reads a file by: the enciphered twin without its "e".
std::string ReadName(const std::string& file) {
  if (file.size() > 5 && file.compare(file.size() - 5, 5, ".cfge") == 0)
    return file.substr(0, file.size() - 1);
  return file;
}

// A copy of the game folder of hard links (a copy where linking fails); the
// damaged file is written anew, so the original stays whole.
// Programs that other tests run at the same time may write files into the
// folder meanwhile: a temporary file of theirs that is gone by the time it is
// linked is left out.
void LinkGameFolder(const fs::path& to) {
  const fs::path game(FW_GAME_DIR);
  for (const auto& entry : fs::recursive_directory_iterator(game)) {
    const fs::path target = to / entry.path().lexically_relative(game);
    std::error_code ec;
    if (entry.is_directory(ec)) {
      fs::create_directories(target);
    } else if (entry.is_regular_file(ec)) {
      const std::string name = entry.path().filename().string();
      if (name.size() > 1 && name[0] == '.' && name.find(".tmp-") != std::string::npos) continue;
      fs::create_directories(target.parent_path());
      fs::create_hard_link(entry.path(), target, ec);
      if (ec && fs::exists(entry.path())) fs::copy_file(entry.path(), target);
    }
  }
}

// The programs this thread started that still run (empty where /proc does
// not say).
std::vector<long> ChildPids() {
  std::ifstream list("/proc/thread-self/children");
  std::vector<long> pids;
  for (long pid = 0; list >> pid;) pids.push_back(pid);
  return pids;
}

// The processor time (user and system) in seconds that the children have
// used; negative where /proc does not say.
double ChildProcessorSeconds(const std::vector<long>& children) {
  // /proc counts in clock ticks of 1/100 s (Linux's USER_HZ).
  const double ticks = 100;
  double seconds = -1;
  for (long pid : children) {
    const std::string stat = ReadBytes("/proc/" + std::to_string(pid) + "/stat");
    const size_t name = stat.rfind(')');
    if (name == std::string::npos) continue;
    // After the name: the state (field 3) ... utime (14) and stime (15).
    std::istringstream fields(stat.substr(name + 1));
    std::string skip;
    for (int field = 3; field < 14; ++field) fields >> skip;
    unsigned long long user = 0, system = 0;
    if (fields >> user >> system)
      seconds = std::max(seconds, 0.0) + static_cast<double>(user + system) / ticks;
  }
  return seconds;
}

// A run that neither ends nor uses the processor is killed after this.
constexpr int kHungMs = 15 * 60 * 1000;

// Where a run stands, and when it is sent SIGTERM. The bounds count the
// game's own progress (the sign of its route, its processor time, the lines
// it wrote), so a slow or busy machine makes a run longer, never a failure,
// and an idle one no longer: a run is stopped once it has settled at its
// steady point, or once the game has had 60 s of processor time (a game
// that waits for the player where no run expects it), or 40 s on once the
// damaged file's error line is there and only the steady point is missing.
struct RunProgress {
  long long ms = 0;              // since the start
  double processorSeconds = -1;  // the game's so far; negative: not known
  bool errorSeen = false;        // a line names the damaged file
  long long steadyMs = -1;       // when the steady point's settling ends; -1: not reached

  bool Stop() const {
    if (steadyMs >= 0) return ms >= steadyMs;
    return processorSeconds >= 60 || (errorSeen && ms >= 40000);
  }
};

struct Outcome {
  std::string what;  // the file, the damage and the route, for the messages
  platform::RunResult result;
  int fileOpened = -1;  // the damaged file: 1 opened by the game, 0 not, -1 not known
  std::string errors;  // standard error
  std::string save;    // the saved game after the run
  double seconds = 0;
  double processorSeconds = -1;  // the game's, when it was last looked at; negative: not known
};

// The route's sign, looked at by the function returned (true once it is
// there). A run whose sign is a state gets a script that only reports the
// states; a file whose opening is the sign is made anew, so that only this
// run's program opens it (the shared file's opening by another run is not
// seen).
std::function<bool()> WatchSign(const RouteInfo& route, const std::string& damaged,
                                const fs::path& game, const fs::path& engineDir,
                                const fs::path& dir, platform::RunOptions* options) {
  switch (route.sign) {
    case Sign::kWritten: {
      const fs::path marker = engineDir / route.marker;
      std::error_code ec;
      const auto was = fs::last_write_time(marker, ec);
      const bool existed = !ec;
      return [marker, was, existed] {
        std::error_code e;
        const auto t = fs::last_write_time(marker, e);
        return !e && (!existed || t != was);
      };
    }
    case Sign::kState: {
      const fs::path script = dir / "states.play";
      WriteBytes(script, "frames 100000000\n");
      options->environment.push_back("FW_PLAY_SCRIPT=" + script.string());
      const std::string line = "play: state " + route.marker;
      const std::string output = options->outputFile;
      return [line, output] { return ReadBytes(output).find(line) != std::string::npos; };
    }
    case Sign::kOpened: {
      const fs::path marker = game / route.marker;
      if (route.marker != damaged) {
        fs::remove(marker);
        fs::copy_file(fs::path(FW_GAME_DIR) / route.marker, marker);
      }
      auto watch = std::make_shared<OpenWatch>(marker);
      return [watch] { return watch->Opened() == 1; };
    }
  }
  return [] { return false; };
}

// One run of a route on a game folder whose file (empty: none) is damaged;
// userTemplate is copied as the per-user folder.
Outcome RunGame(const fs::path& dir, const RouteInfo& route, const std::string& file, Damage damage,
                const fs::path& userTemplate) {
  Outcome out;
  out.what = (file.empty() ? std::string("the whole folder") : file + " " + DamageName(damage)) +
             " on the " + route.name + " route";
  const fs::path game = dir / "game";
  LinkGameFolder(game);
  const fs::path user = dir / "user";
  const fs::path engineDir = user / "data" / "Tarvel" / "engine";
  fs::create_directories(user / "config");
  fs::create_directories(user / "run");
  fs::create_directories(engineDir.parent_path());
  fs::copy(userTemplate, engineDir, fs::copy_options::recursive);
  for (const fs::path& p : {user, user / "run"})
    fs::permissions(p, fs::perms::owner_all, fs::perm_options::replace);
  if (!route.settings.empty()) {
    std::string settings = ReadBytes(fs::path(FW_GAME_DIR) / "game.cfg");
    for (const std::string& s : route.settings) settings += s + "\n";
    // Fewer frames a second: the runs are many and the game's times are
    // its clock's, not its frames'.
    settings += "windowsdelay=30\n";
    WriteBytes(engineDir / "game.cfg", settings);
  }
  if (!file.empty()) {
    fs::remove(game / file);
    WriteBytes(game / file, Damaged(ReadBytes(fs::path(FW_GAME_DIR) / file), damage, file));
  }
  std::unique_ptr<OpenWatch> opens;
  // Only this run's game opens the damaged file, a fresh one.
  if (!file.empty()) opens = std::make_unique<OpenWatch>(game / file);

  platform::RunOptions options;
  options.folder = game.string();
  options.outputFile = (dir / "stdout.txt").string();
  options.errorFile = (dir / "stderr.txt").string();
  options.environment = {"HOME=" + user.string(), "XDG_DATA_HOME=" + (user / "data").string(),
                         "XDG_CONFIG_HOME=" + (user / "config").string(),
                         "XDG_RUNTIME_DIR=" + (user / "run").string()};
  // A program that neither ends nor uses the processor is killed (a
  // failure); every other bound is in RunProgress::Stop.
  options.timeoutMs = kHungMs;
  std::function<bool()> signSeen = WatchSign(route, file, game, engineDir, dir, &options);
  const auto start = Clock::now();
  auto ms = [&](Clock::time_point since) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - since).count();
  };
  const std::string named = ReadName(file);
  // Where the screen a damaged file belongs to may not come up, its error
  // line is a steady point as well.
  const bool errorIsSteady = !file.empty() && route.sign != Sign::kWritten;
  RunProgress progress;
  int polls = 0;
  options.stopWhen = [&] {
    progress.ms = ms(start);
    if (++polls % 10 == 0) {
      const double processor = ChildProcessorSeconds(ChildPids());
      if (processor >= 0) progress.processorSeconds = processor;
      if (!file.empty() && !progress.errorSeen) {
        progress.errorSeen = ReadBytes(options.errorFile).find(named) != std::string::npos;
        if (progress.errorSeen && errorIsSteady && progress.steadyMs < 0)
          progress.steadyMs = progress.ms + 3000;
      }
      if (progress.steadyMs < 0 && signSeen()) progress.steadyMs = progress.ms + route.settleMs;
    }
    return progress.Stop();
  };
  out.result = platform::RunAndWait((game / route.program).string(), route.args, options);
  if (opens) out.fileOpened = opens->Opened();
  out.seconds = static_cast<double>(ms(start)) / 1000.0;
  out.processorSeconds = progress.processorSeconds;
  out.errors = ReadBytes(options.errorFile);
  out.save = ReadBytes(engineDir / (std::string(kPlayer) + ".cfge"));
  std::error_code ec;
  fs::remove_all(dir, ec);
  return out;
}

// The lines of a text.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::stringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The saved game deciphered into section/key -> value; false when it is not
// what the game writes: every line enciphered and ended by CR LF, each a
// section or a key=value line.
bool ReadSave(const std::string& bytes, std::map<std::string, std::string>* values) {
  if (bytes.empty() || bytes.size() < 2 || bytes.compare(bytes.size() - 2, 2, "\r\n") != 0)
    return false;
  std::string section;
  int number = 0;
  for (std::string line : Lines(bytes)) {
    if (line.empty() || line.back() != '\r') return false;
    line.pop_back();
    const std::string plain =
        wstr::ToUtf8(ConfigFile::DecryptLine(wstr::WidenZero(line), number++));
    if (plain.empty()) continue;
    for (unsigned char c : plain)
      if (c < 0x20) return false;
    if (plain[0] == '[') {
      if (plain.back() != ']') return false;
      section = plain.substr(1, plain.size() - 2);
      continue;
    }
    const size_t eq = plain.find('=');
    if (eq == std::string::npos || eq == 0) return false;
    (*values)[section + "/" + plain.substr(0, eq)] = plain.substr(eq + 1);
  }
  return true;
}

// What an outcome lacks; empty when all is well. A damaged file needs an
// error line naming it that the undamaged run of the route did not print.
std::string Faults(const Outcome& o, const std::string& file, const std::string& baseline,
                   const std::string& savedBytes) {
  std::ostringstream faults;
  if (!o.result.started) return "did not start";
  if (o.result.timedOut)
    faults << "did not end in " << kHungMs / 60000 << " minutes and was killed; ";
  if (o.result.exitCode != 0 && !StartUpRefused(file, o.result, o.errors))
    faults << "exit status " << o.result.exitCode << " (expected 0); ";
  for (const char* report : {"ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:"})
    if (o.errors.find(report) != std::string::npos)
      faults << "sanitizer report \"" << report << "\"; ";
  if (!file.empty()) {
    const std::string named = ReadName(file);
    bool found = false;
    const std::vector<std::string> before = Lines(baseline);
    for (const std::string& line : Lines(o.errors)) {
      if (line.find(named) == std::string::npos) continue;
      if (std::find(before.begin(), before.end(), line) == before.end()) found = true;
    }
    if (!found && o.fileOpened != 0) {
      faults << "no new error line names " << named << "; ";
    } else if (!found && ReadWhileTheGameWaits().count(file) == 0) {
      faults << "the game never opened " << file << "; ";
    }
  }
  if (o.save != savedBytes) {
    std::map<std::string, std::string> was, now;
    ReadSave(savedBytes, &was);
    if (!ReadSave(o.save, &now)) {
      faults << "the saved game was replaced by something the game does not write ("
             << o.save.size() << " bytes); ";
    } else {
      // Rewritten: the same progress (the clock, hints and donations may move).
      for (const auto& [key, value] : was) {
        if (key == "Main/Time" || key == "Main/Hints" || key == "Main/Donations") continue;
        const auto it = now.find(key);
        if (it == now.end() || it->second != value)
          faults << "the saved game's " << key << " is \""
                 << (it == now.end() ? std::string("(missing)") : it->second) << "\", was \""
                 << value << "\"; ";
      }
    }
  }
  if (faults.tellp() > 0) faults << "standard error:\n" << o.errors.substr(0, 4000);
  return faults.str();
}

// Runs the jobs on as many threads as the machine has cores.
void RunAll(std::vector<std::function<void()>>& jobs) {
  std::atomic<size_t> next{0};
  // A quarter of the cores: the groups run side by side.
  const unsigned workers = std::max(2u, std::thread::hardware_concurrency() / 4);
  std::vector<std::thread> threads;
  for (unsigned i = 0; i < workers; ++i) {
    threads.emplace_back([&] {
      for (size_t j = next++; j < jobs.size(); j = next++) {
        try {
          jobs[j]();
        } catch (const std::exception& e) {
          ADD_FAILURE() << "a run could not be set up: " << e.what();
        }
      }
    });
  }
  for (std::thread& t : threads) t.join();
}

// The saved game the way the game writes it: a configuration file flushed
// into the per-user folder (enciphered, through a temporary file).
std::string WriteSavedGame(const fs::path& engineDir) {
  File::ResetForTesting();
  File::SetVendor(u"Tarvel");
  File::SetAppNameForTesting(u"engine");
  ConfigFile::TurnEncryption(true);
  {
    ConfigFile save(wstr::FromUtf8(std::string(kPlayer) + ".cfg"), ConfigFile::Options().Quiet());
    std::string section;
    for (const std::string& line : Lines(kSavePlain)) {
      if (line[0] == '[') {
        section = line.substr(1, line.size() - 2);
        continue;
      }
      const size_t eq = line.find('=');
      save.Write(wstr::FromUtf8(section), wstr::FromUtf8(line.substr(0, eq)),
                 wstr::FromUtf8(line.substr(eq + 1)));
    }
    EXPECT_TRUE(save.Flush());
  }
  const fs::path written =
      fs::path(File::GetAppDataFolderAsString()) / (std::string(kPlayer) + ".cfge");
  File::ResetForTesting();
  fs::create_directories(engineDir);
  fs::copy_file(written, engineDir / written.filename(), fs::copy_options::overwrite_existing);
  return ReadBytes(engineDir / written.filename());
}

// A line of a run: how long it took, on the clock and of the processor.
void Report(const Outcome& o) {
  std::printf("%5.1f s (%4.1f s of processor time)  %s%s%s\n", o.seconds, o.processorSeconds,
              o.what.c_str(), o.result.stopped ? "" : " (ended by itself)",
              o.fileOpened == 0 ? " (the file not opened)" : "");
}

// One damaged file on its route.
struct Job {
  std::string file;
  Damage damage;
  Route route;
};

// Every file of the folder but those no run reads, each damaged both ways,
// on the route that reads it; FW_CORRUPT_ONLY=TEXT keeps only the files
// whose names hold TEXT (to look at one file by hand).
std::vector<Job> AllJobs() {
  std::vector<Job> jobs;
  const char* only = std::getenv("FW_CORRUPT_ONLY");
  for (const std::string& file : ConfigFilesOfTheGame()) {
    if (NeverRead().count(file) != 0) continue;
    if (only != nullptr && file.find(only) == std::string::npos) continue;
    const auto special = SpecialRoutes().find(file);
    const Route route = special == SpecialRoutes().end() ? Route::kResume : special->second;
    for (Damage damage : {Damage::kCut, Damage::kGarbage}) jobs.push_back({file, damage, route});
  }
  return jobs;
}

// The runs go in eight groups, each a test of its own (and a ctest entry of
// its own), so they spread over the machine with the other tests and each
// stays short. Each group first runs every route it holds on the undamaged
// folder, so a route is cut across groups only where it is too long for one:
// GroupsOfJobs packs the jobs in route order into groups of at most `size`
// jobs, the smallest size that gives kGroups groups or fewer.
constexpr int kGroups = 8;

std::vector<std::vector<Job>> GroupsOfJobs(std::vector<Job> all, size_t groups) {
  std::stable_sort(all.begin(), all.end(),
                   [](const Job& a, const Job& b) { return a.route < b.route; });
  for (size_t size = std::max<size_t>(1, (all.size() + groups - 1) / groups);; ++size) {
    std::vector<std::vector<Job>> packed;
    for (size_t i = 0; i < all.size();) {
      size_t end = i;
      while (end < all.size() && all[end].route == all[i].route) ++end;
      const size_t n = end - i;
      if (n > size) {
        // A long route: groups of its own, as even as may be.
        const size_t parts = (n + size - 1) / size;
        for (size_t p = 0; p < parts; ++p)
          packed.emplace_back(all.begin() + static_cast<std::ptrdiff_t>(i + n * p / parts),
                              all.begin() + static_cast<std::ptrdiff_t>(i + n * (p + 1) / parts));
      } else {
        if (packed.empty() || packed.back().size() + n > size) packed.emplace_back();
        packed.back().insert(packed.back().end(), all.begin() + static_cast<std::ptrdiff_t>(i),
                             all.begin() + static_cast<std::ptrdiff_t>(end));
      }
      i = end;
    }
    if (packed.size() <= groups) return packed;
  }
}

TEST(CorruptedConfigFiles, EveryFileIsRunOrListedAsNeverRead) {
  const std::vector<std::string> files = ConfigFilesOfTheGame();
  ASSERT_GT(files.size(), 60u);
  for (const std::string& never : NeverRead())
    EXPECT_NE(files.end(), std::find(files.begin(), files.end(), never)) << never << " is gone";
  for (const std::string& sometimes : ReadWhileTheGameWaits())
    EXPECT_NE(files.end(), std::find(files.begin(), files.end(), sometimes))
        << sometimes << " is gone";
  for (const auto& [file, route] : SpecialRoutes())
    EXPECT_NE(files.end(), std::find(files.begin(), files.end(), file)) << file << " is gone";
  EXPECT_EQ(files.size() - NeverRead().size(), AllJobs().size() / 2);
}

// Every job runs in one group, and a route (with its undamaged run) is cut
// across groups only where it is longer than a group: a route of 80 jobs in
// 8 groups is in four, and the short routes after it in one each.
TEST(CorruptedConfigFiles, TheGroupsRunEachJobOnceAndEachShortRouteInOneGroup) {
  std::vector<Job> jobs;
  const std::vector<std::pair<Route, int>> routes = {
      {Route::kResume, 80}, {Route::kSplash, 4},  {Route::kNewGame, 6}, {Route::kSearches, 2},
      {Route::kMarket, 14}, {Route::kFlyer, 14},  {Route::kUnshred, 6}, {Route::kNoPlayer, 2},
      {Route::kDemo, 12}};
  // Given out of route order, as the folder's files come.
  for (int round = 0; round < 80; ++round)
    for (const auto& [route, n] : routes)
      if (round < n) jobs.push_back({std::to_string(round), Damage::kCut, route});
  const std::vector<std::vector<Job>> groups = GroupsOfJobs(jobs, kGroups);
  ASSERT_LE(groups.size(), static_cast<size_t>(kGroups));
  size_t largest = 0, total = 0;
  std::map<Route, int> groupsOf;
  for (const std::vector<Job>& g : groups) {
    largest = std::max(largest, g.size());
    total += g.size();
    std::set<Route> in;
    for (const Job& job : g) in.insert(job.route);
    for (Route r : in) ++groupsOf[r];
  }
  EXPECT_EQ(jobs.size(), total);
  EXPECT_EQ(20u, largest) << "140 jobs in 8 groups";
  EXPECT_EQ(4, groupsOf[Route::kResume]);
  for (const auto& [route, n] : routes) {
    if (route != Route::kResume) {
      EXPECT_EQ(1, groupsOf[route]) << static_cast<int>(route);
    }
  }
}

// The bounds of a run hold on a machine of any speed: where bounds on the
// clock stopped a run on a busy machine before the game had read the damaged
// file (no error line: a failure), or an undamaged run before the game had
// its SIGTERM handler (exit status 143), the run goes on.
TEST(CorruptedConfigFiles, ARunStopsAtItsSteadyPointOrAtTheGamesOwnBounds) {
  struct Case {
    const char* what;
    long long ms;
    double processorSeconds;
    bool errorSeen;
    long long steadyMs;
    bool stop;
  };
  const Case cases[] = {
      {"busy: 45 s on, 8 s of processor time, no error line", 45000, 8, false, -1, false},
      {"very busy: 10 minutes on, 30 s of processor time", 600000, 30, false, -1, false},
      {"busy, and the file's error line is there", 45000, 8, true, -1, true},
      {"the error line early: the steady point is awaited", 20000, 8, true, -1, false},
      {"a game that waits somewhere: 60 s of processor time", 90000, 60, false, -1, true},
      {"the processor time not known: the error line and 40 s", 40000, -1, true, -1, true},
      {"at the steady point, settling", 20000, 8, true, 21500, false},
      {"at the steady point, settled", 21500, 8, true, 21500, true},
      {"settling outlasts the game's bounds", 50000, 70, true, 51000, false},
      {"an idle game at its steady point: little processor time", 9000, 0.8, false, 8000, true},
  };
  for (const Case& c : cases) {
    RunProgress progress;
    progress.ms = c.ms;
    progress.processorSeconds = c.processorSeconds;
    progress.errorSeen = c.errorSeen;
    progress.steadyMs = c.steadyMs;
    EXPECT_EQ(c.stop, progress.Stop()) << c.what;
  }
}

// A damaged file needs a new error line naming it wherever the game opened
// it (or where that is not known); a file the game reads only when it waits
// for its loading threads may go unread without one, any other may not.
TEST(CorruptedConfigFiles, ADamagedFileNeedsItsLineWhereTheGameOpenedIt) {
  const std::string line = "cfg/loading.cfg was cut short: its last line (11) has no line end\n";
  const struct {
    const char* what;
    const char* file;
    int opened;
    bool line;
    const char* fault;  // the start of the fault; "" for none
  } cases[] = {
      {"opened and named", "cfg/loading.cfge", 1, true, ""},
      {"opened, no line", "cfg/loading.cfge", 1, false, "no new error line names cfg/loading.cfg;"},
      {"not known whether opened, no line", "cfg/loading.cfge", -1, false,
       "no new error line names cfg/loading.cfg;"},
      {"read only while the game waits, unread", "cfg/loading.cfge", 0, false, ""},
      {"any other file unread", "cfg/map.cfge", 0, false, "the game never opened cfg/map.cfge;"},
  };
  for (const auto& c : cases) {
    Outcome o;
    o.result.started = true;
    o.result.exitCode = 0;
    o.fileOpened = c.opened;
    if (c.line) o.errors = line;
    const std::string faults = Faults(o, c.file, "", "");
    EXPECT_EQ(c.fault, faults.substr(0, std::string(c.fault).size())) << c.what << ": " << faults;
    if (*c.fault == '\0') {
      EXPECT_EQ("", faults) << c.what;
    }
  }
}

class CorruptedConfig : public ::testing::TestWithParam<int> {};

TEST_P(CorruptedConfig, DamagedFilesEndCleanlyWithAnErrorAndKeepTheSavedGame) {
  const int group = GetParam();
  const fs::path work = TestHome() / ("corrupt-" + std::to_string(group));
  const fs::path userTemplate = work / "user-template";
  const std::string savedBytes = WriteSavedGame(userTemplate);
  std::map<std::string, std::string> saved;
  ASSERT_TRUE(ReadSave(savedBytes, &saved)) << savedBytes.size() << " bytes";
  ASSERT_EQ("1", saved["Main/Level"]);

  const std::vector<std::vector<Job>> groups = GroupsOfJobs(AllJobs(), kGroups);
  if (static_cast<size_t>(group) >= groups.size()) GTEST_SKIP() << "no file in this group";
  const std::vector<Job>& mine = groups[static_cast<size_t>(group)];
  std::set<Route> routes;
  for (const Job& job : mine) routes.insert(job.route);

  // First each route of the group on the whole folder: it ends cleanly,
  // keeps the saved game, and gives the error lines a damaged file's run
  // must add to.
  std::map<Route, Outcome> baselines;
  std::mutex lock;
  {
    std::vector<std::function<void()>> jobs;
    for (Route route : routes) {
      const fs::path dir = work / ("base-" + std::to_string(static_cast<int>(route)));
      jobs.push_back([&, dir, route] {
        Outcome o = RunGame(dir, RouteOf(route), "", Damage::kCut, userTemplate);
        std::lock_guard<std::mutex> g(lock);
        baselines[route] = o;
      });
    }
    RunAll(jobs);
  }
  for (const auto& [route, o] : baselines) {
    EXPECT_EQ("", Faults(o, "", "", savedBytes)) << o.what;
    Report(o);
  }

  std::vector<std::pair<Job, Outcome>> outcomes;
  {
    std::vector<std::function<void()>> jobs;
    int n = 0;
    for (const Job& job : mine) {
      const fs::path dir = work / ("run-" + std::to_string(n++));
      jobs.push_back([&, dir, job] {
        Outcome o = RunGame(dir, RouteOf(job.route), job.file, job.damage, userTemplate);
        std::lock_guard<std::mutex> g(lock);
        outcomes.emplace_back(job, o);
      });
    }
    RunAll(jobs);
  }
  std::sort(outcomes.begin(), outcomes.end(),
            [](const auto& a, const auto& b) { return a.second.what < b.second.what; });
  for (const auto& [job, o] : outcomes) {
    EXPECT_EQ("", Faults(o, job.file, baselines[job.route].errors, savedBytes)) << o.what;
    Report(o);
  }
}

INSTANTIATE_TEST_SUITE_P(Groups, CorruptedConfig, ::testing::Range(0, kGroups));

}  // namespace
