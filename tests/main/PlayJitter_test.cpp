// The demo game played by the scripted player with seeded jitter (random frame times, clicks that come late, extra clicks on whatever takes clicks): sixteen seeds of a short play (a search won and a cut-scene before match the flyer, a search lost on the clock, a cut-scene before unshred the flyer and the game's end) and the whole play-through, each run ending where its script says; and a script or a seed the program cannot use.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/core/ConfigFile.h"
#include "main/PlayThroughScripts.h"
#include "support/GameRun.h"

namespace {

using namespace gamerun;
using namespace playthrough;

// A short play from a saved game of the player "Tester", whom the
// "demo_player" setting chooses and starts at once (no splash).
struct ShortPlay {
  const char* name;
  const char* save;
  const char* script;
  std::vector<std::string> states;  // in this order, others between
  // [section] key of the saved game after the run, and its value.
  const char* savedSection;
  const char* savedKey;
  const char* savedValue;
};

const std::vector<ShortPlay>& Plays() {
  static const std::vector<ShortPlay> plays = {
      // The first level's last search won, the level's closing case pages,
      // match the flyer won, and the second level's opening pages.
      {"search-and-match",
       "[Main]\nDonations=0\nTime=900\nHints=3\nLevel=1\nLevelState=1\n"
       "[FoundPets]\nCount=1\nPet0=whiskers\n"
       "[SearchLocations]\nCount=1\nLoc0=Harbour,1\n"
       "[Journal]\nCount=2\nRecord0=level1_start\nRecord1=level1_harbour\n",
       "wait map/1\n"
       "click @map.next\n"
       "wait search/1\n"
       "clickuntil search/1/result @search.item\n"
       "expect search/1/result:1\n"
       "click @dialog.1\n"
       "clickuntil match/1 @case.continue\n"
       "wait match/1/dialog\n"
       "click @dialog.1\n"
       "clickuntil match/1/result @match.cage\n"
       "expect match/1/result:3\n"
       "click @dialog.1\n"
       "clickuntil map/2 @case.continue\n"
       "quit\n",
       {"map/1", "search/1", "search/1/result:1", "case/1", "match/1", "match/1/result:3",
        "case/2", "map/2"},
       "Main", "Level", "2"},
      // The market with two seconds left on the level clock: found items
      // are collected (the bell 650 ms after its click) while the clock runs
      // out, and the search stays lost; its OK plays the level again.
      {"search-lost",
       "[Main]\nDonations=0\nTime=2\nHints=3\nLevel=2\nLevelState=1\n"
       "[FoundPets]\nCount=0\n"
       "[SearchLocations]\nCount=1\nLoc0=Market,1\n"
       "[Journal]\nCount=2\nRecord0=level2_start\nRecord1=level2_market\n",
       "wait map/2\n"
       "click @map.next\n"
       "wait search/2\n"
       "clickuntil search/2/result @search.item\n"
       "expect search/2/result:2\n"
       "click @dialog.1\n"
       "wait map/2\n"
       "quit\n",
       {"map/2", "search/2", "search/2/result:2", "map/2"},
       "SearchLocations", "Count", "2"},
      // The second level's closing case page, unshred the flyer won, and
      // the game's last pages back to the menu.
      {"unshred-and-end",
       "[Main]\nDonations=100\nTime=600\nHints=3\nLevel=2\nLevelState=2\n"
       "[FoundPets]\nCount=1\nPet0=pepper\n"
       "[SearchLocations]\nCount=0\n"
       "[Journal]\nCount=2\nRecord0=level2_start\nRecord1=level2_market\n",
       "clickuntil unshred/2 @case.continue\n"
       "wait unshred/2/dialog\n"
       "click @dialog.1\n"
       "clickuntil unshred/2/result @unshred.strip\n"
       "expect unshred/2/result:5\n"
       "click @dialog.1\n"
       "clickuntil case/-1 @case.continue\n"
       "clickuntil menu @case.continue\n"
       "expect menu\n"
       "quit\n",
       {"case/2", "unshred/2", "unshred/2/result:5", "case/-1", "menu"},
       "Main", "Level", "0"},
  };
  return plays;
}

// How to play a failed run again by hand.
std::string Replay(uint32_t seed, const fs::path& home, const std::string& name) {
  return "\nplay it again: FW_PLAY_JITTER=" + std::to_string(seed) + " FW_PLAY_SCRIPT=" +
         (home / "playruns" / (name + ".play")).string() + " with XDG_DATA_HOME=" +
         (home / "data").string() + " (the per-user folder as the run left it)\n";
}

class JitteredPlay : public ::testing::TestWithParam<uint32_t> {};

TEST_P(JitteredPlay, EveryShortPlayEndsWhereItsScriptSays) {
  const uint32_t seed = GetParam();
  ConfigFile::TurnEncryption(true);
  for (const ShortPlay& play : Plays()) {
    const fs::path home = TestHome() / ("seed" + std::to_string(seed) + "-" + play.name);
    WriteSettings(home, {"demo_player=Tester", "splashbypass=1"});
    WriteSave(home, play.save);
    const GameRun run =
        Play(play.name, play.script, home, {"FW_PLAY_JITTER=" + std::to_string(seed)});
    const std::string where = std::string(play.name) + ", seed " + std::to_string(seed) +
                              Replay(seed, home, play.name);
    ASSERT_FALSE(run.timedOut) << where << Tail(run.output);
    EXPECT_NE(std::string::npos, run.output.find("play: jitter seed " + std::to_string(seed)))
        << where;
    EXPECT_EQ(0, run.exitCode) << where << run.failure << Tail(run.errors, 20) << Tail(run.output);
    EXPECT_EQ("", MissingInOrder(run.states, play.states)) << where << Joined(run.states);
    EXPECT_EQ(std::vector<std::string>{}, BadLines(run.errors + run.output)) << where;
    EXPECT_EQ(play.savedValue, Saved(play.savedSection, play.savedKey, home))
        << where << "[" << play.savedSection << "] " << play.savedKey;
  }
}

INSTANTIATE_TEST_SUITE_P(Seeds, JitteredPlay, ::testing::Range(1u, 17u));

// The play-through of the play-through test, with jitter.
TEST(JitteredPlayThrough, TheDemoGameIsPlayedToItsEndAndResumed) {
  const uint32_t seed = 41;
  ConfigFile::TurnEncryption(true);
  const fs::path home = TestHome() / "playthrough";
  WriteSettings(home, {});
  const std::vector<std::string> jitter = {"FW_PLAY_JITTER=" + std::to_string(seed)};
  const struct {
    const char* name;
    std::string script;
    const std::vector<std::string>& states;
    const char* level;
  } starts[] = {{"first", FirstStart(false), kFirstStates, "2"},
                {"second", SecondStart(false), kSecondStates, "0"}};
  for (const auto& start : starts) {
    const GameRun run = Play(start.name, start.script, home, jitter);
    const std::string where = std::string(start.name) + " start" + Replay(seed, home, start.name);
    ASSERT_FALSE(run.timedOut) << where << Tail(run.output);
    ASSERT_EQ(0, run.exitCode) << where << run.failure << Tail(run.errors, 20) << Tail(run.output);
    EXPECT_EQ("", MissingInOrder(run.states, start.states)) << where << Joined(run.states);
    EXPECT_EQ(std::vector<std::string>{}, BadLines(run.errors + run.output)) << where;
    EXPECT_EQ(start.level, Saved("Main", "Level", home)) << where;
  }
}

// A play script that cannot be read, or a seed that is no number, ends the
// run at once with the scripted player's failure code.
TEST(ScriptedPlayer, AScriptOrASeedItCannotUseEndsTheRunWithCodeThree) {
  const fs::path home = TestHome() / "unusable";
  WriteSettings(home, {"splashbypass=1"});
  const struct {
    const char* name;
    const char* script;  // null: a file that is not there
    const char* seed;
    const char* says;
  } cases[] = {
      {"missing", nullptr, "", "could not be read"},
      {"not-understood", "jump 1 2\n", "", "unknown step"},
      {"bad-seed", "quit\n", "seven", "is no seed"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> environment;
    if (*c.seed != '\0') environment.push_back(std::string("FW_PLAY_JITTER=") + c.seed);
    const GameRun run = Play(c.name, c.script != nullptr ? c.script : "", home, environment);
    EXPECT_FALSE(run.timedOut) << c.name;
    EXPECT_EQ(3, run.exitCode) << c.name << Tail(run.errors, 20);
    EXPECT_NE(std::string::npos, (run.errors + run.output).find(c.says))
        << c.name << Tail(run.errors, 20);
  }
}

}  // namespace
