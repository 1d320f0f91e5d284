// The game's reader of its own keys of "game.cfg": each key's value and error line for texts that are wholly a number, leading digits, blanks, empty and out of range; a wrong text said once in a row; the count of games played.
#include "game/state/GameSettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "framework/core/ConfigFileGame.h"
#include "support/ConfigFixture.h"
#include "support/ErrorLines.h"

namespace {

class GameSettingsTest : public ConfigFixture {
 protected:
  // The error lines of what runs.
  std::vector<std::string> Errors(const std::function<void()>& run) {
    ErrorLines errors;
    run();
    return errors.Take();
  }
};

// Every number key the game reads is read whole, as the framework's are:
// leading digits followed by more are no number and read as the default
// (before, "start_at_cutscene=abc" read 0, not its default 2, and none of
// these keys said a word).
TEST_F(GameSettingsTest, EachKeyReadsAWholeNumberOrItsDefaultWithOneLine) {
  using S = GameSettings;
  const struct {
    const char* line;
    std::function<int(const GameSettings&)> value;
    int expected;
    const char* said;  // the error line's text, or null for none
  } cases[] = {
      {"start_at_cutscene=51", [](const S& s) { return s.StartAtCutscene(); }, 51, nullptr},
      {"start_at_cutscene=abc", [](const S& s) { return s.StartAtCutscene(); }, 2,
       "game.cfg: [game]start_at_cutscene=abc is not a number - 2 used"},
      {"start_at_cutscene=7x", [](const S& s) { return s.StartAtCutscene(); }, 2,
       "game.cfg: [game]start_at_cutscene=7x is not a number - 2 used"},
      {"start_at_cutscene= 7\t", [](const S& s) { return s.StartAtCutscene(); }, 7, nullptr},
      {"start_at_cutscene=", [](const S& s) { return s.StartAtCutscene(); }, 2,
       "game.cfg: [game]start_at_cutscene= is not a number - 2 used"},
      {"start_at_cutscene=99", [](const S& s) { return s.StartAtCutscene(); }, 52,
       "game.cfg: [game]start_at_cutscene=99 lies outside 0 to 52 - 52 used"},
      {"start_at_cutscene=-1", [](const S& s) { return s.StartAtCutscene(); }, 0,
       "game.cfg: [game]start_at_cutscene=-1 lies outside 0 to 52 - 0 used"},
      {"map_debugging=1", [](const S& s) { return s.MapDebugging(); }, 1, nullptr},
      {"map_debugging=1x", [](const S& s) { return s.MapDebugging(); }, 0,
       "game.cfg: [game]map_debugging=1x is not a number - 0 used"},
      {"clue_debugging=yes", [](const S& s) { return s.ClueDebugging(); }, 0,
       "game.cfg: [game]clue_debugging=yes is not a number - 0 used"},
      {"clue_debugging=2", [](const S& s) { return s.ClueDebugging(); }, 1, nullptr},
      {"show_name_and_set=1;", [](const S& s) { return s.ShowNameAndSet(); }, 0,
       "game.cfg: [game]show_name_and_set=1; is not a number - 0 used"},
      {"show_name_and_set= 1 ", [](const S& s) { return s.ShowNameAndSet(); }, 1, nullptr},
      {"cutscene_debugging=on", [](const S& s) { return s.CutsceneDebugging(); }, 0,
       "game.cfg: [game]cutscene_debugging=on is not a number - 0 used"},
      {"cutscene_debugging=0.0", [](const S& s) { return s.CutsceneDebugging(); }, 0, nullptr},
      {"gamesplayed=12", [](const S& s) { return s.GamesPlayed(); }, 12, nullptr},
      {"gamesplayed=12abc", [](const S& s) { return s.GamesPlayed(); }, 0,
       "game.cfg: [game]gamesplayed=12abc is not a number - 0 used"},
      {"gamesplayed=-3", [](const S& s) { return s.GamesPlayed(); }, 0,
       "game.cfg: [game]gamesplayed=-3 lies outside 0 to 999999999 - 0 used"},
      {"quib_hack=777", [](const S& s) { return s.QuibHack(); }, 777, nullptr},
      {"quib_hack=7q7", [](const S& s) { return s.QuibHack(); }, 0,
       "game.cfg: [game]quib_hack=7q7 is not a number - 0 used"},
      // The audio buffer: the framework's bounded size, 4096 when missing.
      {"", [](const S& s) { return s.AudioBufferSize(); }, 4096, nullptr},
      {"audiobuffersize=2048", [](const S& s) { return s.AudioBufferSize(); }, 2048, nullptr},
      {"audiobuffersize=1j24", [](const S& s) { return s.AudioBufferSize(); }, 1024,
       "game.cfg: [game]audiobuffersize=1j24 is not a number - 1024 used"},
  };
  for (const auto& c : cases) {
    WriteProgramFile("game.cfg", std::string("[game]\r\n") + c.line + "\r\n");
    int value = -1;
    const std::vector<std::string> errors = Errors([&] {
      ConfigFileGame file;
      value = c.value(GameSettings(&file));
    });
    EXPECT_EQ(c.expected, value) << c.line;
    EXPECT_TRUE(ErrorLines::NoneOrOneHolding(errors, c.said)) << c.line;
  }
}

// A key read every search or key press says its wrong text once, and a new
// wrong text (or the same one after a number) once again; so is a number
// outside its range.
TEST_F(GameSettingsTest, AWrongTextIsSaidOnceInARow) {
  WriteProgramFile("game.cfg", "[game]\r\nshow_name_and_set=x\r\n");
  ConfigFileGame file;
  const GameSettings settings(&file);
  // The lines of reading it times times; each read is off.
  auto reads = [&](int times) {
    return Errors([&] {
      for (int i = 0; i < times; ++i) EXPECT_FALSE(settings.ShowNameAndSet());
    }).size();
  };
  EXPECT_EQ(1u, reads(3));
  file.Write(u"game", u"show_name_and_set", u"y");
  EXPECT_EQ(1u, reads(2));
  file.Write(u"game", u"show_name_and_set", u"1");
  EXPECT_TRUE(Errors([&] { EXPECT_TRUE(settings.ShowNameAndSet()); }).empty());
  file.Write(u"game", u"show_name_and_set", u"y");
  EXPECT_EQ(1u, reads(2)) << "wrong again after a number: said again";
  // A number outside its range, the same way.
  file.Write(u"game", u"start_at_cutscene", u"99");
  EXPECT_EQ(1u, Errors([&] {
              for (int i = 0; i < 3; ++i) EXPECT_EQ(52, settings.StartAtCutscene());
            }).size());
}

// Each game started is counted and written at once; a damaged count starts
// again from its default, and the count stays at its end.
TEST_F(GameSettingsTest, CountGamePlayedWritesTheNextCount) {
  const struct {
    const char* count;
    int next;
  } cases[] = {{"", 1}, {"5", 6}, {"5x", 1}, {"999999999", 999999999}, {"4000000000", 999999999}};
  for (const auto& c : cases) {
    std::filesystem::remove(user_ + "game.cfg");
    WriteProgramFile("game.cfg", std::string("[game]\r\ngamesplayed=") + c.count + "\r\n");
    ConfigFileGame file;
    EXPECT_EQ(c.next, GameSettings(&file).CountGamePlayed()) << c.count;
    const std::string written = "gamesplayed=" + std::to_string(c.next) + "\r\n";
    EXPECT_NE(std::string::npos, ReadUserFile("game.cfg").find(written))
        << c.count << ": " << ReadUserFile("game.cfg");
  }
  EXPECT_EQ(0, GameSettings(nullptr).CountGamePlayed()) << "no settings, nothing written";
}

}  // namespace
