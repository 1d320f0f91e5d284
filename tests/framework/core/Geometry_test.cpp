// Tests of the size, point, rectangle and colour value types.
#include "framework/core/Geometry.h"

#include <gtest/gtest.h>

#include <climits>
#include <ostream>

using Fr::Rectangle;

namespace Fr {
// GoogleTest finds PrintTo by argument-dependent lookup, so this overload has to sit in
// Rectangle's own namespace. It also prints the repaint count, which equality ignores, so a
// failure message can show two equal rectangles with different counts.
void PrintTo(const Rectangle& r, std::ostream* os) {
  *os << "(" << r.x << ", " << r.y << ", " << r.w << ", " << r.h << " rc " << r.GetRepaintCount()
      << ")";
}
}  // namespace Fr
void PrintTo(const FrPoint& p, std::ostream* os) { *os << "(" << p.x << ", " << p.y << ")"; }
// Each channel goes through int so that it prints as a number; an unsigned char sent to the stream
// would come out as a character.
void PrintTo(const Color& c, std::ostream* os) {
  *os << "(" << int(c.GetR()) << ", " << int(c.GetG()) << ", " << int(c.GetB()) << ", "
      << int(c.GetA()) << ")";
}

TEST(DimensionTest, ShapeAndEmpty) {
  // Shape is 3 when both sides are equal, 1 when the width is larger and 2 when the height is
  // larger. A side of zero or below makes the dimension empty and its shape 0, whatever the other
  // side is.
  struct Case { int w, h, shape; bool empty; } cases[] = {
      {5, 5, 3, false}, {6, 5, 1, false}, {5, 6, 2, false}, {0, 5, 0, true}, {5, -1, 0, true},
  };
  for (const auto& c : cases) {
    Dimension d(c.w, c.h);
    EXPECT_EQ(c.shape, d.Shape()) << c.w << "x" << c.h;
    EXPECT_EQ(c.empty, d.IsEmpty()) << c.w << "x" << c.h;
  }
  EXPECT_EQ(Dimension(3, 4), Dimension(3, 4));
  EXPECT_NE(Dimension(3, 4), Dimension(4, 3));
}

TEST(FrPointTest, Arithmetic) {
  // Both coordinates are odd and their signs differ, so halving tells truncation from rounding
  // down: -9 / 2 must be -4, not -5.
  FrPoint p(7, -9);
  EXPECT_EQ(FrPoint(10, -7), p + FrPoint(3, 2));
  EXPECT_EQ(FrPoint(4, -11), p - FrPoint(3, 2));
  EXPECT_EQ(FrPoint(21, -27), p * 3);
  EXPECT_EQ(FrPoint(3, -4), p / 2);  // truncation toward zero
  EXPECT_EQ(FrPoint(-7, 9), -p);
  // On a point Move adds to the position, (7, -9) to (8, -8), while Rectangle::Move sets it.
  p.Move(1, 1);
  EXPECT_EQ(FrPoint(8, -8), p);
  p /= 0;  // a zero divisor leaves the point alone
  EXPECT_EQ(FrPoint(8, -8), p);
  // Saturation at the 32-bit limits instead of overflow.
  EXPECT_EQ(FrPoint(INT_MAX, INT_MIN), FrPoint(INT_MAX, INT_MIN) + FrPoint(5, -5));
  // The negation of INT_MIN is one more than INT_MAX, so both the sign change and the division by
  // -1 have to stop at INT_MAX.
  EXPECT_EQ(FrPoint(INT_MAX, 0), -FrPoint(INT_MIN, 0));
  EXPECT_EQ(FrPoint(INT_MAX, 0), FrPoint(INT_MIN, 0) / -1);
}

TEST(RectangleTest, RepaintCountRules) {
  Rectangle a(1, 2, 3, 4);
  EXPECT_EQ(2, a.GetRepaintCount());
  a.SetRepaintCount(5);
  Rectangle copy(a);
  EXPECT_EQ(2, copy.GetRepaintCount()) << "copy construction starts at 2";
  Rectangle target;
  target.SetRepaintCount(7);
  // Assignment takes over the four coordinates only. Copy construction has no earlier count to
  // keep and begins at 2.
  target = a;
  EXPECT_EQ(a, target);
  EXPECT_EQ(7, target.GetRepaintCount()) << "assignment keeps the target's count";
  target.Set(0, 0, 1, 1);
  EXPECT_EQ(7, target.GetRepaintCount());
  // SetEmpty puts the count back to 2, whereas Set just above left it at 7. Counting down then
  // stops at 0, so a third call answers 0 again.
  target.SetEmpty();
  EXPECT_EQ(2, target.GetRepaintCount());
  EXPECT_EQ(1, target.DecRepaintCount());
  EXPECT_EQ(0, target.DecRepaintCount());
  EXPECT_EQ(0, target.DecRepaintCount());

  // The union result takes the larger count; Union keeps this rectangle's.
  Rectangle b(10, 10, 5, 5);
  // Here a still carries 5, so the sum must take 9 from b. Lowering a to 3 afterwards shows that
  // += does not raise the count of its left side.
  b.SetRepaintCount(9);
  EXPECT_EQ(9, (a + b).GetRepaintCount());
  a.SetRepaintCount(3);
  a += b;
  EXPECT_EQ(3, a.GetRepaintCount());
  EXPECT_EQ(2, (Rectangle(0, 0, 0, 0) + Rectangle(0, 0, 0, 0)).GetRepaintCount());
  // An intersection is given a fresh count of 2 even though both operands carry 9.
  EXPECT_EQ(2, (b - b).GetRepaintCount());
  // Equality ignores the count.
  EXPECT_EQ(Rectangle(10, 10, 5, 5), b);
}

TEST(RectangleTest, UnionAndIntersection) {
  // An empty rectangle still pulls the union towards its position: (0, 0, 0, 0) with (100, 100,
  // 10, 10) spans 0 to 110. An empty result is always written as all zeros, as for the two empty
  // ones at (5, 5). In the last row the span from -32768 to 32700 is 65468 wide and is cut to
  // 32767.
  struct Case { Rectangle a, b, uni, inter; } cases[] = {
      {{0, 0, 0, 0}, {100, 100, 10, 10}, {0, 0, 110, 110}, {0, 0, 0, 0}},
      {{0, 0, 10, 10}, {10, 0, 10, 10}, {0, 0, 20, 10}, {0, 0, 0, 0}},
      {{0, 0, 10, 10}, {5, 5, 10, 10}, {0, 0, 15, 15}, {5, 5, 5, 5}},
      {{-5, -5, 10, 10}, {2, -8, 2, 20}, {-5, -8, 10, 20}, {2, -5, 2, 10}},
      {{3, 3, 2, 2}, {0, 0, 10, 10}, {0, 0, 10, 10}, {3, 3, 2, 2}},
      {{5, 5, 0, 0}, {5, 5, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}},
      // Results too large for 16 bits stop at the limit.
      {{-32768, 0, 10, 10}, {32000, 0, 700, 10}, {-32768, 0, 32767, 10}, {0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.a) + " with " + ::testing::PrintToString(c.b));
    // Both operators must give the same answer with their operands swapped.
    EXPECT_EQ(c.uni, c.a + c.b);
    EXPECT_EQ(c.uni, c.b + c.a);
    EXPECT_EQ(c.inter, c.a - c.b);
    EXPECT_EQ(c.inter, c.b - c.a);
    // The in-place forms change their left side, so they run on copies of the const row. They must
    // agree with what + and - gave.
    Rectangle u(c.a);
    u.Union(c.b);
    EXPECT_EQ(c.uni, u);
    Rectangle i(c.a);
    i -= c.b;
    EXPECT_EQ(c.inter, i);
  }
}

TEST(RectangleTest, OverlapTests) {
  // The quick test takes touching edges for an overlap, the exact one does not: x ranges 0 to 10
  // and 10 to 20 answer true and false. From a gap of one, as with 11, both say no. A quick "yes"
  // therefore still needs the exact test.
  struct Case { Rectangle a, b; bool intersects, quick; } cases[] = {
      {{0, 0, 10, 10}, {10, 0, 10, 10}, false, true},  // touching edges
      {{0, 0, 10, 10}, {9, 9, 10, 10}, true, true},
      {{0, 0, 10, 10}, {2, 2, 3, 3}, true, true},       // inside
      {{2, 2, 3, 3}, {0, 0, 10, 10}, true, true},
      {{0, 0, 10, 10}, {11, 0, 10, 10}, false, false},
      {{0, 0, 10, 10}, {0, 20, 10, 10}, false, false},
      {{0, 5, 100, 2}, {50, 0, 2, 100}, true, true},    // a cross
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.a) + " with " + ::testing::PrintToString(c.b));
    EXPECT_EQ(c.intersects, Rectangle::Intersects(c.a, c.b));
    EXPECT_EQ(c.intersects, c.a.Intersects(c.b));
    EXPECT_EQ(c.quick, c.a.QuickIntersects(c.b));
  }
  // Insets shrink the rectangles before the test.
  EXPECT_FALSE(Rectangle(0, 0, 10, 10).Intersects(Rectangle(9, 0, 10, 10), 0, 0, 1, 0));
}

TEST(RectangleTest, ContainsClipWrap) {
  const Rectangle r(0, 0, 10, 10);
  // The left and top edges belong to the rectangle, the right and bottom ones do not: 0 and 9 are
  // in, 10 is out. Cut to 16 bits, 65536 + 5 would turn into 5 and look inside.
  struct C { int x, y; bool in; } contains[] = {
      {10, 5, false}, {9, 9, true}, {0, 0, true}, {-1, 0, false}, {5, 10, false},
      // Far-away points do not wrap into the rectangle.
      {65536 + 5, 5, false}, {5, -65536 + 5, false},
  };
  for (const auto& c : contains) {
    EXPECT_EQ(c.in, r.Contains(c.x, c.y)) << c.x << "," << c.y;
    EXPECT_EQ(c.in, r.Contains(FrPoint(c.x, c.y))) << c.x << "," << c.y;
  }
  // The distance from 30000 to -30000 is -60000. In 16 bits that would wrap to 5536, which is
  // below the width of 32767 and would pass as inside.
  EXPECT_FALSE(Rectangle(30000, 0, 32767, 10).Contains(-30000, 5));

  // Clip moves a point to the nearest one that Contains accepts, so the upper limit is 9 for a
  // size of 10.
  struct P { FrPoint in, out; } clips[] = {
      {{50, -3}, {9, 0}}, {{5, 5}, {5, 5}}, {{-100, 100}, {0, 9}}, {{10, 10}, {9, 9}},
  };
  for (const auto& c : clips) EXPECT_EQ(c.out, r.Clip(c.in)) << c.in.x << "," << c.in.y;

  // Wrapping is a remainder that never goes negative, taken from the rectangle's own corner. For x
  // = -1000000 and a corner at 5, the offset -1000005 leaves 5 modulo 10, which gives 10. One side
  // of zero or below is enough to answer (0, 0) for both axes.
  struct P2 { Rectangle rect; FrPoint in, out; } wraps[] = {
      {r, {-1, 25}, {9, 5}},
      {r, {3, 4}, {3, 4}},
      {r, {10, -10}, {0, 0}},
      {{5, 5, 10, 10}, {-1000000, 1000003}, {10, 13}},
      {{0, 0, 0, 10}, {3, 3}, {0, 0}},
      {{0, 0, 10, -1}, {3, 3}, {0, 0}},
  };
  for (const auto& c : wraps)
    EXPECT_EQ(c.out, c.rect.Wrap(c.in)) << c.in.x << "," << c.in.y;
}

TEST(RectangleTest, OnScreen) {
  // The screen size is static and shared by all rectangles, so it must be set before OnScreen
  // means anything. The test ends with 0 by 0, where nothing is on screen.
  Rectangle::SetScreenWH(800, 600);
  // At least one pixel must show: at x = -10 a width of 10 ends just at the edge and is off, while
  // 11 leaves one column visible. Empty or negative sizes are off screen even at a visible
  // position.
  struct C { Rectangle r; bool on; } cases[] = {
      {{0, 0, 800, 600}, true}, {{799, 599, 1, 1}, true}, {{800, 0, 10, 10}, false},
      {{0, 600, 10, 10}, false}, {{-10, 0, 10, 10}, false}, {{-10, 0, 11, 10}, true},
      {{0, -5, 10, 5}, false}, {{10, 10, 0, 5}, false}, {{10, 10, 5, -5}, false},
  };
  for (const auto& c : cases) EXPECT_EQ(c.on, c.r.OnScreen()) << ::testing::PrintToString(c.r);
  Rectangle::SetScreenWH(0, 0);
  EXPECT_FALSE(Rectangle(0, 0, 10, 10).OnScreen());
}

TEST(RectangleTest, MovesSizesAndClamping) {
  Rectangle r(1, 2, 3, 4);
  r.Move(10, 20);
  EXPECT_EQ(Rectangle(10, 20, 3, 4), r);
  r.Offset(-5, 5);
  EXPECT_EQ(Rectangle(5, 25, 3, 4), r);
  r += FrPoint(1, 1);
  EXPECT_EQ(Rectangle(6, 26, 3, 4), r);
  EXPECT_EQ(Rectangle(4, 24, 3, 4), r - FrPoint(2, 2));
  // Adding a Dimension changes the size and leaves the position alone. Subtracting may take a side
  // below zero, 3 - 10 = -7, and the negative value is kept.
  EXPECT_EQ(Rectangle(6, 26, 13, 2), r + Dimension(10, -2));
  EXPECT_EQ(Rectangle(6, 26, -7, 4), r - Dimension(10, 0));
  EXPECT_EQ(FrPoint(6, 26), static_cast<FrPoint>(r));

  // Values beyond 16 bits clamp at the limits instead of wrapping.
  EXPECT_EQ(Rectangle(32767, -32768, 32767, -32768), Rectangle(40000, -40000, 70000, -70000));
  // The sum 32000 + 1000 is formed at full width and then cut to 32767. Position and size clamp
  // separately, so the size stays 10 by 10.
  Rectangle c(32000, -32000, 10, 10);
  c.Offset(1000, -1000);
  EXPECT_EQ(Rectangle(32767, -32768, 10, 10), c);
  c.SetDim(100000, 5);
  EXPECT_EQ(32767, c.w);
  EXPECT_EQ(32767, (Rectangle(0, 0, 32000, 1) + Dimension(1000, 0)).w);
  c.SetX(-100000);
  EXPECT_EQ(-32768, c.x);
}

TEST(RectangleTest, SdlRectConversion) {
  Rectangle r(-3, 4, 5, 6);
  SDL_Rect* s = r.SdlRect();
  EXPECT_EQ(-3, s->x);
  EXPECT_EQ(4, s->y);
  EXPECT_EQ(5, s->w);
  EXPECT_EQ(6, s->h);
  // The rectangle may hold negative sizes, but SDL's width and height are unsigned, where -5 would
  // read as a huge number. The conversion turns them into 0.
  r.Set(1, 1, -5, -1);
  s = r.SdlRect();
  EXPECT_EQ(0, s->w) << "a negative size is empty for SDL";
  EXPECT_EQ(0, s->h);
  // A width of 60000 fits SDL's unsigned 16 bits but not the signed ones of Rectangle, so it is
  // cut to 32767.
  SDL_Rect big{1, 2, 60000, 7};
  EXPECT_EQ(Rectangle(1, 2, 32767, 7), Rectangle(big));
}

TEST(ColorTest, Arithmetic) {
  // Multiplying by a number keeps the low byte, 200 * 2 = 400 giving 144, and leaves alpha alone,
  // but a factor of 0 or below clears alpha too. Adding and subtracting stop at 255 and 0, alpha
  // included. Colour times colour scales by 255, so 128 * 128 / 255 gives 64. Division by 0 gives
  // all zeros, and the bit operators keep the left side's alpha.
  struct Case { const char* what; Color got, want; } cases[] = {
      {"default", Color(), Color(0, 0, 0, 255)},
      {"*= 2", Color(200, 100, 50, 255) * 2, Color(144, 200, 100, 255)},
      {"*= 0", Color(200, 100, 50, 255) * 0, Color(0, 0, 0, 0)},
      {"*= -3", Color(1, 2, 3, 4) * -3, Color(0, 0, 0, 0)},
      {"*= huge", Color(3, 1, 0, 9) * 0x40000001, Color(3, 1, 0, 9)},
      {"+= saturates", Color(200, 0, 0, 100) + Color(100, 0, 0, 200), Color(255, 0, 0, 255)},
      {"-= saturates", Color(10, 50, 0, 100) - Color(20, 5, 1, 101), Color(0, 45, 0, 0)},
      {"*= colour", Color(255, 128, 10, 7) * Color(128, 128, 255, 200), Color(128, 64, 10, 7)},
      {"/= 3", Color(10, 200, 255, 50) / 3, Color(3, 66, 85, 50)},
      {"/= 0", Color(10, 200, 255, 50) / 0, Color(0, 0, 0, 0)},
      {"~", ~Color(0, 15, 255, 77), Color(255, 240, 0, 77)},
      {"|", Color(0x0F, 0, 0x11, 5) | Color(0xF0, 1, 0x01, 99), Color(0xFF, 1, 0x11, 5)},
      {"&", Color(0x0F, 0xFF, 0x11, 5) & Color(0xF1, 2, 0x01, 99), Color(0x01, 2, 0x01, 5)},
      {"^", Color(0x0F, 0xFF, 0x11, 5) ^ Color(0xF1, 2, 0x01, 99), Color(0xFE, 0xFD, 0x10, 5)},
  };
  for (const auto& c : cases) EXPECT_EQ(c.want, c.got) << c.what;

  Color c(1, 2, 3, 4);
  c.R() = 9;
  c.SetA(44);
  EXPECT_EQ(Color(9, 2, 3, 44), c);
  // Equals compares red, green and blue only; the comparison operators also look at alpha.
  EXPECT_TRUE(c.Equals(Color(9, 2, 3, 0)));
  EXPECT_NE(c, Color(9, 2, 3, 0));
}

TEST(ColorTest, SdlColorAndNamedColours) {
  Color c(10, 20, 30, 40);
  // SDL_Color has no alpha channel here, so alpha travels in its unused byte.
  SDL_Color s = c;
  EXPECT_EQ(10, s.r);
  EXPECT_EQ(20, s.g);
  EXPECT_EQ(30, s.b);
  EXPECT_EQ(40, s.unused);
  SDL_Color* p = c;
  p->g = 99;
  EXPECT_EQ(99, c.GetG()) << "the pointer is the colour's own bytes";

  // The light colours put the first argument in every channel and add the second to the ones that
  // name the colour: 0x10 + 0x81 = 0x91. Without an alpha argument the colour is opaque, 255.
  struct Case { const char* name; Color got, want; } cases[] = {
      {"Red", Color::Red(7), Color(7, 0, 0)},
      {"DarkCyan", Color::DarkCyan(7), Color(0, 7, 7)},
      {"Yellow", Color::Yellow(7), Color(7, 7, 0)},
      {"Magenta", Color::Magenta(7), Color(7, 0, 7)},
      {"LightGray", Color::LightGray(7), Color(7, 7, 7)},
      {"LightRed", Color::LightRed(0x10, 0x81), Color(0x91, 0x10, 0x10)},
      {"LightCyan", Color::LightCyan(0x10, 0x81), Color(0x10, 0x91, 0x91)},
      {"LightYellow", Color::LightYellow(0x01, 0x80), Color(0x81, 0x81, 0x01)},
  };
  for (const auto& c : cases) EXPECT_EQ(c.want, c.got) << c.name;
  EXPECT_EQ(255, Color::LightBlue().GetA());
}
