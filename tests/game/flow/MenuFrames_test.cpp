// Tests of what the demo game's idle main menu repaints and shows, frame by frame: each frame's picture is the one a whole repaint gives at that moment, through the logo's round and the sparkles, and frames repaint only the animations' own areas.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "framework/cast/AnimationManager.h"
#include "framework/cast/CastMemberImage.h"
#include "game/flow/CLogoController.h"
#include "game/flow/TheScript.h"
#include "support/DemoGameFixture.h"

namespace {

class MenuFramesTest : public DemoGameFixture {
 protected:
  void SetUp() override {
    DemoGameFixture::SetUp();
    ASSERT_TRUE(ToTheMenu("tester"));
    Frames(100);  // the dialog's fade and the menu's own repaints are over
  }

  // The screen's pixels as the frames left them.
  std::vector<uint8_t> Screen() {
    SDL_Surface* s = game->GetMainManager()->GetSurface();
    SDL_LockSurface(s);
    const auto* p = static_cast<const uint8_t*>(s->pixels);
    std::vector<uint8_t> pixels(p, p + static_cast<size_t>(s->pitch) * s->h);
    SDL_UnlockSurface(s);
    return pixels;
  }

  // The pixels where the picture differs from a whole repaint of the same
  // moment (the repaint is made without a step of time, and stays).
  int DifferFromWholeRepaint() {
    AnimationManager* m = game->GetMainManager();
    const std::vector<uint8_t> shown = Screen();
    m->RepaintAll();
    m->Render();
    const std::vector<uint8_t> whole = Screen();
    int differ = 0;
    for (size_t i = 0; i + 4 <= shown.size(); i += 4) differ += std::memcmp(&shown[i], &whole[i], 4) != 0;
    return differ;
  }
};

// Through a whole round of the logo (its fade, the flashlight's sweep, the
// fade back) and the sparkles' loops, 10 ms a frame: no frame leaves a
// changed area unpainted (what a frame left stale stays so until something
// repaints it, so every fifth frame is compared; the whole repaint would
// hide what came before it).
TEST_F(MenuFramesTest, TheFramesShowWhatAWholeRepaintShows) {
  CLogoController* logo = Script()->GetLogo();
  ASSERT_NE(nullptr, logo);
  logo->ChangeState(LogoStateDarken);
  bool swept = false, back = false;
  for (int frame = 0; frame < 400; ++frame) {
    Frame();
    swept = swept || logo->GetState() == LogoStateWaitFlashlight;
    back = back || (swept && logo->GetState() == LogoStateRest);
    if (frame % 5 == 4) {
      ASSERT_EQ(0, DifferFromWholeRepaint()) << "frame " << frame << ", logo state " << logo->GetState();
    }
  }
  EXPECT_TRUE(swept && back) << "the round ran: darkened, swept, brightened";
}

// With the logo at rest, a second of the idle menu repaints and shows only
// where the sparkles and twinkles are, each area in one frame: never more
// than their areas in a frame, and frames in which none of them changed
// paint and show nothing.
TEST_F(MenuFramesTest, TheIdleMenuRepaintsOnlyItsAnimations) {
  Script()->GetLogo()->ChangeState(LogoStateStopped);
  Frames(10);
  AnimationManager* m = game->GetMainManager();
  uint64_t animations = 0;
  for (CastMemberImage* a : Script()->GetMenuAnimations()) {
    const Fr::Rectangle& r = a->GetTotalScreenRect();
    animations += static_cast<uint64_t>(r.w) * r.h;
  }
  ASSERT_GT(animations, 0u);
  int still = 0;
  for (int frame = 0; frame < 100; ++frame) {
    const AnimationManager::FrameCounts before = m->GetFrameCounts();
    std::vector<int> looks;
    for (CastMemberImage* a : Script()->GetMenuAnimations())
      looks.insert(looks.end(), {a->GetFrame(), a->IsVisible() ? 1 : 0, a->GetX(), a->GetY()});
    Frame();
    std::vector<int> now;
    for (CastMemberImage* a : Script()->GetMenuAnimations())
      now.insert(now.end(), {a->GetFrame(), a->IsVisible() ? 1 : 0, a->GetX(), a->GetY()});
    const AnimationManager::FrameCounts& after = m->GetFrameCounts();
    const uint64_t painted = after.paintedPixels - before.paintedPixels;
    const uint64_t shown = after.shownPixels - before.shownPixels;
    EXPECT_LE(painted, animations) << "frame " << frame;
    EXPECT_LE(shown, painted) << "frame " << frame;
    if (now == looks) {
      ++still;
      EXPECT_EQ(0u, painted) << "frame " << frame << ": nothing changed";
      EXPECT_EQ(0u, shown) << "frame " << frame << ": nothing changed";
    }
  }
  EXPECT_GT(still, 50) << "most frames of the idle menu change nothing";
}

}  // namespace
