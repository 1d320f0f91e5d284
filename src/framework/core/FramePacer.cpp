// Frame pacing: deadlines 1000 / rate ms apart and a least sleep.
#include "framework/core/FramePacer.h"

#include "framework/core/TickSource.h"

uint32_t FramePacer::SleepAt(uint32_t now, int rate, int leastSleepMs) {
  const uint32_t least = leastSleepMs > 0 ? static_cast<uint32_t>(leastSleepMs) : 0;
  if (rate <= 0) {
    counting_ = false;
    return least;
  }
  if (!counting_ || rate != rate_) {
    // The first paced frame starts the count at its end.
    counting_ = true;
    rate_ = rate;
    anchor_ = now + least;
    frames_ = 0;
    return least;
  }
  ++frames_;
  const uint64_t offset = (static_cast<uint64_t>(frames_) * 1000u + static_cast<uint64_t>(rate) / 2) /
                          static_cast<uint64_t>(rate);
  const uint32_t deadline = anchor_ + static_cast<uint32_t>(offset);
  // Signed: the tick count may wrap.
  const int32_t left = static_cast<int32_t>(deadline - now);
  if (left <= 0) {
    // Late: no catching up; the count starts again at this frame's end.
    anchor_ = now + least;
    frames_ = 0;
    return least;
  }
  const uint32_t sleep = static_cast<uint32_t>(left) > least ? static_cast<uint32_t>(left) : least;
  if (sleep > static_cast<uint32_t>(left)) {
    // The least sleep reaches past the deadline: count from its end.
    anchor_ = now + sleep;
    frames_ = 0;
  }
  return sleep;
}

uint32_t FramePacer::EndFrame(int rate, int leastSleepMs) {
  const uint32_t sleep = SleepAt(ticks::Now(), rate, leastSleepMs);
  if (sleep > 0) ticks::Delay(sleep);
  return sleep;
}

uint32_t FramePacer::RestingSleepAt(uint32_t gameNow, int beatsPerSecond, int leastSleepMs) {
  const uint32_t least = leastSleepMs > 0 ? static_cast<uint32_t>(leastSleepMs) : 0;
  if (beatsPerSecond <= 0) return least;
  // Beat k begins at the first millisecond t with t * beats / 1000 >= k.
  const uint64_t beats = static_cast<uint64_t>(beatsPerSecond);
  const uint64_t next = static_cast<uint64_t>(gameNow) * beats / 1000u + 1;
  const uint64_t at = (next * 1000u + beats - 1) / beats;
  const uint32_t sleep = static_cast<uint32_t>(at - gameNow);
  return sleep > least ? sleep : least;
}

uint32_t FramePacer::EndRestingFrame(uint32_t gameNow, int beatsPerSecond, int leastSleepMs) {
  counting_ = false;
  const uint32_t sleep = RestingSleepAt(gameNow, beatsPerSecond, leastSleepMs);
  if (sleep > 0) ticks::Delay(sleep);
  return sleep;
}
