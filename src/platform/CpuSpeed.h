// The counters behind the processor-speed estimate: the processor's time-stamp counter and a monotonic high-resolution clock.
#ifndef PLATFORM_CPUSPEED_H
#define PLATFORM_CPUSPEED_H

#include <cstdint>

namespace platform {

// What the speed estimate reads. The shipped back end reads the time-stamp
// counter on x86-64 (none elsewhere) and the monotonic clock in nanoseconds;
// tests install counters of their own. Nothing here changes process or thread
// priorities. Any thread; a read never blocks.
class CpuCounters {
 public:
  virtual ~CpuCounters() = default;
  // Whether the processor's time-stamp counter can be read here.
  virtual bool HasTimeStampCounter() = 0;
  // The time-stamp counter (processor cycles); 0 when there is none.
  virtual uint64_t TimeStamp() = 0;
  // Ticks per second of the high-resolution counter; 0 or less when there is none.
  virtual int64_t CounterFrequency() = 0;
  // The high-resolution counter; it never goes backwards.
  virtual int64_t Counter() = 0;
};

// The counters in use: the installed ones, else the system's (made on first use).
CpuCounters& CurrentCpuCounters();

// Installs counters (not owned; null restores the system's). Main thread,
// while no estimate runs.
void SetCpuCounters(CpuCounters* counters);

}  // namespace platform

#endif  // PLATFORM_CPUSPEED_H
