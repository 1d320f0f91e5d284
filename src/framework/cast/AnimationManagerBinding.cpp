// An animation manager as the application object drives it.
#include "framework/cast/AnimationManagerBinding.h"

#include <algorithm>

#include "framework/cast/AnimationManager.h"
#include "framework/cast/Cast.h"
#include "framework/cast/CastMember.h"
#include "framework/cast/DialogServices.h"
#include "framework/cast/FrameworkServices.h"
#include "framework/core/ConfigFileGame.h"

// Adapts one owned AnimationManager to the interface the application object drives. Frame, input,
// clock, pause and screen-mode calls are forwarded straight to the manager, and the results it
// gives for input are dropped because the interface returns nothing there. The queries about
// casts, hosts and dialogs are worked out here from the manager's current cast and its host
// member, so they hold no state and follow each cast switch.
AnimationManagerBinding::AnimationManagerBinding(AnimationManager* manager) : manager_(manager) {}

// Defined here, where AnimationManager is a complete type: the header only forward-declares it,
// and the unique_ptr needs the full type to delete it.
AnimationManagerBinding::~AnimationManagerBinding() = default;

// The caller owns the returned binding, and deleting it deletes the manager too.
AnimationManagerApi* AnimationManagerBinding::MakeMain(FrameworkServices* app, SDL_Surface* screen,
                                                       bool fullScreen) {
  if (screen == nullptr) return nullptr;
  // Without an app or a game config the manager keeps its default threshold. A negative setting is
  // raised to 0 before the cast, since -1 as unsigned would become a huge threshold.
  auto* manager = new AnimationManager(app, screen, fullScreen, true);
  // "videomemthreshold": the video memory (KB) below which full screen is
  // single-buffered.
  if (ConfigFileGame* game = app != nullptr ? app->GetGameConfig() : nullptr)
    manager->SetVideoMemoryThreshold(static_cast<unsigned>(std::max(game->videomemthreshold, 0)));
  return new AnimationManagerBinding(manager);
}

// Climbs from host to host until a cast's manager has none. For a member in scene B, itself hosted
// by a member of main cast A, the first pass finds B and its host, the second finds A with no host
// and returns A.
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
  // Reached with a null host, as for the main manager, or after 64 levels without an outermost
  // cast.
  return nullptr;
}

void AnimationManagerBinding::DoIt() { manager_->DoIt(); }
void AnimationManagerBinding::Render() { manager_->Render(); }
Cast* AnimationManagerBinding::GetCast() { return manager_->GetCast(); }
bool AnimationManagerBinding::HasHostMember() { return manager_->GetHostMember() != nullptr; }
Cast* AnimationManagerBinding::HostTopmostCast() { return TopmostCastOf(manager_->GetHostMember()); }

// A host counts as active only while it belongs to a cast and is visible; a manager without a host
// gives false.
bool AnimationManagerBinding::HostActive() {
  CastMember* host = manager_->GetHostMember();
  return host != nullptr && host->GetCast() != nullptr && host->IsVisible();
}

bool AnimationManagerBinding::IsModalDialogUp() {
  Cast* cast = manager_->GetCast();
  CastMember* modal = cast != nullptr ? cast->GetModalDialog() : nullptr;
  if (modal == nullptr) return false;
  DialogServices* dialog = DialogServicesOf(modal);
  // A member in the modal slot that offers no DialogServices cannot say it is modeless, so it
  // counts as modal.
  return dialog == nullptr || !dialog->IsModeless();
}

// Goes to the cast directly, not through Render, and does nothing while no cast is current.
void AnimationManagerBinding::EndCastAnimationCycle() {
  if (Cast* cast = manager_->GetCast()) cast->EndAnimationCycle();
}

bool AnimationManagerBinding::HasScript() { return manager_->GetScript() != nullptr; }
// The flag is ignored: either value asks for a whole repaint.
void AnimationManagerBinding::RepaintAll(bool) { manager_->RepaintAll(); }
GameTime* AnimationManagerBinding::GetGameTime() { return manager_->GetGameTime(); }
void AnimationManagerBinding::PauseMode(bool on, bool byButton) {
  manager_->PauseMode(on, byButton);
}
void AnimationManagerBinding::SetMasterInput(bool on) { manager_->SetMasterInput(on); }
void AnimationManagerBinding::ResetScreenMode() { manager_->ResetScreenMode(); }
void AnimationManagerBinding::SetDeactivatedWhileFullScreen(bool on) {
  manager_->SetDeactivatedWhileFullScreen(on);
}

void AnimationManagerBinding::MouseDown(unsigned short x, unsigned short y, int button) {
  manager_->MouseDown(x, y, button);
}
void AnimationManagerBinding::MouseUp(unsigned short x, unsigned short y, int button) {
  manager_->MouseUp(x, y, button);
}
void AnimationManagerBinding::MouseMove(unsigned short x, unsigned short y) {
  manager_->MouseMove(x, y);
}
void AnimationManagerBinding::MouseDrag(unsigned short x, unsigned short y) {
  manager_->MouseDrag(x, y);
}
void AnimationManagerBinding::MouseWarped(int x, int y) { manager_->MouseWarped(x, y); }
void AnimationManagerBinding::KeyDown(SDLKey sym, SDLMod mod, unsigned short unicode) {
  manager_->KeyDown(sym, mod, unicode);
}
void AnimationManagerBinding::KeyUp(SDLKey sym, SDLMod mod, unsigned short unicode) {
  manager_->KeyUp(sym, mod, unicode);
}
// The pad messages: the trigger's value travels as x; the stick's kind is
// the joy data and its number the button.
void AnimationManagerBinding::JoystickTriggerMove(unsigned char pad, unsigned char trigger,
                                                  short v1, short v2) {
  manager_->JoystickTriggerMove(pad, trigger, v1, v2);
}
void AnimationManagerBinding::JoystickButtonDown(unsigned char pad, unsigned char button) {
  manager_->JoystickButtonDown(pad, button);
}
void AnimationManagerBinding::JoystickButtonUp(unsigned char pad, unsigned char button) {
  manager_->JoystickButtonUp(pad, button);
}
void AnimationManagerBinding::JoystickMove(unsigned char pad, unsigned char type,
                                           unsigned char stick, short x, short y) {
  manager_->JoystickMove(pad, type, stick, x, y);
}
bool AnimationManagerBinding::IsFullScreen() { return manager_->IsFullScreen(); }
SDL_PixelFormat* AnimationManagerBinding::GetPaintPixelFormat() {
  return manager_->GetPaintPixelFormat();
}
