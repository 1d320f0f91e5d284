// Tests of the cast: priority order, ownership, deferred removal, SafeDelete, the animation pass and broadcasts.
#include "framework/cast/Cast.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/cast/CastDoubles.h"
#include "framework/cast/FrameDoubles.h"
#include "framework/cast/Listeners.h"
#include "framework/core/ConfigFile.h"
#include "framework/core/SDL_VideoWrapper.h"
#include "framework/core/TickSource.h"
#include "framework/media/Image.h"
#include "framework/media/ImageResources.h"
#include "framework/cast/FrameDoubles.h"
#include "support/CountedImage.h"
#include "support/TestEnv.h"

namespace {

// A member that counts its deletion and can run a step inside Animate.
class TestMember : public CastMember {
 public:
  // A null cast makes a member that is listed nowhere, which the loose, queued and cursor cases
  // start from. Position 0,0 and the 10 by 10 size put its area on the 800 by 600 screen.
  TestMember(Cast* cast, int priority, int tag, int* deletions = nullptr)
      : CastMember(cast, 0, 0, priority), tag(tag), deletions_(deletions) {
    SetDimensions(10, 10);
  }
  // The counter is written on deletion, and a cast deletes its members when it dies. A test
  // therefore declares its counter before the cast, so that the counter is destroyed after it.
  ~TestMember() override {
    if (deletions_) ++*deletions_;
  }
  // The call is recorded before the step runs, so a step that throws still leaves its mark. The
  // step comes last because it may clear the whole cast, this member included, and nothing of the
  // member may be used after that.
  void Animate(uint32_t t) override {
    CastMember::Animate(t);
    animated.push_back(t);
    if (onAnimate) onAnimate();
  }
  // The sender and arguments are stored on each call, so they describe the last broadcast only and
  // can be read after it has returned. The step again runs last, as it may delete this member.
  void OnBroadcast(CastMember* sender, const WString& text, const BroadcastArgs& args) override {
    heard.push_back(text);
    lastSender = sender;
    lastArgs = args;
    if (onBroadcast) onBroadcast();
  }
  // Read from a field so that a plain member can be turned into a cursor. The base constructor
  // cannot reach this override, so a cursor is built with a null cast, given its type and only
  // then added.
  int GetClassMemberType() override { return type; }

  int tag;
  int type = kMemberPlain;
  std::vector<uint32_t> animated;
  std::vector<WString> heard;
  CastMember* lastSender = nullptr;
  BroadcastArgs lastArgs;
  std::function<void()> onAnimate;
  std::function<void()> onBroadcast;

 private:
  int* deletions_;
};

// Records removal notices in order.
class RecordingRemoveListener : public RemoveListener {
 public:
  // Reads the tag through a downcast, so it may be set only on a TestMember. The read also needs
  // the member to be alive during its notice, even when deleteAfter says that it is about to go.
  void Remove(CastMember* member, bool deleteAfter) override {
    notices.push_back({static_cast<TestMember*>(member)->tag, deleteAfter});
  }
  std::vector<std::pair<int, bool>> notices;
};

// Writes the list from front to back as "priority:tag " pairs, with a space after the last one
// too, so the expected strings also end in a space.
std::string Order(const Cast& cast) {
  std::string s;
  for (CastMember* m : cast.GetCastMembers()) {
    s += std::to_string(m->GetPriority()) + ":" + std::to_string(static_cast<TestMember*>(m)->tag) + " ";
  }
  return s;
}

class CastTest : public ::testing::Test {
 protected:
  // The screen size decides which dirty rectangles are accepted: with a width of 800, one that
  // starts at x 900 lies outside.
  void SetUp() override { Fr::Rectangle::SetScreenWH(800, 600); }
  FakeCastManager manager;
};

TEST_F(CastTest, OrderedByPriorityLaterMemberFirstAmongEquals) {
  Cast cast(&manager, nullptr);
  new TestMember(&cast, 5, 1);
  new TestMember(&cast, 3, 2);
  // Goes in before the first member of equal priority, not after it: tag 3 joins the list 3:2 5:1
  // and gives 3:2 5:3 5:1.
  new TestMember(&cast, 5, 3);
  EXPECT_EQ("3:2 5:3 5:1 ", Order(cast));
  auto* m = new TestMember(&cast, 9, 4);
  m->SetPriority(5);  // re-sorted as if added now
  EXPECT_EQ("3:2 5:4 5:3 5:1 ", Order(cast));
  m->SetPriority(1);
  EXPECT_EQ("1:4 3:2 5:3 5:1 ", Order(cast));
  // A queued removal would send the member's listener a notice at the end of the cycle although
  // the member never left, so a change of priority must not go through the removal queue.
  EXPECT_FALSE(cast.RemovedMembersContains(m)) << "a quiet re-sort is no removal";
  cast.Add(m);  // already listed: ignored
  cast.Add(nullptr);
  EXPECT_EQ(4u, cast.GetCastMembers().size());
}

TEST_F(CastTest, CursorMemberIsKeptApart) {
  Cast cast(&manager, nullptr);
  // This cursor lives on the stack and is destroyed before the cast, so the cast must have let go
  // of it by then. Both halves of the test end with no cursor held.
  TestMember cursor(nullptr, -99, 1);
  cursor.type = kMemberCursor;
  cast.Add(&cursor);
  EXPECT_EQ(&cursor, cast.GetCursorMember());
  EXPECT_TRUE(cast.GetCastMembers().empty());
  // Leaving the cast drops the cast's pointer at once (no removal is queued).
  cast.Remove(&cursor, false);
  EXPECT_EQ(nullptr, cast.GetCursorMember());
  EXPECT_FALSE(cast.RemovedMembersContains(&cursor));

  manager.embedded = true;  // a host program keeps its own cursor
  cast.Add(&cursor);
  EXPECT_EQ(nullptr, cast.GetCursorMember());
}

TEST_F(CastTest, RemovalIsQueuedOnceAndNotifiedAtTheEndOfTheFrame) {
  Cast cast(&manager, nullptr);
  RecordingRemoveListener listener;
  auto* a = new TestMember(&cast, 1, 1);
  auto* b = new TestMember(&cast, 2, 2);
  a->SetRemoveListener(&listener);
  b->SetRemoveListener(&listener);
  // Empties the list by force, so that the two rectangles counted below can come only from the two
  // removals.
  cast.ClearDirtyRects(true);

  a->SetCast(nullptr);
  cast.Remove(a);  // no longer listed: nothing
  b->SetCast(nullptr);
  EXPECT_TRUE(cast.RemovedMembersContains(a));
  EXPECT_EQ(2u, cast.GetDirtyRects().size()) << "each removed area is repainted";
  EXPECT_TRUE(listener.notices.empty());

  cast.EndAnimationCycle();
  // Last removed first.
  EXPECT_EQ((std::vector<std::pair<int, bool>>{{2, false}, {1, false}}), listener.notices);
  EXPECT_FALSE(cast.RemovedMembersContains(a));
  EXPECT_EQ(1, manager.transitionCycles);
  cast.EndAnimationCycle();
  EXPECT_EQ(2u, listener.notices.size()) << "notified once";
  // Neither member was flagged for deletion, so the notice hands them back and the caller must
  // free them.
  delete a;
  delete b;
}

// The end of the frame calls the removal notices unguarded: a C++ exception
// a remove listener throws ends in its member, which forgets the listener,
// still deletes itself when flagged, and the other members are told.
TEST_F(CastTest, ARemoveListenerThatThrowsIsForgottenAndTheOtherNoticesRun) {
  // Counts the call before it throws, so the count shows how often the listener was reached even
  // though no call returns normally.
  struct Throwing : RemoveListener {
    int calls = 0;
    void Remove(CastMember*, bool) override {
      ++calls;
      throw std::runtime_error("broken listener");
    }
  } throwing;
  int deletions = 0;
  Cast cast(&manager, nullptr);
  RecordingRemoveListener listener;
  auto* a = new TestMember(&cast, 1, 1);
  auto* b = new TestMember(&cast, 2, 2, &deletions);
  a->SetRemoveListener(&listener);
  b->SetRemoveListener(&throwing);
  b->DeleteOnRemovedFromCast(true);
  a->SetCast(nullptr);
  // b leaves last and is therefore told first. Its listener throws while a's notice is still
  // waiting, which is what shows that one failure does not end the round.
  b->SetCast(nullptr);
  EXPECT_NO_THROW(cast.EndAnimationCycle());
  EXPECT_EQ(1, throwing.calls);
  EXPECT_EQ(1, deletions) << "the flagged member deleted itself after its listener threw";
  EXPECT_EQ((std::vector<std::pair<int, bool>>{{1, false}}), listener.notices)
      << "the member removed before it was told too";

  a->SetRemoveListener(&throwing);
  // The member leaves twice. The first round reaches the listener, raising calls from 1 to 2, and
  // the throw makes the member drop it; the second round must leave the count at 2.
  for (int removal = 0; removal < 2; ++removal) {
    a->SetCast(&cast);
    a->SetCast(nullptr);
    cast.EndAnimationCycle();
  }
  EXPECT_EQ(2, throwing.calls) << "a listener that threw is not told again";
  delete a;
}

TEST_F(CastTest, SafeDeleteOfAListedMemberWaitsForTheEndOfTheFrame) {
  int deletions = 0;
  Cast cast(&manager, nullptr);
  RecordingRemoveListener listener;
  auto* m = new TestMember(&cast, 1, 7, &deletions);
  m->SetRemoveListener(&listener);
  // The cast holds this member in its track and drag pointers as well as in the list. SafeDelete
  // must clear both at once, although the member itself lives on until the cycle ends.
  cast.SetTrackMember(m);
  cast.SetDragMember(m);
  cast.SafeDelete(m);
  EXPECT_FALSE(cast.Contains(m));
  EXPECT_EQ(nullptr, cast.GetTrackMember());
  EXPECT_EQ(nullptr, cast.GetDragMember());
  EXPECT_EQ(0, deletions);
  EXPECT_EQ(7, m->tag) << "still valid until the end of the frame";
  // The member is out of the list now, yet must not be taken for a loose one, which is deleted on
  // the spot. The removal queue still points to it, and the coming notice would then reach freed
  // memory.
  cast.SafeDelete(m);  // queued already: left to its own setting
  EXPECT_EQ(0, deletions);
  cast.EndAnimationCycle();
  EXPECT_EQ(1, deletions);
  EXPECT_EQ((std::vector<std::pair<int, bool>>{{7, true}}), listener.notices);

  auto* loose = new TestMember(nullptr, 1, 8, &deletions);
  cast.SafeDelete(loose);  // never listed nor queued: deleted at once
  EXPECT_EQ(2, deletions);
  cast.SafeDelete(nullptr);

  // No pointer of the cast outlives a member it deletes.
  auto* over = new TestMember(&cast, 1, 9, &deletions);
  cast.SetMouseOverMember(over);
  cast.SetPadOverMember(over);
  cast.SafeDelete(over);
  EXPECT_EQ(nullptr, cast.GetMouseOverMember());
  EXPECT_EQ(nullptr, cast.GetPadOverMember());
  auto* cursor = new TestMember(nullptr, -99, 10, &deletions);
  cursor->type = kMemberCursor;
  cast.Add(cursor);
  cast.SafeDelete(cursor);
  EXPECT_EQ(nullptr, cast.GetCursorMember());
  cast.EndAnimationCycle();
  // Members 9 and 10 bring the count from 2 to 4. Only their being gone by the end of the cycle is
  // checked here, not which of them goes earlier.
  EXPECT_EQ(4, deletions);
}

// Cast::Release: where the member is (listed in its own cast, queued in
// another cast given, in none) and when it says decide when it is deleted;
// it is deleted once, and the removal notice says it goes.
TEST_F(CastTest, ReleaseDeletesThroughTheCastThatHoldsTheMemberAtTheTimeAsked) {
  enum Where { kListed, kQueuedInOther, kNowhere };
  struct Row {
    const char* name;
    Where where;
    Cast::ReleaseTime when;
    // The deletions expected right after Release: 0 when the member has to wait for the end of the
    // cycle, 1 when it goes at once.
    int deletedAtOnce;
  };
  const Row rows[] = {
      {"listed, at the cycle's end", kListed, Cast::ReleaseTime::kAtCycleEnd, 0},
      {"listed, now", kListed, Cast::ReleaseTime::kNow, 1},
      {"queued in another cast, at the cycle's end", kQueuedInOther, Cast::ReleaseTime::kAtCycleEnd,
       0},
      {"queued in another cast, now", kQueuedInOther, Cast::ReleaseTime::kNow, 1},
      {"in no cast", kNowhere, Cast::ReleaseTime::kAtCycleEnd, 1},
  };
  for (const Row& row : rows) {
    int deletions = 0;
    Cast own(&manager, nullptr);
    Cast other(&manager, nullptr);
    RecordingRemoveListener listener;
    auto* m = new TestMember(row.where == kListed ? &own : nullptr, 1, 5, &deletions);
    if (row.where == kQueuedInOther) {
      other.Add(m);
      // Removing with false leaves the member unflagged, so without the Release below it would
      // outlive the cycle and the final count would be 0.
      other.Remove(m, false);  // out of the list, its notice still to come
    }
    m->SetRemoveListener(&listener);
    if (row.where == kListed) own.SetTrackMember(m);
    // The second cast is passed in because the member is in its removal queue and no longer in its
    // list. Release has to find it there, or it would delete a member whose notice is still
    // pending.
    Cast::Release(m, row.when, {&other});
    EXPECT_EQ(row.deletedAtOnce, deletions) << row.name;
    // Both cycles run for every row, so a deferred deletion takes place and a stale queue entry
    // would show up as a second one.
    own.EndAnimationCycle();
    other.EndAnimationCycle();
    EXPECT_EQ(1, deletions) << row.name << ": deleted once, by the cycle's end";
    // Held rows expect one notice with the delete flag set, even for kNow. The listener reads the
    // tag from the member, so the notice has to come before the deletion. The row with no cast
    // makes no claim about notices.
    if (row.where != kNowhere) {
      EXPECT_EQ((std::vector<std::pair<int, bool>>{{5, true}}), listener.notices) << row.name;
    }
    EXPECT_EQ(nullptr, own.GetTrackMember()) << row.name;
  }
  Cast::Release(nullptr, Cast::ReleaseTime::kNow);
}

TEST_F(CastTest, MembersRemovedWhileTheCastAnimatesAreSkippedAndFreedOnce) {
  int deletions = 0;
  Cast cast(&manager, nullptr);
  // Animated last first: c (priority 3), then b, then a.
  auto* a = new TestMember(&cast, 1, 1, &deletions);
  auto* b = new TestMember(&cast, 2, 2, &deletions);
  auto* c = new TestMember(&cast, 3, 3, &deletions);
  // One step covers three changes to the list under the running pass: a member still to come, the
  // member now running and a new one. The pass must not follow stale positions or freed pointers.
  c->onAnimate = [&] {
    cast.SafeDelete(b);
    cast.SafeDelete(c);  // itself
    new TestMember(&cast, 0, 4, &deletions);  // added during the pass
  };
  cast.Animate(16, false, 0);
  EXPECT_EQ(1u, c->animated.size());
  EXPECT_TRUE(b->animated.empty()) << "removed before its turn";
  EXPECT_EQ(1u, a->animated.size());
  EXPECT_EQ(0, deletions);
  cast.EndAnimationCycle();
  EXPECT_EQ(2, deletions);
  // Only a and the new member are left. Priority 0 put the new one at the front, ahead of a.
  EXPECT_EQ("0:4 1:1 ", Order(cast));
  cast.Animate(32, false, 0);
  EXPECT_EQ(2u, a->animated.size());
}

TEST_F(CastTest, DestroyingEveryMemberDuringThePassStopsTouchingThem) {
  int deletions = 0;
  Cast cast(&manager, nullptr);
  auto* a = new TestMember(&cast, 1, 1, &deletions);
  auto* b = new TestMember(&cast, 2, 2, &deletions);
  (void)a;
  // b animates first and clears the scene: a is gone before its turn.
  b->onAnimate = [&] { cast.DestroyCastMembers(nullptr); };
  cast.Animate(16, false, 0);
  EXPECT_EQ(2, deletions);
  EXPECT_TRUE(cast.GetCastMembers().empty());

  // A local counter, because c is deleted by the broadcast and its own record could not be read
  // afterwards.
  int heardAfterClear = 0;
  auto* c = new TestMember(&cast, 2, 3, &deletions);
  auto* d = new TestMember(&cast, 1, 4, &deletions);
  c->onBroadcast = [&] { ++heardAfterClear; };
  // Broadcasts run from the lowest priority up, the reverse of the animation pass. The member that
  // clears the cast therefore has priority 1 here, where the animating one above had 2.
  d->onBroadcast = [&] { cast.DestroyCastMembers(nullptr); };
  cast.BroadcastToMembers(nullptr, u"clear");  // d is told first and clears
  EXPECT_EQ(4, deletions);
  EXPECT_EQ(0, heardAfterClear);
}

TEST_F(CastTest, RemovalsDuringTheNoticesWaitForTheNextCycle) {
  Cast cast(&manager, nullptr);
  auto* a = new TestMember(&cast, 1, 1);
  auto* b = new TestMember(&cast, 2, 2);
  struct Chain : RemoveListener {
    CastMember* next = nullptr;
    std::vector<CastMember*> seen;
    void Remove(CastMember* member, bool) override {
      seen.push_back(member);
      // Takes a second member out of the cast from inside a notice, once only: next is cleared so
      // that b's own notice does not start another removal.
      if (next) {
        next->SetCast(nullptr);
        next = nullptr;
      }
    }
  } chain;
  a->SetRemoveListener(&chain);
  b->SetRemoveListener(&chain);
  chain.next = b;
  a->SetCast(nullptr);
  // The round covers what was queued when it began. b joins the queue while a is being told, so it
  // stays there and is told by the second call, which keeps the round from growing as it runs.
  cast.EndAnimationCycle();
  EXPECT_EQ((std::vector<CastMember*>{a}), chain.seen);
  EXPECT_TRUE(cast.RemovedMembersContains(b));
  cast.EndAnimationCycle();
  EXPECT_EQ((std::vector<CastMember*>{a, b}), chain.seen);
  delete a;
  delete b;
}

TEST_F(CastTest, OwnershipFreesOwnedMembersOnceAndNeverOthers) {
  int deletions = 0;
  TestMember* kept = nullptr;
  {
    Cast cast(&manager, nullptr);
    new TestMember(&cast, 1, 1, &deletions);
    new TestMember(&cast, 2, 2, &deletions);
    kept = new TestMember(&cast, 3, 3, &deletions);
    // SetCast(nullptr) queues a removal without the delete flag. The dying cast must tell this
    // entry from the flagged one queued after it, and free only the latter.
    kept->SetCast(nullptr);  // removed, not flagged: the caller keeps it
    auto* flagged = new TestMember(&cast, 4, 4, &deletions);
    cast.SafeDelete(flagged);  // still queued when the cast dies
  }
  EXPECT_EQ(3, deletions) << "two listed members and the queued, flagged one";
  delete kept;
  EXPECT_EQ(4, deletions);
}

TEST_F(CastTest, DestroyCastMembersTellsTheScriptAndClearsEverything) {
  int deletions = 0;
  Cast cast(&manager, nullptr);
  FakeAppScript script;
  auto* a = new TestMember(&cast, 1, 1, &deletions);
  auto* b = new TestMember(&cast, 2, 2, &deletions);
  // Besides the list, the cast points to its members as hover member and modal dialog. Clearing
  // the scene has to reset these too, or they would point at deleted members.
  cast.SetHoverMember(a);
  cast.SetModalDialog(b);
  Receiver receiver;
  cast.AddReceiver(&receiver);
  cast.DestroyCastMembers(&script);
  // Only addresses are compared, as both members are already deleted here. The script was given
  // each of them before it went.
  EXPECT_EQ((std::vector<CastMember*>{b, a}), script.checked) << "last first";
  EXPECT_EQ(2, deletions);
  EXPECT_TRUE(cast.GetCastMembers().empty());
  EXPECT_TRUE(cast.GetDirtyRects().empty());
  EXPECT_TRUE(cast.GetReceivers().empty());
  EXPECT_EQ(nullptr, cast.GetHoverMember());
  EXPECT_EQ(nullptr, cast.GetModalDialog());
}

TEST_F(CastTest, ListedAndQueuedMemberIsDeletedOnceByDestroy) {
  int deletions = 0;
  Cast cast(&manager, nullptr);
  RecordingRemoveListener listener;
  auto* m = new TestMember(&cast, 1, 1, &deletions);
  m->SetRemoveListener(&listener);
  m->SetCast(nullptr);
  // The member now stands in the list and in the removal queue at the same time. Freeing each
  // container on its own would delete it twice, so the count below must be exactly 1.
  m->SetCast(&cast);  // back in the same frame: listed and still queued
  cast.DestroyCastMembers(nullptr);
  EXPECT_EQ(1, deletions);
  cast.EndAnimationCycle();  // must not touch the deleted member
  EXPECT_TRUE(listener.notices.empty());
}

TEST_F(CastTest, PausedFramesSkipPauseableMembers) {
  Cast cast(&manager, nullptr);
  auto* game = new TestMember(&cast, 2, 1);
  auto* dialog = new TestMember(&cast, 1, 2);
  dialog->SetPauseable(false);
  // The second argument says that the game is paused. The member left at its default is passed
  // over, while the one set as not pauseable still gets its step.
  cast.Animate(10, true, 0);
  EXPECT_TRUE(game->animated.empty());
  EXPECT_EQ(1u, dialog->animated.size());

  // Hiding during a pause is a choice of the member. Only game asks for it, so dialog stays
  // visible, and the resume shows game again and clears its mark.
  game->HideOnPause(true);
  cast.OnPause();
  EXPECT_FALSE(game->IsVisible());
  EXPECT_TRUE(dialog->IsVisible());
  cast.OnResume();
  EXPECT_TRUE(game->IsVisible());
  EXPECT_FALSE(game->IsHiddenByPause());
}

// "usecastanimatetrycatch": on (the default), a C++ exception thrown by a
// member's animation step is logged and the pass goes on with the next
// member; off, the exception reaches the caller and the pass stops there.
TEST_F(CastTest, TheAnimateGuardFollowsTheGameSetting) {
  FakeFramework fw;
  // The cast reads the guard setting through the manager's framework, so the local framework has
  // to be hooked in before any cast animates.
  manager.framework = &fw;
  for (int guarded : {1, 0}) {
    fw.game->usecastanimatetrycatch = guarded;
    Cast cast(&manager, nullptr);
    auto* near = new TestMember(&cast, 1, 1);
    // Priority 2 makes the failing member animate before near, so near's record tells whether the
    // pass went on after the exception.
    auto* failing = new TestMember(&cast, 2, 2);
    failing->onAnimate = [] { throw std::runtime_error("broken member"); };
    if (guarded) {
      std::vector<std::string> errors;
      Debug::SetErrorSink([&errors](const std::string& line) { errors.push_back(line); });
      EXPECT_NO_THROW(cast.Animate(10, false, 0));
      // The sink writes to a vector that belongs to this block, so it has to be taken out before
      // the block ends.
      Debug::SetErrorSink(nullptr);
      EXPECT_EQ(1u, near->animated.size()) << "the pass goes on after the failure";
      ASSERT_EQ(1u, errors.size());
      EXPECT_NE(std::string::npos, errors[0].find("A member failed while it animated"))
          << errors[0];
    } else {
      EXPECT_THROW(cast.Animate(10, false, 0), std::runtime_error);
      EXPECT_TRUE(near->animated.empty()) << "the member after the failure was not reached";
    }
  }
  // The manager belongs to the fixture and outlives the local framework, so its pointer is cleared
  // before that framework is destroyed.
  manager.framework = nullptr;
}

TEST_F(CastTest, VelocityTicksRoundTheRunningClock) {
  Cast cast(&manager, nullptr);
  cast.Animate(0, false, 0);
  std::vector<int> ticks;
  // The clock runs at one tick per 10 ms, and its rounded total is what is compared from frame to
  // frame. Times 16, 33 and 50 are 1.6, 3.3 and 5.0 ticks, rounded to 2, 3 and 5, so the steps are
  // 2, 1 and 2. Rounding each frame alone (1.6, 1.7, 1.7) would give 2, 2 and 2, one tick too
  // many.
  for (uint32_t t : {16u, 33u, 50u}) {
    cast.Animate(t, false, 0);
    ticks.push_back(cast.GetVelocityTicks());
  }
  EXPECT_EQ((std::vector<int>{2, 1, 2}), ticks);
  EXPECT_NEAR(5.0, cast.GetVelocityClock(), 1e-9);
}

TEST_F(CastTest, FrameRateIsReportedOncePerHalfSecondWindow) {
  ScopedFakeTicks clock(10000);
  Cast cast(&manager, nullptr);
  std::vector<int> reported;
  int zeroFrames = 0;
  uint32_t frame = 0;
  // About 60 frames per second for two seconds (16, 17, 17 ms).
  for (int i = 0; i < 120; ++i) {
    // The frame time passed in grows by an even 16, while the fake clock moves 50 ms for every
    // three frames. The expected rates fit the fake clock.
    const int fps = cast.Animate(frame += 16, false, 0);
    if (fps) {
      reported.push_back(fps);
    } else {
      ++zeroFrames;
    }
    clock.Advance(i % 3 == 0 ? 16 : 17);
  }
  // The last call comes 1983 ms after the first, short of four half seconds, so three windows
  // close and the fourth is still open. The other 117 of the 120 calls return 0.
  ASSERT_EQ(3u, reported.size());
  EXPECT_EQ(117, zeroFrames);
  // The first window also counts the frame that opened it.
  EXPECT_EQ(64, reported[0]);
  for (size_t i = 1; i < reported.size(); ++i) {
    EXPECT_TRUE(reported[i] == 60 || reported[i] == 62) << "window " << i << ": " << reported[i];
  }
  // Between reports Animate returns 0, but GetFPS keeps the last finished window's rate.
  EXPECT_EQ(reported.back(), cast.GetFPS());
}

TEST_F(CastTest, BroadcastReachesASnapshotWithTypedArguments) {
  Cast cast(&manager, nullptr);
  auto* a = new TestMember(&cast, 1, 1);
  auto* b = new TestMember(&cast, 2, 2);
  TestMember* added = nullptr;
  a->onBroadcast = [&] {
    // The check keeps the second broadcast further down from adding another member. Priority 3
    // puts the new one at the end of the list, where a walk over the live list would still come to
    // it.
    if (!added) added = new TestMember(&cast, 3, 3);  // joins during the pass
    // a is told before b, so b is out of the cast before its own turn. It still hears the text
    // because it was in the snapshot and, unlike after a clear, it has not been deleted.
    b->SetCast(nullptr);                              // leaves during the pass
  };
  // Arguments after the text keep their order and type: 42 arrives as an int, the string as text
  // and 2.5 as a double, each in its own field of a BroadcastArg.
  a->BroadcastToSiblings(a, u"event:open", 42, u"door", 2.5);
  EXPECT_EQ((std::vector<WString>{u"event:open"}), a->heard) << "the sender hears it too";
  EXPECT_EQ(1u, b->heard.size()) << "removed during the pass: still told";
  EXPECT_TRUE(added->heard.empty());
  EXPECT_EQ(a, b->lastSender);
  ASSERT_EQ(3u, b->lastArgs.size());
  EXPECT_EQ(BroadcastArg::kInt, b->lastArgs[0].kind);
  EXPECT_EQ(42, b->lastArgs[0].i);
  EXPECT_EQ(u"door", b->lastArgs[1].text);
  EXPECT_DOUBLE_EQ(2.5, b->lastArgs[2].d);
  cast.BroadcastToMembers(nullptr, u"plain");
  EXPECT_TRUE(a->lastArgs.empty());
  // Runs the notice for b first, which empties the removal queue. Deleting b while it was queued
  // would leave the cast with a dangling pointer.
  cast.EndAnimationCycle();
  delete b;
}

TEST_F(CastTest, HideVisibleAndRestoreHidden) {
  Cast cast(&manager, nullptr);
  auto* a = new TestMember(&cast, 1, 1);
  auto* b = new TestMember(&cast, 2, 2);
  b->Hide();  // already hidden: not marked, not restored
  // A fade time of 0 hides at once. Only members that were visible get the mark, and the restore
  // goes by that mark, which is why b stays hidden.
  cast.HideVisible(0);
  EXPECT_FALSE(a->IsVisible());
  EXPECT_TRUE(a->IsHiddenByCast());
  EXPECT_FALSE(b->IsHiddenByCast());
  cast.RestoreHidden(0);
  EXPECT_TRUE(a->IsVisible());
  EXPECT_FALSE(b->IsVisible());

  // An alpha other than full opacity shows that the fade back in ends at the saved value of 200
  // and not at 255.
  a->SetAlpha(200);
  cast.HideVisible(300);  // fades out, then hides
  EXPECT_EQ(200, a->GetSavedAlpha());
  EXPECT_TRUE(a->FadingOut());
  cast.Animate(50, false, 0);
  // The two steps are 350 ms apart, longer than the 300 ms fade, so it has run out and the member
  // is hidden. The step to 800 below likewise outlasts the fade in.
  cast.Animate(400, false, 0);
  EXPECT_FALSE(a->IsVisible());
  cast.RestoreHidden(300);
  EXPECT_TRUE(a->IsVisible());
  cast.Animate(800, false, 0);
  EXPECT_EQ(200, a->GetAlpha());
}

TEST_F(CastTest, DirtyRectanglesAreListedAndCountedDown) {
  Cast cast(&manager, nullptr);
  const Fr::Rectangle off(900, 0, 10, 10);
  EXPECT_FALSE(cast.AddDirtyRect(off, false));  // off the screen: refused
  // With true, the rectangle is listed although it lies off the screen. The one at x -50 below is
  // 5 wide, ends at -45 and is refused like the first.
  EXPECT_TRUE(cast.AddDirtyRect(off, true));
  EXPECT_TRUE(cast.AddDirtyRect(0, 0, 5, 5, false));
  EXPECT_FALSE(cast.AddDirtyRect(-50, 0, 5, 5, false));
  EXPECT_EQ(2u, cast.GetDirtyRects().size());
  cast.ClearDirtyRects(false);  // count 2 -> 1: kept
  EXPECT_EQ(2u, cast.GetDirtyRects().size());
  cast.ClearDirtyRects(false);
  EXPECT_TRUE(cast.GetDirtyRects().empty());

  // Counts survive the list's growth: one rectangle at count 1, then enough
  // new ones to move the storage; the old one goes a frame before them.
  cast.AddDirtyRect(Fr::Rectangle(1, 1, 4, 4), false);
  cast.ClearDirtyRects(false);
  for (int i = 0; i < 100; ++i) cast.AddDirtyRect(Fr::Rectangle(i, 10, 4, 4), false);
  // The old rectangle drops from 1 to 0 and goes, while the 100 new ones drop from 2 to 1 and
  // stay. The front one now has x 0, the first of the new ones; the old one had x 1.
  cast.ClearDirtyRects(false);
  ASSERT_EQ(100u, cast.GetDirtyRects().size()) << "the first rectangle was shown twice";
  EXPECT_EQ(0, cast.GetDirtyRects().front().x);
  cast.ClearDirtyRects(false);
  EXPECT_TRUE(cast.GetDirtyRects().empty());

  auto* m = new TestMember(&cast, 1, 1);
  m->ResetDirty();
  Fr::Rectangle area(5, 5, 2, 2);
  // The member covers 0,0 to 10,10 and so overlaps the area. The first call marks it and returns
  // 1; the second finds it already dirty and returns 0.
  EXPECT_EQ(1, cast.MarkMoreDirty(&area));
  EXPECT_TRUE(m->IsDirty());
  EXPECT_EQ(0, cast.MarkMoreDirty(&area));
}

TEST_F(CastTest, StartAndStopResetInputState) {
  Cast cast(&manager, nullptr);
  // Counts the end-of-hover calls, to show that Stop tells the member before forgetting it rather
  // than just clearing the pointer.
  struct Hover : TestMember {
    using TestMember::TestMember;
    void OnMouseHoverEnded() override { ++ended; }
    int ended = 0;
  };
  auto* h = new Hover(&cast, 1, 1);
  cast.SetHoverMember(h);
  cast.SetMouseOverMember(h);
  cast.Stop();
  EXPECT_EQ(1, h->ended);
  EXPECT_EQ(nullptr, cast.GetHoverMember());
  cast.Start();
  EXPECT_EQ(nullptr, cast.GetMouseOverMember());
  EXPECT_FALSE(cast.IsMoving());
}

TEST_F(CastTest, DialogServicesAreFoundOnDialogMembersOnly) {
  Cast cast(&manager, nullptr);
  auto* dialog = new FakeDialog(&cast, true);
  auto* plain = new TestMember(&cast, 1, 1);
  // Returns null for a null member and for one that offers no dialog services, so the result has
  // to be checked before use.
  DialogServices* services = DialogServicesOf(dialog);
  ASSERT_NE(nullptr, services);
  EXPECT_TRUE(services->IsModeless());
  EXPECT_TRUE(services->AttachDialog(false));
  EXPECT_EQ(nullptr, DialogServicesOf(plain));
  EXPECT_EQ(nullptr, DialogServicesOf(nullptr));
}

}  // namespace

namespace {

// --- background and painting ----------------------------------------------------------

class CastPaintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0);
    Fr::Rectangle::SetScreenWH(800, 600);
    manager.framework = &fw;
  }
  // Runs before the fixture's fields are destroyed but after the test's own canvases and casts are
  // gone, so these still release their surfaces while SDL is up.
  void TearDown() override { SDL_VideoWrapper::SDL_Quit(); }
  // Scrolling depends on the time, so the clock is a fake one that moves only when a test sets it.
  ScopedFakeTicks clock;
  FakeFramework fw;
  FakeCastManager manager;
};

TEST_F(CastPaintTest, BackgroundByKeyStaysLockedUntilReplacedAndNeverDeletesAGivenImage) {
  // The configuration below is written as plain text, so it has to be read without decryption.
  ConfigFile::TurnEncryption(false);
  const auto dir = TestHome() / "castbg";
  std::filesystem::create_directories(dir);
  const std::string pic = (dir / "bg.bmp").string();
  SDL_Surface* s = MakeSurface(8, 8, 10, 20, 30);
  ASSERT_EQ(0, SDL_SaveBMP(s, pic.c_str()));
  SDL_FreeSurface(s);
  {
    std::ofstream cfg(dir / "images.cfg");
    // Both keys name the same file. The reference counts are kept per key, so they show which key
    // the cast holds even though the pictures look alike.
    cfg << "[images]\none=" << pic << "\ntwo=" << pic << "\n";
  }
  auto cache = std::make_unique<ImageResources>(wstr::FromUtf8((dir / "images.cfg").string()),
                                                u"images", true);
  int deletions = 0;
  Canvas given(MakeSurface(8, 8));
  auto* image = new CountedImage(&given, &deletions);
  {
    Cast cast(&manager, nullptr);
    cast.SetBackground(image);
    cast.SetBackground(image);
    EXPECT_EQ(0, deletions) << "setting an image twice deletes nothing";
    cast.SetBackground(u"one");
    EXPECT_EQ(0, deletions) << "a given image is never deleted by a key";
    EXPECT_EQ(1, ImageResources::ReferenceCount(u"one"));
    ASSERT_NE(nullptr, cast.GetBackground());
    EXPECT_EQ(10, cast.GetBackground()->GetCanvas()->GetPixel(1, 1).GetR());
    cast.SetBackground(u"two");
    EXPECT_EQ(0, ImageResources::ReferenceCount(u"one"));
    EXPECT_EQ(1, ImageResources::ReferenceCount(u"two"));
    // The old key is released even though the new one cannot be loaded, so a failed change leaves
    // neither a picture nor a lock behind.
    cast.SetBackground(u"missing");
    EXPECT_EQ(nullptr, cast.GetBackground()) << "an unknown key leaves no background";
    EXPECT_EQ(0, ImageResources::ReferenceCount(u"two"));
    cast.SetBackground(u"one");
    cast.DeleteBackground();
    EXPECT_EQ(0, ImageResources::ReferenceCount(u"one"));
    EXPECT_EQ(nullptr, cast.GetBackground());
    cast.SetBackground(image);
    cast.DeleteBackground();
    EXPECT_EQ(0, deletions) << "a given image is left to its giver";
    EXPECT_EQ(nullptr, cast.GetBackground());
    cast.SetBackground(u"two");
    // Passing the current picture back must change nothing. Releasing the old background before
    // storing the new one would leave the cast pointing at a picture it had just given up.
    cast.SetBackground(cast.GetBackground());
    EXPECT_EQ(1, ImageResources::ReferenceCount(u"two")) << "its own picture given back stays";
    // The cast frees that picture with itself (the leak check sees it).
  }
  EXPECT_EQ(0, ImageResources::ReferenceCount(u"two"));
  delete image;
  cache.reset();
}

TEST_F(CastPaintTest, EachOfManyAreasTakesItsOwnPartOfThePlainBackground) {
  // The background is a part of a larger picture whose every pixel differs:
  // sheet pixel (20 + x, 10 + y) shows at (x, offset + y).
  SDL_Surface* sheet = MakeSurface(200, 150);
  SDL_LockSurface(sheet);
  for (int y = 0; y < 150; ++y) {
    // Rows are found through the pitch, which can be larger than the width times the pixel size.
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(sheet->pixels) + y * sheet->pitch);
    // Red holds x and green holds y, both below 256, so no two pixels are alike and a shift by
    // even one pixel shows up as a wrong colour.
    for (int x = 0; x < 200; ++x) row[x] = SDL_MapRGB(sheet->format, x, y, (x + y) & 255);
  }
  SDL_UnlockSurface(sheet);
  Canvas sheetCanvas(sheet);
  Image bg(&sheetCanvas);
  // The background is the 120 by 100 part of the sheet that starts at 20,10. A painter that
  // ignored the source rectangle would show colours from the sheet's corner.
  bg.SrcRect().Set(20, 10, 120, 100);
  Cast cast(&manager, nullptr);
  cast.SetBackground(&bg);
  // Above the picture's rows, across its right and lower edges, off the
  // canvas's corner, beyond the clip the canvas had, and inside.
  const std::vector<Fr::Rectangle> areas = {{5, 20, 6, 15},   {115, 60, 10, 4}, {40, 125, 5, 10},
                                            {-3, -3, 6, 40},  {400, 400, 5, 5}, {60, 70, 3, 3},
                                            {795, 597, 10, 10}};
  const Color stale(255, 0, 255), fill(0, 90, 0);
  // With offset 30 the first area spans both kinds of row: 20 to 29 get the fill colour and 30 to
  // 34 the picture. With offset 0 no fill is used, and pixels beyond the picture keep the stale
  // colour.
  for (const int offset : {30, 0}) {
    SCOPED_TRACE("offset " + std::to_string(offset));
    Canvas target(MakeSurface(800, 600, 255, 0, 255));
    // The area at 400,400 lies outside this clip and is still expected to be filled, so the
    // painter has to set its own clip for each area and put this one back at the end.
    target.SetClipRect(Fr::Rectangle(0, 0, 300, 300));
    cast.SetBackgroundOffset(offset, fill);
    cast.PaintBackground(&target, areas);
    EXPECT_EQ(Fr::Rectangle(0, 0, 300, 300), target.GetClipRect()) << "the clip is put back";
    target.SetClipRect(nullptr);
    int wrong = 0;
    for (int y = 0; y < 600; ++y) {
      for (int x = 0; x < 800; ++x) {
        bool inArea = false;
        for (const Fr::Rectangle& a : areas) inArea = inArea || a.Contains(x, y);
        Color expected = stale;
        if (inArea && x < 120 && y >= offset && y < offset + 100) {
          // With offset 30, canvas pixel 5,30 comes from sheet pixel 25,10 and so has the colour
          // 25,10,35.
          expected = sheetCanvas.GetPixel(20 + x, 10 + y - offset);
        } else if (inArea && offset >= 1) {
          expected = fill;
        }
        const std::string actual = Rgb(target.GetPixel(x, y));
        // The count goes up only on a mismatch, and just the first five are reported in detail, so
        // a total failure does not print one message for each pixel.
        if (actual != Rgb(expected) && ++wrong <= 5) {
          ADD_FAILURE() << "at " << x << "," << y << ": expected " << Rgb(expected) << ", painted "
                        << actual;
        }
      }
    }
    EXPECT_EQ(0, wrong) << "pixels painted wrong";
  }
  cast.SetBackgroundOffset(0, Color());
  // The cast to Image* is needed to pick the picture overload, as SetBackground also takes a key.
  cast.SetBackground(static_cast<Image*>(nullptr));
}

TEST_F(CastPaintTest, PlainOffsetZoomedAndScrollingBackgrounds) {
  Canvas target(MakeSurface(800, 600));
  Canvas bgCanvas(MakeSurface(800, 600, 200, 0, 0));
  // Rows 500 to 599 are blue and the rest red, so each check below can tell which row of the
  // picture reached the canvas.
  bgCanvas.FillRect(Fr::Rectangle(0, 500, 800, 100), Color(0, 0, 200));
  Image bg(&bgCanvas);
  Cast cast(&manager, nullptr);
  cast.SetBackground(&bg);
  Fr::Rectangle all(0, 0, 800, 600);

  cast.PaintBackground(&target, &all);
  EXPECT_EQ("200,0,0", Rgb(target.GetPixel(5, 5)));

  cast.SetBackgroundOffset(10, Color(0, 90, 0));
  cast.PaintBackground(&target, &all);
  EXPECT_EQ("0,90,0", Rgb(target.GetPixel(5, 5))) << "the offset rows";
  EXPECT_EQ("200,0,0", Rgb(target.GetPixel(5, 12)));
  EXPECT_EQ("0,0,200", Rgb(target.GetPixel(5, 515))) << "drawn 10 rows lower";
  cast.SetBackgroundOffset(0, Color());

  // "scrollbackground" 10 after 1 s: shifted down by 100 rows, the bottom rows on top.
  fw.game->scrollbackground = 10;
  // 10 times one second gives the shift of 100 rows: rows 0 to 99 show 500 to 599, row 150 shows
  // row 50 and row 599 shows row 499.
  clock.clock().Set(1000);
  cast.PaintBackground(&target, &all);
  EXPECT_EQ("0,0,200", Rgb(target.GetPixel(5, 50)));
  EXPECT_EQ("200,0,0", Rgb(target.GetPixel(5, 150)));
  EXPECT_EQ("200,0,0", Rgb(target.GetPixel(5, 599)));
  fw.game->scrollbackground = 0;

  // Painting keeps to the rectangle and restores the clip.
  target.Clear(Color(0, 0, 0));
  Fr::Rectangle part(10, 10, 5, 5);
  cast.PaintBackground(&target, &part);
  EXPECT_EQ("200,0,0", Rgb(target.GetPixel(12, 12)));
  EXPECT_EQ("0,0,0", Rgb(target.GetPixel(20, 20)));
  EXPECT_EQ(800, target.GetClipRect().GetW());

  const int repaints = manager.repaintAll;
  // The last two arguments pick the point of the doubled picture that lands in the canvas's
  // corner. Row 402 shows zoomed row 1002, and the colours change at canvas row 400, since 600 +
  // 400 is twice 500.
  cast.ZoomBackground(2.0f, 400, 600);
  EXPECT_NE(nullptr, cast.GetZoomedBackground());
  EXPECT_GT(manager.repaintAll, repaints);
  cast.PaintBackground(&target, &all);
  EXPECT_EQ("200,0,0", Rgb(target.GetPixel(5, 5))) << "zoomed row 600 is row 300";
  EXPECT_EQ("200,0,0", Rgb(target.GetPixel(5, 398)));
  EXPECT_EQ("0,0,200", Rgb(target.GetPixel(5, 402))) << "zoomed row 1002 is row 501";
  // A factor of 1 drops the scaled picture, so painting returns to the plain background.
  cast.ZoomBackground(1.0f, 0, 0);
  EXPECT_EQ(nullptr, cast.GetZoomedBackground());
  cast.SetBackground(static_cast<Image*>(nullptr));
  cast.ZoomBackground(2.0f, 0, 0);  // nothing to zoom
  EXPECT_EQ(nullptr, cast.GetZoomedBackground());
}

TEST_F(CastPaintTest, LowDetailFadeFillsSquaresOfDarkenedAverages) {
  // One flat colour makes the average of any square 200,100,40, so the expected fills do not
  // depend on where the squares lie.
  Canvas target(MakeSurface(300, 300, 200, 100, 40));
  Canvas fade(MakeSurface(300, 300));
  Cast cast(&manager, &fade);
  std::vector<int> painted;
  new ColorMember(&cast, 0, 0, 5, 5, 5, Color(1, 1, 1), &painted, 5);
  new ColorMember(&cast, 0, 0, 5, 5, -3, Color(2, 2, 2), &painted, -3);
  target.AddDirtyRect(0, 0, 300, 300, true);

  // The special fade needs both low detail and a full fade. The checks at the end reverse one of
  // these at a time, and each alone is enough to refuse it.
  fw.highDetail = false;
  manager.lastFadeFull = true;
  struct Case {
    int alpha;
    const char* fill;
  };
  // Block 100: x (200 - 100) / 200; block 10 (256 - 250 = 6, raised to 10): x 190 / 200.
  for (const Case c : {Case{156, "100,50,20"}, Case{250, "190,95,38"}}) {
    // The fade darkens what is on the canvas, so the colour is reset for each case; otherwise the
    // second would start from 100,50,20.
    target.Clear(Color(200, 100, 40));
    cast.AdjustAlpha(c.alpha);
    EXPECT_TRUE(cast.FadeSpecial(&target)) << c.alpha;
    EXPECT_EQ(c.fill, Rgb(target.GetPixel(150, 150))) << "alpha " << c.alpha;
  }
  painted.clear();
  // The limits let every priority through, so it is the active fade that leaves out the member of
  // priority 5.
  cast.Paint(&target, true, INT_MIN, INT_MAX);
  EXPECT_TRUE(cast.IsSpecialFadeActive());
  EXPECT_EQ((std::vector<int>{-3}), painted) << "only members in front of the fade";

  manager.lastFadeFull = false;
  EXPECT_FALSE(cast.FadeSpecial(&target)) << "a partial fade";
  manager.lastFadeFull = true;
  fw.highDetail = true;
  EXPECT_FALSE(cast.FadeSpecial(&target)) << "high detail";
  // Values above 255 are cut to 255, which counts as no fade, so the layer is off.
  cast.AdjustAlpha(300);
  EXPECT_EQ(255, cast.GetFadeAlpha());
  EXPECT_FALSE(cast.IsFadeLayerOn());
  target.ClearDirtyRects();
}

// The cursor lists its area when it changed, is then painted unclipped, and
// a resting cursor lists nothing and is not painted again until a repaint
// reaches under it.
TEST_F(CastPaintTest, CursorIsPaintedUnclippedWhenItChangedOrIsCovered) {
  Canvas target(MakeSurface(100, 100));
  Cast cast(&manager, nullptr);
  struct CursorMember : ColorMember {
    using ColorMember::ColorMember;
    // The type comes from a virtual call, so the member is built without a cast and joins with
    // SetCast once it is complete; otherwise it could be listed as an ordinary member.
    int GetClassMemberType() override { return kMemberCursor; }
  };
  auto* cursor = new CursorMember(nullptr, 10, 10, 4, 4, -99, Color(250, 250, 250));
  cursor->SetCast(&cast);
  cursor->Show();
  ASSERT_EQ(cursor, cast.GetCursorMember());
  EXPECT_TRUE(cast.GetCastMembers().empty());
  Fr::Rectangle elsewhere(50, 50, 5, 5);
  cast.Animate(500, false, 0);
  EXPECT_EQ(0u, cursor->GetCurTime()) << "not animated before the first paint settles the special fade";
  cast.Paint(&target, false, INT_MIN, INT_MAX);
  cast.Animate(600, false, 0);
  EXPECT_EQ(600u, cursor->GetCurTime());
  cast.ClearDirtyRects(true);
  cast.AddCursorDirty();
  ASSERT_EQ(1u, cast.GetDirtyRects().size()) << "a cursor never painted lists its area";
  EXPECT_EQ(10, cast.GetDirtyRects().back().x);
  EXPECT_EQ(4, cast.GetDirtyRects().back().w);
  // This clip does not touch the cursor at 10,10, so the pixel checked below can be set only if
  // PaintCursor lifts the clip while it draws.
  target.SetClipRect(elsewhere);
  cast.PaintCursor(&target);
  EXPECT_EQ("250,250,250", Rgb(target.GetPixel(11, 11)));
  EXPECT_EQ(5, target.GetClipRect().GetW()) << "the clip is restored";
  EXPECT_EQ(1, cursor->paints);

  cast.ClearDirtyRects(true);
  cast.AddCursorDirty();
  EXPECT_TRUE(cast.GetDirtyRects().empty()) << "a resting cursor lists nothing";
  // The cursor covers 10 to 13 in both directions. The rectangle at 14,14 starts just past its
  // last pixel, so nothing under the cursor is repainted.
  std::vector<Fr::Rectangle> rects{Fr::Rectangle(40, 40, 5, 5), Fr::Rectangle(14, 14, 5, 5)};
  EXPECT_FALSE(cast.CoverCursor(rects)) << "an area that only touches its corner";
  cast.PaintCursor(&target);
  EXPECT_EQ(1, cursor->paints) << "not painted again";
  rects.emplace_back(12, 12, 1, 1);
  EXPECT_TRUE(cast.CoverCursor(rects));
  // One covered pixel is enough to repaint the whole cursor, so its full area is appended to the
  // caller's list; otherwise its other pixels would be drawn over an old picture of itself.
  EXPECT_EQ(10, rects.back().x) << "its whole area joins the repaint";
  cast.PaintCursor(&target);
  EXPECT_EQ(2, cursor->paints);

  cursor->Move(20, 20, false);
  cast.ClearDirtyRects(true);
  cast.AddCursorDirty();
  ASSERT_EQ(2u, cast.GetDirtyRects().size()) << "moved: where it was and where it is";
  EXPECT_EQ(10, cast.GetDirtyRects()[0].x);
  EXPECT_EQ(20, cast.GetDirtyRects()[1].x);
  cursor->SetCast(nullptr);
  cast.EndAnimationCycle();
  // The cast must hold no pointer to the cursor before it is deleted here, so it is taken out, the
  // cycle is ended and the cursor is set to null first.
  cast.SetCursor(nullptr);
  delete cursor;
}

}  // namespace
