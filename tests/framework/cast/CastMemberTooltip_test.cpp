// Tests of the tooltip member: configuration defaults, placement by the pointer offsets, hover fade and hide.
#include "framework/cast/CastMemberTooltip.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "MemberTestEnv.h"
#include "framework/cast/FrameDoubles.h"
#include "framework/core/ConfigFile.h"
#include "framework/media/Canvas.h"
#include "framework/media/Image.h"
#include "support/TestEnv.h"
#include "support/TestFonts.h"

namespace {
// Rewrites tip.cfg in the test home on each call and parses it. Only the font and two body lines
// are given, so whatever else a tooltip reads from it falls back to its default. The caller owns
// the returned object.
ConfigFile* TooltipCfg() {
  const std::string path = (TestHome() / "tip.cfg").string();
  FILE* f = std::fopen(path.c_str(), "w");
  const std::string text = "[font]\nfont=" + TestFontPath() +
                           "\nfontsize=12\n[bodytext]\na=First line\nb=Second\n";
  std::fputs(text.c_str(), f);
  std::fclose(f);
  WString name;
  // Widens the path byte by byte, so it has to be plain ASCII here; LayoutCfg converts from UTF-8
  // instead.
  for (char ch : path) name.push_back(static_cast<char16_t>(ch));
  return new ConfigFile(name, ConfigFile::Options().Plain());
}
}  // namespace

TEST_F(MemberTest, TooltipDefaultsPlacementAndHoverFade) {
  std::unique_ptr<ConfigFile> cfg(TooltipCfg());
  auto* tip = new CastMemberTooltip(cast.get(), WString(), 100, 200, 1, cfg.get());
  // One text line for each key of the bodytext section, a and b.
  EXPECT_EQ(2, tip->GetTextLinesCount());
  EXPECT_EQ(Color(255, 255, 225, 255), tip->GetColorBackground());
  EXPECT_EQ(Color(0, 0, 128, 255), tip->GetColorFont());
  EXPECT_EQ(2, tip->GetAlignment());
  int l, r, t, b;
  tip->GetMargins(l, r, t, b);
  EXPECT_EQ(5, l);
  EXPECT_EQ(5, r);
  EXPECT_EQ(5, t);
  EXPECT_EQ(5, b);
  EXPECT_EQ(255, tip->GetFadeAlphaMax());
  EXPECT_EQ(250, tip->GetFadeInSpeed());
  // For the pointer position 100,200 the box's left edge lies at 105 and its bottom edge at 205,
  // so a taller box grows upwards from there.
  EXPECT_EQ(105, tip->GetX());
  EXPECT_EQ(205 - tip->GetBoxH(), tip->GetY());
  // A new tooltip starts fully transparent with its fade already running, so it isn't seen at full
  // strength on its first frame.
  EXPECT_EQ(0, tip->GetAlpha());
  EXPECT_TRUE(tip->FadingIn());
  // The member leaves the cast before it is deleted, so that the cast isn't left with a pointer to
  // freed memory.
  cast->Remove(tip, true);
  delete tip;

  // The text-and-font form sets its margins too.
  auto* plain = new CastMemberTooltip(cast.get(), u"Hi",
                                      configresources::FontPtr(new Font(TestFontPathW(), 12)),
                                      Color(), 0, 100, 1, 0, 0);
  plain->GetMargins(l, r, t, b);
  EXPECT_EQ(5, l);
  EXPECT_EQ(5, b);
  cast->Remove(plain, true);
  delete plain;
}

TEST_F(MemberTest, HoverCreatesTheTooltipAndItHidesOnceFadedOut) {
  auto* owner = new CastMember(cast.get(), 0, 0, 5);
  // The owner takes over the configuration, and no tooltip exists until the hover below asks for
  // one.
  owner->SetTooltipCfg(std::unique_ptr<ConfigFile>(TooltipCfg()));
  owner->Animate(0);
  owner->OnMouseHover(50, 60);
  auto* tip = dynamic_cast<CastMemberTooltip*>(owner->GetTooltip());
  ASSERT_NE(nullptr, tip);
  // The tooltip has a priority of its own and doesn't take over the owner's 5.
  EXPECT_EQ(1, tip->GetPriority());
  owner->OnMouseHoverEnded();
  // Owner and tooltip are stepped on the same clock in 10 ms frames. The loop ends as soon as the
  // tooltip hides, and the 600 ms limit keeps a tooltip that never hides from hanging the test.
  for (uint32_t t = 0; t <= 600 && tip->IsVisible(); t += 10) {
    tip->Animate(t);
    owner->Animate(t);
  }
  EXPECT_FALSE(tip->IsVisible());
  owner->FreeTooltip(true);
  cast->EndAnimationCycle();
}

namespace {
// The four margins all differ (4, 9, 3, 6), so a swapped pair shows up in the sizes checked later.
// Frame, background and text colours differ enough for a pixel to be told apart. Each alignment
// gets its own file name, and the caller owns the result.
ConfigFile* LayoutCfg(int alignment) {
  const std::string path = (TestHome() / ("layout" + std::to_string(alignment) + ".cfg")).string();
  FILE* f = std::fopen(path.c_str(), "w");
  const std::string text = "[background]\nbackcolor=250,250,250\nborderscolor=10,200,10\n"
                           "[font]\nfont=" + TestFontPath() + "\nfontsize=12\n"
                           "fontcolor=0,0,200\nspacingvert=4\n"
                           "[margins]\nleft=4\nright=9\ntop=3\nbottom=6\n"
                           "[appearance]\nalignment=" + std::to_string(alignment) +
                           "\ncursoroffsetx=0\ncursoroffsety=0\n"
                           "[bodytext]\na=Ab\nb=A much longer line\n";
  std::fputs(text.c_str(), f);
  std::fclose(f);
  return new ConfigFile(wstr::FromUtf8(path), ConfigFile::Options().Plain());
}

// The ink of the text (its blue) in the rows [y0, y1) of the box: first and
// last column, -1 when none.
std::pair<int, int> InkColumns(Canvas* c, int y0, int y1) {
  int first = -1, last = -1;
  for (int y = y0; y < y1; ++y)
    for (int x = 1; x + 1 < c->GetW(); ++x) {
      const Color p = c->GetPixel(x, y);
      // Skips the background (250,250,250) by its red and the frame (10,200,10) by its low blue. A
      // soft glyph edge counts only when text covers a little over half of the pixel: an even
      // blend with 0,0,200 has red 125 and is left out.
      if (p.GetR() > 120 || p.GetB() < 120) continue;
      if (first < 0 || x < first) first = x;
      last = std::max(last, x);
    }
  return {first, last};
}
}  // namespace

// The box: a one-pixel frame in the border colour around the background,
// the lines one under the other with the vertical spacing between them, each
// placed by the alignment inside the margins.
TEST_F(MemberTest, TooltipLayoutByAlignmentAndMargins) {
  for (int alignment : {1, 2, 3}) {
    std::unique_ptr<ConfigFile> cfg(LayoutCfg(alignment));
    auto* tip = new CastMemberTooltip(cast.get(), WString(), 100, 200, 1, cfg.get());
    ASSERT_NE(nullptr, tip->GetImage());
    Canvas* box = tip->GetImage()->GetCanvas();
    ASSERT_NE(nullptr, box);
    const int w = tip->GetBoxW(), h = tip->GetBoxH();
    const WString lines[2] = {u"Ab", u"A much longer line"};
    // A second font from the same file and size gives the expected line sizes independently of the
    // tooltip's own layout.
    Font measure(TestFontPathW(), 12);
    const int h0 = measure.TextDim(lines[0]).GetH(), h1 = measure.TextDim(lines[1]).GetH();
    const int widest = measure.TextDim(lines[1]).GetW();
    // The longer line decides the width: its measured width plus the left margin 4 and the right
    // margin 9. The frame adds nothing to it.
    EXPECT_EQ(widest + 4 + 9, w) << "alignment " << alignment;
    // The vertical spacing 4 counts once, between the two lines, and not after the last one; 3 and
    // 6 are the top and bottom margins.
    EXPECT_EQ(h0 + h1 + 4 + 3 + 6, h) << "alignment " << alignment;
    EXPECT_EQ("10,200,10", Rgb(box->GetPixel(0, 0))) << "the frame";
    EXPECT_EQ("10,200,10", Rgb(box->GetPixel(w - 1, h - 1)));
    // Row 1 is inside the one-pixel frame and above the top margin's end at row 3, so no glyph can
    // reach this pixel.
    EXPECT_EQ("250,250,250", Rgb(box->GetPixel(2, 1))) << "the background";
    const auto first = InkColumns(box, 3, 3 + h0);
    // The second line starts below the top margin 3, the first line's height and the spacing 4.
    const auto second = InkColumns(box, 3 + h0 + 4, 3 + h0 + 4 + h1);
    ASSERT_GE(first.first, 0);
    ASSERT_GE(second.first, 0);
    EXPECT_EQ(-1, InkColumns(box, 3 + h0, 3 + h0 + 4).first) << "the spacing between the lines";
    switch (alignment) {
      case 1:  // both start at the left margin (the glyphs' own bearing aside)
        EXPECT_NEAR(first.first, second.first, 1);
        EXPECT_LE(first.first, 4 + 2);
        break;
      case 2: {  // the short line's ink is centred on the box
        const int left = first.first, right = w - 1 - first.second;
        // Centring between the margins 4 and 9 instead would make the two sides differ by about 5,
        // which the tolerance of 3 rejects.
        EXPECT_NEAR(left, right, 3) << left << " left, " << right << " right";
        break;
      }
      case 3:  // both end at the right margin
        EXPECT_NEAR(first.second, second.second, 2);
        EXPECT_GE(first.second, w - 9 - 4);
        // Column w - 9 is the first one of the right margin, so the ink may reach w - 10 at most.
        EXPECT_LT(first.second, w - 9);
        break;
    }
    cast->Remove(tip, true);
    delete tip;
  }
}
