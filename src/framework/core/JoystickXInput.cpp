// Game pad: binding, state reading, mappings, and the events a poll makes from state changes.
#include "framework/core/JoystickXInput.h"

#include "framework/core/TickSource.h"

// Turns snapshots of a game pad into event records. UpdateJoystickState moves the last snapshot to
// previous_ and reads a new one into current_; Joystick_PollEvent then compares the two and
// appends releases, presses and stick or trigger values. The mappings choose the type and button
// of an event, and the pressed_ flags keep a held control from being reported again. Initialize
// has to bind the back end first, then SetID picks the pad, and after that a read goes before each
// poll. The clock and the table of unmapped codes are shared by all pads.
unsigned long JoystickXInput::_startTime = 0;
unsigned long JoystickXInput::_elapsedTime = 0;
// Set when a code is unmapped, so that a later read carries the change into the mappings.
bool JoystickXInput::_updateMappings = false;
// Indexed by pad and by code - kFirstCode.
bool JoystickXInput::_btnUnMap[4][JoystickXInput::kCodeCount] = {};

namespace {
bool g_bound = false;
// True only while g_bound is true as well, so testing it alone is enough before using the back
// end.
bool g_enabled = false;
}  // namespace

// The record is a union, yet button and motion can both be filled: in SDL 1.2 xrel and yrel lie
// behind the bytes the button fields take up.
std::unique_ptr<SDL_Event> MakeJoystickEvent(int type, int pad, int button, int state, int value1,
                                             int value2) {
  auto event = std::make_unique<SDL_Event>();
  SDL_memset(event.get(), 0, sizeof(SDL_Event));
  event->button.type = static_cast<Uint8>(type);
  event->button.which = static_cast<Uint8>(pad);
  event->button.button = static_cast<Uint8>(button);
  event->button.state = static_cast<Uint8>(state);
  event->button.x = 0;
  event->button.y = 0;
  event->motion.xrel = static_cast<Sint16>(value1);
  event->motion.yrel = static_cast<Sint16>(value2);
  return event;
}

JoystickXInput::JoystickXInput() = default;

void JoystickXInput::Initialize(bool) {
  g_bound = platform::GamePads()->Bind();
  g_enabled = g_bound;
  if (g_bound) {
    platform::GamePads()->Enable(true);
    // A new start counts from zero: a vibration set before the first poll
    // ends its time after this start, not after the last one's polls.
    _startTime = ticks::Now();
    _elapsedTime = 0;
  }
}

void JoystickXInput::Shutdown() {
  if (g_bound) platform::GamePads()->Enable(false);
  g_bound = false;
  g_enabled = false;
}

void JoystickXInput::Enable(bool on) { g_enabled = on && g_bound; }

bool JoystickXInput::IsBound() { return g_bound; }

void JoystickXInput::UnMapControlButton(int pad, int code) {
  if (pad < 0 || pad > 3 || code < kFirstCode || code >= kFirstCode + kCodeCount) return;
  _btnUnMap[pad][code - kFirstCode] = true;
  _updateMappings = true;
}

void JoystickXInput::SetID(int index) {
  index_ = index;
  // The defaults go first and UpdateDefaults last: the other way round, the defaults would bring
  // back codes that were unmapped. Mappings made by hand before this call are lost.
  SetDefaultRemaps();
  UpdateJoystickState();
  UpdateDefaults();
}

// A result of 0 also comes back while the back end is disabled, so IsConnected is what tells
// whether a pad is there.
long JoystickXInput::UpdateJoystickState() {
  if (!g_enabled) {
    connected_ = false;
    return 0;
  }
  // Two reads without a poll between them lose changes, because the older snapshot is overwritten
  // here.
  previous_ = current_;
  lastResult_ = platform::GamePads()->GetState(index_, &current_);
  if (lastResult_ != 0) {
    connected_ = false;
  } else {
    // connected_ still holds the result of the read before this one, so the first good read after
    // a gap does not apply the unmapped codes.
    if (_updateMappings && connected_) {
      UpdateDefaults();
      _updateMappings = false;
    }
    connected_ = true;
  }
  return lastResult_;
}

namespace {

// 24 % of full deflection: inside it a stick counts as centred.
constexpr double kStickDeadZone = 7864.08;

struct ButtonControl {
  uint16_t mask;
  int releaseCode;  // the press code is one more
};

// START, BACK, thumbs, shoulders, A, B, X, Y in code order.
constexpr ButtonControl kButtons[] = {
    {platform::kPadStart, kJoyStart},
    {platform::kPadBack, kJoyBack},
    {platform::kPadLeftThumb, kJoyLeftThumb},
    {platform::kPadRightThumb, kJoyRightThumb},
    {platform::kPadLeftShoulder, kJoyLeftShoulder},
    {platform::kPadRightShoulder, kJoyRightShoulder},
    {platform::kPadA, kJoyA},
    {platform::kPadB, kJoyB},
    {platform::kPadX, kJoyX},
    {platform::kPadY, kJoyY},
};

struct DpadDirection {
  uint16_t mask;
  int releaseCode;  // the press code is one more
};

constexpr DpadDirection kDpad[] = {{platform::kPadUp, kJoyDpadUp},
                                   {platform::kPadDown, kJoyDpadDown},
                                   {platform::kPadLeft, kJoyDpadLeft},
                                   {platform::kPadRight, kJoyDpadRight}};

}  // namespace

bool JoystickXInput::IsMapped(int code) const {
  const Mapping* m = GetMapping(code);
  return m != nullptr && m->type != 0;
}

int JoystickXInput::TypeOf(int code, int fallback) const {
  const Mapping* m = GetMapping(code);
  return (m != nullptr && m->type != 0) ? m->type : fallback;
}

// A mapped button of 0 stands for the code itself. kJoyA mapped to SDL_BUTTON_LEFT gives 1, while
// kJoyLeftStick, mapped with 0, gives 203.
int JoystickXInput::ButtonOf(int code) const {
  const Mapping* m = GetMapping(code);
  return (m != nullptr && m->type != 0 && m->button != 0) ? m->button : code;
}

void JoystickXInput::Send(JoystickEventList& list, int index, int type, int button, int state,
                          int v1, int v2) {
  list.push_back(MakeJoystickEvent(type, index, button, state, v1, v2));
}

// Sends without looking at the pressed flag, then clears it so that the next press is reported.
void JoystickXInput::Release(JoystickEventList& list, int index, int code) {
  Send(list, index, TypeOf(code, JOYEVENT_BUTTONUP), ButtonOf(code), 0, 0, 0);
  pressed_[GetStateAlias(code)] = false;
}

// Reports a press once; the flag blocks repeats until a release clears it.
void JoystickXInput::Press(JoystickEventList& list, int index, int code) {
  int alias = GetStateAlias(code);
  if (pressed_[alias]) return;
  Send(list, index, TypeOf(code, JOYEVENT_BUTTONDOWN), ButtonOf(code), 1, 0, 0);
  pressed_[alias] = true;
}

// The zone z widens the four straight directions. With z = 5000, (20000, 3000) is right and
// (20000, 8000) is up-right; with z = 0 a straight direction needs the other axis at exactly 0.
// The horizontal tests come first, so (3000, 4000) is also right. The caller must rule out (0, 0),
// which would fall through to the last line.
int JoystickXInput::StickDirection(int x, int y, int z) {
  const int ax = x < 0 ? -x : x;
  const int ay = y < 0 ? -y : y;
  if (x < 0 && ay <= z) return kJoyStickLeft;
  if (x > 0 && ay <= z) return kJoyStickRight;
  if (ax <= z && y > 0) return kJoyStickUp;
  if (ax <= z && y < 0) return kJoyStickDown;
  if (x < 0 && y > 0) return kJoyStickUpLeft;
  if (x > 0 && y > 0) return kJoyStickUpRight;
  if (x < 0 && y < 0) return kJoyStickDownLeft;
  return kJoyStickDownRight;
}

// The code serves as event type and control code at once, as both stick values are equal in the
// two enums. Letting go sends one centred event, which keeps the stick's own type even when the
// stick is mapped; active stops it from being repeated.
void JoystickXInput::SendStick(JoystickEventList& list, int index, int code, int16_t x, int16_t y,
                               bool* active) {
  if (x == 0 && y == 0) {
    if (*active) {
      Send(list, index, code, kJoyStickCentred, 0, 0, 0);
      *active = false;
    }
    return;
  }
  int direction = StickDirection(x, y, fourDirectionZone_);
  Send(list, index, TypeOf(code, code), ButtonOf(direction), 0, x, y);
  *active = true;
}

int JoystickXInput::Joystick_PollEvent(JoystickEventList& list, int index) {
  _elapsedTime = ticks::Now() - _startTime;
  if (vibrationEnd_ != 0 && _elapsedTime > vibrationEnd_) {
    // kNoDuration keeps this stop from setting a new end time.
    SetVibrationPercent(0, 0, kNoDuration);
    vibrationEnd_ = 0;
  }

  bool axisDue = false;
  // By their use here, axisRepeat_ paces the presses and buttonRepeat_ the stick and trigger
  // values. An axisRepeat_ of 0 means no pacing.
  if (axisRepeat_ != 0 && _elapsedTime > nextAxisRepeat_) {
    axisDue = true;
    nextAxisRepeat_ = _elapsedTime + axisRepeat_;
  }
  bool buttonDue = false;
  // With a repeat of 50, a poll at 51 is due and sets the limit to 101, so the next due poll is at
  // 102 or later.
  if (_elapsedTime > nextButtonRepeat_) {
    buttonDue = true;
    nextButtonRepeat_ = _elapsedTime + buttonRepeat_;
  }
  // Polling twice on the same read finds the same difference again and would repeat the releases.
  const bool changed = previous_.packet != current_.packet;
  if (!changed && !axisDue && !buttonDue) return 0;

  const bool pointerMode = IsMapped(kJoyDpadPointer);
  // Releases go before presses, so the flags they clear are free again when this poll reports what
  // is held now.
  if (changed) SendReleases(list, index, pointerMode);
  // The diagonals share one pressed flag; it is cleared once the D-pad no
  // longer points that way, so a later diagonal is reported again.
  const DpadReading dpad = ReadDpad(current_.buttons);
  if (dpad.code != diagonalCode_ && diagonalCode_ != 0) {
    pressed_[kAliasShared] = false;
    diagonalCode_ = 0;
  }
  // Without pacing this runs on each poll that gets this far, and the pressed flags hold back the
  // repeats.
  if (axisRepeat_ == 0 || axisDue) SendPresses(list, index, pointerMode, dpad);
  if (buttonDue) SendValues(list, index);
  return 0;
}

void JoystickXInput::SendReleases(JoystickEventList& list, int index, bool pointerMode) {
  const uint16_t now = current_.buttons;
  const uint16_t before = previous_.buttons;
  // Every D-pad direction let go is reported, so none stays held.
  for (const DpadDirection& d : kDpad) {
    if ((before & d.mask) && !(now & d.mask)) {
      if (pointerMode) {
        // Pointer mode sends no release, but the flag must still be cleared, or a direction
        // pressed before the mode was switched on would stay held.
        pressed_[GetStateAlias(d.releaseCode)] = false;
      } else {
        Release(list, index, d.releaseCode);
      }
    }
  }
  for (const ButtonControl& b : kButtons) {
    if ((before & b.mask) && !(now & b.mask)) Release(list, index, b.releaseCode);
  }
  if (!analogTriggers_) {
    // As a button, a trigger is down at any value other than 0.
    if (previous_.leftTrigger != 0 && current_.leftTrigger == 0)
      Release(list, index, kJoyLeftTrigger);
    if (previous_.rightTrigger != 0 && current_.rightTrigger == 0)
      Release(list, index, kJoyRightTrigger);
  }
}

// The first matching test wins, so up and down together read as up. A diagonal uses 7071, about
// 10000 / √2, on both axes, which keeps the motion as long as a straight one. Positive y is up.
JoystickXInput::DpadReading JoystickXInput::ReadDpad(uint16_t buttons) {
  const bool up = buttons & platform::kPadUp, down = buttons & platform::kPadDown;
  const bool left = buttons & platform::kPadLeft, right = buttons & platform::kPadRight;
  if (up && !left && !right) return {kJoyDpadUp + 1, 0, 10000};
  if (down && !left && !right) return {kJoyDpadDown + 1, 0, -10000};
  if (left && !up && !down) return {kJoyDpadLeft + 1, -10000, 0};
  if (right && !up && !down) return {kJoyDpadRight + 1, 10000, 0};
  if (up && left) return {kJoyDpadUpLeftPressed, -7071, 7071};
  if (up && right) return {kJoyDpadUpRightPressed, 7071, 7071};
  if (down && left) return {kJoyDpadDownLeftPressed, -7071, -7071};
  if (down && right) return {kJoyDpadDownRightPressed, 7071, -7071};
  return {};
}

void JoystickXInput::SendPresses(JoystickEventList& list, int index, bool pointerMode,
                                 const DpadReading& dpad) {
  const bool diagonal = dpad.code == kJoyDpadUpLeftPressed || dpad.code == kJoyDpadUpRightPressed ||
                        dpad.code == kJoyDpadDownLeftPressed ||
                        dpad.code == kJoyDpadDownRightPressed;
  if (dpad.code != 0) {
    if (pointerMode) {
      // Sets no pressed flag, so a held D-pad goes on moving the pointer with each pass.
      Send(list, index, TypeOf(kJoyDpadPointer, kJoyDpadPointer), ButtonOf(dpad.code), 0, dpad.dx,
           dpad.dy);
    } else {
      Press(list, index, dpad.code);
      // Remembered so that the poll can tell when the diagonal has changed and free the shared
      // flag. Going from up-left to up-right clears it, and the new diagonal is reported.
      if (diagonal) diagonalCode_ = dpad.code;
    }
  }
  for (const ButtonControl& b : kButtons) {
    if (current_.buttons & b.mask) Press(list, index, b.releaseCode + 1);
  }
  if (!analogTriggers_) {
    if (current_.leftTrigger != 0) Press(list, index, kJoyLeftTrigger + 1);
    if (current_.rightTrigger != 0) Press(list, index, kJoyRightTrigger + 1);
  }
}

void JoystickXInput::SendValues(JoystickEventList& list, int index) {
  if (deadZone_) {
    auto centre = [](int16_t& x, int16_t& y) {
      // Both axes must lie inside the zone, which is 0.24 × 32767 = 7864.08. (5000, 5000) becomes
      // (0, 0), but (5000, 9000) keeps its small x too. Zeroing the pair is what lets SendStick
      // see the stick as centred.
      if (x > -kStickDeadZone && x < kStickDeadZone && y > -kStickDeadZone && y < kStickDeadZone) {
        x = 0;
        y = 0;
      }
    };
    centre(current_.thumbLX, current_.thumbLY);
    centre(current_.thumbRX, current_.thumbRY);
  }
  // Nothing is sent once both triggers are back at 0, so a receiver gets no closing zero value.
  if ((current_.leftTrigger != 0 || current_.rightTrigger != 0) &&
      (IsMapped(kJoyTriggers) || analogTriggers_)) {
    Send(list, index, TypeOf(kJoyTriggers, JOYEVENT_TRIGGER), ButtonOf(kJoyTriggers), 0,
         current_.leftTrigger, current_.rightTrigger);
  }
  SendStick(list, index, JOYEVENT_LEFTSTICK, current_.thumbLX, current_.thumbLY,
            &leftStickActive_);
  SendStick(list, index, JOYEVENT_RIGHTSTICK, current_.thumbRX, current_.thumbRY,
            &rightStickActive_);
}

void JoystickXInput::AddJoystickUpEvent(JoystickEventList& list, int index, int code, int alias) {
  if (code == -1) return;
  // An alias outside the table falls back to the shared flag, which keeps the index into pressed_
  // in range.
  if (alias < 0 || alias >= kAliasCount) alias = kAliasShared;
  // Matches the poll: with the D-pad as pointer, letting go of a straight direction only clears
  // its flag.
  if (IsMapped(kJoyDpadPointer) && alias >= kAliasDpadUp && alias <= kAliasDpadRight) {
    pressed_[alias] = false;
    return;
  }
  Send(list, index, TypeOf(code, JOYEVENT_BUTTONUP), ButtonOf(code), 0, 0, 0);
  pressed_[alias] = false;
}

void JoystickXInput::AddJoystickDownEvent(JoystickEventList& list, int index, int code, int alias,
                                          int x, int y) {
  if (code == -1) return;
  if (alias < 0 || alias >= kAliasCount) alias = kAliasShared;
  // Any nonzero x or y is taken as pointer motion here, so a plain button has to pass 0 for both
  // to get its press event.
  if (IsMapped(kJoyDpadPointer) && (x != 0 || y != 0)) {
    Send(list, index, TypeOf(kJoyDpadPointer, kJoyDpadPointer), ButtonOf(code), 0, x, y);
    return;
  }
  if (pressed_[alias]) return;
  Send(list, index, TypeOf(code, JOYEVENT_BUTTONDOWN), ButtonOf(code), 1, 0, 0);
  pressed_[alias] = true;
}

void JoystickXInput::SetVibrationPercent(float left, float right, unsigned long duration) {
  if (!g_enabled) return;
  auto speed = [](float percent) {
    if (!(percent > 0.0f)) return static_cast<uint16_t>(0);  // also NaN
    if (percent > 100.0f) percent = 100.0f;
    // Truncates: 50 gives 32767 and 100 gives 65535.
    return static_cast<uint16_t>(static_cast<double>(percent) / 100.0 * 65535.0);
  };
  vibrationLeft_ = speed(left);
  vibrationRight_ = speed(right);
  platform::GamePads()->SetVibration(index_, vibrationLeft_, vibrationRight_);
  // Counts from the time of the last poll, not from now. kNoDuration leaves an end time set
  // earlier in force, so new speeds can still be stopped by it.
  if (duration != kNoDuration) vibrationEnd_ = _elapsedTime + duration;
}

void JoystickXInput::MapControlButton(int code, int type, int button) {
  if (code < kFirstCode || code >= kFirstCode + kCodeCount) return;
  mappings_[code - kFirstCode] = Mapping{type, button, GetStateAlias(code)};
}

void JoystickXInput::SetDefaultRemaps() {
  // Clears all codes first, so nothing from an earlier mapping survives beside the defaults.
  for (int i = 0; i < kCodeCount; ++i) mappings_[i] = Mapping{0, 0, GetStateAlias(kFirstCode + i)};
  MapControlButton(kJoyA, JOYEVENT_MOUSEBUTTONUP, SDL_BUTTON_LEFT);
  MapControlButton(kJoyA + 1, JOYEVENT_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
  MapControlButton(kJoyB, JOYEVENT_MOUSEBUTTONUP, SDL_BUTTON_RIGHT);
  MapControlButton(kJoyB + 1, JOYEVENT_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT);
  MapControlButton(kJoyX, JOYEVENT_MOUSEBUTTONUP, SDL_BUTTON_MIDDLE);
  MapControlButton(kJoyX + 1, JOYEVENT_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE);
  MapControlButton(kJoyLeftStick, JOYEVENT_MOUSEMOTION, 0);
  // Mapping this code is what turns on pointer mode: by default the D-pad moves the pointer, and
  // its presses are reported only after the code is unmapped.
  MapControlButton(kJoyDpadPointer, JOYEVENT_MOUSEMOTION, 0);
}

void JoystickXInput::UpdateDefaults() {
  // index_ is -1 until SetID, and the table has rows just for pads 0 to 3.
  if (index_ < 0 || index_ > 3) return;
  for (int i = 0; i < kCodeCount; ++i) {
    if (_btnUnMap[index_][i]) mappings_[i] = Mapping{0, 0, GetStateAlias(kFirstCode + i)};
  }
}

const JoystickXInput::Mapping* JoystickXInput::GetMapping(int code) const {
  if (code < kFirstCode || code >= kFirstCode + kCodeCount) return nullptr;
  return &mappings_[code - kFirstCode];
}

int JoystickXInput::GetStateAlias(int code) {
  switch (code) {
    case kJoyDpadUp:
    case kJoyDpadUp + 1:
      return kAliasDpadUp;
    case kJoyDpadDown:
    case kJoyDpadDown + 1:
      return kAliasDpadDown;
    case kJoyDpadLeft:
    case kJoyDpadLeft + 1:
      return kAliasDpadLeft;
    case kJoyDpadRight:
    case kJoyDpadRight + 1:
      return kAliasDpadRight;
    default: break;
  }
  // Each button's release and press code share one alias, in code order.
  if (code >= kJoyStart && code <= kJoyRightTrigger + 1)
    return kAliasFirstButton + (code - kJoyStart) / 2;
  return kAliasShared;
}

// Works from the flags, not the snapshot, so a control counts as held from its reported press to
// its release. The release and press codes of A share one alias, so either entry finds it.
bool JoystickXInput::IsMouseButtonDown(int button) const {
  for (int i = 0; i < kCodeCount; ++i) {
    const Mapping& m = mappings_[i];
    if (m.type != 0 && m.button == button && m.alias >= 0 && m.alias < kAliasCount && pressed_[m.alias]) {
      return true;
    }
  }
  return false;
}
