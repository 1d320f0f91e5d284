// Input-method handler without an input method: never available, never consumes.
#include "framework/core/ImeHandler.h"

ImeHandler::ImeHandler() : Debug(u"ImeHandler") {
  // No input-method back end exists here, so the queue never initialises.
  available_ = false;
}

ImeHandler::~ImeHandler() = default;

int ImeHandler::OnKeyDown(SDLKey key, SDLMod, Uint16) {
  if (item_ == nullptr || !on_) return 1;
  // Return with nothing under composition reaches the dialog.
  return (key == SDLK_RETURN && compositionLength_ == 0) ? 1 : 0;
}

int ImeHandler::OnKeyUp(SDLKey, SDLMod, Uint16) {
  return (item_ != nullptr && on_) ? 0 : 1;
}

void ImeHandler::ImeCheck() {}

int ImeHandler::StartInput(DialogItem* item, Font* font) {
  if (item_ != nullptr || !available_) return 0;
  item_ = item;
  font_ = font;
  return 1;
}

int ImeHandler::EndInput(DialogItem* item) {
  if (!available_ || item == nullptr || item != item_) return 0;
  item_ = nullptr;
  font_ = nullptr;
  compositionLength_ = 0;
  CloseIme();
  return 1;
}

int ImeHandler::MessageChange(int) {
  compositionLength_ = 0;
  return 0;
}

void ImeHandler::CloseIme() { on_ = false; }
