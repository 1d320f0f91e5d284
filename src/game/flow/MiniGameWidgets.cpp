// The mini-games' countdown and donation view over the heads-up clock and donation box.
#include "game/flow/MiniGameWidgets.h"

#include "game/screens/CCommonDonationBox.h"
#include "game/screens/CMDorsaScreen.h"
#include "game/screens/GameTimers.h"

// --- the countdown ---------------------------------------------------------------------

HudMiniGameClock::HudMiniGameClock(CMDorsaScreen* screen) : timer_(new CGameTimer(screen)) {}

// Both classes pass a mini-game's calls on to one heads-up widget that they create but do not
// delete themselves. The clock adds a floor to the remaining time and can tell whether a cue came
// from its widget. Release ends either object: it detaches the widget, gives it up and then
// deletes the wrapper, so neither the wrapper nor its widget pointer may be used afterwards.
void HudMiniGameClock::SetSeconds(int seconds) { timer_->SetSeconds(seconds); }
void HudMiniGameClock::Reset() { timer_->Reset(); }
void HudMiniGameClock::StartChangeAnimation() { timer_->StartChangeAnimation(); }
void HudMiniGameClock::Detach() { timer_->Detach(); }
// A timer that has run past its end reads as 0: a remaining time of -3 is reported as 0, and 5
// stays 5.
int HudMiniGameClock::GetRemaining() { return timer_->GetRemaining() < 0 ? 0 : timer_->GetRemaining(); }
bool HudMiniGameClock::IsStopped() { return timer_->IsStopped(); }
void HudMiniGameClock::SetStopped(bool stopped) { timer_->SetStopped(stopped); }
bool HudMiniGameClock::IsCountingEnabled() { return timer_->IsCountingEnabled(); }
void HudMiniGameClock::SetCountingEnabled(bool on) { timer_->SetCountingEnabled(on); }
void HudMiniGameClock::Rebase() { timer_->SetRebase(); }
// The match is by identity of the widget, so another timer's cue is refused, and so is a null
// sender.
bool HudMiniGameClock::SendsCuesAs(const CastMember* member) {
  return member != nullptr && member == timer_;
}

void HudMiniGameClock::ShowWidget(bool on) { timer_->Show(on); }

void HudMiniGameClock::Release() {
  // The time-up cue goes to nobody once the screen has given the clock back.
  timer_->Detach();
  ReleaseMember(timer_);
  // The object must have been made with new, and nothing may touch its fields after this line.
  delete this;
}

// --- the donations -----------------------------------------------------------------------

HudMiniGameDonations::HudMiniGameDonations(CMDorsaScreen* screen, CGameDonations* counter)
    : box_(new CCommonDonationBox(screen, counter)) {}

void HudMiniGameDonations::AddDonations(int n) { box_->AddDonations(n); }
void HudMiniGameDonations::DeductDonations(int n) { box_->DeductDonations(n); }
void HudMiniGameDonations::CommitPending() { box_->CommitPending(); }
int HudMiniGameDonations::GetPending() { return box_->GetPending(); }
void HudMiniGameDonations::SetPending(int n) { box_->SetPending(n); }
int HudMiniGameDonations::GetDisplayedDonations() { return box_->GetDisplayedDonations(); }
void HudMiniGameDonations::UpdateText() { box_->UpdateText(); }
void HudMiniGameDonations::Detach() { box_->Detach(); }

void HudMiniGameDonations::ShowWidget(bool on) { box_->Show(on); }

void HudMiniGameDonations::Release() {
  // Off the counter at once, as a view that goes must be.
  box_->Detach();
  // The box is given up while box_ can still be read; the wrapper's own deletion has to come last.
  ReleaseMember(box_);
  delete this;
}
