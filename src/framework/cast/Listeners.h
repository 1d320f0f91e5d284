// The callback interfaces by which the cast engine reports events, and the numbered cue types.
#ifndef FRAMEWORK_CAST_LISTENERS_H
#define FRAMEWORK_CAST_LISTENERS_H

#include <SDL_keyboard.h>

#include "framework/core/WString.h"
#include "framework/media/CueListener.h"

class CastMember;

// Every listener below: the interfaces carry no data; every operation has an
// empty (or false) default. A sender never owns a listener it holds: the
// implementer must outlive the sender or be cleared from it first. All calls
// come on the main thread.

// A member has left its cast (told at the end of that frame).
class RemoveListener {
 public:
  virtual ~RemoveListener() = default;
  // deleteAfter: the member is deleted right after this call and must not be kept.
  virtual void Remove(CastMember* /*member*/, bool /*deleteAfter*/) {}
};

// Clicks on image, text and button members.
class ButtonListener {
 public:
  virtual ~ButtonListener() = default;
  virtual void ButtonClicked(int /*id*/, int /*button*/) {}
  virtual void OnButtonOver(int /*id*/, bool /*over*/) {}
  virtual void OnMouseUp(int /*id*/) {}
  // Hook for the listener's own click sound; no framework member calls it.
  virtual void ButtonClickSound() {}
};

// Dialog events; a dialog is named by its id.
class DialogListener {
 public:
  virtual ~DialogListener() = default;
  virtual void DialogTimesUp(int /*dialog*/) {}
  virtual void DialogButtonClicked(int /*dialog*/, int /*item*/, int /*value*/) {}
  virtual void DialogItemSet(int /*dialog*/, int /*item*/, int /*sub*/, WString /*text*/) {}
  virtual void DialogItemSet(int /*dialog*/, int /*item*/, int /*sub*/, bool /*state*/) {}
  virtual void DialogDetached(int /*dialog*/) {}
  virtual void DialogButtonClickSound() {}
};

// Keys typed into text inputs.
class KeyListener {
 public:
  virtual ~KeyListener() = default;
  // Enter was pressed in a text input; text is its content.
  virtual void OnEnterKey(CastMember* /*member*/, WString /*text*/) {}
  virtual void OnKeyDown(CastMember* /*member*/, SDLKey /*key*/, SDLMod /*modifiers*/,
                         unsigned short /*unicode*/, bool /*alphanumeric*/, WString /*text*/) {}
};

// A dialog was put into (or taken out of) a cast's top slot (top true) or modal slot.
class DialogAttachListener {
 public:
  virtual ~DialogAttachListener() = default;
  // dialog: the dialog member (its DialogServicesOf interface is the dialog's).
  virtual void DialogAttached(CastMember* /*dialog*/, int /*id*/, bool /*top*/) {}
  virtual void DialogDetached(CastMember* /*dialog*/, int /*id*/, bool /*top*/) {}
};

// Sees every input event a cast dispatches, after dispatching; taken is true
// when one of the cast's members took the event.
class InputCatcher {
 public:
  virtual ~InputCatcher() = default;
  virtual void MouseDown(int /*x*/, int /*y*/, int /*button*/, bool /*taken*/) {}
  virtual void MouseUp(int /*x*/, int /*y*/, int /*button*/, bool /*taken*/) {}
  virtual void MouseDrag(int /*x*/, int /*y*/, bool /*taken*/) {}
  virtual void MouseMove(int /*x*/, int /*y*/, bool /*taken*/) {}
  virtual void MouseHover(int /*x*/, int /*y*/, bool /*taken*/) {}
  virtual void MouseHoverEnded(int /*x*/, int /*y*/, bool /*taken*/) {}
  virtual void JoystickButtonDown(int /*x*/, int /*y*/, int /*button*/, bool /*taken*/) {}
  virtual void JoystickButtonUp(int /*x*/, int /*y*/, int /*button*/, bool /*taken*/) {}
  virtual void JoystickTriggerMove(int, int, bool /*taken*/) {}
  virtual void JoystickMove(int, int, int, int, bool /*taken*/) {}
  virtual bool KeyDown(SDLKey, SDLMod, unsigned short /*unicode*/, bool) { return false; }
  virtual bool KeyUp(SDLKey, SDLMod, unsigned short /*unicode*/, bool) { return false; }
  // No drop target took the member after a click (dragged false) or a drag;
  // someContained: a receiver at least contained the tested point.
  virtual void NoReceiverAccepts(CastMember* /*member*/, bool /*dragged*/, bool /*someContained*/) {}
};

// A drop target of drag and drop. A receiver that overrides nothing never takes a member.
class Receiver {
 public:
  virtual ~Receiver() = default;
  virtual bool ReceiverContains(int /*x*/, int /*y*/) { return false; }
  // dragged: true for a drop, false for a click.
  virtual bool ReceiverAccepts(CastMember* /*member*/, bool /*dragged*/) { return false; }
  // A member whose receiver this is has finished a timed or speed move.
  virtual void ReceiverMoveEnded(CastMember* /*member*/) {}
};

// A member is being dragged.
class DraggingListener {
 public:
  virtual ~DraggingListener() = default;
  virtual void StartDragging(CastMember* /*member*/) {}
  // refused: no receiver accepted the member (false for a click).
  virtual void EndDragging(CastMember* /*member*/, bool /*refused*/) {}
  virtual void OnDrag(CastMember* /*member*/) {}
};

// First taker of mouse moves and drags (at most one per animation manager).
class MouseMoveListener {
 public:
  virtual ~MouseMoveListener() = default;
  // Offered every queued move and drag first; true consumes the event.
  virtual bool MouseMoved(int /*x*/, int /*y*/) { return false; }
  // Offered a drag after MouseMoved returned false; true consumes it.
  virtual bool MouseDragged(int /*x*/, int /*y*/) { return false; }
};

#endif  // FRAMEWORK_CAST_LISTENERS_H
