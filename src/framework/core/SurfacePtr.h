// The owner of an SDL surface our code made: freed once, through the video wrapper.
#ifndef FRAMEWORK_CORE_SURFACEPTR_H
#define FRAMEWORK_CORE_SURFACEPTR_H

#include <SDL.h>

#include <memory>

#include "framework/core/SDL_VideoWrapper.h"

// Frees through SDL_VideoWrapper::SDL_FreeSurface, which also forgets a
// surface it keeps as the last video surface.
struct SurfaceDeleter {
  void operator()(SDL_Surface* surface) const { SDL_VideoWrapper::SDL_FreeSurface(surface); }
};

// A surface owned by one object. Never hold SDL's own video surface in it.
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

#endif  // FRAMEWORK_CORE_SURFACEPTR_H
