// Termination requests from outside (SIGTERM, SIGINT, SIGHUP) turned into SDL quit events; broken pipes ignored.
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

// How many termination signals arrived since installation (RequestQuit
// counts as one).
int QuitSignalCount();

// Asks for the quit a termination signal asks for: one SDL_QUIT event,
// pushed by the watcher while the handlers are installed (so it is safe
// inside a handler of a library's callback, and from any thread), else
// pushed at once.
void RequestQuit();

// A write to a pipe or socket whose reader has gone (the output piped into
// "head", a launcher that went away) then fails with EPIPE, which the
// writer drops, instead of ending the process by SIGPIPE before it has
// saved. For the whole process, never undone; the programs it starts get
// the default back (Process). Main thread, before other threads start.
void IgnoreBrokenPipes();

}  // namespace platform

#endif  // PLATFORM_SIGNALS_H
