// The Flash member: player window, movie loading, picture copies, input forwarding and movie calls.
#include "framework/cast/CastMemberFlash.h"

#include <algorithm>
#include <memory>

#include "framework/cast/Cast.h"
#include "framework/cast/CastManager.h"
#include "framework/cast/FlashPlayer.h"
#include "framework/cast/FrameworkServices.h"
#include "framework/core/ConfigFile.h"
#include "framework/core/ConfigFileGame.h"
#include "framework/core/Debug.h"
#include "framework/core/FlashPlayerControl.h"
#include "framework/core/MultiType.h"
#include "framework/media/Canvas.h"
#include "framework/media/Image.h"

namespace {

// Runs a movie in a player window through messages and mirrors its picture into the member's
// 32-bit image. Changed areas reported by the player collect in _updateRects. Animate counts down,
// passes those areas to the cast as dirty and calls UpdateFrame, which gets the pixels through a
// paint notification or a bitmap request and then empties the list. Playback needs both the window
// and a loaded movie, while loading and the background colour need just the window. What the
// player reports, including calls from the movie, comes in through Notify.
constexpr int kEntrySetReturnValueA = 12;
// KeyDown compares the whole modifier state with this, so left control together with Shift or Num
// Lock does not match.
constexpr SDLMod kLeftControlOnly = KMOD_LCTRL;

// The Windows virtual keys the player window takes in its key messages.
enum VirtualKeyCode {
  kVkBack = 0x08,
  kVkTab = 0x09,
  kVkReturn = 0x0D,
  kVkPause = 0x13,
  kVkEscape = 0x1B,
  kVkSpace = 0x20,
  kVkEnd = 0x23,
  kVkHome = 0x24,
  kVkLeft = 0x25,
  kVkUp = 0x26,
  kVkRight = 0x27,
  kVkDown = 0x28,
  kVkInsert = 0x2D,
  kVkDelete = 0x2E,
  kVk0 = 0x30,        // to 0x39 for "9"
  kVkA = 0x41,        // to 0x5A for "Z"
  kVkNumpad0 = 0x60,  // to 0x69 for keypad 9
  kVkF1 = 0x70,       // to 0x7E for F15
};

// The single keys with a virtual key; the digit, letter, keypad digit and
// function key runs follow in VirtualKey.
struct KeyToVirtualKey {
  SDLKey key;
  VirtualKeyCode vk;
};
constexpr KeyToVirtualKey kVirtualKeys[] = {
    {SDLK_BACKSPACE, kVkBack}, {SDLK_TAB, kVkTab},       {SDLK_RETURN, kVkReturn},
    {SDLK_PAUSE, kVkPause},    {SDLK_ESCAPE, kVkEscape}, {SDLK_SPACE, kVkSpace},
    {SDLK_DELETE, kVkDelete},  {SDLK_UP, kVkUp},         {SDLK_DOWN, kVkDown},
    {SDLK_RIGHT, kVkRight},    {SDLK_LEFT, kVkLeft},     {SDLK_INSERT, kVkInsert},
    {SDLK_HOME, kVkHome},      {SDLK_END, kVkEnd},
};

// The member's picture: a canvas of the given format when it has 4 bytes per
// pixel (or is the per-pixel marker), otherwise 32-bit RGB, so that the
// player's 32-bit pixels can be copied as they are.
std::unique_ptr<Image> MakeFlashImage(int w, int h, SDL_PixelFormat* format) {
  // A surface needs at least one pixel each way: 0 x -5 becomes 1 x 1. InitFlash applies the same
  // minimum to the player window, so both keep the same size.
  if (w < 1) w = 1;
  if (h < 1) h = 1;
  std::unique_ptr<Canvas> canvas;
  // With a null format the default one only decides the branch below; the Canvas still receives
  // the null.
  SDL_PixelFormat* effective = format ? format : Canvas::GetDefaultPixelFormat();
  // The marker is compared by address before any depth is looked at, so its BytesPerPixel is never
  // read here.
  if (format == Canvas::PerPixelFormat() || (effective && effective != Canvas::PerPixelFormat() &&
                                             effective->BytesPerPixel == 4)) {
    canvas = std::make_unique<Canvas>(w, h, format);
  }
  // Checks the surface that was really made, not the format asked for. A missing surface or
  // another depth is replaced by a plain 32-bit one with red in bits 16 to 23, blue in the lowest
  // byte and no alpha mask.
  if (!canvas || !canvas->GetSurface() || canvas->GetSurface()->format->BytesPerPixel != 4) {
    canvas = std::make_unique<Canvas>(
        SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 32, 0xFF0000, 0xFF00, 0xFF, 0));
  }
  canvas->SetName(u"imgCanvas");
  return std::make_unique<Image>(std::move(canvas));
}

// A null format counts as having no alpha, whatever the default pixel format is.
bool IsAlphaFormat(SDL_PixelFormat* format) {
  return format == Canvas::PerPixelFormat() || (format != nullptr && format->Amask != 0);
}

// Builds the lParam of a mouse message: y in the high half, x in the low half. (10, 20) gives
// 0x0014000A. The masks keep a negative x from spilling into y, so -1 becomes 0xFFFF.
uint32_t PackPosition(int x, int y) {
  return (static_cast<uint32_t>(y & 0xFFFF) << 16) | static_cast<uint32_t>(x & 0xFFFF);
}

}  // namespace

CastMemberFlash::CastMemberFlash(Cast* cast, int x, int y, int w, int h, int priority,
                                 SDL_PixelFormat* format)
    : CastMemberImage(cast, MakeFlashImage(w, h, format), x, y, priority) {
  InitFlash(x, y, w, h, priority, format);
}

CastMemberFlash::CastMemberFlash(Cast* cast, const WString& movie, int x, int y, int w, int h,
                                 int priority, SDL_PixelFormat* format)
    : CastMemberFlash(cast, x, y, w, h, priority, format) {
  // The delegated constructor has already made the window that loading needs. While this runs a
  // subclass is not constructed yet, so a movie call arriving now reaches the base callbacks.
  FlashLoadMovie(movie);
}

CastMemberFlash::~CastMemberFlash() {
  // The window is destroyed while the fields still exist, because its listener was given this
  // member as a raw pointer.
  FlashFree();
  _updateRects.clear();
}

FrameworkServices* CastMemberFlash::Services() {
  // Any missing link from cast to manager to framework gives null. Callers then assume high detail
  // and no game configuration.
  Cast* cast = GetCast();
  CastManager* manager = cast ? cast->GetAnimationManager() : nullptr;
  return manager ? manager->GetFramework() : nullptr;
}

void CastMemberFlash::InitFlash(int x, int y, int w, int h, int priority,
                                SDL_PixelFormat* format) {
  SetName(u"CastMemberFlash");
  FrameworkServices* services = Services();
  const bool high = services ? services->GetHighDetail() : true;
  // High detail refreshes the picture on every Animate, otherwise on every third: the countdown
  // runs 3, 2, 1 and fires on reaching 0. It starts at 0, so the first Animate refreshes in both
  // cases.
  _updateFrequency = high ? 1 : 3;
  _updateCountdown = 0;
  Move(x, y, true);
  SetPriority(priority, false);
  _alphaTarget = IsAlphaFormat(format);
  _windowW = std::max(w, 1);
  _windowH = std::max(h, 1);
  // Position, priority and alpha target are set before this exit, so a member without a player
  // still works as a placed image.
  if (!flashplayer::Available()) return;
  platform::FlashHost& host = platform::Flash();
  const int caps = host.DisplayShadeBlendCaps();
  // A negative answer is excluded first because -1 has every bit set and would pass the mask test.
  // The result is only a proposal: the game configuration receives it and its answer replaces it.
  bool alpha = host.GetUsingFlashVersion() > 0x8FFFFFFu && caps >= 0 && (caps & 2) != 0;
  if (ConfigFileGame* game = services ? services->GetGameConfig() : nullptr)
    alpha = game->UseFlashAlpha(alpha);
  _useFlashAlpha = alpha;
  _window = flashplayer::CreateWindow(x, y, _windowW, _windowH);
  if (_window == 0) return;
  FlashBackGroundColor(Color(0, 0, 0, 255));
  // Attached last, so nothing reported while the window is created or coloured reaches the member
  // through this listener.
  flashbinding::SetFlashWindowListener(_window, &CastMemberFlash::OnNotification, this);
}

void CastMemberFlash::FlashFree() {
  // Clearing the handle lets the destructor call this again after an explicit FlashFree. _loaded
  // stays as it was, but Ready() turns false because it also needs the window.
  if (_window == 0) return;
  flashplayer::DestroyWindow(_window);
  _window = 0;
}

// --- loading -------------------------------------------------------------------------------

void CastMemberFlash::FlashLoadMovie(const WString& file) {
  FlashLoadMovieEx(file, nullptr, u"variables");
}

void CastMemberFlash::FlashLoadMovieEx(const WString& file, ConfigFile* config,
                                       const WString& section) {
  if (_window == 0) return;
  // Variables, script access and window mode go out before the movie itself, so they are in place
  // when it starts.
  if (config) SetFlashVariablesFromCfgSection(config, section);
  if (!flashplayer::SendText(_window, platform::kFpcmPutAllowScriptAccess, "always"))
    DebugOut(u"FPCM_PUT_ALLOWSCRIPTACCESS - failed?");
  if (!flashplayer::SendText(_window, platform::kFpcmPutWMode,
                             _alphaTarget ? "Transparent" : "Window"))
    DebugOut(u"FPCM_PUT_WMODE - failed?");
  const std::string path = flashplayer::MoviePath(file);
  // Keeps the path as converted for the player, which may differ from the name the caller gave.
  _moviePath = flashplayer::Widen(path.c_str());
  flashplayer::SendText(_window, platform::kFpcmPutMovie, path);
  flashplayer::Stop(_window);
  // Opens Ready() for the playback calls. It records that a movie was put to the player, not how
  // the player answered.
  _loaded = true;
  FrameworkServices* services = Services();
  flashplayer::SendInt(_window, platform::kFpcmPutQuality,
                       (services ? services->GetHighDetail() : true) ? 1 : 0);
  flashplayer::Play(_window);
  // Each load switches looping off, so FlashLoop(true) has to follow the load; before the first
  // one it does nothing.
  flashplayer::SendFlag(_window, platform::kFpcmPutLoop, false);
}

void CastMemberFlash::SetFlashVariablesFromCfgSection(ConfigFile* config, const WString& section) {
  if (!config) return;
  // All pairs are joined in key order into one text and sent as one message. An empty section
  // sends an empty text.
  WString text;
  for (const WString& key : config->GetKeysInSection(section))
    text += flashplayer::VariablePair(key, static_cast<WString>(config->Value(section, key, u"NoDefault")));
  Debug log;
  if (flashplayer::SendWideText(_window, platform::kFpcmPutFlashVarsW, text))
    log.DebugVar2(LogInfo, u"Parameters to the CastMemberFlash sent successfully - %s", text);
  else
    log.DebugVar2(LogInfo, u"Failed to send parameters to the CastMemberFlash - %s", text);
}

// --- playback ------------------------------------------------------------------------------

void CastMemberFlash::FlashPlay() {
  if (Ready()) flashplayer::Play(_window);
}

void CastMemberFlash::FlashStop() {
  if (Ready()) flashplayer::Stop(_window);
}

int CastMemberFlash::FlashCurrentFrame() {
  int32_t frame = -1;
  if (!Ready() || !flashplayer::QueryInt(_window, platform::kFpcmCurrentFrame, &frame)) return -1;
  return frame;
}

int CastMemberFlash::FlashTotalFrames() {
  int32_t count = -1;
  if (!Ready() || !flashplayer::QueryInt(_window, platform::kFpcmTotalFrames, &count)) return -1;
  return count;
}

void CastMemberFlash::FlashGoForward() {
  if (Ready()) flashplayer::SendPlain(_window, platform::kFpcmForward);
}

void CastMemberFlash::FlashGoBackward() {
  if (Ready()) flashplayer::SendPlain(_window, platform::kFpcmBack);
}

void CastMemberFlash::FlashGotoFrame(int frame) {
  if (Ready()) flashplayer::SendInt(_window, platform::kFpcmGotoFrame, frame);
}

bool CastMemberFlash::FlashIsPlaying() {
  return Ready() && flashplayer::QueryFlag(_window, platform::kFpcmIsPlaying);
}

void CastMemberFlash::FlashRewind() {
  if (Ready()) flashplayer::SendPlain(_window, platform::kFpcmRewind);
}

bool CastMemberFlash::FlashLoop() {
  return Ready() && flashplayer::QueryFlag(_window, platform::kFpcmGetLoop);
}

void CastMemberFlash::FlashLoop(bool on) {
  if (Ready()) flashplayer::SendFlag(_window, platform::kFpcmPutLoop, on);
}

void CastMemberFlash::FlashBackGroundColor(const Color& color) {
  // Tests the window instead of Ready() because InitFlash sets the colour before any movie is
  // loaded.
  if (_window == 0) return;
  // Red goes into the lowest byte: (255, 128, 0) becomes 0x0080FF. The getter unpacks in the same
  // order and always reports alpha 255.
  const int32_t value = (color.GetB() << 16) | (color.GetG() << 8) | color.GetR();
  flashplayer::SendInt(_window, platform::kFpcmPutBackgroundColor, value);
}

Color CastMemberFlash::FlashBackGroundColor() {
  int32_t value = 0;
  if (_window == 0 || !flashplayer::QueryInt(_window, platform::kFpcmGetBackgroundColor, &value))
    return Color(0, 0, 0, 255);
  return Color(static_cast<Uint8>(value & 0xFF), static_cast<Uint8>((value >> 8) & 0xFF),
               static_cast<Uint8>((value >> 16) & 0xFF), 255);
}

// --- picture ---------------------------------------------------------------------------------

void CastMemberFlash::SetImageUpdateFrequency(int frames, bool resetCountdown) {
  _updateFrequency = frames;
  if (resetCountdown) _updateCountdown = 0;
  // A shorter period takes effect at once: with 3 frames left and a new frequency of 1, the next
  // Animate refreshes. A frequency of 0 or less also refreshes on every Animate.
  _updateCountdown = std::min(_updateCountdown, frames);
  if (_updateCountdown < 0) _updateCountdown = 0;
}

void CastMemberFlash::AddUpdateRect(const Fr::Rectangle& given) {
  // While updating is off the areas are dropped, not saved for later; FlashUpdate then makes its
  // own full rectangle.
  if (_imageUpdatingOff) return;
  Fr::Rectangle r = Fr::Rectangle::IntersectionOf(given, Fr::Rectangle(0, 0, GetW(), GetH()));
  if (r.IsEmpty()) return;
  auto inside = [](const Fr::Rectangle& a, const Fr::Rectangle& b) {
    return a.GetX() >= b.GetX() && a.GetY() >= b.GetY() && a.GetRight() <= b.GetRight() &&
           a.GetBottom() <= b.GetBottom();
  };
  // With (0,0,10,10) listed, adding (2,2,4,4) changes nothing, and adding (0,0,20,20) grows the
  // entry in place. Rectangles that only partly overlap are both kept.
  for (Fr::Rectangle& listed : _updateRects) {
    if (inside(r, listed)) return;
    if (inside(listed, r)) {
      listed.Set(r.GetX(), r.GetY(), r.GetW(), r.GetH());
      // Stops at the first entry replaced, so a later entry may also lie within r. Its pixels are
      // then simply copied twice.
      return;
    }
  }
  _updateRects.push_back(r);
}

void CastMemberFlash::Animate(uint32_t frameTime) {
  CastMemberImage::Animate(frameTime);
  if (--_updateCountdown < 1) {
    if (!_imageUpdatingOff) {
      if (Cast* cast = GetCast()) {
        // The list holds image coordinates while the cast wants screen coordinates, hence the
        // offset and the clip. This loop must run before UpdateFrame, which empties the list.
        for (const Fr::Rectangle& r : _updateRects) {
          Fr::Rectangle dirty(r);
          dirty.Offset(GetX(), GetY());
          dirty.Intersect(GetTotalScreenRect());
          if (!dirty.IsEmpty()) cast->AddDirtyRect(dirty, false);
        }
      }
      UpdateFrame();
    }
    // Restarted even while updating is off, so the rhythm goes on and switching it on again waits
    // one period at most.
    _updateCountdown = _updateFrequency;
  }
  // Asked on every Animate, not just when the picture is refreshed, so GetCurrentFrame needs no
  // message to the player.
  _currentFrame = FlashCurrentFrame();
}

void CastMemberFlash::UpdateFrame() {
  // Without a movie the pending rectangles stay in the list.
  if (!Ready() || _updateRects.empty()) return;
  if (_useFlashAlpha || !_alphaTarget) {
    flashplayer::Paint(_window);  // the painted notification copies the picture
  } else {
    CopyUpdatedRectFromFlashPlayer();
  }
  // Cleared only after the copy: on both paths the list tells CopyUpdatedRectsFromUpsideDownDIB
  // what to copy, and the painted notification arrives inside the Paint call.
  _updateRects.clear();
}

void CastMemberFlash::CopyUpdatedRectFromFlashPlayer() {
  if (_window == 0) return;
  platform::FlashBitmapRecord record;
  // The player fills the record through the pointer passed as lParam.
  flashplayer::SendWindowMessage(_window, platform::kFpcmGetFrameBitmap, 0,
                                 reinterpret_cast<intptr_t>(&record));
  if (record.bitmap == 0) return;
  platform::FlashBitmapInfo info;
  // The copy is told width and height but no row length, so rows must be unpadded: 100 pixels need
  // exactly 400 bytes.
  if (platform::Flash().GetBitmapInfo(record.bitmap, &info) && info.bits != nullptr &&
      info.bitsPerPixel == 32 && info.widthBytes == info.width * 4)
    CopyUpdatedRectsFromUpsideDownDIB(info.bits, info.width, info.height);
  else if (info.bits != nullptr)
    DebugVar2(LogError, u"CastMemberFlash: player bitmap of %d bits per pixel ignored",
              info.bitsPerPixel);
  // The bitmap is this member's to delete once received, also when its format was refused.
  platform::Flash().DeleteBitmap(record.bitmap);
}

void CastMemberFlash::CopyUpdatedRectsFromUpsideDownDIB(const void* bits, int width, int height) {
  if (_updateRects.empty() || bits == nullptr) return;
  Image* image = GetImage();
  Canvas* canvas = image ? image->GetCanvas() : nullptr;
  SDL_Surface* surface = canvas ? canvas->GetSurface() : nullptr;
  if (!surface) return;
  if (image->GetDebugFlag())
    DebugVar2(LogDetail, u"GetCanvas - _canvas = %d", canvas->GetObjectNumber());
  for (const Fr::Rectangle& r : _updateRects) {
    // The same rectangle addresses source and target, which relies on window and image having one
    // size. The first failure ends the copy and skips the remaining rectangles.
    if (!flashplayer::CopyBottomUp(surface, bits, width, height, r.GetX(), r.GetY(), r.GetW(),
                                   r.GetH()))
      return;
  }
}

void CastMemberFlash::FlashUpdate() {
  // AddUpdateRect collects nothing while updating is off, so the whole member is listed here. With
  // updating on, the areas already reported are what gets copied.
  if (_imageUpdatingOff) {
    _updateRects.clear();
    _updateRects.emplace_back(0, 0, GetW(), GetH());
  }
  UpdateFrame();
  // UpdateFrame marks nothing dirty by itself, unlike Animate, so the member has to be repainted
  // here.
  Repaint();
}

// --- calls into the movie --------------------------------------------------------------------

WString CastMemberFlash::FlashCallFunctionEx(const WString& name,
                                             const std::vector<WString>& arguments) {
  // An empty result can mean no movie, a failed call or a movie that answered with nothing;
  // callers cannot tell these apart.
  if (!Ready()) return WString();
  WString reply;
  if (!flashplayer::CallFunction(_window, flashplayer::InvokeRequest(name, arguments), &reply)) {
    DebugVar2(LogInfo, u"FlashCallFunction - failed?");
    return WString();
  }
  return reply;
}

WString CastMemberFlash::FlashCallFunction(const WString& name, const WString& a,
                                           const WString& b) {
  // One non-empty argument sends both, so positions hold: an empty a with b = "x" arrives as two
  // arguments, the first empty.
  if (!a.empty() || !b.empty()) return FlashCallFunctionEx(name, {a, b});
  return FlashCallFunctionEx(name, {});
}

WString CastMemberFlash::OnFlashExternalInterfaceCall(const WString&) { return WString(); }
void CastMemberFlash::OnFlashFSCommand(const WString&, const WString&) {}

// --- notifications ---------------------------------------------------------------------------

void CastMemberFlash::OnNotification(platform::FlashWindow, void* member,
                                     const platform::FlashNotifyHeader* notification) {
  // The untyped pointer is the one InitFlash registered, so it must be a CastMemberFlash.
  if (member && notification) static_cast<CastMemberFlash*>(member)->Notify(notification);
}

void CastMemberFlash::Notify(const platform::FlashNotifyHeader* n) {
  // The header is the start of a larger record, and its code tells which one; each cast holds only
  // within its own case.
  switch (n->code) {
    case platform::kFlashNotifyExternalCall: {
      const auto* call = reinterpret_cast<const platform::FlashExternalCallNotify*>(n);
      const std::string answer =
          flashplayer::Narrow(OnFlashExternalInterfaceCall(flashplayer::Widen(call->request)));
      // The window is tested after the callback has run, because a subclass may have called
      // FlashFree in it. The entry is tested too, since a player may lack it.
      if (_window != 0 && flashbinding::HasEntry(kEntrySetReturnValueA))
        platform::Flash().FPCSetReturnValueA(_window, answer.c_str());
      break;
    }
    case platform::kFlashNotifyFSCommand: {
      const auto* command = reinterpret_cast<const platform::FlashFSCommandNotify*>(n);
      OnFlashFSCommand(flashplayer::Widen(command->command),
                       flashplayer::Widen(command->arguments));
      break;
    }
    case platform::kFlashNotifyAreaChanged: {
      const auto* area = reinterpret_cast<const platform::FlashAreaNotify*>(n);
      // 64-bit sizes: the player's numbers cannot overflow before the clip.
      const int64_t w = static_cast<int64_t>(area->right) - area->left;
      const int64_t h = static_cast<int64_t>(area->bottom) - area->top;
      // Empty or inverted areas are dropped before clipping. In a member 40 wide, an area from -10
      // to 50 becomes 0 to 40.
      if (w <= 0 || h <= 0) break;
      const int64_t l = std::max<int64_t>(area->left, 0), t = std::max<int64_t>(area->top, 0);
      const int64_t r = std::min<int64_t>(area->right, GetW());
      const int64_t b = std::min<int64_t>(area->bottom, GetH());
      if (r <= l || b <= t) break;
      // After the clip all values lie between 0 and the member's size, so they fit an int.
      AddUpdateRect(Fr::Rectangle(static_cast<int>(l), static_cast<int>(t),
                                  static_cast<int>(r - l), static_cast<int>(b - t)));
      break;
    }
    case platform::kFlashNotifyPainted: {
      const auto* painted = reinterpret_cast<const platform::FlashPaintNotify*>(n);
      CopyUpdatedRectsFromUpsideDownDIB(painted->pixels, painted->width, painted->height);
      break;
    }
    default:
      break;
  }
}

// --- input -----------------------------------------------------------------------------------

void CastMemberFlash::SendMouse(uint32_t message, uintptr_t wParam, int x, int y) {
  flashplayer::SendWindowMessage(_window, message, wParam, PackPosition(x, y));
}

bool CastMemberFlash::MouseDown(int x, int y, int button) {
  // The player gets a left-button message whichever button was pressed; the base class receives
  // the real one.
  SendMouse(platform::kWmLButtonDown, 1, x, y);
  return CastMemberImage::MouseDown(x, y, button);
}

bool CastMemberFlash::MouseUp(int x, int y, int button) {
  SendMouse(platform::kWmLButtonUp, 0, x, y);
  return CastMemberImage::MouseUp(x, y, button);
}

bool CastMemberFlash::MouseMove(int x, int y, bool entering) {
  SendMouse(platform::kWmMouseMove, 0, x, y);
  return CastMemberImage::MouseMove(x, y, entering);
}

bool CastMemberFlash::MouseDrag(int x, int y) {
  // A drag is a mouse move with wParam 1, the flag for a held left button; MouseMove sends 0.
  SendMouse(platform::kWmMouseMove, 1, x, y);
  return CastMemberImage::MouseDrag(x, y);
}

int CastMemberFlash::VirtualKey(int key) {
  for (const KeyToVirtualKey& entry : kVirtualKeys) {
    if (entry.key == key) return entry.vk;
  }
  // The runs are consecutive in both numberings, so the offset carries over: SDLK_c gives 0x43,
  // keypad 3 gives 0x63 and F5 gives 0x74.
  if (key >= SDLK_0 && key <= SDLK_9) return kVk0 + (key - SDLK_0);
  if (key >= SDLK_a && key <= SDLK_z) return kVkA + (key - SDLK_a);
  if (key >= SDLK_KP0 && key <= SDLK_KP9) return kVkNumpad0 + (key - SDLK_KP0);
  if (key >= SDLK_F1 && key <= SDLK_F15) return kVkF1 + (key - SDLK_F1);
  return 0;
}

bool CastMemberFlash::KeyDown(SDLKey key, SDLMod mod, unsigned short unicode, bool) {
  if (_window == 0) return false;
  const int vk = VirtualKey(key);
  int ch = unicode & 0x7F;
  // Only plain ASCII is sent as a character. Without the high-bit test 0xE9 would be cut to 0x69
  // and arrive as "i". Left control suppresses the character but not the key message.
  if (key == SDLK_LCTRL || mod == kLeftControlOnly || (unicode & 0xFF80) != 0) ch = 0;
  // Repeat count 1 sits in the low word and the virtual key above it: Return gives 0x000D0001. Key
  // and character are sent independently, so "-", which has no entry here, still arrives as a
  // character.
  if (vk != 0)
    flashplayer::SendWindowMessage(_window, platform::kWmKeyDown, static_cast<uintptr_t>(vk),
                                   static_cast<intptr_t>((static_cast<uint32_t>(vk) << 16) | 1u));
  if (ch != 0) flashplayer::SendWindowMessage(_window, platform::kWmChar, ch, 0);
  return false;
}

bool CastMemberFlash::KeyUp(SDLKey key, SDLMod, unsigned short, bool) {
  if (_window == 0) return false;
  const int vk = VirtualKey(key);
  // Bit 31 marks the release, so Return gives 0x800D0001. No character message belongs to a
  // release.
  if (vk != 0)
    flashplayer::SendWindowMessage(
        _window, platform::kWmKeyUp, static_cast<uintptr_t>(vk),
        static_cast<intptr_t>((static_cast<uint32_t>(vk) << 16) | 0x80000001u));
  return false;
}
