// Termination requests from outside (SIGTERM, SIGINT) turned into SDL quit events.
#ifndef PLATFORM_SIGNALS_H
#define PLATFORM_SIGNALS_H

namespace platform {

// Installs handlers for the termination signals. Each signal becomes one
// SDL_QUIT event pushed from a watcher thread (never from the handler
// itself), retried until SDL's event queue takes it, so a signal that
// arrives before the video system is up still ends the loop. False when the
// service is not there or could not start. Main thread; pairs with
// RemoveQuitSignals.
bool InstallQuitSignals();

// Stops the watcher and restores the handlers found at installation. Safe
// to call when nothing is installed. Main thread.
void RemoveQuitSignals();

// How many termination signals arrived since installation.
int QuitSignalCount();

}  // namespace platform

#endif  // PLATFORM_SIGNALS_H
