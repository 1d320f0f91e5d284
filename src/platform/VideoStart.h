// Starting SDL's video on a desktop's driver only, never on a text-mode or off-screen driver of SDL's own choice.
#ifndef PLATFORM_VIDEOSTART_H
#define PLATFORM_VIDEOSTART_H

#include <SDL.h>

namespace platform {

// The SDL call that starts the video: SDL_Init or SDL_InitSubSystem.
using VideoStarter = int (*)(Uint32 flags);

// Runs start(flags), SDL_INIT_VIDEO among the flags. A driver chosen in
// $SDL_VIDEODRIVER is left to SDL as it is. Otherwise SDL is offered only
// the desktops' drivers the environment names, one at a time (x11 for
// $DISPLAY, then wayland for $WAYLAND_DISPLAY), so that on a display that
// names no server it never starts a driver of its own (classic SDL 1.2
// tries its text-mode driver, which writes its control sequences into the
// terminal); $SDL_VIDEODRIVER is removed again afterwards. Returns false when
// nothing started (SDL_GetError says why; with no desktop driver named,
// start is not run at all). Main thread, while no other thread reads the
// environment.
bool StartVideo(VideoStarter start, Uint32 flags);

}  // namespace platform

#endif  // PLATFORM_VIDEOSTART_H
