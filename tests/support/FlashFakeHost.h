// A scripted Flash host for tests: player windows with state, recorded messages, and the notifications a real player sends.
#ifndef TESTS_SUPPORT_FLASHFAKEHOST_H
#define TESTS_SUPPORT_FLASHFAKEHOST_H

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "framework/core/FlashPlayerControl.h"
#include "platform/FlashHost.h"

// Every entry point exists unless a test takes it out of exports. Windows
// keep the state the player messages set and answer the queries from it;
// WM_PAINT delivers the painted notification with the window's bottom-up
// pixels; the bitmap message hands out a bitmap of the same pixels. The
// library calls record what they were given (registered image, volume,
// unloads). Install() binds it; the destructor unbinds it.
class FlashFakeHost : public platform::FlashHost {
 public:
  // One message as it arrived. lParam is kept as a bare number and what it points at is not
  // copied, so tests compare it rather than follow it later.
  struct Message {
    platform::FlashWindow window;
    uint32_t message;
    uintptr_t wParam;
    intptr_t lParam;
  };
  struct Window {
    int x = 0, y = 0, w = 0, h = 0;
    platform::FlashWindow parent = 0;
    platform::FlashListener listener = nullptr;
    void* parameter = nullptr;
    int frame = 0, totalFrames = 1;
    bool playing = false, loop = true;
    // The quality stays -1 until a quality message sets it, which lets a test tell "never set"
    // from a value the code under test chose.
    int32_t background = 0x123456, quality = -1;
    std::string movie, wmode, vars, access;
    std::u16string varsW;
    std::vector<std::string> varsHistory;
    std::vector<int> gotoHistory;
    std::vector<uint32_t> pixels;  // w * h, rows bottom-up
    int paints = 0;
  };

  // Keyed by window handle. The same number also serves as the handle of the window's frame
  // bitmap, so a destroyed window takes its bitmap with it.
  std::map<platform::FlashWindow, Window> windows;
  std::vector<platform::FlashWindow> destroyed;
  // Messages to unknown or destroyed windows are logged too, since SendMessage() records before it
  // looks the window up.
  std::vector<Message> sent, posted;
  // A listed message reports -1 in its record, or a zero bitmap handle. Apart from going to a
  // frame, the setters still change the window's state.
  std::set<uint32_t> failing;   // player messages that report failure
  bool createWindows = true;
  bool bitmapsHavePixels = true;
  int shadeBlendCaps = 2;
  uint32_t version = 0x09007C00;
  std::u16string lastRequest, reply = u"<string>ok</string>";
  int callResult = 0;
  std::string returnValue;
  bool returnValueSet = false;
  std::vector<std::string> hooked;
  int capture = 0, releases = 0;
  // Called before the frame's bitmap is handed out (lets a test vary frames).
  int bitmapRequests = 0;

  // The library: whether it loads, its exported names, what its class
  // registration and installation checks answer, and what it was given.
  bool loads = true;
  std::set<std::string> exports;
  int installed = 1, registerResult = 1, registerExResult = 1;
  int unloads = 0, unregisters = 0;
  std::string registeredImage;
  int64_t volume = -1;

  // The names come from the binding's own table, so a test only has to erase the ones it wants
  // missing.
  FlashFakeHost() {
    for (const char* name : flashbinding::kEntryNames) exports.insert(name);
  }
  // Unloads the binding while this object is still the host, then clears the host pointer so that
  // it does not outlive the object. Both happen even when Install() was never called.
  ~FlashFakeHost() override {
    flashbinding::UnloadFlashPlayerControl();
    platform::SetFlashHost(nullptr);
  }
  // The host is set before the load, so that the load finds this object. Load() and Resolve()
  // answer from the fields at the moment they are called, so change loads and exports beforehand.
  void Install() {
    platform::SetFlashHost(this);
    flashbinding::LoadFlashPlayerControl();
  }

  bool Load() override { return loads; }
  void Unload() override { ++unloads; }
  bool Resolve(const char* name) override { return exports.count(name) != 0; }
  int RegisterFlashWindowClassEx(const void* image, size_t size) override {
    // Copies exactly size bytes, zero bytes included, so the image can be compared after the
    // caller has let go of its buffer.
    registeredImage.assign(static_cast<const char*>(image), size);
    return registerExResult;
  }
  int FPCIsFlashInstalled() override { return installed; }
  int RegisterFlashWindowClass() override { return registerResult; }
  uint32_t GetUsingFlashVersion() override { return version; }
  void UnregisterFlashWindowClass() override { ++unregisters; }
  void FPC_PutAudioVolume(int64_t v) override { volume = v; }
  int64_t FPC_GetAudioVolume() override { return volume; }

  // Handles count up from 100 and are not reused, so one kept from a destroyed window cannot match
  // a newer one. A 4 x 3 window starts with 12 zero pixels.
  platform::FlashWindow CreatePlayerWindow(int x, int y, int w, int h,
                                           platform::FlashWindow parent) override {
    if (!createWindows) return 0;
    const platform::FlashWindow id = next_++;
    Window& win = windows[id];
    win.x = x;
    win.y = y;
    win.w = w;
    win.h = h;
    win.parent = parent;
    win.pixels.assign(static_cast<size_t>(w) * h, 0);
    return id;
  }
  void DestroyPlayerWindow(platform::FlashWindow window) override {
    windows.erase(window);
    // Recorded even when the handle was not open, so destroying a window twice shows up as two
    // entries.
    destroyed.push_back(window);
  }
  // Asks with count() because windows[window] would create the entry it was asked about.
  bool Open(platform::FlashWindow window) const { return windows.count(window) != 0; }

  // Logs the message, then acts on the window's state and answers through the record lParam points
  // at. The return value is 0 in every case, so callers learn of a failure from the record alone.
  intptr_t SendMessage(platform::FlashWindow window, uint32_t message, uintptr_t wParam,
                       intptr_t lParam) override {
    sent.push_back({window, message, wParam, lParam});
    auto it = windows.find(window);
    if (it == windows.end()) return 0;
    Window& w = it->second;
    const bool fail = failing.count(message) != 0;
    const int32_t result = fail ? -1 : 0;
    // Three views of the same lParam. Each case may use only the one that fits its message; a
    // paint message reads none of them.
    auto* ints = reinterpret_cast<platform::FlashIntRecord*>(lParam);
    auto* flags = reinterpret_cast<platform::FlashFlagRecord*>(lParam);
    auto* text = reinterpret_cast<platform::FlashTextRecord*>(lParam);
    switch (message) {
      case platform::kWmPaint: {
        ++w.paints;
        // The notification lives on the stack and points straight at the window's pixels, so a
        // listener that needs them after it returns has to copy them.
        platform::FlashPaintNotify n{{window, 0, platform::kFlashNotifyPainted},
                                     w.pixels.data(), w.w, w.h};
        if (w.listener) w.listener(window, w.parameter, &n.hdr);
        return 0;
      }
      case platform::kFpcmBack:
      case platform::kFpcmForward:
      case platform::kFpcmRewind:
        // The frame is not held within 0 and totalFrames: going back from frame 0 gives -1.
        if (message == platform::kFpcmForward) ++w.frame;
        if (message == platform::kFpcmBack) --w.frame;
        if (message == platform::kFpcmRewind) w.frame = 0;
        reinterpret_cast<platform::FlashResultRecord*>(lParam)->result = result;
        return 0;
      case platform::kFpcmGotoFrame:
        // The request is remembered even when it fails: at frame 3, a failing request for frame 7
        // leaves frame at 3 but adds 7 to gotoHistory.
        if (!fail) w.frame = ints->value;
        w.gotoHistory.push_back(ints->value);
        ints->result = result;
        return 0;
      // The getters fill in the value even when result says failure, so code that ignores result
      // still sees a plausible number.
      case platform::kFpcmCurrentFrame: ints->value = w.frame; ints->result = result; return 0;
      case platform::kFpcmTotalFrames: ints->value = w.totalFrames; ints->result = result; return 0;
      case platform::kFpcmPutQuality: w.quality = ints->value; ints->result = result; return 0;
      case platform::kFpcmPutBackgroundColor: w.background = ints->value; ints->result = result; return 0;
      case platform::kFpcmGetBackgroundColor: ints->value = w.background; ints->result = result; return 0;
      case platform::kFpcmIsPlaying: flags->flag = w.playing ? 0xFFFF : 0; flags->result = result; return 0;
      // Only 0xFFFF counts as true; any other value, 1 included, turns looping off.
      case platform::kFpcmPutLoop: w.loop = flags->flag == 0xFFFF; flags->result = result; return 0;
      case platform::kFpcmGetLoop: flags->flag = w.loop ? 0xFFFF : 0; flags->result = result; return 0;
      case platform::kFpcmPutMovie: w.movie = text->text; text->result = result; return 0;
      case platform::kFpcmPutWMode: w.wmode = text->text; text->result = result; return 0;
      case platform::kFpcmPutFlashVars:
        w.vars = text->text;
        // vars holds just the latest text; the history lets a test check the order of several
        // updates.
        w.varsHistory.push_back(w.vars);
        text->result = result;
        return 0;
      // The wide form has its own record type and goes to varsW, leaving vars and varsHistory
      // alone.
      case platform::kFpcmPutFlashVarsW: {
        auto* wide = reinterpret_cast<platform::FlashWideTextRecord*>(lParam);
        w.varsW = wide->text;
        wide->result = result;
        return 0;
      }
      case platform::kFpcmPutAllowScriptAccess: w.access = text->text; text->result = result; return 0;
      case platform::kFpcmGetFrameBitmap:
        ++bitmapRequests;
        // Hands out the window's own handle as the bitmap, which GetBitmapInfo() looks up in the
        // same map. The request is counted even when it fails.
        reinterpret_cast<platform::FlashBitmapRecord*>(lParam)->bitmap = fail ? 0 : window;
        return 0;
      default:
        return 0;
    }
  }
  // Posted messages are only stored, not acted on; a test that wants their effect has to pass them
  // on itself.
  bool PostMessage(platform::FlashWindow window, uint32_t message, uintptr_t wParam,
                   intptr_t lParam) override {
    posted.push_back({window, message, wParam, lParam});
    return true;
  }
  // Replaces the earlier listener and its parameter; a null listener silences the window. Returns
  // 0 for an unknown window.
  int FPCSetEventListener(platform::FlashWindow window, platform::FlashListener listener,
                          void* parameter) override {
    auto it = windows.find(window);
    if (it == windows.end()) return 0;
    it->second.listener = listener;
    it->second.parameter = parameter;
    return 1;
  }
  int FPC_Play(platform::FlashWindow window) override {
    // The check keeps operator[] from adding a window for an unknown handle; the call reports 1
    // either way.
    if (Open(window)) windows[window].playing = true;
    return 1;
  }
  int FPC_Stop(platform::FlashWindow window) override {
    if (Open(window)) windows[window].playing = false;
    return 1;
  }
  int FPCCallFunctionBSTR(platform::FlashWindow, const std::u16string& request,
                          std::u16string* answer) override {
    lastRequest = request;
    // A negative callResult means failure and leaves the caller's answer as it was.
    if (callResult >= 0) *answer = reply;
    return callResult;
  }
  int FPCSetReturnValueA(platform::FlashWindow, const char* text) override {
    returnValue = text;
    // Tells a return value set to an empty text from one that was not set.
    returnValueSet = true;
    return 1;
  }
  // Nothing is patched: the function's name is noted, and slot receives the address of a stub that
  // returns 0.
  int FPC_Internal_HookFunc(const char*, const char* function, void** slot, void*) override {
    hooked.push_back(function);
    *slot = reinterpret_cast<void*>(&Original);
    return 1;
  }
  // Fails, with info untouched, once the window is gone or when bitmapsHavePixels is off. bits is
  // the live pixel buffer, not a copy, and rows have no padding: a width of 10 gives 40 bytes.
  bool GetBitmapInfo(platform::FlashBitmap bitmap, platform::FlashBitmapInfo* info) override {
    auto it = windows.find(bitmap);
    if (it == windows.end() || !bitmapsHavePixels) return false;
    info->width = it->second.w;
    info->height = it->second.h;
    info->bitsPerPixel = 32;
    info->widthBytes = it->second.w * 4;
    info->bits = it->second.pixels.data();
    return true;
  }
  void DeleteBitmap(platform::FlashBitmap) override { ++deletedBitmaps; }
  int DisplayShadeBlendCaps() override { return shadeBlendCaps; }
  platform::FlashWindow SetCapture(platform::FlashWindow window) override {
    capture = static_cast<int>(window);
    return 0;
  }
  platform::FlashWindow GetCapture() override { return static_cast<platform::FlashWindow>(capture); }
  // Only counts; capture keeps its value, so GetCapture() still answers with the last window set.
  void ReleaseCapture() override { ++releases; }

  // --- notifications as the player sends them ------------------------------------
  void AreaChanged(platform::FlashWindow window, int l, int t, int r, int b) {
    platform::FlashAreaNotify n{{window, 0, platform::kFlashNotifyAreaChanged}, l, t, r, b};
    Deliver(window, &n.hdr);
  }
  void ExternalCall(platform::FlashWindow window, const char* request) {
    platform::FlashExternalCallNotify n{{window, 0, platform::kFlashNotifyExternalCall}, request};
    Deliver(window, &n.hdr);
  }
  void FSCommand(platform::FlashWindow window, const char* command, const char* arguments) {
    platform::FlashFSCommandNotify n{{window, 0, platform::kFlashNotifyFSCommand}, command,
                                     arguments};
    Deliver(window, &n.hdr);
  }
  // Pixel (x, y) counted from the top of the picture.
  void SetPixel(platform::FlashWindow window, int x, int y, uint32_t value) {
    Window& w = windows[window];
    // Turns the row around because the buffer starts with the bottom one: in a 4 x 3 window, (1,
    // 0) lands at (3 - 1 - 0) * 4 + 1 = 9. The window must be open and the point inside it.
    w.pixels[static_cast<size_t>(w.h - 1 - y) * w.w + x] = value;
  }
  // Every pixel value = (y << 12) | x | 0xFF000000, y counted from the top.
  void FillPattern(platform::FlashWindow window) {
    Window& w = windows[window];
    for (int y = 0; y < w.h; ++y)
      for (int x = 0; x < w.w; ++x) SetPixel(window, x, y, Pattern(x, y));
  }
  static uint32_t Pattern(int x, int y) {
    // Pixels differ from each other while x and y stay below 4096; beyond that the fields overlap.
    // Pattern(5, 2) is 0xFF002005.
    return 0xFF000000u | (static_cast<uint32_t>(y) << 12) | static_cast<uint32_t>(x);
  }
  std::vector<Message> SentOf(uint32_t message) const {
    std::vector<Message> out;
    for (const Message& m : sent)
      if (m.message == message) out.push_back(m);
    return out;
  }

  int deletedBitmaps = 0;

 private:
  static int Original(int, int) { return 0; }
  // Calls the listener directly, so its work is done when this returns. Without an open window or
  // a listener the notification is dropped.
  void Deliver(platform::FlashWindow window, const platform::FlashNotifyHeader* n) {
    auto it = windows.find(window);
    if (it != windows.end() && it->second.listener)
      it->second.listener(window, it->second.parameter, n);
  }
  // Starts above 0, the value that stands for no window.
  platform::FlashWindow next_ = 100;
};

#endif  // TESTS_SUPPORT_FLASHFAKEHOST_H
