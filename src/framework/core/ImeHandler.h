// Input-method text entry for dialog text items; on this system no input method exists.
#ifndef FRAMEWORK_CORE_IMEHANDLER_H
#define FRAMEWORK_CORE_IMEHANDLER_H

#include <SDL.h>

#include "framework/core/Debug.h"

class DialogItem;
class Font;

// The handler the event loop consults once per pass and before every key.
// With no input method it is never available: keys pass (1), nothing is
// edited, checks do nothing. Main thread only.
class ImeHandler : public Debug {
 public:
  ImeHandler();
  ~ImeHandler() override;

  // 0 when the input method consumes the key, 1 when it passes on.
  virtual int OnKeyDown(SDLKey key, SDLMod mod, Uint16 unicode);
  virtual int OnKeyUp(SDLKey key, SDLMod mod, Uint16 unicode);
  // Handles the first queued input-method event, once per loop pass.
  virtual void ImeCheck();
  // 1 when editing of the item starts; 0 when busy or unavailable.
  int StartInput(DialogItem* item, Font* font);
  // 1 when the edit of this item ended; 0 when it was not being edited.
  int EndInput(DialogItem* item);
  int MessageChange(int unused);
  void CloseIme();

  bool IsAvailable() const { return available_; }
  bool IsOn() const { return on_; }

 private:
  DialogItem* item_ = nullptr;
  Font* font_ = nullptr;
  bool available_ = false;
  bool on_ = false;
  int compositionLength_ = 0;
};

#endif  // FRAMEWORK_CORE_IMEHANDLER_H
