// Choice of the clipboard back end in use.
#include "platform/Clipboard.h"

namespace platform {

namespace {
Clipboard* g_override = nullptr;
Clipboard* g_x11 = nullptr;
}  // namespace

Clipboard* SystemClipboard() {
  if (g_override) return g_override;
  if (!g_x11) {
    const std::string display = SdlX11DisplayName();
    if (!display.empty()) g_x11 = X11Clipboard(display);
  }
  return g_x11 ? g_x11 : MemoryClipboard();
}

void SetClipboard(Clipboard* clipboard) { g_override = clipboard; }

}  // namespace platform
