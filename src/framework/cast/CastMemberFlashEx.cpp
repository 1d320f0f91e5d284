// The Flash window registry, the game-window procedure that feeds it and the player's redirected functions.
#include "framework/cast/CastMemberFlashEx.h"


#include "framework/cast/FlashPlayer.h"
#include "framework/core/Debug.h"
#include "framework/core/FlashPlayerControl.h"

// Steers the game window's mouse input to the player window under the pointer and redirects four
// user32 functions for the player. Each member with a player window enters its place in a shared
// list, which GameWindowProc and the WindowFromPoint replacement search through CheckCursorHit.
// The window procedures, the last mouse position and the saved functions are shared by all
// members, so destroying one member removes just its list entry. Init gives the list the function
// it posts messages with.
void* CastMemberFlashEx::_pOldFunc1 = nullptr;
void* CastMemberFlashEx::_pOldFunc2 = nullptr;
void* CastMemberFlashEx::_pOldFunc3 = nullptr;
void* CastMemberFlashEx::_pOldFunc4 = nullptr;

namespace {

constexpr int kEntryHookFunc = 14;

platform::FlashWindow Handle(FlashWindowHandle w) { return reinterpret_cast<platform::FlashWindow>(w); }
FlashWindowHandle Opaque(platform::FlashWindow w) { return reinterpret_cast<FlashWindowHandle>(w); }

void PostThroughHost(FlashWindowHandle window, unsigned message, unsigned long wParam,
                     unsigned long lParam) {
  platform::Flash().PostMessage(Handle(window), message, wParam, static_cast<intptr_t>(lParam));
}

FlashGameWindowProc currentProc = nullptr;
FlashGameWindowProc previousProc = nullptr;
// Messages other than mouse messages carry no position, so GameWindowProc looks up the last one
// seen. Until the first mouse message this is the point (0, 0).
uintptr_t lastMousePosition = 0;

bool IsMouseMessage(uint32_t message) {
  return message >= platform::kWmMouseMove && message <= platform::kWmMouseLast;
}

// x from the low 16 bits, y from the high 16 bits, both signed.
void Unpack(uintptr_t lParam, int* x, int* y) {
  *x = static_cast<int16_t>(lParam & 0xFFFF);
  *y = static_cast<int16_t>((lParam >> 16) & 0xFFFF);
}

// Turns client coordinates into a position inside the player window, packed as lParam. With the
// window at (100, 50), the point (110, 70) becomes (10, 20), or 0x0014000A. Masking x keeps a
// negative value out of the y half.
intptr_t Relative(const TFlashWndDesc& d, int x, int y) {
  const uint32_t packed = (static_cast<uint32_t>(y - d.y) << 16) |
                          (static_cast<uint32_t>(x - d.x) & 0xFFFFu);
  return static_cast<intptr_t>(packed);
}

// --- the player's replaced functions -----------------------------------------------------

platform::FlashWindow HookWindowFromPoint(int screenX, int screenY) {
  // The player asks in screen coordinates, but the list is kept in the game window's client
  // coordinates. Where no listed window is hit, the saved function gets the original point, or the
  // answer is 0 if none was saved.
  int x = screenX, y = screenY;
  platform::Flash().ScreenToClient(flashplayer::GameWindow(), &x, &y);
  const TFlashWndDesc d = CastMemberFlashEx::CheckCursorHit(x, y);
  if (d.window != nullptr) return Handle(d.window);
  auto old = reinterpret_cast<platform::FlashWindowFromPointFn>(CastMemberFlashEx::_pOldFunc1);
  return old ? old(screenX, screenY) : 0;
}

// The system pointer stays hidden: the game draws its own cursor.
uintptr_t HookSetCursor(uintptr_t cursor) {
  // Whatever cursor is asked for, the saved function receives 0. The caller gets its own cursor
  // back, not that function's result.
  auto old = reinterpret_cast<platform::FlashSetCursorFn>(CastMemberFlashEx::_pOldFunc2);
  if (old) old(0);
  return cursor;
}

int HookSetCursorPos(int x, int y) {
  auto old = reinterpret_cast<platform::FlashSetCursorPosFn>(CastMemberFlashEx::_pOldFunc3);
  return old ? old(x, y) : 0;
}

platform::FlashWindow HookSetCapture(platform::FlashWindow window) {
  auto old = reinterpret_cast<platform::FlashSetCaptureFn>(CastMemberFlashEx::_pOldFunc4);
  return old ? old(window) : 0;
}

}  // namespace

CastMemberFlashEx::CastMemberFlashEx(Cast* cast, int x, int y, int w, int h, int priority,
                                     SDL_PixelFormat* format)
    : CastMemberFlash(cast, x, y, w, h, priority, format) {
  _desc = TFlashWndDesc{nullptr, x, y, w, h};
  // Runs after the base constructor because it reads the player window and position set up there,
  // and it fills _desc anew.
  SetupWndHook(w, h);
}

CastMemberFlashEx::CastMemberFlashEx(Cast* cast, const WString& movie, int x, int y, int w, int h,
                                     int priority, SDL_PixelFormat* format)
    : CastMemberFlash(cast, movie, x, y, w, h, priority, format) {
  _desc = TFlashWndDesc{nullptr, x, y, w, h};
  SetupWndHook(w, h);
}

// This runs before the base destructor destroys the player window, so the list does not keep the
// handle of a window that is gone.
CastMemberFlashEx::~CastMemberFlashEx() { ReleaseHooks(); }

void CastMemberFlashEx::SetupWndHook(int w, int h) {
  // Only the first member installs the procedure. Without the test a second one would save
  // GameWindowProc as its own predecessor, and it would call itself without end.
  if (currentProc != &CastMemberFlashEx::GameWindowProc) {
    previousProc = currentProc;
    currentProc = &CastMemberFlashEx::GameWindowProc;
  }
  _desc = TFlashWndDesc{Opaque(GetPlayerWindow()), GetX(), GetY(), w, h};
  // A member without a player window is not listed: nothing could take its input.
  if (_desc.window != nullptr) {
    RegistryWindow(_desc);
    _registered = true;
  }
  if (!flashbinding::HasEntry(kEntryHookFunc)) return;
  struct Hook {
    const char* name;
    void** slot;
    void* replacement;
  };
  const Hook hooks[] = {
      {"WindowFromPoint", &_pOldFunc1, reinterpret_cast<void*>(&HookWindowFromPoint)},
      {"SetCursor", &_pOldFunc2, reinterpret_cast<void*>(&HookSetCursor)},
      {"SetCursorPos", &_pOldFunc3, reinterpret_cast<void*>(&HookSetCursorPos)},
      {"SetCapture", &_pOldFunc4, reinterpret_cast<void*>(&HookSetCapture)},
  };
  for (const Hook& hook : hooks) {
    // A function already redirected is left alone, so a replacement cannot be saved as the
    // function it replaces. A slot stays null when hooking fails, and the next member tries again.
    if (*hook.slot != nullptr) continue;
    void* replaced = nullptr;
    if (platform::Flash().FPC_Internal_HookFunc("user32.dll", hook.name, &replaced,
                                                hook.replacement))
      *hook.slot = replaced;
  }
}

void CastMemberFlashEx::ReleaseHooks() {
  // The flag is set only for listed members and cleared here, so a repeated call does nothing. The
  // window procedure and the redirected functions stay in place for other members.
  if (!_registered) return;
  UnregistryWindow(_desc);
  _registered = false;
}

void CastMemberFlashEx::SetFlashVariablesFromString(const WString& text) {
  Debug log;
  // The text is sent as it is, so the caller must already have joined and encoded the variables.
  if (flashplayer::SendWideText(GetPlayerWindow(), platform::kFpcmPutFlashVarsW, text))
    log.DebugVar2(LogInfo, u"Parameters to the CastMemberFlash sent successfully - %s", text);
  else
    log.DebugVar2(LogInfo, u"Failed to send parameters to the CastMemberFlash - %s", text);
}

// --- the list --------------------------------------------------------------------------------

void CastMemberFlashEx::Init() { flashwindows::SetMessagePoster(&PostThroughHost); }

void CastMemberFlashEx::RegistryWindow(const TFlashWndDesc& desc) {
  flashwindows::RegistryWindow(desc);
}

void CastMemberFlashEx::UnregistryWindow(const TFlashWndDesc& desc) {
  flashwindows::UnregistryWindow(desc);
}

TFlashWndDesc CastMemberFlashEx::CheckCursorHit(int x, int y) {
  return flashwindows::CheckCursorHit(x, y);
}

void CastMemberFlashEx::PostMouseMessageFlash(uint32_t message, uintptr_t wParam,
                                              uintptr_t lParam) {
  flashwindows::PostMouseMessageFlash(message, wParam, lParam);
}

void CastMemberFlashEx::PostMessageFlash(uint32_t message, uintptr_t wParam, uintptr_t lParam) {
  flashwindows::PostMessageFlash(message, wParam, lParam);
}

bool CastMemberFlashEx::HasFlashMembers() { return flashwindows::HasFlashMembers(); }

// --- the game window's procedure ---------------------------------------------------------------

FlashGameWindowProc CastMemberFlashEx::GetGameWindowProc() { return currentProc; }

void CastMemberFlashEx::SetGameWindowProc(FlashGameWindowProc proc) {
  currentProc = proc;
  // A foreign procedure drops the saved predecessor; the next SetupWndHook then saves that
  // procedure and puts GameWindowProc in front of it. Setting GameWindowProc itself keeps the
  // predecessor.
  if (proc != &CastMemberFlashEx::GameWindowProc) previousProc = nullptr;
}

intptr_t CastMemberFlashEx::DispatchGameWindowMessage(uint32_t message, uintptr_t wParam,
                                                      intptr_t lParam) {
  return currentProc ? currentProc(message, wParam, lParam) : 0;
}

intptr_t CastMemberFlashEx::GameWindowProc(uint32_t message, uintptr_t wParam, intptr_t lParam) {
  if (IsMouseMessage(message)) lastMousePosition = static_cast<uintptr_t>(lParam);
  int x = 0, y = 0;
  Unpack(lastMousePosition, &x, &y);
  const TFlashWndDesc d = CheckCursorHit(x, y);
  platform::FlashHost& host = platform::Flash();
  const platform::FlashWindow game = flashplayer::GameWindow();
  if (d.window != nullptr) {
    // The player gets a copy with the position relative to its window; the message still goes on
    // to the previous procedure with its original lParam.
    if (IsMouseMessage(message))
      host.PostMessage(Handle(d.window), message, wParam, Relative(d, x, y));
    if (message == platform::kWmCaptureChanged) {
      const auto taker = static_cast<platform::FlashWindow>(lParam);
      // For this message lParam names the window gaining the capture. If that is none or the
      // player window, the game takes the capture back, so it keeps receiving mouse messages; any
      // other window keeps it.
      if (taker == 0 || taker == Handle(d.window)) host.SetCapture(game);
      return previousProc ? previousProc(message, wParam, lParam) : 0;
    }
  }
  if (message == platform::kWmMouseMove) {
    int my = 0, mx = 0;
    // The signed reading matters: a y of 0xFFFF means -1, just above the client area, not 65535.
    Unpack(static_cast<uintptr_t>(lParam), &mx, &my);
    // The pointer left above the client area while the game held the capture.
    if (my < 0 && host.GetCapture() == game) host.ReleaseCapture();
  }
  return previousProc ? previousProc(message, wParam, lParam) : 0;
}
