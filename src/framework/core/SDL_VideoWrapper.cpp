// Static wrapper of SDL's video surface and event queue: letterboxing, shifted blits and host mode.
#include "framework/core/SDL_VideoWrapper.h"

#include <cstring>
#include <deque>
#include <string>

#include "framework/core/TickSource.h"
#include "platform/Display.h"
#include "platform/WindowErrors.h"
#include "platform/WindowPresent.h"

int SDL_VideoWrapper::_desiredScreenX = 0;
int SDL_VideoWrapper::_desiredScreenY = 0;
int SDL_VideoWrapper::_wideScreenX = 0;
int SDL_VideoWrapper::_wideScreenY = 0;
int SDL_VideoWrapper::_wideScreenXOffset = 0;
int SDL_VideoWrapper::_wideScreenYOffset = 0;
bool SDL_VideoWrapper::_isWideScreenFormat = false;
bool SDL_VideoWrapper::_isDoubleBuffered = false;
int SDL_VideoWrapper::_forceStretch = 0;
int SDL_VideoWrapper::_checkForBest = 0;
SDL_Surface* SDL_VideoWrapper::_stored_LastVideoSurface = nullptr;
unsigned SDL_VideoWrapper::_updateRectCount = 0;

namespace {

bool hostMode = false;
// Areas were shown apart from the video library since its last update of
// the whole screen (platform::ShowAreas): its own copy of the screen is
// behind, and its next update is made whole, so that it never shows stale
// areas.
bool libraryBehind = false;
SDL_VideoWrapper::HostEventSender hostSender = nullptr;
SDL_VideoWrapper::ScreenSizeFn screenSizeFn = nullptr;
std::deque<SDL_Event>& HostQueue() {
  static std::deque<SDL_Event> queue;
  return queue;
}

// The desktop is measured once, before this program set any mode; while a
// window is shown the desktop keeps that size.
bool desktopKnown = false;
int desktopW = 0, desktopH = 0;

void SdlScreenSize(int* width, int* height) {
  *width = 0;
  *height = 0;
  SDL_Surface* screen = ::SDL_GetVideoSurface();
  const SDL_VideoInfo* info = ::SDL_GetVideoInfo();
  if (screen && (screen->flags & SDL_FULLSCREEN)) {
    if (info) {
      *width = info->current_w;
      *height = info->current_h;
    }
    return;
  }
  if (!desktopKnown && !screen && info) {
    desktopKnown = true;
    desktopW = info->current_w;
    desktopH = info->current_h;
  }
  if (desktopKnown) {
    *width = desktopW;
    *height = desktopH;
  }
}

}  // namespace

SDL_VideoWrapper::ModeChoice SDL_VideoWrapper::ChooseFullScreenMode(int desktopW, int desktopH,
                                                                    int desiredW, int desiredH,
                                                                    int checkForBest) {
  // A desktop of unknown size gets the asked size.
  if (desktopW <= 0 || desktopH <= 0) return {desiredW, desiredH, false};
  float ratio = static_cast<float>(desktopW) / static_cast<float>(desktopH);
  if (ratio == 4.0f / 3.0f) return {desiredW, desiredH, false};
  if (checkForBest == 0) return {desktopW, desktopH, true};
  if (ratio == 1.6f) return {1152, 720, true};
  if (ratio == 16.0f / 9.0f) return {1280, 720, true};
  return {desiredW, desiredH, false};
}

void SDL_VideoWrapper::SetScreenSizeSource(ScreenSizeFn fn) { screenSizeFn = fn; }
void SDL_VideoWrapper::SetHostMode(bool on) { hostMode = on; }
bool SDL_VideoWrapper::IsHostMode() { return hostMode; }

namespace {

// The settings of sdl12-compat (and of the SDL 2 under it) that choose how
// a window's picture reaches the screen; classic SDL 1.2 reads none of them.
constexpr const char* kPresentationSettings[][2] = {
    {"SDL12COMPAT_OPENGL_SCALING", "0"},
    {"SDL_RENDER_DRIVER", "software"},
    {"SDL_FRAMEBUFFER_ACCELERATION", "0"},
};

}  // namespace

void SDL_VideoWrapper::ChooseWindowPresentation(bool fullScreen) {
  constexpr int kSettings = static_cast<int>(sizeof kPresentationSettings / sizeof kPresentationSettings[0]);
  // What this function left in the environment (a value, or nothing) and
  // which settings are the user's: one present before this function set it,
  // or changed since, is never touched again.
  struct Left {
    bool touched = false;
    bool present = false;
    std::string value;
    bool users = false;
  };
  static Left left[kSettings];
  for (int i = 0; i < kSettings; ++i) {
    Left& l = left[i];
    if (l.users) continue;
    std::string now;
    const bool present = platform::EnvironmentValue(kPresentationSettings[i][0], &now);
    if (l.touched ? (present != l.present || now != l.value) : present) {
      l.users = true;
      continue;
    }
    // Full screen: removed, so the library's own default holds.
    l.touched = true;
    l.present = !fullScreen;
    l.value = fullScreen ? "" : kPresentationSettings[i][1];
    platform::SetVideoEnvironment(kPresentationSettings[i][0], l.value);
  }
}

bool SDL_VideoWrapper::ShowsOnDisplay() {
  if (hostMode) return false;
  char name[32] = {0};
  if (::SDL_VideoDriverName(name, sizeof name) == nullptr) return false;
  return std::strcmp(name, "dummy") != 0;
}
void SDL_VideoWrapper::SetHostEventSender(HostEventSender sender) { hostSender = sender; }

void SDL_VideoWrapper::ReadScreenSize(int* width, int* height) {
  if (screenSizeFn)
    screenSizeFn(width, height);
  else
    SdlScreenSize(width, height);
}

void SDL_VideoWrapper::ComputeOffsets() {
  // A screen smaller than the picture never gives negative offsets.
  int dx = (_wideScreenX - _desiredScreenX) / 2;
  int dy = (_wideScreenY - _desiredScreenY) / 2;
  _wideScreenXOffset = dx > 0 ? dx : 0;
  _wideScreenYOffset = dy > 0 ? dy : 0;
}

SDL_Surface* SDL_VideoWrapper::SDL_SetVideoModeWrapper(bool fullScreen, int width, int height,
                                                       int bitsPerPixel, unsigned flags) {
  if (hostMode) {
    if (_stored_LastVideoSurface && _stored_LastVideoSurface->w == width &&
        _stored_LastVideoSurface->h == height)
      return _stored_LastVideoSurface;
    if (_stored_LastVideoSurface) {
      ::SDL_FreeSurface(_stored_LastVideoSurface);
      _stored_LastVideoSurface = nullptr;
    }
    _desiredScreenX = _wideScreenX = width;
    _desiredScreenY = _wideScreenY = height;
    _isWideScreenFormat = false;
    _wideScreenXOffset = _wideScreenYOffset = 0;
    _stored_LastVideoSurface = ::SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, bitsPerPixel,
                                                      0xFF0000, 0xFF00, 0xFF, 0);
    if (hostSender) hostSender(0xABCD0001u, (flags & SDL_FULLSCREEN) != 0, nullptr);
    return _stored_LastVideoSurface;
  }
  SDL_Surface* screen = SetDisplayMode(fullScreen, width, height, bitsPerPixel, flags);
  if (screen != nullptr) platform::WatchWindowErrors();
  return screen;
}

SDL_Surface* SDL_VideoWrapper::SetDisplayMode(bool fullScreen, int width, int height,
                                              int bitsPerPixel, unsigned flags) {
  _desiredScreenX = _wideScreenX = width;
  _desiredScreenY = _wideScreenY = height;
  _isWideScreenFormat = false;
  _wideScreenXOffset = _wideScreenYOffset = 0;
  ChooseWindowPresentation(fullScreen);
  // A new mode starts with the library showing all of it.
  platform::ForgetWindow();
  libraryBehind = false;
  if (!fullScreen || _forceStretch != 0) return ::SDL_SetVideoMode(width, height, bitsPerPixel, flags);

  int desktopWidth = 0, desktopHeight = 0;
  ReadScreenSize(&desktopWidth, &desktopHeight);
  ModeChoice choice = ChooseFullScreenMode(desktopWidth, desktopHeight, width, height, _checkForBest);
  _isWideScreenFormat = choice.wideScreen;
  _wideScreenX = choice.width;
  _wideScreenY = choice.height;
  SDL_Surface* screen = ::SDL_SetVideoMode(choice.width, choice.height, bitsPerPixel, flags);
  if (!screen) return nullptr;

  int nowW = 0, nowH = 0;
  ReadScreenSize(&nowW, &nowH);
  bool known = nowW > 0 && nowH > 0;
  if (known && (nowW != choice.width || nowH != choice.height) && desktopWidth > 0 &&
      desktopHeight > 0) {
    // The switch did not take: back to the desktop's own size, centred.
    screen = ::SDL_SetVideoMode(desktopWidth, desktopHeight, bitsPerPixel, flags);
    if (!screen) return nullptr;
    _wideScreenX = desktopWidth;
    _wideScreenY = desktopHeight;
    _isWideScreenFormat = true;
  } else if (!_isWideScreenFormat) {
    return screen;
  }
  ComputeOffsets();
  return screen;
}

void SDL_VideoWrapper::RenderBorders(SDL_Surface* screen) {
  if (!_isWideScreenFormat || !screen) return;
  SDL_Rect clip;
  ::SDL_GetClipRect(screen, &clip);
  ::SDL_SetClipRect(screen, nullptr);
  Uint32 black = ::SDL_MapRGB(screen->format, 0, 0, 0);
  int xo = _wideScreenXOffset, yo = _wideScreenYOffset;
  // The right and bottom bars start where the picture ends, so that an odd
  // difference leaves no unpainted column or row.
  int right = xo + _desiredScreenX, bottom = yo + _desiredScreenY;
  SDL_Rect bars[4] = {
      {0, 0, static_cast<Uint16>(_wideScreenX), static_cast<Uint16>(yo)},
      {0, 0, static_cast<Uint16>(xo), static_cast<Uint16>(_wideScreenY)},
      {static_cast<Sint16>(right), 0, static_cast<Uint16>(right < _wideScreenX ? _wideScreenX - right : 0),
       static_cast<Uint16>(_wideScreenY)},
      {0, static_cast<Sint16>(bottom), static_cast<Uint16>(_wideScreenX),
       static_cast<Uint16>(bottom < _wideScreenY ? _wideScreenY - bottom : 0)},
  };
  for (SDL_Rect& bar : bars)
    if (bar.w > 0 && bar.h > 0) ::SDL_FillRect(screen, &bar, black);
  ::SDL_SetClipRect(screen, &clip);
}

bool SDL_VideoWrapper::ShiftApplies(SDL_Surface* dst, SDL_Rect* dstrect) {
  return _isWideScreenFormat && dstrect && !_isDoubleBuffered && dst && dst->w == _wideScreenX &&
         dst->h == _wideScreenY;
}

int SDL_VideoWrapper::SDL_BlitSurfaceWrapper(SDL_Surface* src, SDL_Rect* srcrect, SDL_Surface* dst,
                                             SDL_Rect* dstrect) {
  if (ShiftApplies(dst, dstrect)) {
    dstrect->x = static_cast<Sint16>(dstrect->x + _wideScreenXOffset);
    dstrect->y = static_cast<Sint16>(dstrect->y + _wideScreenYOffset);
  }
  return ::SDL_UpperBlit(src, srcrect, dst, dstrect);
}

int SDL_VideoWrapper::SDL_FillRectWrapper(SDL_Surface* dst, SDL_Rect* dstrect, Uint32 color) {
  if (ShiftApplies(dst, dstrect)) {
    dstrect->x = static_cast<Sint16>(dstrect->x + _wideScreenXOffset);
    dstrect->y = static_cast<Sint16>(dstrect->y + _wideScreenYOffset);
  }
  return ::SDL_FillRect(dst, dstrect, color);
}

SDL_Surface* SDL_VideoWrapper::SDL_GetVideoSurface() {
  if (hostMode) return _stored_LastVideoSurface;
  return ::SDL_GetVideoSurface();
}

void SDL_VideoWrapper::SDL_FreeSurface(SDL_Surface* surface) {
  if (!surface) return;
  if (surface == _stored_LastVideoSurface) _stored_LastVideoSurface = nullptr;
  ::SDL_FreeSurface(surface);
}

void SDL_VideoWrapper::CountUpdate(SDL_Surface* surface, unsigned count) {
  if (surface && surface == _stored_LastVideoSurface) _updateRectCount += count;
}

// SDL updates only its own screen; any other surface (and a call without a
// video mode) is only counted.
static bool IsSdlScreen(SDL_Surface* s) { return s && s == ::SDL_GetVideoSurface(); }

namespace {

bool WholeScreen(const SDL_Surface* screen, int count, const SDL_Rect* rects) {
  for (int i = 0; i < count; ++i) {
    const SDL_Rect& r = rects[i];
    if ((r.x == 0 && r.y == 0 && r.w == 0 && r.h == 0) ||
        (r.x <= 0 && r.y <= 0 && r.x + r.w >= screen->w && r.y + r.h >= screen->h))
      return true;
  }
  return false;
}

// An update through the library, whole while it is behind (whole: the list
// holds the whole screen).
void LibraryUpdate(SDL_Surface* screen, int count, SDL_Rect* rects, bool whole) {
  if (libraryBehind || whole) {
    libraryBehind = false;
    ::SDL_UpdateRect(screen, 0, 0, 0, 0);
  } else {
    ::SDL_UpdateRects(screen, count, rects);
  }
}

}  // namespace

void SDL_VideoWrapper::SDL_UpdateRects(SDL_Surface* screen, int count, SDL_Rect* rects) {
  if (IsSdlScreen(screen) && count > 0 && rects != nullptr) {
    // Areas of a window go apart where the library would draw its whole
    // copy of the screen into the window and send that for them
    // (sdl12-compat); so does the whole screen, as one area: the library's
    // way clears the window, uploads the screen and converts it to the
    // window's format in every frame of a fade. Only where that is not
    // possible does the update go through the library.
    const bool whole = WholeScreen(screen, count, rects);
    SDL_Rect all{0, 0, static_cast<Uint16>(screen->w), static_cast<Uint16>(screen->h)};
    if (platform::ShowAreas(screen, whole ? 1 : count, whole ? &all : rects)) {
      libraryBehind = true;
    } else {
      LibraryUpdate(screen, count, rects, whole);
    }
  }
  if (count > 0) CountUpdate(screen, static_cast<unsigned>(count));
}

void SDL_VideoWrapper::SDL_UpdateRect(SDL_Surface* screen, Sint32 x, Sint32 y, Uint32 w, Uint32 h) {
  if (IsSdlScreen(screen)) {
    SDL_Rect r{static_cast<Sint16>(x), static_cast<Sint16>(y), static_cast<Uint16>(w),
               static_cast<Uint16>(h)};
    SDL_UpdateRects(screen, 1, &r);
    return;
  }
  CountUpdate(screen, 1);
}

int SDL_VideoWrapper::SDL_Flip(SDL_Surface* screen) {
  if (IsSdlScreen(screen)) libraryBehind = false;
  int result = IsSdlScreen(screen) ? ::SDL_Flip(screen) : 0;
  CountUpdate(screen, 1);
  return result;
}

unsigned SDL_VideoWrapper::GetUpdateCount(bool reset) {
  unsigned count = _updateRectCount;
  if (reset) _updateRectCount = 0;
  return count;
}

int SDL_VideoWrapper::SDL_PollEvent(SDL_Event* event) {
  if (!hostMode) return ::SDL_PollEvent(event);
  std::deque<SDL_Event>& queue = HostQueue();
  if (queue.empty()) return 0;
  if (event) *event = queue.front();
  queue.pop_front();
  return 1;
}

int SDL_VideoWrapper::SDL_PushEvent(SDL_Event* event) {
  if (!hostMode) return ::SDL_PushEvent(event);
  if (!event) return 0;
  HostQueue().push_back(*event);
  return 1;
}

SDL_Surface* SDL_VideoWrapper::SDL_CreateRGBSurface(Uint32 flags, int w, int h, int depth, Uint32 r,
                                                    Uint32 g, Uint32 b, Uint32 a) {
  return ::SDL_CreateRGBSurface(flags, w, h, depth, r, g, b, a);
}
SDL_Surface* SDL_VideoWrapper::SDL_CreateRGBSurfaceFrom(void* pixels, int w, int h, int depth,
                                                        int pitch, Uint32 r, Uint32 g, Uint32 b,
                                                        Uint32 a) {
  return ::SDL_CreateRGBSurfaceFrom(pixels, w, h, depth, pitch, r, g, b, a);
}
void SDL_VideoWrapper::SDL_GetClipRect(SDL_Surface* s, SDL_Rect* rect) { ::SDL_GetClipRect(s, rect); }
SDL_bool SDL_VideoWrapper::SDL_SetClipRect(SDL_Surface* s, const SDL_Rect* rect) {
  return ::SDL_SetClipRect(s, rect);
}
int SDL_VideoWrapper::SDL_LockSurface(SDL_Surface* s) { return ::SDL_LockSurface(s); }
void SDL_VideoWrapper::SDL_UnlockSurface(SDL_Surface* s) { ::SDL_UnlockSurface(s); }
Uint32 SDL_VideoWrapper::SDL_GetTicks() { return ticks::Now(); }
void SDL_VideoWrapper::SDL_Delay(Uint32 ms) { ticks::Delay(ms); }
const SDL_VideoInfo* SDL_VideoWrapper::SDL_GetVideoInfo() { return ::SDL_GetVideoInfo(); }
int SDL_VideoWrapper::SDL_SetColorKey(SDL_Surface* s, Uint32 flag, Uint32 key) {
  return ::SDL_SetColorKey(s, flag, key);
}
int SDL_VideoWrapper::SDL_SetAlpha(SDL_Surface* s, Uint32 flag, Uint8 alpha) {
  return ::SDL_SetAlpha(s, flag, alpha);
}
Uint32 SDL_VideoWrapper::SDL_MapRGB(const SDL_PixelFormat* f, Uint8 r, Uint8 g, Uint8 b) {
  return ::SDL_MapRGB(f, r, g, b);
}
Uint32 SDL_VideoWrapper::SDL_MapRGBA(const SDL_PixelFormat* f, Uint8 r, Uint8 g, Uint8 b, Uint8 a) {
  return ::SDL_MapRGBA(f, r, g, b, a);
}
void SDL_VideoWrapper::SDL_GetRGB(Uint32 pixel, const SDL_PixelFormat* f, Uint8* r, Uint8* g,
                                  Uint8* b) {
  ::SDL_GetRGB(pixel, f, r, g, b);
}
void SDL_VideoWrapper::SDL_GetRGBA(Uint32 pixel, const SDL_PixelFormat* f, Uint8* r, Uint8* g,
                                   Uint8* b, Uint8* a) {
  ::SDL_GetRGBA(pixel, f, r, g, b, a);
}
int SDL_VideoWrapper::SDL_UpperBlit(SDL_Surface* src, SDL_Rect* srcrect, SDL_Surface* dst,
                                    SDL_Rect* dstrect) {
  return ::SDL_UpperBlit(src, srcrect, dst, dstrect);
}
int SDL_VideoWrapper::SDL_SoftStretch(SDL_Surface* src, SDL_Rect* srcrect, SDL_Surface* dst,
                                      SDL_Rect* dstrect) {
  return ::SDL_SoftStretch(src, srcrect, dst, dstrect);
}
int SDL_VideoWrapper::SDL_FillRect(SDL_Surface* dst, SDL_Rect* dstrect, Uint32 color) {
  return ::SDL_FillRect(dst, dstrect, color);
}
SDL_Surface* SDL_VideoWrapper::SDL_ConvertSurface(SDL_Surface* src, SDL_PixelFormat* fmt,
                                                  Uint32 flags) {
  return ::SDL_ConvertSurface(src, fmt, flags);
}
void SDL_VideoWrapper::SDL_Quit() {
  HostQueue().clear();
  if (_stored_LastVideoSurface) {
    ::SDL_FreeSurface(_stored_LastVideoSurface);
    _stored_LastVideoSurface = nullptr;
  }
  // Without a screen there is no picture to shift.
  _isWideScreenFormat = false;
  _wideScreenXOffset = 0;
  _wideScreenYOffset = 0;
  ::SDL_Quit();
}
