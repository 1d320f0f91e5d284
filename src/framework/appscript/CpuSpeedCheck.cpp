// The processor-speed estimate behind the start-up detail choice.
#include "framework/appscript/CpuSpeedCheck.h"

#include <climits>
#include <cstdint>

#include "platform/CpuSpeed.h"

namespace cpuspeed {

namespace {

constexpr int kWaitMs = 50;
// A counter that stops moving must not hold the thread for good.
constexpr int64_t kMaxReads = 100000000;

// The busy-wait on the high-resolution counter: ticks = frequency / 1000 x
// 50. With wait the counter is read until that many ticks have passed; the
// measuring bracket of the bare set-up reads it until the elapsed count
// differs from ticks (at once, in practice). Nothing without a frequency.
void BusyWait(platform::CpuCounters& counters, bool wait) {
  const int64_t frequency = counters.CounterFrequency();
  if (frequency <= 0) return;
  const int64_t ticks = frequency / 1000 * kWaitMs;
  const int64_t start = counters.Counter();
  for (int64_t reads = 0; reads < kMaxReads; ++reads) {
    const int64_t elapsed = counters.Counter() - start;
    if (wait ? (elapsed >= ticks || elapsed < 0) : elapsed != ticks) return;
  }
}

// The signed difference of two time-stamp reads (negative when it went back).
int64_t Difference(uint64_t later, uint64_t earlier) {
  return static_cast<int64_t>(later - earlier);
}

}  // namespace

int EstimateMhz(int passes, platform::CpuCounters& counters) {
  if (passes <= 0 || !counters.HasTimeStampCounter()) return 0;
  int64_t waited = 0;
  int64_t bare = 0;
  for (int i = 0; i < passes; ++i) {
    const uint64_t t0 = counters.TimeStamp();
    BusyWait(counters, true);
    const uint64_t t1 = counters.TimeStamp();
    const uint64_t t2 = counters.TimeStamp();
    BusyWait(counters, false);
    const uint64_t t3 = counters.TimeStamp();
    const int64_t a = Difference(t1, t0);
    const int64_t b = Difference(t3, t2);
    // A counter that went back spoils the measurement.
    if (a < 0 || b < 0) return 0;
    if (waited > INT64_MAX - a || bare > INT64_MAX - b) return INT_MAX;
    waited += a;
    bare += b;
  }
  const int64_t cycles = waited - bare;
  if (cycles <= 0) return 0;
  const int64_t mhz = cycles / passes / kWaitMs / 1000;
  return mhz > INT_MAX ? INT_MAX : static_cast<int>(mhz);
}

int EstimateMhz(int passes) { return EstimateMhz(passes, platform::CurrentCpuCounters()); }

DetailChoice ChooseDetail(int mhz, int threshold, int doubleBufferThreshold) {
  return DetailChoice{mhz > threshold, mhz < doubleBufferThreshold};
}

}  // namespace cpuspeed
