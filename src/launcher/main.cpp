// The launcher program: runs the game from its own folder and then opens the distributor's follow-up program and web shortcut.
#include "launcher/Launcher.h"

int main() {
  launcher::PlatformSystem system;
  return launcher::Run(system);
}
