// The loader of "j2k://" pictures: the JPEG 2000 file read whole (or its scrambled twin), decoded and made a 32-bit SDL surface with alpha.
#ifndef GAME_FLOW_J2KIMAGELOADER_H
#define GAME_FLOW_J2KIMAGELOADER_H

#include <SDL.h>

#include <cstddef>
#include <string>

#include "framework/core/WString.h"
#include "framework/media/ImageLoadHooks.h"

// A picture name is "j2k://", the file path, then optionally "?" and
// parameters ("cfg=<file>&section=<name>"). Paths stay 16-bit text up to the
// file system, so any character of a name reaches the file.
//
// Every function here may run on any thread at once (the scenery workers
// decode their pictures side by side); each call has its own decoder.
// Failures return null (or empty) and write nothing to the log; they say
// why where asked: the caller shows its missing-file picture and tells it.

// The parts of a picture name.
struct J2KImageName {
  bool scheme = false;  // the name holds "j2k://"
  WString path;        // after the scheme, up to the first "?"
  WString parameters;  // after the first "?"; empty without one
};

// Splits a name: the one place that looks for the scheme. The path starts
// after the first "j2k://" (a name is expected to begin with it); a name
// without the scheme is all path.
J2KImageName SplitJ2KImageName(const WString& name);

// The option text of the parameters: with "cfg=" (each value runs to the
// next "&"), "key=value&" for every key of the named configuration's section
// ("section=", default "variables"), in key order; empty without "cfg=".
// The decoder is not given it: it decodes every picture whole.
WString J2KParameterText(const WString& parameters);

// A JPEG 2000 file (JP2) or codestream of size bytes made into a new 32-bit
// software surface (red 0x00FF0000, green 0x0000FF00, blue 0x000000FF,
// alpha 0xFF000000) owned by the caller. Three components are opaque; one
// component gives white whose opacity is the grey value; grey with alpha
// keeps its grey. Null for data the decoder refuses (the size limits of the
// decoder included), a layout of any other component count, or rows the
// decoded buffer cannot hold; then, with reason, why (the codec's result
// and OpenJPEG's message where the codec refused it).
//
// With a wanted format (the 32-bit format without alpha that the picture is
// about to be converted to, red, green and blue as above), an opaque picture
// of three or four components comes in that format instead, as that
// conversion would make it, and the picture is never held twice.
SDL_Surface* DecodeJ2KToSDLSurface(const void* data, size_t size,
                                   const SDL_PixelFormat* wanted = nullptr,
                                   std::string* reason = nullptr);

// The picture of a name: the path placed once as a file the game ships
// (File::kShippedFile: its scrambled twin, the path with "e" appended, when
// there is one, in the program folder), read whole, then decoded as above,
// in the format this thread's load wants (imagehooks::WantedFormat) where it
// can. Null when the file is missing, empty or not a picture the decoder
// takes; then, with failure, the file looked for or read and why.
SDL_Surface* LoadJ2KAsSDLSurface(const J2KImageName& name,
                                 imagehooks::PictureFailure* failure = nullptr);
// The same for a whole name.
SDL_Surface* LoadJ2KAsSDLSurface(const WString& name);

#endif  // GAME_FLOW_J2KIMAGELOADER_H
