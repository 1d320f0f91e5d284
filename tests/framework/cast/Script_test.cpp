// Tests of the delayed state machine: request rules, the lock, pausing and sub-scripts.
#include "framework/cast/Script.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/cast/CastDoubles.h"

namespace {

// Records every state whose work ran, with the frame time it ran at.
class RecordingScript : public Script {
 public:
  RecordingScript() : Script(nullptr) {}
  void DoState(int state) override {
    ran.push_back({state, now});
    if (onState) onState(state);
  }
  void DoScript(uint32_t t) override {
    now = t;
    Script::DoScript(t);
  }
  struct Run {
    int state;
    uint32_t time;
  };
  std::vector<Run> ran;
  uint32_t now = 0;
  std::function<void(int)> onState;
};

std::string Describe(const std::vector<RecordingScript::Run>& runs) {
  std::string s;
  for (const auto& r : runs) s += std::to_string(r.state) + "@" + std::to_string(r.time) + " ";
  return s;
}

TEST(ScriptTest, EntryStateRunsOnFirstTickOfAtLeastOneMs) {
  RecordingScript s;
  s.DoScript(0);
  EXPECT_TRUE(s.ran.empty()) << Describe(s.ran);
  s.DoScript(1);
  ASSERT_EQ(1u, s.ran.size());
  EXPECT_EQ(0, s.ran[0].state);
  EXPECT_EQ(-1, s.GetNextState());
}

// Each case: the frame time of the request, the requests made in that frame
// (state, delay), then the frames ticked and which work must have run.
struct RequestCase {
  const char* name;
  std::vector<std::pair<int, int>> requests;  // made at frame time 1000
  std::vector<uint32_t> frames;               // ticked afterwards
  std::string expectedRuns;                   // "state@time " list
  int expectedCurrent;
  int expectedPrev;
};

TEST(ScriptTest, RequestRules) {
  const std::vector<RequestCase> cases = {
      {"default delay runs next frame", {{5, 1}}, {1000, 1001}, "5@1001 ", 5, 0},
      {"delay reached exactly", {{5, 500}}, {1499, 1500, 1501}, "5@1500 ", 5, 0},
      {"later request replaces pending", {{5, 500}, {6, 100}}, {1099, 1100, 1600}, "6@1100 ", 6, 5},
      {"delay 0 cancels", {{5, 500}, {7, 0}}, {1500, 3000}, "", 7, 5},
      {"negative delay cancels", {{5, 1}, {8, -3}}, {1001, 5000}, "", 8, 5},
      {"state -1 requests current + 1", {{7, 0}, {-1, 1}}, {1001}, "8@1001 ", 8, 7},
      {"two no-delay requests in one frame", {{2, 1}, {3, 1}}, {1001, 1002}, "3@1001 ", 3, 2},
  };
  for (const auto& c : cases) {
    RecordingScript s;
    s.DoScript(1);  // state 0 runs
    s.ran.clear();
    s.DoScript(1000);
    for (auto [state, delay] : c.requests) s.ChangeState(state, delay);
    for (uint32_t f : c.frames) s.DoScript(f);
    EXPECT_EQ(c.expectedRuns, Describe(s.ran)) << c.name;
    EXPECT_EQ(c.expectedCurrent, s.GetState()) << c.name;
    EXPECT_EQ(c.expectedPrev, s.GetPrevState()) << c.name;
  }
}

TEST(ScriptTest, RequestIsCurrentAtOnceAndCountsFromItsFrame) {
  RecordingScript s;
  s.DoScript(1);
  s.DoScript(2000);
  s.ChangeState(4, 300);
  EXPECT_EQ(4, s.GetState());
  EXPECT_EQ(4, s.GetNextState());
  EXPECT_EQ(0, s.GetPrevState());
  // The request time is the frame's time, not when the next tick comes.
  s.DoScript(2299);
  EXPECT_TRUE(s.ran.size() == 1) << Describe(s.ran);
  s.DoScript(2300);
  EXPECT_EQ("0@1 4@2300 ", Describe(s.ran));
}

TEST(ScriptTest, LockIgnoresRequestsUntilThePendingWorkStarts) {
  RecordingScript s;
  s.DoScript(1);
  s.DoScript(100);
  s.ChangeState(3, 50);
  s.ChangeStateLock(true);
  s.ChangeState(9, 1);
  s.SameState();
  EXPECT_EQ(3, s.GetState());
  // The tick clears the lock just before the work: a request from inside it counts.
  s.onState = [&](int state) {
    if (state == 3) s.ChangeState(4);
  };
  s.DoScript(150);
  EXPECT_EQ(4, s.GetState());
  s.DoScript(151);
  EXPECT_EQ("0@1 3@150 4@151 ", Describe(s.ran));
}

TEST(ScriptTest, SetStateKeepsThePendingRequest) {
  RecordingScript s;
  s.DoScript(1);
  s.DoScript(10);
  s.ChangeState(12, 5);
  s.SetState(40);
  EXPECT_EQ(40, s.GetState());
  s.DoScript(15);
  EXPECT_EQ(12, s.GetState());
  EXPECT_EQ("0@1 12@15 ", Describe(s.ran));
}

TEST(ScriptTest, SameStateRunsTheCurrentWorkAgain) {
  RecordingScript s;
  s.DoScript(1);
  s.DoScript(10);
  s.ChangeState(2, 0);  // current but not run
  s.SameState(20);
  s.DoScript(29);
  s.DoScript(30);
  EXPECT_EQ("0@1 2@30 ", Describe(s.ran));
}

TEST(ScriptTest, PauseShiftsOnlyAPendingRequest) {
  RecordingScript s;
  s.DoScript(1);
  s.DoScript(1000);
  s.ChangeState(5, 500);
  s.DoScript(1100);
  // Paused from 1100 to 4100; the pause's length is told when it ends.
  s.AdjustPauseTime(3000);
  s.DoScript(4100);
  s.DoScript(4499);
  EXPECT_EQ(1u, s.ran.size()) << Describe(s.ran);
  s.DoScript(4500);
  EXPECT_EQ("0@1 5@4500 ", Describe(s.ran));
  // Nothing pending: nothing changes.
  s.AdjustPauseTime(3000);
  s.ChangeState(6);
  s.DoScript(4501);
  EXPECT_EQ("0@1 5@4500 6@4501 ", Describe(s.ran));
}

TEST(ScriptTest, TimeWrapsAsUnsigned) {
  RecordingScript s;
  s.DoScript(1);
  s.DoScript(0xFFFFFF00u);
  s.ChangeState(3, 0x200);
  s.DoScript(0x000000FFu);  // 0x1FF later
  EXPECT_EQ(1u, s.ran.size());
  s.DoScript(0x00000100u);
  ASSERT_EQ(2u, s.ran.size());
  EXPECT_EQ(3, s.ran[1].state);
}

TEST(ScriptTest, SubScriptIsTickedFirstAndSharesPausesAndKeys) {
  std::vector<std::string> order;
  RecordingScript sub, main;
  sub.onState = [&](int st) { order.push_back("sub" + std::to_string(st)); };
  main.onState = [&](int st) { order.push_back("main" + std::to_string(st)); };
  main.SetSubScript(&sub);
  main.DoScript(5);
  EXPECT_EQ((std::vector<std::string>{"sub0", "main0"}), order);
  sub.ChangeState(2, 100);
  main.AdjustPauseTime(50);
  main.DoScript(105);
  EXPECT_EQ(1u, sub.ran.size());
  main.DoScript(155);
  EXPECT_EQ(2u, sub.ran.size());
  EXPECT_FALSE(main.KeyDown(SDLK_a, KMOD_NONE, u'a', true));
  EXPECT_EQ(0, main.LoadMenuResources(true));
  main.SetSubScript(nullptr);
  EXPECT_EQ(nullptr, main.GetSubScript());
}

// Keys no member took reach the sub-script with all their values, down and
// up; the script's own answer stays false whatever the sub-script answers.
TEST(ScriptTest, KeysAreHandedToTheSubScript) {
  class KeyScript : public Script {
   public:
    KeyScript() : Script(nullptr) {}
    bool KeyDown(SDLKey key, SDLMod mod, uint16_t unicode, bool alpha) override {
      keys.push_back("down " + std::to_string(key) + " " + std::to_string(mod) + " " +
                     std::to_string(unicode) + " " + std::to_string(alpha));
      return true;
    }
    bool KeyUp(SDLKey key, SDLMod mod, uint16_t unicode, bool alpha) override {
      keys.push_back("up " + std::to_string(key) + " " + std::to_string(mod) + " " +
                     std::to_string(unicode) + " " + std::to_string(alpha));
      return true;
    }
    std::vector<std::string> keys;
  };
  KeyScript sub;
  Script main(nullptr);
  EXPECT_FALSE(main.KeyDown(SDLK_a, KMOD_NONE, u'a', true)) << "without a sub-script";
  main.SetSubScript(&sub);
  EXPECT_FALSE(main.KeyDown(SDLK_b, KMOD_LSHIFT, u'B', true));
  EXPECT_FALSE(main.KeyUp(SDLK_ESCAPE, KMOD_NONE, 27, false));
  EXPECT_EQ((std::vector<std::string>{"down 98 1 66 1", "up 27 0 27 0"}), sub.keys);
}

}  // namespace

namespace {

TEST(ScriptTest, ApplicationScriptServicesAreFoundThroughTheScript) {
  FakeAppScript app;
  Script* asScript = &app;
  AppScriptServices* services = AppScriptServicesOf(asScript);
  ASSERT_EQ(static_cast<AppScriptServices*>(&app), services);
  services->WaitOnThreads();
  EXPECT_EQ(1, app.waits);
  Script plain(nullptr);
  EXPECT_EQ(nullptr, AppScriptServicesOf(&plain));
  EXPECT_EQ(nullptr, AppScriptServicesOf(nullptr));
}

}  // namespace
