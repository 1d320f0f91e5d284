// The picture tool's letters and colour pictures from font files through FreeType: colour emoji glyphs as pictures, and lines of text.
#include "Glyphs.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace mkimage {

// Turns font files into pixels through FreeType. The constructor opens one library and one face,
// held together in this struct, and the drawing and measuring methods give an empty or fallback
// result when that failed. The face's current size is shared state, so these methods select a size
// before they load glyphs. Each load also reuses the face's single glyph slot, so its bitmap is
// read before the next one. Text passes through DecodeUtf8, and pen positions are kept in 1/64
// pixel.
struct FontFile::Face {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  ~Face() {
    // The face goes first: closing the library also frees the faces opened from it, so the other
    // order would free this one twice.
    if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
  }
};

// Never throws for a bad font: either failure leaves the face null, which Ok() reports, and the
// reason in error_.
FontFile::FontFile(const std::string& path) : face_(std::make_unique<Face>()) {
  if (FT_Init_FreeType(&face_->library) != 0) {
    error_ = "FreeType cannot start";
    face_->library = nullptr;
    return;
  }
  if (FT_New_Face(face_->library, path.c_str(), 0, &face_->face) != 0) {
    error_ = "cannot read the font " + path;
    face_->face = nullptr;
  }
}

// Defined here, where Face is complete, because unique_ptr needs the whole type to delete it.
FontFile::~FontFile() = default;

bool FontFile::Ok() const { return face_ && face_->face != nullptr; }

// Renders the glyph at the font's largest strike, finds the box of pixels with alpha above 0 and
// copies that box out with straight colour.
Picture FontFile::Emoji(uint32_t codePoint) {
  char hex[16];
  std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(codePoint));
  if (!Ok()) return Picture(0, 0);
  FT_Face f = face_->face;
  // A colour bitmap font has fixed strikes only: take the largest.
  if (f->num_fixed_sizes > 0) {
    int best = 0;
    for (int i = 1; i < f->num_fixed_sizes; ++i)
      if (f->available_sizes[i].height > f->available_sizes[best].height) best = i;
    FT_Select_Size(f, best);
  }
  // Index 0 is FreeType's answer for a character the font lacks.
  const FT_UInt index = FT_Get_Char_Index(f, codePoint);
  if (index == 0) {
    error_ = std::string("the font has no glyph for ") + hex;
    return Picture(0, 0);
  }
  // An ordinary outline font loads here too, but renders grey rather than BGRA, and is refused.
  if (FT_Load_Glyph(f, index, FT_LOAD_COLOR | FT_LOAD_RENDER) != 0 ||
      f->glyph->bitmap.pixel_mode != FT_PIXEL_MODE_BGRA) {
    error_ = std::string("no colour picture for ") + hex;
    return Picture(0, 0);
  }
  const FT_Bitmap& bm = f->glyph->bitmap;
  // Trim to the covered pixels.
  int x0 = static_cast<int>(bm.width), y0 = static_cast<int>(bm.rows), x1 = -1, y1 = -1;
  for (unsigned y = 0; y < bm.rows; ++y)
    for (unsigned x = 0; x < bm.width; ++x)
      if (bm.buffer[y * bm.pitch + x * 4 + 3] > 0) {
        x0 = std::min(x0, static_cast<int>(x)), x1 = std::max(x1, static_cast<int>(x));
        y0 = std::min(y0, static_cast<int>(y)), y1 = std::max(y1, static_cast<int>(y));
      }
  // x1 still at -1 means that no pixel had alpha.
  if (x1 < 0) {
    error_ = std::string("the picture of ") + hex + " is empty";
    return Picture(0, 0);
  }
  Picture out(x1 - x0 + 1, y1 - y0 + 1);
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      const unsigned char* s = bm.buffer + y * bm.pitch + x * 4;  // premultiplied B, G, R, A
      const int a = s[3];
      // Skipped pixels stay transparent in the new picture, and the divisions below never see a
      // zero alpha.
      if (a == 0) continue;
      // Undoes the premultiplying: a stored red of 64 at alpha 128 becomes 64 * 255 / 128 = 127.
      out.Set(x - x0, y - y0, std::min(255, s[2] * 255 / a), std::min(255, s[1] * 255 / a),
              std::min(255, s[0] * 255 / a), a);
    }
  return out;
}

std::u32string DecodeUtf8(const std::string& text) {
  std::u32string out;
  for (size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    // The lead byte's top bits give the number of bytes that follow; -1 marks a stray continuation
    // byte or an impossible lead.
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    // A sequence cut off by the end of the text loses its lead byte here, so the loop below cannot
    // read past the end.
    if (extra < 0 || i + extra >= text.size() + (extra == 0 ? 1 : 0)) {
      ++i;
      continue;
    }
    // Keeps the lead byte's payload bits, then adds six per following byte: E2 82 AC gives 2, then
    // 130, then 8364 (U+20AC).
    uint32_t cp = extra == 0 ? c : c & (0x3F >> extra);
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      const unsigned char n = static_cast<unsigned char>(text[i + k]);
      if ((n >> 6) != 2) ok = false;
      cp = (cp << 6) | (n & 0x3F);
    }
    // After a bad sequence only the lead byte is dropped, so a valid character right behind it is
    // still read.
    i += ok ? extra + 1 : 1;
    if (ok) out.push_back(cp);
  }
  return out;
}

// The descender is negative below the baseline, so subtracting it adds its depth. Without a font
// the answer is px itself.
int FontFile::LineHeight(int px) {
  if (!Ok()) return px;
  FT_Set_Pixel_Sizes(face_->face, 0, static_cast<FT_UInt>(px));
  const FT_Size_Metrics& m = face_->face->size->metrics;
  return static_cast<int>((m.ascender - m.descender) >> 6);
}

int FontFile::TextWidth(const std::string& text, int px) {
  if (!Ok()) return 0;
  FT_Face f = face_->face;
  FT_Set_Pixel_Sizes(f, 0, static_cast<FT_UInt>(px));
  long width = 0;
  FT_UInt previous = 0;
  for (char32_t cp : DecodeUtf8(text)) {
    const FT_UInt index = FT_Get_Char_Index(f, cp);
    // Kerning needs two known glyphs; previous is 0 at the start and after a character the font
    // lacks.
    if (previous && index && FT_HAS_KERNING(f)) {
      FT_Vector k;
      FT_Get_Kerning(f, previous, index, FT_KERNING_DEFAULT, &k);
      width += k.x;
    }
    if (FT_Load_Glyph(f, index, FT_LOAD_DEFAULT) == 0) width += f->glyph->advance.x;
    previous = index;
  }
  // Rounds up to whole pixels: 641/64 gives 11, 640/64 gives 10.
  return static_cast<int>((width + 63) >> 6);
}

// Walks the text as TextWidth does, with the same kerning and advances, and blends each glyph's
// grey coverage onto dst.
int FontFile::DrawText(Picture& dst, double x, double y, int px, const std::string& text, int r,
                       int g, int b, double opacity) {
  if (!Ok()) return 0;
  FT_Face f = face_->face;
  FT_Set_Pixel_Sizes(f, 0, static_cast<FT_UInt>(px));
  const long ascender = f->size->metrics.ascender;
  long pen = static_cast<long>(x * 64);
  // The baseline is one whole pixel row for the entire line, so all its letters stand level.
  const int baseline = static_cast<int>(std::lround(y + ascender / 64.0));
  FT_UInt previous = 0;
  for (char32_t cp : DecodeUtf8(text)) {
    const FT_UInt index = FT_Get_Char_Index(f, cp);
    if (previous && index && FT_HAS_KERNING(f)) {
      FT_Vector k;
      FT_Get_Kerning(f, previous, index, FT_KERNING_DEFAULT, &k);
      pen += k.x;
    }
    previous = index;
    if (FT_Load_Glyph(f, index, FT_LOAD_RENDER) != 0) continue;
    const FT_GlyphSlot slot = f->glyph;
    const FT_Bitmap& bm = slot->bitmap;
    const int gx = static_cast<int>(pen >> 6) + slot->bitmap_left;
    // bitmap_top counts upwards from the baseline while picture rows count downwards, hence the
    // subtraction.
    const int gy = baseline - slot->bitmap_top;
    if (bm.pixel_mode == FT_PIXEL_MODE_GRAY) {
      for (unsigned row = 0; row < bm.rows; ++row)
        for (unsigned col = 0; col < bm.width; ++col) {
          const int cover = bm.buffer[row * bm.pitch + col];
          if (cover > 0)
            dst.Blend(gx + static_cast<int>(col), gy + static_cast<int>(row), r, g, b,
                      cover / 255.0 * opacity);
        }
    }
    pen += slot->advance.x;
  }
  // Rounds down where TextWidth rounds up, so the two can differ by a pixel.
  return static_cast<int>((pen >> 6) - static_cast<long>(x));
}

}  // namespace mkimage
