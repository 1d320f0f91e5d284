// The process-wide list of Flash player windows and the game window's mouse hand-off to them.
#ifndef FRAMEWORK_CORE_FLASHWINDOWS_H
#define FRAMEWORK_CORE_FLASHWINDOWS_H

#include <cstdint>

// A player window handle as the host library gives it (opaque here).
using FlashWindowHandle = void*;

// One registered window: handle, then its rectangle in the game window's
// client coordinates.
struct TFlashWndDesc {
  FlashWindowHandle window = nullptr;
  int32_t x = 0, y = 0, w = 0, h = 0;
};

// The list behind the Flash members' window registry. Every access holds
// one lock, so any thread may call; in practice the main thread does.
// Without a Flash player no window is ever registered and every query finds
// nothing.
namespace flashwindows {

// Appends the descriptor unless one with the same window is listed.
void RegistryWindow(const TFlashWndDesc& desc);
// Removes the first descriptor with the same window; later ones move up.
void UnregistryWindow(const TFlashWndDesc& desc);
// A copy of the first descriptor whose rectangle holds (x, y), edges
// excluded; all zero when none.
TFlashWndDesc CheckCursorHit(int x, int y);
// Whether any window is listed.
bool HasFlashMembers();
// Only the mouse messages 0x200..0x209: posts the message to the window
// under the position packed in lParam (x low, y high, signed 16 bits), with
// the position made relative to that window.
void PostMouseMessageFlash(unsigned message, unsigned long wParam, unsigned long lParam);
// Posts the message unchanged to every listed window.
void PostMessageFlash(unsigned message, unsigned long wParam, unsigned long lParam);
// Packs a position as a mouse message carries it.
unsigned long PackPosition(int x, int y);

// Where posted messages go (the host library's window messaging); null: dropped.
using MessagePoster = void (*)(FlashWindowHandle window, unsigned message, unsigned long wParam,
                               unsigned long lParam);
void SetMessagePoster(MessagePoster poster);
// Empties the list (tests and shutdown).
void Clear();

}  // namespace flashwindows

#endif  // FRAMEWORK_CORE_FLASHWINDOWS_H
