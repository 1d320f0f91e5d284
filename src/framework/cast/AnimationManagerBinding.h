// An animation manager as the application object drives it: frame, input, clock, repaint and screen mode.
#ifndef FRAMEWORK_CAST_ANIMATIONMANAGERBINDING_H
#define FRAMEWORK_CAST_ANIMATIONMANAGERBINDING_H

#include <memory>

#include "framework/cast/AnimationManagerApi.h"

class AnimationManager;
class CastMember;
class FrameworkServices;

// Wraps one AnimationManager (owned) for the application object's frame
// driver and routing: mouse and pad input is queued in the manager, keys go
// straight to it. Main thread only.
class AnimationManagerBinding : public AnimationManagerApi {
 public:
  explicit AnimationManagerBinding(AnimationManager* manager);
  ~AnimationManagerBinding() override;

  AnimationManager* GetManager() const { return manager_.get(); }

  // Makes the application's main manager on the screen (the application
  // object's manager factory); null without a screen.
  static AnimationManagerApi* MakeMain(FrameworkServices* app, SDL_Surface* screen,
                                       bool fullScreen);

  // The cast of the outermost scene of a host member: the member's own cast,
  // or, when that cast's manager is itself hosted, its host's topmost cast.
  static Cast* TopmostCastOf(CastMember* host);

  void DoIt() override;
  void Render() override;
  Cast* GetCast() override;
  bool HasHostMember() override;
  Cast* HostTopmostCast() override;
  bool HostActive() override;
  bool IsModalDialogUp() override;
  void EndCastAnimationCycle() override;
  bool HasScript() override;
  void MouseDown(unsigned short x, unsigned short y, int button) override;
  void MouseUp(unsigned short x, unsigned short y, int button) override;
  void MouseMove(unsigned short x, unsigned short y) override;
  void MouseDrag(unsigned short x, unsigned short y) override;
  void MouseWarped(int x, int y) override;
  void KeyDown(SDLKey sym, SDLMod mod, unsigned short unicode) override;
  void KeyUp(SDLKey sym, SDLMod mod, unsigned short unicode) override;
  void JoystickTriggerMove(unsigned char pad, unsigned char trigger, short v1, short v2) override;
  void JoystickButtonDown(unsigned char pad, unsigned char button) override;
  void JoystickButtonUp(unsigned char pad, unsigned char button) override;
  void JoystickMove(unsigned char pad, unsigned char type, unsigned char stick, short x,
                    short y) override;
  void RepaintAll(bool full) override;
  GameTime* GetGameTime() override;
  void PauseMode(bool on, bool byPauseButton) override;
  void SetMasterInput(bool on) override;
  bool IsFullScreen() override;
  void ResetScreenMode() override;
  void SetDeactivatedWhileFullScreen(bool on) override;
  SDL_PixelFormat* GetPaintPixelFormat() override;

 private:
  std::unique_ptr<AnimationManager> manager_;
};

#endif  // FRAMEWORK_CAST_ANIMATIONMANAGERBINDING_H
