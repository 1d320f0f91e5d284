// The game played by the scripted player from a copy of the game folder into a search, once writable with a scenery picture removed and once read-only: the folder is left exactly as it was (names, sizes, times), every file the game writes is in the per-user folder, and the removed picture (only it) gets its one error line; without a per-user folder the game does not start and writes nothing.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/Process.h"
#include "support/GameRun.h"
#include "support/ReadOnlyFolder.h"
#include "support/TestEnv.h"

namespace {

namespace fs = std::filesystem;

// Every name below the folder with its kind, size and time of change: a
// file made, changed or removed, and a folder written (even by a file made
// and removed again), changes it.
std::map<std::string, std::string> Listing(const fs::path& folder) {
  std::map<std::string, std::string> list;
  const auto stamp = [](const fs::path& p) {
    std::error_code ec;
    return std::to_string(fs::last_write_time(p, ec).time_since_epoch().count());
  };
  list["."] = "folder " + stamp(folder);
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    const std::string name = entry.path().lexically_relative(folder).string();
    std::error_code ec;
    if (entry.is_directory(ec)) {
      list[name] = "folder " + stamp(entry.path());
    } else {
      list[name] = std::to_string(entry.file_size(ec)) + " bytes " + stamp(entry.path());
    }
  }
  return list;
}

// What changed between two listings, one line each.
std::string Changes(const std::map<std::string, std::string>& before,
                    const std::map<std::string, std::string>& after) {
  std::string changes;
  for (const auto& [name, what] : after) {
    const auto was = before.find(name);
    if (was == before.end()) {
      changes += "  new: " + name + " (" + what + ")\n";
    } else if (was->second != what) {
      changes += "  changed: " + name + " (" + was->second + " -> " + what + ")\n";
    }
  }
  for (const auto& [name, what] : before)
    if (after.count(name) == 0) changes += "  gone: " + name + "\n";
  return changes;
}

// A new player, the game's intro, the first level's map, its first search
// until its items take clicks, one click on an item; then the window closes.
const char* const kIntoASearch =
    "wait menu/entername\n"
    "type Tester\n"
    "key return\n"
    "wait menu/playas\n"
    "clickwhile menu/playas @playas.ok\n"
    "expect menu\n"
    "click @menu.play\n"
    "clickuntil map/1 @case.continue\n"
    "wait map/1\n"
    "click @map.next\n"
    "wait search/1\n"
    "waitfor @search.item\n"
    "click @search.item\n"
    "frames 20\n"
    "quit\n";

TEST(ReadOnlyInstall, AGameFolderIsNeverWrittenAndAReadOnlyOnePlaysIntoASearch) {
  // What a data author sees of a picture removed from the folder: the
  // search shows the missing-file picture in its place and says so.
  const std::string benchLine =
      "images/Search/Park/bench.jp2: the picture cannot be loaded (there is no such file); the "
      "missing-file picture images/no_file_indicator.png is shown in its place";
  struct Case {
    const char* name;
    bool readOnly;
    const char* removed;  // a picture removed from the copy; null: none
  } cases[] = {
      // Writable: any write the game tries would land and show.
      {"writable", false, "images/Search/Park/bench.jp2"},
      // Read-only: the game plays all the same.
      {"read-only", true, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path dir = TestHome() / ("install-" + std::string(c.name));
    const fs::path game = dir / "game";
    const gamerun::PrivateHome home(dir / "home");
    gamerun::CopyGameFolder(FW_GAME_DIR, game);
    if (c.removed != nullptr) {
      ASSERT_TRUE(fs::remove(game / c.removed));
    }
    std::ofstream(dir / "into-a-search.play") << kIntoASearch;
    const auto before = Listing(game);

    platform::RunOptions options;
    options.folder = game.string();
    options.outputFile = (dir / "stdout.txt").string();
    options.errorFile = (dir / "stderr.txt").string();
    options.environment = home.Environment();
    options.environment.push_back("FW_PLAY_SCRIPT=" + (dir / "into-a-search.play").string());
    // A stop for a hung game only: the script's own waits count frames.
    options.timeoutMs = 15 * 60 * 1000;
    const std::string engine = (game / "engine").string();
    readonly::Guard guard = readonly::Guard::kNone;
    const platform::RunResult r = c.readOnly ? readonly::Run(game, engine, {}, options, &guard)
                                             : platform::RunAndWait(engine, {}, options);
    if (c.readOnly) std::printf("the read-only folder was kept by %s\n", readonly::GuardName(guard));
    const std::string output = gamerun::Read(options.outputFile);
    const std::string errors = gamerun::Read(options.errorFile);
    ASSERT_TRUE(r.started);
    EXPECT_FALSE(r.timedOut) << output.substr(output.size() > 3000 ? output.size() - 3000 : 0);
    EXPECT_EQ(0, r.exitCode) << errors.substr(0, 3000) << output.substr(0, 3000);
    EXPECT_NE(std::string::npos, output.find("play: state search/1")) << output;
    EXPECT_EQ(std::string::npos, output.find("Play script line")) << output;
    for (const char* report : {"AddressSanitizer", "runtime error:", "LeakSanitizer"})
      EXPECT_EQ(std::string::npos, errors.find(report)) << errors.substr(0, 3000);
    // One line for the removed picture (the park's scenery loads once), and
    // no other picture says it cannot be loaded.
    const size_t bench = errors.find(benchLine);
    EXPECT_EQ(c.removed != nullptr, bench != std::string::npos) << errors.substr(0, 3000);
    const size_t other =
        errors.find("cannot be loaded", bench == std::string::npos ? 0 : bench + benchLine.size());
    EXPECT_EQ(std::string::npos, other) << errors.substr(0, 3000);
    EXPECT_EQ("", Changes(before, Listing(game))) << "the game folder was written";
    // What the game writes is all in the per-user folder.
    const fs::path user = home.PerUser();
    EXPECT_TRUE(fs::is_regular_file(user / "players.cfge"));
    EXPECT_TRUE(fs::is_regular_file(user / "Tester.cfge")) << "the saved game";
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
}

// Every file below the folder with its bytes, but the programs (hard links
// of the built ones, which the listing covers).
std::map<std::string, std::string> Contents(const fs::path& folder) {
  std::map<std::string, std::string> bytes;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    std::error_code ec;
    if (!entry.is_regular_file(ec)) continue;
    const std::string name = entry.path().lexically_relative(folder).string();
    if (name == "engine" || name == "fwdemo" || name == "launcher") continue;
    bytes[name] = gamerun::Read(entry.path());
  }
  return bytes;
}

// Without a per-user data folder to keep the player's files in (a file in
// its place, XDG_DATA_HOME a file), the game and the demo program say so
// in one line that names the folder and why, and end with status 1 before
// they write anything: the game folder, where the files once went instead,
// stays byte for byte as it was, and so does the home.
TEST(NoPerUserFolder, TheGameSaysWhyEndsWithOneAndWritesNothing) {
  struct Case {
    const char* name;
    const char* program;
    const char* dataHome;  // XDG_DATA_HOME below the case's home
    const char* file;      // a file made below the home in the folder's way
    const char* why;       // after the folder in the line: the reason
  } cases[] = {
      {"a file in the folder's place", "engine", "data", "data/Tarvel/engine",
       "data/Tarvel/engine is a file, not a folder."},
      {"the data root a file", "engine", "data-file", "data-file",
       "data-file is a file, not a folder."},
      {"the demo program", "fwdemo", "data", "data/Tarvel",
       "data/Tarvel is a file, not a folder."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path dir = TestHome() / ("no-folder-" + std::string(c.program) + "-" + c.dataHome);
    const fs::path game = dir / "game";
    const fs::path home = dir / "home";
    gamerun::CopyGameFolder(FW_GAME_DIR, game);
    fs::create_directories(home / "config");
    fs::create_directories(home / "run");
    fs::permissions(home / "run", fs::perms::owner_all, fs::perm_options::replace);
    fs::create_directories((home / c.file).parent_path());
    std::ofstream(home / c.file) << "not a folder\n";
    // Were the game to play, it would reach its menu and end there.
    std::ofstream(dir / "menu.play") << "wait menu\nquit\n";
    const auto before = Listing(game);
    const auto bytes = Contents(game);
    const auto homeBefore = Listing(home);

    platform::RunOptions options;
    options.folder = game.string();
    options.outputFile = (dir / "stdout.txt").string();
    options.errorFile = (dir / "stderr.txt").string();
    options.environment = {"HOME=" + home.string(),
                           "XDG_DATA_HOME=" + (home / c.dataHome).string(),
                           "XDG_CONFIG_HOME=" + (home / "config").string(),
                           "XDG_RUNTIME_DIR=" + (home / "run").string(),
                           "FW_PLAY_SCRIPT=" + (dir / "menu.play").string()};
    options.timeoutMs = 15 * 60 * 1000;
    const platform::RunResult r = platform::RunAndWait((game / c.program).string(), {}, options);
    const std::string errors = gamerun::Read(options.errorFile);
    ASSERT_TRUE(r.started);
    EXPECT_FALSE(r.timedOut);
    EXPECT_EQ(1, r.exitCode) << errors;
    const std::string folder = (home / c.dataHome / "Tarvel" / c.program).string();
    // One line: why the game cannot start, the folder and the reason.
    EXPECT_EQ(0u, errors.find("Application: The game cannot start: ")) << errors;
    const std::string why = "the folder " + folder + " cannot be made: " + (home / c.why).string();
    EXPECT_NE(std::string::npos, errors.find(why)) << errors;
    EXPECT_EQ(errors.size() - 1, errors.find('\n')) << errors;
    EXPECT_EQ("", gamerun::Read(options.outputFile));
    EXPECT_EQ("", Changes(before, Listing(game))) << "the game folder was written";
    EXPECT_TRUE(bytes == Contents(game)) << "a file of the game folder changed";
    EXPECT_EQ("", Changes(homeBefore, Listing(home))) << "the home was written";
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
}

}  // namespace
