// The demo game played through by the scripted player: the real program, driven by SDL input events, from a new player and a new game through every level, search, mini-game and case page to the final page and back to the menu, with a second start that resumes the saved game.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "framework/core/ConfigFile.h"
#include "main/PlayThroughScripts.h"
#include "support/GameRun.h"

namespace {

using namespace gamerun;
using namespace playthrough;

TEST(PlayThrough, TheDemoGameIsPlayedToItsEndAndASecondStartResumesIt) {
  ConfigFile::TurnEncryption(true);
  // The player's own settings skip the splash's set times (the
  // damaged-configuration runs and the engine tests play the splash; here
  // it would only be waited out).
  WriteSettings(TestHome(), {"splashbypass=1"});
  const GameRun first = Play("first", FirstStart(true));
  ASSERT_FALSE(first.timedOut) << Tail(first.output);
  ASSERT_EQ(0, first.exitCode) << first.failure << Tail(first.errors, 20) << Tail(first.output);
  EXPECT_EQ("", MissingInOrder(first.states, kFirstStates))
      << Joined(first.states);
  EXPECT_EQ(std::vector<std::string>{}, BadLines(first.errors + first.output));
  // Saved on the second level's map, its searches still open.
  EXPECT_EQ("2", Saved("Main", "Level"));
  EXPECT_EQ("1", Saved("Main", "LevelState"));
  EXPECT_EQ("2", Saved("SearchLocations", "Count"));
  EXPECT_EQ("4", Saved("Journal", "Count")) << "both levels' records";

  const GameRun second = Play("second", SecondStart(true));
  ASSERT_FALSE(second.timedOut) << Tail(second.output);
  ASSERT_EQ(0, second.exitCode) << second.failure << Tail(second.errors, 20) << Tail(second.output);
  EXPECT_EQ("", MissingInOrder(second.states, kSecondStates))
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
