// Tests of the pausable game clock.
#include "framework/core/GameTime.h"

#include <gtest/gtest.h>

#include "framework/core/TickSource.h"

TEST(GameTime, FreshClockFollowsTicksAndStopSkipsThePausedSpan) {
  ScopedFakeTicks fake(1000);
  GameTime clock(0);
  EXPECT_EQ(clock.Time(), 1000);
  fake.Advance(50);
  clock.Stop();
  EXPECT_TRUE(clock.Stopped());
  fake.Advance(400);
  EXPECT_EQ(clock.Time(), 1050) << "stopped clock is frozen";
  clock.Stop();  // a second stop counts nothing more
  clock.Start();
  fake.Advance(30);
  EXPECT_EQ(clock.Time(), 1080) << "the stopped span is skipped";
  clock.Start();  // on a running clock: no change
  EXPECT_EQ(clock.Time(), 1080);
}

TEST(GameTime, UnpauseableClockKeepsRunning) {
  ScopedFakeTicks fake(500);
  GameTime clock(0);
  clock.SetPauseable(false);
  clock.Stop();
  EXPECT_FALSE(clock.Stopped());
  fake.Advance(20);
  EXPECT_EQ(clock.Time(), 520);
}

TEST(GameTime, TestSlowAdvancesOneMillisecondPerReadingOfAnyClock) {
  ScopedFakeTicks fake(2000);
  GameTime a(1);
  GameTime b(1);
  uint32_t before = fake.clock().Now();
  int first = a.Time();
  int second = b.Time();
  int third = a.Time();
  EXPECT_EQ(second, first + 1);
  EXPECT_EQ(third, second + 1);
  // Each reading slept factor * 10 - 9 = 1 ms through the tick source.
  EXPECT_EQ(fake.clock().Now() - before, 3u);
  GameTime::SetTestSlow(0);
}
