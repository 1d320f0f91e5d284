// Tests of the heads-up counters: clamped and unclamped values, attached views whose pending amounts count in the displayed value, and the counter's end.
#include "game/state/GameCounters.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>

namespace {

class View : public GameCounterView {
 public:
  explicit View(int pending = 0) : pending(pending) {}
  int PendingAmount() const override { return pending; }
  int pending;
};

TEST(GameCounters, DisplayedValuesCountEveryPendingAmountNeverBelowZero) {
  struct Row {
    const char* name;
    int value;
    int a, b;
    int donations, clock, hints;  // displayed values
  };
  // With 120 and 30 pending, 500 shows as 650 for donations and 350 for the others. A negative
  // amount turns the signs round: 100 - 150 is below zero and shows as 0 donations, while 100 +
  // 150 gives 250 on the clock.
  const Row rows[] = {
      {"nothing pending", 500, 0, 0, 500, 500, 500},
      {"two views", 500, 120, 30, 650, 350, 350},
      {"pending past the value", 100, 80, 40, 220, 0, 0},
      {"negative donations", 100, -150, 0, 0, 250, 250},
  };
  for (const Row& r : rows) {
    View a(r.a), b(r.b);
    CGameDonations donations;
    CGameTime clock;
    CGameHints hints;
    GameCounter* counters[] = {&donations, &clock, &hints};
    const int expected[] = {r.donations, r.clock, r.hints};
    for (int i = 0; i < 3; ++i) {
      counters[i]->SetValue(r.value);
      ASSERT_TRUE(counters[i]->Attach(&a));
      ASSERT_TRUE(counters[i]->Attach(&b));
      EXPECT_EQ(expected[i], counters[i]->GetDisplayedValue()) << r.name << " counter " << i;
      EXPECT_EQ(r.value, counters[i]->GetValue()) << "pending amounts stay pending";
      // Both views must be free again before the next counter in the loop can attach them.
      ASSERT_TRUE(counters[i]->Detach(&a));
      ASSERT_TRUE(counters[i]->Detach(&b));
    }
  }
}

TEST(GameCounters, ValueOperations) {
  CGameTime clock;
  clock.SetValue(-20);
  EXPECT_EQ(-20, clock.GetValue()) << "the clock is set unclamped";
  clock.SetValueClamped(-20);
  EXPECT_EQ(0, clock.GetValue());
  // 0 + 30 - 50 would be -20, which the clamp lifts to 0.
  clock.AddClamped(30);
  clock.AddClamped(-50);
  EXPECT_EQ(0, clock.GetValue());
  clock.SetValue(10);
  clock.Subtract(25);
  EXPECT_EQ(-15, clock.GetValue()) << "Subtract does not clamp";
}

TEST(GameCounters, AttachAndDetachKeepBothSidesAndTheCounterEndsItsViews) {
  View a(5), b(7);
  auto hints = std::make_unique<CGameHints>();
  CGameHints other;
  EXPECT_FALSE(hints->Attach(nullptr));
  EXPECT_TRUE(hints->Attach(&a));
  EXPECT_FALSE(hints->Attach(&a)) << "no duplicates";
  EXPECT_FALSE(other.Attach(&a)) << "a view has one counter";
  EXPECT_EQ(hints.get(), a.GetCounter());
  EXPECT_FALSE(hints->Detach(&b)) << "not attached";
  EXPECT_TRUE(hints->Attach(&b));
  ASSERT_EQ(2u, hints->GetViews().size());
  EXPECT_EQ(&a, hints->GetViews()[0]) << "in the order attached";
  EXPECT_TRUE(hints->Detach(&a));
  EXPECT_EQ(nullptr, a.GetCounter());
  EXPECT_TRUE(other.Attach(&a)) << "a detached view may join another counter";
  // Only b is still attached here, so its link is cleared, while a keeps the link to its new
  // counter.
  hints.reset();
  EXPECT_EQ(nullptr, b.GetCounter()) << "the counter's end clears its views";
  EXPECT_EQ(&other, a.GetCounter());
  EXPECT_TRUE(other.Detach(&a));
}

TEST(GameCounters, ArithmeticNeverWrapsRound) {
  struct Row {
    const char* name;
    int value;
    int n;
    int added, subtracted;
  };
  // Sums stop at the ends of int, and AddClamped also stops at 0. INT_MIN + 5 + 10 is still
  // negative, so adding gives 0, while subtracting 10 would pass the bottom and gives INT_MIN. 0 -
  // INT_MIN is one more than INT_MAX, so it is held at INT_MAX.
  const Row rows[] = {
      {"ordinary", 100, 30, 130, 70},
      {"adding past the top", INT_MAX - 5, 10, INT_MAX, INT_MAX - 15},
      {"subtracting past the bottom", INT_MIN + 5, 10, 0, INT_MIN},
      {"subtracting the lowest number", 0, INT_MIN, 0, INT_MAX},
      {"adding the lowest number", 5, INT_MIN, 0, INT_MAX},
  };
  for (const Row& r : rows) {
    CGameDonations donations;
    donations.SetValue(r.value);
    donations.AddClamped(r.n);
    EXPECT_EQ(r.added, donations.GetValue()) << r.name << ": AddClamped";
    // Set afresh so that Subtract starts from the row's value and not from the sum just made.
    donations.SetValue(r.value);
    donations.Subtract(r.n);
    EXPECT_EQ(r.subtracted, donations.GetValue()) << r.name << ": Subtract";
  }
  View big(INT_MAX), bigger(INT_MAX);
  CGameDonations donations;
  donations.SetValue(INT_MAX);
  ASSERT_TRUE(donations.Attach(&big));
  ASSERT_TRUE(donations.Attach(&bigger));
  EXPECT_EQ(INT_MAX, donations.GetDisplayedValue()) << "pending sums held at the top";
  View spent(INT_MAX);
  CGameTime clock;
  clock.SetValue(1000);
  ASSERT_TRUE(clock.Attach(&spent));
  // The unclamped value keeps its sign: 1000 - 2147483647 is -2147482647, which the displayed
  // value then raises to 0.
  EXPECT_EQ(1000LL - INT_MAX, clock.GetUnclampedDisplayedValue());
  EXPECT_EQ(0, clock.GetDisplayedValue());
}

}  // namespace
