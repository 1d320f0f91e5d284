// Entry routine of the framework's demo program: the demo scene of the framework on the game folder's data.
#include "demo/DemoGame.h"
#include "framework/app/Framework.h"
#include "framework/core/ConfigFile.h"
#include "framework/core/Debug.h"
#include "platform/Paths.h"
#include "platform/Signals.h"

int main(int argc, char** argv) {
  // Output into a pipe that closed (piped into "head") is dropped: the demo
  // plays on.
  platform::IgnoreBrokenPipes();
  // Data is found relative to the data folder (the game folder's).
  platform::EnterDataFolder();
  Framework::SetCommandLine(argc, argv);
  // Without a per-user data folder to write in the game does not start
  // (nothing is written, never into the game folder); a second copy for the
  // same user ends at once, silently, with status 0; a copy without a
  // private place for its lock has said why and ends with 1.
  if (!Framework::UserFolderReady() || !Framework::OkToRun(-1, u"", true))
    return Application::quitCode;
  ConfigFile::TurnEncryption(true);
  Debug::AllowDebugDotText(false);
  // SIGTERM and SIGINT end the loop like closing the window (quit code 0).
  platform::InstallQuitSignals();

  Framework* app = new DemoGame();
  // The exit status is the loop's result (a failed start-up: -4).
  const int status = Application::Execute(argc, argv);
  delete app;
  platform::RemoveQuitSignals();
  Framework::ExitChecks();
  return status;
}
