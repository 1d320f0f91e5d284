// The Flash player host library: the entry points the framework binds by name and calls.
#ifndef PLATFORM_FLASHHOST_H
#define PLATFORM_FLASHHOST_H

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

// A player window of the host (0 = none). The game window is a window of the
// same kind for the host: the parent of every player window.
using FlashWindow = uintptr_t;
// A bitmap the player hands out (0 = none); the caller deletes it.
using FlashBitmap = uintptr_t;

// Window messages the system sends or posts to player windows.
enum : uint32_t {
  kWmSetCursor = 0x0020,
  kWmPaint = 0x000F,
  kWmKeyDown = 0x0100,
  kWmKeyUp = 0x0101,
  kWmChar = 0x0102,
  kWmMouseMove = 0x0200,
  kWmLButtonDown = 0x0201,
  kWmLButtonUp = 0x0202,
  kWmMouseLast = 0x0209,
  kWmCaptureChanged = 0x0215,
};

// Player messages; each takes a pointer to its record as lParam (wParam 0).
enum : uint32_t {
  kFpcmBack = 0x1505,             // FlashResultRecord
  kFpcmForward = 0x1506,          // FlashResultRecord
  kFpcmRewind = 0x1507,           // FlashResultRecord
  kFpcmGotoFrame = 0x1509,        // FlashIntRecord (frame in)
  kFpcmCurrentFrame = 0x150A,     // FlashIntRecord (frame out)
  kFpcmIsPlaying = 0x150B,        // FlashFlagRecord (out)
  kFpcmTotalFrames = 0x1530,      // FlashIntRecord (out)
  kFpcmPutQuality = 0x1533,       // FlashIntRecord (in)
  kFpcmPutBackgroundColor = 0x1539,  // FlashIntRecord (0x00BBGGRR in)
  kFpcmGetBackgroundColor = 0x153A,  // FlashIntRecord (out)
  kFpcmPutLoop = 0x153B,          // FlashFlagRecord (in)
  kFpcmGetLoop = 0x153C,          // FlashFlagRecord (out)
  kFpcmPutMovie = 0x153D,         // FlashTextRecord
  kFpcmPutWMode = 0x1543,         // FlashTextRecord
  kFpcmPutFlashVars = 0x1569,     // FlashTextRecord
  kFpcmPutFlashVarsW = 0x156A,    // FlashWideTextRecord
  kFpcmPutAllowScriptAccess = 0x156D,  // FlashTextRecord
  kFpcmGetFrameBitmap = 0x1404,   // FlashBitmapRecord (out)
};

// Message records. Every record but the bitmap one ends with the result the
// player fills in: negative means failure.
struct FlashResultRecord { int32_t result = -1; };
struct FlashIntRecord { int32_t value = 0; int32_t result = -1; };
struct FlashFlagRecord { uint16_t flag = 0; uint16_t unused = 0; int32_t result = -1; };
struct FlashTextRecord { const char* text = nullptr; int32_t result = -1; };
struct FlashWideTextRecord { const char16_t* text = nullptr; int32_t result = -1; };
struct FlashBitmapRecord { FlashBitmap bitmap = 0; };
// What the host tells of a bitmap (32-bit pixels, rows bottom-up).
struct FlashBitmapInfo {
  int32_t width = 0, height = 0, bitsPerPixel = 0, widthBytes = 0;
  const void* bits = nullptr;
};

// Notification codes and their records (a header, then the fields).
enum : uint32_t {
  kFlashNotifyFSCommand = 0x12FE,
  kFlashNotifyAreaChanged = 0x13F6,
  kFlashNotifyPainted = 0x13F7,
  kFlashNotifyExternalCall = 0x13FB,
};
struct FlashNotifyHeader { FlashWindow window = 0; uintptr_t id = 0; uint32_t code = 0; };
struct FlashFSCommandNotify { FlashNotifyHeader hdr; const char* command; const char* arguments; };
struct FlashAreaNotify { FlashNotifyHeader hdr; int32_t left, top, right, bottom; };
// The painted frame: 32-bit pixels, rows bottom-up; width and height are the
// size of the pixel buffer (the window's size), so readers can check it.
struct FlashPaintNotify { FlashNotifyHeader hdr; const void* pixels; int32_t width, height; };
struct FlashExternalCallNotify { FlashNotifyHeader hdr; const char* request; };
// Receives a window's notifications, synchronously inside the message that
// caused them, on the thread that sent it.
using FlashListener = void (*)(FlashWindow window, void* parameter,
                               const FlashNotifyHeader* notification);

// The replaceable window-system functions of the player (FPC_Internal_HookFunc).
using FlashWindowFromPointFn = FlashWindow (*)(int screenX, int screenY);
using FlashSetCursorFn = uintptr_t (*)(uintptr_t cursor);
using FlashSetCursorPosFn = int (*)(int x, int y);
using FlashSetCaptureFn = FlashWindow (*)(FlashWindow window);

// One loadable host library. The binding asks Load, then whether each entry
// point is exported (Resolve), and calls only entry points that resolved.
// No Flash player exists on this system: the shipped back end reports the
// library as missing. Tests install a scripted fake. Main thread only.
class FlashHost {
 public:
  virtual ~FlashHost() = default;
  // Loads the library; false when it is not there.
  virtual bool Load() = 0;
  // Releases the library (harmless when not loaded).
  virtual void Unload() = 0;
  // Whether the loaded library exports the named entry point.
  virtual bool Resolve(const char* name) = 0;

  // The entry points (nonzero / true = success, as the library reports).
  virtual int RegisterFlashWindowClassEx(const void* playerImage, size_t size) = 0;
  virtual int FPCIsFlashInstalled() = 0;
  virtual int RegisterFlashWindowClass() = 0;
  virtual uint32_t GetUsingFlashVersion() = 0;
  virtual void UnregisterFlashWindowClass() = 0;
  virtual void FPC_PutAudioVolume(int64_t volume) = 0;
  virtual int64_t FPC_GetAudioVolume() = 0;

  // --- player windows and the calls on them ------------------------------------
  // The defaults behave as a host without windows: nothing is created and
  // every call fails, so a back end needs to override only what it has.
  // A hidden child player window of parent; 0 when it cannot be created.
  virtual FlashWindow CreatePlayerWindow(int /*x*/, int /*y*/, int /*w*/, int /*h*/,
                                         FlashWindow /*parent*/) { return 0; }
  virtual void DestroyPlayerWindow(FlashWindow /*window*/) {}
  // Sends a message and returns the window's answer; player messages fill
  // the record that lParam points to (SendMessageA).
  virtual intptr_t SendMessage(FlashWindow /*window*/, uint32_t /*message*/,
                               uintptr_t /*wParam*/, intptr_t /*lParam*/) { return 0; }
  // Queues a message for the window (PostMessageA); false when not posted.
  virtual bool PostMessage(FlashWindow /*window*/, uint32_t /*message*/, uintptr_t /*wParam*/,
                           intptr_t /*lParam*/) { return false; }
  virtual int FPCSetEventListener(FlashWindow /*window*/, FlashListener /*listener*/,
                                  void* /*parameter*/) { return 0; }
  virtual int FPC_Play(FlashWindow /*window*/) { return 0; }
  virtual int FPC_Stop(FlashWindow /*window*/) { return 0; }
  // Calls a function of the movie with the request XML; negative on failure,
  // else reply holds the answer.
  virtual int FPCCallFunctionBSTR(FlashWindow /*window*/, const std::u16string& /*request*/,
                                  std::u16string* /*reply*/) { return -1; }
  // The answer of the ExternalInterface call being notified.
  virtual int FPCSetReturnValueA(FlashWindow /*window*/, const char* /*text*/) { return 0; }
  // Redirects the player's calls of module!function to replacement; the slot
  // receives the replaced function. Nonzero on success.
  virtual int FPC_Internal_HookFunc(const char* /*module*/, const char* /*function*/,
                                    void** /*slot*/, void* /*replacement*/) { return 0; }
  // Reads a bitmap the player handed out (GetObjectA); false without pixels.
  virtual bool GetBitmapInfo(FlashBitmap /*bitmap*/, FlashBitmapInfo* /*info*/) { return false; }
  virtual void DeleteBitmap(FlashBitmap /*bitmap*/) {}

  // --- the window system around the players ------------------------------------
  // The display's shading and blending capabilities (bit 2: per-pixel alpha);
  // -1 when the display cannot be asked.
  virtual int DisplayShadeBlendCaps() { return -1; }
  // Screen to game-window client coordinates.
  virtual void ScreenToClient(FlashWindow /*window*/, int* /*x*/, int* /*y*/) {}
  // Mouse capture of the window system (SetCapture / GetCapture / ReleaseCapture).
  virtual FlashWindow SetCapture(FlashWindow /*window*/) { return 0; }
  virtual FlashWindow GetCapture() { return 0; }
  virtual void ReleaseCapture() {}
};

// The host in use: the installed one, else the shipped back end.
FlashHost& Flash();
// Installs a host (not owned); null restores the shipped back end.
void SetFlashHost(FlashHost* host);

}  // namespace platform

#endif  // PLATFORM_FLASHHOST_H
