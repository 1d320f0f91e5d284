// An animation manager as the application object drives it.
#include "framework/cast/AnimationManagerBinding.h"

#include "framework/cast/AnimationManager.h"
#include "framework/cast/Cast.h"
#include "framework/cast/CastMember.h"
#include "framework/cast/DialogServices.h"
#include "framework/core/Framework.h"

AnimationManagerBinding::AnimationManagerBinding(AnimationManager* manager) : manager_(manager) {}

AnimationManagerBinding::~AnimationManagerBinding() = default;

AnimationManagerApi* AnimationManagerBinding::MakeMain(Framework* app, SDL_Surface* screen,
                                                       bool fullScreen) {
  if (screen == nullptr) return nullptr;
  return new AnimationManagerBinding(new AnimationManager(app, screen, fullScreen, true));
}

void AnimationManagerBinding::Install() { Framework::SetManagerFactory(&MakeMain); }

Cast* AnimationManagerBinding::TopmostCastOf(CastMember* host) {
  // Bounded walk: a broken chain of hosts cannot loop for ever.
  for (int depth = 0; host != nullptr && depth < 64; ++depth) {
    Cast* cast = host->GetCast();
    if (cast == nullptr) return nullptr;
    CastManager* manager = cast->GetAnimationManager();
    CastMember* outer = manager != nullptr ? manager->GetHostMember() : nullptr;
    if (outer == nullptr) return cast;
    host = outer;
  }
  return nullptr;
}

void AnimationManagerBinding::DoIt() { manager_->DoIt(); }
void AnimationManagerBinding::Render() { manager_->Render(); }
Cast* AnimationManagerBinding::GetCast() { return manager_->GetCast(); }
bool AnimationManagerBinding::HasHostMember() { return manager_->GetHostMember() != nullptr; }
Cast* AnimationManagerBinding::HostTopmostCast() { return TopmostCastOf(manager_->GetHostMember()); }

bool AnimationManagerBinding::HostActive() {
  CastMember* host = manager_->GetHostMember();
  return host != nullptr && host->GetCast() != nullptr && host->IsVisible();
}

bool AnimationManagerBinding::IsModalDialogUp() {
  Cast* cast = manager_->GetCast();
  CastMember* modal = cast != nullptr ? cast->GetModalDialog() : nullptr;
  if (modal == nullptr) return false;
  DialogServices* dialog = DialogServicesOf(modal);
  return dialog == nullptr || !dialog->IsModeless();
}

void AnimationManagerBinding::EndCastAnimationCycle() {
  if (Cast* cast = manager_->GetCast()) cast->EndAnimationCycle();
}

bool AnimationManagerBinding::HasScript() { return manager_->GetScript() != nullptr; }
void AnimationManagerBinding::RepaintAll(bool) { manager_->RepaintAll(); }
GameTime* AnimationManagerBinding::GetGameTime() { return manager_->GetGameTime(); }
void AnimationManagerBinding::PauseMode(bool on, bool) { manager_->SetPaused(on); }
bool AnimationManagerBinding::IsFullScreen() { return manager_->IsFullScreen(); }
SDL_PixelFormat* AnimationManagerBinding::GetPaintPixelFormat() {
  return manager_->GetPaintPixelFormat();
}
