// An animation manager as the application object drives it: frame, input, clock, repaint and screen mode.
#ifndef FRAMEWORK_CAST_ANIMATIONMANAGERBINDING_H
#define FRAMEWORK_CAST_ANIMATIONMANAGERBINDING_H

#include <memory>

#include "framework/core/AnimationManagerApi.h"

class AnimationManager;
class CastMember;
class Framework;

// Wraps one AnimationManager (owned) for the application object's frame
// driver and routing. Input and pause requests that the manager has no
// queue for yet are dropped. Main thread only.
class AnimationManagerBinding : public AnimationManagerApi {
 public:
  explicit AnimationManagerBinding(AnimationManager* manager);
  ~AnimationManagerBinding() override;

  AnimationManager* GetManager() const { return manager_.get(); }

  // Makes the application's main manager on the screen: installed with
  // Install as the application object's manager factory.
  static AnimationManagerApi* MakeMain(Framework* app, SDL_Surface* screen, bool fullScreen);
  static void Install();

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
  void MouseDown(unsigned short, unsigned short, int) override {}
  void MouseUp(unsigned short, unsigned short, int) override {}
  void MouseMove(unsigned short, unsigned short) override {}
  void MouseDrag(unsigned short, unsigned short) override {}
  void MouseWarped(int, int) override {}
  void KeyDown(SDLKey, SDLMod, unsigned short) override {}
  void KeyUp(SDLKey, SDLMod, unsigned short) override {}
  void JoystickTriggerMove(unsigned char, unsigned char, short, short) override {}
  void JoystickButtonDown(unsigned char, unsigned char) override {}
  void JoystickButtonUp(unsigned char, unsigned char) override {}
  void JoystickMove(unsigned char, unsigned char, unsigned char, short, short) override {}
  void RepaintAll(bool full) override;
  GameTime* GetGameTime() override;
  void PauseMode(bool on, bool byPauseButton) override;
  void SetMasterInput(bool) override {}
  bool IsFullScreen() override;
  void ResetScreenMode() override {}
  void SetDeactivatedWhileFullScreen(bool) override {}
  SDL_PixelFormat* GetPaintPixelFormat() override;

 private:
  std::unique_ptr<AnimationManager> manager_;
};

#endif  // FRAMEWORK_CAST_ANIMATIONMANAGERBINDING_H
