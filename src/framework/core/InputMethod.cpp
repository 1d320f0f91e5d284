// The input-method queue and the choice of its back end.
#include "framework/core/InputMethod.h"

#include <deque>
#include <new>
#include <string>

#include "platform/InputMethod.h"

namespace {

// Keeps a first-in, first-out queue of input-method events and the one back end in use, both in a
// single State reached through S(). An Init function installs a back end and empties the queue,
// and Quit removes it and resets everything. PostEvent appends at the back; the GetCurrent
// functions look at the front without taking it, and MoveNextEvent drops it. Posting and reading
// do not check for initialisation.
struct QueuedEvent {
  int kind;
  bool hasText;
  WString text;
  int cursor;
};

struct State {
  bool initialised = false;
  platform::InputMethodBackend backend{};
  std::string suppliedName;  // the copy of a caller's name
  std::deque<QueuedEvent> events;
};

State& S() {
  static State state;
  return state;
}

// A missing install function counts as success. After a failed one, remove is called to undo what
// it may have done half-way.
int Install(const platform::InputMethodBackend& b) {
  int code = b.install != nullptr ? b.install() : 0;
  if (code != 0 && b.remove != nullptr) b.remove();
  return code;
}

}  // namespace

int InputMethod_Init() {
  State& s = S();
  if (s.initialised) return kImeAlreadyInitialised;
  const platform::InputMethodBackend* list = platform::BuiltInInputMethods();
  if (list == nullptr || list->name == nullptr) return kImeNoBackend;
  // The list ends at an entry with a null name; entries without a test are passed over. If the
  // chosen one fails to install, its code is returned and no later entry is tried.
  for (; list->name != nullptr; ++list) {
    if (list->available != nullptr && list->available() != 0) break;
  }
  if (list->name == nullptr) return kImeNoBackend;
  int code = Install(*list);
  if (code != 0) return code;
  s.backend = *list;
  s.suppliedName.clear();
  s.events.clear();
  s.initialised = true;
  return kImeOk;
}

int InputMethod_InitFromOther(const char* name, int (*available)(), int (*install)(),
                              void (*remove)(), void (*cancel)()) {
  State& s = S();
  if (s.initialised) return kImeAlreadyInitialised;
  if (available == nullptr || available() == 0) return kImeNoBackend;
  platform::InputMethodBackend b{nullptr, available, install, remove, cancel};
  int code = Install(b);
  if (code != 0) return code;
  // The back end is already installed here, so a failed copy of the name must remove it again
  // before returning.
  try {
    s.suppliedName = name != nullptr ? name : "";
  } catch (const std::bad_alloc&) {
    if (remove != nullptr) remove();
    return kImeOutOfMemory;
  }
  // Points into suppliedName, which therefore must stay unchanged while this back end is in use.
  b.name = s.suppliedName.c_str();
  s.backend = b;
  s.events.clear();
  s.initialised = true;
  return kImeOk;
}

bool InputMethod_IsInitialised() { return S().initialised; }

void InputMethod_Quit() {
  State& s = S();
  if (s.initialised && s.backend.remove != nullptr) s.backend.remove();
  s.backend = platform::InputMethodBackend{};
  s.suppliedName.clear();
  s.events.clear();
  s.initialised = false;
}

void InputMethod_ClearQueue() {
  State& s = S();
  // Emptied before cancel is called, so events that cancel might post would stay queued.
  s.events.clear();
  if (s.initialised && s.backend.cancel != nullptr) s.backend.cancel();
}

int InputMethod_PostEvent(int kind, const char16_t* text, int cursor) {
  // kImeEmpty is refused too, as it is the answer for an empty queue.
  if (kind < 0 || kind > 3) return kImeBadKind;
  QueuedEvent e{kind, false, WString(), 0};
  if (kind == kImeComposing || kind == kImeCommitted) {
    if (text == nullptr) return kImeNoText;
    try {
      e.text = text;
    } catch (const std::bad_alloc&) {
      return kImeOutOfMemory;
    }
    e.hasText = true;
    int size = static_cast<int>(e.text.size());
    // With 3 units of text, cursor 9 becomes 3 and -1 becomes 0.
    e.cursor = cursor < 0 ? 0 : (cursor > size ? size : cursor);
  }
  try {
    S().events.push_back(std::move(e));
  } catch (const std::bad_alloc&) {
    return kImeOutOfMemory;
  }
  return kImeOk;
}

int InputMethod_GetEventNumber() { return static_cast<int>(S().events.size()); }

int InputMethod_GetCurrentMessage() {
  const State& s = S();
  return s.events.empty() ? kImeEmpty : s.events.front().kind;
}

// The pointer refers to the queued event itself: it lasts until that event is dropped or the queue
// cleared. Posting more events does not move it, as a deque keeps references valid when it grows
// at the end.
const WString* InputMethod_GetCurrentEditingString() {
  const State& s = S();
  if (s.events.empty() || !s.events.front().hasText) return nullptr;
  return &s.events.front().text;
}

int InputMethod_GetCurrentCursorPosition() {
  const State& s = S();
  return s.events.empty() ? 0 : s.events.front().cursor;
}

void InputMethod_MoveNextEvent() {
  State& s = S();
  if (!s.events.empty()) s.events.pop_front();
}

const char* InputMethod_GetInputMethodName() {
  const State& s = S();
  return s.initialised ? s.backend.name : nullptr;
}
