// What the animation manager and the cast read of the application object while running frames.
#ifndef FRAMEWORK_CAST_FRAMEWORKSERVICES_H
#define FRAMEWORK_CAST_FRAMEWORKSERVICES_H

#include <SDL_video.h>

class AnimationManagerApi;
class CastMember;
class ConfigFileGame;
class Font;

// The application object implements this interface; an animation manager
// keeps it (not owned) and hands it to its casts. Every operation has the
// default of a plain 800 x 600 windowed application in high detail without
// game settings, so a test can override only what it checks. Main thread only.
class FrameworkServices {
 public:
  virtual ~FrameworkServices() = default;

  // The process's application object as the layers below it see it (not
  // owned); null while none exists, so callers take their defaults. Set by
  // the application object's constructor and cleared by its destructor.
  static FrameworkServices* App();
  static void SetApp(FrameworkServices* app);

  // The application's picture size.
  virtual int GetAppWidth() { return 800; }
  virtual int GetAppHeight() { return 600; }
  // High detail: per-pixel fades; low detail: the square-block fade.
  virtual bool GetHighDetail() { return true; }
  // A Flash player is bound and initialised.
  virtual bool IsFlashAvailable() { return false; }
  // The application runs embedded in a host program.
  virtual bool IsEmbeddedInZenkoHost() { return false; }
  // Master fades keep running while the manager is paused.
  virtual bool AllowFadesWhenPaused() { return false; }
  // The settings of "game.cfg" (not owned); null: every setting's default
  // ("windowsdelay" 1, "paintall" 0, "scrollbackground" 0, "testslow" 0).
  virtual ConfigFileGame* GetGameConfig() { return nullptr; }
  // Frame-rate statistics: whether the frame-rate text is shown, its font,
  // the moving average, and the sink of each new measurement.
  virtual bool ShowFPS() { return false; }
  virtual Font* GetFPSFont() { return nullptr; }
  virtual int GetMovingAverageFPS() { return 0; }
  virtual void SetFPS(int /*fps*/) {}
  // The application has the input focus (mouse dispatch).
  virtual bool HasInputFocus() { return true; }
  // The software cursor member (not owned), or null.
  virtual CastMember* GetCursorMember() { return nullptr; }
  // Double buffering is allowed (the "allowdoublebuffered" setting).
  virtual bool AllowDoubleBufferMode() { return true; }
  // What a window/full-screen switch uses: the colour depth the game asks
  // for (16 or 32), the software pixel format (null: none set), and the
  // window services around the switch.
  virtual int GetAppBytesPerPixel() { return 32; }
  virtual SDL_PixelFormat* GetSWPixelFormat() { return nullptr; }
  virtual void IconifyWindow() {}
  virtual void ShowCursor() {}
  virtual void OnInputFocus() {}
  // A sub-scene's manager (owned by its host member) starts (add) or stops
  // being driven every frame beside the main manager.
  virtual void RegisterSecondaryAnimationManager(AnimationManagerApi* /*manager*/, bool /*add*/) {}
};

#endif  // FRAMEWORK_CAST_FRAMEWORKSERVICES_H
