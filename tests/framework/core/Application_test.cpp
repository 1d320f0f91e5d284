// Tests of the main loop: drain order, kept motion, pads, idle timing and quit codes.
#include "framework/core/Application.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "framework/core/EventHandler.h"
#include "framework/core/ImeHandler.h"
#include "framework/core/TickSource.h"
#include "platform/GamePad.h"
#include "support/TestMouse.h"

namespace {

// Ends one pass of the drain in the scripted queue.
constexpr Uint8 kPassEnd = 255;

// Events still to be delivered, shared by the tests and ScriptedPoll. It outlives each test, so
// the fixture empties it before and after; what a run leaves here shows where the drain stopped.
std::deque<SDL_Event> g_queue;

// Replaces SDL's event polling: 1 with the next event, 0 when nothing is waiting. A kPassEnd
// marker is removed and reported as 0, so {end, Key} gives one empty pass and then a pass with the
// key. Once the queue is empty, each further pass is empty too.
int ScriptedPoll(SDL_Event* event) {
  if (g_queue.empty()) return 0;
  SDL_Event e = g_queue.front();
  g_queue.pop_front();
  if (e.type == kPassEnd) return 0;
  *event = e;
  return 1;
}

using testmouse::ButtonEvent;
using testmouse::MotionEvent;
// The event is zeroed first, so the modifiers and the unicode value are 0 unless a test sets them.
SDL_Event Key(SDLKey sym) {
  SDL_Event e{};
  e.key.type = SDL_KEYDOWN;
  e.key.keysym.sym = sym;
  return e;
}
SDL_Event Typed(Uint8 type) {
  SDL_Event e{};
  e.type = type;
  return e;
}

// Records every handler call of interest and quits after a number of frames.
class LoopApp : public EventHandler {
 public:
  std::vector<std::string> log;
  // Counted down by DoIt, which quits with code 0 when it reaches 0; with the default of 1 the
  // first frame is the last.
  int framesToRun = 1;
  bool initResult = true;
  int initQuitCode = 0;  // set during OnInit when not 0
  // When set, DoIt moves this clock on by frameMs in each frame; when null, frames take no time.
  FakeTickSource* clock = nullptr;
  unsigned frameMs = 0;

  bool OnInit(int argc, char** argv) override {
    EventHandler::OnInit(argc, argv);
    log.push_back("init");
    // Set after the base class has run its own start-up, so that this code is the one the loop
    // finds.
    if (initQuitCode != 0) quitCode = initQuitCode;
    return initResult;
  }
  void OnExit() override {
    log.push_back("exit");
    EventHandler::OnExit();
  }
  // Overriding one OnIdle hides the base class's other overloads, hence the using declaration
  // below.
  void OnIdle(unsigned ms) override { log.push_back("idle " + std::to_string(ms)); }
  using EventHandler::OnIdle;
  void DoIt() override {
    log.push_back("doit");
    // The clock moves at the end of a frame's work, so the next idle pass sees the time this frame
    // took.
    if (clock != nullptr) clock->Advance(frameMs);
    if (--framesToRun <= 0) Quit(0);
  }
  void OnKeyDown(SDLKey sym, SDLMod, unsigned short) override {
    log.push_back("key " + std::to_string(static_cast<int>(sym)));
  }
  void OnMouseMove(unsigned short x, unsigned short y, short, short, bool, bool, bool,
                   bool fromPad) override {
    log.push_back("move " + std::to_string(x) + "," + std::to_string(y) + (fromPad ? " pad" : ""));
  }
  void OnLButtonDown(unsigned short x, unsigned short y) override {
    log.push_back("ldown " + std::to_string(x) + "," + std::to_string(y));
  }
  void OnJoystickButtonDown(unsigned char pad, unsigned char button) override {
    log.push_back("pad " + std::to_string(pad) + " down " + std::to_string(button));
  }
};

// Hands out scripted pad events: pass number -> pad index -> button codes.
class ScriptedPads : public Application::PadSource {
 public:
  // Passes count from 1, since Poll raises the count before it looks here: script[1][0] is what
  // pad 0 sends in the first pass.
  std::map<int, std::map<int, std::vector<int>>> script;
  std::vector<int> polled;
  int pass = 0;
  void Poll(Application&, int index, JoystickEventList& list) override {
    // Index 0 marks a new pass, which relies on the loop polling the pads in order from 0.
    if (index == 0) ++pass;
    polled.push_back(index);
    for (int button : script[pass][index]) {
      list.push_back(MakeJoystickEvent(JOYEVENT_BUTTONDOWN, index, button, 1, 0, 0));
    }
  }
};

// The event source, pad source, input method and idle time are static in Application, so each test
// installs its own and removes them afterwards. The pads member dies with the fixture and must not
// stay registered.
class ApplicationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_queue.clear();
    Application::idleTime = 0;
    Application::SetEventSource(ScriptedPoll);
    Application::SetPadSource(&pads);
  }
  void TearDown() override {
    Application::SetEventSource(nullptr);
    Application::SetPadSource(nullptr);
    Application::SetIme(nullptr);
    g_queue.clear();
  }
  ScriptedPads pads;
};

// With no pass end in the queue, one pass drains all four events. Motions 1,1 and 2,2 are replaced
// by 3,3, which is delivered after the click and the pads although the click came before it. No
// idle call is made, because events arrived.
TEST_F(ApplicationTest, ThreeMotionsAndAClick) {
  LoopApp app;
  g_queue = {MotionEvent(1, 1), MotionEvent(2, 2), ButtonEvent(SDL_MOUSEBUTTONDOWN, 5, 6, 1),
             MotionEvent(3, 3)};
  pads.script[1][0] = {127};
  EXPECT_EQ(0, Application::Execute(0, nullptr));
  // The click during the drain, the pad events, then only the last motion.
  EXPECT_EQ((std::vector<std::string>{"init", "ldown 5,6", "pad 0 down 127", "move 3,3", "doit",
                                      "exit"}),
            app.log);
  EXPECT_EQ((std::vector<int>{0, 1, 2, 3}), pads.polled);
}

// Five frames are allowed but none runs, so it is the quit event that ends the loop. The motion
// kept from before it is dropped, and the click and the second key after it stay in the queue,
// which makes the 2 counted at the end.
TEST_F(ApplicationTest, QuitEventEndsTheDrainAndLeavesTheRestQueued) {
  LoopApp app;
  app.framesToRun = 5;
  g_queue = {MotionEvent(9, 9), Key(SDLK_a), Typed(SDL_QUIT),
             ButtonEvent(SDL_MOUSEBUTTONDOWN, 1, 1, 1), Key(SDLK_b)};
  pads.script[1][2] = {141};
  EXPECT_EQ(0, Application::Execute(0, nullptr));
  // No motion, no idle, no frame; pads still polled and dispatched; one exit.
  EXPECT_EQ((std::vector<std::string>{"init", "key 97", "pad 2 down 141", "exit"}), app.log);
  EXPECT_EQ((std::vector<int>{0, 1, 2, 3}), pads.polled);
  EXPECT_EQ(2u, g_queue.size());
}

// Unlike a quit event, Quit called from a handler does not cut the drain short: key 98 is still
// handled after key 97 asked to quit. The kept motion and the frame are skipped, and the code 7
// becomes the result.
TEST_F(ApplicationTest, QuitFromAHandlerFinishesTheDrainAndThePads) {
  struct QuitOnKey : LoopApp {
    void OnKeyDown(SDLKey sym, SDLMod mod, unsigned short u) override {
      LoopApp::OnKeyDown(sym, mod, u);
      Quit(7);
    }
  } app;
  g_queue = {Key(SDLK_a), Key(SDLK_b), MotionEvent(4, 4)};
  pads.script[1][3] = {127};
  EXPECT_EQ(7, Application::Execute(0, nullptr));
  EXPECT_EQ((std::vector<std::string>{"init", "key 97", "key 98", "pad 3 down 127", "exit"}), app.log);
}

// Idle time is measured from the first empty pass, here at 5000, so three empty passes with 16 ms
// frames report 0, 16 and 32. The fourth pass has a key and no idle call, and it ends the idle
// period: the next two passes report 0 and 16 again. That makes the six frames.
TEST_F(ApplicationTest, IdleTimeCountsFromTheFirstIdlePass) {
  ScopedFakeTicks ticks(5000);
  LoopApp app;
  app.clock = &ticks.clock();
  app.frameMs = 16;
  app.framesToRun = 6;
  SDL_Event end = Typed(kPassEnd);
  g_queue = {end, end, end, Key(SDLK_a), end, end, end};
  Application::idleTime = 0;
  EXPECT_EQ(0, Application::Execute(0, nullptr));
  EXPECT_EQ((std::vector<std::string>{"init", "idle 0", "doit", "idle 16", "doit", "idle 32", "doit",
                                      "key 97", "doit", "idle 0", "doit", "idle 16", "doit", "exit"}),
            app.log);
}

TEST_F(ApplicationTest, InputMethodIsCheckedOncePerPassAndCanConsumeKeys) {
  struct CountingIme : ImeHandler {
    int checks = 0;
    bool consume = true;
    // A result of 0 consumes the key, so the application's handler is not called; 1 lets it
    // through.
    int OnKeyDown(SDLKey, SDLMod, Uint16) override { return consume ? 0 : 1; }
    void ImeCheck() override { ++checks; }
  } ime;
  Application::SetIme(&ime);
  LoopApp app;
  app.framesToRun = 2;
  SDL_Event end = Typed(kPassEnd);
  g_queue = {Key(SDLK_a), end, end};
  EXPECT_EQ(0, Application::Execute(0, nullptr));
  // Two passes, two checks, whether or not a pass had events. The consumed key is not logged, yet
  // its pass still counts as busy: the first idle call comes in the second pass.
  EXPECT_EQ(2, ime.checks);
  EXPECT_EQ((std::vector<std::string>{"init", "doit", "idle 0", "doit", "exit"}), app.log);
  ime.consume = false;
  SDL_Event key = Key(SDLK_c);
  app.log.clear();
  // Sent straight to the application, outside the loop, to show that the same input method now
  // lets the key through.
  app.OnEvent(&key);
  EXPECT_EQ((std::vector<std::string>{"key 99"}), app.log);
}

TEST_F(ApplicationTest, QuitCodes) {
  // No application object.
  EXPECT_EQ(nullptr, Application::GetApplication());
  EXPECT_EQ(-3, Application::Execute(0, nullptr));
  EXPECT_EQ(-3, Application::GetQuitCode());

  {  // OnInit fails: OnExit runs, -4.
    LoopApp app;
    app.initResult = false;
    EXPECT_EQ(-4, Application::Execute(0, nullptr));
    EXPECT_EQ(-4, Application::GetQuitCode());
    EXPECT_EQ((std::vector<std::string>{"init", "exit"}), app.log);
  }
  {  // OnInit fails after start-up set its own negative code: it stays.
    LoopApp app;
    app.initResult = false;
    app.initQuitCode = -6;
    // The two values differ here: Execute reports the failed start-up as -4, while the stored quit
    // code keeps the more specific -6.
    EXPECT_EQ(-4, Application::Execute(0, nullptr));
    EXPECT_EQ(-6, Application::GetQuitCode());
  }
  {  // A second application object: -2, and it becomes the current one.
    LoopApp first;
    // The -6 left by the block above is gone, as constructing an application starts again from 0.
    EXPECT_EQ(0, Application::GetQuitCode());
    LoopApp second;
    EXPECT_EQ(&second, Application::GetApplication());
    EXPECT_TRUE(Application::IsQuitting());
    EXPECT_EQ(-2, Application::GetQuitCode());
    // The loop is skipped; OnInit and OnExit still run.
    EXPECT_EQ(-2, Application::Execute(0, nullptr));
    EXPECT_EQ((std::vector<std::string>{"init", "exit"}), second.log);
    EXPECT_TRUE(first.log.empty());
  }
  // Once both objects are destroyed no current application remains, so the next block can create
  // one without the -2.
  EXPECT_EQ(nullptr, Application::GetApplication());
  {  // Quit's code is the result.
    struct QuitFive : LoopApp {
      void DoIt() override { Quit(5); }
    } app;
    EXPECT_EQ(5, Application::Execute(0, nullptr));
    EXPECT_EQ(5, Application::GetQuitCode());
  }
}

// The driver name must be in place before the application is constructed, because the constructor
// starts SDL: it is already quitting with -1 before Execute is called. OnInit and OnExit still
// run, but no frame does.
TEST_F(ApplicationTest, SdlFailureSkipsTheLoop) {
  const char* old = getenv("SDL_VIDEODRIVER");
  // Copied, because the pointer from getenv may no longer be valid after setenv.
  std::string saved = old ? old : "";
  setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
  {
    LoopApp app;
    EXPECT_TRUE(Application::IsQuitting());
    EXPECT_EQ(-1, Application::GetQuitCode());
    EXPECT_EQ(-1, Application::Execute(0, nullptr));
    EXPECT_EQ((std::vector<std::string>{"init", "exit"}), app.log);
  }
  setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
}

// Without a display and without a chosen video driver the application does
// not let SDL pick a text-mode or off-screen driver: it stops with -1 and
// says why. A chosen driver (the tests' dummy one) runs.
TEST_F(ApplicationTest, WithoutADisplayOrAChosenDriverItStopsSayingWhy) {
  const char* names[] = {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"};
  std::map<std::string, std::string> saved;
  for (const char* name : names) {
    if (const char* v = getenv(name)) saved[name] = v;
    unsetenv(name);
  }
  std::vector<std::string> errors;
  // The sink holds a reference to the local vector, so it has to be removed before the test
  // returns.
  Debug::SetErrorSink([&errors](const std::string& line) { errors.push_back(line); });
  {
    LoopApp app;
    EXPECT_TRUE(Application::IsQuitting());
    EXPECT_EQ(-1, Application::GetQuitCode());
    EXPECT_EQ(0u, SDL_WasInit(SDL_INIT_VIDEO)) << "SDL was not started";
    EXPECT_EQ(-1, Application::Execute(0, nullptr));
  }
  ASSERT_FALSE(errors.empty());
  EXPECT_NE(std::string::npos, errors[0].find("No display")) << errors[0];
  EXPECT_NE(std::string::npos, errors[0].find("SDL_VIDEODRIVER")) << errors[0];
  // Emptied so that the check after the second run sees only what the dummy driver's run reported.
  errors.clear();
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  {
    LoopApp app;
    EXPECT_FALSE(Application::IsQuitting());
  }
  Debug::SetErrorSink(nullptr);
  // The message is evaluated only when the check fails, so front() is not called on an empty
  // vector.
  EXPECT_TRUE(errors.empty()) << errors.front();
  for (const char* name : names) {
    unsetenv(name);
    // A variable that was not set before stays unset instead of becoming an empty string.
    if (saved.count(name)) setenv(name, saved[name].c_str(), 1);
  }
}

// A pad back end with one pad connected at index 1.
class OnePadBackend : public platform::GamePadBackend {
 public:
  bool Bind() override { return true; }
  void Enable(bool) override {}
  // A result of 0 means connected, so only index 1 counts as a pad.
  long GetState(int index, platform::GamePadState* state) override {
    if (index != 1) return platform::kGamePadNotConnected;
    state->packet = 1;
    return 0;
  }
  long SetVibration(int, uint16_t, uint16_t) override { return 0; }
};

// Pads become available in OnInit and go away in OnExit; before and after, even the connected
// index 1 gives null. In between, GetJoystick answers null for unconnected pads and for
// out-of-range indexes, down to INT32_MIN. GetJoystickObject ignores the connection: slot 0 exists
// without a pad, while 4 is past the last slot.
TEST_F(ApplicationTest, GetJoystickOnlyForConnectedPadsInRange) {
  OnePadBackend backend;
  platform::SetGamePads(&backend);
  {
    LoopApp app;
    for (int index : {-1, 0, 1, 3, 4}) EXPECT_EQ(nullptr, Application::GetJoystick(index)) << index;
    ASSERT_TRUE(app.OnInit(0, nullptr));
    EXPECT_NE(nullptr, Application::GetJoystick(1));
    EXPECT_EQ(1, Application::GetJoystick(1)->GetID());
    for (int index : {-1, 0, 2, 3, 4, 100, INT32_MIN}) {
      EXPECT_EQ(nullptr, Application::GetJoystick(index)) << "index " << index;
    }
    EXPECT_NE(nullptr, Application::GetJoystickObject(0));
    EXPECT_EQ(nullptr, Application::GetJoystickObject(4));
    app.OnExit();
    EXPECT_EQ(nullptr, Application::GetJoystick(1));
  }
  // The back end is a local object, so it is detached before it goes out of scope, after the
  // application that used it.
  platform::SetGamePads(nullptr);
}

TEST_F(ApplicationTest, ShippedPadsAreDisconnectedAndSendNothing) {
  // Removes the scripted pads that SetUp installed, so the loop falls back to its own pad polling.
  // The fake clock is not handed to the application and stands still, so both idle calls report 0.
  Application::SetPadSource(nullptr);
  ScopedFakeTicks ticks;
  LoopApp app;
  app.framesToRun = 2;
  EXPECT_EQ(0, Application::Execute(0, nullptr));
  EXPECT_EQ((std::vector<std::string>{"init", "idle 0", "doit", "idle 0", "doit", "exit"}), app.log);
}

// Dialog shadows need both switches. With the general one off they are reported as off although
// their own switch is still on; with only their own off, the general shadows stay.
TEST_F(ApplicationTest, DropShadowSwitches) {
  Application::AllowDropShadows(true);
  Application::AllowDialogDropShadows(true);
  EXPECT_TRUE(Application::DialogDropShadowsAllowed());
  Application::AllowDropShadows(false);
  EXPECT_FALSE(Application::DropShadowsAllowed());
  EXPECT_FALSE(Application::DialogDropShadowsAllowed());
  Application::AllowDropShadows(true);
  Application::AllowDialogDropShadows(false);
  EXPECT_TRUE(Application::DropShadowsAllowed());
  EXPECT_FALSE(Application::DialogDropShadowsAllowed());
  // The switches are static, so both are left on for the tests that follow.
  Application::AllowDialogDropShadows(true);
}

TEST_F(ApplicationTest, SeedIsTheTickCountAtConstruction) {
  // The fake clock must be installed before the application is constructed, as the seed is read
  // from it at that moment.
  ScopedFakeTicks ticks(123456);
  LoopApp app;
  EXPECT_EQ(123456u, app.GetSeed());
}

}  // namespace
