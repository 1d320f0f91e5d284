// The launcher program: runs the game from its own folder and then opens the distributor's follow-up program and web shortcut.
#include "launcher/Launcher.h"
#include "platform/Signals.h"

int main() {
  // Its lines into a pipe that closed are dropped: the game is still run
  // and waited for.
  platform::IgnoreBrokenPipes();
  launcher::PlatformSystem system;
  return launcher::Run(system);
}
