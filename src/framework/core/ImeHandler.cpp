// Input-method handler: turns queued composition and commit events into the edited item's text.
#include "framework/core/ImeHandler.h"

#include <new>

#include "framework/core/DialogItemServices.h"
#include "framework/core/Geometry.h"
#include "framework/core/InputMethod.h"

namespace {
// The committed text waiting for the item, and whether the first check ran.
WString g_committed;
// Belongs to the process, not to a handler object, so the clearing in ImeCheck happens once
// however many handlers exist.
bool g_firstCheck = true;
}  // namespace

ImeHandler::ImeHandler() : Debug(u"ImeHandler") {
  // A queue already set up with a supplied back end is as usable as one
  // this constructor sets up.
  int result = InputMethod_Init();
  available_ = result == kImeOk || result == kImeAlreadyInitialised;
}

ImeHandler::~ImeHandler() = default;

int ImeHandler::OnKeyDown(SDLKey key, SDLMod, Uint16) {
  if (item_ == nullptr || !on_) return 1;
  // Return with nothing under composition reaches the dialog.
  return (key == SDLK_RETURN && compositionLength_ == 0) ? 1 : 0;
}

// Unlike OnKeyDown, this makes no exception for Return, so its release is consumed during an edit
// while the input method is on.
int ImeHandler::OnKeyUp(SDLKey, SDLMod, Uint16) { return (item_ != nullptr && on_) ? 0 : 1; }

void ImeHandler::GetCaretColor(Color& colour) const {
  if (on_) colour = Color(255, 0, 0, 255);
}

WString ImeHandler::FitToItem(const WString& text) const {
  int have = item_ != nullptr ? static_cast<int>(item_->GetText().size()) : 0;
  // Only the item's own text counts, not the current composition: an item holding 9 characters
  // leaves room for 3.
  int room = kItemLimit - have;
  if (room <= 0) return WString();
  return text.size() > static_cast<size_t>(room) ? text.substr(0, static_cast<size_t>(room)) : text;
}

void ImeHandler::ImeCheck() {
  if (g_firstCheck) {
    g_committed.clear();
    g_firstCheck = false;
  }
  // Without an event nothing changes, and the queue is not advanced.
  if (InputMethod_GetEventNumber() == 0) return;
  switch (InputMethod_GetCurrentMessage()) {
    case kImeOn:
      on_ = true;
      InputMethod_ClearQueue();
      g_committed.clear();
      compositionLength_ = 0;
      break;
    case kImeComposing:
      MessageChange(0);
      break;
    case kImeCommitted: {
      const WString* text = InputMethod_GetCurrentEditingString();
      if (text != nullptr) g_committed += *text;
      if (item_ != nullptr) {
        // FitToItem measures the text before the append. With 10 characters in the item, a commit
        // of 4 adds 2, and the clear below drops the rest.
        item_->SetText(item_->GetText() + FitToItem(g_committed));
        // The committed text replaces the composition; if it stayed, EndInput would append it as
        // well.
        composition_.clear();
      }
      InputMethod_ClearQueue();
      g_committed.clear();
      compositionLength_ = 0;
      break;
    }
    case kImeOff:
      on_ = false;
      break;
    default:
      break;
  }
  InputMethod_MoveNextEvent();
}

int ImeHandler::MessageChange(int) {
  const WString* text = InputMethod_GetCurrentEditingString();
  // A null result is read as empty text, so the steps below need no null test.
  const WString t = text != nullptr ? *text : WString();
  const size_t c = static_cast<size_t>(InputMethod_GetCurrentCursorPosition());
  try {
    if (c != 0) {
      composition_ = FitToItem(t.substr(0, c));
      compositionLength_ = static_cast<int>(composition_.size());
    } else {
      if (item_ != nullptr) composition_.clear();
      compositionLength_ = 0;
    }
    if (t.size() > c) {
      composition_ = FitToItem(t.substr(c));
      compositionLength_ = static_cast<int>(composition_.size());
    }
  } catch (const std::bad_alloc&) {
    compositionLength_ = 0;
    return -1;
  }
  return 0;
}

int ImeHandler::StartInput(DialogItemServices* item, Font* font) {
  // One edit runs at a time: a second call returns 0, even for the same item, until EndInput
  // releases it.
  if (item_ != nullptr || !available_ || item == nullptr) return 0;
  item_ = item;
  font_ = font;
  composition_.clear();
  compositionLength_ = 0;
  return 1;
}

int ImeHandler::EndInput(DialogItemServices* item) {
  if (!available_ || item == nullptr || item != item_) return 0;
  // Text still under composition is kept: "ab" with composition "cd" ends as "abcd". This has to
  // happen before item_ and composition_ are reset.
  item_->SetText(item_->GetText() + composition_);
  composition_.clear();
  item_ = nullptr;
  font_ = nullptr;
  compositionLength_ = 0;
  // Drops queued events and waiting text so they cannot reach the next item edited.
  InputMethod_ClearQueue();
  g_committed.clear();
  // The next edit therefore starts with keys passing through, until ImeCheck handles a kImeOn
  // event.
  CloseIme();
  return 1;
}

void ImeHandler::CloseIme() { on_ = false; }
