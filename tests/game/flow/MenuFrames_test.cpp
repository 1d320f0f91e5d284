// Tests of what the demo game's idle main menu repaints and shows, frame by frame: each frame's picture is the one a whole repaint gives at that moment, through the logo's round and the sparkles, and frames repaint only the animations' own areas.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "framework/cast/AnimationManager.h"
#include "framework/cast/CastMemberImage.h"
#include "framework/core/ConfigFileGame.h"
#include "framework/core/TickSource.h"
#include "game/flow/CLogoController.h"
#include "game/flow/TheScript.h"
#include "support/DemoGameFixture.h"
#include "support/PacedFrames.h"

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

// The logo's round is slow and changes on the beat of a scene at rest:
// paced as in a window, every frame of the round, from the darkening to the
// dark logo hidden again, ends on a beat of 30 a second, and the round keeps
// its length (two fades of 900 ms and the sweep of 1,600 ms, and the wait
// of a fade after the second).
TEST_F(MenuFramesTest, TheLogosRoundIsShownOnTheRestingBeat) {
  PacedFrames pacing;
  CLogoController* logo = Script()->GetLogo();
  ASSERT_NE(nullptr, logo);
  AnimationManager* m = game->GetMainManager();
  auto onBeat = [](uint32_t t) { return t * 30u / 1000u != (t - 1) * 30u / 1000u; };
  Frames(10);  // at rest
  logo->ChangeState(LogoStateDarken);
  const uint64_t shownBefore = m->GetFrameCounts().shownFrames;
  const uint32_t begun = m->GetFrameTime();
  int frames = 0, offBeat = 0;
  bool swept = false;
  while (frames < 1000 && !(swept && !logo->GetDark()->IsVisible())) {
    const uint32_t start = ticks::Now();
    Frame();
    const uint32_t slept = ticks::Now() - start - 10;
    ++frames;
    swept = swept || logo->GetState() == LogoStateWaitFlashlight;
    if (!onBeat(m->GetFrameTime() + slept)) {
      ++offBeat;
      ADD_FAILURE() << "frame " << frames << " ends off the beat at " << m->GetFrameTime() + slept
                    << ", logo state " << logo->GetState();
    }
  }
  const uint32_t length = m->GetFrameTime() - begun;
  EXPECT_TRUE(swept) << "the round ran";
  EXPECT_EQ(0, offBeat);
  EXPECT_GE(length, 3400u) << "the round's length";
  EXPECT_LE(length, 3600u) << "the round's length";
  EXPECT_GE(m->GetFrameCounts().shownFrames - shownBefore, 90u)
      << "the round is shown beat by beat";
}

// On the beat the round shows the pictures it showed on each frame's own
// time: the logo's box (the logos, the flashlight and the line under them)
// at each beat of 100 ms, with the round stepped on the beat (frames of 10
// ms), is a picture that the round on each frame's own time (frames of 2 ms,
// so that it passes every position and shade) shows within three beats
// before or after: each step of the round (the darkening, the sweep, the
// brightening) waits at most for its beat.
TEST_F(MenuFramesTest, TheLogosRoundOnTheBeatShowsThePicturesOfItsOwnTimes) {
  CLogoController* logo = Script()->GetLogo();
  ASSERT_NE(nullptr, logo);
  AnimationManager* m = game->GetMainManager();
  CastMember* round[] = {logo, logo->GetDark(), logo->GetBright(), logo->GetFlashlight(),
                         logo->GetRestore()};
  auto box = [&] {
    SDL_Surface* screen = m->GetSurface();
    std::string pixels;
    SDL_LockSurface(screen);
    for (int y = 6; y < 105; ++y) {
      const auto* row = static_cast<const char*>(screen->pixels) + y * screen->pitch;
      pixels.append(row + 208 * 4, row + 593 * 4);
    }
    SDL_UnlockSurface(screen);
    return std::hash<std::string>()(pixels);
  };
  // No least sleep after a frame: each frame takes the game's time given.
  game->GetGameConfig()->windowsdelay = 0;
  struct Shot {
    uint32_t at;  // ms into the round
    bool shared;  // on a beat of 100 ms
    size_t box;
  };
  auto run = [&](int steps, uint32_t frameMs) {
    // Stopped, and long enough for a sweep of the menu's own first round to
    // have run out.
    logo->ChangeState(LogoStateStopped);
    Frames(200);
    for (CastMember* member : round) member->SetTimeSteps(steps);
    clock.Advance((100 - (m->GetFrameTime() + 20) % 100) % 100);
    Frame();
    const uint32_t begun = m->GetFrameTime();
    logo->ChangeState(LogoStateDarken);
    std::vector<Shot> shots;
    while (m->GetFrameTime() - begun < 3600) {
      clock.Advance(frameMs);
      game->DoIt();
      shots.push_back({m->GetFrameTime() - begun, m->GetFrameTime() % 100 == 0, box()});
    }
    return shots;
  };
  const std::vector<Shot> stepped = run(AnimationManager::kRestingBeatsPerSecond, 10);
  const std::vector<Shot> own = run(0, 2);
  constexpr uint32_t kThreeBeats = 100;
  int beats = 0, looks = 0;
  size_t last = 0;
  for (const Shot& shot : stepped) {
    if (!shot.shared) continue;
    ++beats;
    looks += beats == 1 || shot.box != last;
    last = shot.box;
    bool seen = false;
    for (const Shot& o : own)
      seen = seen || (o.box == shot.box && o.at + kThreeBeats >= shot.at &&
                      o.at <= shot.at + kThreeBeats);
    EXPECT_TRUE(seen) << "the picture " << shot.at << " ms into the round";
  }
  EXPECT_EQ(36, beats);
  EXPECT_GE(looks, 25) << "the round's pictures change from beat to beat";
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
