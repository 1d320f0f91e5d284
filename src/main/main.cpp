// Entry routine of the game program: one application object, its loop, its quit code.
#include "framework/core/Application.h"
#include "framework/core/Debug.h"
#include "game/DemoApp.h"
#include "platform/Paths.h"
#include "platform/Signals.h"

int main(int argc, char** argv) {
  // Data is found relative to the program's own folder.
  platform::EnterProgramFolder();
  // SIGTERM and SIGINT end the loop like closing the window (quit code 0).
  platform::InstallQuitSignals();
  // The game writes no log file.
  Debug::AllowDebugDotText(false);

  Application* app = new DemoApp();
  const int status = Application::Execute(argc, argv);
  platform::RemoveQuitSignals();
  delete app;
  return status;
}
