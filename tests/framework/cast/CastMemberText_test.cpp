// Tests of the text member: the justify table, clickability from colours, highlight hooks, frame-rate text.
#include "framework/cast/CastMemberText.h"

#include "MemberTestEnv.h"
#include "framework/cast/Listeners.h"

TEST_F(MemberTest, TextJustifyTable) {
  struct Case { int just, width, dist; const char16_t* text; };
  const Case cases[] = {{1, 100, 1, u"Hi"}, {2, 100, 1, u"Hi"}, {3, 100, 2, u"Hi"},
                        {2, 10, 1, u"A much longer text"}, {7, 100, 1, u"Hi"}};
  for (const Case& c : cases) {
    CastMemberText t(nullptr, c.text, font.get(), Color(), Color(), Color(), c.width, 0, 0, 1);
    t.SetShadowDist(c.dist);
    t.SetText(c.text);  // the rectangle follows the new distance
    t.Justify(c.just);
    const int rectW = c.width + c.dist;
    const int tw = W(c.text);
    const int expected = c.just == 2 ? (rectW - tw) / 2 : c.just == 3 ? rectW - c.dist - tw : 0;
    EXPECT_EQ(expected, t.JustifyOffset()) << "justification " << c.just << " width " << c.width;
    EXPECT_EQ(rectW, t.GetW());
  }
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
