// Tests of the sub-scene member: scaled repaint reports to the parent, offsets that follow moves, inner input taken once, and none taken by a scene that takes no input.
#include "framework/cast/CastMemberAnimationManager.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "framework/cast/AnimationManager.h"
#include "framework/cast/Cast.h"
#include "framework/cast/FrameDoubles.h"
#include "framework/core/SDL_VideoWrapper.h"
#include "framework/core/TickSource.h"
#include "framework/media/Canvas.h"
#include "framework/media/Image.h"
#include "support/PngWriter.h"
#include "support/TestEnv.h"
#include "support/TestMouse.h"

// A member that notes the presses it is offered.
class Pressed : public ColorMember {
 public:
  using ColorMember::ColorMember;
  bool MouseDown(int x, int y, int button) override {
    presses.push_back({x, y});
    return ColorMember::MouseDown(x, y, button);
  }
  std::vector<std::pair<int, int>> presses;
};

class SubSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0);
    Fr::Rectangle::SetScreenWH(800, 600);
    main.reset(new AnimationManager(&fw, SurfacePtr(MakeSurface(800, 600)), false, true));
  }
  void TearDown() override {
    main.reset();
    SDL_VideoWrapper::SDL_Quit();
  }
  // One pass of the loop as the application object runs it: the scene's
  // frame first, then its parent's; the scene paints before its parent.
  void Frame(AnimationManager* inner, uint32_t ms = 16) {
    clock.Advance(ms);
    inner->DoIt();
    main->DoIt();
    inner->Render();
    main->Render();
  }
  // A scene of 200 x 100 at (100, 100) of the main cast, opaque all over
  // (its whole face takes presses), with a button at (10, 10) inside, shown
  // for a few frames. The fixture keeps the face.
  CastMemberAnimationManager* SceneWithButton(bool takesInput, Pressed** button) {
    auto* sub = new CastMemberAnimationManager(&fw, main->GetCast(), Dimension(200, 100), 100,
                                               100, 5, false);
    sub->Show();
    sub->AllowInput(takesInput);
    AnimationManager* inner = sub->GetSecondaryAnim();
    face = std::make_unique<Canvas>(200, 100, nullptr);
    face->Clear(Color(40, 50, 90, 255));
    faceImage = std::make_unique<Image>(face.get());
    inner->GetCast()->SetBackground(faceImage.get());
    for (int i = 0; i < 5; ++i) Frame(inner);
    *button = new Pressed(inner->GetCast(), 10, 10, 30, 20, 1, Color(200, 0, 0, 255));
    (*button)->AllowInput(true);
    Frame(inner);
    return sub;
  }
  // A press and a release as the application routes them: to the scene's
  // manager, then the main one, with a frame after each.
  testmouse::Mouse Routed(CastMemberAnimationManager* sub) {
    return testmouse::Mouse(
        testmouse::Both(testmouse::Calls(sub->GetSecondaryAnim()), testmouse::Calls(main.get())));
  }
  void Press(CastMemberAnimationManager* sub, int x, int y) {
    Routed(sub).Press(x, y);
    Frame(sub->GetSecondaryAnim());
  }
  void Release(CastMemberAnimationManager* sub, int x, int y) {
    Routed(sub).Release(x, y);
    Frame(sub->GetSecondaryAnim());
  }
  ScopedFakeTicks clock;
  FakeFramework fw;
  std::unique_ptr<AnimationManager> main;
  std::unique_ptr<Canvas> face;
  std::unique_ptr<Image> faceImage;
};

TEST_F(SubSceneTest, SceneRectanglesReachTheParentScaledAndMovesFollow) {
  auto* sub = new CastMemberAnimationManager(nullptr, main->GetCast(), Dimension(400, 300), 200,
                                             100, 5, false);
  AnimationManager* inner = sub->GetSecondaryAnim();
  ASSERT_NE(nullptr, inner);
  EXPECT_EQ(200, inner->GetScreenX());
  sub->SetScaleOriginCentered(false);
  sub->SetScale(0.5f, 0.5f);
  clock.Advance(16);
  main->DoIt();
  main->Render();  // the first full repaint is done: areas are taken again
  main->ClearDirtyRects();
  inner->ClearDirtyRects();
  inner->Canvas::AddDirtyRect(Fr::Rectangle(10, 10, 100, 50));
  sub->SceneRendered();
  ASSERT_EQ(1u, main->GetPaintCanvas()->GetDirtyRects().size());
  const Fr::Rectangle* r = &main->GetPaintCanvas()->GetDirtyRects().front();
  EXPECT_EQ(Fr::Rectangle(205, 105, 52, 27), *r) << r->x << "," << r->y << " " << r->w << "x" << r->h;
  sub->Move(30, 40, false);
  EXPECT_EQ(30, inner->GetScreenX());
  EXPECT_EQ(40, inner->GetScreenY());
  // A later picture does not replace the scene surface.
  Image* picture = sub->GetImage();
  sub->SetImage(nullptr);
  EXPECT_EQ(picture, sub->GetImage());
}

// A press that a member inside the scene takes is taken once: the scene's
// member has it, and the sub-scene member answers for it without starting
// its own handling. A press there that nothing inside takes goes to the
// sub-scene member's own handling (it tracks the press).
TEST_F(SubSceneTest, APressIsTakenInsideOnceOrByTheMemberItself) {
  Pressed* button = nullptr;
  CastMemberAnimationManager* sub = SceneWithButton(true, &button);
  Press(sub, 115, 115);
  EXPECT_EQ((std::vector<std::pair<int, int>>{{15, 15}}), button->presses)
      << "the button inside, at its scene's coordinates";
  EXPECT_EQ(nullptr, main->GetCast()->GetTrackObj()) << "the sub-scene member did nothing more";
  Release(sub, 115, 115);
  Press(sub, 250, 170);
  EXPECT_EQ(1u, button->presses.size());
  EXPECT_EQ(sub, main->GetCast()->GetTrackObj()) << "nothing inside took it: the member tracks it";
  Release(sub, 250, 170);
  sub->GetSecondaryAnim()->GetCast()->SetBackground(static_cast<Image*>(nullptr));
}

// A sub-scene member that takes no input answers for no press, not even for
// one that a member inside took: the member behind it in the parent's cast
// gets the press.
TEST_F(SubSceneTest, ASceneThatTakesNoInputLeavesThePressToTheMemberBehindIt) {
  auto* behind = new Pressed(main->GetCast(), 100, 100, 200, 100, 9, Color(0, 200, 0, 255));
  behind->AllowInput(true);
  Pressed* button = nullptr;
  CastMemberAnimationManager* sub = SceneWithButton(false, &button);
  Press(sub, 115, 115);
  EXPECT_EQ((std::vector<std::pair<int, int>>{{15, 15}}), button->presses) << "the button inside";
  EXPECT_EQ((std::vector<std::pair<int, int>>{{115, 115}}), behind->presses)
      << "the parent's member behind the scene";
  Release(sub, 115, 115);
  sub->GetSecondaryAnim()->GetCast()->SetBackground(static_cast<Image*>(nullptr));
}

TEST_F(SubSceneTest, BlankSceneIsTransparentInItsBackgroundColour) {
  auto* sub = new CastMemberAnimationManager(nullptr, main->GetCast(), Dimension(20, 10), 0, 0, 5,
                                             false);
  SDL_Surface* s = sub->GetSecondaryAnim()->GetSurface();
  ASSERT_NE(nullptr, s);
  EXPECT_TRUE(s->flags & SDL_SRCCOLORKEY);
  EXPECT_EQ(SDL_MapRGB(s->format, 1, 2, 3), s->format->colorkey);
}

// Pausing the parent pauses the scene inside as a whole: its hide-on-pause
// members vanish from the picture, and when the game resumes their timers
// go on where they stood.
TEST_F(SubSceneTest, PausingTheParentPausesTheSceneInside) {
  Canvas grey(800, 600, nullptr);
  grey.Clear(Color(90, 90, 90, 255));
  Image background(&grey);
  main->GetCast()->SetBackground(&background);
  auto* sub = new CastMemberAnimationManager(&fw, main->GetCast(), Dimension(200, 100), 100, 100,
                                             5, false);
  sub->Show();
  AnimationManager* inner = sub->GetSecondaryAnim();
  ASSERT_NE(nullptr, inner);
  for (int i = 0; i < 5; ++i) Frame(inner);  // the scene runs once its parent counted 4 frames
  auto* dot = new ColorMember(inner->GetCast(), 0, 40, 10, 10, 1, Color(255, 0, 0, 255));
  dot->HideOnPause(true);
  Frame(inner);
  dot->MoveTo(100, 40, 1000, TimeTransformLinear, 1.0f);
  Frame(inner, 250);
  Frame(inner, 16);
  const int before = dot->GetX();
  ASSERT_GT(before, 0);
  ASSERT_LT(before, 50);
  EXPECT_EQ("255,0,0", Rgb(main->GetPixel(100 + before + 5, 145)));

  main->PauseMode(true, false);
  EXPECT_TRUE(inner->PauseMode()) << "the scene is paused with its parent";
  Frame(inner);
  Frame(inner);
  EXPECT_FALSE(dot->IsVisible());
  EXPECT_EQ("90,90,90", Rgb(main->GetPixel(100 + before + 5, 145))) << "hidden on the screen";
  for (int i = 0; i < 100; ++i) Frame(inner, 30);
  EXPECT_EQ(before, dot->GetX()) << "nothing moves while paused";

  main->PauseMode(false, false);
  EXPECT_FALSE(inner->PauseMode());
  Frame(inner, 250);
  Frame(inner, 16);
  EXPECT_TRUE(dot->IsVisible());
  EXPECT_GT(dot->GetX(), before);
  EXPECT_LT(dot->GetX(), 100) << "the move lost no time to the pause: " << dot->GetX();
}

// What the scene paints reaches its parent's screen through the frame alone:
// the scene reports the areas it repainted, scaled to where the member shows
// them, and the parent repaints those areas.
TEST_F(SubSceneTest, WhatTheScenePaintsReachesTheParentsScreen) {
  Canvas grey(800, 600, nullptr);
  grey.Clear(Color(90, 90, 90, 255));
  Image background(&grey);
  main->GetCast()->SetBackground(&background);
  auto* sub = new CastMemberAnimationManager(&fw, main->GetCast(), Dimension(200, 100), 100, 100,
                                             5, false);
  sub->Show();
  AnimationManager* inner = sub->GetSecondaryAnim();
  for (int i = 0; i < 5; ++i) Frame(inner);
  auto* dot = new ColorMember(inner->GetCast(), 20, 20, 10, 10, 1, Color(255, 0, 0, 255));
  for (int i = 0; i < 3; ++i) Frame(inner);
  EXPECT_EQ("255,0,0", Rgb(main->GetPixel(125, 125)));
  EXPECT_EQ("90,90,90", Rgb(main->GetPixel(150, 150))) << "the scene's own colour is transparent";

  dot->color = Color(0, 0, 255, 255);
  dot->Repaint();
  for (int i = 0; i < 3; ++i) Frame(inner);
  EXPECT_EQ("0,0,255", Rgb(main->GetPixel(125, 125))) << "the scene's change is on the screen";

  // At half size the scene's (20, 20) shows at (110, 110).
  sub->SetScaleOriginCentered(false);
  sub->SetScale(0.5f, 0.5f);
  for (int i = 0; i < 3; ++i) Frame(inner);
  dot->color = Color(0, 255, 0, 255);
  dot->Repaint();
  for (int i = 0; i < 3; ++i) Frame(inner);
  EXPECT_EQ("0,255,0", Rgb(main->GetPixel(112, 112)));
  EXPECT_EQ("90,90,90", Rgb(main->GetPixel(125, 125))) << "nothing left at full-size places";
}

// A scene taken out of its cast frees its surface, which neither its manager
// nor its view shows any more; back in the cast it makes a new one and paints
// again. A surface freed twice, or painted after it was freed, fails under
// AddressSanitizer, one never freed under the leak check.
TEST_F(SubSceneTest, ASceneOutOfItsCastDropsItsSurfaceAndPaintsAgainWhenBack) {
  Canvas grey(800, 600, nullptr);
  grey.Clear(Color(90, 90, 90, 255));
  Image background(&grey);
  Cast* cast = main->GetCast();
  cast->SetBackground(&background);
  auto* sub = new CastMemberAnimationManager(&fw, cast, Dimension(200, 100), 100, 100, 5, false);
  sub->Show();
  AnimationManager* inner = sub->GetSecondaryAnim();
  for (int i = 0; i < 5; ++i) Frame(inner);
  auto* dot = new ColorMember(inner->GetCast(), 20, 20, 10, 10, 1, Color(255, 0, 0, 255));
  for (int i = 0; i < 3; ++i) Frame(inner);
  ASSERT_EQ("255,0,0", Rgb(main->GetPixel(125, 125)));

  sub->SetCast(nullptr);
  EXPECT_FALSE(sub->HasSceneSurface());
  EXPECT_EQ(nullptr, inner->GetSurface());
  ASSERT_NE(nullptr, sub->GetImage());
  EXPECT_EQ(nullptr, sub->GetImage()->GetCanvas()->GetSurface()) << "the view shows nothing";
  for (int i = 0; i < 3; ++i) Frame(inner);
  EXPECT_EQ("90,90,90", Rgb(main->GetPixel(125, 125))) << "the scene's place is repaired";

  sub->SetCast(cast);
  EXPECT_TRUE(sub->HasSceneSurface());
  EXPECT_EQ(inner->GetSurface(), sub->GetImage()->GetCanvas()->GetSurface());
  dot->color = Color(0, 0, 255, 255);
  dot->Repaint();
  for (int i = 0; i < 3; ++i) Frame(inner);
  EXPECT_EQ("0,0,255", Rgb(main->GetPixel(125, 125))) << "the new surface is painted and shown";
}

// A scene frame with something new makes its parent's frame more than a
// repeat (the parent does not keep and compare the pixels of those areas);
// one that only repeats its last frame leaves the parent's comparison, and
// pixels it left unchanged are not shown. Every step shows the scene's
// colour on the parent's screen.
TEST_F(SubSceneTest, NewPixelsOfTheSceneMakeTheParentsFrameMoreThanARepeat) {
  auto* sub =
      new CastMemberAnimationManager(&fw, main->GetCast(), Dimension(200, 100), 100, 100, 5, false);
  sub->Show();
  AnimationManager* inner = sub->GetSecondaryAnim();
  for (int i = 0; i < 5; ++i) Frame(inner);
  auto* dot = new ColorMember(inner->GetCast(), 20, 20, 10, 10, 1, Color(255, 0, 0, 255));
  for (int i = 0; i < 4; ++i) Frame(inner);
  SDL_Surface* const before = SDL_VideoWrapper::_stored_LastVideoSurface;
  SDL_VideoWrapper::_stored_LastVideoSurface = main->GetSurface();  // its updates are counted
  struct Step {
    const char* what;
    Uint8 blue;  // the dot's new blue, 0: left as it is
    bool repeats, shown;
  };
  const Step steps[] = {{"a new colour in the scene", 200, false, true},
                        {"the scene's second paint", 0, true, false},
                        {"nothing to paint", 0, true, false},
                        {"another colour", 90, false, true}};
  for (const Step& step : steps) {
    if (step.blue != 0) {
      dot->color = Color(0, 0, step.blue, 255);
      dot->Repaint();
    }
    SDL_VideoWrapper::GetUpdateCount(true);
    Frame(inner);
    EXPECT_EQ(step.repeats, main->RepeatsOnly()) << step.what;
    EXPECT_EQ(step.shown, SDL_VideoWrapper::GetUpdateCount(true) > 0) << step.what;
    EXPECT_EQ(Rgb(dot->color), Rgb(main->GetPixel(125, 125))) << step.what;
  }
  SDL_VideoWrapper::_stored_LastVideoSurface = before;
}

// A scene over a transparent picture is keyed by the colour of its top-left
// pixel, and the key gives the same picture on every SDL 1.2: the frame of
// that colour shows what lies behind, the inside shows the picture.
TEST_F(SubSceneTest, ThePicturesKeyColourShowsWhatLiesBehind) {
  Canvas grey(800, 600, nullptr);
  grey.Clear(Color(90, 90, 90, 255));
  Image background(&grey);
  main->GetCast()->SetBackground(&background);
  const std::string file = (TestHome() / "framed.png").string();
  std::vector<uint8_t> rgba(20 * 10 * 4);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 20; ++x) {
      const bool frame = x < 2 || y < 2 || x >= 18 || y >= 8;
      uint8_t* p = &rgba[(y * 20 + x) * 4];
      p[0] = 0;
      p[1] = 0;
      p[2] = frame ? 0 : 200;
      p[3] = 255;
    }
  ASSERT_TRUE(testpng::Write(file, 20, 10, rgba, true));
  auto* sub = new CastMemberAnimationManager(&fw, main->GetCast(), wstr::FromUtf8(file), 100, 100,
                                             5, false);
  sub->Show();
  AnimationManager* inner = sub->GetSecondaryAnim();
  ASSERT_NE(nullptr, inner);
  for (int i = 0; i < 6; ++i) Frame(inner);
  EXPECT_EQ("90,90,90", Rgb(main->GetPixel(100, 100))) << "the keyed frame";
  EXPECT_EQ("90,90,90", Rgb(main->GetPixel(119, 109)));
  EXPECT_EQ("0,0,200", Rgb(main->GetPixel(110, 105))) << "the inside";
}
