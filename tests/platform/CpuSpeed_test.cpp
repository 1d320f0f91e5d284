// Tests of the speed counters: the system's counters move forward, and installed counters replace them.
#include "platform/CpuSpeed.h"

#include <gtest/gtest.h>

#include "support/FakeCpuCounters.h"

namespace {

TEST(CpuSpeed, TheSystemCountersMoveForward) {
  platform::CpuCounters& system = platform::CurrentCpuCounters();
  EXPECT_EQ(1000000000, system.CounterFrequency());
  const int64_t first = system.Counter();
  int64_t later = first;
  // Two reads close together may give the same value, so the loop reads until the counter changes.
  // The limit of a million reads makes a stuck counter fail the check below instead of hanging the
  // test.
  for (int i = 0; i < 1000000 && later == first; ++i) later = system.Counter();
  EXPECT_GT(later, first);
#if defined(__x86_64__)
  ASSERT_TRUE(system.HasTimeStampCounter());
  const uint64_t t0 = system.TimeStamp();
  uint64_t t1 = t0;
  for (int i = 0; i < 1000000 && t1 == t0; ++i) t1 = system.TimeStamp();
  EXPECT_GT(t1, t0);
#else
  EXPECT_FALSE(system.HasTimeStampCounter());
  EXPECT_EQ(0u, system.TimeStamp());
#endif
}

TEST(CpuSpeed, InstalledCountersReplaceTheSystemsUntilRemoved) {
  FakeCpuCounters fake(500, 1000);
  platform::CpuCounters* system = &platform::CurrentCpuCounters();
  {
    // The inner block ends the scope before the last check. The system's address was taken before
    // the fake went in, so that check shows the very same object is back.
    ScopedCpuCounters scope(&fake);
    EXPECT_EQ(&fake, &platform::CurrentCpuCounters());
    EXPECT_EQ(1000, platform::CurrentCpuCounters().Counter());
  }
  EXPECT_EQ(system, &platform::CurrentCpuCounters());
}

}  // namespace
