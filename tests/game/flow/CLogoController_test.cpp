// Tests of the menu logo on a real application object: the four pictures and their places, the round of darkening, flashlight, brightening and a random wait on a fixed generator, then the bright logo alone for a game; and the demo's flashlight sweep, which stays on its logo.
#include "game/flow/CLogoController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "framework/app/Framework.h"
#include "framework/cast/AnimationManager.h"
#include "framework/cast/Cast.h"
#include "framework/cast/CastMemberImage.h"
#include "framework/core/ConfigFile.h"
#include "framework/core/TickSource.h"
#include "framework/media/ImageResources.h"
#include "support/ConfigFixture.h"
#include "support/GameFixture.h"

namespace {

// Drives the menu logo frame by frame on a fake clock and checks the order, timing and visibility
// of its states. Recorded notes each state as it is entered, together with what the previous state
// left on the screen, and the tests compare that trace with the expected round. LogoTest works on
// small pictures and configuration files it writes itself, whereas DemoLogoTest uses the assembled
// game folder to check the real flashlight sweep. In both fixtures the files or the program folder
// must be in place before the framework starts, and the framework exits before the base fixture is
// torn down.
struct Step {
  int state;
  uint32_t at;
};

// The states run, by name, in order.
std::string Trace(const std::vector<Step>& steps) {
  // The separator goes before each name but the first, so two steps read "Darken Flashlight" with
  // no space at the end to upset a comparison.
  std::string out;
  for (const Step& step : steps)
    out += (out.empty() ? "" : " ") + statenames::Name(kLogoStateNames, step.state);
  return out;
}

// The controller with a record of the states it ran and when.
class Recorded : public CLogoController {
 public:
  Recorded(Cast* cast, ConfigFile* menu, FakeTickSource* clock)
      : CLogoController(cast, menu), clock_(clock) {}
  // Records first and runs the real state last. What is sampled here is therefore the outcome of
  // the state before, not of the one being entered.
  void DoState(int state) override {
    steps.push_back({state, clock_->Now()});
    if (state == LogoStateFlashlight) darkAt2 = GetDark()->IsVisible() && GetRestore()->IsVisible();
    // By now the fade-out should be over, which the test sees as 0. The initial -1 shows that this
    // state was never reached.
    if (state == LogoStateFlashlight) brightAt2 = GetBright()->GetAlpha();
    // The step was pushed just above, so a size of 1 means the Darken that starts the test. Only a
    // later Darken follows a wait, and only then do the hidden pictures tell anything.
    if (state == LogoStateDarken && !steps.empty() && steps.size() > 1)
      hiddenInWait = !GetDark()->IsVisible() && !GetRestore()->IsVisible();
    CLogoController::DoState(state);
  }
  std::vector<Step> steps;
  bool darkAt2 = false;
  int brightAt2 = -1;
  bool hiddenInWait = false;

 private:
  FakeTickSource* clock_;
};

class LogoTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    for (const char* name : {"dark", "bright", "flashlight", "restore"})
      WritePicture(std::string("images/logo_") + name + ".png", 40, 20, 200, 200, 200);
    WriteProgramFile("cfg/images.cfg",
                     "[images]\nlogo_dark=images/logo_dark.png\nlogo_bright=images/logo_bright.png\n"
                     "logo_flashlight=images/logo_flashlight.png\n"
                     "logo_bg_restore=images/logo_restore.png\n");
    // The flashlight's script shows it, moves on after 400 and hides it again. The test measures
    // that 400 between WaitFlashlight and Brighten.
    WriteProgramFile("cfg/logoanim.cfg",
                     "[Init]\nName=Flashlight\n[State0]\nShow=1\nChangeState=1,400\n"
                     "[State1]\nHide=1\nChangeState=999,1\n");
    WriteProgramFile("cfg/logomenu.cfg",
                     "[logo]\npos=300,10\nrestorepos=280,0\nfade_delay=200\nrestart_lo=500\n"
                     "restart_hi=1500\n");
    fw = std::make_unique<Framework>();
    ASSERT_TRUE(fw->OnInit(0, nullptr));
  }
  void TearDown() override {
    fw->OnExit();
    fw.reset();
    GameFixture::TearDown();
  }
  Cast* MainCast() { return fw->GetMainManager()->GetCast(); }
  // One frame is 10 ms of fake time, so a loop of 400 frames covers four seconds.
  void Frame() {
    clock.Advance(10);
    fw->DoIt();
  }

  std::unique_ptr<Framework> fw;
};

TEST_F(LogoTest, TheLogoDarkensRunsTheFlashlightBrightensAndWaitsARandomTime) {
  ConfigFile menu(u"cfg/logomenu.cfg");
  auto* logo = new Recorded(MainCast(), &menu, &clock.clock());
  ASSERT_NE(nullptr, logo->GetDark());
  EXPECT_EQ(300, logo->GetDark()->GetX());
  EXPECT_EQ(10, logo->GetBright()->GetY());
  EXPECT_EQ(280, logo->GetRestore()->GetX());
  EXPECT_EQ(10, logo->GetDark()->GetPriority());
  EXPECT_EQ(9, logo->GetBright()->GetPriority());
  EXPECT_EQ(8, logo->GetFlashlight()->GetPriority());
  EXPECT_EQ(7, logo->GetRestore()->GetPriority());
  EXPECT_TRUE(logo->GetBright()->IsVisible());
  EXPECT_FALSE(logo->GetDark()->IsVisible());
  EXPECT_FALSE(logo->GetFlashlight()->IsVisible());
  EXPECT_FALSE(logo->GetRestore()->IsVisible());

  // The first seeding predicts the random wait, the second rewinds the generator so that the
  // controller draws the same number. This holds only while nothing else draws from it before the
  // wait is chosen, and while the bounds match restart_lo and restart_hi.
  Framework::SetSeed(7);
  const int wait = Framework::RandInt(500, 1500);
  Framework::SetSeed(7);
  logo->ChangeState(LogoStateDarken);
  bool flashlightSeen = false;
  // Six steps are one full round of five states and the Darken that opens the next. The frame
  // limit ends the loop if the round gets stuck.
  for (int i = 0; i < 400 && logo->steps.size() < 6; ++i) {
    Frame();
    flashlightSeen = flashlightSeen || logo->GetFlashlight()->IsVisible();
  }
  const std::vector<Step>& steps = logo->steps;
  ASSERT_EQ(6u, steps.size());
  EXPECT_EQ("Darken Flashlight WaitFlashlight Brighten Rest Darken", Trace(steps));
  EXPECT_TRUE(logo->darkAt2) << "the dark logo and the restore picture show while it is dark";
  EXPECT_EQ(0, logo->brightAt2) << "the bright logo faded out";
  EXPECT_TRUE(flashlightSeen) << "the flashlight ran its script";
  // The round steps on the beat of a scene at rest: a step may wait for its
  // beat, one more frame at most.
  const int beat = 1000 / AnimationManager::kRestingBeatsPerSecond + 1;
  // The tolerance allows two frames of 10 ms and one beat, since a step can only be late by the
  // granularity of the clock and the beat.
  EXPECT_NEAR(200, static_cast<int>(steps[1].at - steps[0].at), 20 + beat) << "the fade delay";
  EXPECT_NEAR(400, static_cast<int>(steps[3].at - steps[2].at), 30 + beat)
      << "the script's own time";
  EXPECT_NEAR(200, static_cast<int>(steps[4].at - steps[3].at), 20 + beat) << "the fade back";
  EXPECT_NEAR(wait, static_cast<int>(steps[5].at - steps[4].at), 20 + beat) << "the random wait";
  EXPECT_EQ(255, logo->GetBright()->GetAlpha()) << "bright again";
  EXPECT_TRUE(logo->hiddenInWait) << "the dark logo and the restore picture hide for the wait";

  logo->ChangeState(LogoStateStopped);  // a game starts
  for (int i = 0; i < 3; ++i) Frame();
  EXPECT_TRUE(logo->GetBright()->IsVisible());
  EXPECT_EQ(255, logo->GetBright()->GetAlpha());
  EXPECT_FALSE(logo->GetDark()->IsVisible());
  EXPECT_FALSE(logo->GetFlashlight()->IsVisible());
  EXPECT_FALSE(logo->GetRestore()->IsVisible());
  // Imitates a cue that arrives after the stop. It must not restart the round.
  logo->Cue(logo->GetFlashlight(), 13, 0);
  EXPECT_EQ(LogoStateStopped, logo->GetState()) << "a late flashlight cue is ignored";
  // These 300 frames are 3000 ms, twice the longest wait of 1500, so a restart still pending would
  // show up here.
  for (int i = 0; i < 300; ++i) Frame();
  EXPECT_EQ(LogoStateStopped, logo->GetState()) << "the stop holds";
}

// Times of nothing in the menu configuration are the shortest waits: the
// round still runs, and runs again.
TEST_F(LogoTest, ZeroTimesStillRunTheRound) {
  WriteProgramFile("cfg/logomenu.cfg",
                   "[logo]\npos=300,10\nfade_delay=0\nrestart_lo=0\nrestart_hi=0\n");
  ConfigFile menu(u"cfg/logomenu.cfg");
  auto* logo = new Recorded(MainCast(), &menu, &clock.clock());
  logo->ChangeState(LogoStateDarken);
  // The seventh step is the Flashlight of a second round, so the restart is shown to carry on past
  // its first state.
  for (int i = 0; i < 400 && logo->steps.size() < 7; ++i) Frame();
  EXPECT_EQ("Darken Flashlight WaitFlashlight Brighten Rest Darken Flashlight", Trace(logo->steps));
}

// A range given the wrong way round is no range: every wait is the low end.
TEST_F(LogoTest, ARestartHighBelowTheLowWaitsTheLow) {
  WriteProgramFile("cfg/logomenu.cfg",
                   "[logo]\npos=300,10\nfade_delay=0\nrestart_lo=800\nrestart_hi=300\n");
  ConfigFile menu(u"cfg/logomenu.cfg");
  auto* logo = new Recorded(MainCast(), &menu, &clock.clock());
  // The high end was given as 300 and is raised to the low end, 800, which leaves a range of a
  // single value.
  EXPECT_EQ(800, logo->GetRestartHigh());
  Framework::SetSeed(7);
  logo->ChangeState(LogoStateDarken);
  // Three rounds: Darken Flashlight WaitFlashlight Brighten Rest, then Darken.
  for (int i = 0; i < 1200 && logo->steps.size() < 16; ++i) Frame();
  ASSERT_EQ(16u, logo->steps.size()) << Trace(logo->steps);
  const int beat = 1000 / AnimationManager::kRestingBeatsPerSecond + 1;
  // Rest is the fifth state of each round, so it stands at indexes 4, 9 and 14. The Darken after
  // it, at 15 for the last round, ends the wait, which is why 16 steps are needed.
  for (size_t rest = 4; rest + 1 < logo->steps.size(); rest += 5) {
    ASSERT_EQ(LogoStateRest, logo->steps[rest].state) << Trace(logo->steps);
    const int wait = static_cast<int>(logo->steps[rest + 1].at - logo->steps[rest].at);
    EXPECT_LE(800, wait) << "round " << rest / 5 + 1 << ": the wait is the low end, not below it";
    EXPECT_GE(800 + 20 + beat, wait) << "round " << rest / 5 + 1;
  }
}

TEST_F(LogoTest, DefaultsWithoutAMenuConfiguration) {
  // With no configuration the controller falls back on built-in places and times. Low and high are
  // both 1000, so the default wait is not random.
  auto* logo = new CLogoController(MainCast(), nullptr);
  EXPECT_EQ(225, logo->GetDark()->GetX());
  EXPECT_EQ(6, logo->GetDark()->GetY());
  EXPECT_EQ(208, logo->GetRestore()->GetX());
  EXPECT_EQ(1000, logo->GetFadeDelay());
  EXPECT_EQ(1000, logo->GetRestartLow());
  EXPECT_EQ(1000, logo->GetRestartHigh());
}

// The demo's logo as the menu makes it, on the assembled game folder: its
// flashlight's sweep of "cfg/logoanim.cfg" stays on the logo in every frame,
// so no part of the light shows on the dark background beside it.
class DemoLogoTest : public ConfigFixture {
 protected:
  void SetUp() override {
    ConfigFixture::SetUp();
    File::SetProgramFolder(wstr::FromUtf8(FW_GAME_DIR));
    ConfigFile::TurnEncryption(true);
    fw = std::make_unique<Framework>();
    ASSERT_TRUE(fw->OnInit(0, nullptr));
    // The pictures are loaded here by hand, before a controller is made that takes their sizes.
    ImageResources::Load(u"mainmenuimages");
  }
  void TearDown() override {
    fw->OnExit();
    fw.reset();
    ConfigFixture::TearDown();
  }
  ScopedFakeTicks clock;
  std::unique_ptr<Framework> fw;
};

TEST_F(DemoLogoTest, TheFlashlightStaysOnTheLogoInEveryFrameOfItsSweep) {
  ConfigFile menu(u"cfg/menu.cfg");
  auto* logo = new CLogoController(fw->GetMainManager()->GetCast(), &menu);
  CastMemberImage* dark = logo->GetDark();
  CastMemberImage* light = logo->GetFlashlight();
  ASSERT_GT(dark->GetW(), 0);
  ASSERT_GT(light->GetW(), 0);
  logo->ChangeState(LogoStateDarken);
  // Both extremes start far outside the screen, so the first visible frame replaces them.
  int seen = 0, leftmost = 10000, rightmost = -10000;
  // The sweep is over once the state is Rest. The limit of 600 frames, six seconds, only matters
  // if that is never reached.
  for (int i = 0; i < 600 && logo->GetState() != LogoStateRest; ++i) {
    clock.Advance(10);
    fw->DoIt();
    // A hidden light is not held to the logo's bounds, and it does not count as seen.
    if (!light->IsVisible()) continue;
    ++seen;
    leftmost = std::min(leftmost, light->GetX());
    rightmost = std::max(rightmost, light->GetX() + light->GetW());
    EXPECT_TRUE(light->GetX() >= dark->GetX() &&
                light->GetX() + light->GetW() <= dark->GetX() + dark->GetW() &&
                light->GetY() >= dark->GetY() &&
                light->GetY() + light->GetH() <= dark->GetY() + dark->GetH())
        << "frame " << i << ": the light at " << light->GetX() << "," << light->GetY() << " ("
        << light->GetW() << " x " << light->GetH() << ") leaves the logo at " << dark->GetX()
        << "," << dark->GetY() << " (" << dark->GetW() << " x " << dark->GetH() << ")";
  }
  EXPECT_EQ(LogoStateRest, logo->GetState()) << "the round ran to its rest";
  // Without a minimum of visible frames, the bounds check above could pass by never running.
  EXPECT_GE(seen, 20) << "frames with the light shown";
  // The span runs from the light's leftmost left edge to its rightmost right edge, so it includes
  // the light's own width. For a logo 240 wide it has to reach 180.
  EXPECT_GE(rightmost - leftmost, dark->GetW() * 3 / 4) << "the light sweeps over the logo";
}

}  // namespace
