// Game-pad back end over SDL 1.2's joystick API, mapped onto the XInput layout.
#include <SDL.h>

#include "platform/GamePad.h"

namespace platform {

namespace {

constexpr int kPads = 4;

int16_t Invert(Sint16 v) { return static_cast<int16_t>(v == -32768 ? 32767 : -v); }

// The common layout of XInput-style pads on Linux: buttons A, B, X, Y, left
// and right shoulder, BACK, START, guide, left and right thumb; axes left
// stick x/y, left trigger, right stick x/y, right trigger; the D-pad on hat 0.
class SdlGamePadBackend : public GamePadBackend {
 public:
  bool Bind() override {
    // A new binding: handles of an earlier SDL session are stale.
    for (int i = 0; i < kPads; ++i) Forget(i);
    if (!SDL_WasInit(SDL_INIT_JOYSTICK) && SDL_InitSubSystem(SDL_INIT_JOYSTICK) < 0) return false;
    // The pad class polls; SDL queues no joystick events of its own.
    SDL_JoystickEventState(SDL_IGNORE);
    return true;
  }

  void Enable(bool on) override {
    enabled_ = on;
    if (on) return;
    for (int i = 0; i < kPads; ++i) {
      if (joy_[i] != nullptr && SDL_WasInit(SDL_INIT_JOYSTICK)) SDL_JoystickClose(joy_[i]);
      Forget(i);
    }
  }

  long GetState(int index, GamePadState* state) override {
    if (!enabled_ || index < 0 || index >= kPads || state == nullptr) return kGamePadNotConnected;
    if (!SDL_WasInit(SDL_INIT_JOYSTICK)) {
      for (int i = 0; i < kPads; ++i) Forget(i);
      return kGamePadNotConnected;
    }
    if (index >= SDL_NumJoysticks()) return kGamePadNotConnected;
    if (joy_[index] == nullptr) {
      joy_[index] = SDL_JoystickOpen(index);
      if (joy_[index] == nullptr) return kGamePadNotConnected;
    }
    SDL_Joystick* j = joy_[index];
    SDL_JoystickUpdate();

    GamePadState s;
    static const uint16_t kButtons[] = {kPadA,        kPadB,     kPadX,     kPadY,
                                        kPadLeftShoulder, kPadRightShoulder, kPadBack, kPadStart,
                                        0,            kPadLeftThumb, kPadRightThumb};
    int buttons = SDL_JoystickNumButtons(j);
    for (int b = 0; b < buttons && b < static_cast<int>(sizeof(kButtons) / sizeof(kButtons[0])); ++b) {
      if (SDL_JoystickGetButton(j, b)) s.buttons |= kButtons[b];
    }
    if (SDL_JoystickNumHats(j) > 0) {
      Uint8 hat = SDL_JoystickGetHat(j, 0);
      if (hat & SDL_HAT_UP) s.buttons |= kPadUp;
      if (hat & SDL_HAT_DOWN) s.buttons |= kPadDown;
      if (hat & SDL_HAT_LEFT) s.buttons |= kPadLeft;
      if (hat & SDL_HAT_RIGHT) s.buttons |= kPadRight;
    }
    int axes = SDL_JoystickNumAxes(j);
    if (axes >= 2) {
      s.thumbLX = SDL_JoystickGetAxis(j, 0);
      s.thumbLY = Invert(SDL_JoystickGetAxis(j, 1));
    }
    if (axes >= 6) {
      s.leftTrigger = Trigger(index, 0, SDL_JoystickGetAxis(j, 2));
      s.thumbRX = SDL_JoystickGetAxis(j, 3);
      s.thumbRY = Invert(SDL_JoystickGetAxis(j, 4));
      s.rightTrigger = Trigger(index, 1, SDL_JoystickGetAxis(j, 5));
    } else if (axes >= 4) {
      s.thumbRX = SDL_JoystickGetAxis(j, 2);
      s.thumbRY = Invert(SDL_JoystickGetAxis(j, 3));
    }
    GamePadState& last = last_[index];
    if (s.buttons != last.buttons || s.leftTrigger != last.leftTrigger ||
        s.rightTrigger != last.rightTrigger || s.thumbLX != last.thumbLX ||
        s.thumbLY != last.thumbLY || s.thumbRX != last.thumbRX || s.thumbRY != last.thumbRY) {
      s.packet = last.packet + 1;
    } else {
      s.packet = last.packet;
    }
    last = s;
    *state = s;
    return 0;
  }

  // Vibration does nothing here.
  long SetVibration(int index, uint16_t, uint16_t) override {
    return (index >= 0 && index < kPads && joy_[index] != nullptr) ? 0 : kGamePadNotConnected;
  }

 private:
  void Forget(int i) {
    joy_[i] = nullptr;
    last_[i] = GamePadState();
    triggerSeen_[i][0] = triggerSeen_[i][1] = false;
  }

  // A trigger axis runs from -32768 (released) to 32767 (pressed). Until it
  // first moves, SDL reports 0 for it, which is not a half-pressed trigger.
  uint8_t Trigger(int pad, int which, Sint16 v) {
    if (v != 0) triggerSeen_[pad][which] = true;
    if (!triggerSeen_[pad][which]) return 0;
    return static_cast<uint8_t>((static_cast<int>(v) + 32768) / 257);
  }

  bool enabled_ = false;
  SDL_Joystick* joy_[kPads] = {};
  GamePadState last_[kPads];
  bool triggerSeen_[kPads][2] = {};
};

}  // namespace

GamePadBackend* SdlGamePads() {
  static SdlGamePadBackend backend;
  return &backend;
}

}  // namespace platform
