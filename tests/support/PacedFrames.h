// Frames that reach no display paced as a window's are, for the span of a test (AnimationManager::PaceWithoutDisplay).
#ifndef TESTS_SUPPORT_PACEDFRAMES_H
#define TESTS_SUPPORT_PACEDFRAMES_H

#include "framework/cast/AnimationManager.h"

// On from construction (or as given) until destruction, which turns it off.
class PacedFrames {
 public:
  explicit PacedFrames(bool on = true) { AnimationManager::PaceWithoutDisplay(on); }
  ~PacedFrames() { AnimationManager::PaceWithoutDisplay(false); }
  PacedFrames(const PacedFrames&) = delete;
  PacedFrames& operator=(const PacedFrames&) = delete;
};

#endif  // TESTS_SUPPORT_PACEDFRAMES_H
