// The scripted player: the lines it refuses, and the SDL events, waits, failures and ends it produces against a scripted world.
#include "game/play/PlayScript.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// A world whose state and targets the test sets; it counts what the player
// asked of it. A target's identity stays the same whatever stands behind
// the name, as a member made after the last one went may take its address.
class FakeWorld : public PlayWorld {
 public:
  std::string state = "start";
  std::map<std::string, std::pair<int, int>> targets;
  std::vector<std::string> shots, failures;
  int quits = 0;

  std::string State() override { return state; }
  bool Locate(const std::string& target, int* x, int* y, const void** identity) override {
    auto it = targets.find(target);
    if (it == targets.end()) return false;
    *x = it->second.first;
    *y = it->second.second;
    *identity = &identities_[target];
    return true;
  }
  bool Screenshot(const std::string& path) override {
    shots.push_back(path);
    return true;
  }
  void Fail(const std::string& message) override { failures.push_back(message); }
  void Quit() override { ++quits; }
  void NextFrameTime(int ms) override { frameTimes.push_back(ms); }
  bool ExtraClickPoint(uint32_t pick, int* x, int* y) override {
    if (!extraClicks) return false;
    *x = 500 + static_cast<int>(pick % 100);
    *y = 400;
    return true;
  }
  std::string LayoutFaults() override { return layoutFaults; }
  bool WorkUnderWay() override { return working; }
  std::vector<int> frameTimes;
  bool working = false;
  bool extraClicks = false;
  std::string layoutFaults;

 private:
  std::map<std::string, char> identities_;
};

class PlayScriptTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(0, SDL_Init(SDL_INIT_VIDEO)); }
  void TearDown() override { SDL_Quit(); }

  std::unique_ptr<PlayScript> Make(const std::string& text) {
    std::string error;
    auto script = PlayScript::FromText(text, &world, &error);
    EXPECT_NE(nullptr, script) << error;
    return script;
  }
  // The events SDL holds now, in order, as short words.
  std::vector<std::string> Drain() {
    SDL_PumpEvents();
    std::vector<std::string> seen;
    SDL_Event e;
    while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_ALLEVENTS) > 0) {
      switch (e.type) {
        case SDL_MOUSEMOTION:
          seen.push_back("move " + std::to_string(e.motion.x) + "," + std::to_string(e.motion.y));
          break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
          seen.push_back(std::string(e.type == SDL_MOUSEBUTTONDOWN ? "down " : "up ") +
                         std::to_string(e.button.x) + "," + std::to_string(e.button.y));
          break;
        case SDL_KEYDOWN:
          seen.push_back("key " + std::to_string(e.key.keysym.sym) + "/" +
                         std::to_string(e.key.keysym.unicode));
          break;
        case SDL_KEYUP:
          break;
        default:
          break;
      }
    }
    return seen;
  }
  std::vector<std::string> Frames(PlayScript* script, int n) {
    std::vector<std::string> all;
    for (int i = 0; i < n; ++i) {
      script->Frame();
      for (const std::string& e : Drain()) all.push_back(e);
    }
    return all;
  }

  FakeWorld world;
};

TEST_F(PlayScriptTest, RefusesLinesItDoesNotUnderstand) {
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"jump 1 2", "line 1: unknown step \"jump\""},
      {"wait", "line 1: wrong number of arguments"},
      {"wait map ten", "line 1: the frame limit is no number"},
      {"# fine\nclick 10", "line 2: a click takes X Y or @TARGET"},
      {"click 1 2 3", "line 1: wrong number of arguments"},
      {"clickwhile search item", "line 1: clickwhile takes STATE @TARGET"},
      {"clickuntil menu", "line 1: wrong number of arguments"},
      {"frames -3", "line 1: the frame count is no number"},
      {"key f13", "line 1: unknown key \"f13\""},
      {"quit now", "line 1: wrong number of arguments"},
      {"waitfor map", "line 1: waitfor takes @TARGET"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(nullptr, PlayScript::FromText(c.text, &world, &error)) << c.text;
    EXPECT_EQ(c.error, error) << c.text;
  }
  std::string error;
  auto script = PlayScript::FromText("\n  # only comments\n\r\nwait menu  # the menu\n",
                                     &world, &error);
  ASSERT_NE(nullptr, script) << error;
  ASSERT_EQ(1u, script->GetSteps().size());
  EXPECT_EQ(4, script->GetSteps()[0].line);
  EXPECT_EQ((std::vector<std::string>{"menu"}), script->GetSteps()[0].args);
  EXPECT_EQ(nullptr, PlayScript::FromFile("/nonexistent/play.txt", &world));
}

TEST_F(PlayScriptTest, AClickWaitsForItsStateAndTargetThenMovesPressesAndReleases) {
  auto script = Make("wait map\nwaitfor @map.next\nclick @map.next\nclick 5 6\n");
  EXPECT_EQ(std::vector<std::string>{}, Frames(script.get(), 10)) << "no event before the state";
  world.state = "map/1";
  EXPECT_EQ(std::vector<std::string>{}, Frames(script.get(), 10)) << "no event before the target";
  world.targets["map.next"] = {120, 340};
  EXPECT_EQ((std::vector<std::string>{"move 120,340", "down 120,340", "up 120,340",
                                      "move 5,6", "down 5,6", "up 5,6"}),
            Frames(script.get(), 30));
  EXPECT_TRUE(script->Finished());
  EXPECT_FALSE(script->Failed());
  EXPECT_TRUE(world.failures.empty());
}

TEST_F(PlayScriptTest, KeysCarryTheirCharacters) {
  auto script = Make("type Ab1\nkey return\nkey escape\n");
  EXPECT_EQ((std::vector<std::string>{"key 97/65", "key 98/98", "key 49/49", "key 13/13",
                                      "key 27/27"}),
            Frames(script.get(), 3));
}

TEST_F(PlayScriptTest, ClickwhileClicksEachNewTargetUntilTheStateChanges) {
  auto script = Make("clickwhile search @search.item\nshot one.bmp\nquit\n");
  world.state = "search/1";
  world.targets["search.item"] = {10, 20};
  std::vector<std::string> events = Frames(script.get(), 40);
  EXPECT_EQ(3u, events.size()) << "the same target is not clicked again at once";
  world.targets.clear();
  world.targets["search.item"] = {30, 40};
  events = Frames(script.get(), 40);
  ASSERT_EQ(3u, events.size());
  EXPECT_EQ("down 30,40", events[1]);
  world.state = "search/1/result:1";
  Frames(script.get(), 5);
  EXPECT_TRUE(world.shots.empty()) << "a longer state still starts with the step's";
  world.state = "map/1";
  Frames(script.get(), 5);
  EXPECT_EQ(std::vector<std::string>{"one.bmp"}, world.shots);
  EXPECT_EQ(1, world.quits);
  EXPECT_TRUE(script->Finished());
}

// With jitter: frame times of 1 to 120 ms, late clicks that still land on
// their targets, extra clicks only where the world offers them and never
// inside one of the script's clicks, the same draws for the same seed, and
// a failure that names the seed.
TEST_F(PlayScriptTest, JitterDrawsEverythingFromItsSeed) {
  world.state = "search/1";
  world.extraClicks = true;
  const char* text = "click 10 20\nclick 30 40\nclick 50 60\nwait never 100\n";
  auto run = [&](uint32_t seed) {
    world.frameTimes.clear();
    world.failures.clear();
    auto script = Make(text);
    script->SetJitter(seed);
    return Frames(script.get(), 400);
  };
  const std::vector<std::string> first = run(7);
  ASSERT_EQ(400u, world.frameTimes.size());
  EXPECT_GE(*std::min_element(world.frameTimes.begin(), world.frameTimes.end()), 1);
  EXPECT_LE(*std::max_element(world.frameTimes.begin(), world.frameTimes.end()), 120);
  EXPECT_GT(*std::max_element(world.frameTimes.begin(), world.frameTimes.end()), 60)
      << "the times spread";
  // The script's clicks, each move, press and release in turn; the extra
  // clicks (at x 500 and more) between them.
  std::vector<std::string> own;
  int extra = 0;
  for (size_t i = 0; i < first.size(); ++i) {
    const std::string& e = first[i];
    const int x = std::atoi(e.c_str() + e.find(' ') + 1);
    if (x >= 500) {
      ++extra;
      continue;
    }
    own.push_back(e);
  }
  EXPECT_EQ((std::vector<std::string>{"move 10,20", "down 10,20", "up 10,20", "move 30,40",
                                      "down 30,40", "up 30,40", "move 50,60", "down 50,60",
                                      "up 50,60"}),
            own);
  EXPECT_GT(extra, 0) << "extra clicks came";
  EXPECT_EQ(0, extra % 3) << "each a move, a press and a release";
  for (size_t i = 0; i + 2 < first.size(); ++i) {
    if (first[i].rfind("move ", 0) != 0) continue;
    EXPECT_EQ("down" + first[i].substr(4), first[i + 1]) << "nothing comes inside a click";
    EXPECT_EQ("up" + first[i].substr(4), first[i + 2]) << "nothing comes inside a click";
  }
  ASSERT_EQ(1u, world.failures.size());
  EXPECT_NE(std::string::npos, world.failures[0].find("jitter seed 7 (FW_PLAY_JITTER=7"))
      << world.failures[0];
  const std::vector<int> times = world.frameTimes;
  EXPECT_EQ(first, run(7)) << "the same seed, the same run";
  EXPECT_EQ(times, world.frameTimes);
  EXPECT_NE(first, run(8)) << "another seed, another run";
}

// An extra click belongs to the state it was aimed in: when the state
// changes after its move, or after its press, the rest is dropped (a press
// made is let go) so that nothing lands on the next screen, and a line
// waiting for the new state ends in that frame, however briefly it lasts.
TEST_F(PlayScriptTest, AnExtraClickIsDroppedWhenTheStateChanges) {
  for (int pressed : {0, 1}) {
    world.state = "cutscene/1";
    world.extraClicks = true;
    world.failures.clear();
    auto script = Make("wait map/1 100000\nwait never 5\n");
    script->SetJitter(3);
    std::vector<std::string> events;
    for (int i = 0; i < 2000 && events.empty(); ++i) events = Frames(script.get(), 1);
    ASSERT_EQ(1u, events.size()) << "an extra click's move";
    ASSERT_EQ(0u, events[0].rfind("move 5", 0)) << events[0];
    const std::string at = events[0].substr(4);
    if (pressed) {
      ASSERT_EQ(std::vector<std::string>{"down" + at}, Frames(script.get(), 1));
    }
    world.state = "map/1";
    events = Frames(script.get(), 1);
    EXPECT_EQ(pressed ? std::vector<std::string>{"up" + at} : std::vector<std::string>{}, events)
        << (pressed ? "the press is let go, no more" : "no press on the next screen");
    // The next screen comes at once: only a wait that ended in that frame
    // goes on to the next line, whose wait then runs out.
    world.extraClicks = false;
    world.state = "search/2";
    EXPECT_EQ(std::vector<std::string>{}, Frames(script.get(), 20));
    ASSERT_EQ(1u, world.failures.size()) << "pressed " << pressed;
    EXPECT_NE(std::string::npos, world.failures[0].find("line 2")) << world.failures[0];
  }
}

TEST_F(PlayScriptTest, WaitsAndExpectationsThatFailEndTheScriptOnce) {
  auto waiting = Make("wait map 5\nquit\n");
  Frames(waiting.get(), 20);
  ASSERT_EQ(1u, world.failures.size());
  EXPECT_NE(std::string::npos, world.failures[0].find("line 1 (wait map 5): waited 5 frames"))
      << world.failures[0];
  EXPECT_NE(std::string::npos, world.failures[0].find("the state is \"start\""));
  EXPECT_TRUE(waiting->Failed());
  EXPECT_EQ(0, world.quits) << "the steps after a failure do not run";

  world.failures.clear();
  auto expecting = Make("expect menu\nquit\n");
  Frames(expecting.get(), 3);
  EXPECT_EQ(1u, world.failures.size());
  EXPECT_EQ(0, world.quits);
}

// Frames in which the game waits for its threads' work do not count
// against a wait's limit, whatever the kind of wait; that work is bounded
// by real time instead, so a hung thread still ends the script.
TEST_F(PlayScriptTest, FramesSpentOnTheGamesThreadsDoNotCountAgainstAWait) {
  for (const char* line : {"wait map 5", "waitfor @never 5"}) {
    SCOPED_TRACE(line);
    world.failures.clear();
    world.working = true;
    auto script = Make(std::string(line) + "\nquit\n");
    Frames(script.get(), 50);
    EXPECT_TRUE(world.failures.empty()) << "50 frames of loading: " << world.failures[0];
    world.working = false;
    Frames(script.get(), 5);
    EXPECT_TRUE(world.failures.empty()) << "5 frames of its own";
    Frames(script.get(), 1);
    ASSERT_EQ(1u, world.failures.size()) << "the sixth frame of its own is past the limit";
    EXPECT_NE(std::string::npos, world.failures[0].find("waited 5 frames")) << world.failures[0];
  }

  world.failures.clear();
  world.working = true;
  auto hung = Make("wait map 5\nquit\n");
  hung->SetMostWorkWaitMs(30);
  const auto start = std::chrono::steady_clock::now();
  while (world.failures.empty() &&
         std::chrono::steady_clock::now() - start < std::chrono::seconds(60))
    Frames(hung.get(), 1);
  ASSERT_EQ(1u, world.failures.size()) << "the real-time bound ends a wait on hung threads";
  EXPECT_NE(std::string::npos, world.failures[0].find("loading work took over 30 ms"))
      << world.failures[0];
  EXPECT_EQ(0, world.quits);
}

// A failed line is printed on standard output as well as logged: what the
// check found, where, and the state, so that a run's output alone says why
// it ended.
TEST_F(PlayScriptTest, AFailedCheckPrintsWhatItFoundAndTheStateOnStandardOutput) {
  world.state = "match/1/result:3";
  world.layoutFaults = "text \"Well done\" of dialog Result at (300,240 90x14) is covered by "
                       "MatchingResult at (375,270 200x50) (20 of 45 points)";
  auto script = Make("frames 1\nchecktexts\nquit\n");
  ::testing::internal::CaptureStdout();
  Frames(script.get(), 5);
  const std::string out = ::testing::internal::GetCapturedStdout();
  ASSERT_EQ(1u, world.failures.size());
  const std::string said = "play: failed: Play script line 2 (checktexts): the screen shows texts "
                           "wrongly:\n" + world.layoutFaults + "; the state is \"match/1/result:3\"";
  EXPECT_NE(std::string::npos, out.find(said)) << out;
  EXPECT_EQ(0, world.quits);

  world.failures.clear();
  world.layoutFaults.clear();
  auto fine = Make("checktexts\n");
  ::testing::internal::CaptureStdout();
  Frames(fine.get(), 3);
  const std::string quiet = ::testing::internal::GetCapturedStdout();
  EXPECT_TRUE(world.failures.empty());
  EXPECT_EQ(std::string::npos, quiet.find("failed")) << quiet;
}

}  // namespace
