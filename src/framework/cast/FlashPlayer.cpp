// Shared helpers over the Flash host's player windows.
#include "framework/cast/FlashPlayer.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "framework/core/FlashPlayerControl.h"
#include "framework/core/StringUtils.h"

namespace flashplayer {

namespace {

// Entry-point table indexes of the binding.
constexpr int kEntryPlay = 6;
constexpr int kEntryStop = 7;
constexpr int kEntryCallBSTR = 11;

// Handed to the host with each window created from then on; changing it does not touch windows
// that already exist.
FlashWindow gameWindow = 0;
std::atomic<uint32_t> mainThread{0};
// Tells whether an id has been stored, so no id value has to be reserved for "not set".
std::atomic<bool> mainThreadSet{false};

// The record's address travels as the last message argument and the host's answer is read back
// from the same record. Records live on the caller's stack, so they are valid only until the send
// returns. A negative result counts as failure, as do an unbound host and window 0.
template <typename Record>
bool SendRecord(FlashWindow window, uint32_t message, Record* record) {
  if (!Available() || window == 0) return false;
  platform::Flash().SendMessage(window, message, 0, reinterpret_cast<intptr_t>(record));
  return record->result >= 0;
}

}  // namespace

bool Available() { return flashbinding::IsBound(); }

void SetGameWindow(FlashWindow window) { gameWindow = window; }
FlashWindow GameWindow() { return gameWindow; }

// The id is stored before the flag, so a thread that sees the flag set also reads the stored id.
void SetMainThread(uint32_t threadId) {
  mainThread = threadId;
  mainThreadSet = true;
}

// Until SetMainThread has run, this is true on every thread.
bool OnMainThread() { return !mainThreadSet || SDL_ThreadID() == mainThread.load(); }

// Returns 0 for an empty size or an unbound host; the other helpers here accept that value and do
// nothing with it.
FlashWindow CreateWindow(int x, int y, int w, int h) {
  if (!Available() || w <= 0 || h <= 0) return 0;
  return platform::Flash().CreatePlayerWindow(x, y, w, h, gameWindow);
}

// The handle comes by value, so the caller has to clear its own copy to avoid using a destroyed
// window.
void DestroyWindow(FlashWindow window) {
  if (window != 0) platform::Flash().DestroyPlayerWindow(window);
}

bool SendPlain(FlashWindow window, uint32_t message) {
  platform::FlashResultRecord r;
  return SendRecord(window, message, &r);
}

bool SendInt(FlashWindow window, uint32_t message, int32_t value) {
  platform::FlashIntRecord r;
  r.value = value;
  return SendRecord(window, message, &r);
}

// Writes *value only on success, so a default the caller put there survives a failed query.
bool QueryInt(FlashWindow window, uint32_t message, int32_t* value) {
  platform::FlashIntRecord r;
  if (!SendRecord(window, message, &r)) return false;
  *value = r.value;
  return true;
}

bool SendFlag(FlashWindow window, uint32_t message, bool on) {
  platform::FlashFlagRecord r;
  // On is all sixteen bits set, not 1, and QueryFlag accepts exactly that pattern.
  r.flag = on ? 0xFFFF : 0;
  return SendRecord(window, message, &r);
}

// False means either that the flag is off or that the query failed; callers cannot tell the two
// apart.
bool QueryFlag(FlashWindow window, uint32_t message) {
  platform::FlashFlagRecord r;
  return SendRecord(window, message, &r) && r.flag == 0xFFFF;
}

// The record borrows the string's buffer without a length, so the text ends at its first null
// character and the pointer must not be used after the call.
bool SendText(FlashWindow window, uint32_t message, const std::string& text) {
  platform::FlashTextRecord r;
  r.text = text.c_str();
  return SendRecord(window, message, &r);
}

bool SendWideText(FlashWindow window, uint32_t message, const WString& text) {
  platform::FlashWideTextRecord r;
  r.text = text.c_str();
  return SendRecord(window, message, &r);
}

// Does nothing when the binding lacks this entry, so callers need not test for it.
void Play(FlashWindow window) {
  if (window != 0 && flashbinding::HasEntry(kEntryPlay)) platform::Flash().FPC_Play(window);
}

void Stop(FlashWindow window) {
  if (window != 0 && flashbinding::HasEntry(kEntryStop)) platform::Flash().FPC_Stop(window);
}

void Paint(FlashWindow window) { SendWindowMessage(window, platform::kWmPaint, 0, 0); }

// Unlike the record senders it reports nothing back, neither a skipped send nor the host's answer.
void SendWindowMessage(FlashWindow window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  if (!Available() || window == 0) return;
  platform::Flash().SendMessage(window, message, wParam, lParam);
}

// Keeps the low byte of each unit: characters up to 0xFF survive, while 0x0141 becomes 0x41, the
// letter A.
std::string Narrow(const WString& text) {
  std::string out(text.size(), '\0');
  for (size_t i = 0; i < text.size(); ++i) out[i] = static_cast<char>(text[i] & 0xFF);
  return out;
}

// Bytes from 0x80 up are sign-extended, so 0xE9 becomes 0xFFE9. Narrow masks that back to 0xE9,
// which keeps the round trip exact. Null gives an empty string.
WString Widen(const char* text) {
  WString out;
  if (text == nullptr) return out;
  for (const char* p = text; *p != '\0'; ++p)
    out.push_back(static_cast<char16_t>(static_cast<int16_t>(static_cast<signed char>(*p))));
  return out;
}

// In a working folder /game, the file swf\intro.swf becomes /game/swf/intro.swf. The error_code
// form of current_path does not throw; if it fails, the folder is empty and the result starts with
// a slash.
std::string MoviePath(const WString& file) {
  std::error_code error;
  std::string folder = std::filesystem::current_path(error).string();
  std::string name = Narrow(file);
  std::replace(name.begin(), name.end(), '\\', '/');
  return folder + "/" + name;
}

// Reads the input once and writes to a separate string, so an ampersand written as part of an
// escape is not escaped again.
WString XmlEscape(const WString& text) {
  WString out;
  out.reserve(text.size());
  for (char16_t c : text) {
    switch (c) {
      case u'&': out += u"&amp;"; break;
      case u'<': out += u"&lt;"; break;
      case u'>': out += u"&gt;"; break;
      case u'"': out += u"&quot;"; break;
      case u'\'': out += u"&apos;"; break;
      default: out.push_back(c);
    }
  }
  return out;
}

// Every argument is sent as a string element, so callers convert numbers to text first. With no
// arguments the arguments element is left out altogether.
WString InvokeRequest(const WString& name, const std::vector<WString>& arguments) {
  WString request = u"<invoke name=\"" + XmlEscape(name) + u"\" returntype=\"xml\">";
  if (!arguments.empty()) {
    request += u"<arguments>";
    for (const WString& a : arguments) request += u"<string>" + XmlEscape(a) + u"</string>";
    request += u"</arguments>";
  }
  return request + u"</invoke>";
}

// The reply must not be null. It is emptied first and filled only from a successful call, so a
// failure leaves it empty.
bool CallFunction(FlashWindow window, const WString& request, WString* reply) {
  reply->clear();
  if (!Available() || window == 0 || !flashbinding::HasEntry(kEntryCallBSTR)) return false;
  WString answer;
  if (platform::Flash().FPCCallFunctionBSTR(window, request, &answer) < 0) return false;
  *reply = answer;
  return true;
}

// The closing ampersand lets pairs be joined by plain concatenation: score and 10 give score=10&.
// Name and value are encoded separately, before the separators are added.
WString VariablePair(const WString& name, const WString& value) {
  return StringUtils::URLEncode(name) + u"=" + StringUtils::URLEncode(value) + u"&";
}

// Copies the rectangle to the same position it has in the source, whose rows are stored last row
// first and packed without padding. Pixels are copied unconverted, so both sides need the same
// channel order.
bool CopyBottomUp(SDL_Surface* surface, const void* bits, int srcW, int srcH, int x, int y, int w,
                  int h) {
  if (surface == nullptr || bits == nullptr || surface->format == nullptr ||
      surface->format->BytesPerPixel != 4 || srcW <= 0 || srcH <= 0)
    return false;
  // Clip to the source buffer and the surface alike.
  const int right = std::min({x + w, srcW, surface->w});
  const int bottom = std::min({y + h, srcH, surface->h});
  // Has to follow the right and bottom edges, which need the unclamped start: x = -5 with w = 20
  // ends at 15, leaving 15 columns from 0.
  x = std::max(x, 0);
  y = std::max(y, 0);
  // Nothing visible to copy counts as success; false is kept for unusable arguments or a failed
  // lock.
  if (right <= x || bottom <= y) return true;
  const bool lock = SDL_MUSTLOCK(surface);
  if (lock && SDL_LockSurface(surface) < 0) return false;
  const auto* src = static_cast<const uint8_t*>(bits);
  auto* dst = static_cast<uint8_t*>(surface->pixels);
  const size_t rowBytes = static_cast<size_t>(right - x) * 4;
  for (int row = y; row < bottom; ++row) {
    // For a source 10 wide and 4 high, row 0 at x = 2 starts at (3 * 10 + 2) * 4 = 128 bytes.
    const size_t from = (static_cast<size_t>(srcH - 1 - row) * srcW + x) * 4;
    std::memcpy(dst + static_cast<size_t>(row) * surface->pitch + static_cast<size_t>(x) * 4,
                src + from, rowBytes);
  }
  if (lock) SDL_UnlockSurface(surface);
  return true;
}

// Unlike CopyBottomUp, this puts the frame's top-left corner at (dx, dy) and shows at most maxW by
// maxH of it.
bool BlitBottomUp(SDL_Surface* surface, const void* bits, int srcW, int srcH, int dx, int dy,
                  int maxW, int maxH) {
  if (surface == nullptr || bits == nullptr || surface->format == nullptr ||
      surface->format->BytesPerPixel != 4 || srcW <= 0 || srcH <= 0)
    return false;
  const int w = std::min(srcW, maxW), h = std::min(srcH, maxH);
  // A negative start cuts the frame's left or top: with dx = -3 and w = 8 the surface gets columns
  // 3 to 7 of the frame at 0 to 4.
  const int x0 = std::max(dx, 0), y0 = std::max(dy, 0);
  const int x1 = std::min(dx + w, surface->w), y1 = std::min(dy + h, surface->h);
  if (x1 <= x0 || y1 <= y0) return true;
  const bool lock = SDL_MUSTLOCK(surface);
  if (lock && SDL_LockSurface(surface) < 0) return false;
  const auto* src = static_cast<const uint8_t*>(bits);
  auto* dst = static_cast<uint8_t*>(surface->pixels);
  const size_t rowBytes = static_cast<size_t>(x1 - x0) * 4;
  for (int row = y0; row < y1; ++row) {
    const int r = row - dy;  // row of the frame, counted from its top
    // Neither r nor x0 - dx can be negative, because the start was clamped upwards from dx and dy.
    const size_t from = (static_cast<size_t>(srcH - 1 - r) * srcW + (x0 - dx)) * 4;
    std::memcpy(dst + static_cast<size_t>(row) * surface->pitch + static_cast<size_t>(x0) * 4,
                src + from, rowBytes);
  }
  if (lock) SDL_UnlockSurface(surface);
  return true;
}

// Gives the four-byte pixels that both copy functions require, with alpha in the top byte. The
// caller owns the surface and frees it with SDL_FreeSurface; null means an empty size or a failed
// allocation.
SDL_Surface* NewSurface32(int w, int h) {
  if (w <= 0 || h <= 0) return nullptr;
  return SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000);
}

}  // namespace flashplayer
