// Tests of the MT19937 generator and the closed-range draw.
#include "framework/core/MersenneTwister.h"

#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <set>

namespace {

TEST(MersenneTwister, MatchesTheReferenceGenerator) {
  MersenneTwister reference;  // 5489
  EXPECT_EQ(3499211612u, reference.NextUInt32());
  // 2000 draws pass the generator's 624-word state three times, so the regeneration step is
  // compared as well as the seeding.
  for (uint32_t seed : {5489u, 0u, 1u, 0xFFFFFFFFu, 20240601u}) {
    MersenneTwister mt(seed);
    std::mt19937 std_mt(seed);
    for (int i = 0; i < 2000; ++i) {
      ASSERT_EQ(std_mt(), mt.NextUInt32()) << "seed " << seed << " draw " << i;
    }
  }
  // A fresh generator is needed, because the 10000th value counts from the seeding.
  MersenneTwister mt(5489u);
  uint32_t v = 0;
  for (int i = 0; i < 10000; ++i) v = mt.NextUInt32();
  EXPECT_EQ(4123659995u, v);  // the standard's 10000th value
}

TEST(MersenneTwister, ReseedingRestartsTheSequence) {
  MersenneTwister mt(42);
  const uint32_t first = mt.NextUInt32();
  // This extra draw moves the position on, so Seed has to rewind the position as well as refill
  // the state.
  mt.NextUInt32();
  mt.Seed(42);
  EXPECT_EQ(first, mt.NextUInt32());
}

TEST(MersenneTwister, FractionStaysBelowOne) {
  // The largest 32-bit draw over 2^32 still fits a double without rounding up to 1.0.
  EXPECT_LT(4294967295.0 / 4294967296.0, 1.0);
  MersenneTwister mt(7);
  for (int i = 0; i < 5000; ++i) {
    const double f = mt.NextFraction();
    ASSERT_GE(f, 0.0);
    ASSERT_LT(f, 1.0);
  }
}

struct RangeCase {
  int32_t low, high;
  int32_t expectMin, expectMax;  // every value in between must appear
};

TEST(MersenneTwister, RandRangeCoversClosedRanges) {
  MersenneTwister mt(5489u);
  // RandRange is static and draws from the installed instance. The pointer refers to a local, so
  // it is taken out again before mt goes out of scope.
  MersenneTwister::SetInstance(&mt);
  const RangeCase cases[] = {
      {3, 3, 3, 3}, {1, 6, 1, 6}, {-5, 5, -5, 5}, {-10, -5, -10, -5}, {0, 1, 0, 1},
  };
  for (const RangeCase& c : cases) {
    std::set<int32_t> seen;
    for (int i = 0; i < 2000; ++i) {
      const int32_t v = MersenneTwister::RandRange(c.low, c.high);
      ASSERT_GE(v, c.expectMin) << "range " << c.low << ".." << c.high;
      ASSERT_LE(v, c.expectMax) << "range " << c.low << ".." << c.high;
      seen.insert(v);
    }
    // With both bounds already checked, the number of distinct values proves that none is missing:
    // -5..5 must give 11.
    EXPECT_EQ(static_cast<size_t>(c.expectMax - c.expectMin + 1), seen.size())
        << "range " << c.low << ".." << c.high;
  }
  MersenneTwister::SetInstance(nullptr);
}

TEST(MersenneTwister, ReversedRangeYieldsTheTopBit) {
  EXPECT_EQ(INT32_MIN, MersenneTwister::RangeFromFraction(0.5, 5, 2));
  EXPECT_EQ(INT32_MIN, MersenneTwister::RangeFromFraction(0.0, 1, -1));
}

TEST(MersenneTwister, FullRangeDrawsFromTheWholeRange) {
  // This is the largest fraction a 32-bit draw can give, so it must land on the upper bound and
  // not beyond it.
  const double top = 4294967295.0 / 4294967296.0;
  EXPECT_EQ(INT32_MIN, MersenneTwister::RangeFromFraction(0.0, INT32_MIN, INT32_MAX));
  // The full range is 2^32 wide, which 32 bits cannot hold: 0.5 * 2^32 = 2^31, and adding
  // INT32_MIN gives 0.
  EXPECT_EQ(0, MersenneTwister::RangeFromFraction(0.5, INT32_MIN, INT32_MAX));
  EXPECT_EQ(INT32_MAX, MersenneTwister::RangeFromFraction(top, INT32_MIN, INT32_MAX));
  EXPECT_EQ(INT32_MAX, MersenneTwister::RangeFromFraction(top, INT32_MAX - 1, INT32_MAX));
  // 6 * top is just under 6, so it cuts to 5, and adding the low bound 1 gives 6.
  EXPECT_EQ(6, MersenneTwister::RangeFromFraction(top, 1, 6));
  // The session-id range: 0 .. 2^31 - 1.
  EXPECT_EQ(INT32_MAX, MersenneTwister::RangeFromFraction(top, 0, INT32_MAX));
}

TEST(MersenneTwister, DrawsFromTheInstalledGenerator) {
  // Equal seeds give equal sequences, so b foretells the first draw that RandRange takes from a.
  MersenneTwister a(99), b(99);
  MersenneTwister::SetInstance(&a);
  const double f = b.NextFraction();
  EXPECT_EQ(MersenneTwister::RangeFromFraction(f, 0, 1000), MersenneTwister::RandRange(0, 1000));
  EXPECT_EQ(&a, MersenneTwister::Instance());
  MersenneTwister::SetInstance(nullptr);
}

}  // namespace
