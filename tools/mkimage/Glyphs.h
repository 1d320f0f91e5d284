// The picture tool's letters and colour pictures from font files through FreeType: colour emoji glyphs as pictures, and lines of text.
#ifndef TOOLS_MKIMAGE_GLYPHS_H
#define TOOLS_MKIMAGE_GLYPHS_H

#include <cstdint>
#include <memory>
#include <string>

#include "Picture.h"

namespace mkimage {

// A font file opened through FreeType; the file stays open while the object
// lives. Not for use by several threads at once.
class FontFile {
 public:
  // Opens the file; Ok() tells whether it could be read as a font.
  explicit FontFile(const std::string& path);
  ~FontFile();
  FontFile(const FontFile&) = delete;
  FontFile& operator=(const FontFile&) = delete;
  bool Ok() const;
  const std::string& Error() const { return error_; }

  // A colour font's picture of the code point: the bitmap of its fixed
  // strike (colour glyphs), straight RGBA, trimmed to what it covers. An
  // empty (0 x 0) picture and Error() when the font has no colour glyph for
  // it.
  Picture Emoji(uint32_t codePoint);

  // The width in pixels of the UTF-8 text set at px pixels.
  int TextWidth(const std::string& text, int px);
  // Draws the UTF-8 text at px pixels with its top-left at (x, y) (the top
  // of the line, not the baseline) in the colour; returns its width.
  int DrawText(Picture& dst, double x, double y, int px, const std::string& text, int r, int g,
               int b, double opacity = 1);
  // The height of a line at px pixels (ascender to descender).
  int LineHeight(int px);

 private:
  struct Face;
  std::unique_ptr<Face> face_;
  std::string error_;
};

// The code points of a UTF-8 text (invalid bytes skipped).
std::u32string DecodeUtf8(const std::string& text);

}  // namespace mkimage

#endif  // TOOLS_MKIMAGE_GLYPHS_H
