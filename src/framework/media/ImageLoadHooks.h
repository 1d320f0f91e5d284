// The application's hooks into the image-loading road: its own URIs and the Flash frame renderer.
#ifndef FRAMEWORK_MEDIA_IMAGELOADHOOKS_H
#define FRAMEWORK_MEDIA_IMAGELOADHOOKS_H

#include <SDL.h>

#include <string>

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

// The format the picture this thread is loading is about to be converted to
// (null: it is kept as decoded). The loading road sets it around its call of
// the URI loader, which may then give its picture in this format itself
// when its pixels are exactly what the conversion would make of them: the
// picture is then not copied. Any thread (each sees its own).
const SDL_PixelFormat* WantedFormat();
// For an opaque picture of 32-bit ARGB (alpha 0xFF000000, red 0x00FF0000,
// green 0x0000FF00, blue 0x000000FF): whether converting it into the 32-bit
// format without alpha only moves the colour bytes, and what the conversion
// then writes into the bits that hold no colour (the two SDL
// implementations differ there). False when SDL's own conversion must do it.
bool OpaqueArgbFill(const SDL_PixelFormat* format, Uint32* fill);

// Why a picture gave no surface: the file that was looked for or read (a
// scrambled twin by its own name) and the reason, as the file layer or the
// decoder (SDL_image, the JPEG 2000 codec) gave it.
struct PictureFailure {
  WString file;
  std::string reason;
};
// The reason of a picture whose file is not there.
extern const char* const kNoSuchFile;

// The one error line of a picture that cannot be loaded: "<file>: the
// picture cannot be loaded (<reason>); <shown> is shown in its place", or
// "nothing is shown in its place" when shown is empty. A URI loader that
// shows something else for a picture (or gives up on it) reports it so; the
// loading road reports what fails on its own file steps, once per load: a
// load whose failure was reported here gets no second line. Any thread.
void ReportPictureFailure(const PictureFailure& failure, const WString& shown);

// The application's missing-file picture (empty: it has none): shown in
// place of a picture that cannot be loaded where one must be seen and
// clicked. Set during start-up, before any loading thread runs.
void SetMissingFilePicture(const WString& name);
const WString& MissingFilePicture();

// While a scope lives on a thread, a picture that cannot be loaded there
// (Canvas::LoadImgToSurface's file steps) is the missing-file picture
// repeated columns x rows times, so that each look of a button or frame of
// a sheet of that grid shows it whole; its one line names the missing-file
// picture as what is shown. Nothing stands in when the application has no
// such picture, it cannot be loaded itself (its own line says why) or the
// grid would make a picture wider or higher than kMaxStandInSide. The
// innermost scope counts; a grid below 1 x 1 counts as 1 x 1.
class StandInScope {
 public:
  static constexpr int kMaxStandInSide = 2048;
  StandInScope(int columns, int rows);
  ~StandInScope();
  StandInScope(const StandInScope&) = delete;
  StandInScope& operator=(const StandInScope&) = delete;
  int Columns() const { return columns_; }
  int Rows() const { return rows_; }

 private:
  int columns_;
  int rows_;
  const StandInScope* outer_;
};

// Renders a frame of a Flash movie for a "renderswf://" name; null when
// nothing was rendered. The default renders nothing.
using SWFRenderer = SDL_Surface* (*)(const WString& name);
void SetSWFRenderer(SWFRenderer renderer);
SDL_Surface* SWFHelperLoadAsSDLSurface(const WString& name);

}  // namespace imagehooks

#endif  // FRAMEWORK_MEDIA_IMAGELOADHOOKS_H
