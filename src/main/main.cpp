// Entry routine of the game program: the data folder, one copy per user, the enciphered settings, the game object, its loop and the exit checks.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "framework/app/Framework.h"
#include "framework/cast/AnimationManager.h"
#include "framework/core/ConfigFile.h"
#include "framework/core/Debug.h"
#include "game/flow/TheGame.h"
#include "game/play/PlayWorld.h"
#include "platform/Paths.h"
#include "platform/Signals.h"

int main(int argc, char** argv) {
  // Output into a pipe that closed (piped into "head") is dropped: the game
  // plays on and saves as it ends.
  platform::IgnoreBrokenPipes();
  // Data is found relative to the data folder: the program's own folder, or
  // where an install put it (any path length).
  std::string problem;
  platform::EnterDataFolder(&problem);
  if (!problem.empty())
    std::fprintf(stderr, "%s: reading the data from %s\n", problem.c_str(),
                 platform::DataFolder().c_str());
  Framework::SetCommandLine(argc, argv);
  // Without a per-user data folder to write in the game does not start
  // (nothing is written, never into the game folder); a second copy for the
  // same user ends at once, silently, with status 0; a copy without a
  // private place for its lock has said why and ends with 1.
  if (!Framework::UserFolderReady() || !Framework::OkToRun(-1, u"", true))
    std::exit(Application::quitCode);
  ConfigFile::TurnEncryption(true);
  // The game writes no log file.
  Debug::AllowDebugDotText(false);
  // SIGTERM and SIGINT end the loop like closing the window (quit code 0).
  platform::InstallQuitSignals();

  // Frames are paced to "framerate" on every video driver, SDL's dummy one
  // too: a frame that reaches no screen costs what a shown one costs, and a
  // fade or a glide painted faster than the frame rate is painted for
  // nobody. (The scripted player's jitter runs its frames unpaced.)
  AnimationManager::PaceWithoutDisplay(true);
  // FW_PLAY_SCRIPT plays a developer's script (see ScriptedPlayer).
  TheGame::SetDriverMaker(&ScriptedPlayer::FromFile);
  TheGame* game = new TheGame();
  const int status = Application::Execute(argc, argv);
  delete game;
  platform::RemoveQuitSignals();
  Framework::ExitChecks();
  std::exit(status);
}
