// What the application object drives in an animation manager: the frame, input, repaint, clock, pause and screen mode.
#ifndef FRAMEWORK_CAST_ANIMATIONMANAGERAPI_H
#define FRAMEWORK_CAST_ANIMATIONMANAGERAPI_H

#include <SDL.h>

class Cast;
class GameTime;

// The animation manager implements this interface; the application object
// holds the main manager (owned) and the secondary ones (each owned by the
// sub-scene member that hosts it) through it. Main thread only.
class AnimationManagerApi {
 public:
  virtual ~AnimationManagerApi() = default;

  // One frame: step, then draw.
  virtual void DoIt() = 0;
  virtual void Render() = 0;

  // The current cast (identity only); null when none.
  virtual Cast* GetCast() = 0;
  // Whether this manager has a host member (secondary managers do), the
  // host's topmost cast and whether the host is active.
  virtual bool HasHostMember() = 0;
  virtual Cast* HostTopmostCast() = 0;
  virtual bool HostActive() = 0;
  // The current cast's modal dialog slot holds a dialog that is not modeless.
  virtual bool IsModalDialogUp() = 0;
  // The current cast's end of the animation cycle (deferred removals).
  virtual void EndCastAnimationCycle() = 0;
  // Whether a script is set on the manager.
  virtual bool HasScript() = 0;

  // Input, queued for the next DoIt (keys go to the cast, then the script).
  virtual void MouseDown(unsigned short x, unsigned short y, int button) = 0;
  virtual void MouseUp(unsigned short x, unsigned short y, int button) = 0;
  virtual void MouseMove(unsigned short x, unsigned short y) = 0;
  virtual void MouseDrag(unsigned short x, unsigned short y) = 0;
  virtual void MouseWarped(int x, int y) = 0;
  virtual void KeyDown(SDLKey sym, SDLMod mod, unsigned short unicode) = 0;
  virtual void KeyUp(SDLKey sym, SDLMod mod, unsigned short unicode) = 0;
  virtual void JoystickTriggerMove(unsigned char pad, unsigned char trigger, short v1,
                                   short v2) = 0;
  virtual void JoystickButtonDown(unsigned char pad, unsigned char button) = 0;
  virtual void JoystickButtonUp(unsigned char pad, unsigned char button) = 0;
  virtual void JoystickMove(unsigned char pad, unsigned char type, unsigned char stick, short x,
                            short y) = 0;

  virtual void RepaintAll(bool full) = 0;
  // The manager's clock (owned by the manager).
  virtual GameTime* GetGameTime() = 0;
  virtual void PauseMode(bool on, bool byPauseButton) = 0;
  virtual void SetMasterInput(bool on) = 0;

  virtual bool IsFullScreen() = 0;
  virtual void ResetScreenMode() = 0;
  // The mark of a full-screen manager deactivated by the window system.
  virtual void SetDeactivatedWhileFullScreen(bool on) = 0;
  // Pixel format of the manager's paint canvas; null when none.
  virtual SDL_PixelFormat* GetPaintPixelFormat() = 0;
};

#endif  // FRAMEWORK_CAST_ANIMATIONMANAGERAPI_H
