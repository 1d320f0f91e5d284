// Game pad: binding, state reading, mappings. Event generation from pad state
// changes is not part of this build: a connected pad reports no events yet.
#include "framework/core/JoystickXInput.h"

#include "framework/core/TickSource.h"

unsigned long JoystickXInput::_startTime = 0;
unsigned long JoystickXInput::_elapsedTime = 0;
bool JoystickXInput::_updateMappings = false;
bool JoystickXInput::_btnUnMap[4][JoystickXInput::kCodeCount] = {};

namespace {
bool g_bound = false;
bool g_enabled = false;
}  // namespace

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
    _startTime = ticks::Now();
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
  SetDefaultRemaps();
  UpdateJoystickState();
  UpdateDefaults();
}

long JoystickXInput::UpdateJoystickState() {
  if (!g_enabled) {
    connected_ = false;
    return 0;
  }
  previous_ = current_;
  lastResult_ = platform::GamePads()->GetState(index_, &current_);
  if (lastResult_ != 0) {
    connected_ = false;
  } else {
    if (_updateMappings && connected_) {
      UpdateDefaults();
      _updateMappings = false;
    }
    connected_ = true;
  }
  return lastResult_;
}

int JoystickXInput::Joystick_PollEvent(JoystickEventList&, int) {
  _elapsedTime = ticks::Now() - _startTime;
  return 0;
}

void JoystickXInput::MapControlButton(int code, int type, int button) {
  if (code < kFirstCode || code >= kFirstCode + kCodeCount) return;
  mappings_[code - kFirstCode] = Mapping{type, button, GetStateAlias(code)};
}

void JoystickXInput::SetDefaultRemaps() {
  for (int i = 0; i < kCodeCount; ++i) mappings_[i] = Mapping{0, 0, GetStateAlias(kFirstCode + i)};
  MapControlButton(138, JOYEVENT_MOUSEBUTTONUP, 1);
  MapControlButton(139, JOYEVENT_MOUSEBUTTONDOWN, 1);
  MapControlButton(140, JOYEVENT_MOUSEBUTTONUP, 3);
  MapControlButton(141, JOYEVENT_MOUSEBUTTONDOWN, 3);
  MapControlButton(142, JOYEVENT_MOUSEBUTTONUP, 2);
  MapControlButton(143, JOYEVENT_MOUSEBUTTONDOWN, 2);
  MapControlButton(203, JOYEVENT_MOUSEMOTION, 0);
  MapControlButton(205, JOYEVENT_MOUSEMOTION, 0);
}

void JoystickXInput::UpdateDefaults() {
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
    case 110: case 111: return 1;
    case 118: case 119: return 2;
    case 114: case 115: return 3;
    case 122: case 123: return 4;
    default: break;
  }
  if (code >= 126 && code <= 149) return 5 + (code - 126) / 2;
  return 0;
}

bool JoystickXInput::IsMouseButtonDown(int button) const {
  for (int i = 0; i < kCodeCount; ++i) {
    const Mapping& m = mappings_[i];
    if (m.type != 0 && m.button == button && m.alias >= 0 && m.alias < kAliasCount && pressed_[m.alias]) {
      return true;
    }
  }
  return false;
}
