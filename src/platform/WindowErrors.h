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
//
// The connection itself lost (the X server ended or crashed, a network
// display went away): the X library calls its I/O error handler, which
// must not return (the library would end the process with exit(), whose
// destructors touch the gone display while other threads still run). The
// handler installed beside the one above says "The connection to the
// display NAME was lost" once on standard error, runs the save given to
// SetDisplayLostSave and ends the process with status 1 (_exit: no
// destructors, no exit handlers). It runs on the thread whose X call met
// the loss. On the main thread it saves at once. On another thread (the
// clipboard's, which has a connection of its own) it waits, since the main
// thread may be changing what the save writes: the main thread meets the
// loss at its next call into the window system and saves there. Only when
// the main thread has not come within kDisplayLostWaitMs (held where it
// touches no game state, such as the clipboard's lock, which the waiting
// thread holds) does the waiting thread save and end the process itself.

// Installs the handlers of those errors. Main thread, once, before SDL's
// video starts: SDL then installs its own over it and passes it what SDL
// does not excuse, and at its shutdown SDL puts it back in place before it
// closes the connection (whose last errors then still reach it). The thread
// that calls it is the main thread of the lost-display handler.
void InstallWindowErrorHandler();

// What the lost-display handler saves before the process ends: the caller's
// function, called once on the thread described above, which must touch
// neither SDL's video nor the X library (the display is gone and the
// library's lock may be held) and may only write files. Null (the default)
// saves nothing. Set and cleared by the owner of what it saves, on the main
// thread; the owner clears it before that goes.
using DisplayLostSave = void (*)();
void SetDisplayLostSave(DisplayLostSave save);

// How long the lost-display handler on a thread other than the main thread
// waits for the main thread's save before it saves itself.
constexpr int kDisplayLostWaitMs = 30000;

// Watches the connection and windows SDL's window-manager information
// names, installing the handlers (over SDL's) when that was not done
// before; the lost-connection handler is put back over any SDL's video
// start installed since.
// Nothing is done when the window is not on X11. Main thread, after each
// video mode that was set (the window may be new); true when the
// connection is watched.
bool WatchWindowErrors();

// Whether the window was taken away since the process started.
bool WindowTakenAway();

// Whether a thread met the loss of a connection (the lost-display handler
// runs; the process ends soon). Any thread.
bool DisplayLost();

}  // namespace platform

#endif  // PLATFORM_WINDOWERRORS_H
