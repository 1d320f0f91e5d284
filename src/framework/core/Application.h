// The process-wide application object: SDL start-up, quit flag and code, game pads and the main loop.
#ifndef FRAMEWORK_CORE_APPLICATION_H
#define FRAMEWORK_CORE_APPLICATION_H

#include <cstdint>

#include "framework/core/JoystickXInput.h"
#include "framework/core/MessageHandler.h"

class ImeHandler;

// One object per process, created with new by the entry routine and deleted
// by it after Execute. Everything here runs on the main thread.
class Application : public MessageHandler {
 public:
  static constexpr int kPadCount = 4;

  // Where the loop takes SDL events from: SDL_PollEvent's shape (1 when an
  // event was written, 0 when the queue is empty).
  using EventSource = int (*)(SDL_Event* event);

  // Where the loop takes pad events from on each pass, pad by pad. The
  // default reads the application's own pads.
  class PadSource {
   public:
    virtual ~PadSource() = default;
    // Reads pad index (0..3) and appends its events to list.
    virtual void Poll(Application& app, int index, JoystickEventList& list) = 0;
  };

  // Starts SDL's video (the audio and the joystick start where they are
  // used), unicode translation and key repeat. SDL
  // failure: quit with code -1. A second object: quit with code -2; the new
  // object becomes the application object either way.
  Application();
  Application(const Application& other);
  Application& operator=(const Application& other);
  ~Application() override;

  // Base set-up: the log banner, the four pads, XInput binding. True.
  virtual bool OnInit(int argc, char** argv);
  virtual void OnEvent(SDL_Event* event);
  virtual void OnIdle(unsigned ms);
  // Base shutdown: releases XInput and the pads, logs the quit code.
  virtual void OnExit();
  virtual void DoIt();
  virtual unsigned GetSeed();

  // The loop's idle step: the first idle pass calls OnIdle(0), the next
  // ones OnIdle with the milliseconds since that first pass.
  void OnIdle();

  // The main loop. Returns the quit code; -3 without an application object,
  // -4 when OnInit fails.
  static int Execute(int argc, char** argv);
  static void Quit(int code);
  static bool IsQuitting() { return quit; }
  static int GetQuitCode() { return quitCode; }
  static Application* GetApplication() { return theApplication; }

  // The connected pad at index 0..3; null for any other index or a pad that
  // does not exist or is not connected.
  static JoystickXInput* GetJoystick(int index);
  // The pad object at index 0..3 whether connected or not; null otherwise.
  static JoystickXInput* GetJoystickObject(int index);
  static ImeHandler* GetIme() { return imeHandler; }
  // Installs the input-method handler (not owned); null removes it.
  static void SetIme(ImeHandler* handler) { imeHandler = handler; }

  static void AllowDropShadows(bool allow) { allowDropShadows = allow; }
  static void AllowDialogDropShadows(bool allow) { allowDialogDropShadows = allow; }
  static bool DropShadowsAllowed() { return allowDropShadows; }
  static bool DialogDropShadowsAllowed() { return allowDropShadows && allowDialogDropShadows; }

  // Seams of the loop. Null restores the default (the video wrapper's
  // SDL_VideoWrapper::SDL_PollEvent, which also serves the host mode; the
  // application's pads). The caller keeps ownership of a pad source.
  static void SetEventSource(EventSource source);
  static void SetPadSource(PadSource* source);

  static Application* theApplication;
  static bool quit;
  static int quitCode;
  static uint32_t idleTime;
  static bool allowDropShadows;
  static bool allowDialogDropShadows;

 private:
  static void SetApplication(Application* app);
  static void PollPads(JoystickEventList& list, int index);

  static JoystickXInput* pads[kPadCount];
  static ImeHandler* imeHandler;
  static EventSource eventSource;
  static PadSource* padSource;

  uint32_t seed_ = 0;
  bool sdlStarted_ = false;
};

#endif  // FRAMEWORK_CORE_APPLICATION_H
