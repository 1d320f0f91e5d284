// The processor-speed estimate behind the start-up detail choice.
#ifndef FRAMEWORK_APPSCRIPT_CPUSPEEDCHECK_H
#define FRAMEWORK_APPSCRIPT_CPUSPEEDCHECK_H

namespace platform {
class CpuCounters;
}

namespace cpuspeed {

// The processor clock in MHz, measured over passes of a 50 ms busy-wait on
// the high-resolution counter bracketed by time-stamp reads, less the cost
// of the same bracket without the wait. Signed 64-bit arithmetic: no
// time-stamp counter, no passes, or a negative difference (a counter that
// went back) gives 0, which chooses low detail; a result above the int
// range is cut to its top. Blocks the calling thread about 50 ms per pass.
int EstimateMhz(int passes, platform::CpuCounters& counters);
// The same on the counters in use (platform::CurrentCpuCounters).
int EstimateMhz(int passes);

// The detail chosen for an estimate: high detail strictly above the
// threshold; double buffering off strictly below the double-buffer threshold.
struct DetailChoice {
  bool highDetail;
  bool doubleBufferingOff;
};
DetailChoice ChooseDetail(int mhz, int threshold, int doubleBufferThreshold);

}  // namespace cpuspeed

#endif  // FRAMEWORK_APPSCRIPT_CPUSPEEDCHECK_H
