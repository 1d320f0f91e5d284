// Tests of the processor-speed estimate: its arithmetic on fake counters, its guards, and the detail thresholds.
#include "framework/appscript/CpuSpeedCheck.h"

#include <gtest/gtest.h>

#include <climits>

#include "support/FakeCpuCounters.h"

namespace {

TEST(CpuSpeedCheck, EstimateArithmetic) {
  // A pass: the 50 ms wait costs its ticks plus one read, the bare bracket
  // two reads, so the estimate is (50 ms - one step) of cycles / 50 / 1000.
  struct Row {
    int64_t mhz, stepNs;
    int passes;
    int expected;
  };
  const Row rows[] = {
      {801, 1000, 1, 800},         // one step short of the full 50 ms
      {2400, 1000, 1, 2399},
      {2400, 1000, 3, 2399},       // averaged over the passes
      {3000, 50000000, 1, 0},      // the bare bracket costs as much as the wait
      {1000, 2000000, 1, 960},     // coarse counter: 25 steps of 2 ms, one lost
      {5000000, 1000, 1, 4999900}, // far above any real clock, still exact
  };
  for (const Row& r : rows) {
    FakeCpuCounters fake(r.mhz, r.stepNs);
    EXPECT_EQ(r.expected, cpuspeed::EstimateMhz(r.passes, fake))
        << r.mhz << " MHz, step " << r.stepNs << " ns, " << r.passes << " passes";
  }
}

TEST(CpuSpeedCheck, MissingOrBrokenCountersGiveZero) {
  {
    FakeCpuCounters fake(3000, 1000);
    fake.hasTsc = false;
    EXPECT_EQ(0, cpuspeed::EstimateMhz(1, fake));
    EXPECT_EQ(0, fake.counterReads) << "nothing is measured without a time-stamp counter";
  }
  {
    // No high-resolution counter: the waits return at once, nothing is left.
    FakeCpuCounters fake(3000, 1000);
    fake.frequency = 0;
    EXPECT_EQ(0, cpuspeed::EstimateMhz(1, fake));
  }
  {
    // The time-stamp counter goes back during the wait: signed arithmetic
    // sees a negative difference and gives 0, not a huge unsigned value.
    struct Back : FakeCpuCounters {
      using FakeCpuCounters::FakeCpuCounters;
      uint64_t TimeStamp() override {
        const uint64_t v = FakeCpuCounters::TimeStamp();
        return stampReads == 2 ? 5 : v;
      }
    } back(3000, 1000);
    EXPECT_EQ(0, cpuspeed::EstimateMhz(1, back));
  }
  {
    FakeCpuCounters fake(3000, 1000);
    EXPECT_EQ(0, cpuspeed::EstimateMhz(0, fake));
    EXPECT_EQ(0, cpuspeed::EstimateMhz(-2, fake));
  }
}

TEST(CpuSpeedCheck, ResultsAboveTheIntRangeAreCut) {
  struct Jumping : FakeCpuCounters {
    using FakeCpuCounters::FakeCpuCounters;
    uint64_t TimeStamp() override {
      const uint64_t v = FakeCpuCounters::TimeStamp();
      return stampReads == 2 ? v + (uint64_t{1} << 62) : v;
    }
  } jumping(1000, 1000);
  EXPECT_EQ(INT_MAX, cpuspeed::EstimateMhz(1, jumping));
}

TEST(CpuSpeedCheck, ThresholdTable) {
  struct Row {
    int mhz, threshold, doubleBuffer;
    bool high, doubleOff;
  };
  const Row rows[] = {
      {801, 800, 800, true, false},  // strictly above the threshold
      {800, 800, 800, false, false}, // equal: low detail
      {799, 800, 800, false, true},  // below the double-buffer threshold
      {0, 800, 800, false, true},    // no estimate: low detail, no double buffering
      {0, 800, 0, false, false},
  };
  for (const Row& r : rows) {
    const cpuspeed::DetailChoice c = cpuspeed::ChooseDetail(r.mhz, r.threshold, r.doubleBuffer);
    EXPECT_EQ(r.high, c.highDetail) << r.mhz;
    EXPECT_EQ(r.doubleOff, c.doubleBufferingOff) << r.mhz;
  }
}

}  // namespace
