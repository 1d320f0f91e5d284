// The built game keeps what is the player's where a player would meet "my progress is gone": damaged settings and saves, a save that is no file, a quit while the time-up dialog shows, a closed terminal (SIGHUP), an output pipe that closed, a window destroyed from outside, a lost X server.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "support/ClosingPipe.h"
#include "support/GameRun.h"
#include "support/OwnXServer.h"

namespace {

using namespace gamerun;

// The first level's map with its last search open.
const char* const kSave =
    "[Main]\nDonations=0\nTime=900\nHints=3\nLevel=1\nLevelState=1\n"
    "[FoundPets]\nCount=1\nPet0=whiskers\n"
    "[SearchLocations]\nCount=1\nLoc0=Harbour,1\n"
    "[Journal]\nCount=2\nRecord0=level1_start\nRecord1=level1_harbour\n";

bool Holds(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// The settings the game wrote at its end: the start-up's detail choice
// ("checkcpu" 0) is written back when the game ends as it should.
bool SettingsWrittenAtTheEnd(const fs::path& home) {
  return Holds(Read(PerUserFolder(home) / "game.cfg"), "checkcpu=0");
}

// A damaged per-user "game.cfg" is read key by key over the game folder's
// (a full-screen default would leave a headless game on its splash for
// ever), the menu is reached, an error line names the file, and the bytes
// stay the player's: kept beside the file when it is written again, with
// the settings that read back (a link's own file is never written).
TEST(DamagedSettings, TheGameFoldersValuesFillInAndTheMenuIsReached) {
  const std::string defaults = Read(fs::path(FW_GAME_DIR) / "game.cfg");
  ASSERT_TRUE(Holds(defaults, "musicvol=64\n"));
  std::string player = defaults;
  player.replace(player.find("musicvol=64"), 11, "musicvol=21");
  // A cut within a line, after "musicvol".
  size_t half = player.size() / 2;
  while (player[half - 1] == '\n') ++half;
  std::string random(64, '\0');
  std::mt19937 draw(52);
  for (char& c : random) c = static_cast<char>(draw() & 0xFF);
  std::string control = player;
  control.replace(control.find("voicevol="), 9,
                  "voi\x02\x1b"
                  "cevol=");
  const struct {
    const char* name;
    std::string bytes;
    bool link;
    const char* said;
    bool kept;  // the damaged bytes are kept as game.cfg.damaged
    bool mine;  // the player's musicvol=21 reads back and is written back
  } cases[] = {
      {"empty", "", false, "holds no settings (it is empty)", false, false},
      {"cut in half", player.substr(0, half), false, "is damaged: kept as", true, true},
      {"64 random bytes", random, false, ": kept as", true, false},
      {"control characters", control, false, "is damaged: kept as", true, true},
      {"a link to another file", "just a note\n", true,
       "(a link: what it points to is never written)", false, false},
  };
  for (const auto& c : cases) {
    const fs::path home = TestHome() / (std::string("settings-") + c.name);
    const fs::path file = PerUserFolder(home) / "game.cfg";
    fs::create_directories(file.parent_path());
    const fs::path note = home / "note.txt";
    if (c.link) {
      std::ofstream(note, std::ios::binary) << c.bytes;
      fs::create_symlink(note, file);
    } else {
      std::ofstream(file, std::ios::binary) << c.bytes;
    }
    const GameRun run = Play(c.name, "wait menu\nquit\n", home);
    ASSERT_FALSE(run.timedOut) << c.name;
    EXPECT_EQ(0, run.exitCode) << c.name << ": the menu was not reached\n"
                               << run.failure << Tail(run.errors, 20);
    EXPECT_TRUE(Holds(run.errors, file.string() + " ")) << c.name << "\n" << run.errors;
    EXPECT_TRUE(Holds(run.errors, c.said)) << c.name << "\n" << run.errors;
    EXPECT_EQ(std::vector<std::string>{}, BadLines(run.errors)) << c.name;
    if (c.kept) {
      EXPECT_EQ(c.bytes, Read(file.string() + ".damaged")) << c.name;
    } else {
      EXPECT_FALSE(fs::exists(file.string() + ".damaged")) << c.name;
    }
    if (c.mine) {
      EXPECT_TRUE(Holds(Read(file), "musicvol=21")) << c.name << "\n" << Read(file);
    }
    if (c.link) {
      EXPECT_EQ(c.bytes, Read(note)) << "what the link points to stays";
    }
    EXPECT_TRUE(SettingsWrittenAtTheEnd(home)) << c.name;
  }
}

// The enciphered saved game of the plain text, as the game writes it.
std::string SaveBytes(const std::string& name, const std::string& plain) {
  const fs::path home = TestHome() / ("saves-sample-" + name);
  WriteSave(home, plain);
  return Read(PerUserFolder(home) / "Tester.cfge");
}

// The bytes of an enciphered file up to (without) its line that begins with
// start once deciphered, or with that line's first character replaced by
// a control character; the whole file when no line begins so.
std::string AtLine(const std::string& bytes, const std::string& start, bool damage) {
  size_t at = 0;
  for (int number = 0; at < bytes.size(); ++number) {
    const size_t end = bytes.find("\r\n", at);
    if (end == std::string::npos) break;
    const std::string plain = wstr::ToUtf8(
        ConfigFile::DecryptLine(wstr::WidenZero(bytes.substr(at, end - at)), number));
    if (plain.rfind(start, 0) == 0) {
      if (!damage) return bytes.substr(0, at);
      std::string damaged = bytes;
      damaged[at] = '\x01';
      return damaged;
    }
    at = end + 2;
  }
  return bytes;
}

// The first level's map with both its searches open.
const char* const kTwoSearches =
    "[Main]\nDonations=40\nTime=900\nHints=3\nLevel=1\nLevelState=1\n"
    "[FoundPets]\nCount=1\nPet0=whiskers\n"
    "[SearchLocations]\nCount=2\nLoc0=Park,1\nLoc1=Harbour,1\n"
    "[Journal]\nCount=2\nRecord0=level1_start\nRecord1=level1_harbour\n";

std::string Replaced(const std::string& from, const std::string& to) {
  std::string text = kTwoSearches;
  text.replace(text.find(from), from.size(), to);
  return text;
}

// An enciphered file with one more line at its end, enciphered as the line
// of that number.
std::string WithLine(const std::string& bytes, const std::string& plain) {
  int lines = 0;
  for (size_t at = bytes.find("\r\n"); at != std::string::npos; at = bytes.find("\r\n", at + 2))
    ++lines;
  return bytes + wstr::Narrow(ConfigFile::EncryptLine(wstr::FromUtf8(plain), lines)) + "\r\n";
}

// The lines of an enciphered file, deciphered.
std::vector<std::string> Deciphered(const std::string& bytes) {
  std::vector<std::string> lines;
  for (size_t at = 0, end; (end = bytes.find("\r\n", at)) != std::string::npos; at = end + 2) {
    lines.push_back(wstr::ToUtf8(ConfigFile::DecryptLine(
        wstr::WidenZero(bytes.substr(at, end - at)), static_cast<int>(lines.size()))));
  }
  return lines;
}

// One damaged save on PLAY: its bytes are kept beside it before the game
// writes it, one error line names both files and says what happens, and
// the game goes on where the file lets it (wait names that screen).
struct DamagedSave {
  const char* name;
  std::string bytes;
  const char* wait;   // the screen the game shows: the level's map, or a new game's first page
  const char* level;  // the level the next saves hold
  const char* said;   // in the error lines
};

void ExpectKeptAndPlayed(const DamagedSave& c) {
  const fs::path home = TestHome() / (std::string("saves-") + c.name);
  WriteSettings(home, {"demo_player=Tester", "splashbypass=1"});
  const fs::path save = PerUserFolder(home) / "Tester.cfge";
  std::ofstream(save, std::ios::binary) << c.bytes;
  const GameRun run = Play(c.name, std::string("wait ") + c.wait + "\nquit\n", home);
  ASSERT_FALSE(run.timedOut) << c.name;
  EXPECT_EQ(0, run.exitCode) << c.name << ": " << c.wait << " was not reached\n"
                             << run.failure << Tail(run.errors, 20);
  EXPECT_EQ("", MissingInOrder(run.states, {c.wait})) << c.name << ": " << Joined(run.states);
  const std::string said = save.string() + " does not read back as a saved game";
  EXPECT_TRUE(Holds(run.errors, said)) << c.name << "\n" << run.errors;
  EXPECT_TRUE(Holds(run.errors, c.said)) << c.name << "\n" << run.errors;
  if (!c.bytes.empty()) {
    EXPECT_TRUE(Holds(run.errors, "kept as " + save.string() + ".damaged")) << run.errors;
    EXPECT_EQ(c.bytes, Read(save.string() + ".damaged")) << c.name;
  }
  EXPECT_EQ(c.level, Saved("Main", "Level", home)) << c.name << ": the progress is saved";
  EXPECT_EQ(std::vector<std::string>{}, BadLines(run.errors)) << c.name;
  std::istringstream lines(run.errors);
  for (std::string line; std::getline(lines, line);)
    EXPECT_LT(line.size(), 1000u) << c.name << ": " << line.substr(0, 200);
}

// A saved game of which nothing reads (no [Main]) is never written over:
// it is kept beside itself, one error line names both files, and PLAY
// starts a new game, whose saves leave the kept copy alone.
TEST(DamagedSaves, ASaveWithoutAReadableMainIsKeptAndANewGameStarts) {
  ConfigFile::TurnEncryption(true);
  const std::string sound = SaveBytes("no-main", kSave);
  ASSERT_GT(sound.size(), 40u);
  const DamagedSave cases[] = {
      {"empty", "", "case/0", "0", "a new game starts"},
      {"cut before its first level", AtLine(sound, "[Main]", false), "case/0", "0",
       "a new game starts"},
  };
  for (const DamagedSave& c : cases) ExpectKeptAndPlayed(c);
}

// A saved game that is not whole, whose [Main] reads: its bytes are kept
// beside it, and the player resumes on the map of the level the file holds
// (a level past the story's at its last level, one below the game's end at
// the first, a number out of range at its nearer bound, a level state out
// of range on the map, a key it lacks at its default, a clock it lacks at
// the level's start clock, a malformed or unknown location skipped, a list
// of searches that does not read as the story sets the level up), never on
// a new game's first page or past where the story was; the next saves
// write that level, its searches and a clock that has not run out, never a
// new game over the progress.
TEST(DamagedSaves, ASaveThatIsNotWholeIsKeptAndThePlayerResumes) {
  ConfigFile::TurnEncryption(true);
  const std::string sound = SaveBytes("resume", kTwoSearches);
  const std::string searches = "[SearchLocations]\nCount=2\nLoc0=Park,1\nLoc1=Harbour,1\n";
  const DamagedSave cases[] = {
      {"level 5", SaveBytes("level5", Replaced("Level=1", "Level=5")), "map/2", "2",
       "Level \"5\" is not a whole number from -1 to 2; 2 is used"},
      {"a huge number",
       SaveBytes("huge", Replaced("Donations=40", "Donations=99999999999999999999999")), "map/1",
       "1", "level 1 resumes"},
      {"below the int range", SaveBytes("below", Replaced("Hints=3", "Hints=-2147483649")),
       "map/1", "1", "Hints \"-2147483649\" is not a whole number from 0 to 1000000; 0 is used"},
      {"no Donations", SaveBytes("donations", Replaced("Donations=40\n", "")), "map/1", "1",
       "[Main] Donations is missing"},
      {"a malformed location", SaveBytes("location", Replaced("Loc0=Park,1", "Loc0=Park")),
       "map/1", "1", "Loc0 \"Park\" is not \"location,number\"; skipped"},
      {"an unknown key", SaveBytes("unknown", Replaced("[Main]\n", "[Main]\nBonus=1\n")), "map/1",
       "1", "[Main] Bonus is no key of a saved game"},
      {"cut before its last location", AtLine(sound, "Loc1=", false), "map/1", "1",
       "[SearchLocations] Loc1 is missing"},
      {"a damaged line", AtLine(sound, "Hints=", true), "map/1", "1", "level 1 resumes"},
      {"level -5", SaveBytes("below", Replaced("Level=1", "Level=-5")), "map/1", "1",
       "Level \"-5\" is not a whole number from -1 to 2; 1 is used"},
      {"level state 9", SaveBytes("state9", Replaced("LevelState=1", "LevelState=9")), "map/1",
       "1", "level 1 resumes on its map"},
      {"no Time", SaveBytes("notime", Replaced("Time=900\n", "")), "map/1", "1",
       "level 1 resumes on its map, its clock as at its start"},
      {"no search locations", SaveBytes("nolist", Replaced(searches, "")), "map/1", "1",
       "level 1 resumes on its map, its searches as at its start"},
      {"a negative Count", SaveBytes("negative", Replaced("Count=2", "Count=-2")), "map/1", "1",
       "its searches as at its start"},
      {"every location malformed",
       SaveBytes("malformed", Replaced("Park,1\nLoc1=Harbour,1", "Park\nLoc1=Harbour")), "map/1",
       "1", "its searches as at its start"},
      {"a location written twice", WithLine(sound, "Loc0=Harbour,1"), "map/1", "1",
       "gives a key a second value"},
      {"an unknown location", SaveBytes("unknown", Replaced("Loc0=Park", "Loc0=Nowhere")),
       "map/1", "1", "Loc0 \"Nowhere,1\" is no search of the story"},
      {"a location name of 1 MiB",
       SaveBytes("huge", Replaced("Loc0=Park", "Loc0=" + std::string(1 << 20, 'P'))), "map/1",
       "1", "characters)\" is not \"location,number\""},
      {"a location name that is no UTF-8",
       SaveBytes("utf8", Replaced("Loc0=Park", "Loc0=Pa\xff\xferk")), "map/1", "1",
       "is no search of the story"},
      {"a bare list key", SaveBytes("bare", Replaced("Pet0=", "Pet=\nPet0=")), "map/1", "1",
       "[FoundPets] Pet is no key of a saved game"},
  };
  for (const DamagedSave& c : cases) {
    ExpectKeptAndPlayed(c);
    const fs::path home = TestHome() / (std::string("saves-") + c.name);
    EXPECT_NE("0", Saved("SearchLocations", "Count", home)) << c.name << ": the searches stay";
    EXPECT_NE("0", Saved("Main", "Time", home)) << c.name << ": the clock has not run out";
  }
}

// A per-user copy of a file the game folder ships that does not read back
// (here the distributor's file, without which the game does not start) no
// longer stops the game: one error line names it, its bytes are kept beside
// it, and the game folder's file is read, from this start on.
TEST(DamagedPerUserCopy, TheGameFoldersFileIsReadAndTheMenuIsReached) {
  const std::string shipped = Read(fs::path(FW_GAME_DIR) / "cfg/vendor.cfge");
  ASSERT_FALSE(shipped.empty());
  const std::string damaged = AtLine(shipped, "name=", true);
  ASSERT_NE(shipped, damaged) << "the distributor's name line";
  // A flipped byte that makes a line end in the links' header: every line
  // after it would decipher a line off.
  std::string split = shipped;
  const std::string header = AtLine(shipped, "[hostlink]", false);
  ASSERT_LT(header.size() + 4, shipped.size());
  split[header.size() + 3] = '\n';
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {{"empty", ""}, {"its name line damaged", damaged}, {"a made line end", split}};
  for (const auto& c : cases) {
    const fs::path home = TestHome() / (std::string("vendor-") + c.name);
    const fs::path copy = PerUserFolder(home) / "cfg" / "vendor.cfge";
    fs::create_directories(copy.parent_path());
    std::ofstream(copy, std::ios::binary) << c.bytes;
    const GameRun run = Play(std::string("vendor-") + c.name, "wait menu\nquit\n", home);
    ASSERT_FALSE(run.timedOut) << c.name;
    EXPECT_EQ(0, run.exitCode) << c.name << ": the menu was not reached\n"
                               << run.failure << Tail(run.errors, 20);
    EXPECT_TRUE(Holds(run.errors, copy.string() + " does not read back"))
        << c.name << "\n" << run.errors;
    EXPECT_TRUE(Holds(run.errors, "the game folder's cfg/vendor.cfge is read instead"))
        << c.name << "\n" << run.errors;
    if (!c.bytes.empty()) {
      EXPECT_EQ(c.bytes, Read(copy.string() + ".damaged")) << c.name;
    }
    EXPECT_FALSE(fs::exists(copy)) << c.name << ": the copy no longer stands in the way";
    EXPECT_EQ(std::vector<std::string>{}, BadLines(run.errors)) << c.name;
  }
}

// A flipped byte in the players' list that makes or loses a line end would
// shift the cipher of every line after it: the list is kept as it was, the
// lines before the damage are read, and the game, which adds its demo
// player again, writes back no line of another shape than the list's (a
// garbled "n=" or player among them).
TEST(DamagedPlayers, AFlippedLineEndKeepsTheListAndWritesNothingGarbledBack) {
  ConfigFile::TurnEncryption(true);
  const fs::path sample = TestHome() / "players-sample";
  WriteSave(sample,
            "[info]\nn=3\ncurplayer=Tester\ncurplayerid=5\n[playerid]\nAnna=7\nTester=5\n"
            "[players]\nAnna=2\nTester=1\n",
            "players");
  const std::string sound = Read(PerUserFolder(sample) / "players.cfge");
  // A line with its numbers as "#": a player added again draws a new id.
  auto shape = [](const std::string& line) {
    std::string out;
    for (char ch : line) {
      const bool digit = ch >= '0' && ch <= '9';
      if (!digit) out += ch;
      if (digit && (out.empty() || out.back() != '#')) out += '#';
    }
    return out;
  };
  std::vector<std::string> held;
  for (const std::string& line : Deciphered(sound)) held.push_back(shape(line));
  // Another player's id, which the game does not write again.
  const std::string before = AtLine(sound, "Anna=7", false);
  ASSERT_EQ('\n', sound.at(before.size() + 7)) << "each character enciphered without an escape";
  std::string lost = sound, made = sound;
  lost[before.size() + 7] = 'J';  // the LF of "Anna=7", a bit flipped: "Tester=5" runs on
  made[before.size() + 5] = '\n';  // "Anna=7" becomes "Anna=" and "7"
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {{"a lost line end", lost}, {"a made line end", made}};
  for (const auto& c : cases) {
    const fs::path home = TestHome() / (std::string("players-") + c.name);
    // The demo player is added to the list when it is not there: the list
    // is written.
    WriteSettings(home, {"demo_player=Tester", "splashbypass=1"});
    const fs::path list = PerUserFolder(home) / "players.cfge";
    std::ofstream(list, std::ios::binary) << c.bytes;
    const GameRun run = Play(std::string("players-") + c.name, "wait case/0\nquit\n", home);
    ASSERT_FALSE(run.timedOut) << c.name;
    EXPECT_EQ(0, run.exitCode) << c.name << run.failure << Tail(run.errors, 20);
    EXPECT_TRUE(Holds(run.errors, list.string() + " does not read back as the list of players"))
        << c.name << "\n" << run.errors;
    EXPECT_EQ(c.bytes, Read(list.string() + ".damaged")) << c.name;
    const std::string written = Read(list);
    EXPECT_NE(c.bytes, written) << c.name << ": the list is written again";
    for (const std::string& line : Deciphered(written)) {
      EXPECT_TRUE(std::find(held.begin(), held.end(), shape(line)) != held.end())
          << c.name << ": \"" << line << "\" was written back";
    }
    EXPECT_EQ(std::vector<std::string>{}, BadLines(run.errors)) << c.name;
  }
}

// Quitting while "Time is up!" shows saves the clock the level restarts
// with (what the dialog's OK gives: the second level's 1200 s), never the
// clock that ran out.
TEST(TimeUp, AQuitOnTheTimeUpDialogSavesTheClockTheLevelRestartsWith) {
  ConfigFile::TurnEncryption(true);
  const fs::path home = TestHome() / "time-up";
  WriteSettings(home, {"demo_player=Tester", "splashbypass=1"});
  WriteSave(home,
            "[Main]\nDonations=0\nTime=2\nHints=3\nLevel=2\nLevelState=1\n"
            "[FoundPets]\nCount=0\n[SearchLocations]\nCount=1\nLoc0=Market,1\n"
            "[Journal]\nCount=2\nRecord0=level2_start\nRecord1=level2_market\n");
  const GameRun run = Play("time-up",
                           "wait map/2\n"
                           "click @map.next\n"
                           "wait search/2\n"
                           "wait search/2/result:2\n"
                           "quit\n",
                           home);
  ASSERT_FALSE(run.timedOut);
  EXPECT_EQ(0, run.exitCode) << run.failure << Tail(run.errors, 20) << Tail(run.output);
  EXPECT_EQ("", MissingInOrder(run.states, {"map/2", "search/2", "search/2/result:2"}))
      << Joined(run.states);
  EXPECT_EQ("1200", Saved("Main", "Time", home));
  EXPECT_EQ("3", Saved("Main", "Hints", home));
  EXPECT_EQ("2", Saved("Main", "Level", home));
}

// A start of the game from a saved game on the first level's map, where
// the scripted player then idles; the run's output and errors go to files of
// the home.
platform::RunOptions IdleOnTheMap(const fs::path& home) {
  ConfigFile::TurnEncryption(true);
  WriteSettings(home, {"demo_player=Tester", "splashbypass=1"});
  WriteSave(home, kSave);
  std::ofstream(home / "idle.play") << "wait map/1\nframes 100000000\n";
  platform::RunOptions options;
  options.folder = FW_GAME_DIR;
  options.outputFile = (home / "stdout.txt").string();
  options.errorFile = (home / "stderr.txt").string();
  options.environment = gamerun::PrivateHome(home).Environment();
  options.environment.push_back("FW_PLAY_SCRIPT=" + (home / "idle.play").string());
  options.timeoutMs = 15 * 60 * 1000;
  return options;
}

bool OnTheMap(const platform::RunOptions& options) {
  return Holds(Read(options.outputFile), "play: state map/1");
}

// The run ended by itself with status 0, its settings and game saved.
void ExpectEndedAsWhenClosed(const platform::RunResult& r, const fs::path& home,
                             const std::string& errors) {
  EXPECT_FALSE(r.timedOut);
  EXPECT_EQ(0, r.exitCode) << errors;
  EXPECT_TRUE(SettingsWrittenAtTheEnd(home));
  EXPECT_EQ("1", Saved("Main", "Level", home));
  EXPECT_EQ(std::vector<std::string>{}, BadLines(errors));
}

// A closed terminal or a logout sends SIGHUP: the game ends as on SIGTERM,
// with its settings and game saved and status 0 (not killed, 129).
TEST(Signals, SighupEndsTheGameLikeSigterm) {
  const fs::path home = TestHome() / "sighup";
  platform::RunOptions options = IdleOnTheMap(home);
  options.stopSignal = SIGHUP;
  options.stopWhen = [&] { return OnTheMap(options); };
  const platform::RunResult r =
      platform::RunAndWait(std::string(FW_GAME_DIR) + "/engine", {}, options);
  const std::string errors = Read(options.errorFile);
  ASSERT_TRUE(r.stopped) << "the map was not reached\n" << errors;
  ExpectEndedAsWhenClosed(r, home, errors);
}

// The game's window destroyed from outside (a crashed window manager,
// "xdotool windowclose"): the game says so, saves and ends with status 0,
// on either SDL implementation (the suite's second pass preloads
// sdl12-compat, which the program inherits), instead of dying of an X error.
TEST(WindowTakenAway, TheGameSavesAndEndsWithZero) {
  const OwnXServer x;
  if (x.Name().empty()) GTEST_SKIP() << "no Xvfb to show a window on";
  const fs::path home = TestHome() / "window-taken";
  platform::RunOptions options = IdleOnTheMap(home);
  const SavedEnv keep({"SDL_VIDEODRIVER", "DISPLAY"});
  unsetenv("SDL_VIDEODRIVER");
  setenv("DISPLAY", x.Name().c_str(), 1);
  int destroyed = 0;
  // Never a stop: the game must end by itself.
  options.stopWhen = [&] {
    if (destroyed == 0 && OnTheMap(options)) destroyed = DestroyProgramWindows(x.Name());
    return false;
  };
  const platform::RunResult r =
      platform::RunAndWait(std::string(FW_GAME_DIR) + "/engine", {}, options);
  const std::string errors = Read(options.errorFile);
  ASSERT_GT(destroyed, 0) << "no window of the game was found\n" << errors;
  EXPECT_TRUE(Holds(errors, "The game's window was taken away from outside")) << errors;
  ExpectEndedAsWhenClosed(r, home, errors);
}

// The X server gone while the game sits on the map (Xvfb or a desktop's
// server killed, a network display lost): the game says so, saves what it
// holds and ends with status 1, on either SDL implementation, instead of
// the X library's own end ("fatal IO error", status 1), which saved
// nothing. The game saves at every step of its story, so on the map its file
// holds what it holds; once the map is up an earlier save of the same game
// (the park not yet searched) is put in the file's place, and only the
// game's memory holds the search won since.
TEST(DisplayLost, TheGameSavesWhatItHoldsAndEndsWithOne) {
  OwnXServer x;
  if (x.Name().empty()) GTEST_SKIP() << "no Xvfb to show a window on";
  const fs::path home = TestHome() / "display-lost";
  platform::RunOptions options = IdleOnTheMap(home);
  const SavedEnv keep({"SDL_VIDEODRIVER", "DISPLAY"});
  unsetenv("SDL_VIDEODRIVER");
  setenv("DISPLAY", x.Name().c_str(), 1);
  bool killed = false;
  // Never a stop: the game must end by itself.
  options.stopWhen = [&] {
    if (!killed && OnTheMap(options)) {
      WriteSave(home,
                "[Main]\nDonations=0\nTime=1200\nHints=3\nLevel=1\nLevelState=1\n"
                "[FoundPets]\nCount=0\n"
                "[SearchLocations]\nCount=2\nLoc0=Park,1\nLoc1=Harbour,1\n"
                "[Journal]\nCount=1\nRecord0=level1_start\n");
      x.Kill();
      killed = true;
    }
    return false;
  };
  const platform::RunResult r =
      platform::RunAndWait(std::string(FW_GAME_DIR) + "/engine", {}, options);
  const std::string errors = Read(options.errorFile);
  ASSERT_TRUE(killed) << "the map was not reached\n" << errors;
  EXPECT_FALSE(r.timedOut);
  EXPECT_EQ(1, r.exitCode) << errors;
  EXPECT_TRUE(Holds(errors, "The connection to the display " + x.Name() + " was lost"))
      << errors;
  EXPECT_EQ(std::vector<std::string>{}, BadLines(errors));
  const struct {
    const char* section;
    const char* key;
    const char* value;
  } saved[] = {{"Main", "Time", "900"},          {"Main", "Level", "1"},
               {"FoundPets", "Count", "1"},      {"FoundPets", "Pet0", "whiskers"},
               {"SearchLocations", "Count", "1"}, {"SearchLocations", "Loc0", "Harbour,1"},
               {"Journal", "Count", "2"},        {"Journal", "Record1", "level1_harbour"}};
  for (const auto& v : saved)
    EXPECT_EQ(v.value, Saved(v.section, v.key, home)) << "[" << v.section << "] " << v.key;
}

// A saved game that is there but is no file (a folder in its place, a link
// that loops) cannot be read: one line says so, as for any save that does
// not open, and the player starts a new game; what is in the save's place
// is never written over.
TEST(DamagedSaves, ASaveThatIsNoFileIsSaidAndLeftAlone) {
  const struct {
    const char* name;
    bool link;
    const char* reason;
  } cases[] = {
      {"a folder", false, "Is a directory"},
      {"a link that loops", true, "Too many levels of symbolic links"},
  };
  for (const auto& c : cases) {
    const fs::path home = TestHome() / (std::string("save-no-file-") + c.name);
    WriteSettings(home, {"demo_player=Tester", "splashbypass=1"});
    const fs::path save = PerUserFolder(home) / "Tester.cfge";
    if (c.link) {
      fs::create_symlink(save.filename(), save);
    } else {
      fs::create_directories(save / "inside");
    }
    const GameRun run = Play(c.name, "wait case/0\nquit\n", home);
    ASSERT_FALSE(run.timedOut) << c.name;
    EXPECT_EQ(0, run.exitCode) << c.name << ": a new game's first page was not reached\n"
                               << run.failure << Tail(run.errors, 20);
    const std::string said = save.string() + " could not be read (" + c.reason + ")";
    EXPECT_TRUE(Holds(run.errors, said)) << c.name << "\n" << run.errors;
    EXPECT_EQ(std::vector<std::string>{}, BadLines(run.errors)) << c.name;
    if (c.link) {
      std::error_code ec;
      EXPECT_EQ(save.filename(), fs::read_symlink(save, ec)) << c.name << ": the link stays";
    } else {
      EXPECT_TRUE(fs::is_directory(save / "inside")) << c.name;
    }
  }
}

// The game's output into a pipe whose reader goes after ten bytes, as
// "engine 2>&1 | head -c 10" does: the lines after are dropped, and the game
// plays on to the map, saves its settings and game as it ends and ends with
// status 0, never killed by SIGPIPE (141) before its save.
TEST(Signals, AClosedOutputPipeLeavesTheGameToSaveAndEnd) {
  const fs::path home = TestHome() / "closed-pipe";
  const platform::RunOptions options = IdleOnTheMap(home);
  std::ofstream(home / "idle.play", std::ios::trunc) << "wait map/1\nframes 30\nquit\n";
  const fs::path save = PerUserFolder(home) / "Tester.cfge";
  const auto saved = fs::last_write_time(save);
  const closingpipe::Result r = closingpipe::Run(std::string(FW_GAME_DIR) + "/engine",
                                                 FW_GAME_DIR, options.environment, 10,
                                                 options.timeoutMs);
  ASSERT_TRUE(r.started);
  EXPECT_EQ(10u, r.read.size()) << r.read;
  ASSERT_FALSE(r.timedOut) << "the game did not end";
  EXPECT_EQ(0, r.signal) << "ended by a signal (" << SIGPIPE << " is SIGPIPE)";
  EXPECT_EQ(0, r.exitCode);
  EXPECT_TRUE(SettingsWrittenAtTheEnd(home));
  EXPECT_NE(saved, fs::last_write_time(save)) << "the game was not saved";
  EXPECT_EQ("1", Saved("Main", "Level", home));
}

}  // namespace
