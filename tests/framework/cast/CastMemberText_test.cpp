// Tests of the text member: the justify table, clickability from colours, highlight hooks, frame-rate text.
#include "framework/cast/CastMemberText.h"

#include <algorithm>

#include "MemberTestEnv.h"
#include "framework/cast/Listeners.h"
#include "framework/media/Canvas.h"

// Where the text lies in its member: left, centred (the halves of the room
// left, rounded toward zero), right with room for the shadow, left for any
// other value; a text wider than a centred member starts before it.
TEST_F(MemberTest, TextJustifyTable) {
  struct Case { int just, width, dist; const char16_t* text; };
  const Case cases[] = {{1, 100, 1, u"Hi"}, {2, 100, 1, u"Hi"}, {2, 101, 1, u"Hi"},
                        {3, 100, 2, u"Hi"}, {2, 10, 1, u"A much longer text"},
                        {7, 100, 1, u"Hi"}};
  for (const Case& c : cases) {
    CastMemberText t(nullptr, c.text, font.get(), Color(), Color(), Color(), c.width, 0, 0, 1);
    t.SetShadowDist(c.dist);
    t.SetText(c.text);  // the rectangle follows the new distance
    t.Justify(c.just);
    const int rectW = c.width + c.dist;
    const int tw = t.GetTextW();
    const int offset = t.JustifyOffset();
    EXPECT_EQ(rectW, t.GetW()) << "the member's width holds the shadow";
    switch (c.just) {
      case 2:
        if (tw < rectW) {
          const int leftRoom = offset, rightRoom = rectW - offset - tw;
          EXPECT_TRUE(leftRoom == rightRoom || leftRoom + 1 == rightRoom)
              << "centred: " << leftRoom << " left, " << rightRoom << " right";
        } else {
          EXPECT_LT(offset, 0) << "wider than the member: it starts before it";
        }
        break;
      case 3:
        EXPECT_EQ(rectW - c.dist, offset + tw) << "the right end leaves the shadow's room";
        break;
      default:
        EXPECT_EQ(0, offset) << "justification " << c.just;
    }
  }
}

// The bounding box of the pixels of one colour on a surface; w = 0 when none.
struct Box {
  int x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1;
  bool Empty() const { return x1 < 0; }
};
Box Ink(Canvas& c, const Color& colour) {
  Box b;
  for (int y = 0; y < c.GetH(); ++y)
    for (int x = 0; x < c.GetW(); ++x) {
      const Color p = c.GetPixel(x, y);
      if (p.GetR() != colour.GetR() || p.GetG() != colour.GetG() || p.GetB() != colour.GetB())
        continue;
      b.x0 = std::min(b.x0, x);
      b.y0 = std::min(b.y0, y);
      b.x1 = std::max(b.x1, x);
      b.y1 = std::max(b.y1, y);
    }
  return b;
}

// The box of everything painted over a black background.
Box Painted(Canvas& c) {
  Box b;
  for (int y = 0; y < c.GetH(); ++y)
    for (int x = 0; x < c.GetW(); ++x) {
      const Color p = c.GetPixel(x, y);
      if (p.GetR() == 0 && p.GetG() == 0 && p.GetB() == 0) continue;
      b.x0 = std::min(b.x0, x);
      b.y0 = std::min(b.y0, y);
      b.x1 = std::max(b.x1, x);
      b.y1 = std::max(b.y1, y);
    }
  return b;
}

// Painting: the text in its colour over its shadow at the shadow distance
// (a second shadow one pixel further with the extra shadow, none with the
// no-shadow flag), the drop shadow at its own offset, everything inside the
// member's rectangle but the drop shadow.
TEST_F(MemberTest, TextPaintsItsShadowAndDropShadowAtTheirOffsets) {
  const Color white(255, 255, 255, 255), red(255, 0, 0, 255), blue(0, 0, 255, 255);
  struct Case {
    const char* what;
    int dist;
    bool extra, none;
    int drop;
  } cases[] = {{"shadow 3", 3, false, false, 0},
               {"shadow 1", 1, false, false, 0},
               {"extra shadow", 2, true, false, 0},
               {"no shadow", 2, false, true, 0},
               {"drop shadow 6", 1, false, true, 6}};
  for (const Case& c : cases) {
    Canvas target(300, 80, nullptr);
    target.Clear(Color(0, 0, 0, 255));
    CastMemberText t(nullptr, u"HHH", font.get(), white, white, red, 120, 50, 10, 1);
    t.SetShadowDist(c.dist);
    t.SetExtraShadow(c.extra);
    t.SetNoShadow(c.none);
    t.SetText(u"HHH");
    if (c.drop) t.SetDropShadow(c.drop, c.drop, blue, 255);
    Fr::Rectangle all(0, 0, 300, 80);
    t.Paint(&target, &all);
    const Box text = Ink(target, white);
    ASSERT_FALSE(text.Empty()) << c.what;
    EXPECT_GE(text.x0, 50) << c.what;
    const Box shadow = Ink(target, red);
    if (c.none) {
      EXPECT_TRUE(shadow.Empty()) << c.what;
    } else {
      const int reach = c.dist + (c.extra ? 1 : 0);
      EXPECT_EQ(text.x1 + reach, shadow.x1) << c.what;
      EXPECT_EQ(text.y1 + reach, shadow.y1) << c.what;
    }
    const Box drop = Ink(target, blue);
    if (c.drop) {
      // The drop shadow covers the text's soft edges too: one pixel more.
      ASSERT_FALSE(drop.Empty()) << c.what;
      EXPECT_NEAR(text.x1 + c.drop, drop.x1, 1) << c.what;
      EXPECT_NEAR(text.y1 + c.drop, drop.y1, 1) << c.what;
      EXPECT_GT(drop.x0, text.x0 + c.drop - 2) << c.what;
    } else {
      EXPECT_TRUE(drop.Empty()) << c.what;
    }
  }
}

// A right-aligned text leaves room for its shadow inside the member, and a
// centred text wider than its member is cut at both of its edges.
TEST_F(MemberTest, TextStaysInsideItsRectangle) {
  const Color white(255, 255, 255, 255), red(255, 0, 0, 255);
  Canvas target(300, 80, nullptr);
  target.Clear(Color(0, 0, 0, 255));
  CastMemberText right(nullptr, u"Hi", font.get(), white, white, red, 100, 50, 10, 1);
  right.SetShadowDist(2);
  right.SetText(u"Hi");
  right.Justify(3);
  Fr::Rectangle all(0, 0, 300, 80);
  right.Paint(&target, &all);
  const Box shadow = Ink(target, red);
  ASSERT_FALSE(shadow.Empty());
  const int left = 50, last = 50 + right.GetW() - 1;
  EXPECT_LE(shadow.x1, last) << "the shadow fits inside";
  EXPECT_LT(last - shadow.x1, Ink(target, white).x0 - left) << "the text hugs the right edge";

  target.Clear(Color(0, 0, 0, 255));
  CastMemberText wide(nullptr, u"A much longer text", font.get(), white, white, red, 40, 50, 10, 1);
  wide.Justify(2);
  wide.Paint(&target, &all);
  const Box painted = Painted(target);
  ASSERT_FALSE(painted.Empty());
  EXPECT_GE(painted.x0, 50) << "nothing left of the member";
  EXPECT_LE(painted.x1, 50 + wide.GetW() - 1) << "nothing right of it";
  EXPECT_LE(painted.x0, 52) << "cut at the left edge";
  EXPECT_GE(painted.x1, 50 + wide.GetW() - 3) << "cut at the right edge";
}

TEST_F(MemberTest, TextClickableOnlyWithTwoColoursAndHighlightFollowsThePointer) {
  auto* same = new CastMemberText(cast.get(), u"a", font.get(), Color(1, 1, 1), Color(1, 1, 1),
                                  Color(), 50, 0, 0, 1);
  EXPECT_FALSE(same->AllowClicks());
  same->SetColor2(Color(9, 9, 9));
  EXPECT_TRUE(same->AllowClicks());
  auto* t = new CastMemberText(cast.get(), u"b", font.get(), Color(1, 1, 1), Color(200, 0, 0),
                               Color(), 50, 0, 0, 1);
  EXPECT_TRUE(t->AllowClicks());
  t->OnMouseDown(0, 0, 1);
  EXPECT_TRUE(t->IsHighlighted());
  t->OnMouseExit(0, 0);
  EXPECT_FALSE(t->IsHighlighted());
  t->OnMouseOver(0, 0, true);
  EXPECT_TRUE(t->IsHighlighted());
  t->SetText(u"c");  // any change shows the normal rendering
  EXPECT_FALSE(t->IsHighlighted());
  t->SetTextNumber(1234567, false);
  EXPECT_EQ(u"1234567", t->GetText());
}

TEST_F(MemberTest, FrameRateTextIsCreatedOnceAndHidden) {
  cast->ShowFPS(true, nullptr);
  EXPECT_EQ(nullptr, cast->GetFPSText());
  cast->ShowFPS(true, font.get());
  CastMember* text = cast->GetFPSText();
  ASSERT_NE(nullptr, text);
  EXPECT_TRUE(text->IsVisible());
  EXPECT_EQ(250, text->GetX());
  cast->ShowFPS(true, font.get());
  EXPECT_EQ(text, cast->GetFPSText());
  cast->ShowFPS(false, font.get());
  EXPECT_FALSE(text->IsVisible());
}
