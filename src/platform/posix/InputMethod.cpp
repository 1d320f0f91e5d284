// Input-method back end list of Linux: one entry that is never available.
#include "platform/InputMethod.h"

namespace platform {

namespace {
int NeverAvailable() { return 0; }
const InputMethodBackend kBackends[] = {
    {"X11", &NeverAvailable, nullptr, nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};
}  // namespace

const InputMethodBackend* BuiltInInputMethods() { return kBackends; }

}  // namespace platform
