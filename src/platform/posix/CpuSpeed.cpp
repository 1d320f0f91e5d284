// The speed counters on Linux: the time-stamp counter on x86-64 and CLOCK_MONOTONIC in nanoseconds.
#include "platform/CpuSpeed.h"

#include <time.h>

#if defined(__x86_64__)
#include <x86intrin.h>
#endif

namespace platform {

namespace {

// Readings come from the installed replacement when there is one, and otherwise from the system's
// own counters, built on the first call to CurrentCpuCounters.
class SystemCpuCounters : public CpuCounters {
 public:
  bool HasTimeStampCounter() override {
#if defined(__x86_64__)
    return true;
#else
    return false;
#endif
  }

  uint64_t TimeStamp() override {
#if defined(__x86_64__)
    return __rdtsc();
#else
    return 0;
#endif
  }

  int64_t CounterFrequency() override {
    timespec res{};
    return clock_getres(CLOCK_MONOTONIC, &res) == 0 ? 1000000000 : 0;
  }

  int64_t Counter() override {
    timespec now{};
    if (clock_gettime(CLOCK_MONOTONIC, &now) != 0) return 0;
    // Seconds are widened to 64 bits before scaling: 2 s and 5 ns give 2000000005.
    return static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
  }
};

CpuCounters* installed = nullptr;

}  // namespace

CpuCounters& CurrentCpuCounters() {
  static SystemCpuCounters system;
  return installed != nullptr ? *installed : system;
}

// The pointer is kept, not owned: the object must outlive its use here, and null brings the system
// counters back.
void SetCpuCounters(CpuCounters* counters) { installed = counters; }

}  // namespace platform
