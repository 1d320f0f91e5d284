// The 15-bit generator against the known sequence of the classic rule.
#include "framework/core/Rand15.h"

#include <gtest/gtest.h>

namespace {

TEST(Rand15, KnownSequences) {
  rand15::Seed(1);
  const int seed1[] = {41, 18467, 6334, 26500, 19169};
  for (int want : seed1) EXPECT_EQ(want, rand15::Next());
  rand15::Seed(12345);
  int first = rand15::Next();
  EXPECT_EQ(7584, first);
  for (int i = 0; i < 10000; ++i) {
    int v = rand15::Next();
    ASSERT_GE(v, 0);
    ASSERT_LE(v, rand15::kMax);
  }
}

}  // namespace
