// Entry routine of the game program: one instance per user, the application object, its loop, the exit checks.
#include "framework/core/ConfigFile.h"
#include "framework/core/Debug.h"
#include "framework/app/Framework.h"
#include "demo/DemoGame.h"
#include "platform/Paths.h"
#include "platform/Signals.h"

int main(int argc, char** argv) {
  // Data is found relative to the program's own folder.
  platform::EnterProgramFolder();
  Framework::SetCommandLine(argc, argv);
  // A second copy for the same user ends at once, silently, with status 0; a
  // copy without a private place for its lock has said why and ends with 1.
  if (!Framework::OkToRun(-1, u"", true)) return Application::quitCode;
  ConfigFile::TurnEncryption(true);
  // The game writes no log file.
  Debug::AllowDebugDotText(false);
  // SIGTERM and SIGINT end the loop like closing the window (quit code 0).
  platform::InstallQuitSignals();

  Framework* app = new DemoGame();
  // The exit status is the loop's result (a failed start-up: -4, whatever
  // code the start-up set for its message).
  const int status = Application::Execute(argc, argv);
  delete app;
  platform::RemoveQuitSignals();
  Framework::ExitChecks();
  return status;
}
