// The process-wide list of Flash player windows.
#include "framework/core/FlashWindows.h"

#include <mutex>
#include <vector>

namespace flashwindows {

namespace {

// Keeps one ordered list of player windows and passes messages on to them through a replaceable
// poster function. Mouse messages go to the first listed window under the cursor, messages sent
// with PostMessageFlash to the whole list. List and poster share one lock, which is not recursive
// and stays held while the poster runs, so a poster must not call back into these functions on the
// same thread.
std::mutex& Lock() {
  static std::mutex lock;
  return lock;
}

std::vector<TFlashWndDesc>& List() {
  static std::vector<TFlashWndDesc> list;
  return list;
}

MessagePoster poster = nullptr;

// Strict on all four sides: with x 10 and w 100, 11 to 109 hit, while 10 and 110 miss.
bool Holds(const TFlashWndDesc& d, int x, int y) {
  return x > d.x && x < d.x + d.w && y > d.y && y < d.y + d.h;
}

}  // namespace

void RegistryWindow(const TFlashWndDesc& desc) {
  std::lock_guard<std::mutex> hold(Lock());
  for (const TFlashWndDesc& d : List())
    if (d.window == desc.window) return;
  List().push_back(desc);
}

void UnregistryWindow(const TFlashWndDesc& desc) {
  std::lock_guard<std::mutex> hold(Lock());
  auto& list = List();
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->window == desc.window) {
      list.erase(it);
      return;
    }
  }
}

TFlashWndDesc CheckCursorHit(int x, int y) {
  std::lock_guard<std::mutex> hold(Lock());
  for (const TFlashWndDesc& d : List())
    if (Holds(d, x, y)) return d;
  return TFlashWndDesc();
}

bool HasFlashMembers() {
  std::lock_guard<std::mutex> hold(Lock());
  return !List().empty();
}

unsigned long PackPosition(int x, int y) {
  // The cast to 16 bits keeps the sign of a negative x out of the y half: (-1, 2) packs to
  // 0x0002FFFF.
  return (static_cast<unsigned long>(static_cast<uint16_t>(y)) << 16) |
         static_cast<uint16_t>(x);
}

void PostMouseMessageFlash(unsigned message, unsigned long wParam, unsigned long lParam) {
  if (message < 0x200 || message > 0x209) return;
  // Going through int16_t brings the sign back, so 0xFFFF reads as -1 and not 65535.
  const int x = static_cast<int16_t>(lParam & 0xFFFF);
  const int y = static_cast<int16_t>((lParam >> 16) & 0xFFFF);
  std::lock_guard<std::mutex> hold(Lock());
  for (const TFlashWndDesc& d : List()) {
    if (!Holds(d, x, y)) continue;
    if (d.window != nullptr && poster != nullptr)
      poster(d.window, message, wParam, PackPosition(x - d.x, y - d.y));
    // The first hit ends the search even when nothing was posted, so of two overlapping windows
    // only the one registered earlier is considered.
    return;
  }
}

void PostMessageFlash(unsigned message, unsigned long wParam, unsigned long lParam) {
  std::lock_guard<std::mutex> hold(Lock());
  if (poster == nullptr) return;
  for (const TFlashWndDesc& d : List()) poster(d.window, message, wParam, lParam);
}

void SetMessagePoster(MessagePoster p) {
  std::lock_guard<std::mutex> hold(Lock());
  poster = p;
}

void Clear() {
  std::lock_guard<std::mutex> hold(Lock());
  List().clear();
}

}  // namespace flashwindows
