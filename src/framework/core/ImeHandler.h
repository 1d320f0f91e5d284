// Input-method text entry for dialog text items: composition shown over the item, committed text appended.
#ifndef FRAMEWORK_CORE_IMEHANDLER_H
#define FRAMEWORK_CORE_IMEHANDLER_H

#include <SDL.h>

#include "framework/core/Debug.h"
#include "framework/core/WString.h"

class DialogItemServices;
class Font;
class Color;

// The one process-wide handler the event loop consults once per pass
// (ImeCheck) and before every key. It is available only when the
// input-method queue initialised; on Linux no input method exists, so it
// never is: keys pass (1), nothing is edited, checks find nothing, and typed
// text reaches text items through SDL's unicode key translation. Does not
// own the item or the font. Main thread only.
class ImeHandler : public Debug {
 public:
  // The most characters an item holds through the input method.
  static constexpr int kItemLimit = 12;

  ImeHandler();
  ~ImeHandler() override;

  // 0 when the input method consumes the key, 1 when it passes on.
  virtual int OnKeyDown(SDLKey key, SDLMod mod, Uint16 unicode);
  virtual int OnKeyUp(SDLKey key, SDLMod mod, Uint16 unicode);
  // Handles the first queued input-method event, once per loop pass.
  virtual void ImeCheck();
  // While the input method is on: opaque red; otherwise colour is left.
  void GetCaretColor(Color& colour) const;
  // 1 when editing of the item starts; 0 when busy or unavailable.
  int StartInput(DialogItemServices* item, Font* font);
  // 1 when the edit of this item ended (the composition is appended to its
  // text); 0 when unavailable or it was not being edited.
  int EndInput(DialogItemServices* item);
  // Shows the first event's composition (cut to the item's limit); -1 when
  // memory ran out, else 0.
  int MessageChange(int unused);
  void CloseIme();

  bool IsAvailable() const { return available_; }
  bool IsOn() const { return on_; }
  // The text under composition, shown over the edited item.
  const WString& GetCompositionText() const { return composition_; }
  int GetCompositionLength() const { return compositionLength_; }
  DialogItemServices* GetItem() const { return item_; }

 private:
  // Characters of text that still fit after the item's own text.
  WString FitToItem(const WString& text) const;

  DialogItemServices* item_ = nullptr;
  Font* font_ = nullptr;
  WString composition_;
  bool available_ = false;
  bool on_ = false;
  int compositionLength_ = 0;
};

#endif  // FRAMEWORK_CORE_IMEHANDLER_H
