// Shows the changed areas of the screen in its window one by one where the video library would draw and send the whole window for them (sdl12-compat).
#ifndef PLATFORM_WINDOWPRESENT_H
#define PLATFORM_WINDOWPRESENT_H

#include <SDL.h>

namespace platform {

// Classic SDL 1.2 sends the updated areas of a window to the display alone.
// sdl12-compat copies them into a texture and at its next present draws the
// whole texture into the window and sends the whole window. Where it shows
// a window 1:1 through SDL 2's software renderer (the presentation
// SDL_VideoWrapper::ChooseWindowPresentation asks for), the areas can be
// copied into SDL 2's window surface, which that renderer draws into, and
// sent alone.
//
// ShowAreas does so for the areas of the screen (the video surface; areas
// are cut to it): true when it did. False when they must go through
// SDL_UpdateRects instead (classic SDL 1.2, full screen, an OpenGL, Vulkan
// or scaled window, a renderer other than the software one, SDL 2's calls
// not found), and then nothing was done. The library's own copy of the
// screen (its texture) does not follow areas shown this way: the caller's
// next update through the library must be of the whole screen.
//
// ForgetWindow: the video mode is changing; the window is looked up again
// at the next call. Main thread (the thread that sets the video mode).
bool ShowAreas(SDL_Surface* screen, int count, const SDL_Rect* rects);
void ForgetWindow();

}  // namespace platform

#endif  // PLATFORM_WINDOWPRESENT_H
