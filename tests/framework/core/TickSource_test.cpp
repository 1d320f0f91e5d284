// The replaceable tick source and the fake clock.
#include "framework/core/TickSource.h"

#include <gtest/gtest.h>

namespace {

TEST(TickSource, FakeClockStepsOnlyWhenTold) {
  {
    ScopedFakeTicks fake(500);
    EXPECT_EQ(500u, ticks::Now());
    ticks::Delay(20);
    EXPECT_EQ(520u, ticks::Now());
    fake.Advance(5);
    EXPECT_EQ(525u, ticks::Now());
  }
  // Back on SDL's clock, which counts from SDL's start.
  uint32_t a = ticks::Now();
  EXPECT_GE(ticks::Now(), a);
}

}  // namespace
