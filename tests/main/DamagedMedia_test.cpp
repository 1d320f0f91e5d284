// The game played by the scripted player from a copy of the game folder whose sounds, music or button pictures are damaged or missing: it stays playable, and each file that cannot be loaded says why in one line.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Process.h"
#include "support/GameRun.h"
#include "support/TestEnv.h"

namespace {

namespace fs = std::filesystem;

// A new player, the intro's case pages, the first level's map (the park is
// its first open search), the park; then the window closes.
const char* const kIntoThePark =
    "wait menu/entername\n"
    "type Tester\n"
    "key return\n"
    "wait menu/playas\n"
    "clickwhile menu/playas @playas.ok\n"
    "expect menu\n"
    "waitfor @menu.play 400\n"
    "click @menu.play\n"
    "clickuntil map/1 @case.continue\n"
    "wait map/1\n"
    "waitfor @map.next 400\n"
    "click @map.next\n"
    "wait search/1\n"
    "frames 20\n"
    "quit\n";

// Plays the script on a copy of the game folder that damage has changed,
// in a home of its own below dir.
template <typename Damage>
gamerun::GameRun PlayDamaged(const fs::path& dir, const std::string& script, Damage damage) {
  const fs::path game = dir / "game";
  gamerun::CopyGameFolder(FW_GAME_DIR, game);
  damage(game);
  return gamerun::Play("run", script, dir / "home", {}, game);
}

// The lines of the text that hold the part, the prefix of the logging
// object cut off.
std::vector<std::string> LinesWith(const std::string& text, const std::string& part) {
  std::vector<std::string> found;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    if (line.find(part) == std::string::npos) continue;
    const size_t end = line.find("): ");
    if (!line.empty() && line[0] == '(' && end != std::string::npos) line.erase(0, end + 3);
    found.push_back(line);
  }
  return found;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += "  " + line + "\n";
  return text.empty() ? "  (none)\n" : text;
}

void ExpectPlayedIntoThePark(const gamerun::GameRun& run) {
  EXPECT_FALSE(run.timedOut) << gamerun::Tail(run.output);
  EXPECT_EQ(0, run.exitCode) << gamerun::Tail(run.errors, 20) << gamerun::Tail(run.output);
  EXPECT_NE(std::string::npos, run.output.find("play: state search/1")) << gamerun::Tail(run.output);
  for (const char* report : {"AddressSanitizer", "runtime error:", "LeakSanitizer"})
    EXPECT_EQ(std::string::npos, run.errors.find(report)) << gamerun::Tail(run.errors, 40);
}

// The files of the folder's "sounds" and "music", by their names there.
std::vector<std::string> SoundFiles(const fs::path& game) {
  std::vector<std::string> files;
  for (const char* folder : {"sounds", "music"}) {
    for (const auto& entry : fs::directory_iterator(game / folder))
      files.push_back(std::string(folder) + "/" + entry.path().filename().string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

// Sounds and music that cannot be loaded: the game plays on, silent where
// they were, and each load of such a file says so once, with SDL_mixer's
// reason. A file the game's lists name more than once is loaded once for
// each (the click: the dialogs' click, the menu's volume sound and
// AU_DIALOG_SELECT), never once more for each time it is played.
TEST(DamagedMedia, SoundsAndMusicThatCannotBeLoadedSayWhyAndTheGamePlaysOn) {
  struct Case {
    const char* name;
    // The damage by file of "sounds" or "music": "" empties it, "-"
    // removes it, anything else is its new content; {"*", ""} empties all.
    std::map<std::string, std::string> damage;
    // Files whose line must be there (damaged files the run loads).
    std::vector<std::string> said;
  } cases[] = {
      {"every file emptied",
       {{"*", ""}},
       {"music/splash.ogg", "music/menu.ogg", "music/map1.ogg", "sounds/chime.ogg",
        "sounds/click.ogg", "sounds/typeclick.ogg"}},
      {"one removed, one junk",
       {{"music/menu.ogg", "-"}, {"sounds/click.ogg", "these bytes are no sound\n"}},
       {"music/menu.ogg", "sounds/click.ogg"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path dir = TestHome() / ("sounds-" + std::to_string(&c - cases));
    std::vector<std::string> damaged;
    const gamerun::GameRun run = PlayDamaged(dir, kIntoThePark, [&](const fs::path& game) {
      for (const std::string& file : SoundFiles(game)) {
        auto it = c.damage.find(c.damage.count("*") ? "*" : file);
        if (it == c.damage.end()) continue;
        damaged.push_back(file);
        if (it->second == "-") {
          fs::remove(game / file);
        } else {
          std::ofstream(game / file, std::ios::binary | std::ios::trunc) << it->second;
        }
      }
    });
    ExpectPlayedIntoThePark(run);
    const std::vector<std::string> lines = LinesWith(run.errors, "cannot be loaded (");
    std::map<std::string, int> perFile;
    for (const std::string& line : lines) {
      const std::string file = line.substr(0, line.find(": "));
      ++perFile[file];
      EXPECT_NE(damaged.end(), std::find(damaged.begin(), damaged.end(), file))
          << "only damaged files are named: " << line;
      const bool music = file.rfind("music/", 0) == 0;
      EXPECT_EQ(file + (music ? ": the music" : ": the sound") + " cannot be loaded (",
                line.substr(0, line.find('(') + 1));
      EXPECT_EQ("); it stays silent", line.substr(line.rfind(')'))) << line;
      EXPECT_GT(line.find(')') - line.find('('), 1u) << "a reason: " << line;
    }
    for (const std::string& file : c.said) {
      EXPECT_LE(1, perFile[file]) << file << " is said\n" << Joined(lines);
      EXPECT_GE(file == "sounds/click.ogg" ? 3 : 1, perFile[file])
          << file << " is said once a load\n" << Joined(lines);
    }
  }
}

// A menu button and a map place without their pictures show the
// missing-file picture where they stand and take their clicks: PLAY starts
// the game and the park's button opens the park.
TEST(DamagedMedia, AButtonAndAMapPlaceWithoutTheirPicturesStillTakeTheirClicks) {
  const std::vector<std::string> removed = {"images/menu_play.png", "images/map_loc_park.png"};
  const gamerun::GameRun run = PlayDamaged(TestHome() / "pictures", kIntoThePark, [&](const fs::path& game) {
    for (const std::string& file : removed) {
      ASSERT_TRUE(fs::remove(game / file)) << file;
      ASSERT_FALSE(fs::exists(game / (file + "e"))) << "no twin stands in for " << file;
    }
  });
  ExpectPlayedIntoThePark(run);
  const std::vector<std::string> lines = LinesWith(run.errors, "cannot be loaded (");
  std::vector<std::string> want;
  for (const std::string& file : removed)
    want.push_back(file + ": the picture cannot be loaded (there is no such file); the missing-file "
                          "picture images/no_file_indicator.png is shown in its place");
  EXPECT_EQ(Joined(want), Joined(lines));
}

}  // namespace
