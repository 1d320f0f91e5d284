// The level clock and the mini-games' countdown: counting, time-up cues, penalties and the change animation.
#include "game/screens/GameTimers.h"

#include "framework/media/Sound.h"
#include "game/screens/CMDorsaScreen.h"

namespace {

// Runs two clocks from frame times: one adds up elapsed time against the game state's counter, the
// other lowers a remaining time of its own. In both, Animate notes the frame time, takes a pending
// rebase, counts, steps the change animation and keeps the frame time as the start of the next
// interval. When the time runs out, the owner screen is cued.
const HudWidget::Look kClockLook = {u"GameTimer",
                                    u"CGameTimerConfigFile",
                                    u"img_timer_font",
                                    &hud::TimerText,
                                    &hud::TimerFrame,
                                    false,
                                    u"cfg/animations/Common/timer_sfx.cfg"};

// The countdown looks like the clock, without its penalty effect.
HudWidget::Look CountdownLook() {
  HudWidget::Look look = kClockLook;
  look.effectAnimation = nullptr;
  return look;
}

}  // namespace

// --- the level clock ------------------------------------------------------------------

CCommonGameTimer::CCommonGameTimer(CMDorsaScreen* owner, CGameTime* counter)
    : HudCounterWidget(owner, u"GameTimer", kClockLook, counter) {
  // The first frame is the reference: time before it was not spent here.
  rebase_ = true;
  Move(GetLayout()->pos.x, GetLayout()->pos.y, true);
}

CCommonGameTimer::~CCommonGameTimer() = default;

void CCommonGameTimer::Start() {
  // Counting goes on from the last frame seen, so time spent stopped is not charged.
  lastTime_ = now_;
  elapsed_ = 0;
  stopped_ = false;
  Redraw();
  changeRemaining_ = 0;
  Redraw();
}

void CCommonGameTimer::Stop() {
  lastTime_ = now_;
  elapsed_ = 0;
  stopped_ = true;
  Redraw();
}

// The penalty is added to the elapsed time: 5 seconds add 5000 ms. If that uses up the time, the
// cue comes from the next Animate that counts, not from here.
void CCommonGameTimer::DeductTime(int seconds) {
  if (detached_ || stopped_ || GetDisplayedTime() <= 0) return;
  StartEffect(u"img_timer_sfx");
  Sound::Play(u"AU_TIME_DEDUCTION", nullptr, -1, 1);
  elapsed_ = GameCounter::ToIntRange(elapsed_ + static_cast<long long>(seconds) * 1000);
  Redraw();
}

void CCommonGameTimer::Detach() {
  // Stop zeroes the elapsed time that PendingAmount reports before the counter is left.
  Stop();
  LeaveCounter();
  HudCounterWidget::Detach();
}

void CCommonGameTimer::Animate(uint32_t t) {
  CastMember::Animate(t);
  now_ = t;
  TakeRebase(t);
  if (countingEnabled_ && !stopped_) {
    const int before = GetDisplayedTime();
    elapsed_ = GameCounter::ToIntRange(elapsed_ + SinceLast(t));
    const GameCounter* counter = GetCounter();
    // The unclamped value can go below 0, which tells how far the frame overshot. Without a
    // counter it counts as 0, so the clock stops and cues on its first counting frame.
    const long long left = counter != nullptr ? counter->GetUnclampedDisplayedValue() : 0;
    if (left <= 0) {
      // Time is up: the elapsed time is cut back to what was left, so the
      // clock shows 0 (not the full time again) until the owner reacts.
      if (counter != nullptr) {
        // With 60000 ms committed and 60016 elapsed, left is -16 and the elapsed time is cut to
        // 60000.
        const long long cut = elapsed_ + left;
        elapsed_ = cut < 0 ? 0 : GameCounter::ToIntRange(cut);
      }
      // Set before the cue, so the cue is not repeated, and a Start called while handling it is
      // not undone.
      stopped_ = true;
      Redraw();
      if (GetOwnerScreen() != nullptr) GetOwnerScreen()->Cue(this, kCueTimeCue, 0);
    }
    if (hud::ShownTimeDiffers(GetDisplayedTime(), before)) Redraw();
  }
  if (changeRemaining_ > 0) {
    StepChange(t);
    Redraw();
  }
  // Updated even while counting is off, so a pause is not charged when counting resumes.
  lastTime_ = t;
}

// --- the countdown --------------------------------------------------------------------

CGameTimer::CGameTimer(CMDorsaScreen* owner) : HudWidget(owner, u"GameTimer", CountdownLook()) {
  rebase_ = true;
  Move(GetLayout()->pos.x, GetLayout()->pos.y, true);
}

CGameTimer::~CGameTimer() = default;

void CGameTimer::SetSeconds(int seconds) {
  // Multiplied as long long, since a large number of seconds would overflow an int. 90 seconds
  // become 90000 ms, shown as 01:30.
  remaining_ = GameCounter::ToIntRange(static_cast<long long>(seconds) * 1000);
  lastTime_ = now_;
  stopped_ = false;
  Redraw();
  changeRemaining_ = 0;
  Redraw();
}

void CGameTimer::Reset() {
  lastTime_ = now_;
  remaining_ = 0;
  // Not stopped, yet with 0 left Animate neither counts nor cues until SetSeconds gives it time.
  stopped_ = false;
  Redraw();
}

void CGameTimer::Detach() {
  Reset();
  HudWidget::Detach();
}

void CGameTimer::Animate(uint32_t t) {
  CastMember::Animate(t);
  now_ = t;
  TakeRebase(t);
  const int before = remaining_;
  if (countingEnabled_ && before > 0 && !stopped_) {
    remaining_ = GameCounter::ToIntRange(before - SinceLast(t));
    if (remaining_ <= 0) {
      // Zero itself ends the counting: the next frame fails the test for time left, so the cue is
      // sent once although stopped_ stays false.
      remaining_ = 0;
      Redraw();
      if (GetOwnerScreen() != nullptr) GetOwnerScreen()->Cue(this, kCueTimeCue, 0);
    }
    if (hud::ShownTimeDiffers(remaining_, before)) Redraw();
  }
  if (changeRemaining_ > 0) {
    StepChange(t);
    Redraw();
  }
  lastTime_ = t;
}
