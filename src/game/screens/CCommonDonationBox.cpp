// The donation box: its glyphs, the donations coming in and going out, the count animation and the commit.
#include "game/screens/CCommonDonationBox.h"

#include "framework/cast/CastMemberImage.h"
#include "framework/media/Sound.h"
#include "game/screens/CMDorsaScreen.h"
#include "game/screens/GameScreenServices.h"

namespace {

Cast* ScriptCast(CMDorsaScreen* owner) {
  GameScreenServices* script = owner != nullptr ? owner->GetScript() : nullptr;
  return script != nullptr ? script->GetCast() : nullptr;
}

}  // namespace

CDonationBoxConfigFile::CDonationBoxConfigFile() : ConfigFile(u"cfg/commonobjects.cfg", false) {
  SetName(u"CDonationBoxConfigFile");
  pos = ValueAsPoint(u"DonationBox", u"Pos", FrPoint(0, 0));
  animationTime = Value(u"DonationBox", u"AnimationTime", 1000).ToInt();
}

CCommonDonationBox::CCommonDonationBox(CMDorsaScreen* owner, CGameDonations* counter)
    : CastMember(ScriptCast(owner), 0, 0, 5), owner_(owner) {
  SetName(u"DonationBox");
  layout_ = std::make_unique<CDonationBoxConfigFile>();
  effectAnimation_ =
      std::make_unique<ConfigFile>(u"cfg/animations/Common/donationbox_sfx.cfg", false);
  if (counter != nullptr) counter->Attach(this);
  Move(layout_->pos.x, layout_->pos.y, true);
}

CCommonDonationBox::~CCommonDonationBox() {
  if (GameCounter* counter = GetCounter()) counter->Detach(this);
}

void CCommonDonationBox::Show() {
  CastMember::Show();
  _visible = true;
  Redraw();
}

void CCommonDonationBox::Hide() {
  CastMember::Hide();
  Redraw();
}

void CCommonDonationBox::OnMove(int, int, bool) { Redraw(); }

int CCommonDonationBox::GetDisplayedDonations() const {
  const GameCounter* counter = GetCounter();
  return counter != nullptr ? counter->GetDisplayedValue() : 0;
}

void CCommonDonationBox::AddDonations(int n) {
  if (detached_) return;
  hud::RemoveForGood(this, effect_);
  effect_ = hud::StartEffect(GetCast(), u"img_donations_sfx_inc", effectAnimation_.get(), GetX(),
                             GetY());
  StartChangeAnimation();
  Sound::Play(u"AU_PLAYER_SCORE", 10, nullptr);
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
  pending_ = 0;
}

void CCommonDonationBox::StartChangeAnimation() {
  if (detached_) return;
  changeRemaining_ = 0;
  rebase_ = true;
  Redraw();
  changeRemaining_ = layout_->animationTime;
  changeShown_ = GetDisplayedDonations();
}

void CCommonDonationBox::Detach() {
  if (GameCounter* counter = GetCounter()) counter->Detach(this);
  pending_ = 0;
  glyphs_.Clear(this);
  hud::RemoveForGood(this, effect_);
  effect_ = nullptr;
  detached_ = true;
  effectAnimation_.reset();
  layout_.reset();
}

void CCommonDonationBox::Animate(uint32_t t) {
  CastMember::Animate(t);
  if (changeRemaining_ <= 0) return;
  if (rebase_) {
    rebase_ = false;
    lastTime_ = t;
  }
  const long long left =
      changeRemaining_ - (static_cast<long long>(t) - static_cast<long long>(lastTime_));
  const int c = left < 0 ? 0 : static_cast<int>(left);
  changeShown_ = hud::ChangeStep(changeShown_, GetDisplayedDonations(), changeRemaining_, c);
  changeRemaining_ = c;
  if (c <= 0) rebase_ = true;
  Redraw();
  lastTime_ = t;
}

void CCommonDonationBox::Redraw() {
  if (detached_) return;
  const int shown = changeRemaining_ >= 1 ? changeShown_ : GetDisplayedDonations();
  glyphs_.Layout(GetCast(), u"img_donation_font", hud::DonationText(shown), &hud::DonationFrame,
                 GetX(), GetY(), IsVisible(), this);
}
