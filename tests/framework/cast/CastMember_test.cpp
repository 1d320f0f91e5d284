// Tests of the cast member base: geometry, visibility, priority, skew, state machine and removal.
#include "framework/cast/CastMember.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/cast/Cast.h"
#include "framework/cast/CastDoubles.h"
#include "framework/cast/Listeners.h"

namespace {

std::string R(const Fr::Rectangle& r) {
  return std::to_string(r.GetX()) + "," + std::to_string(r.GetY()) + " " +
         std::to_string(r.GetW()) + "x" + std::to_string(r.GetH());
}

class StateMember : public CastMember {
 public:
  using CastMember::CastMember;
  void DoState(int state) override { ran.push_back(state); }
  std::vector<int> ran;
};

class CastMemberTest : public ::testing::Test {
 protected:
  void SetUp() override { Fr::Rectangle::SetScreenWH(800, 600); }
  FakeCastManager manager;
  Cast cast{&manager, nullptr};
};

TEST_F(CastMemberTest, JoiningACastMakesEvenAnEmptyMemberVisible) {
  auto* m = new CastMember(&cast, 10, 20, 3);
  EXPECT_TRUE(m->IsVisible());
  EXPECT_EQ(&cast, m->GetCast());
  EXPECT_EQ(&manager, m->GetAnimationManager());
  m->Hide();
  m->Show();  // a 0 x 0 member is not shown by Show
  EXPECT_FALSE(m->IsVisible());
  m->SetDimensions(5, 5);
  m->Show();
  EXPECT_TRUE(m->IsVisible());

  CastMember loose;  // in no cast: Show refuses
  loose.SetDimensions(5, 5);
  loose.Show();
  EXPECT_FALSE(loose.IsVisible());
  EXPECT_EQ(1, loose.GetPriority());
}

TEST_F(CastMemberTest, JoiningTakesTheManagersTime) {
  manager.curTime = 4242;
  auto* m = new CastMember(&cast, 0, 0, 1);
  EXPECT_EQ(4242u, m->GetCurTime());
}

TEST_F(CastMemberTest, PriorityLimits) {
  struct Case {
    int requested;
    bool force;
    bool allowNegative;
    int stored;
  } cases[] = {{0, false, false, 1}, {-5, false, false, 1}, {0, true, false, 0},
               {-5, false, true, -5}, {7, false, false, 7}};
  for (const auto& c : cases) {
    auto* m = new CastMember(&cast, 0, 0, 4);
    m->AllowNegativePriority(c.allowNegative);
    m->SetPriority(c.requested, c.force);
    EXPECT_EQ(c.stored, m->GetPriority()) << "requested " << c.requested;
    EXPECT_EQ(4, m->GetPrevPri());
  }
  CastMember zero(nullptr, 0, 0, 0);  // the constructor keeps what it is given
  EXPECT_EQ(0, zero.GetPriority());
}

TEST_F(CastMemberTest, TotalScreenRectCoversTheShadow) {
  struct Case {
    int sx, sy;
    const char* expected;
  } cases[] = {{0, 0, "10,20 30x40"},
               {-4, 6, "6,20 34x46"},
               {5, -3, "10,17 35x43"}};
  for (const auto& c : cases) {
    CastMember m(nullptr, 10, 20, 1);
    m.SetDimensions(30, 40);
    m.SetDropShadow(c.sx, c.sy, Color(0, 0, 0), 128);
    EXPECT_EQ(c.expected, R(m.GetTotalScreenRect())) << c.sx << "," << c.sy;
    EXPECT_EQ("10,20 30x40", R(m.GetScaledRect()));
    EXPECT_EQ(R(Fr::Rectangle(10 + c.sx, 20 + c.sy, 30, 40)), R(m.GetShadowRect()));
  }
  CastMember m(nullptr, 3, 4, 1);
  m.SetDimensions(8, 9);
  EXPECT_EQ("0,0 8x9", R(m.GetFromRect()));
  // Not dirty: an empty dirty rectangle.
  EXPECT_EQ("3,4 8x9", R(m.GetDirtyRect()));
  m.ResetDirty();
  EXPECT_EQ("0,0 0x0", R(m.GetDirtyRect()));
}

// Skew 50 towards the top on a 100 x 11 member: the bottom row is 100 wide,
// the top row 50 wide and centred.
TEST_F(CastMemberTest, SkewedHitTestIsATrapezoid) {
  CastMember m(nullptr, 0, 0, 1);
  m.SetDimensions(100, 11);
  m.SetSkew(50, true);
  EXPECT_EQ(50, m.GetSkew());
  EXPECT_TRUE(m.Contains(0, 10));
  EXPECT_TRUE(m.Contains(99, 10));
  EXPECT_FALSE(m.Contains(24, 0));
  EXPECT_TRUE(m.Contains(25, 0));
  EXPECT_TRUE(m.Contains(74, 0));
  EXPECT_FALSE(m.Contains(75, 0));
  EXPECT_FALSE(m.Contains(50, 11));

  m.SetSkew(50, false);  // narrowing towards the bottom
  EXPECT_TRUE(m.Contains(0, 0));
  EXPECT_FALSE(m.Contains(0, 10));
  EXPECT_TRUE(m.Contains(25, 10));

  m.SetSkew(120, true);  // out of range: ignored
  EXPECT_EQ(50, m.GetSkew());
  EXPECT_FALSE(m.SkewTowardTop());
}

TEST_F(CastMemberTest, SkewedHitTestOnOneRowDoesNotDivideByZero) {
  CastMember m(nullptr, 5, 5, 1);
  m.SetDimensions(40, 1);
  m.SetSkew(100, true);
  EXPECT_TRUE(m.Contains(5, 5));
  EXPECT_TRUE(m.Contains(44, 5));
  EXPECT_FALSE(m.Contains(45, 5));
  EXPECT_FALSE(m.Contains(5, 6));
}

TEST_F(CastMemberTest, HotRectLimitsOnPixel) {
  CastMember m(nullptr, 100, 100, 1);
  m.SetDimensions(50, 50);
  EXPECT_TRUE(m.OnPixel(0, 0));
  m.SetHotRect(10, 10, 5, 5);
  EXPECT_TRUE(m.OnPixel(110, 110));
  EXPECT_TRUE(m.OnPixel(114, 114));
  EXPECT_FALSE(m.OnPixel(115, 110));
  EXPECT_FALSE(m.OnPixel(109, 110));
  m.ClearHotRect();
  EXPECT_TRUE(m.OnPixel(0, 0));
}

TEST_F(CastMemberTest, ForceOnScreenMovesBackInsideAndRemembersThePosition) {
  auto* m = new CastMember(&cast, 780, 590, 1);
  m->SetDimensions(50, 30);
  EXPECT_FALSE(m->ForceOnScreen(false));
  EXPECT_TRUE(m->ForceOnScreen(true));
  EXPECT_EQ(750, m->GetX());
  EXPECT_EQ(570, m->GetY());
  EXPECT_EQ(750, m->GetPrevX());
  EXPECT_EQ(570, m->GetPrevY());
  EXPECT_FALSE(m->ForceOnScreen(true));  // already inside

  m->Move(-20, -7, false);
  EXPECT_TRUE(m->ForceOnScreen(true));
  EXPECT_EQ(0, m->GetX());
  EXPECT_EQ(0, m->GetY());

  CastMember loose(nullptr, -5, 0, 1);  // no manager
  EXPECT_FALSE(loose.ForceOnScreen(true));
}

TEST_F(CastMemberTest, MovesMarkOldAndNewAreas) {
  auto* m = new CastMember(&cast, 10, 10, 1);
  m->SetDimensions(20, 20);
  cast.ClearDirtyRects(true);
  m->Move(100, 50, false);
  std::vector<std::string> rects;
  for (auto* r : cast.GetDirtyRects()) rects.push_back(R(*r));
  EXPECT_EQ((std::vector<std::string>{"10,10 20x20", "100,50 20x20"}), rects);
  m->MoveRel(5, -5);
  EXPECT_EQ(105, m->GetX());
  EXPECT_EQ(45, m->GetY());
  m->CenterAt(200, 200, false);
  EXPECT_EQ(190, m->GetX());
  EXPECT_EQ(190, m->GetY());

  // Off screen and not forced: the rectangle is refused and freed.
  cast.ClearDirtyRects(true);
  m->Move(2000, 2000, false);
  ASSERT_EQ(1u, cast.GetDirtyRects().size());
  EXPECT_EQ("190,190 20x20", R(*cast.GetDirtyRects().front()));
}

TEST_F(CastMemberTest, OwnStateMachineFollowsTheRequestRules) {
  auto* m = new StateMember(&cast, 0, 0, 1);
  m->Animate(1);
  EXPECT_EQ((std::vector<int>{0}), m->ran);
  m->Animate(100);
  m->ChangeState(5, 200);
  EXPECT_EQ(5, m->GetState());
  m->Animate(299);
  m->Animate(300);
  EXPECT_EQ((std::vector<int>{0, 5}), m->ran);
  EXPECT_EQ(-1, m->GetNextState());

  m->ChangeState(6, 50);
  m->ChangeStateLock(true);
  m->ChangeState(9, 1);  // ignored
  EXPECT_EQ(6, m->GetState());
  m->Animate(350);
  m->ChangeState();  // the lock was cleared before the work
  m->ChangeState();
  EXPECT_EQ(8, m->GetState());
  m->Animate(351);
  EXPECT_EQ((std::vector<int>{0, 5, 6, 8}), m->ran);

  m->ChangeState(3, 0);  // cancels
  m->Animate(1000);
  EXPECT_EQ(3, m->GetState());
  EXPECT_EQ(4u, m->ran.size());

  // Outside a cast the machine does not run.
  StateMember loose;
  loose.Animate(10);
  EXPECT_TRUE(loose.ran.empty());
}

TEST_F(CastMemberTest, PauseShiftsThePendingState) {
  auto* m = new StateMember(&cast, 0, 0, 1);
  m->Animate(10);
  m->ChangeState(2, 100);
  m->Animate(20);
  m->AdjustPauseTimes(1000);  // paused from 20 to 1020
  m->Animate(1020);
  m->Animate(1109);
  EXPECT_EQ(1u, m->ran.size());
  m->Animate(1110);
  EXPECT_EQ(2u, m->ran.size());

  m->SetPauseable(false);
  m->ChangeState(3, 100);
  m->Animate(1120);
  m->AdjustPauseTimes(1000);
  m->Animate(1210);
  EXPECT_EQ(3u, m->ran.size());
}

TEST_F(CastMemberTest, AlphaIsLimitedAndNegativeIsIgnored) {
  CastMember m;
  m.SetAlpha(300);
  EXPECT_EQ(255, m.GetAlpha());
  m.SetAlpha(-1);
  EXPECT_EQ(255, m.GetAlpha());
  m.SetAlpha(17);
  EXPECT_EQ(17, m.GetAlpha());
  m.UseTransparentBackground(Color(1, 2, 3));
  m.UseTransparentBackground(Color(4, 5, 6));  // the old copy is freed
  ASSERT_NE(nullptr, m.GetTransparentColor());
  EXPECT_EQ(Color(4, 5, 6), *m.GetTransparentColor());
}

TEST_F(CastMemberTest, OffscreenDirtyRectsFollowTheHostChain) {
  FakeCastManager outer;
  Cast outerCast(&outer, nullptr);
  auto* host = new CastMember(&outerCast, 0, 0, 1);
  manager.host = host;
  auto* m = new CastMember(&cast, 0, 0, 1);
  EXPECT_FALSE(m->CheckHostsForOffscreenDirtyRectsEnabled());
  outer.offscreen = true;
  EXPECT_TRUE(m->CheckHostsForOffscreenDirtyRectsEnabled());
  CastMember loose;
  EXPECT_FALSE(loose.CheckHostsForOffscreenDirtyRectsEnabled());
  manager.host = nullptr;
}

TEST_F(CastMemberTest, UpdateIfNeededSkipsOffScreenMembers) {
  auto* m = new CastMember(&cast, 900, 0, 1);
  m->SetDimensions(10, 10);
  Fr::Rectangle clip(0, 0, 800, 600);
  EXPECT_TRUE(m->UpdateIfNeeded(nullptr, &clip, false));
  EXPECT_FALSE(m->IsDirty());
  manager.offscreen = true;
  EXPECT_FALSE(m->UpdateIfNeeded(nullptr, &clip, false));
}

}  // namespace
