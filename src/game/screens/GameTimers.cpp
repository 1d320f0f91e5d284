// The level clock and the mini-games' countdown: counting, time-up cues, penalties and the change animation.
#include "game/screens/GameTimers.h"

#include "framework/cast/CastMemberImage.h"
#include "framework/media/Sound.h"
#include "game/screens/CMDorsaScreen.h"
#include "game/screens/GameScreenServices.h"

namespace {

Cast* ScriptCast(CMDorsaScreen* owner) {
  GameScreenServices* script = owner != nullptr ? owner->GetScript() : nullptr;
  return script != nullptr ? script->GetCast() : nullptr;
}

// Milliseconds from last to now on the frame clock (negative when the
// clock went back).
long long Since(uint32_t last, uint32_t now) {
  return static_cast<long long>(now) - static_cast<long long>(last);
}

}  // namespace

CGameTimerConfigFile::CGameTimerConfigFile() : ConfigFile(u"cfg/commonobjects.cfg", false) {
  SetName(u"CGameTimerConfigFile");
  pos = ValueAsPoint(u"GameTimer", u"Pos", FrPoint(0, 0));
  animationTime = Value(u"GameTimer", u"AnimationTime", 1000).ToInt();
}

// --- the level clock ------------------------------------------------------------------

CCommonGameTimer::CCommonGameTimer(CMDorsaScreen* owner, CGameTime* counter)
    : CastMember(ScriptCast(owner), 0, 0, 5), owner_(owner) {
  SetName(u"GameTimer");
  layout_ = std::make_unique<CGameTimerConfigFile>();
  effectAnimation_ = std::make_unique<ConfigFile>(u"cfg/animations/Common/timer_sfx.cfg", false);
  if (counter != nullptr) counter->Attach(this);
  // The first frame is the reference: time before it was not spent here.
  rebase_ = true;
  Move(layout_->pos.x, layout_->pos.y, true);
}

CCommonGameTimer::~CCommonGameTimer() {
  if (GameCounter* counter = GetCounter()) counter->Detach(this);
}

void CCommonGameTimer::Show() {
  CastMember::Show();
  _visible = true;
  Redraw();
}

void CCommonGameTimer::Hide() {
  CastMember::Hide();
  Redraw();
}

void CCommonGameTimer::OnMove(int, int, bool) { Redraw(); }

int CCommonGameTimer::GetDisplayedTime() const {
  const GameCounter* counter = GetCounter();
  return counter != nullptr ? counter->GetDisplayedValue() : 0;
}

void CCommonGameTimer::Start() {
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

void CCommonGameTimer::DeductTime(int seconds) {
  if (detached_ || stopped_ || GetDisplayedTime() <= 0) return;
  hud::RemoveForGood(this, effect_);
  effect_ = hud::StartEffect(GetCast(), u"img_timer_sfx", effectAnimation_.get(), GetX(), GetY());
  Sound::Play(u"AU_TIME_DEDUCTION", nullptr, -1, 1);
  elapsed_ = GameCounter::ToIntRange(elapsed_ + static_cast<long long>(seconds) * 1000);
  Redraw();
}

void CCommonGameTimer::StartChangeAnimation() {
  if (detached_) return;
  changeRemaining_ = 0;
  Redraw();
  changeRemaining_ = layout_->animationTime;
  changeShown_ = GetDisplayedTime();
}

void CCommonGameTimer::Detach() {
  Stop();
  if (GameCounter* counter = GetCounter()) counter->Detach(this);
  glyphs_.Clear(this);
  hud::RemoveForGood(this, effect_);
  effect_ = nullptr;
  detached_ = true;
  effectAnimation_.reset();
  layout_.reset();
}

void CCommonGameTimer::Animate(uint32_t t) {
  CastMember::Animate(t);
  now_ = t;
  if (rebase_) {
    rebase_ = false;
    lastTime_ = t;
  }
  if (countingEnabled_ && !stopped_) {
    const int before = GetDisplayedTime();
    elapsed_ = GameCounter::ToIntRange(elapsed_ + Since(lastTime_, t));
    const GameCounter* counter = GetCounter();
    const long long left = counter != nullptr ? counter->GetUnclampedDisplayedValue() : 0;
    if (left <= 0) {
      // Time is up: the elapsed time is cut back to what was left, so the
      // clock shows 0 (not the full time again) until the owner reacts.
      if (counter != nullptr) {
        const long long cut = elapsed_ + left;
        elapsed_ = cut < 0 ? 0 : GameCounter::ToIntRange(cut);
      }
      stopped_ = true;
      Redraw();
      if (owner_ != nullptr) owner_->Cue(this, kCueTimeCue, 0);
    }
    if (hud::ShownTimeDiffers(GetDisplayedTime(), before)) Redraw();
  }
  if (changeRemaining_ > 0) {
    const long long left = changeRemaining_ - Since(lastTime_, t);
    const int c = left < 0 ? 0 : static_cast<int>(left);
    changeShown_ = hud::ChangeStep(changeShown_, GetDisplayedTime(), changeRemaining_, c);
    changeRemaining_ = c;
    Redraw();
  }
  lastTime_ = t;
}

void CCommonGameTimer::Redraw() {
  if (detached_) return;
  const int shown = changeRemaining_ >= 1 ? changeShown_ : GetDisplayedTime();
  glyphs_.Layout(GetCast(), u"img_timer_font", hud::TimerText(shown), &hud::TimerFrame, GetX(),
                 GetY(), IsVisible(), nullptr);
}

// --- the countdown --------------------------------------------------------------------

CGameTimer::CGameTimer(CMDorsaScreen* owner)
    : CastMember(ScriptCast(owner), 0, 0, 5), owner_(owner) {
  SetName(u"GameTimer");
  layout_ = std::make_unique<CGameTimerConfigFile>();
  rebase_ = true;
  Move(layout_->pos.x, layout_->pos.y, true);
}

CGameTimer::~CGameTimer() = default;

void CGameTimer::Show() {
  CastMember::Show();
  _visible = true;
  Redraw();
}

void CGameTimer::Hide() {
  CastMember::Hide();
  Redraw();
}

void CGameTimer::OnMove(int, int, bool) { Redraw(); }

void CGameTimer::SetSeconds(int seconds) {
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
  stopped_ = false;
  Redraw();
}

void CGameTimer::StartChangeAnimation() {
  if (detached_) return;
  changeRemaining_ = 0;
  Redraw();
  changeRemaining_ = layout_->animationTime;
  changeShown_ = remaining_;
}

void CGameTimer::Detach() {
  Reset();
  glyphs_.Clear(this);
  detached_ = true;
  layout_.reset();
}

void CGameTimer::Animate(uint32_t t) {
  CastMember::Animate(t);
  now_ = t;
  if (rebase_) {
    rebase_ = false;
    lastTime_ = t;
  }
  const int before = remaining_;
  if (countingEnabled_ && before > 0 && !stopped_) {
    remaining_ = GameCounter::ToIntRange(before - Since(lastTime_, t));
    if (remaining_ <= 0) {
      remaining_ = 0;
      Redraw();
      if (owner_ != nullptr) owner_->Cue(this, kCueTimeCue, 0);
    }
    if (hud::ShownTimeDiffers(remaining_, before)) Redraw();
  }
  if (changeRemaining_ > 0) {
    const long long left = changeRemaining_ - Since(lastTime_, t);
    const int c = left < 0 ? 0 : static_cast<int>(left);
    changeShown_ = hud::ChangeStep(changeShown_, remaining_, changeRemaining_, c);
    changeRemaining_ = c;
    Redraw();
  }
  lastTime_ = t;
}

void CGameTimer::Redraw() {
  if (detached_) return;
  const int shown = changeRemaining_ >= 1 ? changeShown_ : remaining_;
  glyphs_.Layout(GetCast(), u"img_timer_font", hud::TimerText(shown), &hud::TimerFrame, GetX(),
                 GetY(), IsVisible(), nullptr);
}
