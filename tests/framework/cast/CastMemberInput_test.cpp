// Tests of member input: the click rule, drags and drops with snap-back and glide, tracking, hover tooltips, pads and groups.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/cast/Cast.h"
#include "framework/cast/CastMember.h"
#include "framework/cast/Listeners.h"
#include "framework/cast/TooltipServices.h"
#include "framework/core/ConfigFile.h"
#include "framework/core/TickSource.h"
#include "framework/cast/CastDoubles.h"
#include "framework/media/Audio.h"
#include "framework/media/Channel.h"
#include "framework/media/Mixer.h"
#include "framework/media/Sound.h"
#include "SoundGen.h"
#include "support/AudioReset.h"
#include "support/TestEnv.h"

namespace {

// A member that notes its hooks and the receiver of each click.
class InputMember : public CastMember {
 public:
  // Members start visible and with input on, because a press is refused by a hidden member or one
  // whose input is off.
  InputMember(Cast* cast, int x, int y, int w, int h, int priority = 5)
      : CastMember(cast, x, y, priority) {
    SetDimensions(w, h);
    Show();
    AllowInput(true);
  }
  // The button is noted before the base class handles the click. The base result is dropped, so
  // this hook answers false in every case.
  bool Clicked(Receiver* r, int button) override {
    clicks.push_back(button);
    CastMember::Clicked(r, button);
    return false;
  }
  // Both hooks write to one log, so a test can check the order of leaving and entering as well as
  // the number of times.
  void OnMouseExit(int, int) override { log.push_back("exit"); }
  void OnMouseEnter(int, int) override { log.push_back("enter"); }
  std::vector<int> clicks;
  std::vector<std::string> log;
};

class RecordingCues : public CueListener {
 public:
  // Only the cue type is kept. Overriding one form of Cue would hide the base class's other
  // overloads, which the using declaration below brings back.
  void Cue(CastMember*, int type, int) override { cues.push_back(type); }
  using CueListener::Cue;
  std::vector<int> cues;
};

// Each finished drag adds its refused flag to ends, so the vector's length also tells how often a
// drag ended.
class RecordingDragging : public DraggingListener {
 public:
  void StartDragging(CastMember*) override { ++starts; }
  void EndDragging(CastMember*, bool refused) override { ends.push_back(refused); }
  int starts = 0;
  std::vector<bool> ends;
};

// A receiver over a rectangle that accepts drops (and clicks) when told to.
class BoxReceiver : public Receiver {
 public:
  BoxReceiver(int x, int y, int w, int h, bool accepts) : x_(x), y_(y), w_(w), h_(h), accepts_(accepts) {}
  bool ReceiverContains(int x, int y) override {
    // The right and bottom edges are outside: a box at x 400 with width 100 takes 400 to 499.
    return x >= x_ && x < x_ + w_ && y >= y_ && y < y_ + h_;
  }
  bool ReceiverAccepts(CastMember*, bool dragged) override {
    // Every question is noted, even one answered with no. An empty list therefore proves that the
    // search never asked this receiver.
    asked.push_back(dragged);
    return accepts_;
  }
  std::vector<bool> asked;

 private:
  int x_, y_, w_, h_;
  bool accepts_;
};

// A member that takes every drop that has a receiver.
class DropMember : public InputMember {
 public:
  using InputMember::InputMember;
  // Returning true accepts the drop. A null receiver is stored as well but gives false, which
  // sends the member back.
  bool Dragged(Receiver* r) override {
    SetReceiver(r);
    return r != nullptr;
  }
};

// Two separate times drive these tests: manager.curTime is the base for fades and moves, while the
// fake ticks in clock measure how long a press lasts. The cast is declared after the manager it
// points to, so it is destroyed first.
class MemberInputTest : public ::testing::Test {
 protected:
  void SetUp() override { manager.curTime = 5000; }
  FakeCastManager manager;
  ScopedFakeTicks clock{100000};
  Cast cast{&manager, nullptr};
};

// A release is a click when it lies at most 10 pixels from the press on each axis and comes at
// most 1000 ms later, limits included. From the press at (100, 100), a release at (110, 90) after
// 1000 ms meets all limits exactly and clicks; x 111 or 1001 ms does not. A cancelled release is
// no click, however early it comes.
TEST_F(MemberInputTest, TheClickRuleAsATable) {
  struct Case {
    int x, y;
    uint32_t ms;
    bool click;
  } cases[] = {
      {108, 95, 900, true},   {110, 90, 1000, true},  {111, 100, 10, false},
      {100, 89, 10, false},   {90, 110, 0, true},     {100, 100, 1001, false},
      {89, 100, 10, false},   {CastMember::kCancelledX, 100, 10, false},
  };
  for (const Case& c : cases) {
    auto* m = new InputMember(&cast, 50, 50, 200, 200);
    m->AllowClicks(true);
    // The uncancelled release points all lie inside the member, which spans 50 to 249. With
    // tracking on, a release inside counts as a click even when it is late, which would hide the
    // time limit.
    m->AllowTracking(false);  // only the click rule reports a click
    ASSERT_TRUE(m->MouseDown(100, 100, 1));
    clock.Advance(c.ms);
    EXPECT_TRUE(m->MouseUp(c.x, c.y, 1));
    EXPECT_EQ(c.click ? 1u : 0u, m->clicks.size())
        << "release at (" << c.x << ", " << c.y << ") after " << c.ms << " ms";
    cast.SafeDelete(m);
  }
  cast.EndAnimationCycle();
}

TEST_F(MemberInputTest, PressAdjustmentMovesTheMemberUntilTheClick) {
  InputMember* m = new InputMember(&cast, 50, 60, 100, 100);
  m->AllowClicks(true);
  m->SetMouseDownAdjustment(2, 2);
  ASSERT_TRUE(m->MouseDown(70, 70, 1));
  // The adjustment applies at the press, 50 + 2 and 60 + 2, and the release takes it back. The
  // shifted member must still report its click.
  EXPECT_EQ(52, m->GetX());
  EXPECT_EQ(62, m->GetY());
  EXPECT_EQ(m, cast.GetTrackObj());
  m->MouseUp(70, 70, 1);
  EXPECT_EQ(50, m->GetX());
  EXPECT_EQ(60, m->GetY());
  EXPECT_EQ(1u, m->clicks.size());
  EXPECT_EQ(nullptr, cast.GetTrackObj());
  EXPECT_FALSE(m->IsTracking());
}

TEST_F(MemberInputTest, RefusedInputWhenHiddenOffOrMoving) {
  InputMember* m = new InputMember(&cast, 0, 0, 100, 100);
  m->AllowInput(false);
  EXPECT_FALSE(m->MouseDown(10, 10, 1));
  // Input goes back on before the member is hidden, so that each refusal has a single cause.
  m->AllowInput(true);
  m->Hide();
  EXPECT_FALSE(m->MouseDown(10, 10, 1));
  m->Show();
  // No Animate call comes between this and the press, so the member has to count as moving from
  // the moment MoveTo returns.
  m->MoveTo(50, 50, 1000, TimeTransformLinear, 1.0f);
  EXPECT_FALSE(m->MouseDown(10, 10, 1)) << "a moving member takes no press";
  EXPECT_FALSE(m->JoystickButtonDown(10, 10, 1));
}

TEST_F(MemberInputTest, DropWithoutReceiverSnapsBackOrGlides) {
  RecordingDragging dragging;
  // Dropped 20 pixels away: back at once, priority restored.
  InputMember* near = new InputMember(&cast, 100, 100, 50, 50, 5);
  near->AllowDragging(true);
  near->SetDraggingListener(&dragging);
  ASSERT_TRUE(near->MouseDown(110, 110, 1));
  EXPECT_EQ(near, cast.GetDragObj());
  // The press alone raises the member, before any drag movement: priority 0 puts it at the front
  // of the cast's list.
  EXPECT_EQ(0, near->GetPriority()) << "raised to the drag priority";
  EXPECT_EQ(near, cast.GetCastMembers().front());
  // The press took the member 10 pixels in from its corner, and that grip is kept: the pointer at
  // 130 puts the corner at 120.
  near->MouseDrag(130, 110);
  EXPECT_EQ(120, near->GetX());
  // Two seconds exceed the 1000 ms click limit, so the click rule cannot claim this release.
  clock.Advance(2000);
  near->MouseUp(130, 110, 1);
  EXPECT_EQ(100, near->GetX());
  EXPECT_FALSE(near->IsMoving());
  EXPECT_EQ(5, near->GetPriority());
  EXPECT_EQ(nullptr, cast.GetDragObj());
  EXPECT_EQ(1, dragging.starts);
  // True means refused: the drop found no receiver.
  EXPECT_EQ(std::vector<bool>{true}, dragging.ends);

  // Dropped 200 pixels away: glides back over 300 ms, priority back from the release on.
  InputMember* far = new InputMember(&cast, 100, 100, 50, 50, 7);
  far->AllowDragging(true);
  far->MouseDown(110, 110, 1);
  far->MouseDrag(310, 110);
  clock.Advance(2000);
  far->MouseUp(310, 110, 1);
  EXPECT_TRUE(far->IsMoving());
  // The release only starts the glide. The member stays where it was dropped, at 310 - 10 = 300,
  // until it is next animated.
  EXPECT_EQ(300, far->GetX());
  EXPECT_EQ(7, far->GetPriority());
  // Halfway through the 300 ms only the bounds are checked, so the test does not depend on the
  // curve of the movement.
  far->Animate(manager.curTime + 150);
  EXPECT_GT(far->GetX(), 100);
  EXPECT_LT(far->GetX(), 300);
  far->Animate(manager.curTime + 301);
  far->Animate(manager.curTime + 320);  // the move ends on the frame after its arrival
  EXPECT_EQ(100, far->GetX());
  EXPECT_EQ(100, far->GetY());
  EXPECT_FALSE(far->IsMoving());
  EXPECT_EQ(7, far->GetPriority()) << "the end of the return keeps the priority";
}

TEST_F(MemberInputTest, DropOnAnAcceptingReceiverStaysAndCuesTen) {
  RecordingCues cues;
  BoxReceiver refusing(0, 0, 1000, 1000, false);
  BoxReceiver accepting(400, 100, 100, 100, true);
  // This box also contains the drop point and is added first, so the search has to go on past a
  // receiver that refuses.
  cast.AddReceiver(&refusing);
  cast.AddReceiver(&accepting);
  DropMember* m = new DropMember(&cast, 100, 100, 40, 40);
  m->AllowDragging(true);
  m->SetCueListener(&cues);
  m->MouseDown(110, 110, 1);
  m->MouseDrag(410, 110);  // member at (400, 100): centre (420, 120)
  clock.Advance(1500);
  m->MouseUp(410, 110, 1);
  EXPECT_EQ(400, m->GetX());
  EXPECT_FALSE(m->IsMoving());
  EXPECT_EQ(&accepting, m->GetReceiver());
  EXPECT_EQ(std::vector<int>{kCueDropAccepted}, cues.cues);

  // A base member never accepts: it always goes back.
  InputMember* base = new InputMember(&cast, 100, 100, 40, 40);
  base->AllowDragging(true);
  base->SetCueListener(&cues);
  // The accepting receiver is still there, but this class does not override Dragged, so the base
  // answer decides. The cue count stays at 1 because a refused drop sends no accepted cue.
  base->MouseDown(110, 110, 1);
  base->MouseDrag(410, 110);
  clock.Advance(1500);
  base->MouseUp(410, 110, 1);
  EXPECT_TRUE(base->IsMoving());
  EXPECT_EQ(1u, cues.cues.size());
}

TEST_F(MemberInputTest, CancelledDragReturnsWithoutCueAndIsRefused) {
  RecordingCues cues;
  RecordingDragging dragging;
  BoxReceiver accepting(0, 0, 1000, 1000, true);
  cast.AddReceiver(&accepting);
  DropMember* m = new DropMember(&cast, 100, 100, 40, 40);
  m->AllowDragging(true);
  m->SetCueListener(&cues);
  m->SetDraggingListener(&dragging);
  m->MouseDown(110, 110, 1);
  // The member is moved 5 pixels, to x 105, so there is a small distance to undo.
  m->MouseDrag(115, 110);
  cast.CancelDragging();
  EXPECT_EQ(100, m->GetX()) << "within 30 pixels: back at once";
  EXPECT_TRUE(cues.cues.empty());
  EXPECT_TRUE(accepting.asked.empty()) << "a cancelled release looks for no receiver";
  // The listener hears of a refusal although the receiver under the member would have accepted it.
  EXPECT_EQ(std::vector<bool>{true}, dragging.ends);
  EXPECT_FALSE(m->IsDragging());
  EXPECT_EQ(nullptr, cast.GetDragObj());
}

TEST_F(MemberInputTest, TrackedPressLeavesAndComesBackAndReleasesOutsideWithoutClick) {
  InputMember* m = new InputMember(&cast, 0, 0, 100, 100);
  m->SetHotRect(0, 0, 100, 100);
  ASSERT_TRUE(m->MouseDown(50, 50, 1));
  // Only crossing the edge calls a hook: 60 is still inside and logs nothing, 150 logs exit, 160
  // is still outside, 50 logs enter and 200 logs exit again.
  m->MouseDrag(60, 60);
  m->MouseDrag(150, 50);
  m->MouseDrag(160, 50);
  m->MouseDrag(50, 50);
  m->MouseDrag(200, 50);
  EXPECT_EQ((std::vector<std::string>{"exit", "enter", "exit"}), m->log);
  clock.Advance(2000);
  m->MouseUp(200, 50, 1);
  EXPECT_TRUE(m->clicks.empty());

  // Released inside after the click time: still a tracked click.
  m->MouseDown(50, 50, 1);
  clock.Advance(2000);
  // Pressed with button 1 and released with button 3: the click reports the button of the release.
  m->MouseUp(50, 50, 3);
  EXPECT_EQ(std::vector<int>{3}, m->clicks);
}

TEST_F(MemberInputTest, TrackedPressKeepsAnEarlierPriority) {
  InputMember* m = new InputMember(&cast, 0, 0, 100, 100);
  m->SetPriority(9);
  m->SetPriority(4);  // the previous priority is now 9
  m->AllowClicks(true);
  // Press and release must not bring back the remembered priority, or the member would end at 9
  // instead of 4.
  m->MouseDown(50, 50, 1);
  m->MouseUp(50, 50, 1);
  EXPECT_EQ(4, m->GetPriority());
}

// A tooltip member for the hover tests.
class FakeTooltip : public CastMember, public TooltipServices {
 public:
  FakeTooltip(Cast* cast, int x, int y) : CastMember(cast, x, y, 1) { SetDimensions(10, 10); }
  int GetClassMemberType() override { return kMemberTooltip; }
  // The offset of 5 makes the placement visible to the test: a hover at x 30 puts the tooltip at
  // 35.
  void MoveWithOffsets(int x, int y) override { Move(x + 5, y + 5, true); }
  int GetFadeAlphaMax() override { return 200; }
  int GetFadeInSpeed() override { return 100; }
  int GetFadeOutSpeed() override { return 50; }
  static int made;
};
int FakeTooltip::made = 0;

// The configuration is ignored and each call is counted, which shows when a tooltip is made and
// that it is made once.
CastMember* MakeFakeTooltip(Cast* cast, int x, int y, ConfigFile*) {
  ++FakeTooltip::made;
  return new FakeTooltip(cast, x, y);
}

TEST_F(MemberInputTest, HoverShowsATooltipOnlyWithAConfiguration) {
  // The factory is shared beyond this test, so the previous one is kept and put back at the end.
  // The static counter is reset for the same reason.
  TooltipFactory previous = SetTooltipFactory(&MakeFakeTooltip);
  FakeTooltip::made = 0;
  InputMember* m = new InputMember(&cast, 0, 0, 100, 100);
  m->OnMouseHover(10, 10);
  EXPECT_EQ(0, FakeTooltip::made);
  EXPECT_EQ(nullptr, m->GetTooltip());

  // Having a configuration object is what allows the tooltip. The fake factory never reads it, so
  // its contents do not matter.
  m->SetTooltipCfg(std::make_unique<ConfigFile>(u"no-such-tooltip.cfg"));
  m->OnMouseHover(10, 10);
  EXPECT_EQ(1, FakeTooltip::made);
  CastMember* tip = m->GetTooltip();
  ASSERT_NE(nullptr, tip);
  EXPECT_TRUE(cast.Contains(tip));

  m->OnMouseHoverEnded();
  EXPECT_TRUE(tip->FadingOut());
  // The tooltip is animated before its owner, so the fade is over when the owner's frame at the
  // same time hides it.
  tip->Animate(manager.curTime + 100);
  EXPECT_EQ(0, tip->GetAlpha());
  m->Animate(manager.curTime + 100);
  EXPECT_FALSE(tip->IsVisible()) << "hidden once faded out";

  m->OnMouseHover(30, 40);
  EXPECT_EQ(1, FakeTooltip::made) << "the tooltip is made once";
  EXPECT_TRUE(tip->IsVisible());
  EXPECT_EQ(35, tip->GetX());
  EXPECT_TRUE(tip->FadingIn());

  m->FreeTooltip(true);
  EXPECT_EQ(nullptr, m->GetTooltip());
  EXPECT_FALSE(cast.Contains(tip));
  cast.EndAnimationCycle();
  SetTooltipFactory(previous);
}

TEST_F(MemberInputTest, MouseOverAndPadHooks) {
  InputMember* m = new InputMember(&cast, 0, 0, 100, 100);
  m->SetHotRect(0, 0, 50, 50);
  // The last argument tells whether the pointer is just entering. At (80, 80), inside the member
  // but off its 50 x 50 hot area, entering is refused while staying is accepted.
  EXPECT_TRUE(m->MouseMove(10, 10, true));
  EXPECT_FALSE(m->MouseMove(80, 80, true)) << "entering off the hot area";
  EXPECT_TRUE(m->MouseMove(80, 80, false));
  m->AllowMouseMoves(false);
  EXPECT_FALSE(m->MouseMove(10, 10, true));
  EXPECT_FALSE(m->JoystickMove(1, 2, 3, 0, true)) << "never the pad-hover member";
  EXPECT_FALSE(m->JoystickMove(1, 2, 3, 0, false));
}

// Counts its deletions.
class CountedMember : public CastMember {
 public:
  // The counter belongs to the test and must outlive the member, since the destructor writes to
  // it.
  CountedMember(Cast* cast, int* deaths) : CastMember(cast, 0, 0, 1), deaths_(deaths) {}
  ~CountedMember() override { ++*deaths_; }

 private:
  int* deaths_;
};

// The member's sounds play by name as the pointer enters it, presses it and
// clicks it (the release's sound first, then the click's); a disabled member
// plays none.
TEST_F(MemberInputTest, MouseSoundsPlayOnEnterPressReleaseAndClick) {
  ASSERT_EQ(0, SDL_InitSubSystem(SDL_INIT_AUDIO)) << SDL_GetError();
  ASSERT_TRUE(Audio::Open(1024));
  Channel::Allocate(8);
  const std::string path = (TestHome() / "mouse.ogg").string();
  soundgen::ToneSpec spec;
  // The fake clock does not slow real playback, so the tone is long enough for the first sound to
  // be still playing when the last is checked.
  spec.durationMs = 2000;
  ASSERT_TRUE(soundgen::WriteTone(path, spec));
  const char16_t* names[] = {u"over", u"down", u"up", u"click"};
  std::vector<std::unique_ptr<Sound>> sounds;
  Sound::Group group;
  for (const char16_t* name : names) {
    // Four Sound objects load the same file. They are told apart by their chunks, not by what is
    // heard.
    sounds.emplace_back(new Sound(wstr::FromUtf8(path), false));
    group[name] = sounds.back().get();
  }
  Sound::RegisterSounds(group);
  // The names of the sounds playing now, in channel order.
  auto playing = [&] {
    std::vector<std::string> out;
    for (int i = 0; i < Channel::ChannelCount(); ++i) {
      if (!mixer::Playing(i)) continue;
      for (size_t k = 0; k < sounds.size(); ++k)
        if (mixer::GetChunk(i) == sounds[k]->GetChunk()) out.push_back(wstr::ToUtf8(names[k]));
    }
    return out;
  };
  struct Enabled : InputMember {
    using InputMember::InputMember;
    bool GetEnabled() override { return enabled; }
    bool enabled = true;
  };
  for (bool enabled : {true, false}) {
    // Sounds left from the enabled round would otherwise be counted in the disabled one.
    Channel::StopAll();
    auto* m = new Enabled(&cast, 0, 0, 50, 50);
    m->enabled = enabled;
    m->AllowTracking(true);
    m->SetMouseOverSound(u"over");
    m->SetMouseDownSound(u"down");
    m->SetMouseUpSound(u"up");
    m->SetMouseClickSound(u"click");
    clock.Advance(100);
    cast.MouseMove(10, 10);
    EXPECT_EQ(enabled ? 1u : 0u, playing().size()) << "entering";
    clock.Advance(100);
    cast.MouseDown(10, 10, 1);
    clock.Advance(100);
    // One pixel away and 100 ms after the press, this release is within the click limits, so it
    // brings both the up and the click sound.
    cast.MouseUp(11, 11, 1);
    const std::vector<std::string> all =
        enabled ? std::vector<std::string>{"over", "down", "up", "click"} : std::vector<std::string>{};
    EXPECT_EQ(all, playing()) << (enabled ? "enabled" : "disabled");
    // The test deletes the member itself, so the cast has to let go of it first.
    cast.Remove(m, true);
    delete m;
  }
  // The order matters: channels stop before the sounds they play are freed, and the sounds are
  // freed while audio is still open.
  Channel::StopAll();
  ResetAudioTables();
  sounds.clear();
  Audio::Close();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

TEST_F(MemberInputTest, GroupSafeDeleteDeletesGroupsOfGroupsOnceEvenInCycles) {
  int deaths = 0;
  auto* a = new CountedMember(&cast, &deaths);
  auto* b = new CountedMember(&cast, &deaths);
  auto* c = new CountedMember(&cast, &deaths);
  a->AddToGroup(b);
  b->AddToGroup(c);
  // Only a is asked, so b and c must be reached through the chain of groups. The count is taken
  // after the cycle has ended.
  a->GroupSafeDelete();
  cast.EndAnimationCycle();
  EXPECT_EQ(3, deaths);

  // Groups that reach their owner again end.
  deaths = 0;
  auto* x = new CountedMember(&cast, &deaths);
  auto* y = new CountedMember(&cast, &deaths);
  x->AddToGroup(y);
  // Both members are in their own group and in each other's. The walk must stop at members already
  // met, and each must die once, giving 2.
  x->AddToGroup(x);
  y->AddToGroup(x);
  y->AddToGroup(y);
  x->GroupSafeDelete();
  cast.EndAnimationCycle();
  EXPECT_EQ(2, deaths);
  EXPECT_TRUE(cast.GetCastMembers().empty());

  // Outside a cast nothing is deleted.
  deaths = 0;
  // These two live on the stack, so deleting them would be an error. Without a cast the call must
  // leave both the members and the group as they are.
  CountedMember loose(nullptr, &deaths);
  CountedMember inGroup(nullptr, &deaths);
  loose.AddToGroup(&inGroup);
  loose.GroupSafeDelete();
  EXPECT_EQ(0, deaths);
  EXPECT_EQ(1u, loose.GetGroup().size());
}

TEST_F(MemberInputTest, GroupHideAndShowLeaveTheOwner) {
  InputMember* owner = new InputMember(&cast, 0, 0, 10, 10);
  InputMember* one = new InputMember(&cast, 0, 0, 10, 10);
  owner->AddToGroup(one);
  // A null member is not added, so the group still has one entry.
  owner->AddToGroup(nullptr);
  EXPECT_EQ(1u, owner->GetGroup().size());
  owner->GroupHide();
  EXPECT_FALSE(one->IsVisible());
  EXPECT_TRUE(owner->IsVisible());
  owner->GroupShow(true);
  EXPECT_TRUE(one->IsVisible());
  owner->RemoveFromGroup(one);
  EXPECT_TRUE(owner->GetGroup().empty());
}

}  // namespace
