// Tests of the mini-games' countdown and donations on the heads-up widgets: the clock widget counts, holds while stopped and cues its screen at time-up; the donation box shows what is pending until it is committed; both leave their cast when given back.
#include "game/flow/MiniGameWidgets.h"

#include <gtest/gtest.h>

#include "game/screens/CCommonDonationBox.h"
#include "game/screens/GameTimers.h"
#include "game/screens/HudFixture.h"
#include "game/state/GameCounters.h"

namespace {

using hudtest::HudFixture;

// Runs the clock and donation wrappers on a HUD screen and compares each with the widget it puts
// in the main cast. Both are made with new and given back with Release(), after which only the
// widget's address is used, to see that a frame later the cast no longer contains it.
class HudMiniGameWidgetsTest : public HudFixture {};

TEST_F(HudMiniGameWidgetsTest, TheCountdownIsTheClockWidgetHeldWhileStoppedAndCuesAtTimeUp) {
  auto* clock = new HudMiniGameClock(screen);
  CGameTimer* widget = clock->GetWidget();
  ASSERT_NE(nullptr, widget);
  EXPECT_EQ(MainCast(), widget->GetCast()) << "the widget is in the script's cast";
  clock->ShowWidget(true);
  clock->SetSeconds(3);
  EXPECT_EQ(5u, widget->GetGlyphs().Glyphs().size()) << "00:03 drawn";
  // Ten frames of 100 ms take 3000 ms down to about 2000; the tolerance is one frame.
  Frames(10, 100);
  EXPECT_NEAR(2000, clock->GetRemaining(), 100) << "a second counted";
  clock->SetStopped(true);
  const int held = clock->GetRemaining();
  Frames(10, 100);
  EXPECT_EQ(held, clock->GetRemaining()) << "a stopped clock keeps its time";
  EXPECT_TRUE(clock->IsStopped());
  // Counting is switched off before the stop is lifted, so the clock stays held without a gap and
  // the second hold is tested alone.
  clock->SetCountingEnabled(false);
  clock->SetStopped(false);
  Frames(10, 100);
  EXPECT_EQ(held, clock->GetRemaining()) << "and so does one not counting";
  clock->SetCountingEnabled(true);
  clock->Rebase();
  // 3000 ms is more than the time left, so this also shows that the clock ends at 0 and not below.
  Frames(30, 100);
  EXPECT_EQ(0, clock->GetRemaining());
  ASSERT_FALSE(screen->cues.empty()) << "time-up cues the screen";
  EXPECT_EQ(widget, screen->cues.back().first);
  EXPECT_TRUE(clock->SendsCuesAs(screen->cues.back().first)) << "the screen knows its clock's cue";
  EXPECT_FALSE(clock->SendsCuesAs(nullptr));
  EXPECT_FALSE(clock->SendsCuesAs(screen));
  clock->Release();
  Frames(1);
  EXPECT_FALSE(MainCast()->Contains(widget)) << "given back, it leaves the cast";
}

TEST_F(HudMiniGameWidgetsTest, TheDonationsShowWhatIsPendingUntilCommittedAndGoWithTheView) {
  CGameDonations counter;
  counter.SetValue(100);
  auto* donations = new HudMiniGameDonations(screen, &counter);
  CCommonDonationBox* widget = donations->GetWidget();
  ASSERT_NE(nullptr, widget);
  EXPECT_EQ(MainCast(), widget->GetCast());
  donations->ShowWidget(true);
  donations->AddDonations(50);
  EXPECT_EQ(150, donations->GetDisplayedDonations());
  EXPECT_EQ(100, counter.GetValue()) << "pending until committed";
  // SetPending() replaces the pending 50 and does not add to it: 100 + 20 = 120, not 170.
  donations->SetPending(20);
  EXPECT_EQ(20, donations->GetPending());
  EXPECT_EQ(120, counter.GetDisplayedValue());
  donations->CommitPending();
  EXPECT_EQ(120, counter.GetValue());
  EXPECT_EQ(0, donations->GetPending());
  // These 5 would show as 125; Release() drops them uncommitted, so the counter shows 120 again.
  donations->AddDonations(5);
  donations->Release();
  EXPECT_EQ(120, counter.GetDisplayedValue()) << "a view given back counts no more";
  Frames(1);
  EXPECT_FALSE(MainCast()->Contains(widget));
}

}  // namespace
