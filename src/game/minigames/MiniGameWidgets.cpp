// The mini-games' own countdown and donation view, and the default mini-game services.
#include "game/minigames/MiniGameWidgets.h"

#include "framework/cast/Cast.h"
#include "framework/media/CueListener.h"
#include "framework/media/Music.h"
#include "game/minigames/MiniGameDialogs.h"
#include "game/screens/CMDorsaScreen.h"
#include "game/screens/GameScreenServices.h"

// --- the services' defaults ----------------------------------------------------------------

void MiniGameServices::StopMusic() {
  if (Music::IsPlaying()) Music::Stop();
}

MiniGameClock* MiniGameServices::NewClock(CMDorsaScreen* screen) {
  return new MiniGameCountdown(screen);
}

MiniGameDonations* MiniGameServices::NewDonationBox(CMDorsaScreen*, CGameDonations* counter) {
  return new MiniGameDonationView(counter);
}

MiniGameServices* MiniGameServicesOf(CMDorsaScreen* screen) {
  static MiniGameServices defaults;
  // A null script casts to null too, so the shared defaults cover both a missing script and one
  // without these services.
  MiniGameServices* own =
      screen != nullptr ? dynamic_cast<MiniGameServices*>(screen->GetScript()) : nullptr;
  return own != nullptr ? own : &defaults;
}

// --- the countdown ---------------------------------------------------------------------------

namespace {

// Runs while the base class is being initialised, before owner_ is set, so it takes the owner as
// an argument.
Cast* ScriptCastOf(CMDorsaScreen* owner) {
  GameScreenServices* script = owner != nullptr ? owner->GetScript() : nullptr;
  return script != nullptr ? script->GetCast() : nullptr;
}

}  // namespace

MiniGameCountdown::MiniGameCountdown(CMDorsaScreen* owner)
    : CastMember(ScriptCastOf(owner), 0, 0, 5), owner_(owner) {
  SetName(u"GameTimer");
  AllowInput(false);
}

void MiniGameCountdown::Animate(uint32_t frameTime) {
  CastMember::Animate(frameTime);
  // With the reference moved to this frame, the elapsed time below is 0 and the gap costs nothing.
  if (rebase_) {
    rebase_ = false;
    lastTime_ = frameTime;
  }
  if (countingEnabled_ && remaining_ > 0 && !stopped_) {
    // With 500 left, a last frame at 10000 and this one at 10016, 484 remains. The signed 64-bit
    // sum can drop below 0 instead of wrapping.
    const int64_t left =
        static_cast<int64_t>(remaining_) + static_cast<int64_t>(lastTime_) - frameTime;
    remaining_ = left > 0 ? static_cast<int>(left) : 0;
    // Sent once per countdown: at 0 the branch above is not entered again until a new time is set.
    if (remaining_ == 0 && owner_ != nullptr) owner_->Cue(this, kCueTimeCue, 0);
  }
  // Kept current while stopped as well, so resuming does not charge the pause.
  lastTime_ = frameTime;
}

void MiniGameCountdown::SetSeconds(int seconds) {
  // 60 becomes 60000; the product must fit an int. Zero or less leaves nothing to count, so no cue
  // follows.
  remaining_ = seconds > 0 ? seconds * 1000 : 0;
  stopped_ = false;
  rebase_ = true;
}

void MiniGameCountdown::Reset() {
  remaining_ = 0;
  stopped_ = false;
  rebase_ = true;
}

void MiniGameCountdown::Release() {
  // Cleared first, because the cast may still animate this member before deleting it, and no cue
  // may reach the screen then.
  owner_ = nullptr;
  ReleaseMember(this, nullptr);
}

// --- the donation view ------------------------------------------------------------------------

MiniGameDonationView::MiniGameDonationView(CGameDonations* counter) {
  if (counter != nullptr) counter->Attach(this);
}

// The counter must not keep a pointer to a destroyed view; an amount not yet committed is lost.
MiniGameDonationView::~MiniGameDonationView() { Detach(); }

void MiniGameDonationView::CommitPending() {
  if (GetCounter() != nullptr) GetCounter()->AddClamped(pending_);
  // Cleared even without a counter, so the same amount cannot be paid in twice.
  pending_ = 0;
}

int MiniGameDonationView::GetDisplayedDonations() {
  return GetCounter() != nullptr ? GetCounter()->GetDisplayedValue() : 0;
}

void MiniGameDonationView::Detach() {
  if (GetCounter() != nullptr) GetCounter()->Detach(this);
  pending_ = 0;
}

void ShowMiniGameWidgets(MiniGameClock* clock, MiniGameDonations* donations, bool active) {
  if (clock != nullptr) {
    clock->ShowWidget(active);
    clock->SetCountingEnabled(active);
    if (active) clock->Rebase();
  }
  if (donations != nullptr) {
    donations->ShowWidget(active);
    if (active) donations->UpdateText();
  }
}
