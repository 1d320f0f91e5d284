// Tests of screen transitions: the cross-fade at its midpoint and end, the member just behind the fade, members moving under it, a start at alpha 0, deletion of the old background.
#include "framework/cast/ScreenTransition.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "framework/cast/AnimationManager.h"
#include "framework/cast/Cast.h"
#include "framework/cast/FrameDoubles.h"
#include "framework/core/SDL_VideoWrapper.h"
#include "framework/core/TickSource.h"
#include "framework/media/Image.h"
#include "support/CountedImage.h"

namespace {

class TransitionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0);
    Fr::Rectangle::SetScreenWH(kW, kH);
    manager = std::make_unique<AnimationManager>(&fw, SurfacePtr(MakeSurface(kW, kH)), false, true);
    oldCanvas = std::make_unique<Canvas>(MakeSurface(kW, kH, 255, 0, 0));
    newCanvas = std::make_unique<Canvas>(MakeSurface(kW, kH, 0, 255, 0));
    oldImage = std::make_unique<Image>(oldCanvas.get());
    newImage = std::make_unique<Image>(newCanvas.get());
    manager->GetCast()->SetBackground(oldImage.get());
    // A member nearer than the fade priority: the transition is drawn in front of it.
    new ColorMember(manager->GetCast(), 0, 0, 4, 4, -3, Color(1, 2, 3));
    Frame(0);
  }
  void TearDown() override {
    manager->GetCast()->ForgetBackground();
    manager.reset();
    SDL_VideoWrapper::SDL_Quit();
  }
  void Frame(uint32_t ms) {
    clock.Advance(ms);
    manager->DoIt();
    manager->Render();
  }
  Color Pixel(int x, int y) { return manager->GetPixel(x, y); }

  static constexpr int kW = 64;
  static constexpr int kH = 48;
  ScopedFakeTicks clock;
  FakeFramework fw;
  std::unique_ptr<AnimationManager> manager;
  std::unique_ptr<Canvas> oldCanvas, newCanvas;
  std::unique_ptr<Image> oldImage, newImage;
  CueRecorder listener;
};

TEST_F(TransitionTest, CrossFadeShowsBothPicturesAtItsMidpointAndTheNewOneAtItsEnd) {
  ScreenTransitionCrossFade fade(manager.get(), newImage.get(), 1000, &listener);
  fade.Start();
  EXPECT_TRUE(manager->IsTransitionPending());
  Frame(0);  // begins: the old picture goes to the fade canvas, the new one is the background
  EXPECT_FALSE(manager->IsTransitionPending());
  EXPECT_TRUE(manager->IsTransitionRunning());
  EXPECT_EQ(newImage.get(), manager->GetCast()->GetBackground());
  EXPECT_EQ((std::vector<std::string>{"begun"}), listener.events);
  EXPECT_FALSE(manager->FadeIn(100, nullptr)) << "an unforced fade is refused while it runs";

  Frame(500);
  EXPECT_EQ(128, manager->GetMasterAlpha());
  // Black, then the old red at alpha 128, then the new green at alpha 127.
  const Color mid = Pixel(30, 30);
  EXPECT_NEAR(64, mid.GetR(), 2) << Rgb(mid);
  EXPECT_NEAR(127, mid.GetG(), 2) << Rgb(mid);
  EXPECT_EQ(0, mid.GetB()) << Rgb(mid);
  EXPECT_EQ("1,2,3", Rgb(Pixel(1, 1))) << "the front member stays in front";

  Frame(500);
  EXPECT_EQ(255, manager->GetMasterAlpha());
  EXPECT_FALSE(manager->GetCast()->IsFadeLayerOn());
  EXPECT_EQ(nullptr, manager->GetScreenTransition());
  EXPECT_FALSE(fade.IsScheduled());
  EXPECT_EQ((std::vector<std::string>{"begun", "cue8", "ended"}), listener.events);
  Frame(16);
  EXPECT_EQ("0,255,0", Rgb(Pixel(30, 30)));
  EXPECT_TRUE(manager->FadeOut(100, nullptr)) << "fades are allowed again";
}

// The background is not painted under a running cross-fade, which paints
// each area whole: what the screen showed before a frame does not show
// through anywhere the frame repaints, and every area shows the fade's
// blend of the two pictures.
TEST_F(TransitionTest, ARunningCrossFadeLeavesNothingOfWhatLayUnderItsAreas) {
  ScreenTransitionCrossFade fade(manager.get(), newImage.get(), 1000, nullptr);
  fade.Start();
  Frame(0);
  Frame(500);
  ASSERT_TRUE(manager->IsTransitionRunning());
  const Color mid = Pixel(30, 30);
  SDL_Surface* screen = manager->GetSurface();
  SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 255, 0, 255));
  manager->RepaintAll();
  Frame(0);
  int stale = 0, other = 0;
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      if (x < 4 && y < 4) continue;  // the member in front of the fade
      const Color c = Pixel(x, y);
      stale += c.GetR() == 255 && c.GetG() == 0 && c.GetB() == 255;
      other += Rgb(c) != Rgb(mid);
    }
  }
  EXPECT_EQ(0, stale) << "pixels of the stale screen";
  EXPECT_EQ(0, other) << "pixels other than the blend " << Rgb(mid);
  EXPECT_EQ("1,2,3", Rgb(Pixel(1, 1))) << "the front member stays in front";
}

// A member one priority behind the fade, new in the frame the cross-fade
// begins in, is painted before it begins: the first frame shows it, and it
// is part of the old picture that fades out.
TEST_F(TransitionTest, AMemberJustBehindTheFadeIsInTheFirstFrameAndInTheOldPicture) {
  ScreenTransitionCrossFade fade(manager.get(), newImage.get(), 1000, nullptr);
  new ColorMember(manager->GetCast(), 20, 20, 8, 8, manager->GetCast()->GetFadePriority() + 1,
                  Color(0, 0, 255));
  fade.Start();
  Frame(0);
  EXPECT_EQ("0,0,255", Rgb(Pixel(24, 24))) << "the first frame";
  EXPECT_EQ("255,0,0", Rgb(Pixel(40, 40))) << "the old background beside it";

  Frame(500);
  ASSERT_EQ(128, manager->GetMasterAlpha());
  // Black, then the old picture (the member's blue) at alpha 128, then the new green at 127.
  const Color mid = Pixel(24, 24);
  EXPECT_EQ(0, mid.GetR()) << Rgb(mid);
  EXPECT_NEAR(127, mid.GetG(), 2) << Rgb(mid);
  EXPECT_NEAR(64, mid.GetB(), 2) << Rgb(mid);
}

// A member that moves while the cross-fade runs leaves no trail: each area
// it leaves shows the fade's blend of the two pictures (the old picture
// holds the member where it was when the fade began), whether a member
// nearer than the fade priority is in the cast or not.
TEST_F(TransitionTest, AMemberMovingDuringACrossFadeLeavesNoTrail) {
  for (bool nearMember : {true, false}) {
    SCOPED_TRACE(nearMember ? "with a member in front" : "all members behind the fade");
    if (!nearMember) {
      // A fresh scene, its one member moved behind the fade.
      TearDown();
      SetUp();
      const auto members = manager->GetCast()->GetCastMembers();  // a copy: the order changes
      for (CastMember* m : members) m->SetPriority(0, true);
    }
    auto* mover = new ColorMember(manager->GetCast(), 10, 20, 6, 6, 5, Color(0, 0, 255));
    Frame(16);
    ScreenTransitionCrossFade fade(manager.get(), newImage.get(), 1000, nullptr);
    fade.Start();
    Frame(0);
    for (int step = 1; step <= 6; ++step) {
      mover->Move(10 + 6 * step, 20, false);
      Frame(60);
      Frame(0);  // the double-buffered screen's second paint of the same areas
      // Left of the mover and right of where it stood when the fade began.
      for (int x = 16; x < 10 + 6 * step; x += 2) {
        const Color c = Pixel(x, 22);
        EXPECT_EQ(0, c.GetB()) << "step " << step << ", x " << x << ": " << Rgb(c)
                               << " (master alpha " << manager->GetMasterAlpha() << ")";
      }
    }
  }
}

TEST_F(TransitionTest, ATransitionStartedAtAlphaZeroEndsAndDoesNotBlockLaterFades) {
  manager->SetMasterAlpha(0);
  Frame(16);
  ScreenTransitionCrossFade fade(manager.get(), newImage.get(), 1000, &listener);
  fade.Start();
  Frame(16);
  EXPECT_EQ(nullptr, manager->GetScreenTransition());
  EXPECT_EQ((std::vector<std::string>{"cue8", "begun", "ended"}), listener.events);
  EXPECT_EQ(newImage.get(), manager->GetCast()->GetBackground());
  EXPECT_EQ(255, manager->GetMasterAlpha()) << "the cross-fade's end shows the scene";
  EXPECT_FALSE(manager->GetCast()->IsFadeLayerOn());
  EXPECT_TRUE(manager->FadeOut(100, nullptr));

  // The plain transition leaves the alpha where it is, and still ends.
  Frame(200);
  ASSERT_EQ(0, manager->GetMasterAlpha());
  listener.events.clear();
  ScreenTransition plain(manager.get(), oldImage.get(), 300, &listener);
  plain.Start();
  Frame(16);
  EXPECT_EQ(nullptr, manager->GetScreenTransition());
  EXPECT_EQ((std::vector<std::string>{"cue8", "begun", "ended"}), listener.events);
  EXPECT_TRUE(manager->FadeIn(100, nullptr));
}

TEST_F(TransitionTest, PreviousBackgroundIsDeletedAtTheBeginWhenAsked) {
  int deletions = 0;
  auto* previous = new CountedImage(oldCanvas.get(), &deletions);
  manager->GetCast()->SetBackground(previous);
  ScreenTransitionCrossFade fade(manager.get(), newImage.get(), 100, nullptr);
  fade.DeletePrevBackgroundImage();
  fade.Start();
  Frame(0);
  EXPECT_EQ(1, deletions);
  EXPECT_EQ(newImage.get(), manager->GetCast()->GetBackground());
  Frame(100);
  EXPECT_EQ(1, deletions);

  // Without the request the previous image stays its owner's.
  CountedImage kept(oldCanvas.get(), &deletions);
  manager->GetCast()->SetBackground(&kept);
  ScreenTransitionCrossFade again(manager.get(), newImage.get(), 100, nullptr);
  again.Start();
  Frame(0);
  Frame(100);
  EXPECT_EQ(1, deletions);
}

TEST_F(TransitionTest, ATransitionDeletedWhileScheduledIsForgotten) {
  {
    ScreenTransition t(manager.get(), newImage.get(), 100, nullptr);
    t.Start();
    EXPECT_EQ(&t, manager->GetScreenTransition());
  }
  EXPECT_EQ(nullptr, manager->GetScreenTransition());
  EXPECT_FALSE(manager->IsTransitionPending());
  Frame(16);
  EXPECT_TRUE(manager->FadeOut(10, nullptr));
}

TEST_F(TransitionTest, TimeTransformsRecordTheirTablesAndPercents) {
  ScreenTransition t(manager.get(), nullptr, 100, nullptr);
  struct Row {
    int kind;
    int entry;
    double value;
    int percent;
  };
  for (const Row r : {Row{3, 50, 0.509447, 100}, Row{4, 83, 1.1, 90}, Row{5, 10, 0.027759, 83},
                      Row{6, 50, 1.0, 50}, Row{7, 90, 1.050185, 90}}) {
    t.SetTimeTransform(static_cast<TimeTransform>(r.kind), 2.5f);
    ASSERT_NE(nullptr, t.GetEasingTable()) << "kind " << r.kind;
    EXPECT_DOUBLE_EQ(r.value, t.GetEasingTable()[r.entry]) << "kind " << r.kind;
    EXPECT_DOUBLE_EQ(0.0, t.GetEasingTable()[0]);
    EXPECT_DOUBLE_EQ(1.0, t.GetEasingTable()[100]);
    EXPECT_EQ(r.percent, t.GetTransformPercent()) << "kind " << r.kind;
  }
  t.SetTimeTransform(TimeTransformEaseInLog, 1.0f);
  EXPECT_EQ(nullptr, t.GetEasingTable());
  EXPECT_EQ(TimeTransformEaseInLog, t.GetTimeTransform());
  EXPECT_DOUBLE_EQ(1.0, t.GetTransformValue());
}

}  // namespace
