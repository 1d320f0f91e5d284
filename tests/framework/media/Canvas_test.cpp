// Tests of the canvas: dirty rectangles, raw blits, key and alpha, shadows, zoom, frame copies and pixels.
#include "framework/media/Canvas.h"

#include "framework/core/Application.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/Rand15.h"
#include "framework/core/SDL_VideoWrapper.h"

namespace {

SDL_Surface* Make32(int w, int h, Uint32 r = 0xFF0000, Uint32 g = 0xFF00, Uint32 b = 0xFF,
                    Uint32 a = 0) {
  return SDL_CreateRGBSurface(0, w, h, 32, r, g, b, a);
}

Uint32 Raw(SDL_Surface* s, int x, int y) {
  return *reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4);
}

void SetRaw(SDL_Surface* s, int x, int y, Uint32 v) {
  *reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4) = v;
}

class CanvasTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0);
    Fr::Rectangle::SetScreenWH(800, 600);
    Application::AllowDropShadows(true);
  }
  void TearDown() override { SDL_VideoWrapper::SDL_Quit(); }
};

}  // namespace

TEST_F(CanvasTest, DirtyRectanglesMergeIntoTheLastOneOnlyWhenTheyTouch) {
  Canvas c(800, 600, Canvas::PerPixelFormat());
  EXPECT_TRUE(c.AddDirtyRect(10, 10, 10, 10));
  EXPECT_TRUE(c.AddDirtyRect(100, 100, 10, 10));
  // Overlaps only the first entry: appended.
  EXPECT_TRUE(c.AddDirtyRect(15, 15, 10, 10));
  ASSERT_EQ(c.DirtyRectCount(), 3);
  // Shares an edge with the last entry: merged into it, and refused.
  EXPECT_FALSE(c.AddDirtyRect(25, 15, 5, 5));
  ASSERT_EQ(c.DirtyRectCount(), 3);
  EXPECT_EQ(c.GetDirtyRects().back(), Fr::Rectangle(15, 15, 15, 10));

  // Cut at the canvas edges.
  EXPECT_TRUE(c.AddDirtyRect(-5, 500, 20, 200));
  EXPECT_EQ(c.GetDirtyRects().back(), Fr::Rectangle(0, 500, 15, 100));
}

TEST_F(CanvasTest, DirtyRectanglesOutsideAreRefusedUnlessForcedOrAllowed) {
  Canvas c(1000, 1000, Canvas::PerPixelFormat());
  struct Case {
    int x, y, w, h;
    bool force, allow, accepted;
  } cases[] = {
      {-30, 10, 20, 20, false, false, false},  // left of the canvas: nothing left
      {10, -30, 20, 20, true, false, false},   // above, even when forced
      {850, 10, 20, 20, false, false, false},  // off the application screen
      {850, 10, 20, 20, true, false, true},    // forced
      {850, 700, 20, 20, false, true, true},   // off-screen rectangles allowed
      {10, 10, 0, 5, true, false, false},      // empty
  };
  for (const Case& k : cases) {
    c.ClearDirtyRects();
    c.EnableOffscreenDirtyRects(k.allow);
    const bool kept = c.AddDirtyRect(Fr::Rectangle(k.x, k.y, k.w, k.h), k.force);
    EXPECT_EQ(kept, k.accepted) << k.x << "," << k.y << " force " << k.force << " allow "
                                << k.allow;
  }
}

// A frame's list taken in one pass lists what one AddDirtyRect per area on
// the screen lists: the same refusals, cuts and merges into the last entry,
// in the same order, with off-screen areas allowed or not.
TEST_F(CanvasTest, OnScreenAreasTakenInOnePassListWhatOneCallPerAreaLists) {
  const std::vector<Fr::Rectangle> areas = {
      {10, 10, 10, 10},   {15, 15, 10, 10},                   // appended
      {25, 15, 5, 5},                                         // merged into the last
      {-5, 500, 20, 200},                                     // cut
      {850, 10, 20, 20},  {10, -30, 20, 20}, {10, 10, 0, 5},  // off the screen, above, empty
      {0, 590, 20, 20},   {19, 600, 5, 5},                    // the last row, below it
      {300, 300, 4, 4}};
  auto text = [](const std::vector<Fr::Rectangle>& list) {
    std::string s;
    for (const Fr::Rectangle& r : list)
      s += std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.w) + "x" +
           std::to_string(r.h) + "; ";
    return s;
  };
  for (const bool allow : {false, true}) {
    Canvas each(1000, 1000, Canvas::PerPixelFormat()), once(1000, 1000, Canvas::PerPixelFormat());
    each.EnableOffscreenDirtyRects(allow);
    once.EnableOffscreenDirtyRects(allow);
    for (const Fr::Rectangle& r : areas)
      if (r.OnScreen()) each.AddDirtyRect(r, false);
    once.AddOnScreenDirtyRects(areas);
    EXPECT_EQ(text(each.GetDirtyRects()), text(once.GetDirtyRects()))
        << "off-screen allowed " << allow;
  }
}

// A canvas narrower than the screen (a scene's): an area across its right
// edge lies on the screen and is listed cut at the edge, by either way of
// listing. Painted through the list as a background is (the canvas clipped
// to each area, the picture copied row by row), the area reaches the last
// column; the canvas's rows lie in a wider buffer whose bytes right of the
// edge stay as they were.
TEST_F(CanvasTest, AnAreaAcrossTheRightEdgeIsCutThereAndPaintedUpToIt) {
  constexpr int kW = 64, kH = 48, kRow = 72;  // pixels of a row of the buffer
  constexpr Uint32 kOld = 0x101010, kGuard = 0xABCDEF, kNew = 0x0000FF;
  SDL_Surface* picture = Make32(kW, kH);
  SDL_FillRect(picture, nullptr, kNew);
  struct Case {
    Fr::Rectangle area, listed;
  } cases[] = {
      {{60, 10, 20, 6}, {60, 10, 4, 6}},   // across the right edge
      {{63, 40, 10, 20}, {63, 40, 1, 8}},  // the last column, across the corner
      {{-4, 0, 100, 2}, {0, 0, 64, 2}},    // across both side edges
  };
  for (const Case& k : cases) {
    for (const bool onePass : {false, true}) {
      SCOPED_TRACE(testing::Message() << k.area.x << "," << k.area.y << " " << k.area.w << "x"
                                      << k.area.h << (onePass ? ", in one pass" : ""));
      std::vector<Uint32> buffer(static_cast<size_t>(kRow) * kH, kGuard);
      for (int y = 0; y < kH; ++y)
        std::fill_n(buffer.begin() + static_cast<std::ptrdiff_t>(y) * kRow, kW, kOld);
      Canvas c(SDL_CreateRGBSurfaceFrom(buffer.data(), kW, kH, 32, kRow * 4, 0xFF0000, 0xFF00,
                                        0xFF, 0));
      if (onePass) {
        c.AddOnScreenDirtyRects({k.area});
      } else {
        c.AddDirtyRect(k.area, false);
      }
      ASSERT_EQ(1, c.DirtyRectCount());
      const Fr::Rectangle listed = c.GetDirtyRects().front();
      EXPECT_EQ(k.listed, listed) << listed.x << "," << listed.y << " " << listed.w << "x"
                                  << listed.h;
      for (const Fr::Rectangle& r : c.GetDirtyRects()) {
        c.SetClipRect(r);
        Canvas::RawBlitClipped(c.GetSurface(), 0, 0, picture, 0, 0, kW, kH);
      }
      c.SetClipRect(nullptr);
      int wrong = 0;
      for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kRow; ++x) {
          const bool inside = x >= k.listed.x && x < k.listed.x + k.listed.w &&
                              y >= k.listed.y && y < k.listed.y + k.listed.h;
          const Uint32 want = x >= kW ? kGuard : inside ? kNew : kOld;
          const Uint32 got = buffer[static_cast<size_t>(y) * kRow + x];
          if (got != want && wrong++ < 3)
            ADD_FAILURE() << "pixel " << x << "," << y << ": " << std::hex << got << ", not " << want;
        }
      }
    }
  }
  SDL_FreeSurface(picture);
}

TEST_F(CanvasTest, WholeSurfaceDirtyEntryUpdatesTheWholeSurfaceAndEndsTheWalk) {
  SDL_VideoWrapper::SetHostMode(true);
  SDL_Surface* screen = SDL_VideoWrapper::SDL_SetVideoModeWrapper(false, 100, 80, 32, 0);
  ASSERT_NE(screen, nullptr);
  {
    Canvas c(screen);
    c.AddDirtyRect(1, 1, 5, 5);
    c.GetDirtyRects().push_back(Fr::Rectangle());  // (0, 0, 0, 0): the whole surface
    c.GetDirtyRects().push_back(Fr::Rectangle(50, 50, 5, 5));
    SDL_VideoWrapper::GetUpdateCount(true);
    c.UpdateRects();
    EXPECT_EQ(SDL_VideoWrapper::GetUpdateCount(false), 2u) << "one rectangle, then the whole surface";
    EXPECT_EQ(c.DirtyRectCount(), 0);
  }
  EXPECT_EQ(SDL_VideoWrapper::SDL_GetVideoSurface(), nullptr);
  SDL_VideoWrapper::SetHostMode(false);
}

TEST_F(CanvasTest, RawBlitClipsAtTheClipRectanglesOwnEdges) {
  SDL_Surface* dst = Make32(20, 20);
  SDL_Surface* src = Make32(10, 10);
  SDL_FillRect(dst, nullptr, 0);
  SDL_FillRect(src, nullptr, 0x123456);
  SDL_Rect clip{5, 5, 6, 6};  // right edge 11, bottom edge 11
  SDL_SetClipRect(dst, &clip);
  ASSERT_TRUE(Canvas::RawBlitClipped(dst, 2, 3, src, 0, 0, 10, 10));
  EXPECT_EQ(Raw(dst, 4, 5), 0u) << "left of the clip";
  EXPECT_EQ(Raw(dst, 5, 5), 0x123456u);
  EXPECT_EQ(Raw(dst, 10, 10), 0x123456u);
  EXPECT_EQ(Raw(dst, 11, 10), 0u) << "right of the clip rectangle's own edge";
  EXPECT_EQ(Raw(dst, 10, 11), 0u) << "below the clip rectangle's own edge";
  // Wholly outside the clip, or out of the source: nothing drawn.
  EXPECT_FALSE(Canvas::RawBlitClipped(dst, 12, 12, src, 0, 0, 5, 5));
  SDL_SetClipRect(dst, nullptr);
  EXPECT_FALSE(Canvas::RawBlitClipped(dst, 0, 0, src, 8, 8, 5, 5));
  SDL_FreeSurface(src);
  SDL_FreeSurface(dst);
}

// The row copy of an opaque picture gives what SDL's own blit gives, pixel
// for pixel, wherever the part and the place lie: inside, across each edge
// of the source and of the destination's clip, and wholly outside.
TEST_F(CanvasTest, CopyOfAPictureOfTheSameFormatIsWhatSdlsBlitPaints) {
  struct Case {
    const char* what;
    SDL_Rect part;
    int x, y;
    SDL_Rect clip;  // w 0: no clip
  };
  const Case cases[] = {
      {"inside", {2, 3, 5, 4}, 6, 7, {0, 0, 0, 0}},
      {"the part across the source's left and top", {-3, -2, 8, 6}, 4, 4, {0, 0, 0, 0}},
      {"the part across the source's right and bottom", {8, 9, 10, 10}, 1, 1, {0, 0, 0, 0}},
      {"the place across the destination's left and top", {0, 0, 10, 10}, -4, -6, {0, 0, 0, 0}},
      {"the place across the destination's right and bottom", {0, 0, 12, 12}, 17, 15, {0, 0, 0, 0}},
      {"cut by the clip", {0, 0, 12, 12}, 3, 3, {5, 6, 4, 3}},
      {"outside the clip", {0, 0, 4, 4}, 0, 0, {10, 10, 5, 5}},
      {"outside the source", {12, 0, 4, 4}, 0, 0, {0, 0, 0, 0}},
  };
  SDL_Surface* src = Make32(12, 14);
  for (int y = 0; y < src->h; ++y)
    for (int x = 0; x < src->w; ++x) SetRaw(src, x, y, 0x010203u * static_cast<Uint32>(x + 16 * y + 1));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SDL_Surface* mine = Make32(20, 18);
    SDL_Surface* sdl = Make32(20, 18);
    for (SDL_Surface* d : {mine, sdl}) {
      SDL_FillRect(d, nullptr, 0x777777);
      SDL_Rect clip = c.clip;
      SDL_SetClipRect(d, c.clip.w > 0 ? &clip : nullptr);
    }
    ASSERT_TRUE(Canvas::CopySameFormat(src, c.part, mine, c.x, c.y));
    SDL_Rect part = c.part;
    SDL_Rect place{static_cast<Sint16>(c.x), static_cast<Sint16>(c.y), 0, 0};
    SDL_BlitSurface(src, &part, sdl, &place);
    for (int y = 0; y < mine->h; ++y)
      for (int x = 0; x < mine->w; ++x)
        ASSERT_EQ(Raw(sdl, x, y), Raw(mine, x, y)) << "at " << x << "," << y;
    SDL_FreeSurface(mine);
    SDL_FreeSurface(sdl);
  }
  SDL_FreeSurface(src);
}

// What SDL would key, blend or convert is left to SDL: nothing is copied.
TEST_F(CanvasTest, CopyRefusesAPictureThatKeysBlendsOrHasAnotherFormat) {
  SDL_Surface* dst = Make32(8, 8);
  SDL_FillRect(dst, nullptr, 0x777777);
  const SDL_Rect part{0, 0, 8, 8};
  SDL_Surface* keyed = Make32(8, 8);
  SDL_SetColorKey(keyed, SDL_SRCCOLORKEY, 0);
  SDL_Surface* blending = Make32(8, 8);
  SDL_SetAlpha(blending, SDL_SRCALPHA, 128);
  SDL_Surface* bgr = Make32(8, 8, 0xFF, 0xFF00, 0xFF0000);
  SDL_Surface* withAlpha = Make32(8, 8, 0xFF0000, 0xFF00, 0xFF, 0xFF000000);
  SDL_SetAlpha(withAlpha, 0, 255);
  SDL_Surface* narrow = SDL_CreateRGBSurface(0, 8, 8, 16, 0xF800, 0x7E0, 0x1F, 0);
  for (SDL_Surface* s : {keyed, blending, bgr, withAlpha, narrow}) {
    SDL_FillRect(s, nullptr, 0);
    EXPECT_FALSE(Canvas::CopySameFormat(s, part, dst, 0, 0)) << s->format->BitsPerPixel << " bits, flags " << s->flags;
    SDL_FreeSurface(s);
  }
  EXPECT_EQ(0x777777u, Raw(dst, 3, 3)) << "nothing was copied";
  SDL_FreeSurface(dst);
}

TEST_F(CanvasTest, RawBlitSwapsRedAndBlueBetweenRgbAndBgrOnly) {
  SDL_Surface* rgb = Make32(2, 1);
  SDL_Surface* bgr = Make32(2, 1, 0xFF, 0xFF00, 0xFF0000);
  // Same colour masks, an alpha mask on one side: another 32-bit difference.
  SDL_Surface* odd = Make32(2, 1, 0xFF0000, 0xFF00, 0xFF, 0xFF000000);
  ASSERT_EQ(bgr->format->Rmask, 0xFFu);
  ASSERT_EQ(odd->format->Amask, 0xFF000000u);
  SetRaw(rgb, 0, 0, 0x00112233);
  SetRaw(rgb, 1, 0, 0x00AABBCC);
  ASSERT_TRUE(Canvas::RawBlitClipped(bgr, 0, 0, rgb, 0, 0, 2, 1));
  EXPECT_EQ(Raw(bgr, 0, 0), 0x00332211u);
  EXPECT_EQ(Raw(bgr, 1, 0), 0x00CCBBAAu);
  ASSERT_TRUE(Canvas::RawBlitClipped(odd, 0, 0, rgb, 0, 0, 2, 1));
  EXPECT_EQ(Raw(odd, 0, 0), 0x00112233u) << "other 32-bit differences copy bytes unchanged";
  SDL_FreeSurface(odd);
  SDL_FreeSurface(bgr);
  SDL_FreeSurface(rgb);
}

TEST_F(CanvasTest, RawBlitFromNarrowPixelsFillsARandomColour) {
  for (int bpp : {16, 24}) {
    SDL_Surface* src = SDL_CreateRGBSurface(0, 4, 4, bpp, 0, 0, 0, 0);
    SDL_Surface* dst = Make32(8, 8);
    SDL_FillRect(dst, nullptr, 0);
    rand15::Seed(7);
    Uint32 expected = static_cast<Uint32>(rand15::Next());
    expected *= static_cast<Uint32>(rand15::Next());
    rand15::Seed(7);
    ASSERT_TRUE(Canvas::RawBlitClipped(dst, 2, 2, src, 0, 0, 4, 4));
    EXPECT_EQ(Raw(dst, 2, 2), expected) << bpp;
    EXPECT_EQ(Raw(dst, 5, 5), expected) << bpp;
    EXPECT_EQ(Raw(dst, 6, 6), 0u) << bpp;
    SDL_FreeSurface(dst);
    SDL_FreeSurface(src);
  }
}

TEST_F(CanvasTest, ColourKeyIsRememberedUntilCleared) {
  Canvas c(4, 4, nullptr);
  Color magenta(255, 0, 255);
  EXPECT_FALSE(c.HasColorKey());
  ASSERT_TRUE(c.SetColorKey(magenta));
  EXPECT_TRUE(c.HasColorKey());
  EXPECT_EQ(c.GetColorKey(), Color(255, 0, 255, 255));
  ASSERT_TRUE(c.ClearColorKey());
  EXPECT_FALSE(c.HasColorKey());
  EXPECT_EQ(c.GetColorKey(), Color(0, 0, 0, 255)) << "read from the surface format, not remembered";

  Color corner(10, 20, 30);
  c.SetPixel(0, 0, corner);
  ASSERT_TRUE(c.UseTransparency(true));
  EXPECT_EQ(c.GetSurface()->format->colorkey, SDL_MapRGB(c.GetSurface()->format, 10, 20, 30));
  c.SetAlpha(100);
  EXPECT_EQ(c.GetAlpha(), 100);
  EXPECT_TRUE(c.GetSurface()->flags & SDL_SRCALPHA);
  EXPECT_EQ(c.GetSurface()->format->alpha, 100);
}

// Full alpha on a picture without an alpha channel or RLE leaves it a plain
// copy (no SDL_SRCALPHA); below full alpha, with an alpha channel or with
// RLE it blends as SDL's alpha flag says. The pixels blitted are the same.
TEST_F(CanvasTest, FullAlphaLeavesAnOpaquePictureAPlainCopy) {
  struct Case {
    const char* name;
    Uint32 amask;
    bool rle;
    int alpha;
    bool blends;
    int red;  // of 200 over black
  };
  const Case cases[] = {
      {"opaque at 255", 0, false, 255, false, 200},
      {"opaque at 128", 0, false, 128, true, 100},
      {"alpha channel at 255", 0xFF000000u, false, 255, true, 200},
      {"opaque with RLE at 255", 0, true, 255, true, 200},
  };
  for (const Case& c : cases) {
    Canvas picture(Make32(4, 4, 0xFF0000, 0xFF00, 0xFF, c.amask));
    SDL_Surface* s = picture.GetSurface();
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 200, 100, 50, 255));
    if (c.rle) SDL_SetAlpha(s, SDL_SRCALPHA | SDL_RLEACCEL, 255);
    // sdl12-compat takes no RLE: there that picture is a plain copy too.
    const bool blends = c.rle ? (s->flags & SDL_RLEACCELOK) != 0 : c.blends;
    picture.SetAlpha(c.alpha);
    EXPECT_EQ(c.alpha, picture.GetAlpha()) << c.name;
    EXPECT_EQ(blends, (s->flags & SDL_SRCALPHA) != 0) << c.name;
    SDL_Surface* target = Make32(4, 4);
    SDL_FillRect(target, nullptr, 0);
    SDL_BlitSurface(s, nullptr, target, nullptr);
    EXPECT_NEAR(c.red, static_cast<int>((Raw(target, 1, 1) >> 16) & 0xFF), 2) << c.name;
    SDL_FreeSurface(target);
  }
  // From half alpha back to full: a plain copy again.
  Canvas picture(Make32(4, 4));
  picture.SetAlpha(128);
  ASSERT_TRUE(picture.GetSurface()->flags & SDL_SRCALPHA);
  picture.SetAlpha(255);
  EXPECT_FALSE(picture.GetSurface()->flags & SDL_SRCALPHA);
  EXPECT_EQ(255, picture.GetSurface()->format->alpha);
}

TEST_F(CanvasTest, ColourKeyMatchesPixelsWhoseUnusedByteIsSet) {
  // Converters fill the unused byte of a 32-bit surface without alpha with
  // 0 or with 255; the key must skip the key pixels either way.
  for (const Uint32 unused : {0x00000000u, 0xFF000000u}) {
    Canvas picture(Make32(4, 4));
    SDL_Surface* s = picture.GetSurface();
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x) SetRaw(s, x, y, unused | (x == 2 && y == 2 ? 0xFFFFFF : 0xFF00FF));
    ASSERT_TRUE(picture.UseTransparency(true));
    Color magenta(255, 0, 255);
    Canvas second(Make32(4, 4));
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x) SetRaw(second.GetSurface(), x, y, unused | 0xFF00FF);
    ASSERT_TRUE(second.SetColorKey(magenta));
    for (Canvas* c : {&picture, &second}) {
      SDL_Surface* target = Make32(4, 4);
      SDL_FillRect(target, nullptr, 0x0000FF);
      SDL_BlitSurface(c->GetSurface(), nullptr, target, nullptr);
      EXPECT_EQ(0x0000FFu, Raw(target, 0, 0) & 0xFFFFFF)
          << "unused byte " << std::hex << unused << (c == &picture ? " (corner)" : " (colour)");
      SDL_FreeSurface(target);
    }
    EXPECT_EQ(Color(255, 0, 255, 255), picture.GetColorKey());
  }
}

TEST_F(CanvasTest, PixelAccessOutsideTheSurfaceIsHarmless) {
  Canvas c(3, 3, Canvas::PerPixelFormat());
  Color red(255, 0, 0, 200);
  c.SetPixel(1, 2, red);
  EXPECT_EQ(c.GetPixel(1, 2), red);
  c.SetPixel(3, 0, red);
  c.SetPixel(-1, 0, red);
  EXPECT_EQ(c.GetPixel(3, 0), Color(0, 0, 0, 0));
  EXPECT_EQ(c.GetPixel(0, -7), Color(0, 0, 0, 0));
}

TEST_F(CanvasTest, DrawRectOutlinesAndSkipsPixelsOutside) {
  Canvas c(6, 6, Canvas::PerPixelFormat());
  c.Clear(Color(0, 0, 0));
  Color w(255, 255, 255, 255);
  ASSERT_TRUE(c.DrawRect(Fr::Rectangle(2, 2, 6, 3), w));
  EXPECT_EQ(c.GetPixel(2, 2), w);
  EXPECT_EQ(c.GetPixel(5, 2), w) << "top row to the edge";
  EXPECT_EQ(c.GetPixel(2, 3), w) << "left edge";
  EXPECT_NE(c.GetPixel(3, 3), w) << "inside stays";
  EXPECT_EQ(c.GetPixel(4, 4), w) << "bottom row";
}

TEST_F(CanvasTest, ShadowOfAColourKeyedImage) {
  SDL_Surface* s = Make32(3, 1);
  SetRaw(s, 0, 0, 0x00FF00FF);  // key colour at (0, 0)
  SetRaw(s, 1, 0, 0x00123456);
  SetRaw(s, 2, 0, 0x00FF00FF);
  Canvas c(s);
  Color black(0, 0, 0);
  SDL_Surface* shadow = c.CreateDropShadow(black, 128);
  ASSERT_NE(shadow, nullptr);
  EXPECT_EQ(black.GetA(), 128) << "the colour argument takes the alpha";
  EXPECT_EQ(Raw(shadow, 0, 0), 0u);
  EXPECT_EQ(Raw(shadow, 1, 0), 128u << 24);
  EXPECT_EQ(Raw(shadow, 2, 0), 0u);
  EXPECT_EQ(c.GetDropShadowAlpha(), 128);
}

TEST_F(CanvasTest, ShadowOfAPerPixelImageFollowsItsAlpha) {
  SDL_Surface* s = Make32(2, 1, 0xFF0000, 0xFF00, 0xFF, 0xFF000000);
  SetRaw(s, 0, 0, 0xFF112233);
  SetRaw(s, 1, 0, 0x80112233);
  Canvas c(s);
  Color blue(0, 0, 255);
  SDL_Surface* shadow = c.CreateDropShadow(blue, 100);
  ASSERT_NE(shadow, nullptr);
  EXPECT_EQ(Raw(shadow, 0, 0), (100u << 24) | 0xFF);
  EXPECT_EQ(Raw(shadow, 1, 0), ((100u * 0x80 / 255) << 24) | 0xFF);
}

TEST_F(CanvasTest, NoShadowWhileShadowsAreOff) {
  Canvas c(4, 4, Canvas::PerPixelFormat());
  Color black(0, 0, 0);
  ASSERT_NE(c.CreateDropShadow(black, 50), nullptr);
  Application::AllowDropShadows(false);
  EXPECT_EQ(c.CreateDropShadow(black, 50), nullptr);
  EXPECT_EQ(c.GetDropShadow(), nullptr) << "the old shadow is gone";
  Application::AllowDropShadows(true);
}

// Zoom and rotation keep the picture: a canvas red on its left half and blue
// on its right comes out stretched, and turned a quarter counter-clockwise
// with its left half at the bottom.
TEST_F(CanvasTest, ZoomAndRotation) {
  Canvas c(10, 6, Canvas::PerPixelFormat());
  c.FillRect(Fr::Rectangle(0, 0, 5, 6), Color(255, 0, 0, 255));
  c.FillRect(Fr::Rectangle(5, 0, 5, 6), Color(0, 0, 255, 255));
  auto colour = [](SDL_Surface* z, int x, int y) {
    const Color p = Canvas::GetPixel(z, x, y);
    return p.GetR() > 200 && p.GetB() < 50 ? 'r' : (p.GetB() > 200 && p.GetR() < 50 ? 'b' : '?');
  };
  struct Case {
    float angle, zx, zy;
    int w, h;
    // Two points and the colour each must have.
    int x1, y1;
    char c1;
    int x2, y2;
    char c2;
  } cases[] = {
      {0, 2, 2, 20, 12, 4, 6, 'r', 15, 6, 'b'},    // equal zooms: rotozoom, even at angle 0
      {0, 2, 1, 20, 6, 8, 3, 'r', 11, 3, 'b'},     // angle 0: zoom
      {0, 1, 3, 10, 18, 2, 16, 'r', 7, 1, 'b'},
      {90, 2, 1, 6, 20, 3, 16, 'r', 3, 3, 'b'},    // zoom, then a quarter turn
  };
  for (const Case& k : cases) {
    SDL_Surface* z = c.SuperZoomSurface(k.angle, k.zx, k.zy, false);
    ASSERT_NE(z, nullptr);
    const std::string what = std::to_string(k.angle) + " " + std::to_string(k.zx) + " " +
                             std::to_string(k.zy);
    EXPECT_NEAR(z->w, k.w, 2) << what;
    EXPECT_NEAR(z->h, k.h, 2) << what;
    EXPECT_EQ(k.c1, colour(z, k.x1, k.y1)) << what << " at " << k.x1 << "," << k.y1;
    EXPECT_EQ(k.c2, colour(z, k.x2, k.y2)) << what << " at " << k.x2 << "," << k.y2;
    // Decoding a run-length encoded copy for locking fills the clip
    // rectangle, so it must not reach past the pixels.
    EXPECT_EQ(z->w, z->clip_rect.w) << what;
    EXPECT_EQ(z->h, z->clip_rect.h) << what;
    SDL_FreeSurface(z);
  }
  EXPECT_EQ(c.GetW(), 10) << "the canvas is unchanged";
  EXPECT_EQ('r', colour(c.GetSurface(), 0, 0));
}

namespace {

// A canvas of 8 x 6 in the format, each column its own colour, at the alpha.
std::unique_ptr<Canvas> Columns(SDL_PixelFormat* format, Uint8 alpha) {
  auto c = std::make_unique<Canvas>(8, 6, format);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 8; ++x) {
      Color v(static_cast<Uint8>(30 * x + 7), 90, 200, alpha);
      c->SetPixel(x, y, v);
    }
  return c;
}

// The picture blitted onto a white canvas of its size in the format; null
// when the blit fails.
std::unique_ptr<Canvas> OverWhite(SDL_Surface* picture, SDL_PixelFormat* format) {
  auto target = std::make_unique<Canvas>(picture->w, picture->h, format);
  target->Clear(Color(250, 250, 250, 255));
  SDL_Rect dst{0, 0, 0, 0};
  if (SDL_UpperBlit(picture, nullptr, target->GetSurface(), &dst) != 0) return nullptr;
  return target;
}

}  // namespace

// A zoomed picture without an alpha channel is shown as a plain copy, as the
// picture itself is at full alpha: over any colour it paints exactly its
// pixels. One with an alpha channel still blends.
TEST_F(CanvasTest, ZoomedOpaquePicturesPaintAsAPlainCopy) {
  SDL_Surface* screenLike = Make32(1, 1);
  for (const bool perPixel : {false, true}) {
    std::unique_ptr<Canvas> c =
        Columns(perPixel ? Canvas::PerPixelFormat() : screenLike->format, 120);
    SDL_Surface* z = c->SuperZoomSurface(0, 1.5f, 1.5f, true);
    ASSERT_NE(z, nullptr);
    EXPECT_EQ(perPixel, (z->flags & SDL_SRCALPHA) != 0) << "per-pixel " << perPixel;
    std::unique_ptr<Canvas> target = OverWhite(z, screenLike->format);
    ASSERT_NE(nullptr, target) << "the blit failed";
    int exact = 0;
    for (int y = 0; y < z->h; ++y)
      for (int x = 0; x < z->w; ++x) {
        const Color a = Canvas::GetPixel(z, x, y), b = target->GetPixel(x, y);
        exact += a.GetR() == b.GetR() && a.GetG() == b.GetG() && a.GetB() == b.GetB();
      }
    if (perPixel) {
      EXPECT_LT(exact, z->w * z->h / 2) << "blended over the white";
    } else {
      EXPECT_EQ(z->w * z->h, exact) << "copied";
    }
    SDL_FreeSurface(z);
  }
  SDL_FreeSurface(screenLike);
}

// SDL_gfx keys its 32-bit results; the key of a zoom without an alpha
// channel stays only while a pixel is the key (it would run-length encode
// the whole picture at its first blit), and either way the zoom paints the
// same: its pixels, with those that are the key left out.
TEST_F(CanvasTest, AZoomedOpaquePictureKeepsItsKeyOnlyWhileAPixelIsTheKey) {
  SDL_Surface* screenLike = Make32(1, 1);
  struct Case {
    const char* name;
    bool keyPixels;  // a block of pixels whose 32 bits are the key SDL_gfx sets (0)
    float angle;
  } cases[] = {{"a zoom of colours", false, 0.0f},
               {"a zoom with key pixels", true, 0.0f},
               {"a turn (key corners)", false, 30.0f}};
  for (const Case& k : cases) {
    std::unique_ptr<Canvas> c = Columns(screenLike->format, 255);
    if (k.keyPixels)
      for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) SetRaw(c->GetSurface(), x, y, 0);
    SDL_Surface* z = c->SuperZoomSurface(k.angle, 2.0f, 2.0f, false);
    ASSERT_NE(z, nullptr) << k.name;
    // What the keyed zoom paints over white, read before a blit encodes it.
    std::vector<Color> want;
    int keyed = 0;
    for (int y = 0; y < z->h; ++y)
      for (int x = 0; x < z->w; ++x) {
        const bool key = Raw(z, x, y) == 0;
        keyed += key ? 1 : 0;
        want.push_back(key ? Color(250, 250, 250, 255) : Canvas::GetPixel(z, x, y));
      }
    EXPECT_EQ(keyed > 0, (z->flags & SDL_SRCCOLORKEY) != 0)
        << k.name << ": " << keyed << " pixels are the key";
    EXPECT_EQ(k.keyPixels || k.angle != 0.0f, keyed > 0) << k.name;
    std::unique_ptr<Canvas> target = OverWhite(z, screenLike->format);
    ASSERT_NE(nullptr, target) << "the blit failed";
    int wrong = 0;
    for (int y = 0; y < z->h; ++y)
      for (int x = 0; x < z->w; ++x) {
        const Color& w = want[static_cast<size_t>(y * z->w + x)];
        const Color got = target->GetPixel(x, y);
        wrong += w.GetR() != got.GetR() || w.GetG() != got.GetG() || w.GetB() != got.GetB();
      }
    EXPECT_EQ(0, wrong) << k.name << ": pixels painted otherwise than the keyed zoom";
    SDL_FreeSurface(z);
  }
  SDL_FreeSurface(screenLike);
}

TEST_F(CanvasTest, FrameCopiesMirrorAndCheckTheirBounds) {
  Canvas sheet(4, 2, Canvas::PerPixelFormat());
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) SetRaw(sheet.GetSurface(), x, y, 0xFF000000u | (y * 16 + x));
  Canvas frame(2, 2, Canvas::PerPixelFormat());
  SDL_Rect r{2, 0, 2, 2};
  ASSERT_TRUE(sheet.CopyFrame(&r, &frame, false, false));
  EXPECT_EQ(Raw(frame.GetSurface(), 0, 0) & 0xFF, 2u);
  EXPECT_EQ(Raw(frame.GetSurface(), 1, 1) & 0xFF, 0x13u);
  ASSERT_TRUE(sheet.CopyFrame(&r, &frame, true, true));
  EXPECT_EQ(Raw(frame.GetSurface(), 0, 0) & 0xFF, 0x13u);
  EXPECT_EQ(Raw(frame.GetSurface(), 1, 1) & 0xFF, 2u);

  SDL_Rect outside{3, 0, 2, 2};
  EXPECT_FALSE(sheet.CopyFrame(&outside, &frame, false, false));
  SDL_Rect tooTall{0, 0, 2, 3};
  EXPECT_FALSE(sheet.CopyFrame(&tooTall, &frame, true, false));

  frame.SetPerPixelAlpha(128);
  ASSERT_TRUE(sheet.CopyFrame(&r, &frame, false, false));
  EXPECT_EQ(Raw(frame.GetSurface(), 0, 0) >> 24, 255u * 128 / 255);
}

// A frame copied at a per-pixel alpha below 255 has every pixel's alpha
// scaled (scale x alpha / 255, rounded down), its colour bits untouched, for
// every alpha a pixel can hold.
TEST_F(CanvasTest, AFrameCopyScalesEveryAlphaAndKeepsTheColour) {
  Canvas sheet(16, 16, Canvas::PerPixelFormat());
  for (Uint32 a = 0; a < 256; ++a)
    SetRaw(sheet.GetSurface(), static_cast<int>(a % 16), static_cast<int>(a / 16),
           (a << 24) | 0x00123456u | a);
  for (const int scale : {0, 1, 77, 128, 254}) {
    Canvas frame(16, 16, Canvas::PerPixelFormat());
    frame.SetPerPixelAlpha(scale);
    SDL_Rect all{0, 0, 16, 16};
    ASSERT_TRUE(sheet.CopyFrame(&all, &frame, false, false));
    int wrong = 0;
    for (Uint32 a = 0; a < 256; ++a) {
      const Uint32 got =
          Raw(frame.GetSurface(), static_cast<int>(a % 16), static_cast<int>(a / 16));
      const Uint32 want = ((static_cast<Uint32>(scale) * a / 255) << 24) | 0x00123456u | a;
      wrong += got != want ? 1 : 0;
    }
    EXPECT_EQ(0, wrong) << "scale " << scale;
  }
}

TEST_F(CanvasTest, EmptyFramesCopyNothing) {
  // A 0-wide canvas has no pixel memory at all: the copies touch none of it.
  Canvas empty(0, 2, Canvas::PerPixelFormat());
  ASSERT_NE(empty.GetSurface(), nullptr);
  Canvas frame(2, 2, Canvas::PerPixelFormat());
  SetRaw(frame.GetSurface(), 0, 0, 0xFF123456u);
  SDL_Rect none{0, 0, 0, 2};
  for (bool mirrorVertical : {false, true}) {
    EXPECT_TRUE(empty.CopyFrame(&none, &frame, false, mirrorVertical)) << mirrorVertical;
    EXPECT_EQ(Raw(frame.GetSurface(), 0, 0), 0xFF123456u) << "the target is left as it was";
  }
}

TEST_F(CanvasTest, SixteenBitCanvasesGetAShadowAndA32BitCopy) {
  SDL_Surface* s = SDL_CreateRGBSurface(0, 3, 1, 16, 0xF800, 0x07E0, 0x001F, 0);
  Uint16* p = static_cast<Uint16*>(s->pixels);
  p[0] = 0xF81F;  // the key colour at (0, 0)
  p[1] = 0x07E0;
  p[2] = 0xF81F;
  Canvas c(s);
  Color black(0, 0, 0);
  SDL_Surface* shadow = c.CreateDropShadow(black, 90);
  ASSERT_NE(shadow, nullptr);
  ASSERT_EQ(shadow->format->BitsPerPixel, 16);
  Uint16* q = static_cast<Uint16*>(shadow->pixels);
  EXPECT_EQ(q[0], 0xF81F);
  EXPECT_EQ(q[1], 0) << "every other pixel black";
  EXPECT_TRUE(shadow->flags & SDL_SRCCOLORKEY);
  EXPECT_EQ(shadow->format->alpha, 90);

  SDL_Surface* wide = c.Get32Surface();
  ASSERT_NE(wide, nullptr);
  EXPECT_NE(wide, c.GetSurface());
  EXPECT_EQ(wide->format->BitsPerPixel, 32);
  EXPECT_TRUE(wide->flags & SDL_SRCCOLORKEY) << "pixel (0, 0) keyed in the copy";
  EXPECT_GE(Canvas::GetPixel(wide, 1, 0).GetG(), 248) << "green, widened from 6 bits";
  Canvas plain(2, 2, Canvas::PerPixelFormat());
  EXPECT_EQ(plain.Get32Surface(), plain.GetSurface());
}
