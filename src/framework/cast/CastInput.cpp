// Which member of a cast gets each mouse, pad and key event; the dialog slots and the drop receivers.
#include <algorithm>

#include "framework/cast/Cast.h"
#include "framework/cast/CastManager.h"
#include "framework/cast/DialogServices.h"
#include "framework/cast/FrameworkServices.h"
#include "framework/cast/Listeners.h"
#include "framework/core/TickSource.h"

// Routes pointer, pad and key events to one member of a cast, and keeps the dialog slots and drop
// receivers that influence the choice. For a mouse press, a drag or track in progress comes first,
// then the dialog that owns the mouse, then the members through OfferToMembers; the input catcher
// is usually told the outcome with a flag. The slots _topDialog and _modalDialog are filled and
// emptied by AttachDialog, and _pressedDialog links a press on a dialog to its later release.
// AttachDialog and GuardPresses also stamp the times that make TakesPresses refuse presses for a
// while. Without a framework the cast counts as having input focus.
bool Cast::HasInputFocus() const {
  FrameworkServices* framework = Framework();
  return framework == nullptr || framework->HasInputFocus();
}

// A member without dialog services counts as not modeless, so it blocks the members behind it like
// a modal dialog.
bool Cast::IsModeless(CastMember* dialog) const {
  DialogServices* services = DialogServicesOf(dialog);
  return services != nullptr && services->IsModeless();
}

// The top dialog owns the mouse whatever its services say about modeless. A modeless dialog in the
// main slot gives null here, so presses and moves go through the ordinary member offer.
CastMember* Cast::MouseDialog() const {
  if (_topDialog) return _topDialog;
  return _modalDialog && !IsModeless(_modalDialog) ? _modalDialog : nullptr;
}

// The hold applies only while no dialog owns the mouse, so a modal dialog can still be pressed
// during it. The two time guards apply in both cases.
bool Cast::TakesPresses() const {
  if (_pressesHeld && !MouseDialog()) return false;
  const uint32_t now = ticks::Now();
  // A stamp of 0 means no guard is running. With a stamp of 5000, presses are refused until tick
  // 5000 + kAttachGuardMs, and that tick itself is accepted.
  const auto over = [now](uint32_t since) { return since == 0 || now >= since + kAttachGuardMs; };
  return over(_attachTime) && over(_arrivalTime);
}

void Cast::GuardPresses() {
  // A tick count of 0 would read as "never arrived".
  _arrivalTime = std::max<uint32_t>(1, ticks::Now());
}

// Only the change from held to released starts the arrival guard. Calling this with false when
// nothing was held leaves _arrivalTime alone, so repeated calls do not keep extending the refusal.
void Cast::HoldPresses(bool hold) {
  const bool released = _pressesHeld && !hold;
  _pressesHeld = hold;
  if (released) GuardPresses();
}

// The shared test for mouse presses and pad buttons. It does not ask OnPixel, unlike the tests for
// mouse and pad moves.
bool Cast::Offerable(CastMember* m, int x, int y) {
  return m->IsVisible() && m->AllowInput() && m->Contains(x, y);
}

// Judges the active dialog by its own modeless setting, whereas ModalDialogUp also answers true
// for a top dialog that reports itself modeless.
bool Cast::IsModalDialogUp() {
  CastMember* dialog = GetDialog();
  return dialog != nullptr && !IsModeless(dialog);
}

bool Cast::ModalDialogUp() { return MouseDialog() != nullptr; }

// --- mouse -----------------------------------------------------------------------------

void Cast::MouseDown(int x, int y, int button) {
  // The flag is set before the early returns, so a press swallowed by a drag, a track or a guard
  // still counts as handled, and the catcher hears nothing of it.
  _handled[kHandledMouseDown] = true;
  if (_dragMember || _trackMember) return;
  if (!TakesPresses()) return;
  _pressedDialog = nullptr;
  if (CastMember* dialog = MouseDialog()) {
    if (dialog->Contains(x, y) && dialog->OnPixel(x, y)) {
      // Recorded before the call because the dialog may leave its slot while handling the press;
      // AttachDialog then clears the pointer, and setting it afterwards would bring back a stale
      // one.
      _pressedDialog = dialog;
      dialog->MouseDown(x, y, button);
    } else if (DialogServices* services = DialogServicesOf(dialog)) {
      services->MouseDownOutsideOfDialog();
    }
    // A dialog that owns the mouse ends the press here, hit or missed, so it never falls through
    // to the members behind.
    return;
  }
  if (OfferToMembers([&](CastMember* m) { return Offerable(m, x, y); },
                     [&](CastMember* m) { return m->MouseDown(x, y, button); })) {
    if (_inputCatcher) _inputCatcher->MouseDown(x, y, button, true);
    return;
  }
  _handled[kHandledMouseDown] = false;
  if (_inputCatcher) _inputCatcher->MouseDown(x, y, button, false);
}

// The release goes to the member being dragged, else the one tracked, else a dialog on which the
// press began. A dialog that did not get the press does not get the release, for example when it
// opened while the button was down. The pointers are cleared only after the call, so the target
// can still see them during its MouseUp.
void Cast::MouseUp(int x, int y, int button) {
  _handled[kHandledMouseUp] = true;
  CastMember* target = _dragMember;
  if (!target) target = _trackMember;
  if (!target && _topDialog && _topDialog == _pressedDialog) target = _topDialog;
  if (!target && _modalDialog && _modalDialog == _pressedDialog) target = _modalDialog;
  if (target) {
    target->MouseUp(x, y, button);
    if (_inputCatcher) _inputCatcher->MouseUp(x, y, button, true);
  } else {
    _handled[kHandledMouseUp] = false;
    if (_inputCatcher) _inputCatcher->MouseUp(x, y, button, false);
  }
  _dragMember = _trackMember = _pressedDialog = nullptr;
}

void Cast::MouseDrag(int x, int y) {
  _handled[kHandledMouseDrag] = true;
  CastMember* target = _dragMember;
  if (!target) target = _trackMember;
  // Unlike the release, a drag reaches a dialog without a matching press, and a modeless dialog in
  // the main slot gets it too.
  if (!target) target = _topDialog;
  if (!target) target = _modalDialog;
  if (target) {
    target->MouseDrag(x, y);
    if (_inputCatcher) _inputCatcher->MouseDrag(x, y, true);
  } else {
    _handled[kHandledMouseDrag] = false;
    if (_inputCatcher) _inputCatcher->MouseDrag(x, y, false);
  }
}

void Cast::MouseMove(int x, int y) {
  _handled[kHandledMouseMove] = true;
  if (!HasInputFocus()) return;
  if (CastMember* dialog = MouseDialog()) {
    dialog->MouseMove(x, y, dialog->Contains(x, y));
    if (_inputCatcher) _inputCatcher->MouseMove(x, y, true);
    _mouseOverMember = nullptr;
    return;
  }
  // The first member under the pointer takes the move; it becomes the member
  // the pointer is over when it answers, and the one before is told it left.
  const auto under = [&](CastMember* m) {
    return m->GetClassMemberType() != kMemberCursor && m->AllowMouseMoves() && m->IsVisible() &&
           m->Contains(x, y) && m->OnPixel(x, y);
  };
  const auto over = [&](CastMember* m) {
    // A member already under the pointer gets no repeated move calls. A new one that answers false
    // does not become _mouseOverMember, and the previous member is not told it left.
    if (m != _mouseOverMember && m->MouseMove(x, y, true)) {
      // The remembered member may have been taken out of the cast since the last move, so Contains
      // is checked before the pointer is used.
      if (_mouseOverMember && Contains(_mouseOverMember)) _mouseOverMember->MouseMove(x, y, false);
      _mouseOverMember = m;
    }
    // True even when the member declined the move, so members further along are not offered a
    // pointer position that this one covers.
    return true;
  };
  if (OfferToMembers(under, over)) {
    if (_inputCatcher) _inputCatcher->MouseMove(x, y, true);
    return;
  }
  if (_mouseOverMember && Contains(_mouseOverMember)) _mouseOverMember->MouseMove(x, y, false);
  _handled[kHandledMouseMove] = false;
  if (_inputCatcher) _inputCatcher->MouseMove(x, y, false);
  _mouseOverMember = nullptr;
}

void Cast::MouseHover(int x, int y) {
  if (!HasInputFocus()) return;
  if (_hoverMember) {
    CastMember* previous = _hoverMember;
    // Cleared before the call, so anything the old member triggers from OnMouseHoverEnded finds no
    // hover in progress.
    _hoverMember = nullptr;
    previous->OnMouseHoverEnded();
  }
  const auto under = [&](CastMember* m) { return m->IsVisible() && m->Contains(x, y); };
  const auto hover = [&](CastMember* m) {
    _hoverMember = m;
    m->OnMouseHover(x, y);
    return true;
  };
  if (OfferToMembers(under, hover)) {
    if (_inputCatcher) _inputCatcher->MouseHover(x, y, true);
    return;
  }
  if (_inputCatcher) _inputCatcher->MouseHover(x, y, false);
}

// Returns true only when the hover goes on: the pointer moved, but the first member containing it
// is still the hovering one. Otherwise the hover member is forgotten and told. The catcher gets
// true when a different member now lies under the pointer, and false when none does or when the
// end did not come from a move.
bool Cast::MouseHoverEnded(int x, int y, bool afterMove) {
  if (!_hoverMember) {
    if (_inputCatcher) _inputCatcher->MouseHoverEnded(x, y, false);
    return false;
  }
  CastMember* hover = _hoverMember;
  if (afterMove) {
    auto it = std::find_if(_members.begin(), _members.end(),
                           [x, y](CastMember* m) { return m->Contains(x, y); });
    if (it != _members.end()) {
      if (*it == hover) return true;
      _hoverMember = nullptr;
      hover->OnMouseHoverEnded();
      if (_inputCatcher) _inputCatcher->MouseHoverEnded(x, y, true);
      return false;
    }
  }
  _hoverMember = nullptr;
  hover->OnMouseHoverEnded();
  if (_inputCatcher) _inputCatcher->MouseHoverEnded(x, y, false);
  return false;
}

// --- game pad ----------------------------------------------------------------------------

void Cast::JoystickButtonDown(int x, int y, int button) {
  _handled[kHandledPadDown] = true;
  if (OfferToMembers([&](CastMember* m) { return Offerable(m, x, y); },
                     [&](CastMember* m) { return m->JoystickButtonDown(x, y, button); })) {
    if (_inputCatcher) _inputCatcher->JoystickButtonDown(x, y, button, true);
    return;
  }
  _handled[kHandledPadDown] = false;
  if (_inputCatcher) _inputCatcher->JoystickButtonDown(x, y, button, false);
}

void Cast::JoystickButtonUp(int x, int y, int button) {
  _handled[kHandledPadUp] = true;
  if (OfferToMembers([&](CastMember* m) { return Offerable(m, x, y); },
                     [&](CastMember* m) { return m->JoystickButtonUp(x, y, button); })) {
    if (_inputCatcher) _inputCatcher->JoystickButtonUp(x, y, button, true);
    return;
  }
  _handled[kHandledPadUp] = false;
  if (_inputCatcher) _inputCatcher->JoystickButtonUp(x, y, button, false);
}

// There is no position test: visible members that allow input are candidates wherever the pointer
// is.
void Cast::JoystickTriggerMove(int x, int /*y*/, int /*value*/, int button) {
  // The members and the catcher get the pad pointer's x with the button.
  _handled[kHandledPadTrigger] = true;
  if (OfferToMembers([](CastMember* m) { return m->IsVisible() && m->AllowInput(); },
                     [&](CastMember* m) { return m->JoystickTriggerMove(x, button); })) {
    if (_inputCatcher) _inputCatcher->JoystickTriggerMove(x, button, true);
    return;
  }
  _handled[kHandledPadTrigger] = false;
  if (_inputCatcher) _inputCatcher->JoystickTriggerMove(x, button, false);
}

// Works like MouseMove with its own _padOverMember. The position x, y serves only to find the
// member; the members and the catcher receive a, b, c and the button instead.
void Cast::JoystickMove(int x, int y, int a, int b, int c, int button) {
  _handled[kHandledPadMove] = true;
  if (!HasInputFocus()) return;
  const auto under = [&](CastMember* m) {
    return m->GetClassMemberType() != kMemberCursor && m->IsVisible() && m->Contains(x, y) &&
           m->OnPixel(x, y);
  };
  const auto over = [&](CastMember* m) {
    if (m != _padOverMember && m->JoystickMove(a, b, c, button, true)) {
      if (_padOverMember && Contains(_padOverMember)) {
        _padOverMember->JoystickMove(a, b, c, button, false);
      }
      _padOverMember = m;
    }
    return true;
  };
  if (OfferToMembers(under, over)) {
    if (_inputCatcher) _inputCatcher->JoystickMove(a, b, c, button, true);
    return;
  }
  if (_padOverMember && Contains(_padOverMember)) {
    _padOverMember->JoystickMove(a, b, c, button, false);
  }
  _handled[kHandledPadMove] = false;
  if (_inputCatcher) _inputCatcher->JoystickMove(a, b, c, button, false);
  _padOverMember = nullptr;
}

// --- keys ------------------------------------------------------------------------------------

bool Cast::TakesKeys(CastMember* m) {
  return m->IsVisible() && m->AllowInput() && m->AllowKeystrokes();
}

// The result is returned rather than stored in _handled. A key that the dialog or the members
// leave goes on to the catcher, whose answer becomes the result.
bool Cast::KeyDown(SDLKey key, SDLMod modifiers, unsigned short ch, bool alphanumeric) {
  // While a modal dialog is up only the active dialog is offered the key:
  // what it leaves must not reach the members behind it.
  if (ModalDialogUp()) {
    CastMember* dialog = GetDialog();
    if (dialog && TakesKeys(dialog) && dialog->KeyDown(key, modifiers, ch, alphanumeric)) {
      return true;
    }
  } else if (OfferToMembers(&Cast::TakesKeys, [&](CastMember* m) {
               return m->KeyDown(key, modifiers, ch, alphanumeric);
             })) {
    return true;
  }
  return _inputCatcher ? _inputCatcher->KeyDown(key, modifiers, ch, alphanumeric) : false;
}

bool Cast::KeyUp(SDLKey key, SDLMod modifiers, unsigned short ch, bool alphanumeric) {
  if (ModalDialogUp()) {
    CastMember* dialog = GetDialog();
    if (dialog && TakesKeys(dialog) && dialog->KeyUp(key, modifiers, ch, alphanumeric)) {
      return true;
    }
  } else if (OfferToMembers(&Cast::TakesKeys, [&](CastMember* m) {
               return m->KeyUp(key, modifiers, ch, alphanumeric);
             })) {
    return true;
  }
  return _inputCatcher ? _inputCatcher->KeyUp(key, modifiers, ch, alphanumeric) : false;
}

// --- dialogs ------------------------------------------------------------------------------------

bool Cast::AttachDialog(CastMember* dialog, bool modeless, bool top) {
  _attachTime = 0;
  if (!dialog) {
    if (!_topDialog && !_modalDialog) return false;
  } else {
    // One top dialog at a time, and only above a main dialog. The main slot accepts a new dialog
    // when it is empty or holds a modeless one.
    if (_topDialog) return false;
    if (top && !_modalDialog) return false;
    if (!top && _modalDialog && !IsModeless(_modalDialog)) return false;
  }
  // A top dialog takes the mouse in any case, so pending input is released as for a modal one.
  if (top) modeless = false;
  if (!dialog) {
    CastMember* out;
    bool outWasTop;
    if (_topDialog) {
      out = _topDialog;
      outWasTop = true;
      _topDialog = nullptr;
      // The modal dialog beneath is announced again; pending input is
      // released whatever its setting (the detach asks as not modeless).
      dialog = _modalDialog;
    } else {
      out = _modalDialog;
      outWasTop = false;
      _modalDialog = nullptr;
    }
    // The slot and the pressed pointer are emptied before Detach and the listener run, so code
    // they call no longer finds the leaving dialog there.
    if (_pressedDialog == out) _pressedDialog = nullptr;
    if (DialogServices* services = DialogServicesOf(out)) services->Detach();
    if (_dialogAttachListener) _dialogAttachListener->DialogDetached(out, out->GetID(), outWasTop);
    top = false;
  }
  if (top) {
    _topDialog = dialog;
    if (_dialogAttachListener) _dialogAttachListener->DialogAttached(dialog, dialog->GetID(), true);
    if (DialogServices* services = DialogServicesOf(_modalDialog)) services->SetMembersDirty();
  } else {
    _modalDialog = dialog;
    // Nothing is left to attach, so _attachTime stays 0 and closing the last dialog starts no
    // attach guard.
    if (!dialog) return false;
    if (_dialogAttachListener) _dialogAttachListener->DialogAttached(dialog, dialog->GetID(), false);
  }
  // A modal dialog cuts the members off from the mouse, so a drag, track or mouse-over still open
  // is ended now; the later release or leave would not reach them in the usual way.
  if (!modeless) {
    // A pending press ends far outside.
    if (_dragMember) {
      _dragMember->MouseUp(kFarAway, kFarAway, 1);
    } else if (_trackMember) {
      _trackMember->MouseUp(kFarAway, kFarAway, 1);
    }
    _dragMember = _trackMember = nullptr;
    if (_mouseOverMember && Contains(_mouseOverMember)) {
      _mouseOverMember->MouseMove(kFarAway, kFarAway, false);
    }
    _mouseOverMember = nullptr;
  }
  // Starts the guard that TakesPresses checks, so a click meant for what was there before does not
  // land on the new dialog.
  _attachTime = ticks::Now();
  // A tick count of 0 would read as "no attach".
  if (_attachTime == 0) _attachTime = 1;
  return true;
}

// Takes a dialog out of whichever slot it holds and returns whether it held one. The active dialog
// goes through AttachDialog, whose false result for the last dialog is ignored here.
bool Cast::LeaveDialogSlot(CastMember* dialog) {
  if (!dialog) return false;
  if (dialog == GetDialog()) {
    AttachDialog(nullptr, false, false);
    return true;
  }
  if (dialog != _modalDialog) return false;
  // The main dialog beneath a top dialog: the top dialog stays active.
  _modalDialog = nullptr;
  if (_pressedDialog == dialog) _pressedDialog = nullptr;
  if (DialogServices* services = DialogServicesOf(dialog)) services->Detach();
  if (_dialogAttachListener) _dialogAttachListener->DialogDetached(dialog, dialog->GetID(), false);
  return true;
}

// Covers the dialogs among the members, not only those in the slots. The dialog attach listener is
// not called from here, and the result tells whether any dialog was found, even one without
// services.
bool Cast::ForceDialogsDispose(bool tellDetach) {
  // Collected first, because detaching may change _members and upset a loop running over it.
  std::vector<CastMember*> dialogs;
  for (CastMember* m : _members) {
    if (m->IsADialog()) dialogs.push_back(m);
  }
  for (CastMember* d : dialogs) {
    DialogServices* services = DialogServicesOf(d);
    if (!services) continue;
    if (tellDetach) services->DetachDialog();
    services->Detach();
  }
  _topDialog = _modalDialog = _pressedDialog = nullptr;
  return !dialogs.empty();
}

// --- pointers and receivers -------------------------------------------------------------------

void Cast::CancelDragging() {
  if (_dragMember) _dragMember->CancelDragging();
  _dragMember = nullptr;
}

void Cast::CancelTracking() {
  if (_trackMember) _trackMember->CancelTracking();
  _trackMember = nullptr;
}

namespace {
bool ListContains(const std::list<Receiver*>& list, Receiver* r) {
  return std::find(list.begin(), list.end(), r) != list.end();
}
void ListAdd(std::list<Receiver*>& list, Receiver* r) {
  // Null and duplicates are ignored, so a single ListRemove is enough to take an entry out.
  if (r && !ListContains(list, r)) list.push_back(r);
}
void ListRemove(std::list<Receiver*>& list, Receiver* r) {
  auto it = std::find(list.begin(), list.end(), r);
  if (it != list.end()) list.erase(it);
}
}  // namespace

void Cast::AddReceiver(Receiver* r) { ListAdd(_receivers, r); }
void Cast::RemoveReceiver(Receiver* r) { ListRemove(_receivers, r); }
bool Cast::ReceiversContains(Receiver* r) const { return ListContains(_receivers, r); }
// Restrictions live in a list of their own: a receiver can be restricted before it is added, and
// RemoveReceiver does not lift the restriction.
void Cast::SetRestrictionOn(Receiver* r) { ListAdd(_restrictedReceivers, r); }
void Cast::LiftRestrictionOn(Receiver* r) { ListRemove(_restrictedReceivers, r); }
bool Cast::RestrictedContains(Receiver* r) const { return ListContains(_restrictedReceivers, r); }

// Looks for the receiver in two passes: first those containing the member's centre, then those
// containing at least one of four inner points. A receiver under the centre therefore wins over an
// earlier one in the list that is only touched at the side. Null without a drag in progress or
// without a member, and then the catcher is not told.
Receiver* Cast::DetermineReceiverOnDrag(CastMember* member) {
  if (!_dragMember || !member) return nullptr;
  const int x = member->GetX();
  const int y = member->GetY();
  const int w = member->GetW();
  const int h = member->GetH();
  bool refused = false;
  // A snapshot: a receiver may change the list while it is asked.
  const std::list<Receiver*> receivers = _receivers;
  const int cx = x + w / 2;
  const int cy = y + h / 2;
  for (Receiver* r : receivers) {
    // The restriction is read from the live list, so one set by a receiver during the loop already
    // counts for those after it.
    if (RestrictedContains(r) || !r->ReceiverContains(cx, cy)) continue;
    if (r->ReceiverAccepts(member, true)) return r;
    // Tells the catcher that a receiver was under the member but declined, as opposed to none
    // being there.
    refused = true;
  }
  // A member at 100, 50 sized 80 by 40 has its centre at 140, 70 and its inner points at x 120 or
  // 160 and y 60 or 80. The division comes first and drops the remainder: a width of 10 gives
  // offsets 2 and 6.
  const int qx[4] = {x + w / 4, x + w / 4, x + (w / 4) * 3, x + (w / 4) * 3};
  const int qy[4] = {y + h / 4, y + (h / 4) * 3, y + h / 4, y + (h / 4) * 3};
  for (Receiver* r : receivers) {
    if (RestrictedContains(r)) continue;
    bool contains = false;
    for (int i = 0; i < 4 && !contains; ++i) contains = r->ReceiverContains(qx[i], qy[i]);
    if (!contains) continue;
    // A receiver that declined in the centre pass can be asked again here, so ReceiverAccepts may
    // run twice for one drop.
    if (r->ReceiverAccepts(member, true)) return r;
    refused = true;
  }
  if (_inputCatcher) _inputCatcher->NoReceiverAccepts(member, true, refused);
  return nullptr;
}

// A click has no drop position, so the first unrestricted receiver in list order that accepts is
// taken. The false passed to ReceiverAccepts marks the click, where a drag passes true.
Receiver* Cast::DetermineReceiverOnClick(CastMember* member) {
  const std::list<Receiver*> receivers = _receivers;
  for (Receiver* r : receivers) {
    if (RestrictedContains(r)) continue;
    if (r->ReceiverAccepts(member, false)) return r;
  }
  // The refused flag is always true for a click, even when the receiver list is empty.
  if (_inputCatcher) _inputCatcher->NoReceiverAccepts(member, false, true);
  return nullptr;
}
