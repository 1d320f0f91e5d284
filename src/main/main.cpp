// Entry routine of the game program: the program folder, one copy per user, the enciphered settings, the game object, its loop and the exit checks.
#include <cstdlib>

#include "framework/app/Framework.h"
#include "framework/core/ConfigFile.h"
#include "framework/core/Debug.h"
#include "game/flow/TheGame.h"
#include "game/play/PlayWorld.h"
#include "platform/Paths.h"
#include "platform/Signals.h"

int main(int argc, char** argv) {
  // Data is found relative to the program's own folder (any path length).
  platform::EnterProgramFolder();
  Framework::SetCommandLine(argc, argv);
  // A second copy for the same user ends at once, silently, with status 0; a
  // copy without a private place for its lock has said why and ends with 1.
  if (!Framework::OkToRun(-1, u"", true)) std::exit(Application::quitCode);
  ConfigFile::TurnEncryption(true);
  // The game writes no log file.
  Debug::AllowDebugDotText(false);
  // SIGTERM and SIGINT end the loop like closing the window (quit code 0).
  platform::InstallQuitSignals();

  // FW_PLAY_SCRIPT plays a developer's script (see ScriptedPlayer).
  TheGame::SetDriverMaker(&ScriptedPlayer::FromFile);
  TheGame* game = new TheGame();
  const int status = Application::Execute(argc, argv);
  delete game;
  platform::RemoveQuitSignals();
  Framework::ExitChecks();
  std::exit(status);
}
