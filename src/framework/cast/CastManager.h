// What a cast and its members ask of the animation manager they belong to.
#ifndef FRAMEWORK_CAST_CASTMANAGER_H
#define FRAMEWORK_CAST_CASTMANAGER_H

#include <SDL_video.h>

#include <cstdint>

class CastMember;
class FrameworkServices;
class ScreenTransition;

// The animation manager implements this interface; a cast holds its manager
// through it (not owned), and so do the members of the cast. Main thread only.
class CastManager {
 public:
  virtual ~CastManager() = default;
  // The manager's current frame time in ms.
  virtual uint32_t GetCurTime() = 0;
  // Width and height of the canvas the manager paints.
  virtual int GetManagerWidth() = 0;
  virtual int GetManagerHeight() = 0;
  // True when rectangles off the screen are kept as dirty rectangles too.
  // The same signature as the canvas's, so that a manager that is a Canvas
  // answers both with one override.
  virtual bool OffscreenDirtyRectsEnabled() const = 0;
  // The sub-scene member hosting a secondary manager (not owned); null for the main one.
  virtual CastMember* GetHostMember() = 0;
  // The pixel format of the canvas the manager paints into; null when unknown.
  virtual SDL_PixelFormat* GetPaintPixelFormat() = 0;
  // Asks for the whole screen to be repainted next frame.
  virtual void RepaintAll() = 0;
  // When a screen transition runs (set and no longer pending), ends its
  // animation cycle; otherwise nothing.
  virtual void EndTransitionAnimationCycle() = 0;
  // True when the application runs embedded in a host program (the cast then
  // keeps no cursor member of its own).
  virtual bool IsEmbeddedInHost() = 0;

  // --- what painting reads (defaults: a scene with no fade and no framework) --
  // The master alpha (255 = scene fully visible); a new cast starts from it.
  virtual int GetMasterAlpha() { return 255; }
  // The scheduled or running screen transition (not owned), or null.
  virtual ScreenTransition* GetScreenTransition() { return nullptr; }
  // True when a transition is set and no longer pending.
  virtual bool IsTransitionRunning() { return false; }
  // True when the last master fade went from 255 to 0 or from 0 to 255.
  virtual bool LastFadeWasFull() { return false; }
  // The application object's services (not owned), or null.
  virtual FrameworkServices* GetFramework() { return nullptr; }
};

#endif  // FRAMEWORK_CAST_CASTMANAGER_H
