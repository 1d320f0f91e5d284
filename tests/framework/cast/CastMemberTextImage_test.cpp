// Tests of the text image member: auto size, trim with "...", wrap, at-sign breaks and the justify offset.
#include "framework/cast/CastMemberTextImage.h"

#include "MemberTestEnv.h"

TEST_F(MemberTest, TextImageAutoSizeGrowsAndShrinksOnlyOnReset) {
  auto* t = new CastMemberTextImage(cast.get(), u"Hello", font.get(), Color(), 0, 0, 1, 0, 0);
  EXPECT_TRUE(t->GetAutoSize());
  const int w0 = t->GetW();
  EXPECT_GE(w0, W(u"Hello"));
  t->SetText(u"Hello there world", false);
  const int w1 = t->GetW();
  EXPECT_GT(w1, w0);
  t->SetText(u"Hi", false);
  EXPECT_EQ(w1, t->GetW());
  t->SetText(u"Hi", true);
  EXPECT_LT(t->GetW(), w0);
  // Auto size off: the member keeps its width though the line is wider.
  auto* fixed = new CastMemberTextImage(cast.get(), u"A rather long line of text", font.get(),
                                        Color(), 0, 0, 1, 40, 0);
  EXPECT_EQ(40, fixed->GetW());
}

TEST_F(MemberTest, TextImageTrimAndWrap) {
  auto* t = new CastMemberTextImage(cast.get(), u"x", font.get(), Color(), 0, 0, 1, 100, 0);
  t->SetAutoSize(false);
  t->SetTrimEllipsis(true);
  t->SetText(u"A text that is far too long for it", false);
  const WString trimmed = t->GetText();
  ASSERT_GE(trimmed.size(), 3u);
  EXPECT_EQ(u"...", trimmed.substr(trimmed.size() - 3));
  EXPECT_LE(W(trimmed.substr(0, trimmed.size() - 3)) + W(u"..."), 100);
  auto* w = new CastMemberTextImage(cast.get(), u"x", font.get(), Color(), 0, 0, 1, 100, 0);
  w->SetWrap(true);
  w->SetText(u"one two three four five six", false);
  ASSERT_GE(w->GetLines().size(), 2u);
  for (const WString& line : w->GetLines()) EXPECT_NE(u' ', line[0]);
  w->SetText(u"Unbreakablewordthatiswide", false);
  ASSERT_EQ(1u, w->GetLines().size());
  EXPECT_GT(w->GetTextW(), 100);
  w->SetUseAtAsLineBreak(true);
  w->SetText(u"a@@b", false);
  ASSERT_EQ(3u, w->GetLines().size());
  EXPECT_EQ(u" ", w->GetLines()[1]);
  EXPECT_EQ(3 * font->TextDim(u"a").GetH(), w->GetTextH());
}

TEST_F(MemberTest, TextImageJustifyXOffset) {
  auto* t = new CastMemberTextImage(cast.get(), u"ab", font.get(), Color(), 0, 0, 1, 101, 0);
  t->SetAutoSize(false);
  t->Justify(3, true);
  EXPECT_EQ(0, t->JustifyXOffset());
  t->Justify(2, true);
  EXPECT_EQ((101 - t->GetTextW()) / 2, t->JustifyXOffset());
}
