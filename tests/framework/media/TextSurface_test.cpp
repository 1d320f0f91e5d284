// Tests of rendered text: the spacing renderer, alpha scaling, drop shadows and drawing.
#include "framework/media/TextSurface.h"

#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "framework/core/Application.h"
#include "framework/media/Canvas.h"
#include "framework/media/Font.h"
#include "framework/media/TextRender.h"
#include "support/TestFonts.h"

namespace {

// Compares rendered text with a known reference pixel by pixel: SDL_ttf's own blended output for
// the spacing renderer, the unscaled base surface for alpha and drop shadows, and a black canvas
// for drawing. The fixture starts SDL_ttf and opens one font for each test. The tests then call
// the renderer directly or build a TextSurface, and read the results through PixelAt. The
// drop-shadow switch is shared by the whole application, so the fixture turns it on and the test
// that turns it off restores it.
const WString kSans = TestFontPathW();
const WString kMono = TestFontPathW("DejaVuSansMono.ttf");
const WString kSerifItalic = TestFontPathW("DejaVuSerif-Italic.ttf");

struct SurfaceFree {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFree>;

// Reads one 32-bit pixel. The pitch is in bytes, so dividing it by 4 gives the row length in
// pixels: with a pitch of 64, the pixel at x 3, y 2 has index 2 * 16 + 3 = 35. The caller keeps x
// and y in range and locks a surface that needs it.
Uint32 PixelAt(SDL_Surface* s, int x, int y) {
  return static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x];
}

// Count of pixels where the two surfaces differ; -1 when sizes or formats differ.
long Differences(SDL_Surface* a, SDL_Surface* b) {
  // This check comes first because the loops use the bounds of a for both surfaces, and a smaller
  // b would be read past its end. The -1 also fails a test that expects 0.
  if (a->w != b->w || a->h != b->h || a->format->Amask != b->format->Amask) return -1;
  long n = 0;
  for (int y = 0; y < a->h; ++y) {
    for (int x = 0; x < a->w; ++x) n += PixelAt(a, x, y) != PixelAt(b, x, y);
  }
  return n;
}

// Renders the reference with SDL_ttf alone. TTF_RenderUNICODE_Blended reads up to a zero unit, so
// the text is copied and terminated here. The caller owns the surface returned.
SDL_Surface* Stock(TTF_Font* font, const WString& text, SDL_Color c) {
  std::vector<Uint16> units(text.begin(), text.end());
  units.push_back(0);
  return TTF_RenderUNICODE_Blended(font, units.data(), c);
}

class TextSurfaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A failed assertion here keeps the test body from running, but TearDown still runs.
    ASSERT_EQ(0, TTF_Init()) << TTF_GetError();
    sans_.reset(new Font(kSans, 24));
    ASSERT_TRUE(sans_->IsValid());
    // Set for every test, so that none depends on what an earlier one left in this static switch.
    Application::AllowDropShadows(true);
  }
  void TearDown() override {
    // The font has to be closed while SDL_ttf is still running, so it goes before TTF_Quit.
    sans_.reset();
    TTF_Quit();
  }
  std::unique_ptr<Font> sans_;
  SDL_Color white_{255, 255, 255, 0};
};

TEST_F(TextSurfaceTest, SpacingZeroIsTheStockRenderingAndTheCompositionMatchesIt) {
  struct Case {
    WString font;
    int style;
    const char16_t* text;
  } cases[] = {
      {kSans, 0, u"Hello, World"}, {kSans, 0, u"AVATAR To Wy"}, {kMono, 0, u"mono: 0123"},
      {kSerifItalic, 0, u"fjord ffi"}, {kSans, TTF_STYLE_ITALIC, u"Slanted"}, {kSans, 0, u"x"},
  };
  // The cases include kerned pairs such as "AV" and "To", a fixed-width font, an italic face, a
  // slant made by style, and a single character that has no neighbour.
  for (const Case& c : cases) {
    Font font(c.font, 22, c.style);
    ASSERT_TRUE(font.IsValid());
    SurfacePtr stock(Stock(font.GetFont(), c.text, white_));
    SurfacePtr ours(textrender::RenderBlended(font.GetFont(), c.text, white_, 0));
    // Calls the glyph composition directly, at the one spacing where the stock rendering gives the
    // exact answer to compare with.
    SurfacePtr composed(textrender::ComposeBlended(font.GetFont(), c.text, white_, 0));
    ASSERT_TRUE(stock && ours && composed);
    EXPECT_EQ(0, Differences(stock.get(), ours.get()));
    EXPECT_EQ(0, Differences(stock.get(), composed.get()))
        << "glyph composition at spacing 0, text " << wstr::ToUtf8(c.text);
  }
}

TEST_F(TextSurfaceTest, SpacingWidensBetweenCharacters) {
  SDL_Color c{10, 200, 30, 0};
  SurfacePtr plain(textrender::RenderBlended(sans_->GetFont(), u"Hello", c, 0));
  SurfacePtr spaced(textrender::RenderBlended(sans_->GetFont(), u"Hello", c, 3));
  ASSERT_TRUE(plain && spaced);
  EXPECT_EQ(plain->w + 12, spaced->w) << "five characters, four gaps of 3";
  EXPECT_EQ(plain->h, spaced->h);
  EXPECT_EQ(plain->format->Amask, spaced->format->Amask);
  EXPECT_EQ(plain->format->Rmask, spaced->format->Rmask);
  // The font's measured line width must agree with the width rendered at spacing 0.
  EXPECT_EQ(sans_->LineDim(u"Hello").GetW(), plain->w);

  // The first glyph stays where it was: column by column equal up to the first gap.
  const int h = plain->h;
  long covered = 0;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < spaced->w; ++x) covered += (PixelAt(spaced.get(), x, y) >> 24) > 0;
    EXPECT_EQ(PixelAt(plain.get(), 0, y), PixelAt(spaced.get(), 0, y));
  }
  // Without this, a fully transparent result of the right size would pass.
  EXPECT_GT(covered, 0);
  SurfacePtr negative(textrender::RenderBlended(sans_->GetFont(), u"Hello", c, -1));
  ASSERT_TRUE(negative);
  // A negative spacing narrows the four gaps by 1 each and adds nothing after the last character.
  EXPECT_EQ(plain->w - 4, negative->w);
  EXPECT_EQ(nullptr, textrender::RenderBlended(nullptr, u"Hello", c, 0));
  EXPECT_EQ(nullptr, textrender::RenderBlended(sans_->GetFont(), u"", c, 2));
}

TEST_F(TextSurfaceTest, EmptyTextAndNoFontGiveAnEmptySurface) {
  // The first pass has a font but empty text, the second has text but no font. Either one alone
  // must leave the surface empty, and the calls below must cope with that.
  for (Font* font : {sans_.get(), static_cast<Font*>(nullptr)}) {
    TextSurface empty(font ? u"" : u"text", font, Color(255, 255, 255), 255, 0);
    EXPECT_EQ(nullptr, empty.GetSurface());
    EXPECT_EQ(0, empty.GetW());
    EXPECT_EQ(0, empty.GetH());
    empty.SetAlpha(10);
    EXPECT_EQ(nullptr, empty.CreateDropShadow(Color(0, 0, 0), 100));
    Canvas canvas(20, 20, Canvas::PerPixelFormat());
    EXPECT_FALSE(empty.Blit(&canvas, 0, 0));
  }
}

TEST_F(TextSurfaceTest, AlphaScalesFromTheBaseAndRestoresExactly) {
  // Spacing 2 sends the text through the spaced rendering, so alpha is tested on that too.
  TextSurface full(u"Fade", sans_.get(), Color(200, 100, 50), 255, 2);
  ASSERT_NE(nullptr, full.GetSurface());
  EXPECT_EQ(full.GetSurface()->w, full.GetW());
  EXPECT_EQ(full.SrcRect().GetW(), full.DstRect().GetW());
  SDL_Surface* base = full.GetBaseSurface();
  EXPECT_EQ(0, Differences(base, full.GetSurface())) << "alpha 255 runs no pass";

  TextSurface half(u"Fade", sans_.get(), Color(200, 100, 50), 128, 2);
  SDL_Surface* w = half.GetSurface();
  SDL_Surface* b = half.GetBaseSurface();
  long opaque = 0;
  for (int y = 0; y < w->h; ++y) {
    for (int x = 0; x < w->w; ++x) {
      const Uint32 g = PixelAt(b, x, y) >> 24;
      // Where the base is transparent there is no coverage to scale, and the colour is not
      // compared.
      if (g == 0) continue;
      // The product is divided in whole numbers and rounds down: a base alpha of 100 gives 128 *
      // 100 / 255 = 50, and 255 gives exactly 128.
      ASSERT_EQ(128 * g / 255, PixelAt(w, x, y) >> 24) << "at " << x << "," << y;
      ASSERT_EQ(PixelAt(b, x, y) & 0xFFFFFF, PixelAt(w, x, y) & 0xFFFFFF);
      opaque += g == 255;
    }
  }
  EXPECT_GT(opaque, 0) << "some pixels were fully opaque and became 128";

  // Going to 0 and back shows that each change starts from the base. Scaling the already scaled
  // pixels could not bring anything back from 0.
  full.SetAlpha(0);
  for (int y = 0; y < base->h; ++y) {
    for (int x = 0; x < base->w; ++x) ASSERT_EQ(0u, PixelAt(full.GetSurface(), x, y) >> 24);
  }
  full.SetAlpha(255);
  EXPECT_EQ(0, Differences(base, full.GetSurface()));
}

TEST_F(TextSurfaceTest, DropShadowIsTheSilhouetteAndFollowsTheAlpha) {
  TextSurface text(u"Shade", sans_.get(), Color(255, 255, 255), 255, 0);
  SDL_Surface* shadow = text.CreateDropShadow(Color(0, 0, 255), 200);
  ASSERT_NE(nullptr, shadow);
  EXPECT_EQ(shadow, text.GetDropShadow());
  EXPECT_EQ(200, text.GetDropShadowAlpha());
  ASSERT_EQ(0, SDL_LockSurface(shadow));
  SDL_Surface* base = text.GetBaseSurface();
  const Uint32 clear = SDL_MapRGBA(shadow->format, 255, 255, 255, 0);
  // The alpha is put into the top byte by hand, which matches the shift by 24 used when it is read
  // back.
  const Uint32 shade = SDL_MapRGBA(shadow->format, 0, 0, 255, 0) | (200u << 24);
  for (int y = 0; y < base->h; ++y) {
    for (int x = 0; x < base->w; ++x) {
      // Any coverage at all gives the full shade, so a soft edge pixel of the glyph is as strong
      // in the shadow as its middle.
      ASSERT_EQ((PixelAt(base, x, y) >> 24) ? shade : clear, PixelAt(shadow, x, y));
    }
  }
  SDL_UnlockSurface(shadow);

  text.SetAlpha(128);
  ASSERT_EQ(0, SDL_LockSurface(shadow));
  for (int y = 0; y < base->h; ++y) {
    for (int x = 0; x < base->w; ++x) {
      if (PixelAt(base, x, y) >> 24) {
        // The text's alpha scales the shadow's own: 128 * 200 / 255 = 100. The same surface
        // pointer is read again, so the shadow must be changed in place.
        ASSERT_EQ(Uint32(128 * 200 / 255), PixelAt(shadow, x, y) >> 24);
      }
    }
  }
  SDL_UnlockSurface(shadow);

  Application::AllowDropShadows(false);
  // With shadows switched off, a request makes none and also drops the earlier one, so the shadow
  // pointer must not be used from here on.
  EXPECT_EQ(nullptr, text.CreateDropShadow(Color(0, 0, 0), 100));
  EXPECT_EQ(nullptr, text.GetDropShadow()) << "the earlier shadow is gone";
  Application::AllowDropShadows(true);
}

TEST_F(TextSurfaceTest, BlitDrawsAtTheOffsetAndKeepsTheDestination) {
  TextSurface text(u"I", sans_.get(), Color(255, 0, 0), 255, 0);
  ASSERT_NE(nullptr, text.GetSurface());
  Canvas canvas(100, 60, Canvas::PerPixelFormat());
  ASSERT_NE(nullptr, canvas.GetSurface());
  // Opaque black leaves the text as the only source of red.
  SDL_FillRect(canvas.GetSurface(), nullptr, SDL_MapRGBA(canvas.GetSurface()->format, 0, 0, 0, 255));
  EXPECT_TRUE(text.Blit(&canvas, 40, 10));
  // The offset given to Blit applies to that call alone and must not be stored in the surface's
  // own rectangle.
  EXPECT_EQ(0, text.DstRect().GetX());
  EXPECT_EQ(0, text.DstRect().GetY());
  // Something red landed inside the moved rectangle and nothing left of it.
  SDL_Surface* s = canvas.GetSurface();
  ASSERT_EQ(0, SDL_LockSurface(s));
  long red = 0, outside = 0;
  for (int y = 0; y < s->h; ++y) {
    for (int x = 0; x < s->w; ++x) {
      Uint8 r, g, b, a;
      SDL_GetRGBA(PixelAt(s, x, y), s->format, &r, &g, &b, &a);
      const bool inside = x >= 40 && x < 40 + text.GetW() && y >= 10 && y < 10 + text.GetH();
      // The threshold passes over faint edge pixels: on black, full red needs about 40 percent
      // coverage to get above 100.
      if (r > 100) {
        if (inside) ++red;
        else ++outside;
      }
    }
  }
  SDL_UnlockSurface(s);
  EXPECT_GT(red, 0);
  EXPECT_EQ(0, outside);
}

}  // namespace
