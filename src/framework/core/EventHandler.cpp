// The dispatch table from SDL event types and pad records to handler calls.
#include "framework/core/EventHandler.h"

#include "framework/core/ImeHandler.h"

// Routes each SDL event or pad record through a filter, a note of the input device and a switch on
// its type, which ends in at most a few virtual handler calls. OnEvent is the entry point; the
// simple types go straight to a handler, while focus changes, keys and pointer input pass through
// a private helper that splits or enriches them first. The one piece of state is usedPad_, updated
// before the dispatch, so a handler that asks UsedJoystick already gets the answer for the event
// in hand. The default handlers at the end do nothing, so a derived class overrides only what it
// needs.
EventHandler::EventHandler() : Application() { usedPad_ = false; }

EventHandler::EventHandler(const EventHandler& other) : Application(other), usedPad_(other.usedPad_) {}

EventHandler& EventHandler::operator=(const EventHandler& other) {
  if (this != &other) {
    Application::operator=(other);
    usedPad_ = other.usedPad_;
  }
  return *this;
}

// Other buttons (the wheel's among them) have no handler.
void EventHandler::MouseButtonDown(Uint8 button, unsigned short x, unsigned short y) {
  if (button == SDL_BUTTON_LEFT) OnLButtonDown(x, y);
  if (button == SDL_BUTTON_MIDDLE) OnMButtonDown(x, y);
  if (button == SDL_BUTTON_RIGHT) OnRButtonDown(x, y);
}

void EventHandler::MouseButtonUp(Uint8 button, unsigned short x, unsigned short y) {
  if (button == SDL_BUTTON_LEFT) OnLButtonUp(x, y);
  if (button == SDL_BUTTON_MIDDLE) OnMButtonUp(x, y);
  if (button == SDL_BUTTON_RIGHT) OnRButtonUp(x, y);
}

void EventHandler::OnEvent(SDL_Event* event) {
  // A consumed event stops here, before the device is noted, so it leaves UsedJoystick as it was.
  if (event == nullptr || FilterEvent(event)) return;
  NoteInputDevice(event->type);
  // Pad records keep their fields where SDL's mouse records keep theirs:
  // pad = which, button at offset 2, values in xrel and yrel.
  const Uint8 pad = event->button.which;
  // These reads come before the type is known, so the four values mean something only in the pad
  // cases below; the SDL cases read their own union member.
  const Uint8 padButton = event->button.button;
  const Sint16 value1 = event->motion.xrel;
  const Sint16 value2 = event->motion.yrel;
  const SDL_MouseButtonEvent& b = event->button;
  switch (event->type) {
    case SDL_ACTIVEEVENT:
      return ActiveChanged(event->active);
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      return KeyEvent(event->key);
    case SDL_MOUSEMOTION:
      return MouseMotion(event->motion);
    case SDL_MOUSEBUTTONDOWN:
      return MouseButtonDown(b.button, b.x, b.y);
    case SDL_MOUSEBUTTONUP:
      return MouseButtonUp(b.button, b.x, b.y);
    case SDL_JOYAXISMOTION:
      return OnJoyAxis(event->jaxis.which, event->jaxis.axis, event->jaxis.value);
    case SDL_JOYBALLMOTION:
      return OnJoyBall(event->jball.which, event->jball.ball, event->jball.xrel, event->jball.yrel);
    case SDL_JOYHATMOTION:
      return OnJoyHat(event->jhat.which, event->jhat.hat, event->jhat.value);
    case SDL_JOYBUTTONDOWN:
      return OnJoyButtonDown(event->jbutton.which, event->jbutton.button);
    case SDL_JOYBUTTONUP:
      return OnJoyButtonUp(event->jbutton.which, event->jbutton.button);
    // No handler is called for these two, so FilterEvent is the only hook here that sees them.
    case SDL_QUIT:
    case SDL_SYSWMEVENT:
      return;
    case SDL_VIDEORESIZE:
      return OnResize(event->resize.w, event->resize.h);
    case SDL_VIDEOEXPOSE:
      return OnExpose();
    // The JOYEVENT values share this switch with SDL's types, so they must differ from them and
    // fit the Uint8 type field.
    case JOYEVENT_TRIGGER:
      return OnJoystickTrigger(pad, padButton, value1, value2);
    case JOYEVENT_BUTTONDOWN:
      return OnJoystickButtonDown(pad, padButton);
    case JOYEVENT_BUTTONUP:
      return OnJoystickButtonUp(pad, padButton);
    // Both sticks share one handler, which tells them apart by the event type passed along.
    case JOYEVENT_LEFTSTICK:
    case JOYEVENT_RIGHTSTICK:
      return OnJoystickMove(pad, event->type, padButton, value1, value2);
    case JOYEVENT_MOUSEBUTTONUP:
      // Pad buttons acting as mouse buttons reach the same handlers as real ones; only
      // UsedJoystick, by now true, tells the difference.
      return MouseButtonUp(padButton, b.x, b.y);
    case JOYEVENT_MOUSEBUTTONDOWN:
      return MouseButtonDown(padButton, b.x, b.y);
    case JOYEVENT_MOUSEMOTION:
      return PadPointerMotion(event->motion);
    default:  // user and reserved types
      return OnUser(event->type, event->user.code, event->user.data1, event->user.data2);
  }
}

void EventHandler::NoteInputDevice(Uint8 type) {
  switch (type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      usedPad_ = false;
      return;
    case SDL_JOYAXISMOTION:
    case SDL_JOYBALLMOTION:
    case SDL_JOYHATMOTION:
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP:
    case JOYEVENT_TRIGGER:
    case JOYEVENT_BUTTONDOWN:
    case JOYEVENT_BUTTONUP:
    case JOYEVENT_LEFTSTICK:
    case JOYEVENT_RIGHTSTICK:
    case JOYEVENT_MOUSEBUTTONUP:
    case JOYEVENT_MOUSEBUTTONDOWN:
    case JOYEVENT_MOUSEMOTION:
      usedPad_ = true;
      return;
    // Real mouse motion lands here too: after pad input, moving the mouse keeps usedPad_ true
    // until a key or mouse button event arrives.
    default:
      return;
  }
}

void EventHandler::ActiveChanged(const SDL_ActiveEvent& active) {
  const bool gain = active.gain != 0;
  // The state is a bit mask with one gain flag for all its bits, so the tests are independent.
  // Mouse and input focus lost together (both bits, gain 0) call OnMouseBlur, then OnInputBlur.
  if (active.state & SDL_APPMOUSEFOCUS) gain ? OnMouseFocus() : OnMouseBlur();
  if (active.state & SDL_APPINPUTFOCUS) gain ? OnInputFocus() : OnInputBlur();
  if (active.state & SDL_APPACTIVE) {
    // Runs for minimizing as well as restoring, and before either handler.
    ResetScreenMode();
    gain ? OnRestore() : OnMinimize();
  }
}

void EventHandler::KeyEvent(const SDL_KeyboardEvent& key) {
  const SDL_keysym& k = key.keysym;
  const bool down = key.type == SDL_KEYDOWN;
  if (ImeHandler* ime = GetIme()) {
    const int pass =
        down ? ime->OnKeyDown(k.sym, k.mod, k.unicode) : ime->OnKeyUp(k.sym, k.mod, k.unicode);
    // Zero means the input method kept the key; any other result lets it through. Press and
    // release are asked separately, so keeping one does not hold back the other.
    if (pass == 0) return;
  }
  if (down) {
    OnKeyDown(k.sym, k.mod, k.unicode);
  } else {
    OnKeyUp(k.sym, k.mod, k.unicode);
  }
}

void EventHandler::MouseMotion(const SDL_MouseMotionEvent& motion) {
  const Uint8 s = motion.state;
  // The handler takes left, right, middle, not SDL's button order of left, middle, right; swapped
  // arguments would still compile, as all are bool.
  OnMouseMove(motion.x, motion.y, motion.xrel, motion.yrel, (s & SDL_BUTTON_LMASK) != 0,
              (s & SDL_BUTTON_RMASK) != 0, (s & SDL_BUTTON_MMASK) != 0, false);
}

void EventHandler::PadPointerMotion(const SDL_MouseMotionEvent& motion) {
  // Pad 0 is asked whichever pad sent the record. Without a pad 0 the move is still reported, with
  // no button held.
  JoystickXInput* pad0 = GetJoystick(0);
  const bool left = pad0 != nullptr && pad0->IsMouseButtonDown(SDL_BUTTON_LEFT);
  const bool right = pad0 != nullptr && pad0->IsMouseButtonDown(SDL_BUTTON_RIGHT);
  const bool middle = pad0 != nullptr && pad0->IsMouseButtonDown(SDL_BUTTON_MIDDLE);
  OnMouseMove(motion.x, motion.y, motion.xrel, motion.yrel, left, right, middle, true);
}

// False lets every event go on to the dispatch.
bool EventHandler::FilterEvent(SDL_Event*) { return false; }
void EventHandler::OnInputFocus() {}
void EventHandler::OnInputBlur() {}
void EventHandler::OnMouseFocus() {}
void EventHandler::OnMouseBlur() {}
void EventHandler::ResetScreenMode() {}
void EventHandler::OnMinimize() {}
void EventHandler::OnRestore() {}
void EventHandler::OnKeyDown(SDLKey, SDLMod, unsigned short) {}
void EventHandler::OnKeyUp(SDLKey, SDLMod, unsigned short) {}
void EventHandler::OnMouseMove(unsigned short, unsigned short, short, short, bool, bool, bool, bool) {}
void EventHandler::OnLButtonDown(unsigned short, unsigned short) {}
void EventHandler::OnLButtonUp(unsigned short, unsigned short) {}
void EventHandler::OnRButtonDown(unsigned short, unsigned short) {}
void EventHandler::OnRButtonUp(unsigned short, unsigned short) {}
void EventHandler::OnMButtonDown(unsigned short, unsigned short) {}
void EventHandler::OnMButtonUp(unsigned short, unsigned short) {}
void EventHandler::OnJoyAxis(unsigned char, unsigned char, short) {}
void EventHandler::OnJoyButtonDown(unsigned char, unsigned char) {}
void EventHandler::OnJoyButtonUp(unsigned char, unsigned char) {}
void EventHandler::OnJoyHat(unsigned char, unsigned char, unsigned char) {}
void EventHandler::OnJoyBall(unsigned char, unsigned char, short, short) {}
// The second argument is the event type, JOYEVENT_LEFTSTICK or JOYEVENT_RIGHTSTICK; the third is
// the record's button byte.
void EventHandler::OnJoystickMove(unsigned char, unsigned char, unsigned char, short, short) {}
void EventHandler::OnJoystickButtonDown(unsigned char, unsigned char) {}
void EventHandler::OnJoystickButtonUp(unsigned char, unsigned char) {}
void EventHandler::OnJoystickTrigger(unsigned char, unsigned char, short, short) {}
void EventHandler::OnResize(int, int) {}
void EventHandler::OnExpose() {}
void EventHandler::OnUser(unsigned char, int, void*, void*) {}
