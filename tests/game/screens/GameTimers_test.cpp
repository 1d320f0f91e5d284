// Tests of the level clock and the mini-games' countdown on a real application object: glyph frames and places, counting over frames, rebasing after a pause, the time-up cue, penalties, the change animation and detaching.
#include "game/screens/GameTimers.h"

#include <gtest/gtest.h>

#include "game/screens/HudFixture.h"

namespace {

using hudtest::HudFixture;

// Adds a check of a whole glyph row to the shared fixture, for a widget that still stands at the
// Pos of its configuration.
class GameTimersTest : public HudFixture {
 protected:
  // The glyphs' frames and whether each sits at its place in the centred row.
  void ExpectRow(const HudGlyphRow& row, const std::vector<int>& frames, const char* what) {
    EXPECT_EQ(frames, FramesOf(row.Glyphs())) << what;
    const int n = static_cast<int>(row.Glyphs().size());
    for (int i = 0; i < n; ++i) {
      CastMemberImage* g = row.Glyphs()[static_cast<size_t>(i)];
      // Glyphs are 10 wide and the row is centred on 400: five start at 375, six at 370.
      // Vertically, half of the glyph height of 20 is taken off 300.
      EXPECT_EQ(400 + 10 * i - (10 * n) / 2, g->GetX()) << what << " glyph " << i;
      EXPECT_EQ(300 - 10, g->GetY()) << what << " glyph " << i;
      EXPECT_TRUE(MainCast()->Contains(g)) << what << " glyph " << i;
    }
  }
};

// Frames 0 to 9 are the digits and frame 10 is the colon. Partial seconds are dropped, so 59999
// shows 00:59, and 100 minutes widen the row to six glyphs.
TEST_F(GameTimersTest, TheClockShowsMinutesAndSecondsAsCentredGlyphs) {
  struct Row {
    int ms;
    std::vector<int> frames;
  };
  const Row rows[] = {
      {59999, {0, 0, 10, 5, 9}},
      {600000, {1, 0, 10, 0, 0}},
      {6000000, {1, 0, 0, 10, 0, 0}},  // six glyphs
      {61000, {0, 1, 10, 0, 1}},
      {-5000, {0, 0, 10, 0, 0}},  // the displayed time is never below 0
  };
  CGameTime time;
  auto* timer = new CCommonGameTimer(screen, &time);
  EXPECT_EQ(MainCast(), timer->GetCast()) << "a member of the script's cast";
  EXPECT_EQ(5, timer->GetPriority());
  EXPECT_EQ(400, timer->GetX()) << "moved to Pos of cfg/commonobjects.cfg";
  EXPECT_EQ(1000, timer->GetLayout()->animationTime);
  timer->Show();
  for (const Row& r : rows) {
    time.SetValue(r.ms);
    timer->Stop();  // redraws
    ExpectRow(timer->GetGlyphs(), r.frames, std::to_string(r.ms).c_str());
  }
  // 12 * 60000 + 34 * 1000, so glyph 1 is the digit 2 and glyph 2 the colon.
  time.SetValue(754000);  // 12:34
  timer->Stop();
  // Pixels can only be read once a frame has painted the new glyphs.
  Frames(2);
  const auto& glyphs = timer->GetGlyphs().Glyphs();
  ASSERT_EQ(5u, glyphs.size());
  // The sheet paints frame i in red i * 20 + 20, so the 2 reads 60 and the colon 220; the offset
  // of 5 lies inside the glyph.
  EXPECT_EQ(2 * 20 + 20, Red(glyphs[1]->GetX() + 5, glyphs[1]->GetY() + 5)) << "the 2 is painted";
  EXPECT_EQ(10 * 20 + 20, Red(glyphs[2]->GetX() + 5, glyphs[2]->GetY() + 5)) << "the colon";
  timer->Hide();
  EXPECT_FALSE(glyphs[0]->IsVisible()) << "the glyphs hide with the widget";
  timer->Move(100, 50, true);
  EXPECT_EQ(100 - 25, glyphs[0]->GetX()) << "and follow it";

  auto* countdown = new CGameTimer(screen);
  countdown->Show();
  countdown->SetSeconds(95);
  EXPECT_EQ((std::vector<int>{0, 1, 10, 3, 5}), FramesOf(countdown->GetGlyphs().Glyphs()));
  // Every test detaches a widget before deleting it.
  countdown->Detach();
  countdown->GroupSafeDelete();
  timer->Detach();
  timer->GroupSafeDelete();
}

TEST_F(GameTimersTest, TheClockCountsOnlyWhileRunningAndEnabledAndRebasesAfterAPause) {
  CGameTime time;
  time.SetValue(10000);
  auto* timer = new CCommonGameTimer(screen, &time);
  timer->Show();
  Frames(10, 100);
  EXPECT_EQ(10000, timer->GetDisplayedTime()) << "stopped at construction";
  timer->Start();
  // Ten frames of 100 ms count in full, because frames run while the clock was stopped had already
  // moved its base along.
  Frames(10, 100);
  EXPECT_EQ(1000, timer->GetElapsed());
  EXPECT_EQ(9000, timer->GetDisplayedTime());
  EXPECT_EQ(10000, time.GetValue()) << "the elapsed time stays pending";
  EXPECT_EQ((std::vector<int>{0, 0, 10, 0, 9}), FramesOf(timer->GetGlyphs().Glyphs()));

  timer->SetCountingEnabled(false);  // the screen is left
  Frames(30, 100);
  EXPECT_EQ(1000, timer->GetElapsed());
  timer->SetCountingEnabled(true);
  Frames(1, 100);
  EXPECT_EQ(1100, timer->GetElapsed()) << "frames while disabled never count later";
  // A pause: no frames for 3 s. The resume rebases, so the gap is not counted.
  clock.Advance(3000);
  timer->OnResume();
  Frames(1, 100);
  EXPECT_EQ(1100, timer->GetElapsed()) << "the rebase frame counts nothing";
  Frames(1, 100);
  EXPECT_EQ(1200, timer->GetElapsed());
  clock.Advance(3000);
  Frames(1, 100);
  // The 3000 ms gap plus the 100 ms frame are counted as one step of 3100, giving 4300.
  EXPECT_EQ(1200 + 3100, timer->GetElapsed()) << "without a rebase the gap counts";

  // Commit first, then stop. The value is now 5700 and so is the display, so Stop has dropped the
  // pending 4300; otherwise it would be subtracted twice and show 1400.
  time.Subtract(timer->GetElapsed());  // the screen commits, then stops
  timer->Stop();
  EXPECT_EQ(10000 - 4300, timer->GetDisplayedTime());
  EXPECT_TRUE(timer->IsStopped());
  timer->Detach();
  EXPECT_EQ(nullptr, timer->GetCounter());
  // Detaching also takes the timer off the list of views kept by the time object, which here is a
  // local variable.
  EXPECT_TRUE(time.GetViews().empty());
  timer->GroupSafeDelete();
}

TEST_F(GameTimersTest, AtTimeUpTheClockStopsAtZeroAndCuesItsOwnerOnce) {
  CGameTime time;
  time.SetValue(1000);
  auto* timer = new CCommonGameTimer(screen, &time);
  timer->Show();
  Frames(1);
  timer->Start();
  // Six frames give 900 ms and the seventh 1050, which is cut back to the 1000 that were left.
  Frames(7, 150);  // 1050 ms: past the end
  ASSERT_EQ(1u, screen->cues.size());
  EXPECT_EQ(timer, screen->cues[0].first);
  EXPECT_EQ(2000, screen->cues[0].second) << "type 2, data 0";
  EXPECT_TRUE(timer->IsStopped());
  EXPECT_EQ(0, timer->GetDisplayedTime()) << "not the full time again";
  EXPECT_EQ(1000, timer->GetElapsed()) << "exactly the time that was left";
  EXPECT_EQ((std::vector<int>{0, 0, 10, 0, 0}), FramesOf(timer->GetGlyphs().Glyphs()));
  Frames(5, 150);
  EXPECT_EQ(1u, screen->cues.size()) << "one cue";
  EXPECT_EQ(0, timer->GetDisplayedTime());
  time.Subtract(timer->GetElapsed());
  EXPECT_EQ(0, time.GetValue()) << "committing leaves no time, not less";
  timer->Detach();
  timer->GroupSafeDelete();
}

// Time is up in the frame in which the clock reaches 00:00, not a frame later.
TEST_F(GameTimersTest, TheClockIsUpInTheFrameInWhichItReachesZero) {
  for (int ms : {100, 250, 1000}) {
    SCOPED_TRACE(std::to_string(ms) + " ms frames");
    // The recording screen outlives each timer, so cues of the previous round must go.
    screen->cues.clear();
    CGameTime time;
    time.SetValue(1000);
    auto* timer = new CCommonGameTimer(screen, &time);
    timer->Show();
    Frames(1);
    timer->Start();
    // The frame length has to divide 1000: 100 ms gives nine frames here, 250 ms three and 1000 ms
    // none, and the next frame lands exactly on zero.
    Frames(1000 / ms - 1, ms);
    EXPECT_TRUE(screen->cues.empty()) << "a frame before";
    EXPECT_FALSE(timer->IsStopped());
    Frames(1, ms);
    EXPECT_EQ(1u, screen->cues.size()) << "the frame that reaches 0";
    EXPECT_TRUE(timer->IsStopped());
    timer->Detach();
    timer->GroupSafeDelete();
  }
}

TEST_F(GameTimersTest, PenaltiesShowAtOnceAndOnlyOnARunningClock) {
  CGameTime time;
  time.SetValue(100000);
  auto* timer = new CCommonGameTimer(screen, &time);
  timer->Show();
  Frames(1);
  // Counted beforehand to show that a refused penalty adds no effect to the cast either.
  const size_t members = MainCast()->GetCastMembers().size();
  timer->DeductTime(30);
  EXPECT_EQ(0, timer->GetElapsed()) << "stopped: nothing";
  EXPECT_EQ(nullptr, timer->GetEffect());
  EXPECT_EQ(members, MainCast()->GetCastMembers().size());

  timer->Start();
  // The argument is in seconds: 100000 - 30000 leaves 70000, shown as 01:10.
  timer->DeductTime(30);
  EXPECT_EQ(30000, timer->GetElapsed());
  EXPECT_EQ((std::vector<int>{0, 1, 10, 1, 0}), FramesOf(timer->GetGlyphs().Glyphs()))
      << "01:10 at once, no change animation";
  EXPECT_EQ(0, timer->GetChangeRemaining());
  CastMemberImage* first = timer->GetEffect();
  ASSERT_NE(nullptr, first);
  EXPECT_TRUE(MainCast()->Contains(first));
  EXPECT_EQ(2, first->GetPriority());
  // The effect image is 30 wide, so half of it is taken off the clock's x.
  EXPECT_EQ(400 - 15, first->GetX()) << "centred on the clock";
  timer->DeductTime(60);
  EXPECT_NE(first, timer->GetEffect()) << "the effect is replaced";
  EXPECT_FALSE(MainCast()->Contains(first));
  // The penalties now add up to 150000 against 100000 available. The display stops at 0, but
  // DeductTime itself sends no cue; the next frame does, and cuts the elapsed time to 100000.
  timer->DeductTime(60);  // past the end: the next counting frame reports it
  EXPECT_EQ(0, timer->GetDisplayedTime());
  EXPECT_TRUE(screen->cues.empty());
  timer->DeductTime(10);
  EXPECT_EQ(150000, timer->GetElapsed()) << "no time left: no penalty";
  Frames(1);
  EXPECT_EQ(1u, screen->cues.size());
  EXPECT_EQ(100000, timer->GetElapsed());
  timer->Detach();
  EXPECT_FALSE(MainCast()->Contains(timer->GetEffect())) << "the effect goes with the detach";
  timer->GroupSafeDelete();
}

// The clock is never started here: the animation runs on a stopped clock and only changes what is
// shown.
TEST_F(GameTimersTest, TheChangeAnimationRunsLinearlyToAMovingTarget) {
  CGameTime time;
  time.SetValue(10000);
  auto* timer = new CCommonGameTimer(screen, &time);
  timer->Show();
  Frames(1);
  timer->StartChangeAnimation();
  EXPECT_EQ(1000, timer->GetChangeRemaining());
  time.SetValue(20000);  // the target is read anew every frame
  // 500 of 1000 ms, so half the way from 10000 to the new target of 20000.
  Frames(50);
  EXPECT_EQ(500, timer->GetChangeRemaining());
  EXPECT_EQ(15000, timer->GetChangeShown()) << "halfway";
  EXPECT_EQ((std::vector<int>{0, 0, 10, 1, 5}), FramesOf(timer->GetGlyphs().Glyphs()));
  timer->StartChangeAnimation();
  // The restart does not continue from the 15000 on view but from the real time.
  EXPECT_EQ(20000, timer->GetChangeShown()) << "a restart starts from the displayed time";
  time.SetValue(30000);
  // A quarter of the duration: 20000 + 10000 / 4.
  Frames(25);
  EXPECT_EQ(22500, timer->GetChangeShown());
  // 800 ms, more than the 750 still to run.
  Frames(80);
  EXPECT_EQ(0, timer->GetChangeRemaining());
  EXPECT_EQ((std::vector<int>{0, 0, 10, 3, 0}), FramesOf(timer->GetGlyphs().Glyphs()))
      << "the displayed time once it ends";
  timer->Detach();
  timer->GroupSafeDelete();
}

TEST_F(GameTimersTest, TheCountdownCountsToZeroCuesOnceAndStops) {
  auto* countdown = new CGameTimer(screen);
  EXPECT_EQ(MainCast(), countdown->GetCast());
  countdown->Show();
  Frames(1);
  // Frames at zero must not cue; the single cue expected further down would otherwise be one of
  // several.
  Frames(5, 100);
  EXPECT_EQ(0, countdown->GetRemaining());
  // Unlike the level clock, the countdown needs no Start: setting seconds is enough to make it
  // run.
  countdown->SetSeconds(2);
  EXPECT_EQ(2000, countdown->GetRemaining());
  Frames(5, 100);
  EXPECT_EQ(1500, countdown->GetRemaining());
  countdown->SetCountingEnabled(false);
  Frames(5, 100);
  EXPECT_EQ(1500, countdown->GetRemaining()) << "counting disabled";
  countdown->SetCountingEnabled(true);
  countdown->OnResume();  // rebase
  Frames(1, 100);
  EXPECT_EQ(1500, countdown->GetRemaining());
  countdown->StartChangeAnimation();
  EXPECT_EQ(1500, countdown->GetChangeShown());
  // Counting goes on during the change animation, and the 100 ms beyond the remaining 1500 do not
  // push it below 0.
  Frames(16, 100);  // 1600 ms
  EXPECT_EQ(0, countdown->GetRemaining());
  ASSERT_EQ(1u, screen->cues.size());
  EXPECT_EQ(2000, screen->cues[0].second);
  Frames(5, 100);
  EXPECT_EQ(1u, screen->cues.size()) << "stops at 0 by itself";
  EXPECT_EQ((std::vector<int>{0, 0, 10, 0, 0}), FramesOf(countdown->GetGlyphs().Glyphs()));
  countdown->SetSeconds(1);
  countdown->Reset();
  EXPECT_EQ(0, countdown->GetRemaining());
  countdown->Detach();
  EXPECT_TRUE(countdown->GetGlyphs().Glyphs().empty());
  // Frames after the detach would reveal a widget that still redraws itself.
  Frames(2);
  EXPECT_TRUE(countdown->GetGlyphs().Glyphs().empty()) << "nothing shown after the detach";
  countdown->GroupSafeDelete();
}

}  // namespace
