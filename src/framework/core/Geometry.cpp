// Sizes, points, 16-bit rectangles and colours: the arithmetic behind the value types.
#include "framework/core/Geometry.h"

#include <algorithm>
#include <climits>

namespace {

// Does the arithmetic for sizes, points, rectangles and colours, mostly stopping at the limits of
// a field instead of wrapping; multiplying a colour by an int is the exception. Values are formed
// in a wider type first, then cut by SatInt for points, Clamp16 for rectangles and AddSat or
// SubSat for colour channels. Compound operators change the object in place, while the binary ones
// work on a copy. Rectangles share one screen size, which has to be set through SetScreenWH before
// OnScreen gives a useful answer.
int SatInt(long long v) {
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<int>(v);
}

// The bytes are promoted to int before adding, so 200 + 100 reaches min as 300 and becomes 255
// rather than 44.
Uint8 AddSat(Uint8 a, Uint8 b) { return static_cast<Uint8>(std::min(255, a + b)); }
Uint8 SubSat(Uint8 a, Uint8 b) { return static_cast<Uint8>(std::max(0, a - b)); }

// One axis of the overlap test: the shorter span (a on a tie) overlaps when
// its first or last coordinate lies within the other span, ends included.
bool AxisOverlaps(long long aStart, long long aLen, long long bStart, long long bLen) {
  long long s1 = aStart, l1 = aLen, s2 = bStart, l2 = bLen;
  // Puts the shorter span in s1, l1. Testing only its two ends is then enough, because the longer
  // span cannot lie strictly between them.
  if (bLen < aLen) {
    std::swap(s1, s2);
    std::swap(l1, l2);
  }
  // The last coordinate belongs to the span: start 10 with length 5 covers 10..14, so a span
  // starting at 15 does not overlap it.
  const long long e1 = s1 + l1 - 1;
  const long long e2 = s2 + l2 - 1;
  return (s1 >= s2 && s1 <= e2) || (e1 >= s2 && e1 <= e2);
}

// (v - start) brought into 0..len-1 by whole steps of len, plus start.
long long WrapAxis(long long v, long long start, long long len) {
  long long d = (v - start) % len;
  // The remainder takes the sign of the dividend. With start 0 and len 10, v = -3 gives -3 here
  // and ends up as 7.
  if (d < 0) d += len;
  return start + d;
}

}  // namespace

// ---- Dimension ----

int Dimension::Shape() const {
  // Has to come first: a 0 by 5 size would otherwise be reported as taller than wide.
  if (IsEmpty()) return 0;
  if (width > height) return 1;
  if (height > width) return 2;
  return 3;
}

// ---- FrPoint ----

void FrPoint::Move(int dx, int dy) {
  // Widening one operand makes the sum 64-bit, so it cannot overflow before SatInt cuts it.
  x = SatInt(static_cast<long long>(x) + dx);
  y = SatInt(static_cast<long long>(y) + dy);
}

void FrPoint::Subtract(const FrPoint& p) {
  x = SatInt(static_cast<long long>(x) - p.x);
  y = SatInt(static_cast<long long>(y) - p.y);
}

void FrPoint::Scale(int factor) {
  x = SatInt(static_cast<long long>(x) * factor);
  y = SatInt(static_cast<long long>(y) * factor);
}

FrPoint& FrPoint::operator/=(int divisor) {
  if (divisor == 0) return *this;
  // The 64-bit division matters for INT_MIN / -1, whose result is one above INT_MAX; it is cut to
  // INT_MAX here but would overflow in 32 bits.
  x = SatInt(static_cast<long long>(x) / divisor);
  y = SatInt(static_cast<long long>(y) / divisor);
  return *this;
}

FrPoint FrPoint::operator-() const {
  return FrPoint(SatInt(-static_cast<long long>(x)), SatInt(-static_cast<long long>(y)));
}

// ---- Fr::Rectangle ----

namespace Fr {

// While these are 0, OnScreen rejects any rectangle whose x or y is 0 or more.
int Rectangle::screenW_ = 0;
int Rectangle::screenH_ = 0;

Rectangle::Rectangle(const SDL_Rect& r)
    : x(r.x), y(r.y), w(Clamp16(r.w)), h(Clamp16(r.h)) {}

void Rectangle::SetX(int nx) { x = Clamp16(nx); }
void Rectangle::SetY(int ny) { y = Clamp16(ny); }
void Rectangle::SetW(int nw) { w = Clamp16(nw); }
void Rectangle::SetH(int nh) { h = Clamp16(nh); }

SDL_Rect* Rectangle::SdlRect() {
  sdl_.x = x;
  sdl_.y = y;
  // A negative size handed to SDL as unsigned would cover nearly the whole
  // 16-bit plane; it is an empty area.
  sdl_.w = static_cast<Uint16>(std::max<int16_t>(w, 0));
  sdl_.h = static_cast<Uint16>(std::max<int16_t>(h, 0));
  return &sdl_;
}

void Rectangle::SetPoint(int nx, int ny) {
  x = Clamp16(nx);
  y = Clamp16(ny);
}

void Rectangle::SetDim(int nw, int nh) {
  w = Clamp16(nw);
  h = Clamp16(nh);
}

void Rectangle::SetEmpty() {
  x = y = w = h = 0;
  repaint_ = 2;
}

void Rectangle::Offset(int dx, int dy) {
  // Clamping loses the excess, so an offset cannot always be undone: x = 32760 moved by 10 stops
  // at 32767, and moving back by 10 gives 32757.
  x = Clamp16(static_cast<long long>(x) + dx);
  y = Clamp16(static_cast<long long>(y) + dy);
}

Rectangle& Rectangle::operator-=(const FrPoint& p) {
  x = Clamp16(static_cast<long long>(x) - p.x);
  y = Clamp16(static_cast<long long>(y) - p.y);
  return *this;
}

Rectangle Rectangle::operator+(const FrPoint& p) const {
  // The copy constructor resets the repaint count, so the result starts at 2 whatever count this
  // rectangle has.
  Rectangle r(*this);
  r += p;
  return r;
}

Rectangle Rectangle::operator-(const FrPoint& p) const {
  Rectangle r(*this);
  r -= p;
  return r;
}

Rectangle Rectangle::operator+(const Dimension& d) const {
  Rectangle r(*this);
  r.w = Clamp16(static_cast<long long>(w) + d.width);
  r.h = Clamp16(static_cast<long long>(h) + d.height);
  return r;
}

Rectangle Rectangle::operator-(const Dimension& d) const {
  Rectangle r(*this);
  r.w = Clamp16(static_cast<long long>(w) - d.width);
  r.h = Clamp16(static_cast<long long>(h) - d.height);
  return r;
}

Rectangle Rectangle::UnionOf(const Rectangle& a, const Rectangle& b) {
  Rectangle r(a);  // repaint count 2
  r.Union(b);
  // Union leaves the count alone, so r still holds the 2 from its construction. Inputs with counts
  // 0 and 1 give 1 here, while an empty result keeps 2.
  if (!r.IsEmpty()) r.repaint_ = std::max(a.repaint_, b.repaint_);
  return r;
}

Rectangle Rectangle::IntersectionOf(const Rectangle& a, const Rectangle& b) {
  Rectangle r;
  const long long left = std::max(a.x, b.x);
  const long long top = std::max(a.y, b.y);
  // The 16-bit fields are added as int, so even 32767 + 32767 fits. For (0, 0, 10, 10) and (5, 5,
  // 10, 10) the right edge is 10 and the result is (5, 5, 5, 5).
  const long long right = std::min(a.x + a.w, b.x + b.w);
  const long long bottom = std::min(a.y + a.h, b.y + b.h);
  // Rectangles that only touch have a difference of 0 and leave r at its default (0, 0, 0, 0).
  if (right - left > 0 && bottom - top > 0) {
    r.Set(static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
          static_cast<int>(bottom - top));
  }
  return r;
}

// The assignment copies only the four fields, which is what keeps this rectangle's own repaint
// count.
void Rectangle::Intersect(const Rectangle& r) { *this = IntersectionOf(*this, r); }

bool Rectangle::operator==(const Rectangle& o) const {
  return x == o.x && y == o.y && w == o.w && h == o.h;
}

bool Rectangle::Contains(int px, int py) const {
  // Full-width differences: cutting to 16 bits would wrap far-away points
  // into the rectangle.
  const long long dx = static_cast<long long>(px) - x;
  const long long dy = static_cast<long long>(py) - y;
  return dx >= 0 && dx < w && dy >= 0 && dy < h;
}

bool Rectangle::Intersects(const Rectangle& a, const Rectangle& b, int aLeft, int aTop,
                           int aRight, int aBottom, int bLeft, int bTop, int bRight,
                           int bBottom) {
  const long long ax = static_cast<long long>(a.x) + aLeft;
  const long long ay = static_cast<long long>(a.y) + aTop;
  // The start has already moved by the left inset, so both insets come off the width: width 20
  // with insets 3 and 2 leaves 15, starting 3 further right.
  const long long aw = static_cast<long long>(a.w) - aLeft - aRight;
  const long long ah = static_cast<long long>(a.h) - aTop - aBottom;
  const long long bx = static_cast<long long>(b.x) + bLeft;
  const long long by = static_cast<long long>(b.y) + bTop;
  const long long bw = static_cast<long long>(b.w) - bLeft - bRight;
  const long long bh = static_cast<long long>(b.h) - bTop - bBottom;
  return AxisOverlaps(ax, aw, bx, bw) && AxisOverlaps(ay, ah, by, bh);
}

FrPoint Rectangle::Clip(const FrPoint& p) const {
  long long cx = std::max<long long>(p.x, x);
  // The right edge is outside, so the last valid x is x + w - 1: with x = 10 and w = 5, 20 becomes
  // 14 and 3 becomes 10. Doing this limit second makes it win for an empty rectangle, giving x -
  // 1.
  if (cx >= x + w) cx = x + w - 1;
  long long cy = std::max<long long>(p.y, y);
  if (cy >= y + h) cy = y + h - 1;
  return FrPoint(static_cast<int>(cx), static_cast<int>(cy));
}

FrPoint Rectangle::Wrap(const FrPoint& p) const {
  // Also keeps WrapAxis from taking a remainder by 0.
  if (w <= 0 || h <= 0) return FrPoint(0, 0);
  // With x = 10 and w = 5, a point at 22 is 12 past the start, leaves remainder 2 and lands on 12.
  return FrPoint(static_cast<int>(WrapAxis(p.x, x, w)), static_cast<int>(WrapAxis(p.y, y, h)));
}

void Rectangle::SetScreenWH(int width, int height) {
  screenW_ = width;
  screenH_ = height;
}

}  // namespace Fr

// ---- Color ----

bool Color::Equals(const Color& o) const {
  return c_.r == o.c_.r && c_.g == o.c_.g && c_.b == o.c_.b;
}

bool Color::operator==(const Color& o) const { return Equals(o) && c_.unused == o.c_.unused; }

Color& Color::operator+=(const Color& o) {
  c_.r = AddSat(c_.r, o.c_.r);
  c_.g = AddSat(c_.g, o.c_.g);
  c_.b = AddSat(c_.b, o.c_.b);
  c_.unused = AddSat(c_.unused, o.c_.unused);
  return *this;
}

Color& Color::operator-=(const Color& o) {
  c_.r = SubSat(c_.r, o.c_.r);
  c_.g = SubSat(c_.g, o.c_.g);
  c_.b = SubSat(c_.b, o.c_.b);
  c_.unused = SubSat(c_.unused, o.c_.unused);
  return *this;
}

Color& Color::operator*=(const Color& o) {
  // The product is computed as int, up to 65025. Dividing by 255 makes 255 the neutral factor, and
  // 128 * 128 gives 64.
  c_.r = static_cast<Uint8>(c_.r * o.c_.r / 255);
  c_.g = static_cast<Uint8>(c_.g * o.c_.g / 255);
  c_.b = static_cast<Uint8>(c_.b * o.c_.b / 255);
  return *this;
}

Color& Color::operator*=(int n) {
  if (n <= 0) {
    c_ = SDL_Color{0, 0, 0, 0};
    return *this;
  }
  // Only the low 8 bits are kept: unsigned arithmetic keeps them without
  // overflowing for any n.
  const unsigned un = static_cast<unsigned>(n);
  // Wraps instead of saturating: 100 * 3 = 300 is stored as 44.
  c_.r = static_cast<Uint8>(c_.r * un);
  c_.g = static_cast<Uint8>(c_.g * un);
  c_.b = static_cast<Uint8>(c_.b * un);
  return *this;
}

Color& Color::operator/=(int n) {
  if (n <= 0) {
    c_ = SDL_Color{0, 0, 0, 0};
    return *this;
  }
  c_.r = static_cast<Uint8>(c_.r / n);
  c_.g = static_cast<Uint8>(c_.g / n);
  c_.b = static_cast<Uint8>(c_.b / n);
  return *this;
}

Color Color::operator~() const {
  // The complement is taken on an int, so the cast is needed to get back to a byte: ~200 is -201,
  // stored as 55. Alpha is passed explicitly because the constructor would otherwise set 255.
  return Color(static_cast<Uint8>(~c_.r), static_cast<Uint8>(~c_.g), static_cast<Uint8>(~c_.b),
               c_.unused);
}

Color& Color::operator|=(const Color& o) {
  c_.r |= o.c_.r;
  c_.g |= o.c_.g;
  c_.b |= o.c_.b;
  return *this;
}

Color& Color::operator&=(const Color& o) {
  c_.r &= o.c_.r;
  c_.g &= o.c_.g;
  c_.b &= o.c_.b;
  return *this;
}

Color& Color::operator^=(const Color& o) {
  c_.r ^= o.c_.r;
  c_.g ^= o.c_.g;
  c_.b ^= o.c_.b;
  return *this;
}
