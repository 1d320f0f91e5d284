// Tests of the image-loading road: twins, trimming, the URI hooks and the compatible conversion.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/File.h"
#include "framework/core/SDL_VideoWrapper.h"
#include "framework/core/SurfacePtr.h"
#include "framework/media/Canvas.h"
#include "framework/media/ImageLoadHooks.h"
#include "support/ErrorLines.h"
#include "support/FileFixture.h"
#include "support/PngWriter.h"
#include "support/TestEnv.h"

namespace fs = std::filesystem;

namespace {

// A w x h BMP of one colour.
void SaveBmp(const fs::path& path, int w, int h, Uint32 rgb) {
  fs::create_directories(path.parent_path());
  SDL_Surface* s = SDL_CreateRGBSurface(0, w, h, 32, 0xFF0000, 0xFF00, 0xFF, 0);
  SDL_FillRect(s, nullptr, rgb);
  ASSERT_EQ(SDL_SaveBMP(s, path.c_str()), 0);
  SDL_FreeSurface(s);
}

std::vector<uint8_t> ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const fs::path& path, std::vector<uint8_t> bytes, bool scramble) {
  if (scramble) File::DecryptData(bytes.data(), bytes.size());
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The twin of a picture of the given colour, made from a temporary BMP.
void SaveTwin(const fs::path& twin, int w, int h, Uint32 rgb) {
  fs::path tmp = twin.parent_path() / "tmp-twin.bmp";
  SaveBmp(tmp, w, h, rgb);
  WriteBytes(twin, ReadBytes(tmp), true);
  fs::remove(tmp);
}

Uint32 RgbAt(SDL_Surface* s, int x, int y) {
  Color c = Canvas::GetPixel(s, x, y);
  return (c.GetR() << 16) | (c.GetG() << 8) | c.GetB();
}

class ImageLoadingTest : public FileFixture {
 protected:
  void SetUp() override {
    FileFixture::SetUp();
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0);
    dir_ = prog_;
    fs::create_directories(dir_ / "images");
  }
  void TearDown() override {
    imagehooks::SetURILoader(nullptr);
    imagehooks::SetSWFRenderer(nullptr);
    SDL_VideoWrapper::SDL_Quit();
    FileFixture::TearDown();
  }
  fs::path dir_;
};

}  // namespace

TEST_F(ImageLoadingTest, TheTwinBeatsThePlainFile) {
  SaveBmp(dir_ / "images/a.bmp", 4, 3, 0x0000FF);
  SaveTwin(dir_ / "images/a.bmpe", 5, 2, 0x00FF00);
  SDL_Surface* s = Canvas::LoadImgToSurface(u"images/a.bmp");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->w, 5);
  EXPECT_EQ(RgbAt(s, 0, 0), 0x00FF00u);
  SDL_FreeSurface(s);

  // Without a twin the plain file is read.
  SaveBmp(dir_ / "images/b.bmp", 4, 3, 0x0000FF);
  s = Canvas::LoadImgToSurface(u"images/b.bmp");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(RgbAt(s, 1, 1), 0x0000FFu);
  SDL_FreeSurface(s);
}

// A load places its name once (the file layer is entered once), as a file
// the game ships: its twin when there is one, else the plain file, both in
// the game folder; a per-user copy is never read.
TEST_F(ImageLoadingTest, ALoadPlacesItsNameOnceInTheGameFolder) {
  SaveBmp(dir_ / "images/prog.bmp", 4, 3, 0x0000FF);
  SaveTwin(dir_ / "images/prog.bmpe", 5, 2, 0x00FF00);
  SaveBmp(dir_ / "images/user.bmp", 4, 3, 0x0000FF);
  SaveTwin(dir_ / "images/user.bmpe", 5, 2, 0x00FF00);
  fs::create_directories(user_ / "images");
  SaveTwin(user_ / "images/user.bmpe", 6, 1, 0xFF0000);
  SaveBmp(dir_ / "images/plain.bmp", 4, 3, 0x0000FF);
  SaveBmp(user_ / "images/plain.bmp", 7, 1, 0xFF0000);
  SaveBmp(user_ / "images/theirs.bmp", 7, 1, 0xFF0000);
  struct {
    const char16_t* name;
    int width;  // 0: nothing loaded
    Uint32 rgb;
  } cases[] = {
      {u"images/prog.bmp", 5, 0x00FF00},   // the game folder's twin
      {u"images/user.bmp", 5, 0x00FF00},   // a per-user twin does not hide it
      {u"images/plain.bmp", 4, 0x0000FF},  // no twin: the plain file, not a per-user copy
      {u"images/theirs.bmp", 0, 0},        // a per-user copy alone is no picture of the game
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(wstr::ToUtf8(c.name));
    const unsigned long before = File::PlacementsOnThisThread();
    SDL_Surface* s = Canvas::LoadImgToSurface(c.name);
    EXPECT_EQ(1u, File::PlacementsOnThisThread() - before);
    ASSERT_EQ(c.width, s != nullptr ? s->w : 0);
    if (s == nullptr) continue;
    EXPECT_EQ(c.rgb, RgbAt(s, 0, 0));
    SDL_FreeSurface(s);
  }
}

TEST_F(ImageLoadingTest, ADamagedTwinGivesNothingEvenWithAGoodPlainFile) {
  SaveBmp(dir_ / "images/c.bmp", 4, 3, 0x0000FF);
  WriteBytes(dir_ / "images/c.bmpe", {1, 2, 3, 4, 5, 6, 7, 8}, true);
  EXPECT_EQ(Canvas::LoadImgToSurface(u"images/c.bmp"), nullptr);
}

TEST_F(ImageLoadingTest, ATwinWithoutTypeAndNamesWithBlanks) {
  SaveTwin(dir_ / "images/nodote", 3, 3, 0xFF0000);
  SDL_Surface* s = Canvas::LoadImgToSurface(u"images/nodot");
  ASSERT_NE(s, nullptr) << "decoded with no type given";
  EXPECT_EQ(RgbAt(s, 2, 2), 0xFF0000u);
  SDL_FreeSurface(s);

  SaveBmp(dir_ / "images/d.bmp", 2, 2, 0x00FF00);
  s = Canvas::LoadImgToSurface(u"  images/d.bmp\t");
  ASSERT_NE(s, nullptr) << "found after trimming";
  SDL_FreeSurface(s);
  EXPECT_EQ(Canvas::LoadImgToSurface(u"images/missing.bmp"), nullptr);
}

namespace {

struct RecordingLoader : ImageURILoader {
  std::vector<WString> asked;
  bool IsValidForLoadURI(const WString& name) override {
    asked.push_back(name);
    return name.find(u"mem://") != WString::npos;
  }
  SDL_Surface* LoadURIAsSDLSurface(const WString& name) override {
    if (name.find(u"empty") != WString::npos) return nullptr;
    return SDL_CreateRGBSurface(0, 7, 7, 32, 0xFF0000, 0xFF00, 0xFF, 0);
  }
};

int g_swfCalls = 0;
SDL_Surface* RenderNothing(const WString&) {
  ++g_swfCalls;
  return nullptr;
}
SDL_Surface* RenderFrame(const WString&) { return SDL_CreateRGBSurface(0, 9, 1, 32, 0, 0, 0, 0); }

}  // namespace

TEST_F(ImageLoadingTest, TheApplicationsURIsAndTheFlashRenderer) {
  RecordingLoader loader;
  imagehooks::SetURILoader(&loader);
  SDL_Surface* s = Canvas::LoadImgToSurface(u" mem://x ");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->w, 7);
  ASSERT_FALSE(loader.asked.empty());
  EXPECT_EQ(loader.asked.back(), u" mem://x ") << "the URI check sees the name untrimmed";
  SDL_FreeSurface(s);

  // A claimed name that gives nothing falls through to the file steps.
  fs::create_directories(dir_ / "mem:" / "empty");
  SaveBmp(dir_ / "mem:" / "empty" / "p.bmp", 3, 1, 0);
  s = Canvas::LoadImgToSurface(u"mem://empty/p.bmp");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->w, 3);
  SDL_FreeSurface(s);

  // A movie that renders nothing falls through to the hook, then the file.
  imagehooks::SetURILoader(nullptr);
  imagehooks::SetSWFRenderer(RenderNothing);
  SaveBmp(dir_ / "renderswf:" / "m.bmp", 2, 1, 0);
  s = Canvas::LoadImgToSurface(u"renderswf://m.bmp");
  EXPECT_EQ(g_swfCalls, 1);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->w, 2);
  SDL_FreeSurface(s);

  imagehooks::SetSWFRenderer(RenderFrame);
  s = Canvas::LoadImgToSurface(u"renderswf://m.bmp");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->w, 9);
  SDL_FreeSurface(s);

  // The default hook claims "://" names and loads nothing.
  ImageURILoader plain;
  EXPECT_TRUE(plain.IsValidForLoadURI(u"j2k://a"));
  EXPECT_FALSE(plain.IsValidForLoadURI(u"images/a.png"));
  EXPECT_EQ(plain.LoadURIAsSDLSurface(u"j2k://a"), nullptr);
}

namespace {

// Claims "tell://" names and gives none of them a surface. "tell://own"
// tells its failure itself, as a loader that shows another picture does;
// "tell://nested" first loads a picture of its own that fails too.
struct TellingLoader : ImageURILoader {
  bool IsValidForLoadURI(const WString& name) override { return name.rfind(u"tell://", 0) == 0; }
  SDL_Surface* LoadURIAsSDLSurface(const WString& name) override {
    if (name == u"tell://nested") {
      EXPECT_EQ(nullptr, Canvas::LoadImgToSurface(u"images/inner.bmp"));
    }
    if (name != u"tell://other")
      imagehooks::ReportPictureFailure({u"images/x.jp2", "its reason"}, u"the stand-in");
    return nullptr;
  }
};

}  // namespace

// Every load of a picture that cannot be loaded gives one error line: the
// file looked for or read, the reason (the file layer's or SDL_image's) and
// what is shown in its place; plain and compatible loads alike, and a
// failure a URI loader told is not told again by the file steps.
TEST_F(ImageLoadingTest, APictureThatCannotBeLoadedGetsOneLinePerLoad) {
  TellingLoader loader;
  imagehooks::SetURILoader(&loader);
  SaveBmp(dir_ / "images/gone.bmp", 2, 2, 0x00FF00);
  ASSERT_NE(nullptr, SurfacePtr(Canvas::LoadImgToSurface(u"images/gone.bmp"))) << "there before";
  fs::remove(dir_ / "images/gone.bmp");
  WriteBytes(dir_ / "images/bad.bmp", {'B', 'M', 1, 2, 3, 4, 5, 6}, false);
  SaveBmp(dir_ / "images/twin.bmp", 2, 2, 0x00FF00);
  WriteBytes(dir_ / "images/twin.bmpe", {'B', 'M', 1, 2, 3, 4, 5, 6}, true);
  const std::string none = "; nothing is shown in its place";
  const std::string told =
      "images/x.jp2: the picture cannot be loaded (its reason); the stand-in "
      "is shown in its place";
  struct {
    const char16_t* name;
    // The lines of one load in order; "DECODER" stands for SDL_image's reason.
    std::vector<std::string> lines;
  } cases[] = {
      {u"images/gone.bmp",
       {"images/gone.bmp: the picture cannot be loaded (there is no such file)" + none}},
      {u"images/bad.bmp", {"images/bad.bmp: the picture cannot be loaded (DECODER)" + none}},
      {u"images/twin.bmp", {"images/twin.bmpe: the picture cannot be loaded (DECODER)" + none}},
      {u"tell://other",
       {"tell://other: the picture cannot be loaded (there is no such file)" + none}},
      {u"tell://own", {told}},
      {u"tell://nested",
       {"images/inner.bmp: the picture cannot be loaded (there is no such file)" + none, told}},
  };
  SDL_Surface* fmt = SDL_CreateRGBSurface(0, 1, 1, 16, 0xF800, 0x07E0, 0x001F, 0);
  ErrorLines errors;
  for (const auto& c : cases) {
    for (bool compatible : {false, true}) {
      SCOPED_TRACE(wstr::ToUtf8(c.name) + (compatible ? " (compatible)" : ""));
      SDL_Surface* s = compatible ? Canvas::LoadImgCompatibleToSurface(c.name, fmt->format)
                                  : Canvas::LoadImgToSurface(c.name);
      EXPECT_EQ(nullptr, s);
      const std::string decoder = IMG_GetError();
      std::vector<std::string> want = c.lines;
      for (std::string& line : want) {
        const size_t at = line.find("DECODER");
        if (at != std::string::npos) line.replace(at, 7, decoder);
      }
      EXPECT_EQ(ErrorLines::Join(want), ErrorLines::Join(errors.TakeTexts()));
    }
  }
  SDL_FreeSurface(fmt);
}

TEST_F(ImageLoadingTest, CompatibleLoadsConvertAndMissingFilesGiveNull) {
  SaveBmp(dir_ / "images/e.bmp", 6, 4, 0x102030);
  SDL_Surface* fmt = SDL_CreateRGBSurface(0, 1, 1, 16, 0xF800, 0x07E0, 0x001F, 0);
  SDL_Surface* s = Canvas::LoadImgCompatibleToSurface(u"images/e.bmp", fmt->format);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->format->BitsPerPixel, 16);
  EXPECT_EQ(s->w, 6);
  SDL_FreeSurface(s);
  Debug::AllowDebugDotText(true);
  EXPECT_EQ(Canvas::LoadImgCompatibleToSurface(u"images/none.bmp", fmt->format), nullptr);
  Debug::CloseDebugFile();
  Debug::AllowDebugDotText(false);
  std::string log = Get(user_ / "debug.txt");
  const std::string said =
      "images/none.bmp: the picture cannot be loaded (there is no such file); nothing is shown "
      "in its place";
  size_t first = log.find(said);
  ASSERT_NE(first, std::string::npos) << log;
  EXPECT_EQ(log.find("cannot be loaded", first + said.size()), std::string::npos)
      << "one error line: " << log;
  SDL_FreeSurface(fmt);
}

// A per-pixel picture is kept as 32-bit ARGB whatever its file holds (24-bit
// pixels, a PNG's RGBA or RGB bytes): the layout SDL blends onto the screen
// with its fast blitter. Its colours and alpha stay as the file has them.
TEST_F(ImageLoadingTest, APerPixelPictureIsKeptAsArgbWithItsColoursAndAlpha) {
  SaveBmp(dir_ / "images/f.bmp", 5, 5, 0x405060);  // SDL writes 24-bit BMPs
  std::vector<uint8_t> rgba;
  for (int i = 0; i < 25; ++i)
    rgba.insert(rgba.end(), {static_cast<uint8_t>(10 * i), 0x50, static_cast<uint8_t>(250 - i),
                             static_cast<uint8_t>(i == 24 ? 0x80 : (i == 0 ? 0 : 255))});
  ASSERT_TRUE(testpng::Write((dir_ / "images/rgba.png").string(), 5, 5, rgba, true));
  ASSERT_TRUE(testpng::Write((dir_ / "images/rgb.png").string(), 5, 5, rgba, false));
  struct Case {
    const char16_t* file;
    Color corner, last;  // pixels (0, 0) and (4, 4)
  };
  const Case cases[] = {
      {u"images/f.bmp", Color(0x40, 0x50, 0x60, 255), Color(0x40, 0x50, 0x60, 255)},
      {u"images/rgba.png", Color(0, 0x50, 250, 0), Color(240, 0x50, 226, 0x80)},
      {u"images/rgb.png", Color(0, 0x50, 250, 255), Color(240, 0x50, 226, 255)},
  };
  for (const Case& c : cases) {
    const std::string name = wstr::Narrow(c.file);
    Canvas canvas(c.file, Canvas::PerPixelFormat());
    SDL_Surface* s = canvas.GetSurface();
    ASSERT_NE(s, nullptr) << name;
    const SDL_PixelFormat* f = s->format;
    EXPECT_EQ(4, f->BytesPerPixel) << name;
    EXPECT_EQ(0xFF0000u, f->Rmask) << name;
    EXPECT_EQ(0xFF00u, f->Gmask) << name;
    EXPECT_EQ(0xFFu, f->Bmask) << name;
    EXPECT_EQ(0xFF000000u, f->Amask) << name;
    EXPECT_EQ(c.corner, canvas.GetPixel(0, 0)) << name;
    EXPECT_EQ(c.last, canvas.GetPixel(4, 4)) << name;
  }
}

namespace {

// Hands out copies of a prepared picture for "mem://" names.
struct PictureLoader : ImageURILoader {
  SDL_Surface* picture = nullptr;
  bool IsValidForLoadURI(const WString& name) override { return name.rfind(u"mem://", 0) == 0; }
  SDL_Surface* LoadURIAsSDLSurface(const WString&) override {
    SDL_Surface* copy = SDL_ConvertSurface(picture, picture->format, 0);
    // A surface made with an alpha mask blends; the copy blends as the original does.
    if (copy) SDL_SetAlpha(copy, picture->flags & SDL_SRCALPHA, picture->format->alpha);
    if (copy && (picture->flags & SDL_SRCCOLORKEY))
      SDL_SetColorKey(copy, SDL_SRCCOLORKEY, picture->format->colorkey);
    return copy;
  }
};

// A 13 x 5 picture (odd width, so rows of 24-bit pictures are padded) with
// every pixel different; alpha 255 except where translucent is set.
SDL_Surface* Picture(int bits, Uint32 r, Uint32 g, Uint32 b, Uint32 a, bool translucent) {
  SDL_Surface* s = SDL_CreateRGBSurface(0, 13, 5, bits, r, g, b, a);
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x) {
      const Uint8 alpha = translucent && x == 7 && y == 3 ? 0x80 : 0xFF;
      Uint32 v = SDL_MapRGBA(s->format, Uint8(x * 19 + 3), Uint8(y * 47 + x), Uint8(250 - x * y),
                             alpha);
      Uint8* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel;
      std::memcpy(p, &v, s->format->BytesPerPixel);  // little-endian test machines
    }
  return s;
}

}  // namespace

// Loading into a wanted format gives exactly the pixels SDL's own blit gives,
// whichever road the conversion takes.
TEST_F(ImageLoadingTest, CompatibleLoadsGiveTheSamePixelsAsSdlsBlit) {
  struct Case {
    const char* what;
    int bits;
    Uint32 r, g, b, a;
    bool translucent, srcAlpha, key;
  } cases[] = {
      {"24-bit BGR", 24, 0xFF0000, 0xFF00, 0xFF, 0, false, false, false},
      {"24-bit RGB", 24, 0xFF, 0xFF00, 0xFF0000, 0, false, false, false},
      {"32-bit xRGB", 32, 0xFF0000, 0xFF00, 0xFF, 0, false, false, false},
      {"32-bit xBGR", 32, 0xFF, 0xFF00, 0xFF0000, 0, false, false, false},
      {"32-bit ARGB opaque", 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000, false, true, false},
      {"32-bit ABGR opaque", 32, 0xFF, 0xFF00, 0xFF0000, 0xFF000000, false, true, false},
      {"32-bit ARGB, one pixel translucent", 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000, true, true,
       false},
      {"32-bit ARGB without blending", 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000, true, false, false},
      {"24-bit with a colour key", 24, 0xFF0000, 0xFF00, 0xFF, 0, false, false, true},
      {"16-bit", 16, 0xF800, 0x07E0, 0x001F, 0, false, false, false},
  };
  struct Target {
    const char* what;
    int bits;
    Uint32 r, g, b, a;
  } targets[] = {
      {"xRGB", 32, 0xFF0000, 0xFF00, 0xFF, 0},
      {"ARGB", 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000},
      {"RGB 565", 16, 0xF800, 0x07E0, 0x001F, 0},
  };
  PictureLoader loader;
  imagehooks::SetURILoader(&loader);
  for (const Target& t : targets) {
    SDL_Surface* fmt = SDL_CreateRGBSurface(0, 1, 1, t.bits, t.r, t.g, t.b, t.a);
    for (const Case& k : cases) {
      SDL_Surface* picture = Picture(k.bits, k.r, k.g, k.b, k.a, k.translucent);
      SDL_SetAlpha(picture, k.srcAlpha ? SDL_SRCALPHA : 0, 255);
      if (k.key) SDL_SetColorKey(picture, SDL_SRCCOLORKEY, SDL_MapRGB(picture->format, 3, 0, 250));
      loader.picture = picture;
      // What SDL makes of it: a new surface of the format, blitted into.
      SDL_Surface* want = SDL_CreateRGBSurface(0, 13, 5, t.bits, t.r, t.g, t.b, t.a);
      SDL_BlitSurface(picture, nullptr, want, nullptr);
      SDL_Surface* got = Canvas::LoadImgCompatibleToSurface(u"mem://p", fmt->format);
      ASSERT_NE(got, nullptr) << k.what << " into " << t.what;
      EXPECT_EQ(got->format->BitsPerPixel, t.bits) << k.what << " into " << t.what;
      int differing = 0;
      std::string first;
      for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 13; ++x) {
          Uint32 a = 0, b = 0;
          std::memcpy(&a, static_cast<Uint8*>(want->pixels) + y * want->pitch + x * (t.bits / 8),
                      t.bits / 8);
          std::memcpy(&b, static_cast<Uint8*>(got->pixels) + y * got->pitch + x * (t.bits / 8),
                      t.bits / 8);
          if (a != b && differing++ == 0)
            first = std::to_string(x) + "," + std::to_string(y) + ": expected " +
                    std::to_string(a) + ", got " + std::to_string(b);
        }
      EXPECT_EQ(differing, 0) << k.what << " into " << t.what << "; first at " << first;
      SDL_FreeSurface(got);
      SDL_FreeSurface(want);
      SDL_FreeSurface(picture);
    }
    SDL_FreeSurface(fmt);
  }
  imagehooks::SetURILoader(nullptr);
}

// Inside a stand-in scope a picture that cannot be loaded is the
// missing-file picture in each look of the scope's grid (a load of its own
// that says so); without the scope, without a missing-file picture, or when
// that picture cannot be loaded either, nothing stands in. A good picture
// is never replaced.
TEST_F(ImageLoadingTest, AStandInScopeShowsTheMissingFilePictureInEachLook) {
  SaveBmp(dir_ / "images/cross.bmp", 3, 2, 0xFF0000);
  SaveBmp(dir_ / "images/good.bmp", 5, 5, 0x00FF00);
  const std::string gone = "images/gone.bmp: the picture cannot be loaded (there is no such file); ";
  const std::string shown = gone + "the missing-file picture images/cross.bmp is shown in its place";
  const std::string none = gone + "nothing is shown in its place";
  struct {
    const char* what;
    const char16_t* picture;  // the missing-file picture
    const char16_t* name;     // what is loaded
    int columns, rows;        // the scope's grid; 0: no scope
    int w, h;                 // 0: no surface
    std::vector<std::string> lines;
  } cases[] = {
      {"a 4 x 1 strip", u"images/cross.bmp", u"images/gone.bmp", 4, 1, 12, 2, {shown}},
      {"a 2 x 3 grid", u"images/cross.bmp", u"images/gone.bmp", 2, 3, 6, 6, {shown}},
      {"a grid below 1 x 1", u"images/cross.bmp", u"images/gone.bmp", 0, -2, 3, 2, {shown}},
      {"a good picture", u"images/cross.bmp", u"images/good.bmp", 4, 1, 5, 5, {}},
      {"no scope", u"images/cross.bmp", u"images/gone.bmp", -1, -1, 0, 0, {none}},
      {"no missing-file picture", u"", u"images/gone.bmp", 4, 1, 0, 0, {none}},
      {"the missing-file picture missing too", u"images/nocross.bmp", u"images/gone.bmp", 4, 1,
       0, 0,
       {"images/nocross.bmp: the picture cannot be loaded (there is no such file); nothing is "
        "shown in its place",
        none}},
      {"a grid too large", u"images/cross.bmp", u"images/gone.bmp", 4096, 1, 0, 0, {none}},
  };
  ErrorLines errors;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    imagehooks::SetMissingFilePicture(c.picture);
    std::unique_ptr<imagehooks::StandInScope> scope;
    if (c.columns != -1) scope = std::make_unique<imagehooks::StandInScope>(c.columns, c.rows);
    SurfacePtr s(Canvas::LoadImgToSurface(c.name));
    scope.reset();
    EXPECT_EQ(c.w, s ? s->w : 0);
    EXPECT_EQ(c.h, s ? s->h : 0);
    EXPECT_EQ(ErrorLines::Join(c.lines), ErrorLines::Join(errors.TakeTexts()));
    // Every look shows the whole missing-file picture.
    for (int y = 0; s && c.lines == std::vector<std::string>{shown} && y < s->h; y += 2)
      for (int x = 0; x < s->w; x += 3) EXPECT_EQ(0xFF0000u, RgbAt(s.get(), x, y)) << x << "," << y;
  }
  imagehooks::SetMissingFilePicture(u"");
}
