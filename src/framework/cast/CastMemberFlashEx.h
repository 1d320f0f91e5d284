// A Flash member whose player window is listed in the process-wide Flash window registry, with the game-window and player hooks.
#ifndef FRAMEWORK_CAST_CASTMEMBERFLASHEX_H
#define FRAMEWORK_CAST_CASTMEMBERFLASHEX_H

#include <cstdint>
#include <vector>

#include "framework/cast/CastMemberFlash.h"
#include "framework/core/FlashWindows.h"

// The game window's message procedure as the hooks see it: a message, its
// wParam and lParam, and the answer.
using FlashGameWindowProc = intptr_t (*)(uint32_t message, uintptr_t wParam, intptr_t lParam);

// A CastMemberFlash that enters its player window in the list of Flash
// windows, so that the game window passes its mouse messages to the player
// under the pointer, and the player's pointer, capture and hit-test calls are
// redirected. The list is process-wide and every access holds its lock; the
// statics may be called from any thread (the hooks and the window procedure
// run on the main thread). The member owns its descriptor only.
class CastMemberFlashEx : public CastMemberFlash {
 public:
  CastMemberFlashEx(Cast* cast, int x, int y, int w, int h, int priority, SDL_PixelFormat* format);
  CastMemberFlashEx(Cast* cast, const WString& movie, int x, int y, int w, int h, int priority,
                    SDL_PixelFormat* format);
  ~CastMemberFlashEx() override;

  platform::FlashWindow GetFlashWindow() const { return GetPlayerWindow(); }
  // The text as the movie's variables (wide form), logged at level 1.
  void SetFlashVariablesFromString(const WString& text);

  // Connects the framework's window list (framework/core/FlashWindows.h) to
  // the host's message posting (harmless when called again).
  static void Init();
  // A copy of the first listed window whose rectangle strictly contains (x, y); all zero when none.
  static TFlashWndDesc CheckCursorHit(int x, int y);
  // Mouse messages 0x200..0x209 only: posted to the window under the
  // position in lParam, the position made relative to that window.
  static void PostMouseMessageFlash(uint32_t message, uintptr_t wParam, uintptr_t lParam);
  // The message unchanged to every listed window.
  static void PostMessageFlash(uint32_t message, uintptr_t wParam, uintptr_t lParam);
  static bool HasFlashMembers();
  static void UpdateBluredCursor() {}

  // The replacement of the game window's procedure: gives the Flash window
  // under the pointer its mouse messages, keeps the capture, then hands every
  // message to the previous procedure and returns its answer.
  static intptr_t GameWindowProc(uint32_t message, uintptr_t wParam, intptr_t lParam);
  // The game window's procedure now (the replacement once a member hooked it);
  // SetGameWindowProc installs one (tests and the window hook).
  static FlashGameWindowProc GetGameWindowProc();
  static void SetGameWindowProc(FlashGameWindowProc proc);
  // Hands a message to the game window's procedure now installed (0 without one).
  static intptr_t DispatchGameWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam);

  // The player's replaced functions (null until hooked), WindowFromPoint,
  // SetCursor, SetCursorPos and SetCapture.
  static void* _pOldFunc1;
  static void* _pOldFunc2;
  static void* _pOldFunc3;
  static void* _pOldFunc4;

 protected:
  void SetupWndHook(int w, int h);
  void ReleaseHooks();
  static void RegistryWindow(const TFlashWndDesc& desc);
  static void UnregistryWindow(const TFlashWndDesc& desc);

 private:
  TFlashWndDesc _desc;
  bool _registered = false;
};

#endif  // FRAMEWORK_CAST_CASTMEMBERFLASHEX_H
