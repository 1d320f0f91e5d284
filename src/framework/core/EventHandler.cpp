// The dispatch table from SDL event types and pad records to handler calls.
#include "framework/core/EventHandler.h"

#include "framework/core/ImeHandler.h"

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
  if (event == nullptr || FilterEvent(event)) return;
  // Pad records keep their fields where SDL's mouse records keep theirs:
  // pad = which, button at offset 2, values in xrel and yrel.
  const Uint8 pad = event->button.which;
  const Uint8 padButton = event->button.button;
  const Sint16 value1 = event->motion.xrel;
  const Sint16 value2 = event->motion.yrel;
  switch (event->type) {
    case SDL_ACTIVEEVENT: {
      const Uint8 state = event->active.state;
      const bool gain = event->active.gain != 0;
      if (state & SDL_APPMOUSEFOCUS) gain ? OnMouseFocus() : OnMouseBlur();
      if (state & SDL_APPINPUTFOCUS) gain ? OnInputFocus() : OnInputBlur();
      if (state & SDL_APPACTIVE) {
        ResetScreenMode();
        gain ? OnRestore() : OnMinimize();
      }
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      usedPad_ = false;
      const SDL_keysym& k = event->key.keysym;
      ImeHandler* ime = GetIme();
      const bool down = event->type == SDL_KEYDOWN;
      if (ime != nullptr) {
        const int pass = down ? ime->OnKeyDown(k.sym, k.mod, k.unicode) : ime->OnKeyUp(k.sym, k.mod, k.unicode);
        if (pass == 0) break;
      }
      if (down) {
        OnKeyDown(k.sym, k.mod, k.unicode);
      } else {
        OnKeyUp(k.sym, k.mod, k.unicode);
      }
      break;
    }
    case SDL_MOUSEMOTION: {
      const Uint8 s = event->motion.state;
      OnMouseMove(event->motion.x, event->motion.y, event->motion.xrel, event->motion.yrel,
                  (s & SDL_BUTTON_LMASK) != 0, (s & SDL_BUTTON_RMASK) != 0,
                  (s & SDL_BUTTON_MMASK) != 0, false);
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
      usedPad_ = false;
      MouseButtonDown(event->button.button, event->button.x, event->button.y);
      break;
    case SDL_MOUSEBUTTONUP:
      usedPad_ = false;
      MouseButtonUp(event->button.button, event->button.x, event->button.y);
      break;
    case SDL_JOYAXISMOTION:
      usedPad_ = true;
      OnJoyAxis(event->jaxis.which, event->jaxis.axis, event->jaxis.value);
      break;
    case SDL_JOYBALLMOTION:
      usedPad_ = true;
      OnJoyBall(event->jball.which, event->jball.ball, event->jball.xrel, event->jball.yrel);
      break;
    case SDL_JOYHATMOTION:
      usedPad_ = true;
      OnJoyHat(event->jhat.which, event->jhat.hat, event->jhat.value);
      break;
    case SDL_JOYBUTTONDOWN:
      usedPad_ = true;
      OnJoyButtonDown(event->jbutton.which, event->jbutton.button);
      break;
    case SDL_JOYBUTTONUP:
      usedPad_ = true;
      OnJoyButtonUp(event->jbutton.which, event->jbutton.button);
      break;
    case SDL_QUIT:
    case SDL_SYSWMEVENT:
      break;
    case SDL_VIDEORESIZE:
      OnResize(event->resize.w, event->resize.h);
      break;
    case SDL_VIDEOEXPOSE:
      OnExpose();
      break;
    case JOYEVENT_TRIGGER:
      usedPad_ = true;
      OnJoystickTrigger(pad, padButton, value1, value2);
      break;
    case JOYEVENT_BUTTONDOWN:
      usedPad_ = true;
      OnJoystickButtonDown(pad, padButton);
      break;
    case JOYEVENT_BUTTONUP:
      usedPad_ = true;
      OnJoystickButtonUp(pad, padButton);
      break;
    case JOYEVENT_LEFTSTICK:
    case JOYEVENT_RIGHTSTICK:
      usedPad_ = true;
      OnJoystickMove(pad, event->type, padButton, value1, value2);
      break;
    case JOYEVENT_MOUSEBUTTONUP:
      usedPad_ = true;
      MouseButtonUp(padButton, event->button.x, event->button.y);
      break;
    case JOYEVENT_MOUSEBUTTONDOWN:
      usedPad_ = true;
      MouseButtonDown(padButton, event->button.x, event->button.y);
      break;
    case JOYEVENT_MOUSEMOTION: {
      usedPad_ = true;
      JoystickXInput* pad0 = GetJoystick(0);
      const bool left = pad0 != nullptr && pad0->IsMouseButtonDown(SDL_BUTTON_LEFT);
      const bool right = pad0 != nullptr && pad0->IsMouseButtonDown(SDL_BUTTON_RIGHT);
      const bool middle = pad0 != nullptr && pad0->IsMouseButtonDown(SDL_BUTTON_MIDDLE);
      OnMouseMove(event->motion.x, event->motion.y, value1, value2, left, right, middle, true);
      break;
    }
    default:  // user and reserved types
      OnUser(event->type, event->user.code, event->user.data1, event->user.data2);
      break;
  }
}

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
void EventHandler::OnJoystickMove(unsigned char, unsigned char, unsigned char, short, short) {}
void EventHandler::OnJoystickButtonDown(unsigned char, unsigned char) {}
void EventHandler::OnJoystickButtonUp(unsigned char, unsigned char) {}
void EventHandler::OnJoystickTrigger(unsigned char, unsigned char, short, short) {}
void EventHandler::OnResize(int, int) {}
void EventHandler::OnExpose() {}
void EventHandler::OnUser(unsigned char, int, void*, void*) {}
