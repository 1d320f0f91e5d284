// The main menu's logo and its darken, flashlight and brighten rounds.
#include "game/flow/CLogoController.h"

#include "framework/app/Framework.h"
#include "framework/cast/AnimationManager.h"
#include "framework/cast/Cast.h"
#include "framework/cast/CastMemberImage.h"
#include "framework/cast/StateRequest.h"

CLogoController::CLogoController(Cast* cast, ConfigFile* menu) : CastMember(cast, 0, 0, 0) {
  SetName(u"LogoController");
  FrPoint pos(225, 6), restore(208, 0);
  if (menu != nullptr) {
    pos = menu->ValueAsPoint(u"logo", u"pos", pos);
    restore = menu->ValueAsPoint(u"logo", u"restorepos", restore);
    fadeDelay_ = menu->Value(u"logo", u"fade_delay", 1000).ToInt();
    restartLow_ = menu->Value(u"logo", u"restart_lo", 1000).ToInt();
    restartHigh_ = menu->Value(u"logo", u"restart_hi", 1000).ToInt();
  }
  if (fadeDelay_ < 0) fadeDelay_ = 0;
  if (restartLow_ < 0) restartLow_ = 0;
  if (restartHigh_ < restartLow_) restartHigh_ = restartLow_;
  animation_ = std::make_unique<ConfigFile>(u"cfg/logoanim.cfg");
  if (cast == nullptr) return;
  dark_ = new CastMemberImage(cast, u"logo_dark", pos.x, pos.y, 10);
  bright_ = new CastMemberImage(cast, u"logo_bright", pos.x, pos.y, 9);
  flashlight_ = new CastMemberImage(cast, u"logo_flashlight", pos.x, pos.y, 8);
  restore_ = new CastMemberImage(cast, u"logo_bg_restore", restore.x, restore.y, 7);
  dark_->SetName(u"logo_dark");
  bright_->SetName(u"logo_bright");
  flashlight_->SetName(u"logo_flashlight");
  restore_->SetName(u"logo_bg_restore");
  // The round is slow (fades of "fade_delay", a sweep of 1.6 s): it and its
  // pictures step on the beat of a scene at rest, as the menu's sparkles do,
  // so that a round is painted and shown at that beat.
  SetTimeSteps(AnimationManager::kRestingBeatsPerSecond);
  for (CastMemberImage* picture : {dark_, bright_, flashlight_, restore_})
    picture->SetTimeSteps(AnimationManager::kRestingBeatsPerSecond);
  dark_->Hide();
  bright_->Show();
  flashlight_->Hide();
  restore_->Hide();
}

// The pictures belong to the cast and go with it; the flashlight borrows
// the animation only while the cast runs, which ends with the cast.
CLogoController::~CLogoController() = default;

void CLogoController::DoState(int state) {
  if (dark_ == nullptr) return;
  const uint32_t fade = static_cast<uint32_t>(fadeDelay_);
  switch (state) {
    case LogoStateDarken:
      dark_->Show();
      bright_->FadeOut(0, fade, nullptr);
      restore_->Show();
      ChangeState(LogoStateFlashlight, staterequest::DataDelay(fadeDelay_));
      break;
    case LogoStateFlashlight:
      flashlight_->ContinueAnimation(animation_.get(), this, 0, 1);
      ChangeState(LogoStateWaitFlashlight);
      break;
    case LogoStateWaitFlashlight:
      break;
    case LogoStateBrighten:
      bright_->FadeIn(255, fade, nullptr);
      ChangeState(LogoStateRest, staterequest::DataDelay(fadeDelay_));
      break;
    case LogoStateRest:
      dark_->Hide();
      restore_->Hide();
      ChangeState(LogoStateDarken,
                  staterequest::DataDelay(Framework::RandInt(restartLow_, restartHigh_)));
      break;
    case LogoStateStopped:
      bright_->FadeStop();
      bright_->Show();
      bright_->SetAlpha(255);
      dark_->Hide();
      flashlight_->Hide();
      restore_->Hide();
      break;
    default:
      break;
  }
}

// The flashlight's sweep belongs to its wait; a stop of the logo or a
// restart asked for meanwhile stays.
void CLogoController::Cue(CastMember* member, int, int) {
  if (member != nullptr && member == flashlight_)
    staterequest::FromSettled(*this, LogoStateWaitFlashlight, LogoStateBrighten);
}

void CLogoController::Cue(CastMember* member, int, WString) {
  if (member != nullptr && member == flashlight_)
    staterequest::FromSettled(*this, LogoStateWaitFlashlight, LogoStateBrighten);
}
