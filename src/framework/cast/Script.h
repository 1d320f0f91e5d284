// The numbered, delayed state machine on which every script is built.
#ifndef FRAMEWORK_CAST_SCRIPT_H
#define FRAMEWORK_CAST_SCRIPT_H

#include <SDL_keyboard.h>

#include <cstdint>

#include "framework/core/Debug.h"

class GameTime;

// A script is ticked once per frame (DoScript) by the animation manager it is
// set on, with that manager's frame time. Every change of state is a request:
// ChangeState makes the new number current at once, and its work (DoState)
// runs once, on the first frame whose time is at least the delay past the
// frame of the request. A later request replaces a pending one; a delay of 0
// or less cancels it. Main thread only.
class Script : public Debug {
 public:
  // The clock is not owned and may be null.
  explicit Script(GameTime* gameTime);
  ~Script() override;

  // The state's work; derived scripts switch on the number. Empty here.
  virtual void DoState(int state);
  // The per-frame tick with the frame time in ms.
  virtual void DoScript(uint32_t now);
  virtual int GetState();
  virtual int GetPrevState();
  virtual int GetNextState();
  // Requests state (-1 = current + 1) after delayMs; ignored while locked.
  virtual void ChangeState(int state, int delayMs);
  virtual void ChangeState(int state);  // delay 1 ms
  virtual void ChangeState();           // current + 1, delay 1 ms
  // While set, every change request is ignored; the tick clears it just
  // before the pending state's work runs.
  virtual void ChangeStateLock(bool lock);
  virtual void SameState(int delayMs);  // the current state's work runs again
  virtual void SameState();
  // Overwrites the current number only; a pending request stays pending.
  virtual void SetState(int state);
  // Called around a window/full-screen switch; empty here.
  virtual void PositionCursor();
  // Told after every dispatched mouse or pad event; empty here.
  virtual void UserActivity(int x, int y, uint32_t ticks);
  // Keys no cast member took: handed to the sub-script, then false.
  virtual bool KeyDown(SDLKey key, SDLMod modifiers, uint16_t unicode, bool alphanumeric);
  virtual bool KeyUp(SDLKey key, SDLMod modifiers, uint16_t unicode, bool alphanumeric);
  // Loads the menu resources; the base loads nothing and returns 0.
  virtual int LoadMenuResources(bool threaded);
  // A pause of ms has ended: a pending request counts from ms later (the
  // sub-script first).
  virtual void AdjustPauseTime(uint32_t ms);
  // An optional script ticked before this one; not owned; null clears it.
  virtual void SetSubScript(Script* sub);

  GameTime* GetGameTime() const { return _gameTime; }
  Script* GetSubScript() const { return _subScript; }
  int GetDelay() const { return _delay; }

 private:
  int _state = 0;
  int _nextState = 0;
  int _prevState = 0;
  int _delay = 1;
  uint32_t _requestTime = 0;
  uint32_t _lastTickTime = 0;
  GameTime* _gameTime = nullptr;
  bool _changeLock = false;
  Script* _subScript = nullptr;
};

#endif  // FRAMEWORK_CAST_SCRIPT_H
