// Small value types carried through the whole system: sizes, points, 16-bit rectangles and colours.
#ifndef FRAMEWORK_CORE_GEOMETRY_H
#define FRAMEWORK_CORE_GEOMETRY_H

#include <SDL.h>

#include <cstdint>

// A size: width and height. Default (0, 0). Copied by value, owns nothing;
// any thread may use its own copies.
class Dimension {
 public:
  Dimension() = default;
  Dimension(int w, int h) : width(w), height(h) {}
  Dimension(const Dimension&) = default;
  Dimension& operator=(const Dimension&) = default;
  virtual ~Dimension() = default;

  void Set(int w, int h) { width = w; height = h; }
  void Copy(const Dimension& other) { *this = other; }
  int GetW() const { return width; }
  int GetH() const { return height; }

  bool operator==(const Dimension& o) const { return width == o.width && height == o.height; }
  bool operator!=(const Dimension& o) const { return !(*this == o); }

  // Width or height not above 0.
  bool IsEmpty() const { return width <= 0 || height <= 0; }
  // 0 empty, 1 wider than tall, 2 taller than wide, 3 square.
  int Shape() const;

  int width = 0;
  int height = 0;
};

// A point: x and y. Default (0, 0). Arithmetic saturates at the 32-bit
// limits instead of overflowing.
class FrPoint {
 public:
  FrPoint() = default;
  FrPoint(int px, int py) : x(px), y(py) {}
  FrPoint(const FrPoint&) = default;
  FrPoint& operator=(const FrPoint&) = default;
  virtual ~FrPoint() = default;

  void Set(int px, int py) { x = px; y = py; }
  void Copy(const FrPoint& other) { *this = other; }
  int GetX() const { return x; }
  int GetY() const { return y; }

  // Adds (dx, dy) to the point.
  void Move(int dx, int dy);
  void Add(const FrPoint& p) { Move(p.x, p.y); }
  void Subtract(const FrPoint& p);
  void Scale(int factor);
  FrPoint& operator+=(const FrPoint& p) { Add(p); return *this; }
  FrPoint& operator-=(const FrPoint& p) { Subtract(p); return *this; }
  FrPoint& operator*=(int factor) { Scale(factor); return *this; }
  // Integer division truncating toward zero. A divisor of 0 leaves the point
  // unchanged (callers must not pass it).
  FrPoint& operator/=(int divisor);

  FrPoint operator-() const;
  FrPoint operator+() const { return *this; }
  FrPoint operator+(const FrPoint& p) const { FrPoint r(*this); r += p; return r; }
  FrPoint operator-(const FrPoint& p) const { FrPoint r(*this); r -= p; return r; }
  FrPoint operator*(int factor) const { FrPoint r(*this); r *= factor; return r; }
  FrPoint operator/(int divisor) const { FrPoint r(*this); r /= divisor; return r; }

  bool operator==(const FrPoint& o) const { return x == o.x && y == o.y; }
  bool operator!=(const FrPoint& o) const { return !(*this == o); }

  int x = 0;
  int y = 0;
};

namespace Fr {

// A rectangle with 16-bit signed x, y, w, h and a repaint count: the unit of
// dirty-rectangle repainting and of hit tests. Every value that would not fit
// the 16-bit fields is clamped to -32768..32767 (never wrapped). The repaint
// count is 2 after every constructor and after SetEmpty; copying into an
// existing rectangle keeps its count. Copied by value, owns nothing; the
// screen-size statics are set once by the main thread before frames run.
class Rectangle {
 public:
  Rectangle() = default;
  Rectangle(int nx, int ny, int nw, int nh)
      : x(Clamp16(nx)), y(Clamp16(ny)), w(Clamp16(nw)), h(Clamp16(nh)) {}
  // Copies x, y, w, h; the repaint count starts at 2.
  Rectangle(const Rectangle& other) : x(other.x), y(other.y), w(other.w), h(other.h), repaint_(2) {}
  Rectangle(const SDL_Rect& r);  // sizes above 32767 clamp
  // Copies x, y, w, h; the repaint count of this rectangle stays.
  Rectangle& operator=(const Rectangle& other) {
    x = other.x;
    y = other.y;
    w = other.w;
    h = other.h;
    return *this;
  }
  virtual ~Rectangle() = default;

  int GetX() const { return x; }
  int GetY() const { return y; }
  int GetW() const { return w; }
  int GetH() const { return h; }
  // x + w and y + h, in 32 bits.
  int GetRight() const { return x + w; }
  int GetBottom() const { return y + h; }
  void SetX(int nx);
  void SetY(int ny);
  void SetW(int nw);
  void SetH(int nh);

  int GetRepaintCount() const { return repaint_; }
  void SetRepaintCount(int count) { repaint_ = Clamp16(count); }
  // Lowers the repaint count by one (not below 0) and returns the new count.
  int DecRepaintCount() {
    if (repaint_ > 0) --repaint_;
    return repaint_;
  }

  // The position as a point.
  operator FrPoint() const { return FrPoint(x, y); }
  FrPoint GetPoint() const { return FrPoint(x, y); }
  Dimension GetDim() const { return Dimension(w, h); }

  // Fills the kept SDL_Rect from x, y, w, h (a negative size becomes 0) and
  // returns it; valid until the next call on this rectangle or its end.
  SDL_Rect* SdlRect();

  // Sets the four fields; the repaint count stays.
  void Set(int nx, int ny, int nw, int nh) {
    x = Clamp16(nx);
    y = Clamp16(ny);
    w = Clamp16(nw);
    h = Clamp16(nh);
  }
  // Set the position (not an offset).
  void Move(int nx, int ny) { SetPoint(nx, ny); }
  void Move(const FrPoint& p) { SetPoint(p.x, p.y); }
  void SetPoint(int nx, int ny);
  void SetDim(int nw, int nh);
  // x, y, w, h := 0 and repaint count := 2.
  void SetEmpty();
  // w or h not above 0.
  bool IsEmpty() const { return w <= 0 || h <= 0; }

  // Add to the position.
  void Offset(int dx, int dy);
  void Offset(const FrPoint& p) { Offset(p.x, p.y); }
  Rectangle& operator+=(const FrPoint& p) { Offset(p.x, p.y); return *this; }
  Rectangle& operator-=(const FrPoint& p);
  Rectangle operator+(const FrPoint& p) const;
  Rectangle operator-(const FrPoint& p) const;
  // A copy with width and height grown or shrunk.
  Rectangle operator+(const Dimension& d) const;
  Rectangle operator-(const Dimension& d) const;

  void Copy(const Rectangle& other) { *this = other; }

  // The union: bounding box of both, corners of empty rectangles included;
  // (0, 0, 0, 0) when that box has no area. The result's repaint count is the
  // larger of the two (2 when the result is empty).
  static Rectangle UnionOf(const Rectangle& a, const Rectangle& b);
  // The intersection, (0, 0, 0, 0) when it has no area; repaint count 2.
  static Rectangle IntersectionOf(const Rectangle& a, const Rectangle& b);
  Rectangle operator+(const Rectangle& r) const { return UnionOf(*this, r); }
  Rectangle operator-(const Rectangle& r) const { return IntersectionOf(*this, r); }
  // Take the union's (intersection's) x, y, w, h; the repaint count stays.
  void Union(const Rectangle& r) {
    const int left = x < r.x ? x : r.x;
    const int top = y < r.y ? y : r.y;
    const int right = x + w > r.x + r.w ? x + w : r.x + r.w;
    const int bottom = y + h > r.y + r.h ? y + h : r.y + r.h;
    if (right - left > 0 && bottom - top > 0) {
      Set(left, top, right - left, bottom - top);
    } else {
      x = y = w = h = 0;
    }
  }
  void Intersect(const Rectangle& r);
  Rectangle& operator+=(const Rectangle& r) { Union(r); return *this; }
  Rectangle& operator-=(const Rectangle& r) { Intersect(r); return *this; }

  // Compare x, y, w, h (not the repaint count).
  bool operator==(const Rectangle& o) const;
  bool operator!=(const Rectangle& o) const { return !(*this == o); }

  // 0 <= px - x < w and 0 <= py - y < h, computed in full width.
  bool Contains(int px, int py) const;
  bool Contains(const FrPoint& p) const { return Contains(p.x, p.y); }

  // The overlap test, per axis: of the two rectangles the one with the
  // smaller extent (on a tie, a) overlaps when its first or last coordinate
  // lies within the other's (ends included). The insets shrink each
  // rectangle before the test (left, top, right, bottom of a, then of b);
  // every caller passes zeros.
  static bool Intersects(const Rectangle& a, const Rectangle& b, int aLeft = 0, int aTop = 0,
                         int aRight = 0, int aBottom = 0, int bLeft = 0, int bTop = 0,
                         int bRight = 0, int bBottom = 0);
  bool Intersects(const Rectangle& b, int aLeft = 0, int aTop = 0, int aRight = 0,
                  int aBottom = 0, int bLeft = 0, int bTop = 0, int bRight = 0,
                  int bBottom = 0) const {
    return Intersects(*this, b, aLeft, aTop, aRight, aBottom, bLeft, bTop, bRight, bBottom);
  }
  // Edges inclusive: rectangles that only touch count as intersecting.
  bool QuickIntersects(const Rectangle& b) const {
    return x <= b.x + b.w && b.x <= x + w && y <= b.y + b.h && b.y <= y + h;
  }

  // The nearest point inside (for an empty rectangle, x - 1 / y - 1 rules as
  // computed).
  FrPoint Clip(const FrPoint& p) const;
  // The point moved by whole widths and heights into the rectangle; (0, 0)
  // when the rectangle is empty.
  FrPoint Wrap(const FrPoint& p) const;

  // x < screen width, y < screen height, x + w > 0, y + h > 0, w > 0, h > 0.
  bool OnScreen() const {
    return x < screenW_ && y < screenH_ && x + w > 0 && y + h > 0 && w > 0 && h > 0;
  }
  static void SetScreenWH(int width, int height);
  static int GetScreenW() { return screenW_; }
  static int GetScreenH() { return screenH_; }

 private:
  SDL_Rect sdl_{0, 0, 0, 0};

 public:
  // The fields, readable by everyone. Writes of values that may not fit
  // belong in the setters above, which clamp.
  int16_t x = 0;
  int16_t y = 0;
  int16_t w = 0;
  int16_t h = 0;

 private:
  // Every value stored into a field passes here: out-of-range values stop
  // at the 16-bit limits instead of wrapping around.
  static int16_t Clamp16(long long v) {
    if (v > INT16_MAX) return INT16_MAX;
    if (v < INT16_MIN) return INT16_MIN;
    return static_cast<int16_t>(v);
  }

  int16_t repaint_ = 2;

  static int screenW_;
  static int screenH_;
};

}  // namespace Fr

// A colour: r, g, b, a bytes laid out like an SDL_Color (alpha in its fourth
// byte). Default opaque black (0, 0, 0, 255). Copied by value.
class Color {
 public:
  Color() = default;
  Color(Uint8 r, Uint8 g, Uint8 b, Uint8 a = 255) : c_{r, g, b, a} {}
  Color(const Color&) = default;
  Color& operator=(const Color&) = default;
  virtual ~Color() = default;

  Uint8 GetR() const { return c_.r; }
  Uint8 GetG() const { return c_.g; }
  Uint8 GetB() const { return c_.b; }
  Uint8 GetA() const { return c_.unused; }
  void SetR(Uint8 v) { c_.r = v; }
  void SetG(Uint8 v) { c_.g = v; }
  void SetB(Uint8 v) { c_.b = v; }
  void SetA(Uint8 v) { c_.unused = v; }
  void Set(Uint8 r, Uint8 g, Uint8 b, Uint8 a = 255) { c_ = SDL_Color{r, g, b, a}; }
  Uint8& R() { return c_.r; }
  Uint8& G() { return c_.g; }
  Uint8& B() { return c_.b; }
  Uint8& A() { return c_.unused; }

  // An SDL_Color with the alpha in its fourth byte.
  operator SDL_Color() const { return c_; }
  // Points at this colour's own four bytes; valid while the colour lives.
  operator SDL_Color*() { return &c_; }
  operator const SDL_Color*() const { return &c_; }

  // r, g and b equal; alpha ignored.
  bool Equals(const Color& o) const;
  // All four channels.
  bool operator==(const Color& o) const;
  bool operator!=(const Color& o) const { return !(*this == o); }

  // Per channel, alpha included, stopping at 255 / 0.
  Color& operator+=(const Color& o);
  Color& operator-=(const Color& o);
  // r, g, b := x * y / 255; alpha unchanged.
  Color& operator*=(const Color& o);
  // n > 0: r, g, b := low 8 bits of x * n, alpha unchanged; n <= 0: all four 0.
  Color& operator*=(int n);
  // n > 0: r, g, b := x / n, alpha unchanged; n <= 0: all four 0.
  Color& operator/=(int n);
  Color operator+(const Color& o) const { Color c(*this); c += o; return c; }
  Color operator-(const Color& o) const { Color c(*this); c -= o; return c; }
  Color operator*(const Color& o) const { Color c(*this); c *= o; return c; }
  Color operator*(int n) const { Color c(*this); c *= n; return c; }
  Color operator/(int n) const { Color c(*this); c /= n; return c; }
  // r, g, b inverted; alpha unchanged.
  Color operator~() const;
  // r, g, b combined bitwise; alpha of this colour kept.
  Color& operator|=(const Color& o);
  Color& operator&=(const Color& o);
  Color& operator^=(const Color& o);
  Color operator|(const Color& o) const { Color c(*this); c |= o; return c; }
  Color operator&(const Color& o) const { Color c(*this); c &= o; return c; }
  Color operator^(const Color& o) const { Color c(*this); c ^= o; return c; }

  // Named colours, alpha 255; v is the intensity.
  static Color Red(Uint8 v = 255) { return Color(v, 0, 0); }
  static Color DarkRed(Uint8 v = 128) { return Color(v, 0, 0); }
  static Color Green(Uint8 v = 255) { return Color(0, v, 0); }
  static Color DarkGreen(Uint8 v = 128) { return Color(0, v, 0); }
  static Color Blue(Uint8 v = 255) { return Color(0, 0, v); }
  static Color DarkBlue(Uint8 v = 128) { return Color(0, 0, v); }
  static Color Yellow(Uint8 v = 255) { return Color(v, v, 0); }
  static Color DarkYellow(Uint8 v = 128) { return Color(v, v, 0); }
  static Color Cyan(Uint8 v = 255) { return Color(0, v, v); }
  static Color DarkCyan(Uint8 v = 128) { return Color(0, v, v); }
  static Color Magenta(Uint8 v = 255) { return Color(v, 0, v); }
  static Color DarkMagenta(Uint8 v = 128) { return Color(v, 0, v); }
  static Color White(Uint8 v = 255) { return Color(v, v, v); }
  static Color Black(Uint8 v = 0) { return Color(v, v, v); }
  static Color DarkGray(Uint8 v = 128) { return Color(v, v, v); }
  static Color LightGray(Uint8 v = 192) { return Color(v, v, v); }
  // The plain colour of intensity v ORed with White(w); w comes first.
  static Color LightRed(Uint8 w = 128, Uint8 v = 255) { return Red(v) | White(w); }
  static Color LightGreen(Uint8 w = 128, Uint8 v = 255) { return Green(v) | White(w); }
  static Color LightBlue(Uint8 w = 128, Uint8 v = 255) { return Blue(v) | White(w); }
  static Color LightYellow(Uint8 w = 128, Uint8 v = 255) { return Yellow(v) | White(w); }
  static Color LightCyan(Uint8 w = 128, Uint8 v = 255) { return Cyan(v) | White(w); }
  static Color LightMagenta(Uint8 w = 128, Uint8 v = 255) { return Magenta(v) | White(w); }

 private:
  SDL_Color c_{0, 0, 0, 255};
};

#endif  // FRAMEWORK_CORE_GEOMETRY_H
