// Frames until a cast takes presses again, as a player's click comes once a screen has arrived.
#ifndef TESTS_SUPPORT_PRESSESTAKEN_H
#define TESTS_SUPPORT_PRESSESTAKEN_H

#include <gtest/gtest.h>

#include "framework/cast/Cast.h"

// Runs frame() (one frame of the test's fake clock) until the cast takes
// presses, at most limit times; a failure names how long it waited.
template <class Frame>
::testing::AssertionResult UntilItTakesPresses(const Cast* cast, Frame frame, int limit = 100) {
  if (cast == nullptr) return ::testing::AssertionFailure() << "no cast";
  for (int i = 0; i < limit && !cast->TakesPresses(); ++i) frame();
  if (cast->TakesPresses()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the cast took no presses after " << limit << " frames";
}

#endif  // TESTS_SUPPORT_PRESSESTAKEN_H
