// Static wrapper of SDL's video surface and event queue: letterboxing, shifted blits and host mode.
#ifndef FRAMEWORK_CORE_SDL_VIDEOWRAPPER_H
#define FRAMEWORK_CORE_SDL_VIDEOWRAPPER_H

#include <SDL.h>

// Every operation is static and main-thread only (the host queue has no
// lock). In full screen the wrapper decides the actual mode: a 4:3 desktop is
// switched to the asked size, any other desktop keeps its size and the
// picture is centred with black borders, unless stretching is forced. Blits
// and fills aimed at the screen are then shifted by the border offsets. In
// host mode (the application runs embedded in a host) the screen is an
// off-screen surface and the event queue is the wrapper's own.
class SDL_VideoWrapper {
 public:
  // The decision of steps 3 and 4 of a full-screen mode change, kept apart so
  // that it can be checked for any desktop.
  struct ModeChoice {
    int width;
    int height;
    bool wideScreen;
  };
  // desktopW/H of 0 mean "unknown" (SDL's dummy driver): the desired size.
  static ModeChoice ChooseFullScreenMode(int desktopW, int desktopH, int desiredW, int desiredH,
                                         int checkForBest);

  // Where the screen size is read (the desktop before a change, the mode
  // after it). The default asks SDL; tests install their own. Null restores
  // the default. A size of 0 means unknown.
  using ScreenSizeFn = void (*)(int* width, int* height);
  static void SetScreenSizeSource(ScreenSizeFn fn);

  // Host mode: replaces the screen by an off-screen surface and the event
  // queue by the wrapper's own. The application object turns it on when it
  // runs embedded in a host.
  static void SetHostMode(bool on);
  static bool IsHostMode();
  // Called when the host mode sets a video mode (code 0xABCD0001, whether the
  // flags asked for full screen, null). Null: nothing is sent.
  using HostEventSender = void (*)(unsigned code, bool fullScreen, void* data);
  static void SetHostEventSender(HostEventSender sender);

  // Sets the video mode; null when SDL fails (the caller logs it). The
  // returned surface belongs to SDL (or, in host mode, to the wrapper). A
  // window shown on X11 is watched for being taken away from outside
  // (platform::WatchWindowErrors), which then ends the game like closing it.
  static SDL_Surface* SDL_SetVideoModeWrapper(bool fullScreen, int width, int height,
                                              int bitsPerPixel, unsigned flags);

  // How sdl12-compat presents the picture, chosen before each mode: a
  // window shows it 1:1, through SDL 2's software renderer and a plain
  // window surface, which present the changed areas for a fraction of what
  // its OpenGL path costs (the whole window drawn again at every update, on
  // a software OpenGL all on the processor); full screen, where the picture
  // is scaled, keeps the OpenGL path. A setting the environment held before
  // this chose it, or that changed since, is the user's and left as it is.
  // Classic SDL 1.2 reads none. Main thread.
  static void ChooseWindowPresentation(bool fullScreen);

  // Whether the frames shown reach a display: false on SDL's dummy video
  // driver (the tests and the scripted player), before SDL's video starts
  // and in host mode.
  static bool ShowsOnDisplay();

  static bool IsWideScreen() { return _isWideScreenFormat; }
  static int GetOffsetX() { return _wideScreenXOffset; }
  static int GetOffsetY() { return _wideScreenYOffset; }
  static void ForceStretch(int on) { _forceStretch = on; }
  static void SetDoubleBuffered(bool on) { _isDoubleBuffered = on; }
  static bool IsDoubleBuffered() { return _isDoubleBuffered; }

  // Paints the four black bars around the picture on the wide screen.
  static void RenderBorders(SDL_Surface* screen);

  // SDL_UpperBlit / SDL_FillRect, shifting dstrect (the caller's rectangle is
  // changed) by the offsets when the wide screen is on, double buffering is
  // off and the destination is exactly the actual screen size.
  static int SDL_BlitSurfaceWrapper(SDL_Surface* src, SDL_Rect* srcrect, SDL_Surface* dst,
                                    SDL_Rect* dstrect);
  static int SDL_FillRectWrapper(SDL_Surface* dst, SDL_Rect* dstrect, Uint32 color);

  static SDL_Surface* SDL_GetVideoSurface();
  // Frees a surface; forgets the stored host surface when it is the one.
  static void SDL_FreeSurface(SDL_Surface* surface);
  // Updates of SDL's screen. Where the library would draw and send the whole
  // window for a few areas (sdl12-compat in a window), the areas are shown
  // apart (platform::ShowAreas); the whole screen, and the library's next
  // update after areas were shown apart, go through SDL whole. Any other
  // surface is only counted.
  static void SDL_UpdateRects(SDL_Surface* screen, int count, SDL_Rect* rects);
  static void SDL_UpdateRect(SDL_Surface* screen, Sint32 x, Sint32 y, Uint32 w, Uint32 h);
  static int SDL_Flip(SDL_Surface* screen);
  // Screen updates counted in host mode; reset sets the count to 0.
  static unsigned GetUpdateCount(bool reset);
  // Counts one update when the surface is the host surface (for the canvas's
  // own screen writes).
  static void CountUpdate(SDL_Surface* surface, unsigned count);

  static int SDL_PollEvent(SDL_Event* event);
  static int SDL_PushEvent(SDL_Event* event);

  // Pass-throughs. Ticks and delays go through the framework's tick source.
  static SDL_Surface* SDL_CreateRGBSurface(Uint32 flags, int w, int h, int depth, Uint32 r,
                                           Uint32 g, Uint32 b, Uint32 a);
  static SDL_Surface* SDL_CreateRGBSurfaceFrom(void* pixels, int w, int h, int depth, int pitch,
                                               Uint32 r, Uint32 g, Uint32 b, Uint32 a);
  static void SDL_GetClipRect(SDL_Surface* s, SDL_Rect* rect);
  static SDL_bool SDL_SetClipRect(SDL_Surface* s, const SDL_Rect* rect);
  static int SDL_LockSurface(SDL_Surface* s);
  static void SDL_UnlockSurface(SDL_Surface* s);
  static Uint32 SDL_GetTicks();
  static void SDL_Delay(Uint32 ms);
  static const SDL_VideoInfo* SDL_GetVideoInfo();
  static int SDL_SetColorKey(SDL_Surface* s, Uint32 flag, Uint32 key);
  static int SDL_SetAlpha(SDL_Surface* s, Uint32 flag, Uint8 alpha);
  static Uint32 SDL_MapRGB(const SDL_PixelFormat* f, Uint8 r, Uint8 g, Uint8 b);
  static Uint32 SDL_MapRGBA(const SDL_PixelFormat* f, Uint8 r, Uint8 g, Uint8 b, Uint8 a);
  static void SDL_GetRGB(Uint32 pixel, const SDL_PixelFormat* f, Uint8* r, Uint8* g, Uint8* b);
  static void SDL_GetRGBA(Uint32 pixel, const SDL_PixelFormat* f, Uint8* r, Uint8* g, Uint8* b,
                          Uint8* a);
  static int SDL_UpperBlit(SDL_Surface* src, SDL_Rect* srcrect, SDL_Surface* dst,
                           SDL_Rect* dstrect);
  static int SDL_SoftStretch(SDL_Surface* src, SDL_Rect* srcrect, SDL_Surface* dst,
                             SDL_Rect* dstrect);
  static int SDL_FillRect(SDL_Surface* dst, SDL_Rect* dstrect, Uint32 color);
  static SDL_Surface* SDL_ConvertSurface(SDL_Surface* src, SDL_PixelFormat* fmt, Uint32 flags);
  // Empties the host queue and quits SDL.
  static void SDL_Quit();

  // Process-wide state (see the class comment).
  static int _desiredScreenX, _desiredScreenY;
  static int _wideScreenX, _wideScreenY;
  static int _wideScreenXOffset, _wideScreenYOffset;
  static bool _isWideScreenFormat;
  static bool _isDoubleBuffered;
  static int _forceStretch;
  static int _checkForBest;
  static SDL_Surface* _stored_LastVideoSurface;
  static unsigned _updateRectCount;

 private:
  static SDL_Surface* SetDisplayMode(bool fullScreen, int width, int height, int bitsPerPixel,
                                     unsigned flags);
  static void ReadScreenSize(int* width, int* height);
  static bool ShiftApplies(SDL_Surface* dst, SDL_Rect* dstrect);
  static void ComputeOffsets();
};

#endif  // FRAMEWORK_CORE_SDL_VIDEOWRAPPER_H
