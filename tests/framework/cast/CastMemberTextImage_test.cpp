// Tests of the text image member: auto size, trim with "...", wrap, at-sign breaks, the justify offset, and its animation script (a variant's font, the shadow distance bounded).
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

// --- from an animation script --------------------------------------------------------

#include <filesystem>
#include <string>
#include <vector>

#include "framework/core/Debug.h"
#include "framework/media/ConfigResources.h"
#include "framework/media/Font.h"
#include "framework/media/ImageResource.h"
#include "support/ConfigFixture.h"
#include "support/TestFonts.h"

namespace {

class TextImageScriptTest : public ConfigFixture {
 protected:
  void SetUp() override {
    ConfigFixture::SetUp();
    ASSERT_EQ(0, SDL_Init(SDL_INIT_VIDEO));
    ASSERT_EQ(0, TTF_Init());
    Fr::Rectangle::SetScreenWH(800, 600);
    std::filesystem::create_directories(program_ / "fonts");
    std::filesystem::copy_file(TestFontPath(),
                               program_ / "fonts" / "DejaVuSans.ttf");
    cast.reset(new Cast(&manager, nullptr));
    CastMember::SetDefaultCast(cast.get());
  }
  void TearDown() override {
    CastMember::SetDefaultCast(nullptr);
    cast.reset();
    TTF_Quit();
    SDL_VideoWrapper::SDL_Quit();
    ConfigFixture::TearDown();
  }
  CastMemberTextImage* Start(const std::string& text) {
    WriteProgramFile("cfg/animations/T/text.cfg", text);
    auto* m = new CastMemberTextImage(u"cfg/animations/T/text.cfg", nullptr, nullptr, nullptr);
    m->StartAnimation(0, false);
    return m;
  }
  void RunTo(uint32_t t) {
    while (now + 5 <= t) {
      now += 5;
      manager.curTime = now;
      cast->Animate(now, false, 0);
      cast->EndAnimationCycle();
    }
  }
  static std::string Rgb(const Color& c) {
    return std::to_string(c.GetR()) + "," + std::to_string(c.GetG()) + "," +
           std::to_string(c.GetB());
  }
  FakeCastManager manager;
  std::unique_ptr<Cast> cast;
  uint32_t now = 0;
};

TEST_F(TextImageScriptTest, InitialSectionAndStateKeysLayTheTextOut) {
  CastMemberTextImage* t = Start(
      "[Init]\nMove=10,20\nText=Hello\nFont=fonts/DejaVuSans.ttf\nFontSize=14\n"
      "FontCol=255,0,0,255\nSpacing=1\nJustify=3\nShadowDist=2,2\n"
      "[State0]\nText=Hello there\nChangeNextState=20\n"
      "[State1]\nFontCol=0,0,255,255\nSpacing=4\nChangeNextState=20\n"
      "[State2]\nFontCol=0,0,255,40\nSpacing=4\nText=\n");
  ASSERT_NE(nullptr, t->GetFont()) << "the script's font is made";
  EXPECT_FALSE(t->HasAnimImage());
  EXPECT_EQ(u"Hello", t->GetText());
  EXPECT_EQ("255,0,0", Rgb(t->GetColor()));
  EXPECT_EQ(1, t->GetSpacing());
  EXPECT_EQ(3, t->GetJustification());
  EXPECT_EQ(2, t->GetShadowPos().x);
  EXPECT_NE(nullptr, t->GetSheet());

  RunTo(5);
  EXPECT_EQ(u"Hello there", t->GetText()) << "State0's text";
  const int wide = t->GetW();
  RunTo(30);
  EXPECT_EQ("0,0,255", Rgb(t->GetColor())) << "State1's colour";
  EXPECT_EQ(4, t->GetSpacing());
  EXPECT_GT(t->GetW(), wide) << "more spacing, a wider text";
  ImageResource* sheet = t->GetSheet();
  RunTo(60);
  EXPECT_EQ(sheet, t->GetSheet()) << "same colour but alpha, same spacing, no text: no layout";
  EXPECT_EQ(u"Hello there", t->GetText());
}

TEST_F(TextImageScriptTest, AScriptWithAnImageIgnoresTheTextKeys) {
  CastMemberTextImage* t = Start("[Init]\nImage=nosuchkey\nMove=0,0\n"
                                 "[State0]\nText=Ignored\nSpacing=6\nFontCol=1,2,3,255\n");
  RunTo(10);
  EXPECT_TRUE(t->HasAnimImage());
  EXPECT_NE(u"Ignored", t->GetText());
  EXPECT_EQ(0, t->GetSpacing());
  EXPECT_EQ("0,0,0", Rgb(t->GetColor()));
}

// A shadow distance beyond what a screen can hold (a fuzzed file's
// "1,2147483647" made the shadow's scaled offset overflow an int) is
// brought within CastMember::kMaxShadowDistance with one error line naming
// the file; the member's area then spans the member and that offset, also
// scaled ten times, through frames.
TEST_F(TextImageScriptTest, AShadowDistanceOutOfRangeIsBoundedWithAnErrorLine) {
  const int limit = CastMember::kMaxShadowDistance;
  ASSERT_EQ(3000, limit);
  const struct {
    const char* dist;
    const char* scale;
    int x, y;
    const char* said;  // "" for no line
  } cases[] = {
      {"1,2147483647", "1", 1, 3000,
       "[Init] ShadowDist 1,2147483647 is out of range (-3000 to 3000 each); 1,3000 is used"},
      {"-2147483648,-3001", "10", -3000, -3000,
       "[Init] ShadowDist -2147483648,-3001 is out of range (-3000 to 3000 each); -3000,-3000 is "
       "used"},
      {"3000,-3000", "10", 3000, -3000, ""},
      {"0,5", "1", 0, 5, ""},  // one offset is enough for a shadow
  };
  int n = 0;
  for (const auto& c : cases) {
    // A file of its own each: the configuration cache keeps a file it has read.
    const std::string file = "cfg/animations/T/shadow" + std::to_string(n++) + ".cfg";
    WriteProgramFile(file, std::string("[Init]\nMove=10,20\nText=Hi\nFont=fonts/DejaVuSans.ttf\n"
                                       "FontSize=14\nShadowDist=") +
                               c.dist + "\nScale=" + c.scale + "\n[State0]\nChangeNextState=20\n");
    std::vector<std::string> said;
    Debug::SetErrorSink([&said](const std::string& line) {
      if (line.find("ShadowDist") != std::string::npos) said.push_back(line);
    });
    auto* t = new CastMemberTextImage(wstr::FromUtf8(file), nullptr, nullptr, nullptr);
    t->StartAnimation(0, false);
    RunTo(now + 40);
    Debug::SetErrorSink(nullptr);
    EXPECT_EQ(c.x, t->GetShadowPos().x) << c.dist;
    EXPECT_EQ(c.y, t->GetShadowPos().y) << c.dist;
    if (*c.said == '\0') {
      EXPECT_EQ(std::vector<std::string>{}, said) << c.dist;
    } else {
      ASSERT_EQ(1u, said.size()) << c.dist;
      EXPECT_NE(std::string::npos, said[0].find(file + ": " + c.said)) << said[0];
    }
    // The area painted: the member and its shadow's offset, scaled.
    const double scale = std::stod(c.scale);
    const Fr::Rectangle& member = t->GetScaledRect();
    const Fr::Rectangle& area = t->GetTotalScreenRect();
    EXPECT_EQ(member.GetW() + static_cast<int>(scale * std::abs(c.x)), area.GetW()) << c.dist;
    EXPECT_EQ(member.GetH() + static_cast<int>(scale * std::abs(c.y)), area.GetH()) << c.dist;
  }
}

// A variant's font: the one registered for its own section, else the one
// registered for "Init", else one made from its own section's keys, else
// from Init's; the text is laid out in it.
TEST_F(TextImageScriptTest, AVariantTakesItsFontFromItsOwnSectionElseFromInit) {
  Font* hud = new Font(u"fonts/DejaVuSans.ttf", 12, 0);
  Font* big = new Font(u"fonts/DejaVuSans.ttf", 30, 0);
  configresources::RegisterFont(hud, u"hud");
  configresources::RegisterFont(big, u"big");
  const std::string made = "Font=fonts/DejaVuSans.ttf\nFontSize=14\nFontStyle=";
  const struct {
    const char* what;
    std::string file;
    Font* registered;  // null: a font made from the keys
    int style;         // of the font made
  } cases[] = {
      {"registered for Init", "[Init]\nText=Hi\nRegisteredFont=hud\n[Init1]\nMove=1,1\n", hud, 0},
      {"registered for Init1 first",
       "[Init]\nText=Hi\nRegisteredFont=hud\n[Init1]\nRegisteredFont=big\n", big, 0},
      {"registered for Init before one made from Init1",
       "[Init]\nText=Hi\nRegisteredFont=hud\n[Init1]\n" + made + "2\n", hud, 0},
      {"made from Init", "[Init]\nText=Hi\n" + made + "1\n[Init1]\nMove=1,1\n", nullptr, 1},
      {"made from Init1 first", "[Init]\nText=Hi\n" + made + "1\n[Init1]\n" + made + "2\n",
       nullptr, 2},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A file of its own each: the configuration cache keeps a file it has read.
    const std::string file = "cfg/animations/T/font" + std::to_string(n++) + ".cfg";
    WriteProgramFile(file, c.file);
    auto* t = new CastMemberTextImage(wstr::FromUtf8(file), nullptr, nullptr, nullptr);
    t->StartAnimation(1, false);
    Font* font = t->GetAnimationFont();
    ASSERT_NE(nullptr, font);
    EXPECT_EQ(font, t->GetFont()) << "the text is laid out in the member's font";
    if (c.registered != nullptr) {
      EXPECT_EQ(c.registered, font);
    } else {
      EXPECT_NE(hud, font);
      EXPECT_NE(big, font);
      EXPECT_EQ(c.style, font->GetStyle());
    }
  }
  // The members go before the fonts they borrow.
  CastMember::SetDefaultCast(nullptr);
  cast.reset();
  configresources::DestroyRegisteredFonts();
}

}  // namespace
