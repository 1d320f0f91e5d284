// Tests of the manager's input queue, hover, warp, key routing, timers, pause and the window/full-screen switch.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "framework/cast/AnimationManager.h"
#include "framework/cast/Cast.h"
#include "framework/cast/CastMemberCursor.h"
#include "framework/cast/CastMember.h"
#include "framework/cast/FrameDoubles.h"
#include "framework/cast/Listeners.h"
#include "framework/cast/Script.h"
#include "framework/core/SDL_VideoWrapper.h"
#include "framework/core/TickSource.h"
#include "framework/core/Timer.h"

namespace {

using Log = std::vector<std::string>;

// A member that notes the presses, releases, moves, hovers and keys it gets.
class Noting : public CastMember {
 public:
  // The area of 1000 x 1000 is far larger than the 160 x 120 screen, so a test point such as (400,
  // 300) lies on the member and (2000, 2000) lies off it.
  Noting(Cast* cast, Log* log) : CastMember(cast, 0, 0, 1), log_(log) {
    SetDimensions(1000, 1000);
    Show();
    AllowInput(true);
    AllowTracking(false);
  }
  bool MouseDown(int x, int y, int) override {
    GetCast()->Tracking(this);  // so that the release comes here
    return Note("down", x, y);
  }
  bool MouseUp(int x, int y, int) override { return Note("up", x, y); }
  // The one callback serves both crossings: entering is true when the pointer comes onto the
  // member and false when it goes, and the log tells them apart by word.
  bool MouseMove(int x, int y, bool entering) override {
    return Note(entering ? "enter" : "leave", x, y);
  }
  void OnMouseHover(int x, int y) override { Note("hover", x, y); }
  void OnMouseHoverEnded() override { log_->push_back("hoverEnd"); }
  // The result is the test's choice: false lets the manager pass the key on to the script, true
  // ends its way here. The character is logged beside the key because the manager may replace it.
  bool KeyDown(SDLKey key, SDLMod, unsigned short ch, bool) override {
    log_->push_back("member key " + std::to_string(key) + " " + std::to_string(ch));
    return takesKeys;
  }
  void DoState(int state) override { log_->push_back("member state " + std::to_string(state)); }
  bool takesKeys = false;

 private:
  // Returns true for every event, so presses, releases and moves count as handled by the member.
  bool Note(const char* what, int x, int y) {
    log_->push_back(std::string(what) + " " + std::to_string(x) + " " + std::to_string(y));
    return true;
  }
  Log* log_;
};

// Takes every key that gets this far, so a true result from the manager's KeyDown with an empty
// member log means the script answered.
class NotingScript : public Script {
 public:
  explicit NotingScript(Log* log) : Script(nullptr), log_(log) {}
  bool KeyDown(SDLKey key, SDLMod, uint16_t, bool) override {
    log_->push_back("script key " + std::to_string(key));
    return true;
  }
  void DoState(int state) override { log_->push_back("script state " + std::to_string(state)); }

 private:
  Log* log_;
};

// Answers the manager's questions from plain fields a test can change between frames, and counts
// the calls that would otherwise touch the real window or pointer.
class ScriptedFramework : public FakeFramework {
 public:
  bool HasInputFocus() override { return focus; }
  void IconifyWindow() override { ++iconified; }
  void ShowCursor() override { ++cursorShown; }
  CastMember* GetCursorMember() override { return cursor; }
  bool focus = true;
  CastMember* cursor = nullptr;
  int iconified = 0;
  int cursorShown = 0;
};

// Runs one manager with one member and one script, both writing to the same log, so a test can
// compare the order of calls across them.
class ManagerInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0);
    manager = std::make_unique<AnimationManager>(&fw, SurfacePtr(MakeSurface(160, 120)), false, true);
    member = new Noting(manager->GetCast(), &log);
    manager->SetScript(&script);
    Frame();  // the first frame runs state 0 of the script and the member
    log.clear();
  }
  void TearDown() override {
    // The manager goes before SDL is shut down, since it still holds an SDL surface.
    manager.reset();
    SDL_VideoWrapper::SDL_Quit();
  }
  // Moves the fake clock first, so DoIt sees the new time. Nothing is rendered here: a test of
  // something that happens in Render, such as the screen mode switch, has to call it itself.
  void Frame(uint32_t ms = 16) {
    clock.Advance(ms);
    manager->DoIt();
  }

  // The script is built with the address of the log, so the log is declared before it. Time stands
  // still except where a test or Frame advances it.
  ScopedFakeTicks clock{10000};
  ScriptedFramework fw;
  Log log;
  NotingScript script{&log};
  std::unique_ptr<AnimationManager> manager;
  Noting* member = nullptr;
};

TEST_F(ManagerInputTest, EventsWaitForTheNextFrameAndKeepTheirOrder) {
  manager->MouseDown(10, 20, 1);
  manager->MouseUp(11, 21, 1);
  manager->MouseDown(30, 40, 1);
  EXPECT_TRUE(log.empty()) << "nothing is dispatched while queueing";
  Frame();
  EXPECT_EQ((Log{"down 10 20", "up 11 21", "down 30 40"}), log);
  EXPECT_EQ(0u, manager->QueuedMouseEvents());
  // The last position is that of the last event dispatched, the press at (30, 40).
  EXPECT_EQ(30, manager->GetLastMouseX());

  log.clear();
  // With master input off, events are refused on arrival instead of being queued and dropped
  // later, so the queue is empty even before the frame.
  manager->SetMasterInput(false);
  manager->MouseDown(1, 1, 1);
  manager->JoystickButtonDown(0, 1);
  EXPECT_EQ(0u, manager->QueuedMouseEvents());
  Frame();
  EXPECT_TRUE(log.empty());
}

TEST_F(ManagerInputTest, WithoutFocusTheQueueIsDroppedAndAFadedSceneStaysBlocked) {
  fw.focus = false;
  manager->MouseDown(10, 10, 1);
  manager->MouseUp(10, 10, 1);
  Frame();
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(0u, manager->QueuedMouseEvents());
  EXPECT_FALSE(manager->IsInputBlocked()) << "a fully visible scene is not blocked";

  // Losing the focus alone left the fully visible scene unblocked; at alpha 100, below the full
  // 255, the same loss does block it.
  manager->SetMasterAlpha(100);
  manager->MouseDown(10, 10, 1);
  Frame();
  EXPECT_TRUE(manager->IsInputBlocked());
  fw.focus = true;
  // The block outlasts its cause by one frame: the first frame with focus still throws this press
  // away, and the press at (12, 12), queued after it, is the first to arrive.
  manager->MouseDown(10, 10, 1);
  Frame();
  EXPECT_TRUE(log.empty()) << "the frame after a blocked one is dropped too";
  manager->MouseDown(12, 12, 1);
  Frame();
  EXPECT_EQ((Log{"down 12 12"}), log);
}

TEST_F(ManagerInputTest, HoverComesOnceAfterASecondOfRestAndAMoveEndsIt) {
  manager->MouseMove(50, 60);
  Frame();
  log.clear();
  // The rest is counted from the frame that dispatched the move, not from the MouseMove call 16 ms
  // earlier: 500 + 499 = 999 ms is too soon, though 1015 ms have passed since the call, and one
  // more millisecond brings the hover.
  Frame(500);
  Frame(499);
  EXPECT_TRUE(log.empty()) << "999 ms after the last event";
  Frame(1);
  EXPECT_EQ((Log{"hover 50 60"}), log);
  Frame(2000);
  EXPECT_EQ(1u, log.size()) << "once";
  EXPECT_TRUE(manager->IsHoverActive());

  // Over the same member the hover goes on; off every member it ends.
  manager->MouseMove(55, 60);
  Frame();
  EXPECT_TRUE(manager->IsHoverActive());
  member->Hide();
  manager->MouseMove(2000, 2000);
  Frame();
  EXPECT_FALSE(manager->IsHoverActive());
  EXPECT_EQ("hoverEnd", log.back());
}

// A new screen under a resting pointer hovers in its turn: the cast switch
// ends the old screen's hover and the next resting frame hovers the new one.
TEST_F(ManagerInputTest, ACastSwitchUnderARestingPointerHoversTheNewScreen) {
  manager->MouseMove(50, 60);
  Frame();
  Frame(1000);
  ASSERT_EQ("hover 50 60", log.back());
  Log next;
  Cast screen(manager.get(), manager->GetFadeCanvas());
  new Noting(&screen, &next);
  manager->SetCast(&screen);
  // SetCast only asks for the switch; this frame carries it out and ends the old hover. The next
  // frame, 16 ms later, hovers the new screen without another second of rest.
  Frame();
  EXPECT_EQ("hoverEnd", log.back()) << "the old screen's hover ends with it";
  Frame();
  ASSERT_FALSE(next.empty());
  EXPECT_EQ("hover 50 60", next.front());
  EXPECT_EQ(1, std::count(next.begin(), next.end(), "hover 50 60"));
  // The screen is a local object, so the manager must be back on its own cast before it is
  // destroyed. The switch waits for a DoIt, hence the frame after it.
  manager->SetCast(manager->GetOwnCast());
  Frame();
}

// The clicks of a burst meant for the screen before never reach the next
// one: what was queued before a cast switch is dropped, and the new cast
// ignores presses in its first 350 ms.
TEST_F(ManagerInputTest, ACastSwitchDropsTheQueueAndTheNewScreenIgnoresItsFirstPresses) {
  Log next;
  Cast screen(manager.get(), manager->GetFadeCanvas());
  new Noting(&screen, &next);
  manager->SetCast(&screen);
  manager->MouseDown(10, 10, 1);  // queued before the switch
  manager->MouseUp(10, 10, 1);
  // Both logs are counted below, since a press queued before the switch must reach neither the old
  // screen nor the new one.
  const auto presses = [](const Log& l) { return std::count(l.begin(), l.end(), "down 10 10"); };
  Frame();
  EXPECT_EQ(0, presses(next) + presses(log)) << "the press queued for the screen before";
  for (uint32_t at : {100u, 330u}) {
    // The times count from SetCast. The switching frame already used 16 ms, so the first step is
    // 84 ms (to 100) and the second 230 ms (to 330). Frame(0) then dispatches the clicks without
    // moving the clock.
    Frame(at - (at == 100u ? 16u : 100u));
    manager->MouseDown(10, 10, 1);
    manager->MouseUp(10, 10, 1);
    Frame(0);
    EXPECT_EQ(0, presses(next)) << at << " ms after the switch";
  }
  // Brings the clock to 370 ms after SetCast, which is 354 ms after the frame that made the
  // switch, so the guard of 350 ms is over by either count.
  Frame(40);
  manager->MouseDown(10, 10, 1);
  Frame();
  EXPECT_EQ(1, presses(next)) << "past the guard time";
  manager->SetCast(manager->GetOwnCast());
  Frame();
}

TEST_F(ManagerInputTest, AWarpMovesPressesButNotMovesForTwoFrames) {
  // The first frame puts the press at the warp target (400, 300) but leaves the move at (20, 20);
  // the second still puts the release there. In the third frame a press keeps its own place, (10,
  // 10).
  manager->MouseWarped(400, 300);
  manager->MouseDown(10, 10, 1);
  manager->MouseMove(20, 20);
  Frame();
  manager->MouseUp(10, 10, 1);
  Frame();
  manager->MouseDown(10, 10, 1);
  Frame();
  EXPECT_EQ((Log{"down 400 300", "enter 20 20", "up 400 300", "down 10 10"}), log);
}

TEST_F(ManagerInputTest, KeysGoToTheCastThenTheScriptAndEscapeRefusesModifiers) {
  member->AllowKeystrokes(true);
  // Refused outright: the result is false and neither the member nor the script hears of the key.
  EXPECT_FALSE(manager->KeyDown(SDLK_ESCAPE, KMOD_LCTRL, 27));
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(manager->KeyDown(SDLK_ESCAPE, KMOD_NONE, 27));
  EXPECT_EQ((Log{"member key 27 27", "script key 27"}), log);
  log.clear();
  // Lock keys are no modifiers: with Num Lock and Caps Lock on, Escape still arrives.
  EXPECT_TRUE(manager->KeyDown(SDLK_ESCAPE, static_cast<SDLMod>(KMOD_NUM | KMOD_CAPS), 27));
  EXPECT_EQ((Log{"member key 27 27", "script key 27"}), log);
  log.clear();
  member->takesKeys = true;
  // Only the character is replaced: the key code stays 97 while 0x00E9 becomes 127. As the member
  // now takes the key, the script gets nothing.
  EXPECT_TRUE(manager->KeyDown(SDLK_a, KMOD_NONE, 0x00E9));
  EXPECT_EQ((Log{"member key 97 127"}), log) << "taken by the cast, passed as 127";
  log.clear();
  // The member would still take the key, so the script's entry proves that the cast was not asked
  // at all.
  manager->SetMasterInput(false);
  EXPECT_TRUE(manager->KeyDown(SDLK_a, KMOD_NONE, 'a'));
  EXPECT_EQ((Log{"script key 97"}), log) << "master input off skips the cast";
  // With the cast skipped and no script set, nobody is left to take the key and the result is
  // false.
  manager->SetScript(nullptr);
  EXPECT_FALSE(manager->KeyDown(SDLK_a, KMOD_NONE, 'a'));
}

// Letters, the space and the underscore pass. A digit is refused while either Shift is held, as
// the key then types another sign; Num Lock neither causes nor lifts that refusal, and Ctrl does
// not matter.
TEST(ManagerKeysTest, TranslateAndAlphaNumeric) {
  struct Case {
    unsigned short ch;
    int mod;
    bool alnum;
  } cases[] = {
      {' ', 0, true},          {'_', 0, true},          {'A', KMOD_LSHIFT, true},
      {'z', 0, true},          {'5', 0, true},          {'5', KMOD_LSHIFT, false},
      {'5', KMOD_RSHIFT, false}, {'5', KMOD_NUM, true},   {'5', KMOD_LSHIFT | KMOD_NUM, false},
      {'5', KMOD_LCTRL, true}, {'-', 0, false},         {0x00E9, 0, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.alnum, AnimationManager::AlphaNumeric(SDLK_UNKNOWN, static_cast<SDLMod>(c.mod), c.ch))
        << "character " << c.ch << " with modifiers " << c.mod;
  }
  EXPECT_EQ(127, AnimationManager::TranslateKey(SDLK_UNKNOWN, KMOD_NONE, 0x00E9));
  // The low byte of 0x0100 is 0, so this case fails if the character is cut to eight bits before
  // the test.
  EXPECT_EQ(127, AnimationManager::TranslateKey(SDLK_UNKNOWN, KMOD_NONE, 0x0100));
  EXPECT_EQ('q', AnimationManager::TranslateKey(SDLK_UNKNOWN, KMOD_NONE, 'q'));
}

// A timer whose detach wish the test sets; it notes its frames.
class NotingTimer : public Timer {
 public:
  NotingTimer(int id, Log* log) : Timer(nullptr, id, nullptr, nullptr), log_(log) {}
  void DoIt() override { log_->push_back("tick " + std::to_string(GetID())); }
  bool CanDetach() const override { return detach; }
  void Detached() override {
    // The wish is spent once it is granted, so a timer attached again would stay attached.
    detach = false;
    log_->push_back("detached " + std::to_string(GetID()));
  }
  bool detach = false;

 private:
  Log* log_;
};

TEST_F(ManagerInputTest, AttachedTimersTickAndLeaveOnePerFrame) {
  // The timers live on the stack and the manager holds their addresses, so both must have left its
  // list before the test ends; the last check confirms it.
  NotingTimer one(1, &log), two(2, &log);
  manager->AttachTimer(&one);
  manager->AttachTimer(&two);
  // Attaching a timer a second time adds no second entry, otherwise it would tick twice a frame.
  manager->AttachTimer(&one);
  EXPECT_EQ(2u, manager->GetTimers().size());
  Frame();
  EXPECT_EQ((Log{"tick 1", "tick 2"}), log);
  log.clear();
  // Both want to leave at once, but a frame lets one go: the first leaves without ticking, while
  // the second ticks once more and leaves in the next frame.
  one.detach = two.detach = true;
  Frame();
  EXPECT_EQ((Log{"detached 1", "tick 2"}), log);
  log.clear();
  Frame();
  EXPECT_EQ((Log{"detached 2"}), log);
  EXPECT_TRUE(manager->GetTimers().empty());
}

TEST_F(ManagerInputTest, PausingShiftsTheScriptAndTheMemberTimers) {
  // The script keeps running while paused; its pending request, and the
  // member's, count the pause out.
  script.ChangeState(5, 3000);
  member->ChangeState(7, 1000);
  Frame(500);
  // Pauses after 500 ms of running time. The two frames of 1000 ms that follow must not count
  // towards either request.
  manager->PauseMode(true, true);
  EXPECT_TRUE(manager->PauseMode());
  EXPECT_TRUE(manager->PauseButtonPressed());
  manager->PauseMode(true, false);
  EXPECT_FALSE(manager->PauseButtonPressed()) << "a second pause changes only the button flag";
  Frame(1000);
  EXPECT_EQ(1000u, manager->GetElapsedTimePaused());
  Frame(1000);
  manager->PauseMode(false, false);
  EXPECT_EQ(0u, manager->GetElapsedTimePaused());
  log.clear();
  Frame(400);  // 900 ms of running time since the requests
  EXPECT_TRUE(log.empty()) << "still waiting after the 2 s pause";
  // Running time is now 500 + 400 + 200 = 1100 ms, past the member's 1000. On the clock 3100 ms
  // have gone by, so without the shift the script's request for 3000 would show here too.
  Frame(200);
  EXPECT_EQ((Log{"member state 7"}), log);
  // Running time 2900 ms, still short of the script's 3000; the last 100 ms reach it exactly.
  Frame(1800);
  EXPECT_EQ(1u, log.size());
  Frame(100);
  EXPECT_EQ((Log{"member state 7", "script state 5"}), log);
}

TEST_F(ManagerInputTest, ScreenModeSwitchesAtTheEndOfRender) {
  manager->SetScreenMode(false);
  EXPECT_FALSE(manager->AboutToSetNewScreenMode()) << "the current mode is not asked for";
  // More video memory wanted than any driver reports: single buffering.
  manager->SetVideoMemoryThreshold(0xFFFFFFFFu);
  // The request is only noted: the manager stays in its window through DoIt, and Render makes the
  // switch.
  manager->SetScreenMode(true);
  EXPECT_TRUE(manager->AboutToSetNewScreenMode());
  EXPECT_FALSE(manager->IsFullScreen());
  Frame();
  manager->Render();
  EXPECT_FALSE(manager->AboutToSetNewScreenMode());
  EXPECT_TRUE(manager->IsFullScreen());
  ASSERT_NE(nullptr, manager->GetSurface());
  // The manager now paints on SDL's own video surface in place of the one it was built with.
  EXPECT_EQ(SDL_GetVideoSurface(), manager->GetSurface());
  EXPECT_NE(0u, manager->GetSurface()->flags & SDL_FULLSCREEN);
  // Too little video memory for page flipping, unless a wide-screen format
  // (sdl12-compat's desktop) forces it.
  EXPECT_EQ(SDL_VideoWrapper::IsWideScreen(), manager->GetDoubleBuffered());
  EXPECT_FALSE(SDL_VideoWrapper::IsDoubleBuffered() && !SDL_VideoWrapper::IsWideScreen());
  EXPECT_EQ(1, fw.cursorShown);

  // Back to a window; once deactivated in full screen the window is iconified first.
  manager->SetDeactivatedWhileFullScreen(true);
  manager->SetScreenMode(false);
  // The window is iconified as soon as the mode is asked for, before any Render.
  EXPECT_EQ(1, fw.iconified);
  Frame();
  manager->Render();
  EXPECT_FALSE(manager->IsFullScreen());
  EXPECT_EQ(0u, manager->GetSurface()->flags & SDL_FULLSCREEN);
}

TEST_F(ManagerInputTest, WideScreenSwitchKeepsTheCursorInsideThePicture) {
  // A 16:9 desktop kept at its own size ("stretchwidescreen" 0).
  SDL_VideoWrapper::ForceStretch(0);
  // Supplies a desktop size of 1280 x 720, so the test does not depend on the display it runs on.
  SDL_VideoWrapper::SetScreenSizeSource([](int* w, int* h) {
    *w = 1280;
    *h = 720;
  });
  CastMemberCursor cursor(nullptr, nullptr, FrPoint(0, 0), nullptr, FrPoint(0, 0), nullptr,
                          FrPoint(0, 0), 0, 0, 0, 0, 0, 0);
  fw.cursor = &cursor;
  manager->SetScreenMode(true);
  Frame();
  manager->Render();
  // Undone before the first ASSERT, which would leave the test early: the size source is shared
  // with later tests, and the framework must not keep the address of a local cursor.
  SDL_VideoWrapper::SetScreenSizeSource(nullptr);
  fw.cursor = nullptr;
  ASSERT_TRUE(SDL_VideoWrapper::IsWideScreen()) << "a 16:9 desktop keeps its size";
  EXPECT_TRUE(cursor.HasCursorRect());
}

TEST_F(ManagerInputTest, PadEventsReachTheCastAtTheCursorOffset) {
  class PadMember : public Noting {
   public:
    using Noting::Noting;
    bool OnJoystickButtonDown(int x, int y, int button) override {
      pads.push_back({x, y, button});
      return true;
    }
    std::vector<std::vector<int>> pads;
  };
  // The fixture's member covers the same area, so it is hidden to leave the events to the pad
  // member.
  member->Hide();
  auto* pad = new PadMember(manager->GetCast(), &log);
  manager->JoystickButtonDown(1, 3);
  manager->JoystickButtonDown(7, 3);  // no such pad: ignored
  Frame();
  // The numbers are x, y and button. No cursor member is set here, and the position arrives as (0,
  // 0); the pad's own number is not passed on.
  EXPECT_EQ((std::vector<std::vector<int>>{{0, 0, 3}}), pad->pads);
}

}  // namespace
