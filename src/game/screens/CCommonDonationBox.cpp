// The donation box: the donations coming in and going out, the count animation and the commit.
#include "game/screens/CCommonDonationBox.h"

#include "framework/media/Sound.h"

namespace {

// Keeps donations won and lost on a screen in pending_ and animates the box towards the new
// amount; the counter gets them when CommitPending runs. Adding or deducting starts the change,
// alters pending_ and redraws, and Animate then steps the count frame by frame. After Detach,
// further changes are ignored.
const HudWidget::Look kDonationLook = {u"DonationBox",
                                       u"CDonationBoxConfigFile",
                                       u"img_donation_font",
                                       &hud::DonationText,
                                       &hud::DonationFrame,
                                       true,
                                       u"cfg/animations/Common/donationbox_sfx.cfg"};

}  // namespace

CCommonDonationBox::CCommonDonationBox(CMDorsaScreen* owner, CGameDonations* counter)
    : HudCounterWidget(owner, u"DonationBox", kDonationLook, counter) {
  Move(GetLayout()->pos.x, GetLayout()->pos.y, true);
}

CCommonDonationBox::~CCommonDonationBox() = default;

void CCommonDonationBox::AddDonations(int n) {
  if (detached_) return;
  StartEffect(u"img_donations_sfx_inc");
  StartChangeAnimation();
  Sound::Play(u"AU_PLAYER_SCORE", 10, nullptr);
  // The sum is taken in long long, so it cannot overflow before ToIntRange brings it back to int.
  pending_ = GameCounter::ToIntRange(static_cast<long long>(pending_) + n);
  Redraw();
}

void CCommonDonationBox::DeductDonations(int n) {
  if (detached_) return;
  StartChangeAnimation();
  pending_ = GameCounter::ToIntRange(static_cast<long long>(pending_) - n);
  Redraw();
}

void CCommonDonationBox::CommitPending() {
  if (GameCounter* counter = GetCounter()) counter->AddClamped(pending_);
  // Cleared even without a counter; a second commit then adds 0.
  pending_ = 0;
}

void CCommonDonationBox::StartChangeAnimation() {
  if (detached_) return;
  rebase_ = true;
  HudCounterWidget::StartChangeAnimation();
}

void CCommonDonationBox::Detach() {
  LeaveCounter();
  pending_ = 0;
  HudCounterWidget::Detach();
}

void CCommonDonationBox::Animate(uint32_t t) {
  CastMember::Animate(t);
  if (changeRemaining_ <= 0) return;
  TakeRebase(t);
  StepChange(t);
  // A finished change asks for a new time base, so that the next one does not count the idle time
  // since lastTime_.
  if (changeRemaining_ <= 0) rebase_ = true;
  Redraw();
  lastTime_ = t;
}
