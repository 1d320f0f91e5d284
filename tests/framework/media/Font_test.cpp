// Tests of fonts: opening, style rule, metrics and the line measures.
#include "framework/media/Font.h"
#include "support/TestFonts.h"

#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

const WString kSans = TestFontPathW();
const WString kMono = TestFontPathW("DejaVuSansMono.ttf");

class FontTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(0, TTF_Init()) << TTF_GetError(); }
  void TearDown() override { TTF_Quit(); }
};

TEST_F(FontTest, OpensWithMetricsAndKeepsTheStyleRule) {
  Font sans(kSans, 20);
  ASSERT_TRUE(sans.IsValid());
  EXPECT_EQ(u"Font 1", sans.GetName());
  EXPECT_GT(sans.Ascent(), 0);
  EXPECT_LT(sans.Descent(), 0);
  EXPECT_GE(sans.LineSkip(), sans.GetH() - 1);
  EXPECT_FALSE(sans.Monospaced());
  EXPECT_TRUE(Font(kMono, 12).Monospaced());

  const int cases[][2] = {{8, 0}, {-1, 0}, {7, 7}, {1, 1}, {0, 0}};
  for (const auto& c : cases) {
    sans.SetStyle(c[0]);
    EXPECT_EQ(c[1], sans.GetStyle()) << "SetStyle(" << c[0] << ")";
  }
  Font nine(kSans, 12, 9);
  EXPECT_EQ(u"Font 2", nine.GetName());
  EXPECT_EQ(9, nine.GetStyle()) << "Init passes the style unchanged";

  nine.Close();
  EXPECT_FALSE(nine.IsValid());
  EXPECT_TRUE(nine.Init(kMono, 10, 0)) << "usable again after Close";
}

TEST_F(FontTest, FontsOfOneFileSizeAndStyleShareAHandleAndKeepTheirOwnStyle) {
  auto a = std::make_unique<Font>(kSans, 20, 0);
  Font b(kSans, 20, 0);
  Font bold(kSans, 20, 1);
  Font smaller(kSans, 12, 0);
  ASSERT_TRUE(a->IsValid() && b.IsValid() && bold.IsValid() && smaller.IsValid());
  EXPECT_EQ(a->GetFont(), b.GetFont()) << "same file, size and style: one handle";
  EXPECT_NE(a->GetFont(), bold.GetFont());
  EXPECT_NE(a->GetFont(), smaller.GetFont());
  const int plainWidth = b.LineDim(u"Harbour").GetW();

  // A style set on one of them is its own: the other keeps its style and
  // its measures; the restyled one measures as a font opened so.
  a->SetStyle(1);
  EXPECT_EQ(1, a->GetStyle());
  EXPECT_EQ(0, b.GetStyle());
  EXPECT_EQ(plainWidth, b.LineDim(u"Harbour").GetW());
  EXPECT_EQ(bold.LineDim(u"Harbour").GetW(), a->LineDim(u"Harbour").GetW());
  EXPECT_EQ(bold.GetFont(), a->GetFont()) << "it moves to the handle of its new style";

  // A font alone on its handle is restyled on it.
  TTF_Font* own = smaller.GetFont();
  smaller.SetStyle(2);
  EXPECT_EQ(own, smaller.GetFont());
  EXPECT_EQ(2, smaller.GetStyle());

  // Closing one leaves the others whole (the sanitizers see a handle closed
  // under a font that still uses it).
  a.reset();
  bold.Close();
  EXPECT_EQ(plainWidth, b.LineDim(u"Harbour").GetW());
  Font again(kSans, 20, 1);
  ASSERT_TRUE(again.IsValid());
  EXPECT_EQ(bold.LineDim(u"Harbour").GetW(), 0);
  EXPECT_GT(again.LineDim(u"Harbour").GetW(), plainWidth);
}

TEST_F(FontTest, AFontThatFailsToOpenMeasuresNothing) {
  // A name with format conversions in it is only a name.
  for (Font* f : {new Font(u"no/such/font.ttf", 12), new Font(kSans, 0), new Font(),
                  new Font(u"no/such/%s%s%s%s%s%s%s%s%s%s%n.ttf", 12)}) {
    std::unique_ptr<Font> font(f);
    EXPECT_FALSE(font->IsValid());
    EXPECT_EQ(0, font->GetH());
    EXPECT_EQ(0, font->LineSkip());
    const Dimension d = font->TextDim(u"abc");
    EXPECT_EQ(0, d.GetW());
    EXPECT_EQ(0, d.GetH());
    font->SetStyle(1);  // nothing to set
  }
}

// The error line of a font that cannot be made names the file and size and
// gives the reason: SDL_ttf's, or that the font system is not started.
TEST_F(FontTest, AFontThatCannotBeMadeIsReportedWithItsReason) {
  std::vector<std::string> lines;
  Debug::SetErrorSink([&lines](const std::string& line) { lines.push_back(line); });
  { Font missing(u"no/such/font.ttf", 12); }
  TTF_Quit();
  { Font early(kSans, 14); }
  ASSERT_EQ(0, TTF_Init()) << TTF_GetError();  // for TearDown
  Debug::SetErrorSink(nullptr);
  const struct {
    std::string said;
    std::string reason;
  } cases[] = {
      {"no/such/font.ttf: the font of size 12 could not be made (", "no/such/font.ttf"},
      {wstr::ToUtf8(kSans) + ": the font of size 14 could not be made (",
       "the font system is not started"},
  };
  ASSERT_EQ(2u, lines.size());
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    const size_t at = line.find(cases[i].said);
    ASSERT_NE(std::string::npos, at) << "expected \"" << cases[i].said << "\" in: " << line;
    const size_t close = line.rfind("); its texts are not drawn");
    ASSERT_NE(std::string::npos, close) << line;
    const std::string reason =
        line.substr(at + cases[i].said.size(), close - at - cases[i].said.size());
    EXPECT_NE(std::string::npos, reason.find(cases[i].reason))
        << "expected the reason to hold \"" << cases[i].reason << "\", got \"" << reason << "\"";
  }
}

TEST_F(FontTest, TextDimTakesTheWidestLineAndSumsTheHeights) {
  Font sans(kSans, 16);
  const Dimension ab = sans.LineDim(u"ab");
  const Dimension wm = sans.LineDim(u"WM");
  ASSERT_GT(wm.GetW(), ab.GetW());
  Dimension two = sans.TextDim(u"ab\nWM");
  EXPECT_EQ(wm.GetW(), two.GetW());
  EXPECT_EQ(ab.GetH() + wm.GetH(), two.GetH());

  const Dimension empty = sans.LineDim(u"");
  Dimension trailing = sans.TextDim(u"ab\n");
  EXPECT_EQ(ab.GetW(), trailing.GetW());
  EXPECT_EQ(ab.GetH() + empty.GetH(), trailing.GetH()) << "a trailing line feed counts a last empty line";
  EXPECT_EQ(empty.GetH(), sans.TextDim(u"").GetH());
}

TEST_F(FontTest, ParseStrAppendsAndCountsEveryEntryForTheLineSkip) {
  Font sans(kSans, 16);
  std::vector<WString> lines{u"old one", u"old two"};
  Dimension size;
  sans.ParseStr(u"ab\nWMWM", lines, size);
  ASSERT_EQ(4u, lines.size());
  EXPECT_EQ(u"ab", lines[2]);
  EXPECT_EQ(u"WMWM", lines[3]);
  EXPECT_EQ(sans.LineDim(u"WMWM").GetW(), size.GetW()) << "only the new lines are measured";
  EXPECT_EQ(sans.LineDim(u"WMWM").GetH() + sans.LineSkip() * 3, size.GetH());
}

}  // namespace
