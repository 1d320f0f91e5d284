// The input-method event queue: composition and commit events waiting for the handler.
#ifndef FRAMEWORK_CORE_INPUTMETHOD_H
#define FRAMEWORK_CORE_INPUTMETHOD_H

#include "framework/core/WString.h"

namespace platform {
struct InputMethodBackend;
}

// Event kinds; InputMethod_GetCurrentMessage answers kImeEmpty on an empty queue.
enum InputMethodEvent {
  kImeOn = 0,         // the input method was switched on
  kImeComposing = 1,  // the composition text changed
  kImeCommitted = 2,  // text was committed
  kImeOff = 3,        // the input method was switched off
  kImeEmpty = 4,
};

// Result codes.
enum InputMethodResult {
  kImeOk = 0,
  kImeAlreadyInitialised = 1,
  kImeOutOfMemory = 2,
  kImeNoText = 3,
  kImeBadKind = 4,
  kImeNoBackend = 8,
};

// Takes the first built-in back end whose test answers nonzero.
int InputMethod_Init();
// The same with a back end the caller describes (its name is copied).
int InputMethod_InitFromOther(const char* name, int (*available)(), int (*install)(),
                              void (*remove)(), void (*cancel)());
bool InputMethod_IsInitialised();
void InputMethod_Quit();
void InputMethod_ClearQueue();
// Appends an event. The cursor counts characters (16-bit units) of text
// before it, not bytes; it is kept within the text.
int InputMethod_PostEvent(int kind, const char16_t* text, int cursor);
int InputMethod_GetEventNumber();
int InputMethod_GetCurrentMessage();
// The first event's text; null when the queue is empty or the event has none.
const WString* InputMethod_GetCurrentEditingString();
int InputMethod_GetCurrentCursorPosition();
void InputMethod_MoveNextEvent();
// The back end's name; null before initialisation.
const char* InputMethod_GetInputMethodName();

// Main thread only, like the window procedure that feeds it.

#endif  // FRAMEWORK_CORE_INPUTMETHOD_H
