// Tests of sprite sheets and frame views: stepping, pre-cut frames, mirroring, alpha and ownership.
#include "framework/media/Image.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/core/SDL_VideoWrapper.h"
#include "framework/media/Canvas.h"
#include "framework/media/ImageResource.h"
#include "support/FileFixture.h"

namespace {

// A 4 x 2 sheet of 2 x 2 frames; every pixel of frame (c, r) holds c + 4 * r + 1
// in its blue byte and its column inside the frame in its green byte.
ImageResource* MakeSheet(SDL_PixelFormat* format = nullptr, int columns = 4, int rows = 2) {
  // The sheet is made unpainted and belongs to the caller, who wraps it in a unique_ptr or hands
  // it to a view.
  ImageResource* sheet = new ImageResource(columns, rows, 2, 2, format, true);
  SDL_Surface* s = sheet->GetSurface();
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c)
      for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) {
          // Frame 3,1 of the default sheet gets blue 3 + 4 * 1 + 1 = 8. The added 1 keeps frame 0
          // apart from pixels nobody painted. Blue is the same all over a frame, so it names the
          // frame even when mirrored, while green tells the left column from the right.
          Color v(0, static_cast<Uint8>(x), static_cast<Uint8>(c + columns * r + 1), 255);
          Canvas::SetPixel(s, c * 2 + x, r * 2 + y, v);
        }
  sheet->InitResource(columns, rows);  // cut again now that it is painted
  return sheet;
}

// Undoes the 1 that MakeSheet adds, so frame c, r of a four-column sheet reads as c + 4 * r. The
// view must have a canvas, as the pointer is used unchecked.
int FrameShown(Image& view) { return view.GetCanvas()->GetPixel(0, 0).GetB() - 1; }

// Starts SDL video for each test and ends it afterwards. The objects a test body holds as locals
// are gone before TearDown runs, so surfaces are freed while SDL is still up.
class ImageTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0); }
  void TearDown() override {
    // The switch is static and outlives a test. Several tests leave it on, and those that expect
    // sheets without pre-cut frames count on finding it off.
    ImageResource::SetUseNewSetFrame(false);
    SDL_VideoWrapper::SDL_Quit();
  }
};

// Views that load their own picture from a file of the program folder.
class OwnPictureTest : public FileFixture {
 protected:
  // The base goes first because it prepares the folder behind prog_, where the test writes its
  // picture. TearDown undoes the two steps in reverse.
  void SetUp() override {
    FileFixture::SetUp();
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0);
  }
  void TearDown() override {
    SDL_VideoWrapper::SDL_Quit();
    FileFixture::TearDown();
  }
};

// Reads the raw 32-bit pixel, alpha included, without converting it. Values can therefore be
// compared only between surfaces of the same format, and the surface must have 4 bytes a pixel.
// The pitch counts bytes, so it is divided by 4: with a pitch of 16, pixel 1,1 is element 16 / 4 +
// 1 = 5.
Uint32 PixelAt(Canvas* c, int x, int y) {
  SDL_Surface* s = c->GetSurface();
  return static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x];
}

// A per-pixel 4 x 2 sheet of 3 x 2 frames: every pixel's colour and alpha
// its own (alpha 40 to 255), so that mirroring and alpha scaling show.
ImageResource* MakeAlphaSheet() {
  ImageResource* sheet = new ImageResource(4, 2, 3, 2, Canvas::PerPixelFormat(), true);
  SDL_Surface* s = sheet->GetSurface();
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 12; ++x) {
      // Alpha drops by 16 a column and by 4 a row, from 255 at 0,0 to 255 - 47 * 4 = 67 at 11,3,
      // and no value comes twice. A pixel taken from the wrong place thus shows in its alpha
      // alone.
      Color v(static_cast<Uint8>(20 * x), static_cast<Uint8>(60 * y), static_cast<Uint8>(x * y + 7),
              static_cast<Uint8>(255 - (x * 4 + y) * 4));
      Canvas::SetPixel(s, x, y, v);
    }
  sheet->InitResource(4, 2);
  return sheet;
}

// Empty when the two frames hold the same pixels and paint the same over
// grey; else where they first differ.
std::string Differences(Image& a, Image& b) {
  Canvas* ca = a.GetCanvas();
  Canvas* cb = b.GetCanvas();
  // Two views without a canvas count as different, so a test cannot pass by comparing nothing with
  // nothing.
  if (!ca || !cb) return "no canvas";
  if (ca->GetW() != cb->GetW() || ca->GetH() != cb->GetH()) return "sizes differ";
  for (int y = 0; y < ca->GetH(); ++y)
    for (int x = 0; x < ca->GetW(); ++x)
      if (PixelAt(ca, x, y) != PixelAt(cb, x, y))
        return "pixel " + std::to_string(x) + "," + std::to_string(y) + ": " +
               std::to_string(PixelAt(ca, x, y)) + " against " + std::to_string(PixelAt(cb, x, y));
  // Equal pixels are not enough: a colour key or blend setting belongs to the surface and shows
  // only when it is drawn. Both frames are therefore painted over the same opaque grey and the
  // results compared.
  Canvas pa(ca->GetW(), ca->GetH(), nullptr), pb(ca->GetW(), ca->GetH(), nullptr);
  pa.Clear(Color(90, 90, 90, 255));
  pb.Clear(Color(90, 90, 90, 255));
  a.Blit(&pa, 0, 0);
  b.Blit(&pb, 0, 0);
  for (int y = 0; y < ca->GetH(); ++y)
    for (int x = 0; x < ca->GetW(); ++x)
      if (PixelAt(&pa, x, y) != PixelAt(&pb, x, y))
        return "painted " + std::to_string(x) + "," + std::to_string(y) + ": " +
               std::to_string(PixelAt(&pa, x, y)) + " against " + std::to_string(PixelAt(&pb, x, y));
  return "";
}

}  // namespace

// Writes a small bitmap, opens it as a view and follows which canvas the view shows: the loaded
// sheet itself at first, a copy once alpha or mirroring asks for other pixels. After each change
// the sheet is compared with the values it was loaded with.
TEST_F(OwnPictureTest, AnOwnPerPixelPictureIsShownUncopiedUntilAlphaOrMirroringChangesIt) {
  // 4 x 2 pixels, each of its own colour.
  SDL_Surface* bmp = SDL_CreateRGBSurface(0, 4, 2, 32, 0xFF0000, 0xFF00, 0xFF, 0);
  // Pixel i lies in row i / 4 and column i % 4. The largest value, 0x102030 * 8 = 0x810180, still
  // fits into the 24 colour bits, so the eight colours stay distinct.
  for (int i = 0; i < 8; ++i) static_cast<Uint32*>(bmp->pixels)[(i / 4) * bmp->pitch / 4 + i % 4] = 0x102030u * (i + 1);
  ASSERT_EQ(0, SDL_SaveBMP(bmp, (prog_ / "own.bmp").c_str()));
  SDL_FreeSurface(bmp);

  Image view(u"own.bmp", Canvas::PerPixelFormat());
  ImageResource* sheet = view.GetImageResource();
  ASSERT_NE(nullptr, sheet);
  EXPECT_EQ(sheet, view.GetCanvas()) << "the loaded picture is not copied";
  // It paints as the copy it used to be painted from.
  std::unique_ptr<Canvas> copy(
      sheet->GetNewFrame(0, 0, ImageResource::kCutSetFrame, false, false, 255));
  Canvas painted(4, 2, nullptr), fromCopy(4, 2, nullptr);
  // The two Blit calls run in opposite directions: an Image draws itself onto the canvas it is
  // given, a Canvas draws the given one onto itself.
  ASSERT_TRUE(view.Blit(&painted, 0, 0));
  ASSERT_TRUE(fromCopy.Blit(*copy, 0, 0));
  int differ = 0;
  for (int i = 0; i < 8; ++i) differ += PixelAt(&painted, i % 4, i / 4) != PixelAt(&fromCopy, i % 4, i / 4);
  EXPECT_EQ(0, differ);
  // Kept by value, since the sheet must later be compared with what it held before any alpha or
  // mirroring.
  Uint32 original[8];
  for (int i = 0; i < 8; ++i) original[i] = PixelAt(sheet, i % 4, i / 4);
  // Choosing the frame already on show must succeed without making a copy.
  EXPECT_TRUE(view.SetFrame(0, 0));
  EXPECT_EQ(sheet, view.GetCanvas());

  // Half alpha is scaled into a copy; the picture itself stays as loaded,
  // so full alpha shows it whole again.
  view.UseTransparency(true, false);
  view.SetAlpha(128);
  ASSERT_NE(sheet, view.GetCanvas());
  EXPECT_TRUE(view.GetCanvas()->HasColorKey()) << "the transparency goes with the copy";
  EXPECT_EQ(128, view.GetCanvas()->GetPixel(1, 1).GetA());
  // Index 5 is pixel 1,1, as 1 * 4 + 1 = 5. The mask drops the alpha byte, which has changed to
  // 128, and leaves the colour, which must not.
  EXPECT_EQ(original[5] & 0xFFFFFF, PixelAt(view.GetCanvas(), 1, 1) & 0xFFFFFF);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(original[i], PixelAt(sheet, i % 4, i / 4)) << i;
  // The sheet's own alpha settings count too: lowering them would fade every other view of the
  // sheet although its pixels were intact.
  EXPECT_EQ(255, sheet->GetPerPixelAlpha());
  EXPECT_EQ(255, sheet->GetAlpha());
  // Full alpha has to be taken from the sheet again. Scaling the copy once more would give 128 *
  // 255 / 255 = 128 and leave the picture half faded.
  view.SetAlpha(255);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(original[i], PixelAt(view.GetCanvas(), i % 4, i / 4)) << i;

  // Mirrored from a fresh view: the copy is mirrored, the picture is not.
  Image mirrored(u"own.bmp", Canvas::PerPixelFormat());
  mirrored.MirrorHorizontal(true);
  ASSERT_NE(mirrored.GetImageResource(), mirrored.GetCanvas());
  // In a row of 4 pixels, mirroring brings column 3 to column 0.
  EXPECT_EQ(original[3], PixelAt(mirrored.GetCanvas(), 0, 0));
  EXPECT_EQ(original[0], PixelAt(mirrored.GetImageResource(), 0, 0));
  // A second view on the first one's picture gets its own copy, as before.
  Image second(&view);
  EXPECT_NE(sheet, second.GetCanvas());
}

TEST_F(ImageTest, SteppingWrapsThroughTheGridInBothModes) {
  // Each row gives a start frame, a direction and the frame expected. Going forward from 3,0 leads
  // to 0,1 and from the last frame 3,1 back to 0,0; going backward takes the same edges the other
  // way.
  struct Step {
    int c, r;
    bool next;
    int ec, er;
  } steps[] = {
      {3, 0, true, 0, 1}, {3, 1, true, 0, 0}, {0, 1, false, 3, 0},
      {0, 0, false, 3, 1}, {1, 0, false, 0, 0},
  };
  for (bool precut : {false, true}) {
    // Set before the sheet is made, because the sheet takes its mode when it is built; the
    // assertion below makes sure that it did.
    ImageResource::SetUseNewSetFrame(precut);
    std::unique_ptr<ImageResource> sheet(MakeSheet());
    ASSERT_EQ(sheet->IsPrecut(), precut);
    for (const Step& s : steps) {
      Image view(sheet.get(), s.c, s.r);
      ASSERT_TRUE(view.SetFrame(s.c, s.r));
      ASSERT_TRUE(s.next ? view.NextFrame() : view.PrevFrame());
      EXPECT_EQ(view.GetFrame(), s.ec) << "from " << s.c << "," << s.r << " precut " << precut;
      EXPECT_EQ(view.GetRow(), s.er) << "from " << s.c << "," << s.r << " precut " << precut;
      // Checks the pixels as well as the counters: frame 0,1 must show 0 + 4 * 1 = 4, so a view
      // that counts on without changing its picture fails.
      EXPECT_EQ(FrameShown(view), s.ec + 4 * s.er) << "precut " << precut;
    }
  }
}

TEST_F(ImageTest, OutOfRangeFramesShowColumnZero) {
  std::unique_ptr<ImageResource> sheet(MakeSheet());
  // Starts at 1,1, which shows 5, so that the 0 expected below can only come from a real change of
  // column and row.
  Image view(sheet.get(), 1, 1);
  ASSERT_TRUE(view.SetFrame(7, 0));
  EXPECT_EQ(view.GetFrame(), 0);
  EXPECT_EQ(FrameShown(view), 0);
}

// With a single frame there is nothing to cut and nowhere to step: the view shows the sheet
// itself, and both steps return false and leave the canvas alone.
TEST_F(ImageTest, OneFrameSheetIsItsOwnCanvas) {
  std::unique_ptr<ImageResource> sheet(MakeSheet(nullptr, 1, 1));
  Image view(sheet.get(), 0, 0);
  EXPECT_EQ(view.GetCanvas(), sheet.get());
  EXPECT_FALSE(view.NextFrame());
  EXPECT_FALSE(view.PrevFrame());
  EXPECT_EQ(view.GetCanvas(), sheet.get());
}

TEST_F(ImageTest, PrecutViewsShareFramesAndMirroringMakesAnOwnCopy) {
  ImageResource::SetUseNewSetFrame(true);
  std::unique_ptr<ImageResource> sheet(MakeSheet());
  int c = 2, r = 1;
  Canvas* shared = sheet->GetThisFrame(c, r);
  Image view(sheet.get(), 2, 1);
  Image other(sheet.get(), 2, 1);
  EXPECT_EQ(view.GetCanvas(), shared);
  EXPECT_EQ(other.GetCanvas(), shared);

  // Mirroring in place would turn the frame round for the other view as well, so this view has to
  // leave the shared canvas. Green shows the result: column 1 now lies at 0, where the shared
  // frame still holds 0.
  view.MirrorHorizontal(true);
  ASSERT_NE(view.GetCanvas(), shared);
  EXPECT_TRUE(view.HoldsOwnCopy());
  EXPECT_EQ(view.GetCanvas()->GetPixel(0, 0).GetG(), 1) << "the frame is mirrored";
  EXPECT_EQ(shared->GetPixel(0, 0).GetG(), 0) << "the shared frame is untouched";
  view.MirrorHorizontal(false);
  EXPECT_EQ(view.GetCanvas(), shared) << "back to the shared frame, copy deleted";
  EXPECT_FALSE(view.HoldsOwnCopy());
}

TEST_F(ImageTest, PerPixelAlphaScalesTheViewsPixels) {
  for (bool precut : {false, true}) {
    ImageResource::SetUseNewSetFrame(precut);
    std::unique_ptr<ImageResource> sheet(MakeSheet(Canvas::PerPixelFormat()));
    // Two views of one frame, of which only the first is faded. The second shows whether the
    // scaling reached pixels they have in common.
    Image view(sheet.get(), 1, 0);
    Image other(sheet.get(), 1, 0);
    view.SetAlpha(128);
    EXPECT_EQ(view.GetCanvas()->GetPixel(1, 1).GetA(), 255 * 128 / 255) << "precut " << precut;
    EXPECT_EQ(FrameShown(view), 1);
    EXPECT_EQ(other.GetCanvas()->GetPixel(1, 1).GetA(), 255) << "other views keep theirs";
  }
}

// A view that shares its sheet's finished frames shows, after every change
// of frame, mirror and alpha, the pixels a view cutting its own shows.
TEST_F(ImageTest, SharedFinishedFramesHoldWhatOwnCopiesHold) {
  // The lambdas capture nothing, so they convert to plain function pointers and the same step can
  // be applied to both views.
  struct Step {
    const char* what;
    void (*apply)(Image&);
  };
  // The steps build on each other rather than starting afresh. Alpha 0 is followed by 255 while
  // mirrors are on, which works only if the pixels come from the sheet again. The last step asks
  // for column 9 of 4 and lands on column 0.
  const Step steps[] = {
      {"alpha 128", [](Image& v) { v.SetAlpha(128); }},
      {"next frame", [](Image& v) { v.NextFrame(); }},
      {"mirrored", [](Image& v) { v.MirrorHorizontal(true); }},
      {"alpha 0", [](Image& v) { v.SetAlpha(0); }},
      {"frame 3,1", [](Image& v) { v.SetFrame(3, 1); }},
      {"upside down", [](Image& v) { v.MirrorVertical(true); }},
      {"alpha 255", [](Image& v) { v.SetAlpha(255); }},
      {"mirrors off", [](Image& v) { v.MirrorHorizontal(false), v.MirrorVertical(false); }},
      {"previous frame", [](Image& v) { v.PrevFrame(); }},
      {"alpha 77", [](Image& v) { v.SetAlpha(77); }},
      {"frame 9,0", [](Image& v) { v.SetFrame(9, 0); }},
  };
  for (bool precut : {false, true}) {
    ImageResource::SetUseNewSetFrame(precut);
    std::unique_ptr<ImageResource> sheet(MakeAlphaSheet());
    Image own(sheet.get(), 1, 0);
    Image shared(sheet.get(), 1, 0);
    shared.ShareFinishedFrames(true);
    EXPECT_EQ("", Differences(own, shared)) << "at the start, precut " << precut;
    for (const Step& step : steps) {
      step.apply(own);
      step.apply(shared);
      EXPECT_EQ(own.GetFrame(), shared.GetFrame()) << step.what;
      EXPECT_EQ(own.GetRow(), shared.GetRow()) << step.what;
      EXPECT_EQ("", Differences(own, shared)) << step.what << ", precut " << precut;
      EXPECT_FALSE(own.SharesFinishedFrame());
    }
    // Had the view quietly gone over to its own copy, the comparisons above would have held
    // without testing a shared frame at all.
    EXPECT_TRUE(shared.SharesFinishedFrame()) << "precut " << precut;
  }
}

TEST_F(ImageTest, ViewsShowingTheSameFrameAtTheSameAlphaShareOneCanvas) {
  std::unique_ptr<ImageResource> sheet(MakeAlphaSheet());
  // The views sit on the heap so that they can be dropped one by one below. The sheet is declared
  // first and therefore outlives them.
  auto a = std::make_unique<Image>(sheet.get(), 2, 1);
  auto b = std::make_unique<Image>(sheet.get(), 2, 1);
  auto c = std::make_unique<Image>(sheet.get(), 2, 1);
  for (Image* v : {a.get(), b.get(), c.get()}) {
    v->ShareFinishedFrames(true);
    v->SetAlpha(100);
  }
  EXPECT_EQ(1, sheet->SharedFrameCount());
  EXPECT_EQ(a->GetCanvas(), b->GetCanvas());
  EXPECT_EQ(a->GetCanvas(), c->GetCanvas());
  // One fades on: two frames, until the others follow.
  a->SetAlpha(90);
  EXPECT_EQ(2, sheet->SharedFrameCount());
  EXPECT_NE(a->GetCanvas(), b->GetCanvas());
  // After this call a and b share the frame at 90 while c still holds the one at 100. Only when c
  // follows is the old frame given up and the count back to 1.
  b->SetAlpha(90);
  c->SetAlpha(90);
  EXPECT_EQ(1, sheet->SharedFrameCount());
  EXPECT_EQ(a->GetCanvas(), c->GetCanvas());
  // A frame only one view holds is finished again in place.
  b.reset();
  c.reset();
  Canvas* held = a->GetCanvas();
  a->SetAlpha(80);
  EXPECT_EQ(held, a->GetCanvas());
  // Frame 2,1 begins at sheet pixel 6,2, because frames are 3 x 2. Its alpha is 255 - 26 * 4 =
  // 151, and 151 * 80 / 255 gives 47 in whole numbers. Scaling the pixels already faded to 90
  // would give less.
  EXPECT_EQ((PixelAt(sheet.get(), 6, 2) >> 24) * 80 / 255, PixelAt(a->GetCanvas(), 0, 0) >> 24)
      << "frame 2,1 at alpha 80";
  a.reset();
  EXPECT_EQ(0, sheet->SharedFrameCount()) << "every frame given back";
}

TEST_F(ImageTest, AViewDrawnIntoOrKeyedTakesItsOwnCopy) {
  std::unique_ptr<ImageResource> sheet(MakeAlphaSheet());
  Image a(sheet.get(), 0, 0), b(sheet.get(), 0, 0), c(sheet.get(), 0, 0);
  for (Image* v : {&a, &b, &c}) {
    v->ShareFinishedFrames(true);
    v->SetAlpha(128);
  }
  // The pixel as all three views share it; each of them is held against this value after another
  // one has changed.
  const Uint32 before = PixelAt(b.GetCanvas(), 0, 0);
  Canvas spot(1, 1, Canvas::PerPixelFormat());
  spot.Clear(Color(1, 2, 3, 255));
  Image dot(&spot);
  // Draws dot into a, not a onto dot. The opaque pixel would show in b and c if a still used the
  // shared canvas.
  ASSERT_TRUE(a.BlitInto(&dot, 0, 0));
  EXPECT_FALSE(a.SharesFinishedFrame());
  EXPECT_NE(a.GetCanvas(), b.GetCanvas());
  EXPECT_EQ(before, PixelAt(b.GetCanvas(), 0, 0)) << "what a was drawn into is its own";
  // A colour key is set on the whole surface, so b needs a surface of its own even though none of
  // its pixels change.
  b.UseTransparency(true, false);
  EXPECT_FALSE(b.SharesFinishedFrame());
  EXPECT_FALSE(c.GetCanvas()->HasColorKey()) << "b's colour key stays on b";
  EXPECT_EQ(before, PixelAt(b.GetCanvas(), 0, 0));
  EXPECT_EQ(1, sheet->SharedFrameCount());
  // Only c still held the shared frame. Once it stops sharing, the sheet keeps none, and c goes on
  // showing the same pixels from a copy.
  c.ShareFinishedFrames(false);
  EXPECT_EQ(0, sheet->SharedFrameCount());
  EXPECT_EQ(before, PixelAt(c.GetCanvas(), 0, 0));
}

TEST_F(ImageTest, FramesFinishedBeforeTheSheetChangedAreNotHandedOut) {
  std::unique_ptr<ImageResource> sheet(MakeAlphaSheet());
  Image a(sheet.get(), 0, 0);
  a.ShareFinishedFrames(true);
  a.SetAlpha(200);
  Canvas spot(3, 2, Canvas::PerPixelFormat());
  spot.Clear(Color(0, 250, 0, 255));
  Image patch(&spot);
  // The patch is exactly one frame in size and covers frame 0,0 while a still holds a version
  // finished from the old pixels.
  sheet->CopyIntoGrid(0, 0, &patch, 0, 0);
  Image b(sheet.get(), 0, 0);
  b.ShareFinishedFrames(true);
  b.SetAlpha(200);
  // Same frame and same alpha as a, which would normally mean the same canvas. The change to the
  // sheet must keep them apart.
  EXPECT_NE(a.GetCanvas(), b.GetCanvas());
  // Pixel 1,1 had green 60 before the patch, so 250 can only come from the new content.
  EXPECT_EQ(250, b.GetCanvas()->GetPixel(1, 1).GetG()) << "b shows the sheet as it is now";
  Image own(sheet.get(), 0, 0);
  own.SetAlpha(200);
  EXPECT_EQ("", Differences(own, b));
}

TEST_F(ImageTest, MirroredCutsWithoutPrecut) {
  std::unique_ptr<ImageResource> sheet(MakeSheet(Canvas::PerPixelFormat()));
  Image view(sheet.get(), 3, 1);
  view.MirrorVertical(true);
  view.MirrorHorizontal(true);
  // Frame 3,1 is 3 + 4 * 1 = 7 however it is turned. Green 1 in the left column shows the sideways
  // mirroring.
  EXPECT_EQ(FrameShown(view), 7);
  EXPECT_EQ(view.GetCanvas()->GetPixel(0, 0).GetG(), 1);
}

TEST_F(ImageTest, FailedSheetsGiveViewsWithoutCanvas) {
  std::unique_ptr<ImageResource> none(new ImageResource(0, 1, 2, 2, nullptr, true));
  EXPECT_FALSE(none->HoldsSurface()) << "0 columns count as failed";
  EXPECT_EQ(none->GetNewFrame(0, 0, ImageResource::kCutSetFrame, false, false, 255), nullptr);
  // A view on a failed sheet can still be built and asked: its calls answer with null, false or 0.
  Image view(none.get(), 0, 0);
  EXPECT_EQ(view.GetCanvas(), nullptr);
  EXPECT_FALSE(view.SetFrame(0, 0));
  EXPECT_FALSE(view.NextFrame());
  EXPECT_EQ(view.GetNumFrames(), 0);

  Image missing(u"no/such/file.png", nullptr);
  EXPECT_EQ(missing.GetCanvas(), nullptr);
  EXPECT_EQ(missing.GetImageResource(), nullptr);
}

TEST_F(ImageTest, ViewsDeleteWhatTheyOwnOnce) {
  // A sheet handed to a view goes with it; a second view on it never frees
  // it again (AddressSanitizer checks both).
  ImageResource* sheet = MakeSheet();
  // From here the view owns the sheet. The raw pointer stays good for comparing only as long as
  // first lives, which is why copy, looking at the same sheet, is deleted before it.
  Image* first = new Image(std::unique_ptr<ImageResource>(sheet), 1, 0);
  Image* copy = new Image(first);
  EXPECT_EQ(copy->GetImageResource(), sheet);
  EXPECT_EQ(FrameShown(*copy), 1);
  delete copy;
  delete first;

  Canvas plain(4, 4, nullptr);
  {
    // A view on a plain canvas only borrows it and has no grid, so choosing frame 1,0 fails. The
    // inner block ends the view before the canvas is checked again.
    Image overPlain(&plain);
    EXPECT_EQ(overPlain.GetW(), 4);
    EXPECT_FALSE(overPlain.SetFrame(1, 0));
  }
  EXPECT_EQ(plain.GetW(), 4) << "a caller's canvas stays";
}

TEST_F(ImageTest, ImageSetFindsAndHandsBackWhatItRemoves) {
  ImageSet set;
  // The cast picks the constructor: a bare nullptr would fit a Canvas pointer and an Image pointer
  // equally well.
  auto a = std::make_unique<Image>(static_cast<Canvas*>(nullptr));
  // Taken before the move, which leaves a empty.
  Image* first = a.get();
  set.AddImage(std::move(a));
  set.AddImage(std::make_unique<Image>(static_cast<Canvas*>(nullptr)));
  Image* b = set.GetImage(1);
  Image c(static_cast<Canvas*>(nullptr));
  EXPECT_EQ(set.FindImage(b), 1);
  EXPECT_EQ(set.FindImage(&c), -1);
  // Removing hands the ownership back, so the image lives on in back. The images behind it move
  // up, and b goes from index 1 to 0.
  std::unique_ptr<Image> back = set.RemoveImage(first);
  EXPECT_EQ(back.get(), first);
  EXPECT_EQ(set.RemoveImage(&c), nullptr);
  EXPECT_EQ(set.FindImage(b), 0);
  EXPECT_EQ(set.GetImage(5), nullptr);
}
