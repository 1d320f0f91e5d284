// The picture tool's picture descriptions: a text file of named sections, each a list of drawing commands (grounds, shapes, things the tool draws, colour emoji, text) that make one picture.
//
// A section starts with "[name]" and ends at the next one. Lines starting
// with "#" or ";" are comments. Numbers are pixels of the picture, colours
// R G B (A) of 0..255; options are name=value after the numbers.
//
//   size W H                         the picture, transparent (first command)
//   frames N                         N frames of W/N side by side: the commands
//                                    after it draw into every frame
//   frame I|all                      the commands after it draw into frame I
//                                    alone (0 the first), or into every frame
//   use SECTION                      the commands of another section
//   fill R G B [A]
//   vgradient Y0 Y1 R G B R G B      rows Y0..Y1 from the first colour to the second
//   lawn|water|cobbles|planks|wall X Y W H R G B [vertical] [oval]
//                                    textured grounds (planks across or
//                                    upright; oval: the ellipse in the box)
//   rect X Y W H R G B [A]
//   roundrect X Y W H RADIUS R G B [A]
//   ellipse CX CY RX RY R G B [A]
//   ring CX CY RX RY WIDTH R G B [A]
//   line X1 Y1 X2 Y2 WIDTH R G B [A]
//   poly R G B A X1 Y1 X2 Y2 X3 Y3 ...
//   shadow CX CY RX RY [A]           a soft dark ellipse
//   bench|crate X Y W H              a park bench, a wooden crate
//   awning X Y W H R G B             a striped awning with a scalloped edge
//   collar|leash|bush CX CY W H R G B
//   cloth X Y W H R G B              a checked cloth with folds
//   emoji HEX CX CY SIZE [rot=DEG] [flip=1] [alpha=0..1] [tint=R,G,B,K]
//         [shade=-1..1] [pivot=top] [swing=DEG]
//                                    the colour glyph of code point HEX, its
//                                    larger side SIZE, centred on (CX, CY)
//                                    (pivot=top: hung from (CX, CY)); swing
//                                    turns it by DEG x sin(frame) in a sheet
//   text|ctext X Y PX FONT R G B TEXT... [fit=W]
//                                    a line in sans, bold, italic or
//                                    bolditalic; text from its top left,
//                                    ctext centred on X; fit fails when the
//                                    line is wider than W
#include "Compose.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <vector>

#include "Glyphs.h"

namespace mkimage {
namespace {

const double kPi = 3.14159265358979;

// A repeatable pseudo-random value 0..1 of integer coordinates.
double Hash(int x, int y, int seed = 0) {
  unsigned h = static_cast<unsigned>(x) * 374761393u + static_cast<unsigned>(y) * 668265263u +
               static_cast<unsigned>(seed) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return ((h ^ (h >> 16)) & 0xFFFFFF) / 16777215.0;
}

// Smooth value noise 0..1.
double Noise(double x, double y, int seed = 0) {
  const int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
  const double fx = x - ix, fy = y - iy;
  const double sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
  const double a = Hash(ix, iy, seed), b = Hash(ix + 1, iy, seed);
  const double c = Hash(ix, iy + 1, seed), d = Hash(ix + 1, iy + 1, seed);
  return (a + (b - a) * sx) * (1 - sy) + (c + (d - c) * sx) * sy;
}

struct Rgb {
  double r, g, b;
};

Rgb Shade(const Rgb& c, double by) { return {c.r + by, c.g + by, c.b + by}; }

class Composer {
 public:
  Composer(const std::string& file, const FontPaths& fonts) : file_(file), fonts_(fonts) {}

  bool Run(const std::string& section, Picture* out, std::string* error) {
    if (!Load(error)) return false;
    if (!Section(section, 0)) {
      *error = error_;
      return false;
    }
    if (!pic_) {
      *error = file_ + ": [" + section + "] has no size";
      return false;
    }
    *out = *pic_;
    out->columns = frames_;
    return true;
  }

 private:
  struct Line {
    int number;
    std::vector<std::string> words;
    std::string text;  // the whole line
  };

  bool Load(std::string* error) {
    std::ifstream in(file_);
    if (!in) {
      *error = "cannot read " + file_;
      return false;
    }
    std::string line, current;
    for (int number = 1; std::getline(in, line); ++number) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      const size_t first = line.find_first_not_of(" \t");
      if (first == std::string::npos || line[first] == '#' || line[first] == ';') continue;
      line = line.substr(first);
      if (line[0] == '[') {
        const size_t end = line.find(']');
        current = line.substr(1, end == std::string::npos ? std::string::npos : end - 1);
        if (sections_.count(current)) {
          *error = file_ + ":" + std::to_string(number) + ": [" + current + "] again";
          return false;
        }
        sections_[current];
        continue;
      }
      if (current.empty()) {
        *error = file_ + ":" + std::to_string(number) + ": a command before the first section";
        return false;
      }
      Line l{number, {}, line};
      std::istringstream words(line);
      for (std::string w; words >> w;) l.words.push_back(w);
      sections_[current].push_back(l);
    }
    return true;
  }

  bool Fail(const Line& l, const std::string& what) {
    error_ = file_ + ":" + std::to_string(l.number) + ": " + what + " (" + l.text + ")";
    return false;
  }

  bool Section(const std::string& name, int depth) {
    auto it = sections_.find(name);
    if (it == sections_.end()) {
      error_ = file_ + ": no section [" + name + "]";
      return false;
    }
    if (depth > 8) {
      error_ = file_ + ": [" + name + "] is used within itself";
      return false;
    }
    for (const Line& l : it->second)
      if (!Command(l, depth)) return false;
    return true;
  }

  // The numbers of words [from, from + n) of the line, and its name=value
  // options after them.
  bool Numbers(const Line& l, size_t from, size_t n, std::vector<double>* out) {
    out->clear();
    if (l.words.size() < from + n) return Fail(l, "needs " + std::to_string(n) + " numbers");
    for (size_t i = from; i < from + n; ++i) {
      char* end = nullptr;
      const double v = std::strtod(l.words[i].c_str(), &end);
      if (end == l.words[i].c_str() || *end != '\0' || !std::isfinite(v) || std::fabs(v) > 1e5)
        return Fail(l, "\"" + l.words[i] + "\" is no number");
      out->push_back(v);
    }
    return true;
  }
  bool Options(const Line& l, size_t from, std::map<std::string, std::string>* out) {
    for (size_t i = from; i < l.words.size(); ++i) {
      const size_t eq = l.words[i].find('=');
      if (eq == std::string::npos || eq == 0) return Fail(l, "\"" + l.words[i] + "\" is no option");
      (*out)[l.words[i].substr(0, eq)] = l.words[i].substr(eq + 1);
    }
    return true;
  }

  bool Command(const Line& l, int depth) {
    const std::string& c = l.words[0];
    std::vector<double> v;
    if (c == "size") {
      if (!Numbers(l, 1, 2, &v)) return false;
      if (pic_) return Fail(l, "a second size");
      if (v[0] < 1 || v[1] < 1 || v[0] > 4096 || v[1] > 4096) return Fail(l, "size out of 1..4096");
      pic_ = std::make_unique<Picture>(static_cast<int>(v[0]), static_cast<int>(v[1]));
      frameW_ = pic_->w;
      return true;
    }
    if (c == "use") {
      if (l.words.size() != 2) return Fail(l, "use names one section");
      return Section(l.words[1], depth + 1);
    }
    if (!pic_) return Fail(l, "no size yet");
    if (c == "frames") {
      if (!Numbers(l, 1, 1, &v)) return false;
      const int n = static_cast<int>(v[0]);
      if (n < 1 || n > 64 || pic_->w % n != 0) return Fail(l, "frames must divide the width");
      frames_ = n;
      frameW_ = pic_->w / n;
      return true;
    }
    if (c == "frame") {
      if (l.words.size() != 2) return Fail(l, "frame names one frame or all");
      if (l.words[1] == "all") {
        only_ = -1;
        return true;
      }
      if (!Numbers(l, 1, 1, &v)) return false;
      if (v[0] < 0 || v[0] >= frames_ || v[0] != std::floor(v[0]))
        return Fail(l, "no such frame");
      only_ = static_cast<int>(v[0]);
      return true;
    }
    // Every drawing command runs once per frame (or in the one frame named),
    // shifted into it.
    for (frame_ = 0; frame_ < frames_; ++frame_) {
      if (only_ >= 0 && frame_ != only_) continue;
      ox_ = frame_ * frameW_;
      if (!Draw(l)) return false;
    }
    frame_ = 0;
    ox_ = 0;
    return true;
  }

  Rgb Colour(const std::vector<double>& v, size_t at) const { return {v[at], v[at + 1], v[at + 2]}; }

  // Fills the pixels of the bounding box where inside() gives a coverage
  // above 0, sampled 4 x 4 per pixel.
  void Fill(double x0, double y0, double x1, double y1, const Rgb& c, double alpha,
            const std::function<bool(double, double)>& inside) {
    Picture& p = *pic_;
    const int ix0 = std::max(0, static_cast<int>(std::floor(x0)) + ox_);
    const int ix1 = std::min(ox_ + frameW_, static_cast<int>(std::ceil(x1)) + ox_ + 1);
    const int iy0 = std::max(0, static_cast<int>(std::floor(y0)));
    const int iy1 = std::min(p.h, static_cast<int>(std::ceil(y1)) + 1);
    for (int y = iy0; y < iy1; ++y)
      for (int x = ix0; x < ix1; ++x) {
        int hits = 0;
        for (int s = 0; s < 16; ++s)
          hits += inside(x - ox_ + (s % 4 + 0.5) / 4, y + (s / 4 + 0.5) / 4) ? 1 : 0;
        if (hits) p.Blend(x, y, c.r, c.g, c.b, alpha * hits / 16.0);
      }
  }
  // Sets every pixel of the rectangle (with oval_, of the ellipse inside
  // it) to colour(x, y) (opaque grounds).
  void Paint(int x0, int y0, int w, int h, const std::function<Rgb(int, int)>& colour) {
    for (int y = std::max(0, y0); y < std::min(pic_->h, y0 + h); ++y)
      for (int x = std::max(0, x0); x < std::min(frameW_, x0 + w); ++x) {
        if (oval_) {
          const double dx = (x + 0.5 - x0 - w / 2.0) / (w / 2.0), dy = (y + 0.5 - y0 - h / 2.0) / (h / 2.0);
          if (dx * dx + dy * dy > 1) continue;
        }
        const Rgb c = colour(x, y);
        pic_->Set(x + ox_, y, Clamp(c.r), Clamp(c.g), Clamp(c.b));
      }
  }

  void Ellipse(double cx, double cy, double rx, double ry, const Rgb& c, double a) {
    Fill(cx - rx, cy - ry, cx + rx, cy + ry, c, a, [=](double x, double y) {
      const double dx = (x - cx) / rx, dy = (y - cy) / ry;
      return dx * dx + dy * dy <= 1;
    });
  }
  void Segment(double x1, double y1, double x2, double y2, double width, const Rgb& c, double a) {
    const double r = width / 2;
    Fill(std::min(x1, x2) - r, std::min(y1, y2) - r, std::max(x1, x2) + r, std::max(y1, y2) + r, c,
         a, [=](double x, double y) {
           const double vx = x2 - x1, vy = y2 - y1, len = vx * vx + vy * vy;
           double t = len > 0 ? ((x - x1) * vx + (y - y1) * vy) / len : 0;
           t = std::min(1.0, std::max(0.0, t));
           const double dx = x - (x1 + t * vx), dy = y - (y1 + t * vy);
           return dx * dx + dy * dy <= r * r;
         });
  }
  void Box(double x, double y, double w, double h, const Rgb& c, double a) {
    Fill(x, y, x + w, y + h, c, a,
         [=](double u, double v) { return u >= x && u < x + w && v >= y && v < y + h; });
  }
  void Polygon(const std::vector<double>& xy, const Rgb& c, double a) {
    double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
    for (size_t i = 0; i + 1 < xy.size(); i += 2) {
      x0 = std::min(x0, xy[i]), x1 = std::max(x1, xy[i]);
      y0 = std::min(y0, xy[i + 1]), y1 = std::max(y1, xy[i + 1]);
    }
    const size_t n = xy.size() / 2;
    Fill(x0, y0, x1, y1, c, a, [&](double x, double y) {
      bool in = false;
      for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const double xi = xy[2 * i], yi = xy[2 * i + 1], xj = xy[2 * j], yj = xy[2 * j + 1];
        if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) in = !in;
      }
      return in;
    });
  }

  // A plank of wood: the colour with grain along its length and darker ends.
  Rgb Wood(const Rgb& base, double along, double across, int seed) const {
    const double grain = 14 * (Noise(along / 40.0, across / 2.5, seed) - 0.5) +
                         6 * std::sin(across * 1.7 + Noise(along / 25.0, 0, seed) * 6);
    return Shade(base, grain);
  }

  bool Draw(const Line& l) {
    const std::string& c = l.words[0];
    std::vector<double> v;
    if (c == "fill") {
      if (!Numbers(l, 1, 3, &v)) return false;
      const double a = l.words.size() > 4 && Numbers(l, 1, 4, &v) ? v[3] : 255;
      Box(0, 0, frameW_, pic_->h, Colour(v, 0), a / 255);
      return true;
    }
    if (c == "vgradient") {
      if (!Numbers(l, 1, 8, &v)) return false;
      const int y0 = static_cast<int>(v[0]), y1 = static_cast<int>(v[1]);
      Paint(0, y0, frameW_, y1 - y0, [&](int, int y) {
        const double t = y1 > y0 ? static_cast<double>(y - y0) / (y1 - y0) : 0;
        return Rgb{v[2] + (v[5] - v[2]) * t, v[3] + (v[6] - v[3]) * t, v[4] + (v[7] - v[4]) * t};
      });
      return true;
    }
    if (c == "lawn" || c == "water" || c == "cobbles" || c == "planks" || c == "wall") {
      if (!Numbers(l, 1, 7, &v)) return false;
      bool vertical = false;
      oval_ = false;
      for (size_t i = 8; i < l.words.size(); ++i) {
        if (l.words[i] == "vertical") {
          vertical = true;
        } else if (l.words[i] == "oval") {
          oval_ = true;
        } else {
          return Fail(l, "a ground takes \"vertical\" or \"oval\"");
        }
      }
      const bool ok = Ground(c, static_cast<int>(v[0]), static_cast<int>(v[1]),
                             static_cast<int>(v[2]), static_cast<int>(v[3]), Colour(v, 4), vertical);
      oval_ = false;
      return ok;
    }
    if (c == "rect" || c == "ellipse") {
      if (!Numbers(l, 1, 7, &v)) return false;
      double a = 255;
      if (l.words.size() > 8) {
        if (!Numbers(l, 1, 8, &v)) return false;
        a = v[7];
      }
      if (c == "rect") {
        Box(v[0], v[1], v[2], v[3], Colour(v, 4), a / 255);
      } else {
        Ellipse(v[0], v[1], v[2], v[3], Colour(v, 4), a / 255);
      }
      return true;
    }
    if (c == "roundrect" || c == "ring" || c == "line") {
      if (!Numbers(l, 1, 8, &v)) return false;
      double a = 255;
      if (l.words.size() > 9) {
        if (!Numbers(l, 1, 9, &v)) return false;
        a = v[8];
      }
      const Rgb col = Colour(v, 5);
      if (c == "line") {
        Segment(v[0], v[1], v[2], v[3], v[4], col, a / 255);
      } else if (c == "ring") {
        const double cx = v[0], cy = v[1], rx = v[2], ry = v[3], w = v[4];
        Fill(cx - rx, cy - ry, cx + rx, cy + ry, col, a / 255, [=](double x, double y) {
          const double dx = (x - cx) / rx, dy = (y - cy) / ry;
          const double ix = (x - cx) / std::max(0.5, rx - w), iy = (y - cy) / std::max(0.5, ry - w);
          return dx * dx + dy * dy <= 1 && ix * ix + iy * iy > 1;
        });
      } else {
        const double x0 = v[0], y0 = v[1], w = v[2], h = v[3], r = v[4];
        Fill(x0, y0, x0 + w, y0 + h, col, a / 255, [=](double x, double y) {
          const double cx = std::min(std::max(x, x0 + r), x0 + w - r);
          const double cy = std::min(std::max(y, y0 + r), y0 + h - r);
          return x >= x0 && y >= y0 && x < x0 + w && y < y0 + h &&
                 (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
        });
      }
      return true;
    }
    if (c == "poly") {
      const size_t n = l.words.size() - 1;
      if (n < 10 || n % 2 != 0) return Fail(l, "poly needs a colour and three points or more");
      if (!Numbers(l, 1, n, &v)) return false;
      Polygon(std::vector<double>(v.begin() + 4, v.end()), Colour(v, 0), v[3] / 255);
      return true;
    }
    if (c == "shadow") {
      if (!Numbers(l, 1, 4, &v)) return false;
      double a = 110;
      if (l.words.size() > 5) {
        if (!Numbers(l, 1, 5, &v)) return false;
        a = v[4];
      }
      const double cx = v[0], cy = v[1], rx = v[2], ry = v[3];
      for (int y = static_cast<int>(cy - ry); y <= cy + ry; ++y)
        for (int x = static_cast<int>(cx - rx); x <= cx + rx; ++x) {
          if (x < 0 || x >= frameW_) continue;
          const double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry, d = dx * dx + dy * dy;
          if (d < 1) pic_->Blend(x + ox_, y, 20, 25, 15, a / 255 * (1 - d));
        }
      return true;
    }
    if (c == "bench" || c == "crate") {
      if (!Numbers(l, 1, 4, &v)) return false;
      return c == "bench" ? Bench(v[0], v[1], v[2], v[3]) : Crate(v[0], v[1], v[2], v[3]);
    }
    if (c == "awning" || c == "cloth") {
      if (!Numbers(l, 1, 7, &v)) return false;
      return c == "awning" ? Awning(v[0], v[1], v[2], v[3], Colour(v, 4))
                           : Cloth(v[0], v[1], v[2], v[3], Colour(v, 4));
    }
    if (c == "collar" || c == "leash" || c == "bush") {
      if (!Numbers(l, 1, 7, &v)) return false;
      if (c == "collar") return Collar(v[0], v[1], v[2], v[3], Colour(v, 4));
      if (c == "leash") return Leash(v[0], v[1], v[2], v[3], Colour(v, 4));
      return Bush(v[0], v[1], v[2], v[3], Colour(v, 4));
    }
    if (c == "emoji") return Emoji(l);
    if (c == "text" || c == "ctext") return Text(l, c == "ctext");
    return Fail(l, "unknown command \"" + c + "\"");
  }

  bool Ground(const std::string& kind, int x0, int y0, int w, int h, const Rgb& base,
              bool vertical) {
    if (kind == "lawn") {
      Paint(x0, y0, w, h, [&](int x, int y) {
        const double depth = static_cast<double>(y - y0) / std::max(1, h);
        const double stripe = (static_cast<int>((x + 0.35 * y) / 70) % 2) ? 7 : -7;
        const double patch = 26 * (Noise(x / 45.0, y / 30.0, 3) - 0.5);
        const double blade = 22 * (Hash(x, y / 3, 5) - 0.5) * (0.4 + depth);
        return Shade(Rgb{base.r, base.g + 10 * depth, base.b}, stripe + patch + blade - 18 * (1 - depth));
      });
      return true;
    }
    if (kind == "water") {
      // Gentle swell, darker towards the front, with thin light crests that
      // grow longer nearer the viewer.
      Paint(x0, y0, w, h, [&](int x, int y) {
        const double depth = static_cast<double>(y - y0) / std::max(1, h);
        const double n = Noise(x / (24 + 50 * depth), y / (3 + 7 * depth), 7);
        Rgb c = Shade(base, -22 * depth + 16 * (Noise(x / 90.0, y / 25.0, 8) - 0.5));
        if (std::fabs(n - 0.5) < 0.03) c = Shade(c, 42 * (1 - std::fabs(n - 0.5) / 0.03));
        return c;
      });
      return true;
    }
    if (kind == "cobbles") {
      Paint(x0, y0, w, h, [&](int x, int y) {
        const int rowH = 18, colW = 28;
        const int row = (y - y0) / rowH;
        const int shift = row % 2 ? colW / 2 : 0;
        const int col = (x - x0 + shift) / colW;
        const double u = ((x - x0 + shift) % colW) - colW / 2.0 + 0.5;
        const double t = ((y - y0) % rowH) - rowH / 2.0 + 0.5;
        const double d = (u * u) / (12.5 * 12.5) + (t * t) / (7.5 * 7.5);
        if (d > 1) return Shade(base, -60);
        const double tone = 34 * (Hash(col, row, 11) - 0.5);
        return Shade(base, tone + 22 * (0.5 - t / rowH - u / colW) - 20 * d);
      });
      return true;
    }
    if (kind == "planks") {
      Paint(x0, y0, w, h, [&](int x, int y) {
        const int across = vertical ? x - x0 : y - y0, along = vertical ? y - y0 : x - x0;
        const int plank = across / 24, in = across % 24;
        const int seam = (along + plank * 97) % 160;
        if (in < 2 || seam < 2) return Shade(base, -55);
        Rgb c = Wood(Shade(base, 16 * (Hash(plank, 0, 13) - 0.5)), along, across, plank);
        if ((seam == 8 || seam == 152) && (in == 6 || in == 18)) c = Shade(base, -70);  // nails
        return c;
      });
      return true;
    }
    // wall: blocks of stone with mortar between them
    Paint(x0, y0, w, h, [&](int x, int y) {
      const int rowH = 30, colW = 64;
      const int row = (y - y0) / rowH;
      const int shift = row % 2 ? colW / 2 : 0;
      const int col = (x - x0 + shift) / colW;
      const int u = (x - x0 + shift) % colW, t = (y - y0) % rowH;
      if (u < 3 || t < 3) return Shade(base, -45);
      const double tone = 30 * (Hash(col, row, 17) - 0.5) + 14 * (Noise(x / 9.0, y / 9.0, 19) - 0.5);
      return Shade(base, tone + (t < 7 ? 18 : 0) - (t > rowH - 5 ? 20 : 0));
    });
    return true;
  }

  // A park bench seen from the front: two back-rest slats, the seat, iron
  // legs and arm rests.
  bool Bench(double x, double y, double w, double h) {
    const Rgb wood{150, 98, 52}, iron{45, 45, 52};
    const double slat = h * 0.13;
    // Legs and arm rests behind the wood.
    for (double lx : {x + w * 0.06, x + w * 0.94 - h * 0.07}) {
      Box(lx, y + h * 0.05, h * 0.07, h * 0.95, iron, 1);
      Box(lx - h * 0.04, y + h * 0.5, h * 0.15, h * 0.06, iron, 1);
    }
    for (int i = 0; i < 2; ++i) {
      const double sy = y + h * 0.06 + i * slat * 1.45;
      Fill(x, sy, x + w, sy + slat, wood, 1, [&](double u, double v) {
        return u >= x && u < x + w && v >= sy && v < sy + slat;
      });
      for (int py = static_cast<int>(sy); py < sy + slat; ++py)
        for (int px = static_cast<int>(x); px < x + w; ++px) {
          const Rgb c = Wood(wood, px, py, i + 1);
          const bool edge = py == static_cast<int>(sy) || py + 1 >= sy + slat;
          pic_->Blend(px + ox_, py, c.r + (edge ? -40 : 0), c.g + (edge ? -40 : 0), c.b + (edge ? -30 : 0), 1);
        }
    }
    // The seat, seen a little from above: a lighter top and a dark front edge.
    const double seatY = y + h * 0.5;
    for (int py = static_cast<int>(seatY); py < seatY + slat * 1.6; ++py)
      for (int px = static_cast<int>(x - w * 0.02); px < x + w * 1.02; ++px) {
        const double t = (py - seatY) / (slat * 1.6);
        const Rgb c = Wood(Shade(wood, t < 0.65 ? 22 : -35), px, py, 7);
        pic_->Blend(px + ox_, py, c.r, c.g, c.b, 1);
      }
    return true;
  }

  // A wooden crate: a frame of boards round planks and a diagonal brace.
  bool Crate(double x, double y, double w, double h) {
    const Rgb wood{178, 128, 70};
    const double b = std::max(4.0, std::min(w, h) * 0.12);
    for (int py = static_cast<int>(y); py < y + h; ++py)
      for (int px = static_cast<int>(x); px < x + w; ++px) {
        const double u = px - x, v = py - y;
        const bool frame = u < b || v < b || u >= w - b || v >= h - b;
        // The brace from the lower left to the upper right.
        const double along = (u - b) / (w - 2 * b), down = (v - b) / (h - 2 * b);
        const bool brace = !frame && std::fabs((1 - along) - down) * (h - 2 * b) < b * 0.6;
        Rgb c;
        if (frame) {
          c = Wood(Shade(wood, 10), (u < b || u >= w - b) ? v : u, (u < b || u >= w - b) ? u : v, 21);
          const bool edge = u < 1.5 || v < 1.5 || u >= w - 1.5 || v >= h - 1.5 ||
                            (std::fabs(u - b) < 1 && v > b && v < h - b) || (std::fabs(v - b) < 1 && u > b && u < w - b) ||
                            (std::fabs(u - (w - b)) < 1 && v > b && v < h - b) || (std::fabs(v - (h - b)) < 1 && u > b && u < w - b);
          if (edge) c = Shade(wood, -75);
        } else if (brace) {
          c = Wood(Shade(wood, 18), u + v, u - v, 23);
        } else {
          const int plank = static_cast<int>(v / ((h - 2 * b) / 3.0 + 0.01));
          const bool seam = std::fmod(v - b, (h - 2 * b) / 3.0) < 1.2;
          c = seam ? Shade(wood, -70) : Wood(Shade(wood, -22), u, v, 30 + plank);
        }
        pic_->Blend(px + ox_, py, c.r, c.g, c.b, 1);
      }
    return true;
  }

  // A market awning: stripes of the colour and white, lighter at the top,
  // its lower edge cut in scallops.
  bool Awning(double x, double y, double w, double h, const Rgb& colour) {
    const int stripes = std::max(2, static_cast<int>(std::lround(w / 34)));
    const double sw = w / stripes, scallop = sw / 2;
    Fill(x, y, x + w, y + h, colour, 1, [&](double u, double v) {
      if (u < x || u >= x + w || v < y) return false;
      if (v < y + h - scallop) return true;
      const double cx = x + (std::floor((u - x) / sw) + 0.5) * sw;
      const double dx = u - cx, dy = v - (y + h - scallop);
      return dx * dx + dy * dy <= scallop * scallop;
    });
    // Repaint the covered pixels with stripes and shading.
    for (int py = static_cast<int>(y); py < y + h; ++py)
      for (int px = static_cast<int>(x); px < x + w; ++px) {
        unsigned char* p = pic_->At(px + ox_, py);
        if (p == nullptr || p[3] == 0) continue;
        const bool white = static_cast<int>((px - x) / sw) % 2 == 1;
        const double t = (py - y) / h;
        Rgb c = white ? Rgb{248, 244, 232} : colour;
        c = Shade(c, 25 * (0.5 - t) - (t > 0.8 ? 25 : 0));
        const double a = p[3] / 255.0;
        p[0] = static_cast<unsigned char>(Clamp(c.r));
        p[1] = static_cast<unsigned char>(Clamp(c.g));
        p[2] = static_cast<unsigned char>(Clamp(c.b));
        p[3] = static_cast<unsigned char>(Clamp(a * 255));
      }
    return true;
  }

  // A checked cloth lying in soft folds, its lower edge wavy.
  bool Cloth(double x, double y, double w, double h, const Rgb& colour) {
    for (int py = static_cast<int>(y); py < y + h; ++py)
      for (int px = static_cast<int>(x); px < x + w; ++px) {
        const double u = px - x, v = py - y;
        const double edge = h - 4 - 4 * std::sin(u / 9.0);
        if (v > edge) continue;
        const int cu = static_cast<int>(u / 12), cv = static_cast<int>(v / 12);
        const int dark = (cu % 2) + (cv % 2);
        Rgb c = dark == 2 ? colour
                : dark == 1 ? Rgb{(colour.r + 250) / 2, (colour.g + 245) / 2, (colour.b + 240) / 2}
                            : Rgb{250, 245, 240};
        const double fold = 30 * std::sin(u / w * kPi * 3 + v / h * 1.2);
        c = Shade(c, fold - (v > edge - 2 ? 40 : 0));
        pic_->Blend(px + ox_, py, c.r, c.g, c.b, 1);
      }
    return true;
  }

  // A pet collar lying on its side: a strap in a ring (its inside darker),
  // light studs along the front, a buckle and a round gold tag hanging in
  // front.
  bool Collar(double cx, double cy, double w, double h, const Rgb& colour) {
    const double rx = w * 0.46, ry = h * 0.26, strap = h * 0.2;
    const double top = cy - h * 0.22;
    auto rim = [&](double u, bool front) {
      const double d = (u - cx) / rx;
      if (std::fabs(d) > 1) return -1e9;
      const double k = ry * std::sqrt(1 - d * d);
      return front ? top + k : top - k;
    };
    for (int pass = 0; pass < 2; ++pass) {
      const bool front = pass == 1;
      const Rgb c = front ? colour : Shade(colour, -70);
      Fill(cx - rx, top - ry, cx + rx, top + ry + strap, c, 1, [&](double u, double v) {
        const double r = rim(u, front);
        return r > -1e8 && v >= r && v < r + strap;
      });
    }
    // The front's edges and studs.
    for (double u = cx - rx * 0.85; u <= cx + rx * 0.85; u += rx * 0.28) {
      if (std::fabs(u - (cx + rx * 0.5)) < rx * 0.15) continue;
      Ellipse(u, rim(u, true) + strap / 2, strap * 0.18, strap * 0.18, Rgb{235, 230, 210}, 1);
    }
    // The buckle.
    const double bx = cx + rx * 0.5, by = rim(bx, true);
    Fill(bx - strap * 0.55, by - strap * 0.2, bx + strap * 0.55, by + strap * 1.2, Rgb{205, 205, 215}, 1,
         [&](double u, double v) {
           const bool out = std::fabs(u - bx) < strap * 0.55 && v > by - strap * 0.2 && v < by + strap * 1.2;
           const bool in = std::fabs(u - bx) < strap * 0.3 && v > by + strap * 0.05 && v < by + strap * 0.95;
           return out && !in;
         });
    // The tag on its ring.
    const double tx = cx - rx * 0.1, ty = rim(tx, true) + strap + h * 0.16, tr = h * 0.15;
    Ellipse(tx, rim(tx, true) + strap + h * 0.02, h * 0.05, h * 0.05, Rgb{190, 190, 200}, 1);
    Ellipse(tx, ty, tr, tr, Rgb{170, 125, 20}, 1);
    Ellipse(tx, ty, tr * 0.82, tr * 0.82, Rgb{240, 195, 60}, 1);
    Ellipse(tx - tr * 0.3, ty - tr * 0.3, tr * 0.22, tr * 0.22, Rgb{255, 245, 200}, 1);
    return true;
  }

  // A dog leash: a hand loop at the left, the strap in a gentle wave to a
  // metal snap hook at the right.
  bool Leash(double cx, double cy, double w, double h, const Rgb& colour) {
    const double x0 = cx - w / 2, y0 = cy - h / 2, t = std::max(3.0, h * 0.14);
    // The loop: a ring, flattened.
    const double lx = x0 + w * 0.19, ly = y0 + h * 0.45, lrx = w * 0.17, lry = h * 0.4;
    Fill(lx - lrx, ly - lry, lx + lrx, ly + lry, Shade(colour, -30), 1, [&](double u, double v) {
      const double dx = (u - lx) / lrx, dy = (v - ly) / lry;
      const double ix = (u - lx) / (lrx - t * 0.8), iy = (v - ly) / (lry - t * 0.8);
      return dx * dx + dy * dy <= 1 && ix * ix + iy * iy > 1;
    });
    // The strap from the loop's right side to the hook, with a light seam.
    const double sx = lx + lrx - t * 0.5, ex = x0 + w * 0.6;
    double px = sx, py = ly;
    for (int i = 1; i <= 40; ++i) {
      const double s = i / 40.0;
      const double nx = sx + (ex - sx) * s, ny = ly + h * 0.2 * std::sin(s * kPi * 1.5);
      Segment(px, py, nx, ny, t, colour, 1);
      px = nx, py = ny;
    }
    px = sx, py = ly;
    for (int i = 1; i <= 40; ++i) {
      const double s = i / 40.0;
      const double nx = sx + (ex - sx) * s, ny = ly + h * 0.2 * std::sin(s * kPi * 1.5);
      Segment(px, py - t * 0.15, nx, ny - t * 0.15, t * 0.22, Shade(colour, 60), 0.8);
      px = nx, py = ny;
    }
    // The snap hook: a ring, a barrel and a hook, in metal.
    const Rgb metal{205, 205, 215}, dark{95, 95, 110};
    const double hx = ex + t * 0.4, hy = py;
    Fill(hx - t, hy - t, hx + t, hy + t, dark, 1, [&](double u, double v) {
      const double d = std::hypot(u - hx, v - hy);
      return d < t * 0.9 && d > t * 0.45;
    });
    Segment(hx + t * 0.6, hy, hx + t * 2.2, hy, t * 0.9, metal, 1);
    Segment(hx + t * 0.6, hy - t * 0.3, hx + t * 2.2, hy - t * 0.3, t * 0.2, Rgb{250, 250, 255}, 1);
    const double kx = hx + t * 2.9, ky = hy;
    Fill(kx - t * 1.1, ky - t * 1.1, kx + t * 1.1, ky + t * 1.1, metal, 1, [&](double u, double v) {
      const double d = std::hypot(u - kx, v - ky);
      return d < t * 1.0 && d > t * 0.5 && !(u < kx && v < ky);
    });
    return true;
  }

  // A round bush of leaves: discs of the colour, darker below, lit at the
  // upper left.
  bool Bush(double cx, double cy, double w, double h, const Rgb& colour) {
    const int seed = static_cast<int>(cx * 7 + cy * 13);
    const int n = std::max(12, static_cast<int>(w * h / 260));
    for (int i = 0; i < n; ++i) {
      const double a = Hash(i, 1, seed) * 2 * kPi, r = std::sqrt(Hash(i, 2, seed));
      const double x = cx + std::cos(a) * r * w * 0.38, y = cy + std::sin(a) * r * h * 0.34;
      const double size = std::min(w, h) * (0.12 + 0.1 * Hash(i, 3, seed));
      const double lift = 40 * (cy - y) / h - 25 * (x - cx) / w + 20 * (Hash(i, 4, seed) - 0.5);
      Ellipse(x, y, size, size * 0.85, Shade(colour, lift - 20), 1);
      Ellipse(x - size * 0.25, y - size * 0.25, size * 0.55, size * 0.45, Shade(colour, lift + 15), 1);
    }
    return true;
  }

  Picture* Glyph(uint32_t cp, const Line& l) {
    auto it = glyphs_.find(cp);
    if (it != glyphs_.end()) return &it->second;
    if (!emoji_) {
      emoji_ = std::make_unique<FontFile>(fonts_.emoji);
      if (!emoji_->Ok()) {
        Fail(l, emoji_->Error());
        return nullptr;
      }
    }
    Picture p = emoji_->Emoji(cp);
    if (p.w == 0) {
      Fail(l, emoji_->Error());
      return nullptr;
    }
    return &glyphs_.emplace(cp, std::move(p)).first->second;
  }

  bool Emoji(const Line& l) {
    if (l.words.size() < 5) return Fail(l, "emoji needs HEX CX CY SIZE");
    char* end = nullptr;
    const unsigned long cp = std::strtoul(l.words[1].c_str(), &end, 16);
    if (*end != '\0' || cp == 0 || cp > 0x10FFFF) return Fail(l, "\"" + l.words[1] + "\" is no code point");
    std::vector<double> v;
    if (!Numbers(l, 2, 3, &v)) return false;
    std::map<std::string, std::string> opt;
    if (!Options(l, 5, &opt)) return false;
    if (v[2] < 1 || v[2] > 2048) return Fail(l, "size out of 1..2048");
    Picture* glyph = Glyph(static_cast<uint32_t>(cp), l);
    if (glyph == nullptr) return false;
    const double scale = v[2] / std::max(glyph->w, glyph->h);
    const int gw = std::max(1, static_cast<int>(std::lround(glyph->w * scale)));
    const int gh = std::max(1, static_cast<int>(std::lround(glyph->h * scale)));
    const Picture sized = Resized(*glyph, gw, gh);
    Placement at;
    at.cx = v[0] + ox_;
    at.cy = v[1];
    auto number = [&](const char* key, double fallback, double* out) {
      auto it = opt.find(key);
      if (it == opt.end()) {
        *out = fallback;
        return true;
      }
      char* e = nullptr;
      *out = std::strtod(it->second.c_str(), &e);
      if (*e != '\0' || !std::isfinite(*out)) return Fail(l, std::string(key) + " is no number");
      return true;
    };
    double swing = 0;
    if (!number("rot", 0, &at.angle) || !number("alpha", 1, &at.opacity) ||
        !number("shade", 0, &at.shade) || !number("swing", 0, &swing))
      return false;
    at.angle += swing * std::sin(2 * kPi * frame_ / frames_);
    at.flip = opt.count("flip") && opt["flip"] != "0";
    if (opt.count("pivot")) {
      if (opt["pivot"] != "top") return Fail(l, "pivot is top or nothing");
      at.pivotY = 0;
    }
    if (opt.count("tint")) {
      double t[4];
      if (std::sscanf(opt["tint"].c_str(), "%lf,%lf,%lf,%lf", &t[0], &t[1], &t[2], &t[3]) != 4)
        return Fail(l, "tint is R,G,B,AMOUNT");
      at.tintR = t[0], at.tintG = t[1], at.tintB = t[2], at.tint = t[3];
    }
    for (const auto& [key, value] : opt)
      if (key != "rot" && key != "alpha" && key != "shade" && key != "swing" && key != "flip" &&
          key != "pivot" && key != "tint")
        return Fail(l, "unknown option " + key);
    DrawPicture(*pic_, sized, at);
    return true;
  }

  bool Text(const Line& l, bool centred) {
    if (l.words.size() < 9) return Fail(l, "text needs X Y PX FONT R G B and the words");
    std::vector<double> v;
    if (!Numbers(l, 1, 3, &v)) return false;
    const double x = v[0], y = v[1];
    const int px = static_cast<int>(v[2]);
    const std::string font = l.words[4];
    if (!Numbers(l, 5, 3, &v)) return false;
    const Rgb c = Colour(v, 0);
    // The words after the colour, less a trailing fit=W.
    std::vector<std::string> words(l.words.begin() + 8, l.words.end());
    double fit = 0;
    if (!words.empty() && words.back().rfind("fit=", 0) == 0) {
      fit = std::atof(words.back().c_str() + 4);
      words.pop_back();
    }
    std::string text;
    for (const std::string& w : words) text += (text.empty() ? "" : " ") + w;
    static const std::map<std::string, std::string> kFiles = {
        {"sans", "DejaVuSans.ttf"},
        {"bold", "DejaVuSans-Bold.ttf"},
        {"italic", "DejaVuSans-Oblique.ttf"},
        {"bolditalic", "DejaVuSans-BoldOblique.ttf"}};
    auto file = kFiles.find(font);
    if (file == kFiles.end()) return Fail(l, "the font is sans, bold, italic or bolditalic");
    std::unique_ptr<FontFile>& f = fontFiles_[font];
    if (!f) {
      f = std::make_unique<FontFile>(fonts_.textDir + "/" + file->second);
      if (!f->Ok()) return Fail(l, f->Error());
    }
    const int width = f->TextWidth(text, px);
    if (fit > 0 && width > fit)
      return Fail(l, "the line is " + std::to_string(width) + " px wide, more than " +
                         std::to_string(static_cast<int>(fit)));
    f->DrawText(*pic_, (centred ? x - width / 2.0 : x) + ox_, y, px, text, Clamp(c.r),
                Clamp(c.g), Clamp(c.b));
    return true;
  }

  std::string file_;
  FontPaths fonts_;
  std::map<std::string, std::vector<Line>> sections_;
  std::unique_ptr<Picture> pic_;
  std::unique_ptr<FontFile> emoji_;
  std::map<std::string, std::unique_ptr<FontFile>> fontFiles_;
  std::map<uint32_t, Picture> glyphs_;
  std::string error_;
  int frames_ = 1, frame_ = 0, frameW_ = 0, ox_ = 0;
  int only_ = -1;  // the one frame drawn into, or -1: every frame
  bool oval_ = false;
};

}  // namespace

bool Compose(const std::string& file, const std::string& section, const FontPaths& fonts,
             Picture* out, std::string* error) {
  Composer composer(file, fonts);
  return composer.Run(section, out, error);
}

}  // namespace mkimage
