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

// The sleep of a frame at rest: to the first millisecond of the next beat,
// where a member stepped at that many steps a second next changes
// (CastMember::StepTime), never below the least sleep.
TEST(FramePacer, AFrameAtRestSleepsToTheNextBeat) {
  struct Case {
    uint32_t now;
    int beats, least;
    uint32_t sleep;
  };
  const Case cases[] = {
      {0, 30, 0, 34},      // beat 1 begins at 34 (33.3 rounded up)
      {33, 30, 0, 1},      // the same beat
      {34, 30, 0, 33},     // on beat 1: to beat 2 at 67
      {66, 30, 0, 1},      //
      {990, 30, 0, 10},    // beat 30 at 1000
      {1000, 30, 0, 34},   // and on again from there
      {995, 30, 7, 7},     // the least sleep is longer
      {100, 0, 3, 3},      // no beat: the least sleep alone
      {0xFFFFFFF0u, 30, 0, 20},  // near the end of the clock: counted in full width
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.sleep, FramePacer::RestingSleepAt(c.now, c.beats, c.least))
        << "at " << c.now << ", " << c.beats << " a second, least " << c.least;
  }
}

}  // namespace
