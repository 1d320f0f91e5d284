// Errors of the window system's connection that SDL's window is shown through.
#ifndef PLATFORM_WINDOWERRORS_H
#define PLATFORM_WINDOWERRORS_H

namespace platform {

// The errors of the X11 connection of SDL's window that say the window was
// taken away from outside (destroyed by another client, a window manager
// that crashed): "BadWindow" or "BadDrawable" on one of SDL's windows. The
// first such error is said once on standard error and asks for the quit
// that closing the window asks for (RequestQuit), so the game saves and
// ends with status 0; every later error on that connection is ignored,
// since the shutdown touches the gone window again. Every other error goes
// on to the handler installed before this one (the X library's, which ends
// the program, or SDL's).

// Installs the handler of those errors. Main thread, once, before SDL's
// video starts: SDL then installs its own over it and passes it what SDL
// does not excuse, and at its shutdown SDL puts it back in place before it
// closes the connection (whose last errors then still reach it).
void InstallWindowErrorHandler();

// Watches the connection and windows SDL's window-manager information
// names, installing the handler (over SDL's) when that was not done before.
// Nothing is done when the window is not on X11. Main thread, after each
// video mode that was set (the window may be new); true when the
// connection is watched.
bool WatchWindowErrors();

// Whether the window was taken away since the process started.
bool WindowTakenAway();

}  // namespace platform

#endif  // PLATFORM_WINDOWERRORS_H
