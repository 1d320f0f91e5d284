// The framework's frame driver and input routing: secondary managers first, then the main one.
#include "framework/cast/Cast.h"
#include "framework/cast/CastMember.h"
#include "framework/cast/AnimationManagerApi.h"
#include "framework/core/FlashWindows.h"
#include "framework/app/Framework.h"
#include "framework/core/GameTime.h"
#include "framework/media/Audio.h"
#include "framework/media/Music.h"
#include "framework/media/Sound.h"

void Framework::RegisterSecondaryAnimationManager(AnimationManagerApi* manager, bool add) {
  if (manager == nullptr) return;
  for (auto it = secondary_.begin(); it != secondary_.end(); ++it) {
    if (*it != manager) continue;
    if (!add) {
      secondary_.erase(it);
      listChanged_ = true;
    }
    return;
  }
  if (add) {
    secondary_.push_back(manager);
    listChanged_ = true;
  }
}

bool Framework::InCurrentCast(AnimationManagerApi* manager) {
  return manager != nullptr && manager->HasHostMember() && mainManager_ != nullptr &&
         manager->HostTopmostCast() == mainManager_->GetCast();
}

bool Framework::AnimAllowedToRun(AnimationManagerApi* manager) {
  return InCurrentCast(manager) && manager->HostActive();
}

void Framework::DoIt() {
  // A modal dialog that came up with the pointer at rest: what the pointer
  // was over under it leaves now (the next moves keep it away).
  const bool modal = mainManager_ != nullptr && mainManager_->IsModalDialogUp();
  if (modal && !modalDialogUp_) SecondaryAnimsPointerAway();
  modalDialogUp_ = modal;
  listChanged_ = false;
  // Walk by index: a handler may change the list under the walk, which ends it.
  for (size_t i = 0; i < secondary_.size() && !listChanged_; ++i) {
    AnimationManagerApi* manager = secondary_[i];
    if (InCurrentCast(manager)) manager->DoIt();
  }
  if (mainManager_ != nullptr) mainManager_->DoIt();
  for (size_t i = 0; i < secondary_.size() && !listChanged_; ++i) {
    AnimationManagerApi* manager = secondary_[i];
    if (AnimAllowedToRun(manager)) {
      manager->Render();
    } else {
      manager->EndCastAnimationCycle();
    }
  }
  if (mainManager_ != nullptr) mainManager_->Render();
  if (Audio::WaitingToOpen() && ++framesBeforeAudio_ >= kFramesBeforeAudio) Audio::OpenNow();
}

// The walks below copy the list first: a manager's handler may register or
// unregister managers, and a copy keeps the walk on live entries of the
// pass's start (the managers themselves outlive the call).
#define FOR_ALLOWED_SECONDARY(var)                              \
  for (AnimationManagerApi* var : std::vector<AnimationManagerApi*>(secondary_)) \
    if (AnimAllowedToRun(var))

void Framework::OnKeyDown(SDLKey sym, SDLMod mod, unsigned short unicode) {
  // The flag lives from an input blur to the next key-down: a Delete then
  // is swallowed (the one that switching back may bring), any other key goes on.
  if (skipDeleteKey_) {
    skipDeleteKey_ = false;
    if (sym == SDLK_DELETE) return;
  }
  if ((mod & KMOD_ALT) && sym == SDLK_F4) {
    Application::quit = true;
    Application::quitCode = 0;
    return;
  }
  FOR_ALLOWED_SECONDARY(m) m->KeyDown(sym, mod, unicode);
  if (mainManager_ != nullptr) mainManager_->KeyDown(sym, mod, unicode);
}

void Framework::OnKeyUp(SDLKey sym, SDLMod mod, unsigned short unicode) {
  FOR_ALLOWED_SECONDARY(m) m->KeyUp(sym, mod, unicode);
  if (mainManager_ != nullptr) mainManager_->KeyUp(sym, mod, unicode);
}

void Framework::SecondaryAnimsMouseDown(unsigned short x, unsigned short y, int button) {
  if (mainManager_ != nullptr && mainManager_->IsModalDialogUp()) return;
  FOR_ALLOWED_SECONDARY(m) m->MouseDown(x, y, button);
}

void Framework::SecondaryAnimsMouseUp(unsigned short x, unsigned short y, int button) {
  if (mainManager_ != nullptr && mainManager_->IsModalDialogUp()) return;
  FOR_ALLOWED_SECONDARY(m) m->MouseUp(x, y, button);
}

void Framework::SecondaryAnimsRepaintAll() { FOR_ALLOWED_SECONDARY(m) m->RepaintAll(false); }

void Framework::SecondaryAnimsPointerAway() {
  FOR_ALLOWED_SECONDARY(m) m->MouseMove(Cast::kFarAway, Cast::kFarAway);
}

void Framework::SecondaryAnimsGameTime(bool run) {
  FOR_ALLOWED_SECONDARY(m) {
    GameTime* time = m->GetGameTime();
    if (time == nullptr) continue;
    if (run) {
      time->Start();
    } else {
      time->Stop();
    }
  }
}

namespace {

void PressAt(Framework& app, AnimationManagerApi* main, unsigned short x, unsigned short y,
             int button, bool down) {
  CastMember* cursor = app.GetCursorMember();
  if (x == 0 && y == 0 && cursor != nullptr) {
    // Game-pad clicks arrive at (0, 0): they land at the cursor.
    x = static_cast<unsigned short>(cursor->GetX());
    y = static_cast<unsigned short>(cursor->GetY());
  }
  if (down) {
    app.SecondaryAnimsMouseDown(x, y, button);
    if (main != nullptr) main->MouseDown(x, y, button);
  } else {
    app.SecondaryAnimsMouseUp(x, y, button);
    if (main != nullptr) main->MouseUp(x, y, button);
  }
}

}  // namespace

namespace {
constexpr unsigned kLeftDown = 0x201, kLeftUp = 0x202, kMouseMove = 0x200;
constexpr unsigned long kLeftHeld = 1;
}  // namespace

void Framework::OnLButtonDown(unsigned short x, unsigned short y) {
  flashwindows::PostMouseMessageFlash(kLeftDown, kLeftHeld, flashwindows::PackPosition(x, y));
  PressAt(*this, mainManager_.get(), x, y, 1, true);
}
void Framework::OnLButtonUp(unsigned short x, unsigned short y) {
  flashwindows::PostMouseMessageFlash(kLeftUp, 0, flashwindows::PackPosition(x, y));
  PressAt(*this, mainManager_.get(), x, y, 1, false);
}
void Framework::OnMButtonDown(unsigned short x, unsigned short y) {
  PressAt(*this, mainManager_.get(), x, y, 2, true);
}
void Framework::OnMButtonUp(unsigned short x, unsigned short y) {
  PressAt(*this, mainManager_.get(), x, y, 2, false);
}
void Framework::OnRButtonDown(unsigned short x, unsigned short y) {
  PressAt(*this, mainManager_.get(), x, y, 3, true);
}
void Framework::OnRButtonUp(unsigned short x, unsigned short y) {
  PressAt(*this, mainManager_.get(), x, y, 3, false);
}

int Framework::JoystickXToMouseX(int value) {
  return cursor_ != nullptr ? cursor_->GetX() + value / 1000 : value / 1000;
}

int Framework::JoystickYToMouseY(int value) {
  return cursor_ != nullptr ? cursor_->GetY() - value / 1000 : -(value / 1000);
}

void Framework::OnMouseMove(unsigned short x, unsigned short y, short xrel, short yrel, bool left,
                            bool right, bool middle, bool fromPad) {
  if (mainManager_ != nullptr && mainManager_->IsFullScreen() && flashwindows::HasFlashMembers()) {
    // The move the game window would relay to the player under the pointer
    // (the set-cursor message only concerns the system pointer, kept hidden).
    flashwindows::PostMouseMessageFlash(kMouseMove, 0, flashwindows::PackPosition(x, y));
    SDL_WarpMouse(x, y);
  }
  int px = x;
  int py = y;
  if (fromPad && Application::GetJoystick(0) != nullptr) {
    px = JoystickXToMouseX(xrel);
    py = JoystickYToMouseY(yrel);
    if (px < -99) px = 400;
    if (py < -99) py = 300;
    if (px < 0) px = 0;
    if (py < 0) py = 0;
    if (px >= GetAppWidth()) px = GetAppWidth() - 1;
    if (py >= GetAppHeight()) py = GetAppHeight() - 1;
    ForceMousePosition(px, py);
  }
  if (cursor_ != nullptr) cursor_->Move(px, py, false);
  const auto ux = static_cast<unsigned short>(px);
  const auto uy = static_cast<unsigned short>(py);
  const bool drag = left || right || middle;
  if (mainManager_ != nullptr && mainManager_->IsModalDialogUp()) {
    // A modal dialog of the main cast lies over every screen: for them the
    // pointer is over none of their members, so nothing under the dialog
    // lights up or shows its tooltip (their presses are withheld likewise).
    SecondaryAnimsPointerAway();
  } else {
    FOR_ALLOWED_SECONDARY(m) {
      if (drag) {
        m->MouseDrag(ux, uy);
      } else {
        m->MouseMove(ux, uy);
      }
    }
  }
  if (mainManager_ != nullptr) {
    if (drag) {
      mainManager_->MouseDrag(ux, uy);
    } else {
      mainManager_->MouseMove(ux, uy);
    }
  }
}

void Framework::ForceMousePosition(int x, int y) {
  SDL_WarpMouse(static_cast<Uint16>(x), static_cast<Uint16>(y));
  for (AnimationManagerApi* m : std::vector<AnimationManagerApi*>(secondary_)) m->MouseWarped(x, y);
  if (mainManager_ != nullptr) mainManager_->MouseWarped(x, y);
}

void Framework::OnJoystickTrigger(unsigned char pad, unsigned char trigger, short v1, short v2) {
  if (mainManager_ != nullptr) mainManager_->JoystickTriggerMove(pad, trigger, v1, v2);
}
void Framework::OnJoystickButtonDown(unsigned char pad, unsigned char button) {
  if (mainManager_ != nullptr) mainManager_->JoystickButtonDown(pad, button);
}
void Framework::OnJoystickButtonUp(unsigned char pad, unsigned char button) {
  if (mainManager_ != nullptr) mainManager_->JoystickButtonUp(pad, button);
}
void Framework::OnJoystickMove(unsigned char pad, unsigned char type, unsigned char stick, short x,
                               short y) {
  if (mainManager_ != nullptr) mainManager_->JoystickMove(pad, type, stick, x, y);
}

void Framework::OnInputFocus() {
  inputFocus_ = true;
  if (mainManager_ != nullptr) {
    SecondaryAnimsGameTime(true);
    if (GameTime* t = mainManager_->GetGameTime()) t->Start();
    SecondaryAnimsRepaintAll();
    mainManager_->RepaintAll(false);
  }
  AudioFocus(true);
  SDL_SetModState(KMOD_NONE);
}

void Framework::OnInputBlur() {
  inputFocus_ = false;
  skipDeleteKey_ = true;
  if (mainManager_ != nullptr) {
    SecondaryAnimsGameTime(false);
    SecondaryAnimsRepaintAll();
    if (GameTime* t = mainManager_->GetGameTime()) t->Stop();
    mainManager_->RepaintAll(false);
  }
  AudioFocus(false);
}

void Framework::OnMouseFocus() {
  if (CursorVisible() && cursor_ != nullptr) cursor_->Show();
  if (mainManager_ != nullptr) {
    SecondaryAnimsRepaintAll();
    mainManager_->RepaintAll(false);
  }
}

void Framework::OnMouseBlur() {
  if (cursor_ == nullptr) return;
  // Over a Flash window the cursor member stays (the player hides the pointer).
  if (flashwindows::CheckCursorHit(cursor_->GetX(), cursor_->GetY()).window == nullptr)
    cursor_->Hide();
}

void Framework::OnMinimize() {
  SecondaryAnimsGameTime(false);
  if (mainManager_ != nullptr && mainManager_->HasScript()) {
    if (GameTime* t = mainManager_->GetGameTime()) t->Stop();
  }
}

void Framework::OnRestore() {
  if (mainManager_ == nullptr) return;
  SecondaryAnimsGameTime(true);
  if (GameTime* t = mainManager_->GetGameTime()) t->Start();
  SecondaryAnimsRepaintAll();
  mainManager_->RepaintAll(true);
}

void Framework::ResetScreenMode() {
  if (mainManager_ != nullptr) mainManager_->ResetScreenMode();
}

void Framework::OnExpose() {
  SecondaryAnimsRepaintAll();
  if (mainManager_ != nullptr) mainManager_->RepaintAll(false);
  OnMouseFocus();
}

void Framework::AudioFocus(bool on) {
  // While the device waits to open, the music and sounds asked for are kept
  // paused or not, as they would be on the device.
  if (Audio::WaitingToOpen()) {
    if (on) {
      Music::Resume();
      Sound::Resume();
    } else {
      Music::Pause();
      Sound::Pause();
    }
    return;
  }
  // Without an open device the mixer has no channels to pause or resume.
  if (Audio::TimesOpened() <= 0) return;
  if (on) {
    if (Music::IsPaused()) Music::Resume();
    Sound::Resume();
  } else {
    if (Music::IsPlaying()) Music::Pause();
    Sound::Pause();
  }
}
