// Turns one SDL event or pad event record into one named handler call.
#ifndef FRAMEWORK_CORE_EVENTHANDLER_H
#define FRAMEWORK_CORE_EVENTHANDLER_H

#include "framework/core/Application.h"

// Every handler is empty here; the framework's application object overrides
// them. Main thread only.
class EventHandler : public Application {
 public:
  EventHandler();
  EventHandler(const EventHandler& other);
  EventHandler& operator=(const EventHandler& other);

  // FilterEvent first (true consumes), then the dispatch table by type.
  void OnEvent(SDL_Event* event) override;

  virtual bool FilterEvent(SDL_Event* event);
  virtual void OnInputFocus();
  virtual void OnInputBlur();
  virtual void OnMouseFocus();
  virtual void OnMouseBlur();
  virtual void ResetScreenMode();
  virtual void OnMinimize();
  virtual void OnRestore();
  virtual void OnKeyDown(SDLKey sym, SDLMod mod, unsigned short unicode);
  virtual void OnKeyUp(SDLKey sym, SDLMod mod, unsigned short unicode);
  virtual void OnMouseMove(unsigned short x, unsigned short y, short xrel, short yrel, bool left,
                           bool right, bool middle, bool fromPad);
  virtual void OnLButtonDown(unsigned short x, unsigned short y);
  virtual void OnLButtonUp(unsigned short x, unsigned short y);
  virtual void OnRButtonDown(unsigned short x, unsigned short y);
  virtual void OnRButtonUp(unsigned short x, unsigned short y);
  virtual void OnMButtonDown(unsigned short x, unsigned short y);
  virtual void OnMButtonUp(unsigned short x, unsigned short y);
  virtual void OnJoyAxis(unsigned char which, unsigned char axis, short value);
  virtual void OnJoyButtonDown(unsigned char which, unsigned char button);
  virtual void OnJoyButtonUp(unsigned char which, unsigned char button);
  virtual void OnJoyHat(unsigned char which, unsigned char hat, unsigned char value);
  virtual void OnJoyBall(unsigned char which, unsigned char ball, short xrel, short yrel);
  virtual void OnJoystickMove(unsigned char pad, unsigned char type, unsigned char stick, short x,
                              short y);
  virtual void OnJoystickButtonDown(unsigned char pad, unsigned char button);
  virtual void OnJoystickButtonUp(unsigned char pad, unsigned char button);
  virtual void OnJoystickTrigger(unsigned char pad, unsigned char trigger, short value1,
                                 short value2);
  virtual void OnResize(int w, int h);
  virtual void OnExpose();
  virtual void OnUser(unsigned char type, int code, void* data1, void* data2);

  // True when the last key or mouse input came from a game pad.
  bool UsedJoystick() const { return usedPad_; }

 private:
  // Keys and mouse buttons clear UsedJoystick, every pad event sets it,
  // other events leave it.
  void NoteInputDevice(Uint8 type);
  // The events that take more than one handler call, or a look at the pad.
  void ActiveChanged(const SDL_ActiveEvent& active);
  // The input method sees a key first and may keep it.
  void KeyEvent(const SDL_KeyboardEvent& key);
  void MouseMotion(const SDL_MouseMotionEvent& motion);
  // The pad as pointer: the buttons held are those mapped on pad 0.
  void PadPointerMotion(const SDL_MouseMotionEvent& motion);
  void MouseButtonDown(Uint8 button, unsigned short x, unsigned short y);
  void MouseButtonUp(Uint8 button, unsigned short x, unsigned short y);

  bool usedPad_ = false;
};

#endif  // FRAMEWORK_CORE_EVENTHANDLER_H
