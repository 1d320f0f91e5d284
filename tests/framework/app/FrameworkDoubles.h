// Test doubles of the application object's tests: a recording animation manager.
#ifndef TESTS_FRAMEWORK_APP_FRAMEWORKDOUBLES_H
#define TESTS_FRAMEWORK_APP_FRAMEWORKDOUBLES_H

#include <functional>
#include <string>
#include <vector>

#include "framework/cast/AnimationManagerApi.h"
#include "framework/core/GameTime.h"

// Records every call as "<name>.<call>" in a shared log. The host fields
// decide where the manager stands: hosted or not, the host's topmost cast
// and whether the host is active.
class FakeManager : public AnimationManagerApi {
 public:
  // The log is borrowed, not owned, and must outlive the manager. Several managers given the same
  // log show the order of calls between them, which the routing tests compare entry by entry.
  FakeManager(std::string name, std::vector<std::string>* log) : name_(std::move(name)), log_(log) {}

  Cast* cast = nullptr;
  bool hosted = false;
  Cast* hostCast = nullptr;
  bool hostActive = true;
  bool modal = false;
  bool fullScreen = false;
  bool script = false;
  bool deactivated = false;
  GameTime time;
  // May be left empty. DoIt writes its own entry first, so whatever the handler causes is logged
  // after it.
  std::function<void()> onDoIt;  // run inside DoIt (a handler's side effects)

  void DoIt() override {
    Log("DoIt");
    if (onDoIt) onDoIt();
  }
  void Render() override { Log("Render"); }
  // The queries answer from the fields and log nothing, so an expected log does not depend on how
  // often the application asks.
  Cast* GetCast() override { return cast; }
  bool HasHostMember() override { return hosted; }
  Cast* HostTopmostCast() override { return hostCast; }
  bool HostActive() override { return hostActive; }
  bool IsModalDialogUp() override { return modal; }
  void EndCastAnimationCycle() override { Log("EndCycle"); }
  bool HasScript() override { return script; }
  void MouseDown(unsigned short x, unsigned short y, int b) override { Log("Down", x, y, b); }
  void MouseUp(unsigned short x, unsigned short y, int b) override { Log("Up", x, y, b); }
  void MouseMove(unsigned short x, unsigned short y) override { Log("Move", x, y); }
  void MouseDrag(unsigned short x, unsigned short y) override { Log("Drag", x, y); }
  void MouseWarped(int x, int y) override { Log("Warped", x, y); }
  // Only the key symbol is logged, as its number: SDLK_a gives "KeyDown 97". Modifiers and the
  // character are dropped.
  void KeyDown(SDLKey sym, SDLMod, unsigned short) override { Log("KeyDown", sym); }
  void KeyUp(SDLKey sym, SDLMod, unsigned short) override { Log("KeyUp", sym); }
  void JoystickTriggerMove(unsigned char, unsigned char, short, short) override { Log("Trigger"); }
  void JoystickButtonDown(unsigned char, unsigned char b) override { Log("PadDown", b); }
  void JoystickButtonUp(unsigned char, unsigned char b) override { Log("PadUp", b); }
  void JoystickMove(unsigned char, unsigned char, unsigned char, short, short) override {
    Log("PadMove");
  }
  void RepaintAll(bool full) override { Log(full ? "RepaintFull" : "Repaint"); }
  GameTime* GetGameTime() override { return &time; }
  void PauseMode(bool on, bool) override { Log(on ? "Pause" : "Unpause"); }
  void SetMasterInput(bool on) override { Log(on ? "InputOn" : "InputOff"); }
  bool IsFullScreen() override { return fullScreen; }
  void ResetScreenMode() override { Log("ResetScreenMode"); }
  // Kept as a flag instead of a log entry, so tests read the field.
  void SetDeactivatedWhileFullScreen(bool on) override { deactivated = on; }
  SDL_PixelFormat* GetPaintPixelFormat() override { return nullptr; }

 private:
  template <typename... A>
  void Log(const char* call, A... args) {
    // Log("Down", 10, 20, 1) on the manager named "main" gives "main.Down 10 20 1".
    std::string line = name_ + "." + call;
    // The leading 0 keeps the array from being empty when a call has no arguments, which C++ does
    // not allow.
    const int values[] = {0, static_cast<int>(args)...};
    // Starts at 1 to skip that placeholder, so a call without arguments is logged as its bare
    // name.
    for (size_t i = 1; i < sizeof values / sizeof values[0]; ++i)
      line += " " + std::to_string(values[i]);
    log_->push_back(line);
  }

  std::string name_;
  std::vector<std::string>* log_;
};

#endif  // TESTS_FRAMEWORK_APP_FRAMEWORKDOUBLES_H
