// The application's hooks into the image-loading road: its own URIs and the Flash frame renderer.
#ifndef FRAMEWORK_MEDIA_IMAGELOADHOOKS_H
#define FRAMEWORK_MEDIA_IMAGELOADHOOKS_H

#include <SDL.h>

#include "framework/core/WString.h"

// What the application object answers for names it claims as its own URIs.
// The default claims every name holding "://" and loads nothing, so such a
// name falls through to the file steps. The application object derives from
// this and registers itself; surfaces it returns belong to the caller.
// Called from any loading thread.
class ImageURILoader {
 public:
  virtual ~ImageURILoader() = default;
  virtual bool IsValidForLoadURI(const WString& name);
  virtual SDL_Surface* LoadURIAsSDLSurface(const WString& name);
};

namespace imagehooks {

// Registers the loader (not owned; null restores the default). Set during
// start-up, before any loading thread runs.
void SetURILoader(ImageURILoader* loader);
ImageURILoader& URILoader();

// Renders a frame of a Flash movie for a "renderswf://" name; null when
// nothing was rendered. The default renders nothing.
using SWFRenderer = SDL_Surface* (*)(const WString& name);
void SetSWFRenderer(SWFRenderer renderer);
SDL_Surface* SWFHelperLoadAsSDLSurface(const WString& name);

}  // namespace imagehooks

#endif  // FRAMEWORK_MEDIA_IMAGELOADHOOKS_H
