// The input-method back ends this system has (on Linux: none usable).
#ifndef PLATFORM_INPUTMETHOD_H
#define PLATFORM_INPUTMETHOD_H

namespace platform {

// One back end: name, availability test (nonzero when usable), install (0 or
// an error code), remove and cancel. Functions may be null except the test.
struct InputMethodBackend {
  const char* name;
  int (*available)();
  int (*install)();
  void (*remove)();
  void (*cancel)();
};

// The built-in back ends, ended by an entry whose name is null. On Linux the
// one entry reports that no input method is available: typed text reaches
// text items through SDL's unicode key translation instead.
const InputMethodBackend* BuiltInInputMethods();

}  // namespace platform

#endif  // PLATFORM_INPUTMETHOD_H
