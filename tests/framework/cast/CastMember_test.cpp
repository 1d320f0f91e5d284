// Tests of the cast member base: geometry, visibility, priority, skew, state machine and removal.
#include "framework/cast/CastMember.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "framework/cast/Cast.h"
#include "framework/cast/CastDoubles.h"
#include "framework/cast/Listeners.h"

namespace {

// Writes a rectangle as "x,y wxh", for example "10,20 30x40", so that a failed comparison prints
// all four values at once.
std::string R(const Fr::Rectangle& r) {
  return std::to_string(r.GetX()) + "," + std::to_string(r.GetY()) + " " +
         std::to_string(r.GetW()) + "x" + std::to_string(r.GetH());
}

// Records each state whose work is actually run, in order. A state that was requested but replaced
// or cancelled leaves no entry, which is how the tests tell a request from its execution.
class StateMember : public CastMember {
 public:
  using CastMember::CastMember;
  void DoState(int state) override { ran.push_back(state); }
  std::vector<int> ran;
};

class CastMemberTest : public ::testing::Test {
 protected:
  // The screen size is shared static state. The tests that push a member off screen depend on 800
  // x 600.
  void SetUp() override { Fr::Rectangle::SetScreenWH(800, 600); }
  FakeCastManager manager;
  // Declared after the manager, whose address it holds, so that it is destroyed first.
  Cast cast{&manager, nullptr};
};

TEST_F(CastMemberTest, JoiningACastMakesEvenAnEmptyMemberVisible) {
  // Throughout these tests a member made with new belongs to a cast and is not deleted by the
  // test, while a member in no cast lives on the stack.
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

// The default manager is the manager of the default cast; without a default
// cast there is none.
TEST_F(CastMemberTest, TheDefaultManagerIsTheDefaultCastsManager) {
  CastMember loose;
  EXPECT_EQ(nullptr, loose.GetDefaultAnimationManager());
  // The default cast is static and outlives the fixture. It is set back to null at the end, or
  // later tests would find a pointer to a destroyed cast.
  CastMember::SetDefaultCast(&cast);
  EXPECT_EQ(&cast, loose.GetDefaultCast());
  EXPECT_EQ(&manager, loose.GetDefaultAnimationManager());
  CastMember::SetDefaultCast(nullptr);
}

TEST_F(CastMemberTest, JoiningTakesTheManagersTime) {
  // Set before the member is made, because the time is taken over on joining; timers started
  // before the first frame then count from 4242 and not from 0.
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
  // A request below 1 is raised to 1 unless it is forced or negatives are allowed: 0 and -5 become
  // 1, a forced 0 stays 0, and an allowed -5 stays -5.
  for (const auto& c : cases) {
    auto* m = new CastMember(&cast, 0, 0, 4);
    m->AllowNegativePriority(c.allowNegative);
    m->SetPriority(c.requested, c.force);
    EXPECT_EQ(c.stored, m->GetPriority()) << "requested " << c.requested;
    // The previous priority is the one held before the call, here the constructor's 4.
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
    // The total is the smallest rectangle around the member and its shifted copy. For -4,6 the
    // left edge moves from 10 to 6, the width grows to 34 and the height to 46, while the top
    // stays at 20. A positive offset only extends the right or bottom side.
    EXPECT_EQ(c.expected, R(m.GetTotalScreenRect())) << c.sx << "," << c.sy;
    EXPECT_EQ("10,20 30x40", R(m.GetScaledRect()));
    EXPECT_EQ(R(Fr::Rectangle(10 + c.sx, 20 + c.sy, 30, 40)), R(m.GetShadowRect()));
  }
  CastMember m(nullptr, 3, 4, 1);
  m.SetDimensions(8, 9);
  EXPECT_EQ("0,0 8x9", R(m.GetFromRect()));
  // Not dirty: an empty dirty rectangle.
  EXPECT_EQ("3,4 8x9", R(m.GetDirtyRect()));
  // Until this call the new member counts as dirty, so its dirty rectangle is its whole area.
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
  // At the top row half of the 100 pixels is lost, 25 on each side, which leaves columns 25 to 74.
  // The inset shrinks evenly to 0 at row 10, the last of the 11 rows.
  EXPECT_FALSE(m.Contains(24, 0));
  EXPECT_TRUE(m.Contains(25, 0));
  EXPECT_TRUE(m.Contains(74, 0));
  EXPECT_FALSE(m.Contains(75, 0));
  EXPECT_FALSE(m.Contains(50, 11));

  m.SetSkew(50, false);  // narrowing towards the bottom
  EXPECT_TRUE(m.Contains(0, 0));
  EXPECT_FALSE(m.Contains(0, 10));
  EXPECT_TRUE(m.Contains(25, 10));

  // The whole call is dropped, not only the amount: the direction also stays as the previous call
  // set it.
  m.SetSkew(120, true);  // out of range: ignored
  EXPECT_EQ(50, m.GetSkew());
  EXPECT_FALSE(m.SkewTowardTop());
}

// Spreading the inset over the rows divides by height - 1, which is 0 here. A single row counts as
// full width, columns 5 to 44, even with a skew of 100.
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
  // Without a hot rectangle OnPixel accepts any point, even one outside the member, so it is no
  // replacement for a bounds test.
  EXPECT_TRUE(m.OnPixel(0, 0));
  // The hot rectangle is relative to the member, but OnPixel takes screen coordinates: 10,10 with
  // size 5 x 5 on a member at 100,100 covers 110 to 114 both ways.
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
  // With false the member is left where it is, and the result is false although it sticks out of
  // the screen.
  EXPECT_FALSE(m->ForceOnScreen(false));
  EXPECT_TRUE(m->ForceOnScreen(true));
  // 780 + 50 passes the right edge 800, so x becomes 800 - 50 = 750; likewise y becomes 600 - 30 =
  // 570. The previous position is set to the same values, so the correction doesn't look like a
  // move.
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
  // Creating and sizing the member may mark areas too; clearing them leaves only what the move
  // adds.
  cast.ClearDirtyRects(true);
  m->Move(100, 50, false);
  std::vector<std::string> rects;
  for (const auto& r : cast.GetDirtyRects()) rects.push_back(R(r));
  // Both areas are needed, the old one to repaint what the member uncovered and the new one to
  // paint it there.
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
  // Only the area the member left remains, since it still has to be repainted.
  EXPECT_EQ("190,190 20x20", R(cast.GetDirtyRects().front()));
}

// A request changes the reported state at once, but its work runs on the first frame at or after
// the delay. A later request replaces a pending one, and the lock makes requests be ignored until
// the pending work runs.
TEST_F(CastMemberTest, OwnStateMachineFollowsTheRequestRules) {
  auto* m = new StateMember(&cast, 0, 0, 1);
  m->Animate(1);
  EXPECT_EQ((std::vector<int>{0}), m->ran);
  m->Animate(100);
  // Asked for at 100 with a delay of 200, so due at 300: the frame at 299 does nothing yet.
  m->ChangeState(5, 200);
  EXPECT_EQ(5, m->GetState());
  m->Animate(299);
  m->Animate(300);
  EXPECT_EQ((std::vector<int>{0, 5}), m->ran);
  // -1 means that no state is pending.
  EXPECT_EQ(-1, m->GetNextState());

  m->ChangeState(6, 50);
  m->ChangeStateLock(true);
  m->ChangeState(9, 1);  // ignored
  EXPECT_EQ(6, m->GetState());
  m->Animate(350);
  // Without arguments the state goes up by one. The two calls lead from 6 to 8, and 7 never runs
  // because the second call replaces it before a frame comes.
  m->ChangeState();  // the lock was cleared before the work
  m->ChangeState();
  EXPECT_EQ(8, m->GetState());
  m->Animate(351);
  EXPECT_EQ((std::vector<int>{0, 5, 6, 8}), m->ran);

  // A delay of 0 sets the state number but schedules no work, so even the frame at 1000 runs
  // nothing.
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
  // Due at 10 + 100 = 110. The pause of 1000 moves that to 1110, so 1109 is still too early.
  m->ChangeState(2, 100);
  m->Animate(20);
  m->AdjustPauseTimes(1000);  // paused from 20 to 1020
  m->Animate(1020);
  m->Animate(1109);
  EXPECT_EQ(1u, m->ran.size());
  m->Animate(1110);
  EXPECT_EQ(2u, m->ran.size());

  // A member that can't be paused keeps its due time: 1110 + 100 = 1210, whatever the pause
  // adjustment says.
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
  // A negative value leaves the alpha as it was; it isn't raised to 0, while 300 is cut to 255.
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
  // Links the inner manager to a member of the outer cast. The question then goes from m to its
  // manager, on to the host and from there to the outer manager, whose flag alone decides the
  // answer below.
  manager.host = host;
  auto* m = new CastMember(&cast, 0, 0, 1);
  EXPECT_FALSE(m->CheckHostsForOffscreenDirtyRectsEnabled());
  outer.offscreen = true;
  EXPECT_TRUE(m->CheckHostsForOffscreenDirtyRectsEnabled());
  CastMember loose;
  EXPECT_FALSE(loose.CheckHostsForOffscreenDirtyRectsEnabled());
  // The host dies with the local outer cast, before the fixture's manager, so the manager must let
  // go of it here.
  manager.host = nullptr;
}

TEST_F(CastMemberTest, UpdateIfNeededSkipsOffScreenMembers) {
  auto* m = new CastMember(&cast, 900, 0, 1);
  m->SetDimensions(10, 10);
  Fr::Rectangle clip(0, 0, 800, 600);
  // The member starts at x 900, beyond the 800-pixel clip. Nothing is painted, which is why a null
  // canvas will do, and the member still ends up no longer dirty.
  EXPECT_TRUE(m->UpdateIfNeeded(nullptr, &clip, false));
  EXPECT_FALSE(m->IsDirty());
  manager.offscreen = true;
  EXPECT_FALSE(m->UpdateIfNeeded(nullptr, &clip, false));
}

}  // namespace

// --- motion, fades, scale, rotation, blinking and cues ------------------------------

namespace {

struct CueRecord {
  CastMember* member;
  int type;
  int data;
};

// Keeps every cue in order of arrival, so that a test can check how many came and also which
// member sent them and with what data.
class CueRecorder : public CueListener {
 public:
  void Cue(CastMember* member, int type, int data) override { cues.push_back({member, type, data}); }
  int Count(int type) const {
    int n = 0;
    // The comparison adds 1 for a match and 0 otherwise.
    for (const CueRecord& c : cues) n += c.type == type;
    return n;
  }
  std::vector<CueRecord> cues;
};

class MotionTest : public CastMemberTest {
 protected:
  CastMember* NewMember(int x, int y) {
    auto* m = new CastMember(&cast, x, y, 1);
    // The size matters: Show does nothing for a 0 x 0 member, and several of these tests hide and
    // show theirs.
    m->SetDimensions(10, 10);
    return m;
  }
  // Animates m every step ms over (from, to].
  static void Run(CastMember* m, uint32_t from, uint32_t to, uint32_t step = 10) {
    // The first frame is at from + step, so consecutive runs such as 0 to 3000 and 3000 to 6000
    // don't repeat the frame where they meet.
    for (uint32_t t = from + step; t <= to; t += step) m->Animate(t);
  }
  CueRecorder cues;
};

TEST_F(MotionTest, LinearMoveEndsOnTheTargetThenCuesOneFrameLater) {
  CastMember* m = NewMember(100, 100);
  m->SetCueListener(&cues);
  m->SetMoveCue();
  m->MoveTo(300, 100, 1000, TimeTransformLinear, 1.0f);
  m->Animate(500);
  EXPECT_EQ(200, m->GetX());
  EXPECT_DOUBLE_EQ(0.5, m->GetMoveToPercentageDone());
  m->Animate(1000);
  EXPECT_EQ(300, m->GetX());
  EXPECT_EQ(100, m->GetY());
  // The frame that reaches the target still counts as moving. Only the next one ends the move and
  // sends the cue, so the member has been shown at its target first.
  EXPECT_TRUE(m->IsMoving());
  EXPECT_EQ(0, cues.Count(kCueMoveEnded));
  m->Animate(1016);
  EXPECT_FALSE(m->IsMoving());
  ASSERT_EQ(1, cues.Count(kCueMoveEnded));
  EXPECT_EQ(m, cues.cues[0].member);
  m->Animate(1032);
  EXPECT_EQ(1, cues.Count(kCueMoveEnded)) << "the move cue is one-shot";
}

TEST_F(MotionTest, BounceWithoutSwingStillOvershootsBeforeItsRange) {
  CastMember* m = NewMember(100, 100);
  m->MoveTo(300, 100, 1000, TimeTransformBounce, 0.0f);
  int maxLate = 0;
  bool passedEarly = false;
  for (uint32_t t = 10; t < 1000; t += 10) {
    m->Animate(t);
    if (t >= 820 && t <= 840 && m->GetX() > 300) passedEarly = true;
    if (t >= 890 && m->GetX() > maxLate) maxLate = m->GetX();
  }
  EXPECT_TRUE(passedEarly);
  // The maximum starts at 0, so equality asks for two things: the target is reached after 890 ms,
  // and it isn't passed again.
  EXPECT_EQ(300, maxLate);
}

TEST_F(MotionTest, SpeedMoveStepsAlongTheLine) {
  CastMember* m = NewMember(0, 0);
  m->SetCueListener(&cues);
  m->SetMoveCue();
  // The path is the long side of a 3-4-5 triangle, so each frame moves 3 across and 4 down. The
  // time argument has no influence on a speed move, and neither does the 1 ms between frames.
  m->MoveTo(30, 40, 123456, true, 5.0f);  // 50 pixels at 5 per frame
  m->Animate(1);
  EXPECT_EQ(3, m->GetX());
  EXPECT_EQ(4, m->GetY());
  int frames = 1;
  while (m->IsMoving() && frames < 100) m->Animate(++frames);
  EXPECT_EQ(30, m->GetX());
  EXPECT_EQ(40, m->GetY());
  EXPECT_EQ(11, frames);  // 10 steps, then the frame that ends the move
  EXPECT_EQ(1, cues.Count(kCueMoveEnded));
}

TEST_F(MotionTest, GravityOverALongRunDoesNotOverflow) {
  CastMember* m = NewMember(0, 0);
  m->SetCueListener(&cues);
  m->SetMoveCue();
  // The small downward speed of 1 is there to start the move; gravity 600 does the rest.
  m->SetVelocity(0.0f, 1.0f, false, 600, 0);  // a member at rest has no velocity move
  Run(m, 0, 3000, 20);
  // 600 x 3000^2 leaves 32 bits; y = vy t / 1000 + 600 t^2 / 2000000.
  EXPECT_EQ(2703, m->GetY());
  // The speed after 3000 ms is 1 + 600 * 3 = 1801, and the position is 3 + 2700 = 2703.
  EXPECT_FLOAT_EQ(1801.0f, m->GetCurVelY());
  EXPECT_TRUE(m->IsMovingDown());
  // The fall passes y 5000 after roughly 4080 ms, well inside this run.
  Run(m, 3000, 6000, 20);  // leaves the box at y 5000: the move ends where it is
  EXPECT_FALSE(m->IsMoving());
  EXPECT_LE(m->GetY(), 5000);
  EXPECT_EQ(1, cues.Count(kCueMoveEnded));
}

TEST_F(MotionTest, FrictionSlowsTheHorizontalSpeedThenTheMemberDrifts) {
  CastMember* m = NewMember(100, 1000);
  // Passing -1 for the last two arguments still gives gravity and friction, as the curve and the
  // falling speed below show; 0 turns them off, as in the frame gap test.
  m->SetVelocity(200.0f, -300.0f, false, -1, -1);
  std::vector<int> xs, ys;
  for (uint32_t t = 20; t <= 1000; t += 20) {
    m->Animate(t);
    xs.push_back(m->GetX());
    ys.push_back(m->GetY());
  }
  const float drift = m->GetCurVelX();
  EXPECT_GT(drift, 0.0f);
  EXPECT_LT(drift, 100.0f);
  Run(m, 1000, 1400, 20);
  // Once the first phase is over the horizontal speed stays constant, so the value read at 1000 ms
  // must still hold at 1400.
  EXPECT_FLOAT_EQ(drift, m->GetCurVelX()) << "no friction after the restart";
  // Friction may slow the member but must never turn it back.
  for (size_t i = 1; i < xs.size(); ++i) EXPECT_GE(xs[i], xs[i - 1]) << i;
  // Up, then down: a parabola.
  const int top = *std::min_element(ys.begin(), ys.end());
  EXPECT_LT(top, 1000);
  EXPECT_GT(ys.back(), top);
}

TEST_F(MotionTest, ALongFrameGapCountsAsFiftyMilliseconds) {
  CastMember* m = NewMember(0, 0);
  m->SetVelocity(100.0f, 0.0f, false, 0, 0);
  m->Animate(100);
  EXPECT_EQ(10, m->GetX());
  m->Animate(500);  // 400 ms gap
  // At 100 pixels a second the gap of 400 ms adds only 5 pixels, not 40, so a stalled frame
  // doesn't throw the member far ahead.
  EXPECT_EQ(15, m->GetX());
}

TEST_F(MotionTest, FadesRunOnTheFrameClockAndCue) {
  CastMember* m = NewMember(0, 0);
  m->FadeHide(500, &cues);
  m->Animate(250);
  // Half of the way down from 255 is 127.5, and 128 is what remains.
  EXPECT_EQ(128, m->GetAlpha());
  EXPECT_TRUE(m->IsVisible());
  m->Animate(500);
  EXPECT_EQ(0, m->GetAlpha());
  // FadeHide also hides the member once alpha reaches 0.
  EXPECT_FALSE(m->IsVisible());
  EXPECT_FALSE(m->Fading());
  EXPECT_EQ(1, cues.Count(kCueFadeEnded));

  m->FadeIn(200, 1000, &cues);  // hidden: ignored
  EXPECT_FALSE(m->Fading());
  // FadeShow, unlike FadeIn, works on a hidden member: it shows it at alpha 0 and starts from the
  // current time 500, so half of 200 is reached at 1000.
  m->FadeShow(200, 1000, &cues);
  EXPECT_TRUE(m->IsVisible());
  EXPECT_EQ(0, m->GetAlpha());
  m->Animate(1000);
  EXPECT_EQ(100, m->GetAlpha());
  m->Animate(1500);
  EXPECT_EQ(200, m->GetAlpha());
  // One cue for each fade that ran to its end; the ignored FadeIn sent none.
  EXPECT_EQ(2, cues.Count(kCueFadeEnded));

  m->FadeOut(50, 0, nullptr);  // 0 ms counts as 1
  m->Animate(1501);
  EXPECT_EQ(50, m->GetAlpha());
  m->FadeOut(0, 1000, nullptr);
  m->Animate(1600);
  m->FadeStop();
  // The alpha is read after the stop and compared with itself later, so the test depends only on
  // the fade standing still.
  const int stopped = m->GetAlpha();
  m->Animate(2600);
  EXPECT_EQ(stopped, m->GetAlpha());
}

TEST_F(MotionTest, ScaleFactorsAreLimited) {
  CastMember* m = NewMember(0, 0);
  // Factors are kept between 0.1 and 10. A second factor of 0 means the same as the first, so y
  // also becomes 10.
  m->SetScale(20.0f, 0.0f);
  EXPECT_FLOAT_EQ(10.0f, m->GetScaleX());
  EXPECT_FLOAT_EQ(10.0f, m->GetScaleY());
  m->SetScale(0.05f, 2.0f);
  EXPECT_FLOAT_EQ(0.1f, m->GetScaleX());
  EXPECT_FLOAT_EQ(2.0f, m->GetScaleY());
  EXPECT_FALSE(m->ScaleIsFullSize());
}

TEST_F(MotionTest, TimedScaleAndRotationEndWithTheirCues) {
  CastMember* m = NewMember(0, 0);
  m->ScaleTo(2.0f, 1000, &cues, 0.0f);
  m->RotateTo(90.0f, 1000, &cues);
  m->Animate(500);
  EXPECT_FLOAT_EQ(1.5f, m->GetScale());
  // The reported rotation has the opposite sign of the requested angle: 90 degrees in 1000 ms
  // gives -45 halfway and -90 at the end.
  EXPECT_FLOAT_EQ(-45.0f, m->GetRotation());
  EXPECT_TRUE(m->IsScaling());
  EXPECT_TRUE(m->IsRotating());
  m->Animate(1000);
  EXPECT_FLOAT_EQ(2.0f, m->GetScaleY());
  EXPECT_FLOAT_EQ(-90.0f, m->GetRotation());
  EXPECT_FALSE(m->IsScaling());
  EXPECT_FALSE(m->IsRotating());
  EXPECT_EQ(1, cues.Count(kCueScaleEnded));
  EXPECT_EQ(1, cues.Count(kCueRotateEnded));

  // A zero duration ends at once; a hidden member does not advance.
  m->ScaleTo(1.0f, 0, &cues, 0.0f);
  // The zero-duration scale needs a frame to finish, and frames don't count while the member is
  // hidden, so it stays pending until after Show.
  m->Hide();
  m->Animate(1100);
  EXPECT_TRUE(m->IsScaling());
  m->Show();
  m->Animate(1200);
  EXPECT_FLOAT_EQ(1.0f, m->GetScale());
  EXPECT_EQ(2, cues.Count(kCueScaleEnded));
}

TEST_F(MotionTest, ContinuousRotationStaysInAFullTurn) {
  CastMember* m = NewMember(0, 0);
  m->Rotate(500.0f, 10);
  EXPECT_FLOAT_EQ(360.0f, m->GetRotatingIncrement());
  m->Rotate(-10.0f, 50);
  EXPECT_EQ(50, m->GetRotatingMills());
  m->Animate(50);
  // 0 - 10 wraps round to 350 instead of going negative.
  EXPECT_FLOAT_EQ(350.0f, m->GetRotation());
  for (uint32_t t = 60; t <= 3000; t += 10) {
    m->Animate(t);
    ASSERT_GE(m->GetRotation(), 0.0f) << t;
    ASSERT_LE(m->GetRotation(), 360.0f) << t;
  }
  // With true the member turns on until it is back at 0. A full turn takes 36 steps of 50 ms, 1800
  // ms, so the 3000 ms below are enough. With false, as further down, it stops at once.
  m->StopRotating(true);
  Run(m, 3000, 6000);
  EXPECT_FALSE(m->IsRotating());
  EXPECT_FLOAT_EQ(0.0f, m->GetRotation());
  m->Rotate(5.0f, 10);
  m->StopRotating(false);
  EXPECT_FALSE(m->IsRotating());
}

TEST_F(MotionTest, BlinkHidesAndShowsThenCues) {
  CastMember* m = NewMember(0, 0);
  m->SetCueListener(&cues);
  m->SetBlinkCue();
  m->SetBlinkRate(100, 100);
  m->Blink(3);
  std::vector<uint32_t> hides, shows;
  bool visible = true;
  uint32_t cueTime = 0;
  for (uint32_t t = 1; t <= 800; ++t) {
    m->Animate(t);
    if (m->IsVisible() != visible) {
      visible = m->IsVisible();
      (visible ? shows : hides).push_back(t);
    }
    if (cueTime == 0 && cues.Count(kCueBlinkEnded)) cueTime = t;
  }
  // Each blink is 100 ms hidden and 100 ms shown, so the hides are 200 ms apart. The cue comes
  // with the third reappearance at 502, without waiting for another shown phase.
  EXPECT_EQ((std::vector<uint32_t>{2, 202, 402}), hides);
  EXPECT_EQ((std::vector<uint32_t>{102, 302, 502}), shows);
  EXPECT_EQ(502u, cueTime);
  EXPECT_EQ(1, cues.Count(kCueBlinkEnded));

  // Now the blinking ends with the member hidden instead of shown.
  m->HideAfterBlink(true);
  m->Blink(1);
  Run(m, 800, 1200, 1);
  EXPECT_FALSE(m->IsVisible());
}

TEST_F(MotionTest, TimeCueIsDelayedByAPause) {
  CastMember* m = NewMember(0, 0);
  m->SetCueListener(&cues);
  m->SetTimeCue(2000, 7);
  m->Animate(1000);
  // The cue due at 2000 moves by the length of the pause to 2500, so the frames at 2000 and 2499
  // must not send it.
  m->AdjustPauseTimes(500);
  m->Animate(2000);
  m->Animate(2499);
  EXPECT_EQ(0, cues.Count(kCueTimeCue));
  m->Animate(2500);
  ASSERT_EQ(1, cues.Count(kCueTimeCue));
  EXPECT_EQ(7, cues.cues[0].data);

  // A member that is not pauseable keeps its timers; cancelled cues never come.
  CastMember* fixed = NewMember(0, 0);
  fixed->SetPauseable(false);
  fixed->SetCueListener(&cues);
  fixed->SetTimeCue(100);
  fixed->AdjustPauseTimes(1000);
  fixed->Animate(2600);
  EXPECT_EQ(2, cues.Count(kCueTimeCue));
  fixed->SetTimeCue(100);
  // The cancelled cue would have been due at 2700, long before the frame at 5000.
  fixed->CancelAllCues();
  fixed->Animate(5000);
  EXPECT_EQ(2, cues.Count(kCueTimeCue));
}

TEST_F(MotionTest, PauseShiftsARunningMoveAndFade) {
  CastMember* m = NewMember(0, 0);
  m->MoveTo(100, 0, 1000, TimeTransformLinear, 1.0f);
  m->FadeOut(0, 1000, nullptr);
  m->Animate(500);
  m->AdjustPauseTimes(1000);
  // Of the 2000 ms on the clock 1000 were paused. The 500 ms before the pause and the 500 after it
  // bring both the move and the fade exactly to their ends.
  m->Animate(2000);  // 1000 ms of the move's time
  EXPECT_EQ(100, m->GetX());
  EXPECT_EQ(0, m->GetAlpha());
}

}  // namespace
