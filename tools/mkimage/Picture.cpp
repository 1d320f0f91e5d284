// The picture tool's RGBA picture: pixels, PNG writing, scaling and drawing one picture onto another.
#include "Picture.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace mkimage {

// Holds the pixel work on straight RGBA pictures: bounds-checked access, source-over blending, PNG
// output, resampling and turned drawing. Pixel access goes through At, whose null outside the
// picture lets Set and Blend ignore stray coordinates. Set stores the low byte of each value
// without limiting it, so callers pass values through Clamp first when they may leave 0..255.
// Resized and DrawPicture both average colours weighted by alpha and divide the weight out at the
// end, so hidden colours of transparent pixels do not bleed in.
void Picture::Set(int x, int y, int r, int g, int b, int a) {
  unsigned char* p = At(x, y);
  if (p == nullptr) return;
  p[0] = static_cast<unsigned char>(r);
  p[1] = static_cast<unsigned char>(g);
  p[2] = static_cast<unsigned char>(b);
  p[3] = static_cast<unsigned char>(a);
}

// The index is computed in size_t, so a large picture does not overflow int. The pointer holds
// only as long as rgba is not reallocated.
unsigned char* Picture::At(int x, int y) {
  if (x < 0 || y < 0 || x >= w || y >= h) return nullptr;
  return &rgba[(static_cast<size_t>(y) * w + x) * 4];
}

const unsigned char* Picture::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= w || y >= h) return nullptr;
  return &rgba[(static_cast<size_t>(y) * w + x) * 4];
}

// Source-over for straight alpha: both colours are weighted by their share of the resulting alpha
// and divided by it. Over an empty pixel the colour arrives unchanged with alpha a; at half
// coverage over an opaque pixel the two mix evenly and the result stays opaque.
void Picture::Blend(int x, int y, double r, double g, double b, double a) {
  unsigned char* p = At(x, y);
  if (p == nullptr || a <= 0) return;
  a = std::min(1.0, a);
  const double da = p[3] / 255.0;
  const double out = a + da * (1 - a);
  if (out <= 0) return;
  p[0] = static_cast<unsigned char>(Clamp((r * a + p[0] * da * (1 - a)) / out));
  p[1] = static_cast<unsigned char>(Clamp((g * a + p[1] * da * (1 - a)) / out));
  p[2] = static_cast<unsigned char>(Clamp((b * a + p[2] * da * (1 - a)) / out));
  p[3] = static_cast<unsigned char>(Clamp(out * 255 + 0.5));
}

// Cuts the fraction off, so callers that want rounding add 0.5 first.
int Clamp(double v) { return v < 0 ? 0 : v > 255 ? 255 : static_cast<int>(v); }

bool WritePng(const std::string& path, const Picture& pic) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // setjmp returns 0 now; any later libpng error jumps back here with a nonzero value, and this
  // block then frees everything and reports failure.
  if (!png || !info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return false;
  }
  png_init_io(png, f);
  // A picture without a see-through pixel is stored without its alpha
  // channel: a quarter less to inflate and filter when it is read.
  bool opaque = true;
  // Looks at every fourth byte, the alpha, and stops at the first one below 255.
  for (size_t i = 3; i < pic.rgba.size() && opaque; i += 4) opaque = pic.rgba[i] == 255;
  png_set_IHDR(png, info, pic.w, pic.h, 8, opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  std::string frames = std::to_string(pic.columns) + "x" + std::to_string(pic.rows);
  std::string texts = pic.texts;
  char framesKey[] = "Frames", textsKey[] = "Texts";
  png_text notes[2] = {};
  notes[0].compression = notes[1].compression = PNG_TEXT_COMPRESSION_NONE;
  notes[0].key = framesKey;
  notes[0].text = frames.data();
  notes[0].text_length = frames.size();
  notes[1].key = textsKey;
  notes[1].text = texts.data();
  notes[1].text_length = texts.size();
  // The "Texts" note sits second, so a count of 1 leaves it out.
  png_set_text(png, info, notes, texts.empty() ? 1 : 2);
  // Rows filtered by their left or upper neighbour only: undone with one
  // addition a byte when the picture is read, where the averaging and Paeth
  // filters cost several times that.
  png_set_filter(png, 0, PNG_FILTER_NONE | PNG_FILTER_SUB | PNG_FILTER_UP);
  // The header must be written before the filler is set: the file is declared RGB while the rows
  // come in with four bytes a pixel.
  png_write_info(png, info);
  // The rows are handed over as RGBA; the library drops the filler byte.
  if (opaque) png_set_filler(png, 0, PNG_FILLER_AFTER);
  for (int y = 0; y < pic.h; ++y)
    png_write_row(png, const_cast<png_bytep>(&pic.rgba[static_cast<size_t>(y) * pic.w * 4]));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // Closing flushes the last buffered bytes, so a full disk may show only here.
  return std::fclose(f) == 0;
}

namespace {

// One axis of a resampling: for each target index the source indexes and
// their weights (summing to 1).
struct Tap {
  int index;
  double weight;
};

// Needs from and to above 0. Shrinking 3 to 2 has step 1.5: target 0 takes source 0 by 2/3 and
// source 1 by 1/3. Growing 2 to 4 has step 0.5: target 1 has its centre at 0.25 and takes source 0
// by 0.75 and source 1 by 0.25.
std::vector<std::vector<Tap>> Taps(int from, int to) {
  std::vector<std::vector<Tap>> taps(static_cast<size_t>(to));
  const double step = static_cast<double>(from) / to;
  for (int i = 0; i < to; ++i) {
    std::vector<Tap>& t = taps[static_cast<size_t>(i)];
    if (step > 1) {  // shrinking: the area under the target pixel
      const double a = i * step, b = (i + 1) * step;
      for (int s = static_cast<int>(a); s < b && s < from; ++s) {
        const double w = std::min<double>(b, s + 1) - std::max<double>(a, s);
        if (w > 0) t.push_back({s, w / step});
      }
    } else {  // growing: bilinear between the two nearest
      const double c = (i + 0.5) * step - 0.5;
      const int s = static_cast<int>(std::floor(c));
      const double f = c - s;
      // Both indexes are held inside the source, so at a border the two taps fall on the same
      // pixel and the weights still sum to 1.
      t.push_back({std::min(from - 1, std::max(0, s)), 1 - f});
      t.push_back({std::min(from - 1, std::max(0, s + 1)), f});
    }
  }
  return taps;
}

}  // namespace

// Two passes, across and then down, cost far less than a full area sum for each target pixel. A
// zero size on either side gives a blank picture before Taps could divide by it.
Picture Resized(const Picture& src, int w, int h) {
  Picture out(w, h);
  if (src.w <= 0 || src.h <= 0 || w <= 0 || h <= 0) return out;
  // Premultiplied, as doubles; first along x, then along y.
  const auto tx = Taps(src.w, w), ty = Taps(src.h, h);
  // Already w wide but still src.h tall: the second pass reads it by source row.
  std::vector<double> mid(static_cast<size_t>(w) * src.h * 4, 0);
  for (int y = 0; y < src.h; ++y)
    for (int x = 0; x < w; ++x) {
      double* m = &mid[(static_cast<size_t>(y) * w + x) * 4];
      for (const Tap& t : tx[static_cast<size_t>(x)]) {
        const unsigned char* p = src.At(t.index, y);
        // Weights the colour by alpha: an opaque red and a transparent pixel shrunk into one give
        // red sum 127.5 and alpha 0.5, which divides back to full red at half alpha.
        const double a = p[3] / 255.0 * t.weight;
        m[0] += p[0] * a, m[1] += p[1] * a, m[2] += p[2] * a, m[3] += a;
      }
    }
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      double c[4] = {0, 0, 0, 0};
      for (const Tap& t : ty[static_cast<size_t>(y)]) {
        const double* m = &mid[(static_cast<size_t>(t.index) * w + x) * 4];
        for (int k = 0; k < 4; ++k) c[k] += m[k] * t.weight;
      }
      // Practically transparent: the target stays blank and the division below avoids a near-zero
      // alpha.
      if (c[3] <= 0.0005) continue;
      out.Set(x, y, Clamp(c[0] / c[3] + 0.5), Clamp(c[1] / c[3] + 0.5), Clamp(c[2] / c[3] + 0.5),
              Clamp(c[3] * 255 + 0.5));
    }
  return out;
}

// Works backwards: each pixel of dst inside the turned picture's bounds is turned back into src
// and sampled there, so no holes appear whatever the angle.
void DrawPicture(Picture& dst, const Picture& src, const Placement& at) {
  const double pi = 3.14159265358979;
  const double a = at.angle * pi / 180, ca = std::cos(a), sa = std::sin(a);
  const double px = at.pivotX * src.w, py = at.pivotY * src.h;
  // The bounds of the turned picture on dst.
  double minX = 1e9, minY = 1e9, maxX = -1e9, maxY = -1e9;
  for (int corner = 0; corner < 4; ++corner) {
    // The bits of corner pick right or left and bottom or top, measured from the pivot. With y
    // running down, this rotation turns clockwise for positive angles.
    const double u = (corner & 1 ? src.w : 0) - px, v = (corner & 2 ? src.h : 0) - py;
    const double x = at.cx + u * ca - v * sa, y = at.cy + u * sa + v * ca;
    minX = std::min(minX, x), maxX = std::max(maxX, x);
    minY = std::min(minY, y), maxY = std::max(maxY, y);
  }
  // Cut to dst, so a picture partly or wholly outside costs no needless work.
  const int x0 = std::max(0, static_cast<int>(std::floor(minX))), x1 = std::min(dst.w, static_cast<int>(std::ceil(maxX)) + 1);
  const int y0 = std::max(0, static_cast<int>(std::floor(minY))), y1 = std::min(dst.h, static_cast<int>(std::ceil(maxY)) + 1);
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      // The destination pixel's centre in the source, then bilinear taps.
      const double dx = x + 0.5 - at.cx, dy = y + 0.5 - at.cy;
      // The inverse of the rotation used for the corners, with the pivot added back to get source
      // coordinates.
      double u = dx * ca + dy * sa + px, v = -dx * sa + dy * ca + py;
      // Mirrors within the source's own width, so the area covered, and with it the bounds above,
      // stays the same.
      if (at.flip) u = src.w - u;
      if (u < -0.5 || v < -0.5 || u > src.w + 0.5 || v > src.h + 0.5) continue;
      const double fu = u - 0.5, fv = v - 0.5;
      const int iu = static_cast<int>(std::floor(fu)), iv = static_cast<int>(std::floor(fv));
      const double wu = fu - iu, wv = fv - iv;
      double c[4] = {0, 0, 0, 0};
      for (int k = 0; k < 4; ++k) {
        const int su = iu + (k & 1), sv = iv + (k >> 1);
        const unsigned char* p = src.At(su, sv);
        // A tap outside the source adds neither colour nor coverage, which softens the edges: at u
        // = 0 half the weight falls outside, leaving half the alpha.
        if (p == nullptr) continue;
        const double w = ((k & 1) ? wu : 1 - wu) * ((k >> 1) ? wv : 1 - wv) * p[3] / 255.0;
        c[0] += p[0] * w, c[1] += p[1] * w, c[2] += p[2] * w, c[3] += w;
      }
      if (c[3] <= 0.001) continue;
      double r = c[0] / c[3], g = c[1] / c[3], b = c[2] / c[3];
      if (at.tint > 0) {
        // The brightness is measured against 160: a grey of 160 at full tint becomes exactly the
        // tint colour, a darker one a darker shade. Values that rise above 255 are limited in
        // Blend.
        const double light = (0.3 * r + 0.59 * g + 0.11 * b) / 160.0;
        r = r * (1 - at.tint) + at.tintR * light * at.tint;
        g = g * (1 - at.tint) + at.tintG * light * at.tint;
        b = b * (1 - at.tint) + at.tintB * light * at.tint;
      }
      // Runs after the tint, so it darkens or lightens the tinted colour: -0.5 turns 100 into 50,
      // and 0.5 takes it halfway to white, 177.5.
      if (at.shade < 0) {
        r *= 1 + at.shade, g *= 1 + at.shade, b *= 1 + at.shade;
      } else if (at.shade > 0) {
        r += (255 - r) * at.shade, g += (255 - g) * at.shade, b += (255 - b) * at.shade;
      }
      dst.Blend(x, y, r, g, b, c[3] * at.opacity);
    }
}

}  // namespace mkimage
