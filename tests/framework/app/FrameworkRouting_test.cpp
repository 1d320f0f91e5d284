// Tests of the frame driver and input routing against recording managers.
#include <gtest/gtest.h>

#include <memory>

#include "framework/cast/CastMember.h"
#include "framework/app/Framework.h"
#include "framework/app/FrameworkDoubles.h"

namespace {

// Two distinct addresses stand in for casts. They may be compared but never dereferenced, as no
// Cast lives there.
int castA, castB;
Cast* const kMainCast = reinterpret_cast<Cast*>(&castA);
Cast* const kOtherCast = reinterpret_cast<Cast*>(&castB);

// A framework with a main manager on kMainCast and three secondaries:
// "on" (hosted on the main cast, active), "idle" (on the main cast, host
// inactive) and "away" (hosted on another cast).
class Routing : public testing::Test {
 protected:
  void SetUp() override {
    app = std::make_unique<Framework>();
    // Handed over to the application object and not deleted here, unlike the secondaries, which
    // the fixture owns.
    main = new FakeManager("main", &log);
    main->cast = kMainCast;
    app->SetMainAnimationManager(main);
    on = Secondary("on", kMainCast, true);
    idle = Secondary("idle", kMainCast, false);
    away = Secondary("away", kOtherCast, true);
    // Drops whatever the set-up calls logged, so each test starts with an empty log.
    log.clear();
  }
  // The application goes first, while the secondaries it points to and the shared log still exist.
  void TearDown() override { app.reset(); }

  FakeManager* Secondary(const char* name, Cast* hostCast, bool active) {
    owned.push_back(std::make_unique<FakeManager>(name, &log));
    FakeManager* m = owned.back().get();
    m->hosted = true;
    m->hostCast = hostCast;
    m->hostActive = active;
    // The registration order, on, idle, away, is the order in which the expected logs list them.
    app->RegisterSecondaryAnimationManager(m, true);
    return m;
  }

  std::vector<std::string> log;
  std::vector<std::unique_ptr<FakeManager>> owned;
  std::unique_ptr<Framework> app;
  FakeManager* main = nullptr;
  FakeManager* on = nullptr;
  FakeManager* idle = nullptr;
  FakeManager* away = nullptr;
};

using Log = std::vector<std::string>;

TEST_F(Routing, FrameStepsSecondariesOnTheCurrentCastAndDrawsOnlyActiveOnes) {
  app->DoIt();
  // "away" sits on another cast and is not stepped. "idle" is stepped but not drawn, as its host
  // is inactive. Both undrawn managers get EndCycle instead, and main comes last in each round.
  const Log expected = {"on.DoIt",   "idle.DoIt",     "main.DoIt",     "on.Render",
                        "idle.EndCycle", "away.EndCycle", "main.Render"};
  EXPECT_EQ(expected, log);
}

TEST_F(Routing, AListChangeDuringTheFrameEndsTheSecondaryWalks) {
  FakeManager extra("extra", &log);
  // Registering from inside a step changes the list being walked. The walk stops there, so "idle"
  // is not stepped and no secondary is drawn, while main still runs in full.
  on->onDoIt = [&] { app->RegisterSecondaryAnimationManager(&extra, true); };
  app->DoIt();
  const Log expected = {"on.DoIt", "main.DoIt", "main.Render"};
  EXPECT_EQ(expected, log);
  // "extra" is a local and dies before TearDown, so it must leave the application's list first.
  app->RegisterSecondaryAnimationManager(&extra, false);
}

TEST_F(Routing, RegisteringKeepsOneEntryAndRemovesTheFirst) {
  // A second registration of a listed manager adds no entry: the count stays 3.
  app->RegisterSecondaryAnimationManager(on, true);
  EXPECT_EQ(3u, app->GetSecondaryManagers().size());
  app->RegisterSecondaryAnimationManager(on, false);
  ASSERT_EQ(2u, app->GetSecondaryManagers().size());
  EXPECT_EQ(idle, app->GetSecondaryManagers()[0]);
}

TEST_F(Routing, KeysGoToAllowedSecondariesThenMain) {
  app->OnKeyDown(SDLK_a, KMOD_NONE, 'a');
  app->OnKeyUp(SDLK_a, KMOD_NONE, 'a');
  const Log expected = {"on.KeyDown 97", "main.KeyDown 97", "on.KeyUp 97", "main.KeyUp 97"};
  EXPECT_EQ(expected, log);
}

TEST_F(Routing, AltF4QuitsWithZeroAndReachesNoManager) {
  Application::quit = false;
  // Starts at 5 so that the 0 checked below must have been written by the key handler.
  Application::quitCode = 5;
  app->OnKeyDown(SDLK_F4, KMOD_LALT, 0);
  EXPECT_TRUE(Application::quit);
  EXPECT_EQ(0, Application::quitCode);
  EXPECT_TRUE(log.empty());
  // A process-wide flag; left set, it would carry over into later tests.
  Application::quit = false;
}

TEST_F(Routing, AfterABlurTheFirstDeleteIsSwallowed) {
  app->OnInputBlur();
  log.clear();
  // This first Delete reaches nobody and also ends the state, so the second one passes.
  app->OnKeyDown(SDLK_DELETE, KMOD_NONE, 127);
  EXPECT_TRUE(log.empty());
  app->OnKeyDown(SDLK_DELETE, KMOD_NONE, 127);
  EXPECT_EQ(Log({"on.KeyDown 127", "main.KeyDown 127"}), log);
  // Another key first clears the state.
  app->OnInputBlur();
  log.clear();
  app->OnKeyDown(SDLK_b, KMOD_NONE, 'b');
  app->OnKeyDown(SDLK_DELETE, KMOD_NONE, 127);
  EXPECT_EQ(Log({"on.KeyDown 98", "main.KeyDown 98", "on.KeyDown 127", "main.KeyDown 127"}), log);
}

TEST_F(Routing, ButtonsCarryTheirNumbersAndAModalDialogKeepsSecondariesOut) {
  app->OnLButtonDown(10, 20);
  app->OnMButtonUp(10, 20);
  app->OnRButtonDown(10, 20);
  // Buttons are numbered 1 left, 2 middle and 3 right, for presses and releases alike.
  EXPECT_EQ(Log({"on.Down 10 20 1", "main.Down 10 20 1", "on.Up 10 20 2", "main.Up 10 20 2",
                 "on.Down 10 20 3", "main.Down 10 20 3"}),
            log);
  log.clear();
  main->modal = true;
  app->OnLButtonDown(10, 20);
  app->OnLButtonUp(10, 20);
  EXPECT_EQ(Log({"main.Down 10 20 1", "main.Up 10 20 1"}), log);
}

TEST_F(Routing, PadClickAtTheOriginLandsAtTheCursor) {
  // The click at 0,0 takes on this member's position, 123,45.
  app->SetCursorMember(new CastMember(nullptr, 123, 45, 0));
  app->OnLButtonDown(0, 0);
  EXPECT_EQ(Log({"on.Down 123 45 1", "main.Down 123 45 1"}), log);
}

TEST_F(Routing, PadEventsGoToTheMainManagerOnly) {
  app->OnJoystickButtonDown(0, 4);
  app->OnJoystickButtonUp(0, 4);
  app->OnJoystickMove(0, 1, 0, 5, 5);
  app->OnJoystickTrigger(0, 1, 3, 4);
  // "on" receives keys and mouse input in the same situation, yet no pad events.
  EXPECT_EQ(Log({"main.PadDown 4", "main.PadUp 4", "main.PadMove", "main.Trigger"}), log);
}

TEST_F(Routing, MotionMovesOrDrags) {
  app->OnMouseMove(5, 6, 0, 0, false, false, false, false);
  // The second flag is what turns the motion into a drag; the others stay false in both calls.
  app->OnMouseMove(7, 8, 0, 0, false, true, false, false);
  EXPECT_EQ(Log({"on.Move 5 6", "main.Move 5 6", "on.Drag 7 8", "main.Drag 7 8"}), log);
}

TEST_F(Routing, ForceMousePositionTellsEverySecondaryThenMain) {
  app->ForceMousePosition(3, 4);
  // Unlike ordinary mouse input, this also reaches "idle" and "away".
  EXPECT_EQ(Log({"on.Warped 3 4", "idle.Warped 3 4", "away.Warped 3 4", "main.Warped 3 4"}), log);
}

TEST_F(Routing, FocusStopsAndStartsTheClocksOfRunningManagers) {
  app->OnInputBlur();
  EXPECT_FALSE(app->HasInputFocus());
  EXPECT_TRUE(main->time.Stopped());
  EXPECT_TRUE(on->time.Stopped());
  EXPECT_FALSE(idle->time.Stopped());  // not allowed to run: untouched
  app->OnInputFocus();
  EXPECT_TRUE(app->HasInputFocus());
  EXPECT_FALSE(main->time.Stopped());
  EXPECT_FALSE(on->time.Stopped());
}

TEST_F(Routing, MinimizeStopsTheMainClockOnlyWithAScript) {
  app->OnMinimize();
  // Without a script the main clock keeps running, while the clock of the active secondary stops.
  EXPECT_FALSE(main->time.Stopped());
  EXPECT_TRUE(on->time.Stopped());
  main->script = true;
  app->OnMinimize();
  EXPECT_TRUE(main->time.Stopped());
  app->OnRestore();
  EXPECT_FALSE(main->time.Stopped());
  EXPECT_EQ("main.RepaintFull", log.back());
}

TEST(FrameworkJoystick, PadValuesBecomeCursorOffsets) {
  Framework app;
  // Thousands are cut towards zero, so 2999 gives 2, and the Y axis is reversed. Without a cursor
  // member the offset itself is returned.
  EXPECT_EQ(2, app.JoystickXToMouseX(2999));
  EXPECT_EQ(-2, app.JoystickYToMouseY(2999));
  app.SetCursorMember(new CastMember(nullptr, 100, 50, 0));
  // With a cursor the offset is added to its position: -3500 gives -3, so 100 - 3 = 97 and, with Y
  // reversed, 50 + 3 = 53.
  EXPECT_EQ(97, app.JoystickXToMouseX(-3500));
  EXPECT_EQ(53, app.JoystickYToMouseY(-3500));
}

}  // namespace
