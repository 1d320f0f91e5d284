// The picture tool's picture descriptions: a text file of named sections, each a list of drawing commands (grounds, shapes, things the tool draws, colour emoji, text) that make one picture.
#ifndef TOOLS_MKIMAGE_COMPOSE_H
#define TOOLS_MKIMAGE_COMPOSE_H

#include <string>

#include "Picture.h"

namespace mkimage {

// Where the fonts come from: the colour emoji font file and the folder of
// the DejaVu fonts (sans, bold, italic text).
struct FontPaths {
  std::string emoji;
  std::string textDir;
};

// Draws section `section` of the description file `file` (see the command
// list at the top of Compose.cpp). On success *out holds the picture; on a
// fault (no such file or section, an unknown command, a bad number, a
// missing glyph or font) returns false with "file:line: what" in *error.
bool Compose(const std::string& file, const std::string& section, const FontPaths& fonts,
             Picture* out, std::string* error);

}  // namespace mkimage

#endif  // TOOLS_MKIMAGE_COMPOSE_H
