// Tests of the easing curves: formulas and tables at fixed fractions, the multiplier and callers' tables.
#include "framework/cast/TimeTransform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

double Value(double t, int kind, double multiplier = 1.0) {
  int length = 100;
  const double* table = TimeTransformTable(kind, &length);
  return TimeTransformValue(t, kind, table, multiplier, length);
}

TEST(TimeTransformTest, CurvesAtFixedFractions) {
  struct Case {
    int kind;
    double t;
    double expected;
  };
  const Case cases[] = {
      {TimeTransformLinear, 0.37, 0.37},
      {TimeTransformLinear, 1.5, 1.5},  // t >= 1 is returned as it is
      {TimeTransformEaseInLog, 0.5, (2.0 - std::log10(50.0)) / 2.0},
      {TimeTransformEaseOutLog, 0.5, std::log10(50.0) / 2.0},
      {TimeTransformEaseOutLog, 0.0, 0.0},  // p is at least 1: log10(1) = 0
      {TimeTransformEaseInLogLinear, 0.5, 2.0 - std::log10(50.0)},
      {TimeTransformEaseInLogLinear, 0.6, 2.0 - std::log10(40.0)},
      {TimeTransformEaseInLogLinear, 0.8,
       (2.0 - std::log10(40.0)) + (1.0 - (2.0 - std::log10(40.0))) / 40.0 * 20.0},
      {TimeTransformSmooth, 0.10, 0.048455},
      {TimeTransformSmooth, 0.30, 0.19897},
      {TimeTransformSmooth, 0.50, 0.509447},
      {TimeTransformSmooth, 0.70, 0.811625},
      {TimeTransformSmooth, 0.80, 0.896196},
      {TimeTransformSmooth, 0.90, 0.956907},
      {TimeTransformSmooth, 0.99, 0.997613},
      {TimeTransformSmooth, 0.45, 0.509447 - 5 * 0.016423},
      {TimeTransformBounce, 0.10, 0.027759},
      {TimeTransformBounce, 0.50, 0.19897},
      {TimeTransformBounce, 0.75, 0.5},
      {TimeTransformBounce, 0.83, 1.1},
      {TimeTransformBounce, 0.86, 0.9},
      {TimeTransformBounce, 0.90, 1.02},
      {TimeTransformBounce, 0.99, 0.985},
      {TimeTransformBounceEarly, 0.70, 0.39794},
      {TimeTransformWobble, 0.45, 0.5},
      {TimeTransformWobble, 0.50, 1.0},
      {TimeTransformWobble, 0.54, 1.1},
      {TimeTransformWobble, 0.62, 0.9},
      {TimeTransformWobble, 0.80, 0.96},
      {TimeTransformWobble, 0.93, 0.955},
      {TimeTransformOvershoot, 0.01, 0.1},
      {TimeTransformOvershoot, 0.08, 0.5},
      {TimeTransformOvershoot, 0.53, 1.0},
      {TimeTransformOvershoot, 0.82, 1.099333},
      {TimeTransformOvershoot, 0.90, 1.050185},
      {TimeTransformBounce, 0.835, (1.1 + 1.048148) / 2},  // interpolated between entries
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(c.expected, Value(c.t, c.kind), 1e-6) << "kind " << c.kind << " t " << c.t;
  }
}

TEST(TimeTransformTest, TablesStartAtZeroAndEndAtOne) {
  for (int kind : {3, 4, 6, 7}) {
    const double* table = TimeTransformTable(kind);
    ASSERT_NE(nullptr, table) << kind;
    EXPECT_EQ(0.0, table[0]) << kind;
    EXPECT_EQ(1.0, table[100]) << kind;
  }
  EXPECT_EQ(TimeTransformTable(4), TimeTransformTable(5));
  EXPECT_EQ(nullptr, TimeTransformTable(0));
  EXPECT_EQ(nullptr, TimeTransformTable(8));
  int length = 0;
  const int lengths[][2] = {{3, 100}, {4, 90}, {5, 83}, {6, 50}, {7, 90}, {1, 100}};
  for (const auto& l : lengths) {
    TimeTransformTable(l[0], &length);
    EXPECT_EQ(l[1], length) << "kind " << l[0];
  }
  // Entries 40 to 60 of the smooth table rise evenly.
  const double* smooth = TimeTransformTable(3);
  for (int i = 40; i < 60; ++i) EXPECT_NEAR(0.016423, smooth[i + 1] - smooth[i], 1e-6) << i;
}

TEST(TimeTransformTest, MultiplierScalesTheSwingFromTheKindsLength) {
  // Bounce: length 90, so entry 89 on is scaled; entry 83 lies before.
  EXPECT_NEAR(1.0, Value(0.92, TimeTransformBounce, 0.0), 1e-9);
  EXPECT_NEAR(1.0 + (0.94 - 1.0) * 2.0, Value(0.92, TimeTransformBounce, 2.0), 1e-9);
  EXPECT_NEAR(1.1, Value(0.83, TimeTransformBounce, 0.0), 1e-9);
  // Bounce early: length 83 takes in the first peak.
  EXPECT_NEAR(1.0, Value(0.83, TimeTransformBounceEarly, 0.0), 1e-9);
  // Formulas are limited to [0, 1]; tables are not.
  EXPECT_GT(Value(0.83, TimeTransformBounce), 1.0);
}

TEST(TimeTransformTest, CallersTableIsNeverReadPastItsLength) {
  // A heap table of 5 entries: the sanitizer catches any read beyond it.
  std::vector<double> table = {0.0, 0.1, 0.2, 0.3, 0.4};
  for (double t = 0.0; t < 1.0; t += 0.01) {
    const double v = TimeTransformValue(t, TimeTransformCustom, table.data(), 1.0, 5);
    EXPECT_LE(v, 1.0) << t;
  }
  EXPECT_NEAR(0.15, TimeTransformValue(0.015, TimeTransformCustom, table.data(), 1.0, 5), 1e-9);
  // Past its end a short table keeps its last entry (scaled around 1 there).
  EXPECT_NEAR(0.4, TimeTransformValue(0.5, TimeTransformCustom, table.data(), 1.0, 5), 1e-9);
  EXPECT_NEAR(1.0, TimeTransformValue(0.5, TimeTransformCustom, table.data(), 0.0, 5), 1e-9);
  EXPECT_EQ(1.0, TimeTransformValue(1.0, TimeTransformCustom, table.data(), 1.0, 5));
  // No table, or fewer than two entries: linear.
  EXPECT_EQ(0.3, TimeTransformValue(0.3, TimeTransformCustom, nullptr, 1.0, 101));
  EXPECT_EQ(0.3, TimeTransformValue(0.3, TimeTransformCustom, table.data(), 1.0, 1));
  EXPECT_EQ(0.3, TimeTransformValue(0.3, TimeTransformCustom, table.data(), 1.0, -7));
}

}  // namespace
