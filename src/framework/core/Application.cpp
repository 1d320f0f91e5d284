// Application object: SDL start-up, the main loop and the pads it polls.
#include "framework/core/Application.h"

#include "framework/core/ImeHandler.h"
#include "framework/core/SDL_VideoWrapper.h"
#include "framework/core/TickSource.h"
#include "platform/Display.h"
#include "platform/VideoStart.h"
#include "platform/WindowErrors.h"

#include <string>

Application* Application::theApplication = nullptr;
bool Application::quit = false;
int Application::quitCode = 0;
uint32_t Application::idleTime = 0;
bool Application::allowDropShadows = true;
bool Application::allowDialogDropShadows = true;
JoystickXInput* Application::pads[Application::kPadCount] = {nullptr, nullptr, nullptr, nullptr};
ImeHandler* Application::imeHandler = nullptr;
Application::EventSource Application::eventSource = nullptr;
Application::PadSource* Application::padSource = nullptr;

namespace {

// Only the video (with the events and the tick count) starts here: the
// other subsystems start where they are used (the audio device when it
// opens, the joystick with the game pads). Starting all of them would also
// start SDL's timer thread, which wakes a thousand times a second for
// timers this program never sets, and probe CD-ROM drives.
constexpr Uint32 kStartedSubsystems = SDL_INIT_VIDEO;

int PollSdl(SDL_Event* event) { return SDL_VideoWrapper::SDL_PollEvent(event); }

// The displays the environment names, as 'DISPLAY=":0"', for a message.
std::string NamedDisplays() {
  std::string names;
  for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    std::string value;
    if (!platform::EnvironmentValue(variable, &value) || value.empty()) continue;
    names += (names.empty() ? "" : ", ") + std::string(variable) + "=\"" + value + "\"";
  }
  return names;
}

}  // namespace

Application::Application() : MessageHandler() {
  SetName(u"Application");
  quit = false;
  quitCode = 0;
  SetApplication(this);
  seed_ = ticks::Now();
  // Without a desktop SDL would pick a text-mode or off-screen driver on its
  // own: the game stops instead, saying why, and SDL is offered no driver
  // but the desktops' (StartVideo). A driver the user chose (the tests'
  // dummy driver) is taken as it is.
  const bool driverChosen = !platform::ChosenVideoDriver().empty();
  // On an X display SDL opens an input method, and the X library parses the
  // locale's whole compose table for it at every start unless it has a cache.
  if (platform::DisplayNamed() && (!driverChosen || platform::ChosenVideoDriver() == "x11"))
    platform::UseComposeCache();
  // Under the X error handler SDL's video installs, so that a window
  // taken away from outside ends the game as closing it does.
  platform::InstallWindowErrorHandler();
  if (!driverChosen && !platform::DisplayNamed()) {
    DebugVar2(LogError,
              u"No display: the game needs a graphical desktop (DISPLAY is not set). "
              u"To run it without one, choose a video driver with SDL_VIDEODRIVER.");
    quit = true;
    quitCode = -1;
  } else if (!platform::StartVideo(SDL_Init, kStartedSubsystems)) {
    if (driverChosen) {
      DebugVar2(LogError, u"SDL could not be started (%S); the game ends", SDL_GetError());
    } else {
      DebugVar2(LogError,
                u"No display: SDL could open no desktop on the display named (%S; %S). Start "
                u"the game on a desktop, or choose a video driver with SDL_VIDEODRIVER.",
                NamedDisplays(), SDL_GetError());
    }
    quit = true;
    quitCode = -1;
  } else {
    sdlStarted_ = true;
    char driver[64] = {0};
    const std::string name = SDL_VideoDriverName(driver, sizeof driver) ? driver : "";
    if (!driverChosen && !platform::IsDesktopVideoDriver(name)) {
      DebugVar2(LogError,
                u"No display: SDL found no desktop to open the window on (only the \"%S\" "
                u"video driver). Start the game on a desktop, or choose a video driver with "
                u"SDL_VIDEODRIVER.",
                name);
      quit = true;
      quitCode = -1;
    }
  }
  SDL_EnableUNICODE(1);
  SDL_EnableKeyRepeat(500, 60);
}

Application::Application(const Application& other) : MessageHandler(other), seed_(other.seed_) {}

Application& Application::operator=(const Application& other) {
  if (this != &other) {
    MessageHandler::operator=(other);
    seed_ = other.seed_;
  }
  return *this;
}

Application::~Application() {
  if (theApplication == this) {
    theApplication = nullptr;
    // Only the application object that is current shuts SDL down, so a
    // replaced object going away leaves the current one working.
    if (sdlStarted_) SDL_Quit();
  }
}

void Application::SetApplication(Application* app) {
  if (theApplication != nullptr) {
    quit = true;
    quitCode = -2;
  }
  theApplication = app;
}

bool Application::OnInit(int, char**) {
  DebugInit();
  for (JoystickXInput*& pad : pads) {
    delete pad;
    pad = new JoystickXInput();
  }
  // Binding records the pad clock's start when the back end is there.
  JoystickXInput::Initialize(true);
  for (int i = 0; i < kPadCount; ++i) pads[i]->SetID(i);
  return true;
}

void Application::OnEvent(SDL_Event*) {}

void Application::OnIdle(unsigned) {}

void Application::OnExit() {
  if (JoystickXInput::IsBound()) JoystickXInput::Shutdown();
  for (JoystickXInput*& pad : pads) {
    delete pad;
    pad = nullptr;
  }
  if (GetVerbose()) {
    if (quitCode == 0) {
      DebugVar2(LogAlways, u"Exiting with code ");
    } else {
      DebugVar2(LogError, u"Exiting with code %d, not 0: the game may have ended on an error",
                quitCode);
    }
  }
}

void Application::DoIt() {}

unsigned Application::GetSeed() { return seed_; }

void Application::OnIdle() {
  const uint32_t now = ticks::Now();
  if (idleTime == 0) {
    idleTime = now;
    OnIdle(0u);
  } else {
    OnIdle(now - idleTime);
  }
}

void Application::Quit(int code) {
  quit = true;
  quitCode = code;
}

JoystickXInput* Application::GetJoystick(int index) {
  JoystickXInput* pad = GetJoystickObject(index);
  return (pad != nullptr && pad->IsConnected()) ? pad : nullptr;
}

JoystickXInput* Application::GetJoystickObject(int index) {
  if (index < 0 || index >= kPadCount) return nullptr;
  return pads[index];
}

void Application::SetEventSource(EventSource source) { eventSource = source; }

void Application::SetPadSource(PadSource* source) { padSource = source; }

void Application::PollPads(JoystickEventList& list, int index) {
  if (padSource != nullptr) {
    padSource->Poll(*theApplication, index, list);
    return;
  }
  JoystickXInput* pad = pads[index];
  if (pad == nullptr) return;
  pad->UpdateJoystickState();
  if (pad->IsConnected()) pad->Joystick_PollEvent(list, index);
}

int Application::Execute(int argc, char** argv) {
  Application* app = theApplication;
  if (app == nullptr) {
    quitCode = -3;
    return -3;
  }
  if (!app->OnInit(argc, argv)) {
    app->OnExit();
    // A negative code from start-up (such as the distributor check) stays.
    if (quitCode >= 0) quitCode = -4;
    return -4;
  }
  const EventSource poll = eventSource != nullptr ? eventSource : PollSdl;
  while (!quit) {
    // 1. Drain: a quit event ends it at once and leaves the rest queued;
    // only the last motion is kept, everything else is dispatched now.
    int taken = 0;
    bool haveMotion = false;
    SDL_Event motion;
    SDL_Event event;
    while (poll(&event) != 0) {
      ++taken;
      if (event.type == SDL_QUIT) {
        quit = true;
        break;
      }
      if (event.type == SDL_MOUSEMOTION) {
        motion = event;
        haveMotion = true;
      } else {
        app->OnEvent(&event);
      }
      idleTime = 0;
    }
    // 2. Pads, also in the pass that saw the quit event.
    for (int i = 0; i < kPadCount; ++i) {
      JoystickEventList list;
      PollPads(list, i);
      for (auto& padEvent : list) app->OnEvent(padEvent.get());
    }
    if (quit) break;
    // 3. Input method, idle step or the kept motion, then the frame.
    if (imeHandler != nullptr) imeHandler->ImeCheck();
    if (taken == 0) {
      app->OnIdle();
    } else if (haveMotion) {
      app->OnEvent(&motion);
    }
    app->DoIt();
  }
  app->OnExit();
  return quitCode;
}
