// Tests of cast input: press order between dialogs and members, hidden members of each kind, the attach guard, the dialog slots, moves, hover and receivers.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/cast/AnimationManager.h"
#include "framework/cast/Cast.h"
#include "framework/cast/CastDoubles.h"
#include "framework/cast/CastMember.h"
#include "framework/cast/CastMemberAnimationManager.h"
#include "framework/cast/CastMemberFlash.h"
#include "framework/cast/FrameDoubles.h"
#include "framework/cast/FrameworkServices.h"
#include "framework/cast/Listeners.h"
#include "framework/core/Format.h"
#include "framework/core/SDL_VideoWrapper.h"
#include "framework/core/TickSource.h"
#include "support/FlashFakeHost.h"

namespace {

using Log = std::vector<std::string>;

// Notes every press, release, drag and move it gets.
class Recorder : public CastMember {
 public:
  Recorder(Cast* cast, const std::string& name, int x, int y, int w, int h, int priority, Log* log)
      : CastMember(cast, x, y, priority), name_(name), log_(log) {
    SetDimensions(w, h);
    Show();
    AllowInput(true);
  }
  bool MouseDown(int x, int y, int b) override {
    const bool taken = CastMember::MouseDown(x, y, b);
    if (taken) Note("down", x, y);
    return taken;
  }
  bool MouseUp(int x, int y, int b) override {
    Note("up", x, y);
    return CastMember::MouseUp(x, y, b);
  }
  bool MouseMove(int x, int y, bool entering) override {
    Note(entering ? "enter" : "leave", x, y);
    return CastMember::MouseMove(x, y, entering);
  }
  void OnMouseHover(int x, int y) override { Note("hover", x, y); }
  void OnMouseHoverEnded() override { log_->push_back(name_ + " hoverEnd"); }
  bool KeyDown(SDLKey key, SDLMod, unsigned short, bool) override {
    log_->push_back(name_ + " key " + std::to_string(key));
    return takesKeys;
  }
  bool takesKeys = false;

 private:
  void Note(const char* what, int x, int y) {
    log_->push_back(name_ + " " + what + " " + std::to_string(x) + " " + std::to_string(y));
  }
  std::string name_;
  Log* log_;
};

// A dialog member with the test dialog services, logging into the same log.
class LoggingDialog : public FakeDialog {
 public:
  LoggingDialog(Cast* cast, const std::string& name, bool modeless, int x, int y, int w, int h,
                Log* log)
      : FakeDialog(cast, modeless), name_(name), log_(log) {
    Move(x, y, true);
    SetDimensions(w, h);
    Show();
    AllowInput(true);
    SetID(static_cast<int>(name.size()));
  }
  bool MouseDown(int x, int y, int) override {
    log_->push_back(name_ + " down " + std::to_string(x) + " " + std::to_string(y));
    return true;
  }
  bool MouseUp(int, int, int) override {
    log_->push_back(name_ + " up");
    return true;
  }
  void MouseDownOutsideOfDialog() override {
    FakeDialog::MouseDownOutsideOfDialog();
    log_->push_back(name_ + " outside");
  }
  void Detach() override {
    FakeDialog::Detach();
    log_->push_back(name_ + " detach");
  }
  bool KeyDown(SDLKey key, SDLMod, unsigned short, bool) override {
    log_->push_back(name_ + " key " + std::to_string(key));
    return takesKeys;
  }
  bool takesKeys = false;

 private:
  std::string name_;
  Log* log_;
};

class RecordingCatcher : public InputCatcher {
 public:
  void MouseDown(int, int, int, bool taken) override { downs.push_back(taken); }
  void MouseUp(int, int, int, bool taken) override { ups.push_back(taken); }
  void NoReceiverAccepts(CastMember*, bool dragged, bool some) override {
    refusals.push_back({dragged, some});
  }
  bool KeyDown(SDLKey, SDLMod, unsigned short, bool) override { return keyAnswer; }
  void JoystickTriggerMove(int x, int button, bool taken) override {
    triggers.push_back({x, button, taken ? 1 : 0});
  }
  std::vector<bool> downs, ups;
  std::vector<std::vector<int>> triggers;
  std::vector<std::pair<bool, bool>> refusals;
  bool keyAnswer = false;
};

class RecordingAttach : public DialogAttachListener {
 public:
  void DialogAttached(CastMember*, int id, bool top) override {
    log.push_back("attached " + std::to_string(id) + (top ? " top" : ""));
  }
  void DialogDetached(CastMember*, int id, bool top) override {
    log.push_back("detached " + std::to_string(id) + (top ? " top" : ""));
  }
  Log log;
};

class CastInputTest : public ::testing::Test {
 protected:
  FakeCastManager manager;
  ScopedFakeTicks clock{50000};
  Cast cast{&manager, nullptr};
  Log log;
  RecordingCatcher catcher;
};

TEST_F(CastInputTest, NearestMemberTakesThePressThenADialogTakesIt) {
  cast.SetInputCatcher(&catcher);
  new Recorder(&cast, "far", 0, 0, 100, 100, 2, &log);
  Recorder* near = new Recorder(&cast, "near", 0, 0, 100, 100, 1, &log);
  cast.MouseDown(10, 10, 1);
  cast.MouseUp(12, 12, 1);
  EXPECT_EQ((Log{"near down 10 10", "near up 12 12"}), log);
  EXPECT_EQ(std::vector<bool>{true}, catcher.downs);

  // A modal dialog takes the press; a press outside it reaches no member.
  log.clear();
  LoggingDialog* modal = new LoggingDialog(&cast, "modal", false, 200, 200, 50, 50, &log);
  ASSERT_TRUE(cast.AttachDialog(modal, false, false));
  clock.Advance(400);
  cast.MouseDown(10, 10, 1);
  cast.MouseDown(210, 210, 1);
  cast.MouseUp(210, 210, 1);
  EXPECT_EQ((Log{"modal outside", "modal down 210 210", "modal up"}), log);
  EXPECT_TRUE(cast.Handled(Cast::kHandledMouseUp));

  // A top dialog comes first, and nothing else gets the press.
  log.clear();
  LoggingDialog* top = new LoggingDialog(&cast, "topdlg", false, 300, 300, 50, 50, &log);
  ASSERT_TRUE(cast.AttachDialog(top, false, true));
  clock.Advance(400);
  cast.MouseDown(210, 210, 1);
  cast.MouseDown(310, 310, 1);
  cast.MouseUp(310, 310, 1);
  EXPECT_EQ((Log{"topdlg outside", "topdlg down 310 310", "topdlg up"}), log);
  (void)near;
}

TEST_F(CastInputTest, AModelessDialogLetsPressesThroughToMembersBehind) {
  new Recorder(&cast, "behind", 0, 0, 100, 100, 5, &log);
  LoggingDialog* modeless = new LoggingDialog(&cast, "mless", true, 200, 200, 50, 50, &log);
  ASSERT_TRUE(cast.AttachDialog(modeless, true, false));
  clock.Advance(400);
  cast.MouseDown(10, 10, 1);
  EXPECT_EQ((Log{"behind down 10 10"}), log);
  EXPECT_FALSE(cast.IsModalDialogUp());
  EXPECT_FALSE(cast.ModalDialogUp());
}

TEST_F(CastInputTest, PressesWithin350MsOfAnAttachAreIgnored) {
  LoggingDialog* modal = new LoggingDialog(&cast, "modal", false, 0, 0, 50, 50, &log);
  ASSERT_TRUE(cast.AttachDialog(modal, false, false));
  clock.Advance(200);
  cast.MouseDown(10, 10, 1);
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(cast.Handled(Cast::kHandledMouseDown)) << "an ignored press stays handled";
  clock.Advance(149);
  cast.MouseDown(10, 10, 1);
  EXPECT_TRUE(log.empty());
  clock.Advance(51);  // 400 ms
  cast.MouseDown(10, 10, 1);
  EXPECT_EQ((Log{"modal down 10 10"}), log);
}

// A cast that arrives, or is let go after being held, ignores presses for
// the guard time; while held it ignores every press, however long.
TEST_F(CastInputTest, PressesWhileHeldAndWithin350MsOfAnArrivalAreIgnored) {
  new Recorder(&cast, "member", 0, 0, 100, 100, 5, &log);
  struct Step {
    const char* what;   // done before the press
    uint32_t advance;   // ms, after it
    bool taken;
  } const steps[] = {
      {"", 0, true},  {"arrive", 349, false},   {"", 1, true},
      {"hold", 5000, false}, {"let go", 349, false}, {"", 1, true},
      {"let go again (not held)", 0, true},
  };
  for (const Step& step : steps) {
    const std::string what = step.what;
    if (what == "arrive") cast.GuardPresses();
    if (what == "hold") cast.HoldPresses(true);
    if (what.rfind("let go", 0) == 0) cast.HoldPresses(false);
    clock.Advance(step.advance);
    log.clear();
    cast.MouseDown(10, 10, 1);
    cast.MouseUp(10, 10, 1);
    EXPECT_EQ(step.taken, !log.empty()) << what << " + " << step.advance << " ms";
    EXPECT_EQ(step.taken, cast.TakesPresses()) << what;
  }
}

// A hold keeps presses from the members only: a modal dialog shown over a
// held cast takes them once its attach guard is over, and a press beside it
// still reaches no member. A modeless dialog, or none, leaves the hold whole.
TEST_F(CastInputTest, AModalDialogOverAHeldCastTakesPressesAfterItsGuard) {
  new Recorder(&cast, "member", 0, 0, 100, 100, 5, &log);
  cast.HoldPresses(true);
  clock.Advance(5000);
  LoggingDialog* modal = new LoggingDialog(&cast, "modal", false, 200, 200, 50, 50, &log);
  LoggingDialog* modeless = new LoggingDialog(&cast, "mless", true, 200, 200, 50, 50, &log);
  struct Step {
    const char* what;  // done before the press
    uint32_t advance;  // ms, after it
    int x, y;          // the press and its release
    bool takes;        // TakesPresses before the press
    Log heard;
  } const steps[] = {
      {"attach the modal dialog", 349, 210, 210, false, {}},
      {"", 1, 210, 210, true, {"modal down 210 210", "modal up"}},
      {"", 0, 10, 10, true, {"modal outside"}},
      {"detach it", 400, 10, 10, false, {"modal detach"}},
      {"attach a modeless one", 400, 10, 10, false, {}},
      {"", 0, 210, 210, false, {}},
  };
  for (const Step& step : steps) {
    const std::string what = step.what;
    log.clear();
    bool slotted = true;
    if (what == "attach the modal dialog") slotted = cast.AttachDialog(modal, false, false);
    if (what == "detach it") slotted = cast.LeaveDialogSlot(modal);
    if (what == "attach a modeless one") slotted = cast.AttachDialog(modeless, true, false);
    ASSERT_TRUE(slotted) << what;
    clock.Advance(step.advance);
    const std::string when = what + " + " + std::to_string(step.advance) + " ms";
    EXPECT_EQ(step.takes, cast.TakesPresses()) << when;
    cast.MouseDown(step.x, step.y, 1);
    cast.MouseUp(step.x, step.y, 1);
    EXPECT_EQ(step.heard, log) << when << ", press at " << step.x << "," << step.y;
  }
}

TEST_F(CastInputTest, AttachRulesReleasePendingInputAndReannounceTheModalDialog) {
  RecordingAttach attach;
  cast.SetDialogAttachListener(&attach);
  Recorder* pressed = new Recorder(&cast, "member", 0, 0, 100, 100, 5, &log);
  LoggingDialog* first = new LoggingDialog(&cast, "a", false, 200, 200, 50, 50, &log);
  LoggingDialog* second = new LoggingDialog(&cast, "bb", false, 300, 300, 50, 50, &log);
  EXPECT_FALSE(cast.AttachDialog(nullptr, false, false)) << "nothing to detach";
  EXPECT_FALSE(cast.AttachDialog(first, false, true)) << "no top without a modal dialog";
  ASSERT_TRUE(cast.AttachDialog(first, false, false));
  EXPECT_FALSE(cast.AttachDialog(second, false, false)) << "a second modal dialog is refused";
  EXPECT_EQ(first, cast.GetModalDialog());

  // A press on a member in progress (through the pointer) ends far outside on a top attach.
  cast.Tracking(pressed);
  pressed->AllowTracking(true);
  log.clear();
  ASSERT_TRUE(cast.AttachDialog(second, false, true));
  EXPECT_EQ((Log{"member up 10000 10000"}), log);
  EXPECT_EQ(nullptr, cast.GetTrackObj());
  EXPECT_EQ(second, cast.GetDialog());
  EXPECT_FALSE(cast.AttachDialog(pressed, false, false)) << "refused while a top dialog is up";

  // Detaching the top dialog announces the modal dialog again.
  attach.log.clear();
  log.clear();
  EXPECT_TRUE(cast.AttachDialog(nullptr, false, false));
  EXPECT_EQ((Log{"bb detach"}), log);
  EXPECT_EQ((Log{"detached 2 top", "attached 1"}), attach.log);
  EXPECT_EQ(first, cast.GetDialog());
  EXPECT_FALSE(cast.TopDialogUp());
  EXPECT_EQ(clock.clock().Now(), cast.GetAttachTime()) << "the guard restarts";

  // Detaching the modal dialog leaves no dialog and answers false.
  attach.log.clear();
  EXPECT_FALSE(cast.AttachDialog(nullptr, false, false));
  EXPECT_EQ((Log{"detached 1"}), attach.log);
  EXPECT_EQ(nullptr, cast.GetDialog());
  EXPECT_FALSE(cast.IsModalDialogUp());
}

// The detach of a top dialog releases pending input even when the main
// dialog beneath it is modeless: the detach asks as not modeless.
TEST_F(CastInputTest, DetachingATopDialogOverAModelessOneReleasesPendingInput) {
  Recorder* member = new Recorder(&cast, "member", 0, 0, 100, 100, 5, &log);
  member->AllowTracking(true);
  LoggingDialog* main = new LoggingDialog(&cast, "main", true, 200, 200, 50, 50, &log);
  LoggingDialog* top = new LoggingDialog(&cast, "top", false, 300, 300, 50, 50, &log);
  ASSERT_TRUE(cast.AttachDialog(main, true, false));
  ASSERT_TRUE(cast.AttachDialog(top, false, true));
  cast.Tracking(member);
  log.clear();
  EXPECT_TRUE(cast.AttachDialog(nullptr, false, false));
  EXPECT_EQ((Log{"top detach", "member up 10000 10000"}), log);
  EXPECT_EQ(nullptr, cast.GetTrackObj());
  EXPECT_EQ(main, cast.GetDialog());
}

// A pad trigger goes to the first visible member that takes input, wherever
// the pad pointer is, with the pointer's x and the trigger's button.
TEST_F(CastInputTest, APadTriggerReachesTheFirstMemberWithThePointersX) {
  class Trigger : public Recorder {
   public:
    using Recorder::Recorder;
    bool OnJoystickTriggerMove(int x, int button) override {
      got.push_back({x, button});
      return true;
    }
    std::vector<std::vector<int>> got;
  };
  cast.SetInputCatcher(&catcher);
  Trigger* member = new Trigger(&cast, "pad", 0, 0, 10, 10, 5, &log);
  cast.JoystickTriggerMove(123, 45, 30000, 2);
  EXPECT_EQ((std::vector<std::vector<int>>{{123, 2}}), member->got);
  EXPECT_TRUE(cast.Handled(Cast::kHandledPadTrigger));
  member->Hide();
  cast.JoystickTriggerMove(7, 8, 100, 1);
  EXPECT_FALSE(cast.Handled(Cast::kHandledPadTrigger));
  EXPECT_EQ((std::vector<std::vector<int>>{{123, 2, 1}, {7, 1, 0}}), catcher.triggers);
}

TEST_F(CastInputTest, ForceDialogsDisposeDetachesEveryListedDialog) {
  LoggingDialog* a = new LoggingDialog(&cast, "a", false, 0, 0, 10, 10, &log);
  new LoggingDialog(&cast, "bb", true, 0, 0, 10, 10, &log);
  cast.AttachDialog(a, false, false);
  log.clear();
  EXPECT_TRUE(cast.ForceDialogsDispose(false));
  EXPECT_EQ(2u, log.size());
  EXPECT_EQ(nullptr, cast.GetDialog());
}

TEST_F(CastInputTest, AReleaseWithoutTargetReachesOnlyTheCatcher) {
  cast.SetInputCatcher(&catcher);
  new Recorder(&cast, "m", 0, 0, 100, 100, 5, &log);
  cast.MouseUp(10, 10, 1);
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(cast.Handled(Cast::kHandledMouseUp));
  EXPECT_EQ(std::vector<bool>{false}, catcher.ups);
  cast.MouseDown(500, 500, 1);
  EXPECT_FALSE(cast.Handled(Cast::kHandledMouseDown));
  EXPECT_EQ(std::vector<bool>{false}, catcher.downs);
}

TEST_F(CastInputTest, MovesEnterAndLeaveTheNearestMember) {
  new Recorder(&cast, "two", 0, 0, 100, 100, 2, &log);
  new Recorder(&cast, "one", 50, 0, 100, 100, 1, &log);
  cast.MouseMove(60, 10);
  cast.MouseMove(70, 10);  // same member: no new enter
  cast.MouseMove(10, 10);
  cast.MouseMove(500, 500);
  EXPECT_EQ((Log{"one enter 60 10", "two enter 10 10", "one leave 10 10", "two leave 500 500"}),
            log);
  EXPECT_EQ(nullptr, cast.GetMouseOverMember());
  EXPECT_FALSE(cast.Handled(Cast::kHandledMouseMove));
}

TEST_F(CastInputTest, HoverStartsOnTheNearestMemberAndEndsWhenThePointerLeavesIt) {
  new Recorder(&cast, "under", 0, 0, 300, 300, 2, &log);
  Recorder* top = new Recorder(&cast, "top", 0, 0, 100, 100, 1, &log);
  cast.MouseHover(10, 10);
  EXPECT_EQ(top, cast.GetHoverMember());
  EXPECT_TRUE(cast.MouseHoverEnded(20, 20, true)) << "still over the hovered member";
  EXPECT_FALSE(cast.MouseHoverEnded(200, 200, true));
  EXPECT_EQ((Log{"top hover 10 10", "top hoverEnd"}), log);
  EXPECT_EQ(nullptr, cast.GetHoverMember());
  EXPECT_FALSE(cast.MouseHoverEnded(200, 200, true));
}

TEST_F(CastInputTest, KeysGoToMembersThatAllowKeystrokesThenTheCatcher) {
  cast.SetInputCatcher(&catcher);
  Recorder* deaf = new Recorder(&cast, "deaf", 0, 0, 10, 10, 1, &log);
  Recorder* typing = new Recorder(&cast, "typing", 0, 0, 10, 10, 2, &log);
  deaf->takesKeys = true;
  typing->AllowKeystrokes(true);
  EXPECT_FALSE(cast.KeyDown(SDLK_a, KMOD_NONE, 'a', true));
  EXPECT_EQ((Log{"typing key 97"}), log);
  catcher.keyAnswer = true;
  EXPECT_TRUE(cast.KeyDown(SDLK_a, KMOD_NONE, 'a', true));
  typing->takesKeys = true;
  catcher.keyAnswer = false;
  EXPECT_TRUE(cast.KeyDown(SDLK_a, KMOD_NONE, 'a', true));
}

TEST_F(CastInputTest, WhileAModalDialogIsUpOnlyTheActiveDialogIsOfferedKeys) {
  cast.SetInputCatcher(&catcher);
  Recorder* front = new Recorder(&cast, "front", 0, 0, 10, 10, 0, &log);
  Recorder* behind = new Recorder(&cast, "behind", 0, 0, 10, 10, 5, &log);
  front->AllowKeystrokes(true);
  behind->AllowKeystrokes(true);
  LoggingDialog* modal = new LoggingDialog(&cast, "modal", false, 0, 0, 50, 50, &log);
  LoggingDialog* top = new LoggingDialog(&cast, "top", false, 0, 0, 50, 50, &log);
  modal->AllowKeystrokes(true);
  top->AllowKeystrokes(true);
  ASSERT_TRUE(cast.AttachDialog(modal, false, false));
  catcher.keyAnswer = true;
  EXPECT_TRUE(cast.KeyDown(SDLK_a, KMOD_NONE, 'a', true)) << "the catcher still hears what is left";
  EXPECT_EQ((Log{"modal key 97"}), log);
  log.clear();
  modal->takesKeys = true;
  catcher.keyAnswer = false;
  EXPECT_TRUE(cast.KeyDown(SDLK_b, KMOD_NONE, 'b', true));
  EXPECT_EQ((Log{"modal key 98"}), log);
  // Above it, the top dialog is the only one asked.
  log.clear();
  ASSERT_TRUE(cast.AttachDialog(top, false, true));
  EXPECT_FALSE(cast.KeyDown(SDLK_c, KMOD_NONE, 'c', true));
  EXPECT_EQ((Log{"top key 99"}), log);
  // A dialog without input is not asked at all.
  log.clear();
  top->AllowInput(false);
  EXPECT_FALSE(cast.KeyDown(SDLK_d, KMOD_NONE, 'd', true));
  EXPECT_TRUE(log.empty());
  // Without a modal dialog every member in order again.
  cast.AttachDialog(nullptr, false, false);
  cast.AttachDialog(nullptr, false, false);
  log.clear();
  modal->takesKeys = false;
  EXPECT_FALSE(cast.KeyDown(SDLK_e, KMOD_NONE, 'e', true));
  EXPECT_EQ((Log{"front key 101", "modal key 101", "behind key 101"}), log)
      << "the top dialog has its input off";
}

TEST_F(CastInputTest, LeaveDialogSlotTakesADialogOutOfWhicheverSlotHoldsIt) {
  RecordingAttach attach;
  cast.SetDialogAttachListener(&attach);
  LoggingDialog* main = new LoggingDialog(&cast, "a", false, 0, 0, 50, 50, &log);
  LoggingDialog* top = new LoggingDialog(&cast, "bb", false, 0, 0, 50, 50, &log);
  LoggingDialog* loose = new LoggingDialog(&cast, "ccc", false, 0, 0, 50, 50, &log);
  ASSERT_TRUE(cast.AttachDialog(main, false, false));
  ASSERT_TRUE(cast.AttachDialog(top, false, true));
  attach.log.clear();
  log.clear();
  EXPECT_FALSE(cast.LeaveDialogSlot(loose));
  EXPECT_FALSE(cast.LeaveDialogSlot(nullptr));
  // The main dialog beneath the top one: the top one stays active.
  EXPECT_TRUE(cast.LeaveDialogSlot(main));
  EXPECT_EQ((Log{"a detach"}), log);
  EXPECT_EQ((Log{"detached 1"}), attach.log);
  EXPECT_EQ(nullptr, cast.GetModalDialog());
  EXPECT_EQ(top, cast.GetDialog());
  // The active one leaves as by AttachDialog(null); no main dialog is announced.
  attach.log.clear();
  EXPECT_TRUE(cast.LeaveDialogSlot(top));
  EXPECT_EQ((Log{"detached 2 top"}), attach.log);
  EXPECT_EQ(nullptr, cast.GetDialog());
  EXPECT_FALSE(cast.LeaveDialogSlot(top));
}

// A receiver over a rectangle.
class BoxReceiver : public Receiver {
 public:
  BoxReceiver(int x, int y, int w, int h, bool accepts) : x_(x), y_(y), w_(w), h_(h), accepts_(accepts) {}
  bool ReceiverContains(int x, int y) override {
    return x >= x_ && x < x_ + w_ && y >= y_ && y < y_ + h_;
  }
  bool ReceiverAccepts(CastMember*, bool) override { return accepts_; }

 private:
  int x_, y_, w_, h_;
  bool accepts_;
};

TEST_F(CastInputTest, DropTargetsCentreFirstThenQuarterPoints) {
  cast.SetInputCatcher(&catcher);
  Recorder* m = new Recorder(&cast, "m", 0, 0, 100, 100, 1, &log);
  BoxReceiver centreRefuses(40, 40, 20, 20, false);  // holds the centre (50, 50)
  BoxReceiver quarterAccepts(20, 20, 10, 10, true);  // holds (25, 25)
  BoxReceiver restricted(0, 0, 100, 100, true);
  cast.AddReceiver(&restricted);
  cast.AddReceiver(&centreRefuses);
  cast.AddReceiver(&centreRefuses);
  cast.AddReceiver(&quarterAccepts);
  EXPECT_EQ(3u, cast.GetReceivers().size()) << "duplicates are ignored";
  cast.SetRestrictionOn(&restricted);
  EXPECT_EQ(nullptr, cast.DetermineReceiverOnDrag(m)) << "nothing without a drag member";
  cast.Dragging(m);
  EXPECT_EQ(&quarterAccepts, cast.DetermineReceiverOnDrag(m));
  EXPECT_TRUE(catcher.refusals.empty());

  cast.RemoveReceiver(&quarterAccepts);
  EXPECT_EQ(nullptr, cast.DetermineReceiverOnDrag(m));
  EXPECT_EQ((std::vector<std::pair<bool, bool>>{{true, true}}), catcher.refusals);
  cast.LiftRestrictionOn(&restricted);
  EXPECT_EQ(&restricted, cast.DetermineReceiverOnDrag(m));
  EXPECT_EQ(&restricted, cast.DetermineReceiverOnClick(m));
  cast.RemoveAllReceivers();
  EXPECT_EQ(nullptr, cast.DetermineReceiverOnClick(m));
  EXPECT_EQ((std::pair<bool, bool>{false, true}), catcher.refusals.back());
  cast.Dragging(nullptr);
}

// A framework without input focus.
class Unfocused : public FrameworkServices {
 public:
  bool HasInputFocus() override { return false; }
};

TEST_F(CastInputTest, MovesAndHoverNeedInputFocus) {
  Unfocused framework;
  manager.framework = &framework;
  new Recorder(&cast, "m", 0, 0, 100, 100, 1, &log);
  cast.MouseMove(10, 10);
  cast.MouseHover(10, 10);
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(cast.Handled(Cast::kHandledMouseMove));
  manager.framework = nullptr;
}

// A hidden member lying over a shown one, in a cast run by its manager: the
// scene's frame before its parent's, as the application runs them.
class HiddenMemberTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0);
    Fr::Rectangle::SetScreenWH(800, 600);
    host.Install();
  }
  void TearDown() override {
    main.reset();
    SDL_VideoWrapper::SDL_Quit();
  }
  void Frame() {
    clock.Advance(16);
    if (scene) scene->GetSecondaryAnim()->DoIt();
    main->DoIt();
    if (scene) scene->GetSecondaryAnim()->Render();
    main->Render();
  }
  // A press or a release routed as the application routes it: to a scene's
  // manager only while its member is shown, then to the main manager.
  void Mouse(bool down, int x, int y) {
    AnimationManager* inner = scene && scene->IsVisible() ? scene->GetSecondaryAnim() : nullptr;
    for (AnimationManager* m : {inner, main.get()}) {
      if (m && down) m->MouseDown(x, y, 1);
      if (m && !down) m->MouseUp(x, y, 1);
    }
    Frame();
  }
  ScopedFakeTicks clock{50000};
  FakeFramework fw;
  FlashFakeHost host;
  std::unique_ptr<AnimationManager> main;
  CastMemberAnimationManager* scene = nullptr;
  Log log;
};

// The shown member takes the press whatever kind the hidden one in front of
// it is: a plain member, a Flash member (whose player is told nothing) or a
// sub-scene, here one hidden while a press that a member inside it took is
// held, so that its scene still answers that it took a press.
TEST_F(HiddenMemberTest, APressOnAHiddenMemberOverAShownOneGoesToTheShownOne) {
  struct Row {
    const char* kind;
    std::function<void(Cast*)> hidden;  // adds it to the cast, hidden
  } rows[] = {
      {"plain", [this](Cast* cast) {
         (new Recorder(cast, "hidden", 0, 0, 100, 100, 1, &log))->Hide();
       }},
      {"Flash", [](Cast* cast) {
         auto* flash = new CastMemberFlash(cast, 0, 0, 100, 100, 1, nullptr);
         flash->AllowInput(true);
         flash->Hide();
       }},
      {"sub-scene", [this](Cast* cast) {
         scene = new CastMemberAnimationManager(&fw, cast, Dimension(100, 100), 0, 0, 1, false);
         scene->Show();
         scene->AllowInput(true);
         new Recorder(scene->GetSecondaryAnim()->GetCast(), "inside", 0, 0, 100, 100, 1, &log);
         for (int i = 0; i < 5; ++i) Frame();  // the scene runs once its parent has run 4 frames
         Mouse(true, 20, 20);
         EXPECT_EQ((Log{"inside down 20 20"}), log) << "shown, the scene takes the press";
         scene->Hide();
         Mouse(false, 20, 20);
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.kind);
    scene = nullptr;
    main = std::make_unique<AnimationManager>(&fw, SurfacePtr(MakeSurface(800, 600)), false, true);
    log.clear();
    host.sent.clear();
    new Recorder(main->GetCast(), "shown", 0, 0, 100, 100, 5, &log);
    row.hidden(main->GetCast());
    Frame();
    log.clear();
    Mouse(true, 20, 20);
    Mouse(false, 20, 20);
    EXPECT_EQ((Log{"shown down 20 20", "shown up 20 20"}), log);
    EXPECT_TRUE(host.SentOf(platform::kWmLButtonDown).empty()) << "no press reached a player";
  }
}

}  // namespace
