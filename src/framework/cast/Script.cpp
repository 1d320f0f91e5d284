// The numbered, delayed state machine on which every script is built.
#include "framework/cast/Script.h"

// The field defaults already form a pending request (state 0, delay 1, requested at 0), so the
// first tick with a nonzero time runs DoState(0).
Script::Script(GameTime* gameTime) : Debug(u"Script"), _gameTime(gameTime) {}

Script::~Script() = default;

void Script::DoState(int) {}

void Script::DoScript(uint32_t now) {
  if (_subScript) _subScript->DoScript(now);
  _lastTickTime = now;
  if (_delay <= 0) return;
  // Unsigned subtraction survives a wrap of the tick count: requested at 0xFFFFFFF0, now 0x10
  // gives 32 ms elapsed.
  if (static_cast<uint32_t>(now - _requestTime) < static_cast<uint32_t>(_delay)) return;
  // Lock and request are cleared before DoState, so a ChangeState made inside the state's work is
  // accepted and stays pending.
  _changeLock = false;
  _state = _nextState;
  _nextState = -1;
  _delay = 0;
  DoState(_state);
}

int Script::GetState() { return _state; }
int Script::GetPrevState() { return _prevState; }
int Script::GetNextState() { return _nextState; }

void Script::ChangeState(int state, int delayMs) {
  if (_changeLock) return;
  _nextState = state == -1 ? _state + 1 : state;
  // Replacing a pending request records the replaced state here, even though its work never ran.
  _prevState = _state;
  _state = _nextState;
  _delay = delayMs;
  // The request counts from the frame in which it is made, not from a fresh
  // reading of the clock.
  _requestTime = _lastTickTime;
}

void Script::ChangeState(int state) { ChangeState(state, 1); }
void Script::ChangeState() { ChangeState(_state + 1, 1); }
void Script::ChangeStateLock(bool lock) { _changeLock = lock; }
void Script::SameState(int delayMs) { ChangeState(_state, delayMs); }
void Script::SameState() { ChangeState(_state, 1); }
void Script::SetState(int state) { _state = state; }
void Script::PositionCursor() {}
void Script::UserActivity(int, int, uint32_t) {}

bool Script::KeyDown(SDLKey key, SDLMod modifiers, uint16_t unicode, bool alphanumeric) {
  // The sub-script's answer is dropped; the caller gets false either way.
  if (_subScript) _subScript->KeyDown(key, modifiers, unicode, alphanumeric);
  return false;
}

bool Script::KeyUp(SDLKey key, SDLMod modifiers, uint16_t unicode, bool alphanumeric) {
  if (_subScript) _subScript->KeyUp(key, modifiers, unicode, alphanumeric);
  return false;
}

int Script::LoadMenuResources(bool) { return 0; }

void Script::AdjustPauseTime(uint32_t ms) {
  if (_subScript) _subScript->AdjustPauseTime(ms);
  // Requested at 1000 with delay 500, a 300 ms pause moves the due time from 1500 to 1800.
  if (_delay > 0) _requestTime += ms;
}

void Script::SetSubScript(Script* sub) { _subScript = sub; }
