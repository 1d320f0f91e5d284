// The dialog cast member's input and reports: presses, drags, releases, keys, closing values, the timer and blink states, hover, tooltips and the caret.
#include <algorithm>

#include "framework/cast/AnimationManager.h"
#include "framework/cast/Cast.h"
#include "framework/core/StringUtils.h"
#include "framework/dialogs/CastMemberDialog.h"
#include "framework/dialogs/DialogItem.h"
#include "framework/media/Sound.h"

namespace {

// The sound of a typed character.
constexpr const char16_t* kTypeClick = u"AU_TYPECLICK";

// The auto-close countdown waits this long before its first check, and
// checks again this often while it is off.
constexpr int kAutoCloseStartMs = 1000;
// One flash of the Enter item, and one half of the dimming blink.
constexpr int kFlashMs = 130;
constexpr int kDimMs = 100;
// While it fades, the dialog still highlights its buttons above this alpha.
constexpr int kHoverAlpha = 230;
// The caret changes phase this often.
constexpr uint32_t kCaretMs = 500;

// A null item is accepted here and counts as no button, so enterItem_ and escItem_ can be passed
// without a test when they are not set. IsToggle below needs a real item.
bool IsButtonKind(const DialogItem* item) {
  return item && (item->GetType() == kItemButton || item->GetType() == kItemCustomButton);
}

bool IsToggle(const DialogItem* item) {
  return item->GetType() == kItemCheckBox || item->GetType() == kItemRadio;
}

}  // namespace

// --- reports ------------------------------------------------------------------------------

void CastMemberDialog::ReportClick(DialogItem* item, int ownValue, int externalValue) {
  // Both ids are read before the first report, so nothing between the two calls depends on the
  // item. The dialog's own handler runs first; listener_ is tested only after it, so a listener
  // that handler removes is no longer called.
  const int id = GetID();
  const int itemId = item->GetID();
  DialogButtonClicked(id, itemId, ownValue);
  if (listener_) listener_->DialogButtonClicked(id, itemId, externalValue);
}

void CastMemberDialog::ReportItemSet(DialogItem* item, bool state) {
  const int id = GetID();
  DialogItemSet(id, item->GetID(), item->GetSubID(), state);
  if (listener_) listener_->DialogItemSet(id, item->GetID(), item->GetSubID(), state);
}

// The same order as for the bool form: the dialog's own handler first, then the external listener
// if there is one.
void CastMemberDialog::ReportItemSet(DialogItem* item, const WString& text) {
  const int id = GetID();
  DialogItemSet(id, item->GetID(), item->GetSubID(), text);
  if (listener_) listener_->DialogItemSet(id, item->GetID(), item->GetSubID(), text);
}

// The ids are copied before the dialog detaches, and the item is not touched afterwards. Both
// handlers therefore run on a dialog that has already been told to detach. The two values let a
// caller tell the listeners different things: a mouse click passes 0 and 0, the Enter and Esc keys
// pass 0 and 1.
void CastMemberDialog::CloseBy(DialogItem* item, int ownValue, int externalValue) {
  const int id = GetID();
  const int itemId = item->GetID();
  // Detaching forgets the external listener; it still hears the click.
  DialogListener* external = listener_;
  DetachDialog();
  DialogButtonClicked(id, itemId, ownValue);
  if (external) external->DialogButtonClicked(id, itemId, externalValue);
  pressedItem_ = nullptr;
}

// True means that the dialog may close; only a refused OK gives false. The item's id decides here,
// not its exit code, so a button that is neither OK nor Cancel closes without gathering or
// restoring anything.
bool CastMemberDialog::ProcessDialogClosing(DialogItem* item, int /*button*/) {
  if (!item) return true;
  if (item->GetID() == kDialogButtonOk) {
    // Validation comes before the loop, so a refused OK changes no saved state and reports no
    // value.
    if (!ValidateCloseDialog(kDialogButtonOk)) return false;
    for (const auto& owned : items_) {
      DialogItem* each = owned.get();
      if (IsToggle(each)) {
        // The accepted state becomes the saved one, which is what a later Cancel goes back to.
        each->SetSavedState(each->GetState());
        ReportItemSet(each, each->GetState());
      } else if (each->GetType() == kItemTextInput) {
        // Only the reported text is trimmed; the item keeps what was typed.
        ReportItemSet(each, StringUtils::Trim(each->GetText()));
      }
    }
    return true;
  }
  if (item->GetID() == kDialogButtonCancel) {
    for (const auto& owned : items_) {
      DialogItem* each = owned.get();
      // Called on every item, whatever its type; only the toggles below have a saved state to go
      // back to.
      each->ReleaseIme();
      if (IsToggle(each)) {
        each->SetState(each->GetSavedState());
        each->SetDirty();
      }
    }
    RepaintAll(nullptr);
  }
  return true;
}

// --- mouse --------------------------------------------------------------------------------

bool CastMemberDialog::MouseDown(int x, int y, int button) {
  // Presses are taken only at full scale and outside a fade. False leaves the press to the caller.
  if (RefuseMouse() || !ScaleIsFullSize() || Fading()) return false;
  draggingDialog_ = false;
  // Walks from the last item to the first, so where two items overlap the later one in the list
  // gets the press. Hidden, invisible and inactive items let it through to whatever lies beneath.
  for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
    DialogItem* item = it->get();
    if (IsHiddenControl(item) || !item->GetVisible() || item->GetInactive()) continue;
    if (!item->Contains(x, y)) continue;
    item->PlayMouseDownSound();
    switch (item->GetType()) {
      case kItemButton:
      case kItemCustomButton:
      case kItemClickableText:
        // Nothing is reported on the press. The item is only remembered, and MouseUp decides by
        // where the button is released.
        pressedItem_ = item;
        // An item in special mode is flashing in a blink, and DoState owns its frame until the
        // blink ends.
        if (!item->GetSpecialMode()) item->SwapImages(false, false);
        item->SetState(true);
        item->SetDirty();
        break;
      case kItemTextInput:
        // pressedItem_ stays unset for a text input, so the release that follows reports no click
        // for it.
        focusedInput_ = item;
        DrawCarets(true);
        RepaintAll(nullptr);
        break;
      case kItemSlider:
        pressedItem_ = item;
        item->SetSlider(x, y);
        SliderStart();
        break;
      default:
        // An item that does not take the press is treated like bare background: the dialog may
        // start a drag. The priority is stored first because the drag raises it, and FinishMouseUp
        // needs the old value.
        if (!item->Set(items_, item->GetState(), x, y)) {
          RepaintAll(nullptr);
          priorityBeforeDrag_ = GetPriority();
          draggingDialog_ = CastMember::MouseDown(x, y, button);
          return draggingDialog_;
        }
        break;
    }
    item->HideTooltip();
    RepaintAll(nullptr);
    return true;
  }
  if (exitOnAnyClick_) {
    EscKeyPressed();
    return false;
  }
  priorityBeforeDrag_ = GetPriority();
  draggingDialog_ = CastMember::MouseDown(x, y, button);
  return draggingDialog_;
}

bool CastMemberDialog::MouseDrag(int x, int y) {
  // Without a pressed item the movement belongs to a drag of the dialog itself.
  if (!pressedItem_) return CastMember::MouseDrag(x, y);
  DialogItem* item = pressedItem_;
  if (ScaleIsFullSize()) {
    if (item->GetType() == kItemSlider) {
      item->SetSlider(x, y);
    } else {
      // The pressed look follows the pointer: sliding off the item releases it visually, sliding
      // back presses it again. pressedItem_ stays the same throughout.
      item->SetState(item->Contains(x, y));
    }
  } else {
    item->SetState(false);
  }
  item->SetDirty();
  const int kind = item->GetType();
  if (kind == kItemButton || kind == kItemCustomButton || kind == kItemSlider) {
    // These kinds change only inside their own frame, so that area is enough; for the others the
    // whole dialog is repainted.
    Fr::Rectangle area(item->GetX(), item->GetY(), item->GetFrameWidth(), item->GetFrameHeight());
    RepaintAll(&area);
  } else {
    RepaintAll(nullptr);
  }
  return true;
}

bool CastMemberDialog::FinishMouseUp(int x, int y, int button) {
  // The pressed item shows its normal look again, whatever the release did.
  if (pressedItem_ && pressedItem_->GetType() != kItemSlider) pressedItem_->SetState(false);
  RepaintAll(nullptr);
  pressedItem_ = nullptr;
  // Kept in a local because the flag is cleared before the base class handles the release, while
  // the priority is put back after it.
  const bool dragged = draggingDialog_;
  draggingDialog_ = false;
  const bool taken = CastMember::MouseUp(x, y, button);
  // A drag raised the dialog; it goes back to where it stood.
  if (dragged && !IsMoving() && _highestPriorityOnDrag && GetCast()) {
    SetPriority(priorityBeforeDrag_, true);
  }
  return taken;
}

bool CastMemberDialog::MouseUp(int x, int y, int button) {
  if (RefuseMouse()) return false;
  if (DialogItem* item = pressedItem_) {
    if (item->GetType() == kItemSlider) {
      SliderStop();
      item->PlayMouseUpSound();
    } else if (!item->Contains(x, y)) {
      item->PlayMouseUpSound();
    } else {
      item->PlayMouseClickSound();
      // Clickable text never closes the dialog, it only reports. An OK refused by validation also
      // falls through to the report below, so the listeners hear that click with the mouse button
      // as value.
      if (item->GetType() != kItemClickableText && ProcessDialogClosing(item, button)) {
        // This path returns without FinishMouseUp, which otherwise resets the look of the item, so
        // it is done here.
        item->SetState(false);
        CloseBy(item, 0, 0);
        return true;
      }
      ReportClick(item, button, button);
    }
  }
  return FinishMouseUp(x, y, button);
}

bool CastMemberDialog::MouseMove(int x, int y, bool entering) {
  if (RefuseMouse()) return false;
  return CastMember::MouseMove(x, y, entering);
}

void CastMemberDialog::MouseDownOutsideOfDialog() {
  if (disposeOnOutside_ || exitOnAnyClick_) {
    EscKeyPressed();
    return;
  }
  // A blink is running in its states (a countdown waiting for its time to
  // be up gives way to the blink, which starts it again when it ends; a
  // subclass's own states beyond them are no blink).
  const int state = GetState();
  // The range test relies on the blink states being consecutive, from the first "on" to "done".
  const bool blinking = state >= DialogStateBlink1On && state <= DialogStateBlinkDone;
  if (blinking || modeless_ || Fading()) return;
  // The alpha is stored only when no blink or fade is running; otherwise a dimmed value would be
  // taken for the normal one. From 255 the dialog dims to 191, and from 40 it stops at 1 instead
  // of going negative.
  alphaBeforeBlink_ = GetAlpha();
  dimmedAlpha_ = std::max(1, alphaBeforeBlink_ - 64);
  StateNow(DialogStateBlink1On);
}

// --- keys ---------------------------------------------------------------------------------

bool CastMemberDialog::EnterKeyPressed() {
  DialogItem* item = enterItem_;
  if (!IsButtonKind(item) || !ScaleIsFullSize()) return false;
  item->PlayMouseClickSound();
  if (item->GetExit() == kExitReport) {
    ReportClick(item, 0, 1);
    return false;
  }
  if (!ProcessDialogClosing(item, 0)) return false;
  CloseBy(item, 0, 1);
  return true;
}

bool CastMemberDialog::EscKeyPressed() {
  DialogItem* item = escItem_;
  if (!IsButtonKind(item) || !ScaleIsFullSize()) return false;
  item->PlayMouseClickSound();
  // Called for its effect, such as restoring the toggles for a Cancel button; the dialog closes
  // whatever it returns.
  ProcessDialogClosing(item, 0);
  CloseBy(item, 0, 1);
  return true;
}

void CastMemberDialog::DrawCarets(bool on) {
  // At most the focused input gets a caret; every other one is switched off in the same pass.
  for (DialogItem* input : textInputs_) input->SetCaret(on && input == focusedInput_);
}

bool CastMemberDialog::KeyDown(SDLKey key, SDLMod mod, unsigned short ch, bool alphanumeric) {
  int k = key;
  // With Num Lock on, a keypad digit is turned into the plain digit key: keypad 7 becomes '7',
  // with ch 55, and so passes the alphanumeric and printable tests below.
  if ((mod & KMOD_NUM) && k >= SDLK_KP0 && k <= SDLK_KP9) {
    k = SDLK_0 + (k - SDLK_KP0);
    ch = static_cast<unsigned short>(k);
    alphanumeric = true;
  }
  if (!IsActiveDialog()) return false;
  switch (k) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return EnterKeyPressed();
    case SDLK_ESCAPE:
      return EscKeyPressed();
    case SDLK_DELETE:
    case SDLK_KP_PERIOD:
      return DelKeyPressed();
    default:
      break;
  }
  // The four arrows: up, down, right, left.
  if (k >= SDLK_UP && k <= SDLK_LEFT) return ArrowKeyPressed(static_cast<SDLKey>(k));
  DialogItem* input = focusedInput_;
  if (!input) return false;
  if (k == SDLK_TAB && textInputs_.size() >= 2) {
    auto it = std::find(textInputs_.begin(), textInputs_.end(), input);
    if (it != textInputs_.end()) ++it;
    // Past the last input the focus wraps to the first: with three inputs, Tab on the third goes
    // to the front. A focused input that is not in the list goes there too.
    focusedInput_ = it == textInputs_.end() ? textInputs_.front() : *it;
    DrawCarets(true);
    RepaintAll(nullptr);
    return true;
  }
  const bool ctrl = (mod & KMOD_CTRL) != 0;
  const bool shift = (mod & KMOD_SHIFT) != 0;
  if ((k == SDLK_c || k == SDLK_INSERT) && ctrl) return input->SetClipboardText(input->GetText());
  if ((k == SDLK_v && ctrl) || (k == SDLK_INSERT && shift)) {
    return input->InsertText(input->GetClipboardText());
  }
  if (k == SDLK_BACKSPACE) {
    WString text = input->GetText();
    if (!text.empty()) {
      text.pop_back();
      input->SetText(text);
    }
    return true;
  }
  // Stands after the clipboard keys and Backspace, so those still work in an alphanumeric-only
  // input.
  if (input->AlphaNumericOnly() && !alphanumeric) return false;
  // Printable characters only: no control codes, and not the DEL that a
  // key beyond 7 bits arrives as.
  if (ch >= 32 && ch <= 126 && static_cast<int>(input->GetText().size()) < input->GetMaxChars()) {
    WChar c = static_cast<WChar>(ch);
    if (input->GetUppercaseOnly() && c >= u'a' && c <= u'z') c = static_cast<WChar>(c - 32);
    input->SetText(input->GetText() + c);
    Sound::Play(kTypeClick, nullptr, -1, 1);
  }
  return true;
}

// --- timer and blink states ---------------------------------------------------------------

void CastMemberDialog::StateNow(int state) {
  // Records the state and runs it in the same call instead of waiting for the timer. Chains of
  // such calls end where DoState sets a state with a delay.
  ChangeState(state, 0);
  DoState(state);
}

void CastMemberDialog::DoState(int state) {
  DialogItem* enter = enterItem_;
  // The flash of the Enter item: the highlight frame of a button, else the
  // item disappears for the "on" phase.
  const auto flash = [enter](bool on) {
    if (enter->GetType() == kItemButton) {
      enter->SwapImages(on, true);
    } else {
      enter->SetVisible(!on);
    }
  };
  switch (state) {
    case DialogStateNew:
      ChangeState(DialogStateCountdown, kAutoCloseStartMs);
      break;
    case DialogStateCountdown:
      if (autoClose_ > kAutoCloseStartMs) {
        // The first second has already passed in the new state: an auto-close of 5000 waits 1000
        // there and 4000 here. Values from 1 to 1000 are up at once, and 0 or less keeps checking.
        // After a blink the countdown starts again here, without that first second.
        ChangeState(DialogStateTimesUp, autoClose_ - kAutoCloseStartMs);
      } else if (autoClose_ >= 1) {
        StateNow(DialogStateTimesUp);
      } else {
        ChangeState(DialogStateCountdown, kAutoCloseCheckMs);
      }
      break;
    case DialogStateTimesUp:
      // A dialog closed meanwhile has no time to run out; the countdown
      // checks again, so that a later Show starts it anew.
      if (IsAttached() && !detaching_) {
        const int id = GetID();
        // Both handlers are told before detaching, because detaching forgets the external
        // listener.
        DialogTimesUp(id);
        if (listener_) listener_->DialogTimesUp(id);
        DetachDialog();
      }
      ChangeState(DialogStateCountdown, kAutoCloseCheckMs);
      break;
    case DialogStateBlink1On:
      if (enter) {
        // Special mode keeps Animate from changing the frame by hover during the flashes. They
        // start at 0, 260 and 520 ms and the last one ends at 650 ms.
        enter->SetSpecialMode(true);
        flash(true);
        ChangeState(DialogStateBlink1Off, kFlashMs);
      } else {
        // Without an Enter item the whole dialog dims for 100 ms and brightens for another 100 ms,
        // then the blink is done.
        FadeOut(dimmedAlpha_, kDimMs, nullptr);
        ChangeState(DialogStateBlink1Off, kDimMs);
      }
      break;
    case DialogStateBlink1Off:
      if (enter) {
        flash(false);
        ChangeState(DialogStateBlink2On, kFlashMs);
      } else {
        FadeIn(alphaBeforeBlink_, kDimMs, nullptr);
        ChangeState(DialogStateBlinkDone, kDimMs);
      }
      break;
    case DialogStateBlink2On:
    case DialogStateBlink2Off:
    case DialogStateBlink3On:
      // On, off, on: each leads to the next state.
      if (enter) {
        flash(state != DialogStateBlink2Off);
        // Adding 1 needs these states to be consecutive and in this order.
        ChangeState(state + 1, kFlashMs);
      } else {
        StateNow(DialogStateBlinkDone);
      }
      break;
    case DialogStateBlink3Off:
      if (enter) {
        flash(false);
        enter->SetSpecialMode(false);
      }
      StateNow(DialogStateBlinkDone);
      break;
    case DialogStateBlinkDone:
      StateNow(DialogStateCountdown);
      break;
    default:
      break;
  }
}

// --- the frame ----------------------------------------------------------------------------

void CastMemberDialog::Animate(uint32_t frameTime) {
  Cast* cast = GetCast();
  // The move waits until the dialog has a cast, and the flag is cleared first so that it is tried
  // only once.
  if (cast && moveOnShowPending_) {
    moveOnShowPending_ = false;
    if (moveOnShow_.x != 0 || (moveOnShow_.y != 0 && moveOnShowMs_ > 0)) {
      MoveTo(GetX() + moveOnShow_.x, GetY() + moveOnShow_.y,
             static_cast<uint32_t>(moveOnShowMs_), false, 10.0f);
    }
  }
  // The cast gives null for a manager of another kind, and then hover and tooltips are skipped.
  auto* manager = dynamic_cast<AnimationManager*>(manager_);
  if (cast && manager && !cast->GetDragMember() && !cast->GetTrackMember()) {
    bool changed = false;
    if (!pressedItem_ && !RefuseMouse() && (!Fading() || GetAlpha() > kHoverAlpha)) {
      // The pointer is read each frame instead of on mouse events, so an item that moves under a
      // resting pointer is highlighted too.
      const int mx = manager->GetLastMouseX();
      const int my = manager->GetLastMouseY();
      for (const auto& owned : items_) {
        DialogItem* item = owned.get();
        const bool over = item->Contains(mx, my);
        if (IsButtonKind(item) && !item->GetSpecialMode()) {
          // Inactive buttons change look silently (SwapImages knows).
          if (item->SwapImages(over, false)) changed = true;
        }
        if (over && !detaching_ && item->GetTooltipCfg()) {
          item->ShowTooltip(mx, my);
        } else if (!over) {
          item->HideTooltip();
        }
      }
    } else if (RefuseMouse()) {
      if (!pressedItem_) {
        for (const auto& owned : items_) {
          DialogItem* item = owned.get();
          if (!item->GetSpecialMode() && item->SwapImages(false, false)) changed = true;
        }
      } else if (pressedItem_->GetState()) {
        // The test of the state makes this happen once, not as a repaint in every frame while the
        // mouse is refused.
        pressedItem_->SetState(false);
        pressedItem_->SetDirty();
        changed = true;
      }
    }
    if (changed) RepaintAll(nullptr);
  }
  if (cast && focusedInput_) {
    Repaint();
    if (frameTime - caretTime_ > kCaretMs) {
      caretTime_ = frameTime;
      // The phase is drawn and then flipped, so the caret is on and off for a little over 500 ms
      // each.
      DrawCarets(caretPhase_);
      caretPhase_ = !caretPhase_;
    }
  }
  CastMember::Animate(frameTime);
}
