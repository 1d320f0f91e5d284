// Tests of the frame pacer: deadlines counted from the first paced frame, late frames and least sleeps that start the count again, a new rate, a restart, no rate, and a tick count that wraps.
#include "framework/core/FramePacer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// One frame's end: when it ends, at which rate and least sleep, and the
// sleep the pacer must answer.
struct Step {
  const char* what;
  uint32_t now;
  int rate, least;
  uint32_t sleep;
};

void EndFrames(FramePacer& pacer, const std::vector<Step>& steps) {
  for (const Step& s : steps) {
    EXPECT_EQ(s.sleep, pacer.SleepAt(s.now, s.rate, s.least)) << s.what << " (at " << s.now << ")";
  }
}

TEST(FramePacer, SleepsToDeadlinesCountedFromTheFirstPacedFrame) {
  FramePacer pacer;
  EndFrames(pacer, {
                 {"the first frame starts the count", 1000, 50, 0, 0},
                 {"frame 1 is due 20 ms on", 1005, 50, 0, 15},
                 {"frame 2 at 40 ms, however long frame 1 slept", 1020, 50, 0, 20},
                 {"late for frame 3: no catching up, a new count", 1061, 50, 0, 0},
                 {"due 20 ms after the late frame", 1065, 50, 0, 16},
                 {"the least sleep past the deadline", 1081, 50, 30, 30},
                 {"counted from the least sleep's end", 1111, 50, 0, 20},
                 {"no rate: only the least sleep", 1131, 0, 7, 7},
                 {"a rate again starts a new count", 1138, 30, 0, 0},
                 {"30 a second: 33 ms", 1138, 30, 0, 33},
                 {"then 34 (67 ms from the start)", 1171, 30, 0, 34},
                 {"then 33 (100 ms)", 1205, 30, 0, 33},
             });
}

TEST(FramePacer, ANewRateOrARestartStartsANewCount) {
  FramePacer pacer;
  EndFrames(pacer, {
                 {"start at 50 a second", 0, 50, 0, 0},
                 {"frame 1", 5, 50, 0, 15},
                 {"25 a second: a new count from here", 20, 25, 2, 2},
                 {"40 ms after the new count's start", 30, 25, 0, 32},
             });
  pacer.Restart();
  EndFrames(pacer, {
                 {"after a restart the least sleep only", 500, 25, 3, 3},
                 {"40 ms after the restart's frame", 510, 25, 0, 33},
             });
}

TEST(FramePacer, DeadlinesHoldWhereTheTickCountWraps) {
  FramePacer pacer;
  EndFrames(pacer, {
                 {"start 16 ms before the wrap", 0xFFFFFFF0u, 50, 0, 0},
                 {"frame 1 is due past the wrap", 0xFFFFFFF5u, 50, 0, 15},
                 {"frame 2 after the wrap", 0x00000004u, 50, 0, 20},
             });
}

}  // namespace
