// Paces the frames of the screen to a frame rate, with a least sleep after each frame.
#ifndef FRAMEWORK_CORE_FRAMEPACER_H
#define FRAMEWORK_CORE_FRAMEPACER_H

#include <cstdint>

// After each shown frame the main thread sleeps until that frame's deadline:
// the deadlines lie 1000 / rate ms apart, counted from the end of the first
// paced frame (which sleeps only the least sleep), so the rate holds on
// average although sleeps come in whole milliseconds. A frame that ends past
// its deadline is not made up for: it sleeps the least sleep and the count
// starts again from its end. The sleep is never shorter than the least sleep
// ("windowsdelay" of a window). Time and sleeps go through the tick source
// (a fake clock in tests advances by the sleeps). Main thread.
class FramePacer {
 public:
  // Ends one frame: sleeps, returns the milliseconds slept. rate 0 (or less):
  // only the least sleep.
  uint32_t EndFrame(int rate, int leastSleepMs);
  // The next frame starts a new count (after a pause of the loop).
  void Restart() { counting_ = false; }

  // Ends a frame of a scene at rest (nothing shown for a while): sleeps
  // until the next beat of beatsPerSecond on the game's clock, whose time
  // is gameNow (the beats fall where CastMember::StepTime moves a member
  // stepped at that many steps a second), at least leastSleepMs; the next
  // paced frame starts a new count. Returns the milliseconds slept.
  uint32_t EndRestingFrame(uint32_t gameNow, int beatsPerSecond, int leastSleepMs);
  // The sleep EndRestingFrame makes; nothing is noted.
  static uint32_t RestingSleepAt(uint32_t gameNow, int beatsPerSecond, int leastSleepMs);

  // The sleep EndFrame makes at now, and what it notes for the next frame;
  // no sleep happens here.
  uint32_t SleepAt(uint32_t now, int rate, int leastSleepMs);

 private:
  bool counting_ = false;
  int rate_ = 0;
  uint32_t anchor_ = 0;  // when frame 0 of the count ended
  uint32_t frames_ = 0;  // frames since then
};

#endif  // FRAMEWORK_CORE_FRAMEPACER_H
