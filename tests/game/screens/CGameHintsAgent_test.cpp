// Tests of the hints agent: used hints counted in the hints left of every agent, the commit held at 0, attaching and detaching with the agent's life and a counter that goes first.
#include "game/screens/CGameHintsAgent.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(GameHintsAgent, UsedHintsCountAtOnceAndCommitNeverBelowZero) {
  struct Row {
    int value, usedA, usedB;
    int left, committedA;  // hints left shown, value after committing A
  };
  const Row rows[] = {
      {5, 0, 0, 5, 5},
      {5, 2, 1, 2, 3},
      {2, 3, 0, 0, 0},  // three used of two: the committed value is 0
      {1, 1, 4, 0, 0},
  };
  for (const Row& r : rows) {
    CGameHints hints;
    hints.SetValue(r.value);
    CGameHintsAgent a(nullptr, &hints), b(nullptr, &hints);
    for (int i = 0; i < r.usedA; ++i) a.UseHint();
    for (int i = 0; i < r.usedB; ++i) b.UseHint();
    EXPECT_EQ(r.left, a.GetHintsLeft()) << r.value << " " << r.usedA << " " << r.usedB;
    EXPECT_EQ(r.left, b.GetHintsLeft());
    EXPECT_EQ(r.value, hints.GetValue()) << "used hints stay pending";
    a.CommitUsedHints();
    EXPECT_EQ(r.committedA, hints.GetValue());
    EXPECT_EQ(0, a.GetUsedHints());
  }
}

TEST(GameHintsAgent, TheAgentLeavesItsCounterAndOutlivesOne) {
  CGameHints hints;
  hints.SetValue(3);
  {
    CGameHintsAgent agent(nullptr, &hints);
    agent.UseHint();
    EXPECT_EQ(&hints, agent.GetCounter());
    EXPECT_EQ(2, hints.GetDisplayedValue());
  }
  EXPECT_TRUE(hints.GetViews().empty()) << "detached at destruction";
  EXPECT_EQ(3, hints.GetDisplayedValue()) << "uncommitted hints are dropped";

  CGameHintsAgent none(nullptr, nullptr);
  none.UseHint();
  EXPECT_EQ(0, none.GetHintsLeft());
  none.CommitUsedHints();
  EXPECT_EQ(0, none.GetUsedHints());

  auto gone = std::make_unique<CGameHints>();
  gone->SetValue(4);
  auto agent = std::make_unique<CGameHintsAgent>(nullptr, gone.get());
  gone.reset();
  EXPECT_EQ(nullptr, agent->GetCounter());
  EXPECT_EQ(0, agent->GetHintsLeft());
  agent.reset();  // no counter to leave
}

}  // namespace
