// Makes the demo game's pictures as PNG or GIF files: gradients, shapes, panels, buttons, sprite sheets, splash pictures and the desktop icon.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Compose.h"
#include "Glyphs.h"
#include "PetText.h"
#include "Picture.h"

namespace {

using mkimage::Clamp;
using mkimage::Picture;
using mkimage::WritePng;

// A vertical sky-to-meadow gradient with a sun and rolling hills.
Picture Background(int w, int h) {
  Picture p(w, h);
  for (int y = 0; y < h; ++y) {
    const double t = static_cast<double>(y) / h;
    for (int x = 0; x < w; ++x) {
      const double hill = h * (0.62 + 0.06 * std::sin(x / 70.0) + 0.03 * std::sin(x / 23.0));
      if (y > hill) {
        p.Set(x, y, 40 + static_cast<int>(30 * t), 120 + static_cast<int>(60 * (1 - t)), 50);
      } else {
        p.Set(x, y, 90 + static_cast<int>(100 * t), 150 + static_cast<int>(80 * t), 235);
      }
      const double dx = x - w * 0.8, dy = y - h * 0.18;
      if (dx * dx + dy * dy < 45.0 * 45.0) p.Set(x, y, 255, 220, 90);
    }
  }
  return p;
}

// A sheet of frames: a disc growing and shrinking, one frame per column.
Picture Sheet(int frame, int frames, int r, int g, int b) {
  Picture p(frame * frames, frame);
  for (int i = 0; i < frames; ++i) {
    const double radius = frame * (0.25 + 0.2 * std::sin(3.14159265 * i / frames));
    for (int y = 0; y < frame; ++y)
      for (int x = 0; x < frame; ++x) {
        const double dx = x - frame / 2.0, dy = y - frame / 2.0;
        if (dx * dx + dy * dy < radius * radius) p.Set(i * frame + x, y, r, g, b);
      }
  }
  p.columns = frames;
  return p;
}

// Mouse pointers on a magenta key colour (the top-left pixel), white with a
// black edge, drawn on a 32-unit design scaled to size: "arrow" (tip at 1,1),
// "hand" (finger tip at 13,1) and "wait" (a ring of dots whose bright dot
// turns one step per frame, centre 16,16).
bool InPolygon(const double* xy, int n, double x, double y) {
  bool in = false;
  for (int i = 0, j = n - 1; i < n; j = i++) {
    const double xi = xy[2 * i], yi = xy[2 * i + 1], xj = xy[2 * j], yj = xy[2 * j + 1];
    if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) in = !in;
  }
  return in;
}

// 0 outside, otherwise the grey level of the pointer's body at (x, y) of the
// 32-unit design.
int PointerBody(const std::string& style, int frame, int frames, double x, double y) {
  if (style == "arrow") {
    static const double arrow[] = {1, 1, 1, 24, 7, 18.5, 11, 28, 15, 26.5, 11, 17.5, 18, 17.5};
    return InPolygon(arrow, 7, x, y) ? 255 : 0;
  }
  if (style == "hand") {
    auto box = [&](double x0, double y0, double x1, double y1) {
      return x >= x0 && x < x1 && y >= y0 && y < y1;
    };
    auto disc = [&](double cx, double cy, double r) {
      return (x - cx) * (x - cx) + (y - cy) * (y - cy) < r * r;
    };
    const bool finger = box(10, 3, 16, 16) || disc(13, 3.5, 3);
    const bool fingers = box(16, 10, 27, 18) || disc(18.5, 11, 2.6) || disc(21.5, 11.5, 2.6) ||
                         disc(24.5, 12.5, 2.6);
    const bool palm = box(8, 15, 27, 27) || disc(17.5, 26, 9);
    const bool thumb = InPolygon(std::vector<double>{2, 15, 6, 13, 11, 19, 9, 24}.data(), 4, x, y);
    return (finger || fingers || palm || thumb) && y < 31 ? 255 : 0;
  }
  // wait: eight dots on a ring; the bright one moves on each frame.
  for (int d = 0; d < 8; ++d) {
    const double a = 3.14159265 * 2 * d / 8;
    const double cx = 16 + 10 * std::sin(a), cy = 16 - 10 * std::cos(a);
    if ((x - cx) * (x - cx) + (y - cy) * (y - cy) < 3.4 * 3.4) {
      const int age = ((frame * 8 / (frames > 0 ? frames : 1)) - d + 16) % 8;
      return 255 - age * 22;
    }
  }
  return 0;
}

Picture Pointer(const std::string& style, int size, int frames) {
  Picture p(size * frames, size);
  const double unit = 32.0 / size;
  for (int i = 0; i < frames; ++i)
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        // The top row and left column stay the key colour: the game takes
        // the key from each strip's top-left pixel.
        const int body = x == 0 || y == 0 ? 0
                                          : PointerBody(style, i, frames, (x + 0.5) * unit,
                                                        (y + 0.5) * unit);
        if (body == 0) {
          p.Set(i * size + x, y, 255, 0, 255);
          continue;
        }
        bool edge = x == 0 || y == 0 || x == size - 1 || y == size - 1;
        for (int k = 0; k < 4 && !edge; ++k) {
          const int nx = x + (k == 0) - (k == 1), ny = y + (k == 2) - (k == 3);
          edge = PointerBody(style, i, frames, (nx + 0.5) * unit, (ny + 0.5) * unit) == 0;
        }
        if (edge) {
          p.Set(i * size + x, y, 0, 0, 0);
        } else {
          p.Set(i * size + x, y, body, body, body);
        }
      }
  p.columns = frames;
  return p;
}

// How far (x, y) lies inside a w x h rectangle with corners rounded by
// radius: negative outside, the distance to the nearest edge inside.
double InsideRounded(double x, double y, int w, int h, double radius) {
  const double cx = std::min(std::max(x, radius), w - radius);
  const double cy = std::min(std::max(y, radius), h - radius);
  const double dx = x - cx, dy = y - cy;
  const double corner = radius - std::sqrt(dx * dx + dy * dy);
  const double edge = std::min(std::min(x, w - x), std::min(y, h - y));
  return std::min(corner, edge);
}

// A push button's four looks side by side, each w x h: normal, pressed,
// under the mouse and disabled. A rounded rectangle with a dark outline, a
// vertical shine and a bevel (light above and left, dark below and right;
// turned round when pressed). Corners are smoothed through alpha.
Picture Button(int w, int h, int r, int g, int b) {
  Picture p(w * 4, h);
  const double radius = std::max(2.0, h / 4.0);
  const int bevel = std::max(2, h / 12);
  for (int look = 0; look < 4; ++look) {
    double br = r, bg = g, bb = b, lift = 0;
    if (look == 1) lift = -40;
    if (look == 2) lift = 35;
    if (look == 3) {  // grey, flat and pale
      const double grey = 0.3 * r + 0.59 * g + 0.11 * b;
      br = bg = bb = 0.5 * grey + 70;
    }
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const double in = InsideRounded(x + 0.5, y + 0.5, w, h, radius);
        if (in <= -0.5) continue;
        const int alpha = Clamp(255 * std::min(1.0, in + 0.5));
        const double t = static_cast<double>(y) / (h - 1);
        double shade = lift + (look == 3 ? 0 : 40 * (0.5 - t));
        if (in < 1.5) {
          shade = -110;  // the outline
        } else if (in < 1.5 + bevel && look != 3) {
          const bool upperLeft = (x + y) < (w + h) / 2 && (x < bevel + 2 || y < bevel + 2);
          const bool lower = y >= h - bevel - 2 || x >= w - bevel - 2;
          const double light = look == 1 ? -50 : 60;
          if (upperLeft && !lower) shade += light;
          if (lower) shade -= light;
        }
        p.Set(look * w + x, y, Clamp(br + shade), Clamp(bg + shade), Clamp(bb + shade), alpha);
      }
    }
  }
  p.columns = 4;
  return p;
}

// The letters of button labels: 5 x 7 cells, one row a value (bit 4 the
// left column). Upper-case letters, digits, blank and "!.-?"; anything else
// is drawn as a blank.
struct Glyph {
  char c;
  unsigned char rows[7];
};
const Glyph kGlyphs[] = {
    {'A', {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
    {'B', {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E}},
    {'C', {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}},
    {'D', {0x1E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1E}},
    {'E', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}},
    {'F', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10}},
    {'G', {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}},
    {'H', {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
    {'I', {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'J', {0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C}},
    {'K', {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}},
    {'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}},
    {'M', {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}},
    {'N', {0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11}},
    {'O', {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}},
    {'P', {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10}},
    {'Q', {0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D}},
    {'R', {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}},
    {'S', {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}},
    {'T', {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}},
    {'U', {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}},
    {'V', {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04}},
    {'W', {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A}},
    {'X', {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11}},
    {'Y', {0x11, 0x11, 0x0A, 0x04, 0x04, 0x04, 0x04}},
    {'Z', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F}},
    {'0', {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}},
    {'1', {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'2', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}},
    {'3', {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}},
    {'4', {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}},
    {'5', {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}},
    {'6', {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}},
    {'7', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}},
    {'8', {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}},
    {'9', {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}},
    {'!', {0x04, 0x04, 0x04, 0x04, 0x04, 0x00, 0x04}},
    {'.', {0x00, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x0C}},
    {'-', {0x00, 0x00, 0x00, 0x1F, 0x00, 0x00, 0x00}},
    {'?', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x00, 0x04}},
    // The signs of the heads-up numbers (clock and dollars).
    {':', {0x00, 0x0C, 0x0C, 0x00, 0x0C, 0x0C, 0x00}},
    {'$', {0x04, 0x0F, 0x14, 0x0E, 0x05, 0x1E, 0x04}},
    {',', {0x00, 0x00, 0x00, 0x00, 0x0C, 0x04, 0x08}},
    {' ', {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}}
};

const unsigned char* GlyphRows(char c) {
  if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  for (const Glyph& g : kGlyphs) {
    if (g.c == c) return g.rows;
  }
  return kGlyphs[sizeof(kGlyphs) / sizeof(kGlyphs[0]) - 1].rows;
}

// A push button strip (see Button) with its label centred on each look: the
// letters in cells of a whole number of pixels, as large as fit, light with
// a dark shadow (grey on the disabled look; one pixel lower when pressed).
// The letter cell of a button label: the cell asked for, or else the one
// the button's height gives, so that every button of one height has letters
// of one size. 0 when the text does not fit inside the button's bevel.
int LabelCell(int w, int h, const std::string& text, int asked) {
  const int cell = asked > 0 ? asked : std::max(1, (h * 11 / 20) / 7);
  const int len = std::max<int>(1, static_cast<int>(text.size()));
  const int room = w - 2 * std::max(4, h / 6);
  return (6 * len - 1) * cell <= room && 7 * cell <= h - 4 ? cell : 0;
}

Picture LabelButton(int w, int h, int r, int g, int b, const std::string& text, int cell) {
  Picture p = Button(w, h, r, g, b);
  const int len = std::max<int>(1, static_cast<int>(text.size()));
  const int textW = (6 * len - 1) * cell;
  const int textH = 7 * cell;
  for (int look = 0; look < 4; ++look) {
    const int x0 = look * w + (w - textW) / 2;
    const int y0 = (h - textH) / 2 + (look == 1 ? 1 : 0);
    const int ink = look == 3 ? 200 : 255;
    for (int pass = 0; pass < 2; ++pass) {
      const int shift = pass == 0 ? std::max(1, cell / 2) : 0;
      for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char* rows = GlyphRows(text[i]);
        for (int row = 0; row < 7; ++row) {
          for (int col = 0; col < 5; ++col) {
            if (!(rows[row] & (0x10 >> col))) continue;
            for (int dy = 0; dy < cell; ++dy) {
              for (int dx = 0; dx < cell; ++dx) {
                const int x = x0 + (static_cast<int>(i) * 6 + col) * cell + dx + shift;
                const int y = y0 + row * cell + dy + shift;
                if (pass == 0) {
                  p.Set(x, y, 20, 20, 30);
                } else {
                  p.Set(x, y, ink, ink, look == 3 ? ink : 235);
                }
              }
            }
          }
        }
      }
    }
  }
  return p;
}

// An opaque panel: a soft vertical gradient of the colour inside a light
// inner line and a dark frame.
Picture Panel(int w, int h, int r, int g, int b) {
  Picture p(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int edge = std::min(std::min(x, w - 1 - x), std::min(y, h - 1 - y));
      const double t = static_cast<double>(y) / h;
      double shade = 30 * (0.5 - t);
      if (edge < 3) shade = -90;
      else if (edge < 5) shade = 70;
      p.Set(x, y, Clamp(r + shade), Clamp(g + shade), Clamp(b + shade));
    }
  return p;
}

// A tile without a frame: a soft vertical gradient of the colour.
Picture Tile(int w, int h, int r, int g, int b) {
  Picture p(w, h);
  for (int y = 0; y < h; ++y) {
    const double shade = 40 * (0.5 - static_cast<double>(y) / h);
    for (int x = 0; x < w; ++x) p.Set(x, y, Clamp(r + shade), Clamp(g + shade), Clamp(b + shade));
  }
  return p;
}

// A check box's four looks side by side, each size x size on the key colour
// (254, 0, 254), which the first pixel gives: empty, ticked, and both pale
// for a disabled box.
Picture CheckBox(int size) {
  Picture p(size * 4, size);
  for (int look = 0; look < 4; ++look) {
    const bool ticked = look == 1 || look == 3;
    const int paper = look >= 2 ? 200 : 250;
    const int ink = look >= 2 ? 140 : 30;
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        const int X = look * size + x;
        if (x == 0 || y == 0 || x == size - 1 || y == size - 1) {
          p.Set(X, y, 254, 0, 254);
        } else if (x == 1 || y == 1 || x == size - 2 || y == size - 2) {
          p.Set(X, y, ink, ink, ink);
        } else {
          p.Set(X, y, paper, paper, paper);
        }
      }
    }
    if (!ticked) continue;
    // The tick: down from a third of the way to the bottom, then up to the corner.
    const int left = size / 4, low = size * 3 / 4, right = size - size / 5;
    for (int x = left; x <= right; ++x) {
      const int mid = size * 2 / 5;
      const double t = x <= mid ? static_cast<double>(x - left) / std::max(1, mid - left)
                                : static_cast<double>(right - x) / std::max(1, right - mid);
      const int y = x <= mid ? size / 2 + static_cast<int>(t * (low - size / 2))
                             : size / 5 + static_cast<int>(t * (low - size / 5));
      for (int d = -1; d <= 0; ++d) p.Set(look * size + x, y + d, ink / 2, 90, ink / 2);
    }
  }
  p.columns = 4;
  return p;
}

// A dialog box cut into a sheet of 3 x 3 tiles of tile x tile: one rounded
// panel of 3 tiles square whose corners fall into the corner tiles, so that
// the edge tiles repeat along the sides and the centre tile inside. A dark
// outline, a light inner line, then the plain colour; transparent outside
// the rounded corners (edges smoothed through alpha).
Picture Tiles(int tile, int r, int g, int b) {
  const int size = 3 * tile;
  Picture p(size, size);
  const double radius = std::max(2.0, tile * 0.75);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const double in = InsideRounded(x + 0.5, y + 0.5, size, size, radius);
      if (in <= -0.5) continue;
      const int alpha = Clamp(255 * std::min(1.0, in + 0.5));
      double shade = 0;
      if (in < 1.5) {
        shade = -90;
      } else if (in < 3.5) {
        shade = 70;
      }
      p.Set(x, y, Clamp(r + shade), Clamp(g + shade), Clamp(b + shade), alpha);
    }
  }
  p.columns = 3;
  p.rows = 3;
  return p;
}

// A radio button's four looks side by side, each size x size on the key
// colour (254, 0, 254): an empty ring, a ring with a dot, and both pale for
// a disabled button.
Picture Radio(int size) {
  Picture p(size * 4, size);
  const double c = size / 2.0, outer = size / 2.0 - 1, inner = outer - 2, dot = outer * 0.45;
  for (int look = 0; look < 4; ++look) {
    const bool on = look == 1 || look == 3;
    const int paper = look >= 2 ? 200 : 250;
    const int ink = look >= 2 ? 140 : 30;
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        const double dx = x + 0.5 - c, dy = y + 0.5 - c;
        const double d = std::sqrt(dx * dx + dy * dy);
        const int X = look * size + x;
        if (d > outer) {
          p.Set(X, y, 254, 0, 254);
        } else if (d > inner) {
          p.Set(X, y, ink, ink, ink);
        } else if (on && d < dot) {
          p.Set(X, y, ink / 2, 90, ink / 2);
        } else {
          p.Set(X, y, paper, paper, paper);
        }
      }
    }
  }
  p.columns = 4;
  return p;
}

// A slider's knob: a shaded disc of the colour filling size x size, lit
// from the upper left; transparent round it.
Picture Knob(int size, int r, int g, int b) {
  Picture p(size, size);
  const double c = size / 2.0, radius = size / 2.0;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const double dx = x + 0.5 - c, dy = y + 0.5 - c;
      const double d = std::sqrt(dx * dx + dy * dy);
      if (d >= radius + 0.5) continue;
      const int alpha = Clamp(255 * std::min(1.0, radius + 0.5 - d));
      const double light = 50 * (-(dx + dy) / (2 * radius)) - (d > radius - 1.5 ? 80 : 0);
      p.Set(x, y, Clamp(r + light), Clamp(g + light), Clamp(b + light), alpha);
    }
  }
  return p;
}

// A splash picture: a radial glow of the colour fading to near black at the
// edges. Style "glass" puts a magnifying glass (a light ring with a lens
// sheen and a handle) in the middle; style "rays" a fan of soft light rays
// from below; style "dots" a lattice of small diamonds.
Picture Splash(int w, int h, int r, int g, int b, const std::string& style) {
  Picture p(w, h);
  const double cx = w / 2.0, cy = h / 2.0;
  const double reach = std::sqrt(cx * cx + cy * cy);
  const double ring = std::min(w, h) * 0.22;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const double dx = x - cx, dy = y - cy;
      const double d = std::sqrt(dx * dx + dy * dy);
      double k = 1.0 - 0.85 * (d / reach);
      double add = 0;
      if (style == "glass") {
        const double band = std::fabs(d - ring);
        if (band < 9) add = 90 * (1 - band / 9);
        if (d < ring - 9) add += 25 * (1 - d / ring);
        // The handle: a thick bar down and to the right of the ring.
        const double t = (dx + dy) / std::sqrt(2.0);
        const double n = (dx - dy) / std::sqrt(2.0);
        if (t > ring + 4 && t < ring * 2.1 && std::fabs(n) < 14) add = 70 - 3 * std::fabs(n);
      } else if (style == "rays") {
        const double angle = std::atan2(h - y, x - cx);
        add = 40 * std::pow(std::fabs(std::sin(angle * 9)), 6) * (1 - static_cast<double>(h - y) / h);
      } else if (style == "dots") {
        const int gx = (x % 40) - 20, gy = (y % 40) - 20;
        if (std::abs(gx) + std::abs(gy) < 4) add = 60;
      }
      p.Set(x, y, Clamp(r * k + add), Clamp(g * k + add), Clamp(b * k + add));
    }
  return p;
}

// A sheet of a five-pointed star, one frame per column, whose glow pulses
// and whose points turn a little from frame to frame; transparent around it.
Picture Star(int frame, int frames, int r, int g, int b) {
  Picture p(frame * frames, frame);
  const double pi = 3.14159265358979;
  for (int i = 0; i < frames; ++i) {
    const double turn = 2 * pi / 5 * i / frames;
    const double glow = 0.5 + 0.5 * std::sin(2 * pi * i / frames);
    double xy[20];
    for (int k = 0; k < 10; ++k) {
      const double radius = (k % 2 == 0 ? 0.46 : 0.2) * frame;
      const double a = turn - pi / 2 + k * pi / 5;
      xy[2 * k] = frame / 2.0 + radius * std::cos(a);
      xy[2 * k + 1] = frame / 2.0 + radius * std::sin(a);
    }
    for (int y = 0; y < frame; ++y)
      for (int x = 0; x < frame; ++x) {
        const double dx = x + 0.5 - frame / 2.0, dy = y + 0.5 - frame / 2.0;
        const double d = std::sqrt(dx * dx + dy * dy) / (frame / 2.0);
        if (InPolygon(xy, 10, x + 0.5, y + 0.5)) {
          const double lift = 60 * (1 - d);
          p.Set(i * frame + x, y, Clamp(r + lift), Clamp(g + lift), Clamp(b + lift));
        } else if (d < 1) {
          p.Set(i * frame + x, y, r, g, b, Clamp(90 * glow * (1 - d) * (1 - d)));
        }
      }
  }
  p.columns = frames;
  return p;
}

// The picture shown for a picture that cannot be loaded: a grey tile with a
// dark frame and a red cross.
Picture Missing(int w, int h) {
  Picture p(w, h);
  const int line = std::max(2, std::min(w, h) / 12);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int edge = std::min(std::min(x, w - 1 - x), std::min(y, h - 1 - y));
      const double u = static_cast<double>(x) / w, v = static_cast<double>(y) / h;
      const bool cross = std::fabs(u - v) * std::min(w, h) < line ||
                         std::fabs(u + v - 1) * std::min(w, h) < line;
      if (edge < line) {
        p.Set(x, y, 60, 60, 60);
      } else if (cross) {
        p.Set(x, y, 210, 30, 30);
      } else {
        p.Set(x, y, 170, 170, 170);
      }
    }
  return p;
}

// Writes a GIF89a: colours reduced to a 6 x 6 x 6 cube, pixels with alpha
// below 128 transparent (index 216). The picture data is LZW with a clear
// code every 250 pixels, so every code stays 9 bits wide.
bool WriteGif(const std::string& path, const Picture& pic) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const char* head = "GIF89a";
  // Built from the signature: inserting it into an empty vector is
  // misread by GCC 12 as an overflow (-Wstringop-overflow).
  std::vector<unsigned char> out(head, head + 6);
  auto put16 = [&out](int v) {
    out.push_back(static_cast<unsigned char>(v & 0xFF));
    out.push_back(static_cast<unsigned char>((v >> 8) & 0xFF));
  };
  put16(pic.w);
  put16(pic.h);
  out.push_back(0xF7);  // a global table of 256 colours
  out.push_back(216);   // background: the transparent index
  out.push_back(0);
  for (int i = 0; i < 256; ++i) {
    const int c = i < 216 ? i : 0;
    out.push_back(static_cast<unsigned char>((c / 36) * 51));
    out.push_back(static_cast<unsigned char>(((c / 6) % 6) * 51));
    out.push_back(static_cast<unsigned char>((c % 6) * 51));
  }
  const unsigned char control[] = {0x21, 0xF9, 0x04, 0x01, 0, 0, 216, 0};
  out.insert(out.end(), control, control + sizeof control);
  out.push_back(0x2C);
  put16(0);
  put16(0);
  put16(pic.w);
  put16(pic.h);
  out.push_back(0);
  out.push_back(8);  // the minimum code size
  std::vector<unsigned char> data;
  unsigned bits = 0;
  int count = 0;
  auto code = [&](int value) {
    bits |= static_cast<unsigned>(value) << count;
    count += 9;
    while (count >= 8) {
      data.push_back(static_cast<unsigned char>(bits & 0xFF));
      bits >>= 8;
      count -= 8;
    }
  };
  const size_t pixels = static_cast<size_t>(pic.w) * pic.h;
  for (size_t i = 0; i < pixels; ++i) {
    if (i % 250 == 0) code(256);
    const unsigned char* px = &pic.rgba[i * 4];
    const int index = px[3] < 128 ? 216
                                  : ((px[0] + 25) / 51) * 36 + ((px[1] + 25) / 51) * 6 +
                                        (px[2] + 25) / 51;
    code(index);
  }
  code(257);
  if (count > 0) data.push_back(static_cast<unsigned char>(bits & 0xFF));
  for (size_t at = 0; at < data.size(); at += 255) {
    const size_t n = std::min<size_t>(255, data.size() - at);
    out.push_back(static_cast<unsigned char>(n));
    out.insert(out.end(), data.begin() + static_cast<long>(at),
               data.begin() + static_cast<long>(at + n));
  }
  out.push_back(0);
  out.push_back(0x3B);
  const bool written = std::fwrite(out.data(), 1, out.size(), f) == out.size();
  return std::fclose(f) == 0 && written;
}

// Distance from (px, py) to the segment (ax, ay)-(bx, by).
double SegmentDistance(double px, double py, double ax, double ay, double bx, double by) {
  const double vx = bx - ax, vy = by - ay;
  double t = ((px - ax) * vx + (py - ay) * vy) / (vx * vx + vy * vy);
  t = std::min(1.0, std::max(0.0, t));
  const double dx = px - (ax + t * vx), dy = py - (ay + t * vy);
  return std::sqrt(dx * dx + dy * dy);
}

// The game's desktop icon, size x size: a magnifying glass over a rounded
// dusk-blue tile with a small gold star seen through the lens. Edges are
// smoothed by 4 x 4 samples per pixel.
Picture Icon(int size) {
  Picture p(size, size);
  const double s = size;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      double r = 0, g = 0, b = 0, a = 0;
      for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx) {
          const double u = (x + (sx + 0.5) / 4) / s, v = (y + (sy + 0.5) / 4) / s;
          if (InsideRounded(u * s, v * s, size, size, s * 0.18) < 0) continue;
          // The tile: a vertical dusk gradient.
          double cr = 40 + 40 * v, cg = 60 + 50 * v, cb = 120 + 60 * (1 - v);
          const double lx = u - 0.42, ly = v - 0.42;
          const double lens = std::sqrt(lx * lx + ly * ly);
          // The star behind the glass: five points around the lens centre.
          const double angle = std::atan2(ly, lx) + 3.14159265 / 2;
          const double reach = 0.09 + 0.07 * std::pow(std::fabs(std::cos(2.5 * angle)), 3);
          if (lens < 0.25 && lens < reach) cr = 255, cg = 205, cb = 70;
          if (lens < 0.25) {  // the glass tints and brightens what lies behind
            cr = cr * 0.7 + 70, cg = cg * 0.7 + 85, cb = cb * 0.7 + 80;
            if (std::hypot(lx + 0.09, ly + 0.09) < 0.06) cr = cg = cb = 250;  // glint
          } else if (lens < 0.31) {
            cr = 230, cg = 232, cb = 240;  // the rim
          } else if (SegmentDistance(u, v, 0.64, 0.64, 0.86, 0.86) < 0.06) {
            cr = 120, cg = 70, cb = 35;  // the handle
          }
          r += cr, g += cg, b += cb, a += 255;
        }
      if (a > 0) p.Set(x, y, Clamp(r * 255 / a), Clamp(g * 255 / a), Clamp(b * 255 / a), Clamp(a / 16));
    }
  return p;
}

// A glyph sheet of the heads-up numbers: one cell per character of text,
// side by side, the letter as large as fits, in the colour with a dark
// outline on a transparent ground.
Picture GlyphSheet(int cellW, int cellH, int r, int g, int b, const std::string& text) {
  const int n = std::max<int>(1, static_cast<int>(text.size()));
  Picture p(cellW * n, cellH);
  const int cell = std::max(1, std::min((cellW - 2) / 5, (cellH - 2) / 7));
  const int x0 = (cellW - 5 * cell) / 2, y0 = (cellH - 7 * cell) / 2;
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char* rows = GlyphRows(text[i]);
    for (int pass = 0; pass < 2; ++pass) {
      for (int row = 0; row < 7; ++row) {
        for (int col = 0; col < 5; ++col) {
          if (!(rows[row] & (0x10 >> col))) continue;
          const int bx = static_cast<int>(i) * cellW + x0 + col * cell;
          const int by = y0 + row * cell;
          for (int dy = -1; dy <= cell; ++dy) {
            for (int dx = -1; dx <= cell; ++dx) {
              const bool inside = dx >= 0 && dy >= 0 && dx < cell && dy < cell;
              if (pass == 0 && !inside) p.Set(bx + dx, by + dy, 10, 10, 20);
              if (pass == 1 && inside) p.Set(bx + dx, by + dy, r, g, b);
            }
          }
        }
      }
    }
  }
  p.columns = n;
  return p;
}

// A pet's portrait, w x h: a round head of the colour with the ears (or beak)
// of its kind, eyes and a nose. The kinds: "cat", "tabbycat" (a cat with
// darker stripes on its brow and cheeks), "dog", "rabbit" (both ears up),
// "floppyrabbit" (its right ear up, its left hanging down beside its head),
// "loprabbit" (both ears hanging), "hamster", "bird". A rabbit's head sits a
// little lower, so that its upright ears stay inside the picture. "plain"
// leaves the background transparent;
// "flyer" lays it on a cream paper with a border and pale diagonal bands,
// so that the strips of a cut flyer can be told apart and matched again;
// the kind "none" draws that paper alone.
// Edges are smoothed by 3 x 3 samples per pixel.
Picture Pet(int w, int h, int r, int g, int b, const std::string& kind, bool flyer) {
  Picture p(w, h);
  const double s = std::min(w, h);
  const bool cat = kind == "cat" || kind == "tabbycat";
  const bool rabbit = kind == "rabbit" || kind == "floppyrabbit" || kind == "loprabbit";
  const double cx = w / 2.0, cy = h * (rabbit ? 0.6 : 0.55), head = s * 0.30;
  auto inEllipse = [](double x, double y, double ex, double ey, double rx, double ry) {
    const double dx = (x - ex) / rx, dy = (y - ey) / ry;
    return dx * dx + dy * dy < 1.0;
  };
  // An ellipse turned by angle (radians) about its centre.
  auto inTurned = [](double x, double y, double ex, double ey, double rx, double ry, double angle) {
    const double c = std::cos(angle), sn = std::sin(angle);
    const double dx = ((x - ex) * c + (y - ey) * sn) / rx;
    const double dy = (-(x - ex) * sn + (y - ey) * c) / ry;
    return dx * dx + dy * dy < 1.0;
  };
  // A rabbit's ear on the side (-1 left, 1 right): upright above the head,
  // or hanging from the top of the head down beside it to below its chin;
  // inner (a smaller ellipse in it) gives its pink inside.
  auto rabbitEar = [&](double u, double v, int side, bool hanging, bool inner) {
    const double k = inner ? 0.5 : 1.0, l = inner ? 0.75 : 1.0;
    if (!hanging)
      return inEllipse(u, v, cx + side * head * 0.4, cy - head * 1.25, head * 0.2 * k,
                       head * 0.62 * l);
    return inTurned(u, v, cx + side * head * 0.98, cy + head * 0.12, head * 0.27 * k,
                    head * 0.88 * l, -side * 0.3);
  };
  // A tabby's stripes: three short upright ones on the brow and two across
  // each cheek, inside the head.
  auto stripe = [&](double u, double v) {
    const double x = (u - cx) / head, y = (v - cy) / head;
    for (double sx : {-0.22, 0.0, 0.22})
      if (std::fabs(x - sx) < 0.06 && y > -0.85 && y < -0.45) return true;
    for (int side = -1; side <= 1; side += 2)
      for (double sy : {0.0, 0.22}) {
        const double along = side * x;  // outwards from the nose
        if (along > 0.6 && along < 0.98 && std::fabs(y - sy - (along - 0.6) * 0.25) < 0.05)
          return true;
      }
    return false;
  };
  auto inTriangle = [](double x, double y, double ax, double ay, double bx, double by, double qx,
                       double qy) {
    const double d1 = (x - bx) * (ay - by) - (ax - bx) * (y - by);
    const double d2 = (x - qx) * (by - qy) - (bx - qx) * (y - qy);
    const double d3 = (x - ax) * (qy - ay) - (qx - ax) * (y - ay);
    const bool neg = d1 < 0 || d2 < 0 || d3 < 0, pos = d1 > 0 || d2 > 0 || d3 > 0;
    return !(neg && pos);
  };
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      double sr = 0, sg = 0, sb = 0, sa = 0;
      for (int sy = 0; sy < 3; ++sy)
        for (int sx = 0; sx < 3; ++sx) {
          const double u = x + (sx + 0.5) / 3, v = y + (sy + 0.5) / 3;
          double cr = 0, cg = 0, cb = 0, ca = 0;
          if (flyer) {
            const bool border = u < 6 || v < 6 || u > w - 6 || v > h - 6;
            const bool band = static_cast<int>((u + v) / 24) % 2 == 0;
            cr = border ? 120 : band ? 250 : 238, cg = border ? 90 : band ? 240 : 228;
            cb = border ? 60 : band ? 215 : 200, ca = 255;
          }
          bool ear = false;
          if (cat) {
            ear = inTriangle(u, v, cx - head * 0.95, cy - head * 0.3, cx - head * 0.75,
                             cy - head * 1.45, cx - head * 0.2, cy - head * 0.85) ||
                  inTriangle(u, v, cx + head * 0.95, cy - head * 0.3, cx + head * 0.75,
                             cy - head * 1.45, cx + head * 0.2, cy - head * 0.85);
          } else if (kind == "dog") {
            ear = inEllipse(u, v, cx - head * 0.95, cy - head * 0.1, head * 0.3, head * 0.7) ||
                  inEllipse(u, v, cx + head * 0.95, cy - head * 0.1, head * 0.3, head * 0.7);
          } else if (rabbit) {
            ear = rabbitEar(u, v, -1, kind != "rabbit", false) ||
                  rabbitEar(u, v, 1, kind == "loprabbit", false);
          } else if (kind == "hamster") {
            ear = inEllipse(u, v, cx - head * 0.7, cy - head * 0.75, head * 0.28, head * 0.28) ||
                  inEllipse(u, v, cx + head * 0.7, cy - head * 0.75, head * 0.28, head * 0.28);
          }
          if (kind == "none") {  // the paper alone
            sr += cr * ca, sg += cg * ca, sb += cb * ca, sa += ca;
            continue;
          }
          const bool onHead = inEllipse(u, v, cx, cy, head, head * 0.9);
          if (ear || onHead) cr = r, cg = g, cb = b, ca = 255;
          if (ear && !onHead && kind != "dog") cr = r * 0.7, cg = g * 0.7, cb = b * 0.7;
          if (onHead && kind == "tabbycat" && stripe(u, v))
            cr = r * 0.55, cg = g * 0.55, cb = b * 0.55;
          if (ear && !onHead && rabbit &&
              (rabbitEar(u, v, -1, kind != "rabbit", true) ||
               rabbitEar(u, v, 1, kind == "loprabbit", true)))
            cr = 225, cg = 160, cb = 165;
          if (ear && kind == "dog") cr = r * 0.6, cg = g * 0.6, cb = b * 0.6;
          for (int side = -1; side <= 1; side += 2) {
            const double ex = cx + side * head * 0.38, ey = cy - head * 0.15;
            if (inEllipse(u, v, ex, ey, head * 0.15, head * 0.18)) cr = cg = cb = 30, ca = 255;
            if (inEllipse(u, v, ex - head * 0.05, ey - head * 0.06, head * 0.05, head * 0.05))
              cr = cg = cb = 250;
          }
          if (kind == "bird") {
            if (inTriangle(u, v, cx - head * 0.18, cy + head * 0.1, cx + head * 0.18,
                           cy + head * 0.1, cx, cy + head * 0.45))
              cr = 245, cg = 170, cb = 40, ca = 255;
          } else if (inEllipse(u, v, cx, cy + head * 0.2, head * 0.13, head * 0.09)) {
            cr = 60, cg = 30, cb = 30, ca = 255;
          }
          sr += cr * ca, sg += cg * ca, sb += cb * ca, sa += ca;
        }
      if (sa > 0) p.Set(x, y, Clamp(sr / sa), Clamp(sg / sa), Clamp(sb / sa), Clamp(sa / 9));
    }
  return p;
}

// --- the missing-pet flyer -------------------------------------------------------------

// The words of text in lines no wider than width at px pixels.
std::vector<std::string> Wrap(mkimage::FontFile& font, const std::string& text, int px, int width) {
  std::vector<std::string> lines;
  std::string line, word;
  auto flush = [&]() {
    if (word.empty()) return;
    const std::string longer = line.empty() ? word : line + " " + word;
    if (!line.empty() && font.TextWidth(longer, px) > width) {
      lines.push_back(line);
      line = word;
    } else {
      line = longer;
    }
    word.clear();
  };
  for (char c : text) {
    if (c == ' ') {
      flush();
    } else {
      word += c;
    }
  }
  flush();
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// The missing-pet flyer, w x h: on the cream paper of the pet's flyer
// portrait (see Pet) a red "MISSING" across the top, the portrait on the
// left, the pet's name, kind and age and where it was last seen on the
// right, its description along the bottom; all the words from the pets
// file, each line's box written down in the picture's texts. Fails when a
// line would not fit.
bool Flyer(int w, int h, const std::string& petsFile, const std::string& id, int r, int g, int b,
           const std::string& kind, const mkimage::FontPaths& fonts, Picture* out,
           std::string* error) {
  mkimage::PetText pet;
  if (!mkimage::ReadPet(petsFile, id, &pet, error)) return false;
  mkimage::FontFile bold(fonts.textDir + "/DejaVuSans-Bold.ttf");
  mkimage::FontFile sans(fonts.textDir + "/DejaVuSans.ttf");
  mkimage::FontFile italic(fonts.textDir + "/DejaVuSans-Oblique.ttf");
  for (mkimage::FontFile* f : {&bold, &sans, &italic})
    if (!f->Ok()) {
      *error = f->Error();
      return false;
    }
  // The paper with its bands, then the portrait (its own paper left out).
  Picture p = Pet(w, h, r, g, b, "none", true);
  const int portrait = h * 62 / 100;
  const Picture face = Pet(portrait, portrait, r, g, b, kind, false);
  const int fx = w * 4 / 100, fy = h * 17 / 100;
  for (int y = 0; y < face.h; ++y)
    for (int x = 0; x < face.w; ++x) {
      const unsigned char* c = face.At(x, y);
      p.Blend(fx + x, fy + y, c[0], c[1], c[2], c[3] / 255.0);
    }
  const int ink = 40;
  const int margin = w * 4 / 100;
  // The header.
  const int headPx = h * 12 / 100;
  const std::string head = "MISSING";
  const int headW = bold.TextWidth(head, headPx);
  const double headX = (w - headW) / 2.0, headY = h * 3 / 100.0;
  bold.DrawText(p, headX, headY, headPx, head, 190, 30, 30);
  // The right column.
  const int colX = fx + portrait + margin / 2, colW = w - colX - margin;
  // Every line's box goes into the picture's texts.
  auto box = [&p](double x, double y, int boxW, int boxH) {
    p.texts += (p.texts.empty() ? "" : ";") + std::to_string(static_cast<int>(x)) + "," +
               std::to_string(static_cast<int>(y)) + "," + std::to_string(boxW) + "," +
               std::to_string(boxH);
  };
  box(headX, headY, headW, bold.LineHeight(headPx));
  auto line = [&](mkimage::FontFile& font, int px, const std::string& text, double y, int cr,
                  int cg, int cb) {
    const int width = font.TextWidth(text, px);
    if (width > colW) {
      *error = "\"" + text + "\" is wider than the flyer's column";
      return false;
    }
    font.DrawText(p, colX, y, px, text, cr, cg, cb);
    box(colX, y, width, font.LineHeight(px));
    return true;
  };
  double y = h * 20 / 100.0;
  const int namePx = h * 10 / 100, textPx = h * 55 / 1000;
  if (!line(bold, namePx, pet.name, y, ink, ink, ink + 20)) return false;
  y += bold.LineHeight(namePx) + h * 2 / 100.0;
  if (!line(sans, textPx, pet.kind, y, ink, ink, ink)) return false;
  y += sans.LineHeight(textPx);
  if (!pet.age.empty() && !line(sans, textPx, pet.age, y, ink, ink, ink)) return false;
  y += sans.LineHeight(textPx) + h * 4 / 100.0;
  if (!line(bold, textPx, "Last seen:", y, 160, 40, 30)) return false;
  y += bold.LineHeight(textPx);
  const std::vector<std::string> seen = Wrap(sans, pet.lastSeen, textPx, colW);
  if (seen.size() > 3) {
    *error = "the last-seen place of " + id + " takes more than three lines";
    return false;
  }
  for (const std::string& l : seen) {
    if (!line(sans, textPx, l, y, ink, ink, ink)) return false;
    y += sans.LineHeight(textPx);
  }
  // The description along the bottom, centred.
  const int descPx = h * 5 / 100;
  const int descW = italic.TextWidth(pet.description, descPx);
  if (descW > w - 2 * margin) {
    *error = "the description of " + id + " is wider than the flyer";
    return false;
  }
  const double descX = (w - descW) / 2.0, descY = h * 83 / 100.0;
  italic.DrawText(p, descX, descY, descPx, pet.description, 70, 50, 40);
  box(descX, descY, descW, italic.LineHeight(descPx));
  *out = p;
  return true;
}

// --- the cut-scene screen's case-file pages -------------------------------------------

// The letters of text in cells of cell pixels, top left at (x0, y0), in one colour.
void DrawText(Picture& p, int x0, int y0, int cell, const std::string& text, int r, int g, int b) {
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char* rows = GlyphRows(text[i]);
    for (int row = 0; row < 7; ++row)
      for (int col = 0; col < 5; ++col) {
        if (!(rows[row] & (0x10 >> col))) continue;
        for (int dy = 0; dy < cell; ++dy)
          for (int dx = 0; dx < cell; ++dx)
            p.Set(x0 + (static_cast<int>(i) * 6 + col) * cell + dx, y0 + row * cell + dy, r, g, b);
      }
  }
}

// The largest letter cell that fits text in w x h with a margin.
int TextCell(int w, int h, const std::string& text) {
  const int len = std::max<int>(1, static_cast<int>(text.size()));
  return std::max(1, std::min((h * 11 / 20) / 7, (w * 17 / 20) / (6 * len)));
}

// A one-look banner: a panel of the colour with its text centred, light on a
// dark shadow.
Picture Caption(int w, int h, int r, int g, int b, const std::string& text) {
  Picture p = Panel(w, h, r, g, b);
  const int cell = TextCell(w, h, text);
  const int len = static_cast<int>(text.size());
  const int x0 = (w - (6 * len - 1) * cell) / 2, y0 = (h - 7 * cell) / 2;
  const int shadow = std::max(1, cell / 2);
  DrawText(p, x0 + shadow, y0 + shadow, cell, text, 20, 20, 30);
  DrawText(p, x0, y0, cell, text, 255, 250, 235);
  return p;
}

// A hanging bell that swings, one frame of frame x frame per step: each
// frame turns the bell about its hook at the top centre by 18 degrees times
// the sine of its step (frame 0 hangs straight; the turned bell stays inside
// its frame), with a light left flank, a darker rim and the clapper under
// it; transparent around it.
Picture Bell(int frame, int frames, int r, int g, int b) {
  Picture p(frame * frames, frame);
  const double pi = 3.14159265358979;
  const double f = frame;
  const double px = f / 2.0, py = f * 0.04;
  for (int i = 0; i < frames; ++i) {
    const double a = 18.0 * pi / 180.0 * std::sin(2 * pi * i / frames);
    const double ca = std::cos(a), sa = std::sin(a);
    for (int y = 0; y < frame; ++y)
      for (int x = 0; x < frame; ++x) {
        // The pixel in the bell's own upright frame, hook at (0, 0).
        const double dx = x + 0.5 - px, dy = y + 0.5 - py;
        const double u = dx * ca + dy * sa, v = -dx * sa + dy * ca;
        const double t = v / f;
        if (t >= 0 && t < 0.08 && std::fabs(u) < f * 0.04) {
          p.Set(i * frame + x, y, 90, 80, 70);  // the hook
        } else if (t >= 0.08 && t < 0.62) {
          const double half = f * (0.07 + 0.19 * std::pow((t - 0.08) / 0.54, 0.7));
          if (std::fabs(u) < half) {
            const double shade = 70 * (0.5 - (u / half + 1) / 2) - 25 * t;
            p.Set(i * frame + x, y, Clamp(r + shade), Clamp(g + shade), Clamp(b + shade));
          }
        } else if (t >= 0.62 && t < 0.69 && std::fabs(u) < f * 0.27) {
          p.Set(i * frame + x, y, Clamp(r * 0.7), Clamp(g * 0.7), Clamp(b * 0.7));
        } else {
          const double cu = u / f, cv = t - 0.75;
          if (cu * cu + cv * cv < 0.06 * 0.06) p.Set(i * frame + x, y, 70, 60, 50);
        }
      }
  }
  p.columns = frames;
  return p;
}

// A round push-pin head of the colour with a highlight and a soft shadow at
// its lower right; transparent around it.
Picture Pin(int size, int r, int g, int b) {
  Picture p(size, size);
  const double c = size / 2.0 - 1, radius = size * 0.4;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const double dx = x + 0.5 - c, dy = y + 0.5 - c;
      const double sx = dx - size * 0.08, sy = dy - size * 0.08;
      if (dx * dx + dy * dy < radius * radius) {
        const double hx = dx + radius * 0.35, hy = dy + radius * 0.35;
        const double light = std::max(0.0, 1.0 - std::sqrt(hx * hx + hy * hy) / radius);
        const double shade = 0.75 + 0.25 * (1 - std::sqrt(dx * dx + dy * dy) / radius);
        p.Set(x, y, Clamp(r * shade + 200 * light * light), Clamp(g * shade + 200 * light * light),
              Clamp(b * shade + 200 * light * light));
      } else if (sx * sx + sy * sy < radius * radius) {
        p.Set(x, y, 0, 0, 0, 90);
      }
    }
  return p;
}

// A rubber stamp pressed on at a slant: a thick double frame and the text
// in bold capitals in the colour, the ink a little uneven, on a pale card
// that mostly hides what lies under it (so the letters read over a printed
// page); w x h holds the stamp turned by angle degrees (clockwise; -10 leans
// its right end up), transparent round it.
Picture Stamp(int w, int h, int r, int g, int b, const std::string& text, double angle,
              const mkimage::FontPaths& fonts) {
  // The upright stamp, as large as fits the turned one into w x h.
  const double rad = angle * 3.14159265358979 / 180, c = std::cos(rad), s = std::fabs(std::sin(rad));
  const int sw = static_cast<int>((w * c - h * s) / (c * c - s * s));
  const int sh = static_cast<int>((h * c - w * s) / (c * c - s * s));
  Picture upright(std::max(8, sw), std::max(8, sh));
  const int frame = std::max(3, sh / 14);
  for (int y = 0; y < upright.h; ++y)
    for (int x = 0; x < upright.w; ++x) {
      const int edge = std::min(std::min(x, upright.w - 1 - x), std::min(y, upright.h - 1 - y));
      if (edge < frame || (edge >= frame * 2 && edge < frame * 2 + frame / 2 + 1))
        upright.Set(x, y, r, g, b, 255);
    }
  mkimage::FontFile bold(fonts.textDir + "/DejaVuSans-Bold.ttf");
  int px = upright.h * 45 / 100;
  while (px > 6 && bold.TextWidth(text, px) > upright.w - frame * 8) --px;
  const int tw = bold.TextWidth(text, px);
  const int lh = bold.LineHeight(px);
  bold.DrawText(upright, (upright.w - tw) / 2.0, (upright.h - lh) / 2.0 + px * 0.06, px, text, r, g, b);
  // Uneven ink: some pixels paler.
  for (int y = 0; y < upright.h; ++y)
    for (int x = 0; x < upright.w; ++x) {
      unsigned char* p = upright.At(x, y);
      const double grain = std::sin(x * 0.9 + y * 1.7) * std::sin(x * 0.23 - y * 0.41);
      p[3] = static_cast<unsigned char>(p[3] * (grain > 0.55 ? 0.55 : 0.92));
    }
  // The ink over the card, inside the outer frame.
  Picture card(upright.w, upright.h);
  for (int y = 0; y < upright.h; ++y)
    for (int x = 0; x < upright.w; ++x) {
      const int edge = std::min(std::min(x, upright.w - 1 - x), std::min(y, upright.h - 1 - y));
      const unsigned char* ink = upright.At(x, y);
      const double a = ink[3] / 255.0;
      const double paper = edge < frame ? 0.0 : 215 / 255.0;
      const double out = a + paper * (1 - a);
      if (out <= 0) continue;
      auto mix = [&](int i, int under) {
        return static_cast<int>((ink[i] * a + under * paper * (1 - a)) / out + 0.5);
      };
      card.Set(x, y, mix(0, 250), mix(1, 245), mix(2, 230), static_cast<int>(out * 255 + 0.5));
    }
  Picture p(w, h);
  mkimage::Placement at;
  at.cx = w / 2.0;
  at.cy = h / 2.0;
  at.angle = angle;
  mkimage::DrawPicture(p, card, at);
  return p;
}

// --- the map and the journal -------------------------------------------------------------

// A map tab strip of three looks taken from a labelled button, so that the
// open page's tab cannot be mistaken: a page not shown (the button dark and
// sunk three pixels, as a tab behind), the page shown (the button bright,
// standing on a light bar that joins it to its page) and a page without
// open searches (the pale one).
Picture MapTabs(int w, int h, int r, int g, int b, const std::string& text, int cell) {
  const Picture strip = LabelButton(w, h, r, g, b, text, cell);
  Picture p(w * 3, h);
  constexpr int kSunk = 3, kBar = 5;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // Behind: the normal look, lower and darker.
      if (y >= kSunk) {
        const unsigned char* c = &strip.rgba[(static_cast<size_t>(y - kSunk) * strip.w + x) * 4];
        p.Set(x, y, c[0] * 11 / 20, c[1] * 11 / 20, c[2] * 11 / 20, c[3]);
      }
      // Shown: the normal look on its bar.
      const unsigned char* c = &strip.rgba[(static_cast<size_t>(y) * strip.w + x) * 4];
      if (y >= h - kBar && x >= 2 && x < w - 2) {
        p.Set(w + x, y, 250, 238, 190);
      } else {
        p.Set(w + x, y, c[0], c[1], c[2], c[3]);
      }
      // Without open searches: the pale look.
      const unsigned char* pale = &strip.rgba[(static_cast<size_t>(y) * strip.w + 3 * w + x) * 4];
      p.Set(2 * w + x, y, pale[0], pale[1], pale[2], pale[3]);
    }
  }
  p.columns = 3;
  return p;
}

// A page of the town map: paper-coloured land with blocks of houses between
// streets, and a park (green with a pond) or a harbour (water with piers);
// its top bar rows a wooden bar (for the tabs over it).
Picture TownMap(int w, int h, const std::string& style, int bar) {
  Picture p(w, h);
  const bool harbour = style == "harbour";
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const double grain = 6 * std::sin(x * 0.37 + y * 0.11) * std::sin(y * 0.29);
      int r = Clamp(226 + grain), g = Clamp(212 + grain), b = Clamp(170 + grain);
      const bool street = (x % 110) < 14 || (y % 90) < 12;
      if (street) {
        r = 245, g = 240, b = 225;
      } else if (((x / 110) + (y / 90)) % 3 == 0) {
        r = 196, g = 150, b = 120;  // a block of houses
      }
      if (harbour) {
        const double shore = h * 0.55 + 18 * std::sin(x / 60.0);
        if (y > shore) {
          r = 70, g = 130, b = Clamp(190 + grain * 2);
          const bool pier = (x % 160) > 60 && (x % 160) < 78 && y < shore + h * 0.25;
          if (pier) r = 150, g = 110, b = 70;
        }
      } else {
        const double dx = (x - w * 0.35) / (w * 0.22), dy = (y - h * 0.45) / (h * 0.25);
        const double d = dx * dx + dy * dy;
        if (d < 1.0) {
          r = 90, g = Clamp(165 + grain * 2), b = 80;
          const double px = (x - w * 0.32) / (w * 0.07), py = (y - h * 0.5) / (h * 0.06);
          if (px * px + py * py < 1.0) r = 80, g = 140, b = 200;
        }
      }
      if (x < 3 || y < 3 || x >= w - 3 || y >= h - 3) r = 90, g = 70, b = 50;
      if (y < bar) {  // the wooden bar the tabs stand on
        const double wood = 12 * std::sin(x * 0.05 + std::sin(y * 0.3) * 2);
        r = Clamp(110 + wood), g = Clamp(78 + wood), b = Clamp(50 + wood);
        if (y >= bar - 3) r = 70, g = 50, b = 35;
      }
      p.Set(x, y, r, g, b);
    }
  }
  return p;
}

// The open case book on a dark desk: two cream pages with faint ruled lines
// (rows first, first + pitch, ... up to last, where the text set on them
// stands; without them every 28th row) and a shaded spine.
Picture Book(int w, int h, int first, int pitch, int last) {
  Picture p(w, h);
  const int mx = w / 14, my = h / 12;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const double wood = 10 * std::sin(y * 0.05 + std::sin(x * 0.01) * 3);
      int r = Clamp(70 + wood), g = Clamp(45 + wood), b = Clamp(30 + wood);
      if (x >= mx && x < w - mx && y >= my && y < h - my) {
        const double spine = std::abs(x - w / 2.0) / (w / 2.0 - mx);
        const double shade = spine < 0.08 ? 60 * (0.08 - spine) / 0.08 : 0;
        r = Clamp(244 - shade), g = Clamp(232 - shade), b = Clamp(200 - shade);
        const bool rule = pitch > 0 ? y >= first && y <= last && (y - first) % pitch == 0
                                    : (y - my) % 28 == 27;
        if (rule && spine > 0.1) r -= 25, g -= 20, b -= 10;
      }
      p.Set(x, y, r, g, b);
    }
  }
  return p;
}

void Usage() {
  std::fprintf(stderr,
               "usage: mkimage OUT.png background W H\n"
               "       mkimage OUT.png sheet FRAME FRAMES R G B\n"
               "       mkimage OUT.png cursor arrow|hand|wait SIZE FRAMES\n"
               "       mkimage OUT.png button W H R G B\n"
               "       mkimage OUT.png label W H R G B TEXT [CELL]\n"
               "       mkimage OUT.png panel W H R G B\n"
               "       mkimage OUT.png splash W H R G B glass|rays|dots\n"
               "       mkimage OUT.png star FRAME FRAMES R G B\n"
               "       mkimage OUT.png bell FRAME FRAMES R G B\n"
               "       mkimage OUT.png missing W H\n"
               "       mkimage OUT.png tile W H R G B\n"
               "       mkimage OUT.png checkbox SIZE\n"
               "       mkimage OUT.png icon SIZE\n"
               "       mkimage OUT.png tiles TILE R G B\n"
               "       mkimage OUT.png radio SIZE\n"
               "       mkimage OUT.png knob SIZE R G B\n"
               "       mkimage OUT.png glyphs CELLW CELLH R G B CHARS\n"
               "       mkimage OUT.png pet W H R G B KIND plain|flyer\n"
               "       mkimage OUT.png maptabs W H R G B TEXT [CELL]\n"
               "       mkimage OUT.png compose FILE SECTION\n"
               "       mkimage OUT.png flyer W H PETS.cfg ID R G B KIND\n"
               "       mkimage OUT.png townmap W H park|harbour [BAR]\n"
               "       mkimage OUT.png book W H [FIRST PITCH LAST]\n"
               "       mkimage OUT.png cage SIZE R G B\n"
               "       mkimage OUT.png stamp W H R G B TEXT [ANGLE]\n"
               "Options before OUT: --emoji=FONT (the colour emoji font; MKIMAGE_EMOJI),\n"
               "--fonts=DIR (the DejaVu fonts; MKIMAGE_FONTS).\n"
               "KIND: cat, tabbycat, dog, rabbit, floppyrabbit, loprabbit, hamster, bird.\n"
               "A label's letters take the size its height gives, or CELL; a text that\n"
               "does not fit is an error.\n"
               "An OUT name ending in .gif is written as a GIF (216 colours, 1-bit alpha).\n");
}

int Arg(char** argv, int i) { return std::atoi(argv[i]); }

}  // namespace

// A pet cage of the mini-game, two frames of size x size side by side: the
// cage itself (a frame round a light straw inside, opaque) and its front
// (the frame and dark vertical bars over a transparent inside).
Picture Cage(int size, int r, int g, int b) {
  Picture p(size * 2, size);
  const int border = std::max(3, size / 16);
  const int step = std::max(6, size / 7);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const int edge = std::min(std::min(x, size - 1 - x), std::min(y, size - 1 - y));
      const double t = static_cast<double>(y) / size;
      if (edge < border) {
        const double shade = edge == 0 ? -80 : 30 * (0.5 - t);
        p.Set(x, y, Clamp(r + shade), Clamp(g + shade), Clamp(b + shade));
        p.Set(size + x, y, Clamp(r + shade), Clamp(g + shade), Clamp(b + shade));
        continue;
      }
      // A light straw-coloured inside, so that the pet stands out; dark bars.
      p.Set(x, y, Clamp(200 - 40 * (1 - t)), Clamp(180 - 40 * (1 - t)), Clamp(130 - 30 * (1 - t)));
      const int bar = (x - border) % step;
      if (bar < 3) p.Set(size + x, y, Clamp(60 + 40 * (bar == 1) - 20 * t), Clamp(60 + 40 * (bar == 1) - 20 * t), Clamp(70 + 40 * (bar == 1) - 20 * t));
    }
  p.columns = 2;
  return p;
}

int main(int argc, char** argv) {
  // Leading options: the colour emoji font and the folder of the text fonts.
  mkimage::FontPaths fonts;
  // The environment's MKIMAGE_EMOJI and MKIMAGE_FONTS (the build sets them)
  // stand in for the options.
  const char* emoji = std::getenv("MKIMAGE_EMOJI");
  const char* textFonts = std::getenv("MKIMAGE_FONTS");
  fonts.emoji = emoji ? emoji : "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";
  fonts.textDir = textFonts ? textFonts : "/usr/share/fonts/truetype/dejavu";
  while (argc > 1 && std::strncmp(argv[1], "--", 2) == 0) {
    if (std::strncmp(argv[1], "--emoji=", 8) == 0) {
      fonts.emoji = argv[1] + 8;
    } else if (std::strncmp(argv[1], "--fonts=", 8) == 0) {
      fonts.textDir = argv[1] + 8;
    } else {
      Usage();
      return 2;
    }
    ++argv;
    --argc;
  }
  if (argc < 3) {
    Usage();
    return 2;
  }
  const std::string kind = argv[2];
  Picture pic(1, 1);
  if (kind == "background" && argc == 5 && Arg(argv, 3) > 0 && Arg(argv, 4) > 0 &&
      Arg(argv, 3) <= 4096 && Arg(argv, 4) <= 4096) {
    pic = Background(Arg(argv, 3), Arg(argv, 4));
  } else if (kind == "sheet" && argc == 8 && Arg(argv, 3) > 0 && Arg(argv, 3) <= 512 &&
             Arg(argv, 4) > 0 && Arg(argv, 4) <= 64) {
    pic = Sheet(Arg(argv, 3), Arg(argv, 4), Arg(argv, 5), Arg(argv, 6), Arg(argv, 7));
  } else if (kind == "cursor" && argc == 6 &&
             (std::strcmp(argv[3], "arrow") == 0 || std::strcmp(argv[3], "hand") == 0 ||
              std::strcmp(argv[3], "wait") == 0) &&
             Arg(argv, 4) >= 8 && Arg(argv, 4) <= 256 && Arg(argv, 5) > 0 && Arg(argv, 5) <= 64) {
    pic = Pointer(argv[3], Arg(argv, 4), Arg(argv, 5));
  } else if ((kind == "button" || kind == "panel" || kind == "tile") && argc == 8 &&
             Arg(argv, 3) > 0 && Arg(argv, 3) <= 1024 && Arg(argv, 4) > 1 &&
             Arg(argv, 4) <= 1024) {
    const int w = Arg(argv, 3), h = Arg(argv, 4);
    const int r = Arg(argv, 5), g = Arg(argv, 6), b = Arg(argv, 7);
    pic = kind == "button" ? Button(w, h, r, g, b)
          : kind == "panel" ? Panel(w, h, r, g, b)
                            : Tile(w, h, r, g, b);
  } else if ((kind == "label" || kind == "maptabs") && (argc == 9 || argc == 10) &&
             Arg(argv, 3) > 0 && Arg(argv, 3) <= 1024 && Arg(argv, 4) > 1 &&
             Arg(argv, 4) <= 1024 && (argc == 9 || (Arg(argv, 9) > 0 && Arg(argv, 9) <= 64))) {
    const int cell = LabelCell(Arg(argv, 3), Arg(argv, 4), argv[8], argc == 10 ? Arg(argv, 9) : 0);
    if (cell == 0) {
      std::fprintf(stderr, "mkimage: \"%s\" does not fit a %d x %d button\n", argv[8],
                   Arg(argv, 3), Arg(argv, 4));
      return 1;
    }
    pic = kind == "label" ? LabelButton(Arg(argv, 3), Arg(argv, 4), Arg(argv, 5), Arg(argv, 6),
                                        Arg(argv, 7), argv[8], cell)
                          : MapTabs(Arg(argv, 3), Arg(argv, 4), Arg(argv, 5), Arg(argv, 6),
                                    Arg(argv, 7), argv[8], cell);
  } else if (kind == "compose" && argc == 5) {
    std::string error;
    if (!mkimage::Compose(argv[3], argv[4], fonts, &pic, &error)) {
      std::fprintf(stderr, "mkimage: %s\n", error.c_str());
      return 1;
    }
  } else if (kind == "flyer" && argc == 11 && Arg(argv, 3) >= 200 && Arg(argv, 3) <= 1024 &&
             Arg(argv, 4) >= 150 && Arg(argv, 4) <= 1024) {
    std::string error;
    if (!Flyer(Arg(argv, 3), Arg(argv, 4), argv[5], argv[6], Arg(argv, 7), Arg(argv, 8),
               Arg(argv, 9), argv[10], fonts, &pic, &error)) {
      std::fprintf(stderr, "mkimage: %s\n", error.c_str());
      return 1;
    }
  } else if (kind == "checkbox" && argc == 4 && Arg(argv, 3) >= 8 && Arg(argv, 3) <= 128) {
    pic = CheckBox(Arg(argv, 3));
  } else if (kind == "splash" && argc == 9 && Arg(argv, 3) > 0 && Arg(argv, 3) <= 4096 &&
             Arg(argv, 4) > 0 && Arg(argv, 4) <= 4096) {
    pic = Splash(Arg(argv, 3), Arg(argv, 4), Arg(argv, 5), Arg(argv, 6), Arg(argv, 7), argv[8]);
  } else if (kind == "star" && argc == 8 && Arg(argv, 3) > 0 && Arg(argv, 3) <= 512 &&
             Arg(argv, 4) > 0 && Arg(argv, 4) <= 64) {
    pic = Star(Arg(argv, 3), Arg(argv, 4), Arg(argv, 5), Arg(argv, 6), Arg(argv, 7));
  } else if (kind == "bell" && argc == 8 && Arg(argv, 3) >= 8 && Arg(argv, 3) <= 512 &&
             Arg(argv, 4) > 0 && Arg(argv, 4) <= 64) {
    pic = Bell(Arg(argv, 3), Arg(argv, 4), Arg(argv, 5), Arg(argv, 6), Arg(argv, 7));
  } else if (kind == "missing" && argc == 5 && Arg(argv, 3) > 0 && Arg(argv, 3) <= 1024 &&
             Arg(argv, 4) > 0 && Arg(argv, 4) <= 1024) {
    pic = Missing(Arg(argv, 3), Arg(argv, 4));
  } else if (kind == "icon" && argc == 4 && Arg(argv, 3) >= 16 && Arg(argv, 3) <= 1024) {
    pic = Icon(Arg(argv, 3));
  } else if (kind == "tiles" && argc == 7 && Arg(argv, 3) >= 4 && Arg(argv, 3) <= 256) {
    pic = Tiles(Arg(argv, 3), Arg(argv, 4), Arg(argv, 5), Arg(argv, 6));
  } else if (kind == "radio" && argc == 4 && Arg(argv, 3) >= 8 && Arg(argv, 3) <= 128) {
    pic = Radio(Arg(argv, 3));
  } else if (kind == "knob" && argc == 7 && Arg(argv, 3) >= 4 && Arg(argv, 3) <= 256) {
    pic = Knob(Arg(argv, 3), Arg(argv, 4), Arg(argv, 5), Arg(argv, 6));
  } else if (kind == "glyphs" && argc == 9 && Arg(argv, 3) >= 7 && Arg(argv, 3) <= 256 &&
             Arg(argv, 4) >= 9 && Arg(argv, 4) <= 256 && std::strlen(argv[8]) <= 64) {
    pic = GlyphSheet(Arg(argv, 3), Arg(argv, 4), Arg(argv, 5), Arg(argv, 6), Arg(argv, 7), argv[8]);
  } else if (kind == "pet" && argc == 10 && Arg(argv, 3) >= 8 && Arg(argv, 3) <= 1024 &&
             Arg(argv, 4) >= 8 && Arg(argv, 4) <= 1024 &&
             (std::strcmp(argv[9], "plain") == 0 || std::strcmp(argv[9], "flyer") == 0)) {
    pic = Pet(Arg(argv, 3), Arg(argv, 4), Arg(argv, 5), Arg(argv, 6), Arg(argv, 7), argv[8],
              std::strcmp(argv[9], "flyer") == 0);
  } else if (((kind == "caption" && argc == 9) ||
              (kind == "stamp" && (argc == 9 || (argc == 10 && std::abs(Arg(argv, 9)) <= 30)))) &&
             Arg(argv, 3) > 7 && Arg(argv, 3) <= 1024 && Arg(argv, 4) > 0 && Arg(argv, 4) <= 1024) {
    pic = kind == "caption"
              ? Caption(Arg(argv, 3), Arg(argv, 4), Arg(argv, 5), Arg(argv, 6), Arg(argv, 7), argv[8])
              : Stamp(Arg(argv, 3), Arg(argv, 4), Arg(argv, 5), Arg(argv, 6), Arg(argv, 7), argv[8],
                      argc == 10 ? Arg(argv, 9) : -10, fonts);
  } else if (kind == "pin" && argc == 7 && Arg(argv, 3) >= 4 && Arg(argv, 3) <= 256) {
    pic = Pin(Arg(argv, 3), Arg(argv, 4), Arg(argv, 5), Arg(argv, 6));
  } else if (kind == "townmap" && (argc == 6 || argc == 7) && Arg(argv, 3) > 6 &&
             Arg(argv, 3) <= 4096 && Arg(argv, 4) > 6 && Arg(argv, 4) <= 4096 &&
             (std::strcmp(argv[5], "park") == 0 || std::strcmp(argv[5], "harbour") == 0) &&
             (argc == 6 || (Arg(argv, 6) >= 0 && Arg(argv, 6) < Arg(argv, 4)))) {
    pic = TownMap(Arg(argv, 3), Arg(argv, 4), argv[5], argc == 7 ? Arg(argv, 6) : 0);
  } else if (kind == "cage" && argc == 7 && Arg(argv, 3) >= 16 && Arg(argv, 3) <= 512) {
    pic = Cage(Arg(argv, 3), Arg(argv, 4), Arg(argv, 5), Arg(argv, 6));
  } else if (kind == "book" && (argc == 5 || argc == 8) && Arg(argv, 3) > 28 &&
             Arg(argv, 3) <= 4096 && Arg(argv, 4) > 24 && Arg(argv, 4) <= 4096 &&
             (argc == 5 || (Arg(argv, 5) >= 0 && Arg(argv, 6) >= 4 && Arg(argv, 6) <= 200 &&
                            Arg(argv, 7) >= Arg(argv, 5) && Arg(argv, 7) < Arg(argv, 4)))) {
    pic = argc == 8 ? Book(Arg(argv, 3), Arg(argv, 4), Arg(argv, 5), Arg(argv, 6), Arg(argv, 7))
                    : Book(Arg(argv, 3), Arg(argv, 4), 0, 0, 0);
  } else {
    Usage();
    return 2;
  }
  const std::string out = argv[1];
  const bool gif = out.size() > 4 && out.compare(out.size() - 4, 4, ".gif") == 0;
  if (!(gif ? WriteGif(out, pic) : WritePng(out, pic))) {
    std::fprintf(stderr, "mkimage: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
