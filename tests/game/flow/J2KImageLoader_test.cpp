// Tests of the "j2k://" picture loader: names and parameters, surfaces pixel by pixel, size limits, broken files and the reasons they give, the scrambled twin (read, never written) and threads.
#include "game/flow/J2KImageLoader.h"

#include <SDL.h>
#include <SDL_thread.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "framework/core/File.h"
#include "framework/media/Canvas.h"
#include "framework/media/ImageLoadHooks.h"
#include "platform/J2kCodec.h"
#include "support/ConfigFixture.h"
#include "support/J2kWriter.h"

namespace {

using testj2k::Component;
using testj2k::Picture;

// Components of a fixture: grey, grey and alpha, RGB or RGBA, all 8-bit.
Picture Ramp(int components, int w = 29, int h = 17, int seed = 0) {
  // One recipe makes each fixture of these tests, so expected pixels can be worked out from the
  // samples alone and need no stored pictures.
  Picture p;
  p.width = w;
  p.height = h;
  p.space = components <= 2 ? OPJ_CLRSPC_GRAY : OPJ_CLRSPC_SRGB;
  p.comps.resize(static_cast<size_t>(components));
  // With two or four components the last one is the alpha, the same place ExpectedPixel reads it
  // from: s(1) or s(3).
  if (components == 2 || components == 4) p.comps.back().alpha = true;
  // Component, column, row and seed all enter the sum, so swapped channels, a transposed picture
  // or another seed's file show up as wrong pixels. The remainder keeps samples within 8 bits:
  // component 2 at (10, 10) with seed 0 is 370 + 110 + 142 + 100 = 722, which gives 210.
  p.Fill([seed](int c, int x, int y) { return (x * 37 + y * 11 + c * 71 + x * y + seed) % 256; });
  return p;
}

// The ARGB value the loader must give for a pixel of the fixture.
Uint32 ExpectedPixel(const Picture& p, int x, int y) {
  // Samples lie row by row without padding: in a picture 29 wide, (3, 2) is at index 61.
  auto s = [&](size_t c) {
    return static_cast<Uint32>(p.samples[c][static_cast<size_t>(y * p.width + x)]);
  };
  switch (p.comps.size()) {
    case 1: return (s(0) << 24) | 0x00FFFFFFu;  // white, the grey as opacity
    case 2: return (s(1) << 24) | (s(0) << 16) | (s(0) << 8) | s(0);
    case 3: return 0xFF000000u | (s(0) << 16) | (s(1) << 8) | s(2);
    default: return (s(3) << 24) | (s(0) << 16) | (s(1) << 8) | s(2);
  }
}

// The surface is the loader's 32-bit format and shows the fixture exactly.
::testing::AssertionResult ShowsPicture(SDL_Surface* s, const Picture& p) {
  // A null surface is a plain failure here, so callers can hand over a loader's result without
  // checking it first.
  if (s == nullptr) return ::testing::AssertionFailure() << "no surface";
  const SDL_PixelFormat* f = s->format;
  // The masks must match before any pixel is compared, because the comparison below takes whole
  // 32-bit values and ExpectedPixel puts alpha in the top byte.
  if (f->BitsPerPixel != 32 || f->Rmask != 0x00FF0000u || f->Gmask != 0x0000FF00u ||
      f->Bmask != 0x000000FFu || f->Amask != 0xFF000000u) {
    return ::testing::AssertionFailure() << "format " << int(f->BitsPerPixel) << " bits, masks "
                                         << std::hex << f->Rmask << " " << f->Gmask << " "
                                         << f->Bmask << " " << f->Amask;
  }
  // The loops run over the fixture's size, so a smaller surface has to be turned away here or they
  // would read past its pixels.
  if (s->w != p.width || s->h != p.height) {
    return ::testing::AssertionFailure() << "size " << s->w << " x " << s->h << ", expected "
                                         << p.width << " x " << p.height;
  }
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      // The pitch counts bytes and may include padding, so the row offset is added to a byte
      // pointer before the cast to 32-bit pixels.
      const Uint32 got =
          reinterpret_cast<const Uint32*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch)[x];
      const Uint32 want = ExpectedPixel(p, x, y);
      if (got != want) {
        // The first wrong pixel ends the comparison. Its coordinates are printed before the switch
        // to hexadecimal and stay decimal.
        return ::testing::AssertionFailure() << "pixel " << x << "," << y << ": expected "
                                             << std::hex << want << ", got " << got;
      }
    }
  return ::testing::AssertionSuccess();
}

// Built from the iterator range, the string keeps zero bytes, which encoded pictures may contain.
std::string Bytes(const std::vector<uint8_t>& v) { return std::string(v.begin(), v.end()); }

class J2KLoaderTest : public ConfigFixture {
 protected:
  // Encodes the picture into a file of the program folder.
  void WriteJ2k(const std::string& rel, const Picture& p, bool jp2 = true, int tile = 0) {
    // The tile size goes through to the encoder; the default 0 is what the tests use for a picture
    // without tiles.
    const std::vector<uint8_t> file = testj2k::Encode(p, jp2, 0, 6, tile);
    // ASSERT leaves only this helper, so after a failed encoding no file is written and the
    // calling test goes on to its next line.
    ASSERT_FALSE(file.empty());
    WriteProgramFile(rel, Bytes(file));
  }
  // The caller owns the surface and frees it with SDL_FreeSurface; null means that the picture was
  // refused.
  static SDL_Surface* Load(const std::string& name) {
    return LoadJ2KAsSDLSurface(wstr::FromUtf8(name));
  }
};

TEST(J2KImageName, SplitsAtTheSchemeAndTheFirstQuestionMark) {
  struct Row {
    const char16_t* name;
    const char16_t* path;
    const char16_t* parameters;
  };
  // A name without the scheme is all path, and a question mark with nothing after it gives the
  // same empty parameters as no question mark.
  const Row rows[] = {
      {u"j2k://images/a/b.jp2", u"images/a/b.jp2", u""},
      {u"j2k://b.jp2?cfg=cfg/v.cfg&section=s", u"b.jp2", u"cfg=cfg/v.cfg&section=s"},
      {u"j2k://b.jp2?x?y", u"b.jp2", u"x?y"},
      {u"j2k://b.jp2?", u"b.jp2", u""},
      {u"j2k://", u"", u""},
      {u" j2k://b.jp2", u"b.jp2", u""},  // the path starts after the scheme wherever it is
      {u"b.jp2", u"b.jp2", u""},
  };
  for (const Row& r : rows) {
    const J2KImageName parts = SplitJ2KImageName(r.name);
    EXPECT_EQ(wstr::ToUtf8(r.path), wstr::ToUtf8(parts.path)) << wstr::ToUtf8(r.name);
    EXPECT_EQ(wstr::ToUtf8(r.parameters), wstr::ToUtf8(parts.parameters)) << wstr::ToUtf8(r.name);
  }
}

TEST_F(J2KLoaderTest, ParametersNameAConfigurationSectionWhoseKeysMakeTheOptionText) {
  // The keys stand in the file as b, then a, while the first row expects a first: the text follows
  // the keys' order, not the file's. Each pair ends in an ampersand, the last one too.
  WriteProgramFile("cfg/vars.cfg", "[variables]\nb=two\na=1\n[other]\ntint=red\n");
  struct Row {
    const char16_t* parameters;
    const char* text;
  };
  // Without a section parameter the section is "variables", and the order of cfg and section does
  // not matter. A missing section or file gives an empty text, not an error.
  const Row rows[] = {
      {u"cfg=cfg/vars.cfg", "a=1&b=two&"},
      {u"cfg=cfg/vars.cfg&section=other", "tint=red&"},
      {u"section=other&cfg=cfg/vars.cfg", "tint=red&"},
      {u"cfg=cfg/vars.cfg&section=none", ""},
      {u"cfg=cfg/missing.cfg", ""},
      {u"section=other", ""},  // no configuration named
      {u"", ""},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(r.text, wstr::ToUtf8(J2KParameterText(r.parameters))) << wstr::ToUtf8(r.parameters);
  }
}

TEST_F(J2KLoaderTest, EveryComponentLayoutBecomesAnArgbSurfacePixelByPixel) {
  WriteProgramFile("cfg/vars.cfg", "[variables]\nlevel=3\n");
  struct Row {
    const char* what;
    int components;
    bool jp2;
    // The tiles measure 16 x 16, 13 x 16, 16 x 1 and 13 x 1, so the loader must place both full
    // tiles and cut ones, down to a single row.
    int tile = 0;  // a picture of 29 x 17 in tiles of 16: four, three of them cut
  };
  const Row rows[] = {
      {"grey codestream", 1, false},      {"grey jp2", 1, true},
      {"grey and alpha jp2", 2, true},    {"rgb codestream", 3, false},
      {"rgb jp2", 3, true},               {"rgba jp2", 4, true},
      {"grey codestream in tiles", 1, false, 16}, {"rgb jp2 in tiles", 3, true, 16},
      {"rgba jp2 in tiles", 4, true, 16},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    const Picture p = Ramp(r.components);
    // Bare codestreams are written under the .jp2 name as well, so the loader has to tell the two
    // forms apart by content and not by extension.
    WriteJ2k("images/pic.jp2", p, r.jp2, r.tile);
    SDL_Surface* s = Load("j2k://images/pic.jp2");
    EXPECT_TRUE(ShowsPicture(s, p));
    if (s) SDL_FreeSurface(s);
    // Parameters after "?" change nothing of the picture.
    s = Load("j2k://images/pic.jp2?cfg=cfg/vars.cfg&section=variables");
    EXPECT_TRUE(ShowsPicture(s, p)) << "with parameters";
    if (s) SDL_FreeSurface(s);
    // A twin is read before the plain file, so one left by this row would hide the next row's
    // picture. Removing a file that does not exist is no error.
    std::filesystem::remove(program_ / "images/pic.jp2e");
  }
}

// The application's loader as the game registers it: "j2k://" names.
class J2kUriLoader : public ImageURILoader {
 public:
  SDL_Surface* LoadURIAsSDLSurface(const WString& name) override {
    // The wanted format is asked for during the call, since it belongs to the load in progress.
    wanted = imagehooks::WantedFormat();
    return LoadJ2KAsSDLSurface(name);
  }
  // Borrowed, not owned: it points at the format of whoever asked for the load. Each load sets it
  // anew, to null when no format is wanted.
  const SDL_PixelFormat* wanted = nullptr;
};

TEST_F(J2KLoaderTest, AnOpaquePictureComesInTheWantedFormatAsItsConversionWouldMakeIt) {
  // The screen's format: 32 bits without alpha.
  SDL_Surface* screen = SDL_CreateRGBSurface(0, 1, 1, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0);
  ASSERT_NE(nullptr, screen);
  J2kUriLoader loader;
  // The hook gets the address of a local object, which is why the test takes it out again at its
  // end.
  imagehooks::SetURILoader(&loader);
  Picture opaqueRgba = Ramp(4, 29, 17, 3);
  // Four components, but every alpha is 255: the choice of format must go by the alpha values, not
  // by the presence of an alpha component. The see-through picture keeps the ramp's alpha, for
  // example 3 * 71 + 5 = 218 at (0, 0).
  for (int32_t& a : opaqueRgba.samples[3]) a = 255;
  Picture seeThrough = Ramp(4, 29, 17, 5);
  struct Row {
    const char* what;
    Picture picture;
    int tile;
    bool direct;  // comes in the screen's format
  };
  // Grey is not direct although it has no alpha component, because its grey becomes the opacity
  // and most values are below 255.
  const Row rows[] = {
      {"rgb", Ramp(3), 0, true},
      {"rgba, opaque all over", opaqueRgba, 0, true},
      {"rgb in tiles", Ramp(3, 29, 17, 9), 16, true},
      {"rgba with transparent pixels", seeThrough, 0, false},
      {"grey", Ramp(1), 0, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    WriteJ2k("images/pic.jp2", r.picture, true, r.tile);
    // Encoded with the same arguments as in WriteJ2k, so the decoder called directly and the
    // loading road below work on the same picture.
    const std::vector<uint8_t> file = testj2k::Encode(r.picture, true, 0, 6, r.tile);
    // What the picture became before: decoded as it comes, then converted
    // by SDL's own blit.
    SDL_Surface* decoded = DecodeJ2KToSDLSurface(file.data(), file.size());
    ASSERT_TRUE(ShowsPicture(decoded, r.picture));
    // The masks are those of the screen surface, so pixels of this reference can be compared with
    // the loaded ones as plain 32-bit values.
    SDL_Surface* before = SDL_CreateRGBSurface(0, decoded->w, decoded->h, 32, 0x00FF0000,
                                               0x0000FF00, 0x000000FF, 0);
    ASSERT_EQ(0, SDL_BlitSurface(decoded, nullptr, before, nullptr));

    SDL_Surface* got = DecodeJ2KToSDLSurface(file.data(), file.size(), screen->format);
    ASSERT_NE(nullptr, got);
    // An alpha mask of 0 shows that the decoder wrote straight into the screen's format; otherwise
    // it keeps its own ARGB format and leaves the conversion to the caller.
    EXPECT_EQ(r.direct ? 0u : 0xFF000000u, got->format->Amask);
    if (!r.direct) {
      EXPECT_TRUE(ShowsPicture(got, r.picture)) << "as it comes";
    }

    // Through the loading road into the screen's format: the loader is told
    // the format, and the result is the conversion's, bit for bit.
    SDL_Surface* loaded =
        Canvas::LoadImgCompatibleToSurface(u"j2k://images/pic.jp2", screen->format);
    // The pointers themselves are compared: the loader is given the caller's format, not a copy of
    // it.
    EXPECT_EQ(screen->format, loader.wanted);
    ASSERT_NE(nullptr, loaded);
    ASSERT_EQ(0u, loaded->format->Amask);
    int wrong = 0;
    for (int y = 0; y < before->h; ++y)
      for (int x = 0; x < before->w; ++x) {
        // The pitch is in bytes, so dividing by 4 gives the step in pixels: an unpadded row of 29
        // pixels has 116 bytes and a step of 29.
        const Uint32 want = static_cast<Uint32*>(before->pixels)[y * before->pitch / 4 + x];
        // All 32 bits count, the unused top byte included, so a direct decode must fill that byte
        // just as SDL's blit does.
        wrong += static_cast<Uint32*>(loaded->pixels)[y * loaded->pitch / 4 + x] != want;
        // A picture that was not decoded directly is still ARGB here and was already checked
        // against the fixture above.
        if (r.direct) wrong += static_cast<Uint32*>(got->pixels)[y * got->pitch / 4 + x] != want;
      }
    EXPECT_EQ(0, wrong);
    for (SDL_Surface* f : {decoded, before, got, loaded}) SDL_FreeSurface(f);
    // Only a twin is removed. The plain file of the last row stays, and the load after the loop
    // uses it.
    std::filesystem::remove(program_ / "images/pic.jp2e");
  }
  // A load that converts nothing wants no format.
  SDL_Surface* plain = Canvas::LoadImgToSurface(u"j2k://images/pic.jp2");
  // The last row left the screen's format in this field, so null also proves that the loader was
  // called again.
  EXPECT_EQ(nullptr, loader.wanted);
  if (plain) SDL_FreeSurface(plain);
  imagehooks::SetURILoader(nullptr);
  SDL_FreeSurface(screen);
}

TEST_F(J2KLoaderTest, AGreyPictureIsWhiteWithTheGreyAsOpacity) {
  // Black is fully transparent, white fully opaque.
  Picture p = Ramp(1, 2, 1);
  // By the grey rule, 0 becomes 0x00FFFFFF and 255 becomes 0xFFFFFFFF: the colour is white in
  // both, and only the opacity differs.
  p.samples[0] = {0, 255};
  WriteJ2k("images/grey.jp2", p, false);
  SDL_Surface* s = Load("j2k://images/grey.jp2");
  ASSERT_NE(nullptr, s);
  // The picture is a single row, so the pitch plays no part in reaching its two pixels.
  const Uint32* row = static_cast<const Uint32*>(s->pixels);
  EXPECT_EQ(0x00FFFFFFu, row[0]);
  EXPECT_EQ(0xFFFFFFFFu, row[1]);
  SDL_FreeSurface(s);
}

TEST_F(J2KLoaderTest, TheWidestPictureLoadsAndOneColumnMoreGivesNone) {
  // The other side is one pixel, which reaches the limit of 16383 with only 65532 bytes of pixels.
  // The limit holds for width and height separately, as the last two files show.
  const Picture widest = Ramp(1, 16383, 1);
  WriteJ2k("images/wide.jp2", widest, false);
  SDL_Surface* s = Load("j2k://images/wide.jp2");
  EXPECT_TRUE(ShowsPicture(s, widest));
  if (s) SDL_FreeSurface(s);
  WriteJ2k("images/wider.jp2", Ramp(1, 16384, 1), false);
  EXPECT_EQ(nullptr, Load("j2k://images/wider.jp2"));
  WriteJ2k("images/taller.jp2", Ramp(1, 1, 16384), false);
  EXPECT_EQ(nullptr, Load("j2k://images/taller.jp2"));
}

TEST_F(J2KLoaderTest, MissingEmptyTruncatedAndGarbageFilesGiveNoSurface) {
  const std::vector<uint8_t> jp2 = testj2k::Encode(Ramp(3), true);
  const std::vector<uint8_t> codestream = testj2k::Encode(Ramp(3), false);
  Picture five = Ramp(4);
  five.comps.push_back(Component());
  // Ramp filled only four components, so all five are filled again after the new one is added. The
  // largest value is 160 + 28 + 16 = 204, so the remainder never changes one.
  five.Fill([](int c, int x, int y) { return (c * 40 + x + y) % 256; });
  struct Row {
    const char* what;
    const char* name;
    std::string bytes;  // written to images/bad.jp2 unless the name is another
  };
  // The last row is a complete, undamaged file: it is refused because five components match none
  // of the supported layouts.
  const Row rows[] = {
      {"missing file", "j2k://images/none.jp2", ""},
      {"no path", "j2k://", ""},
      {"empty file", "j2k://images/bad.jp2", ""},
      {"garbage", "j2k://images/bad.jp2", std::string(300, '\x5A')},
      {"a PNG signature", "j2k://images/bad.jp2", "\x89PNG\r\n\x1a\n0000"},
      {"jp2 cut to its header", "j2k://images/bad.jp2", Bytes(jp2).substr(0, 90)},
      {"jp2 cut in half", "j2k://images/bad.jp2", Bytes(jp2).substr(0, jp2.size() / 2)},
      {"codestream cut in half", "j2k://images/bad.jp2",
       Bytes(codestream).substr(0, codestream.size() / 2)},
      {"five components", "j2k://images/bad.jp2", Bytes(testj2k::Encode(five, false))},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    // A twin would be read instead of the bytes written next, so it has to go before each row.
    std::filesystem::remove(program_ / "images/bad.jp2e");
    WriteProgramFile("images/bad.jp2", r.bytes);
    EXPECT_EQ(nullptr, Load(r.name));
  }
  // Either half missing is enough for a refusal: a size without data, or data with size 0.
  EXPECT_EQ(nullptr, DecodeJ2KToSDLSurface(nullptr, 10));
  EXPECT_EQ(nullptr, DecodeJ2KToSDLSurface(jp2.data(), 0));
}

// A picture refused says why: the loader's own reason, else the codec's
// result and OpenJPEG's message, whether the headers refuse it or the decode
// into the surface does (also straight into the screen's format).
TEST_F(J2KLoaderTest, ARefusedPictureSaysWhy) {
  namespace j2k = platform::j2k;
  const std::vector<uint8_t> jp2 = testj2k::Encode(Ramp(3), true);
  // Half of this codestream still holds readable headers, so the failure comes in the decode and
  // not in the header check, as the expected code kDecodeFailed shows.
  const std::string codestream = Bytes(testj2k::Encode(Ramp(4, 64, 64), false));
  SDL_Surface* screen = SDL_CreateRGBSurface(SDL_SWSURFACE, 1, 1, 32, 0xFF0000, 0xFF00, 0xFF, 0);
  ASSERT_NE(nullptr, screen);
  struct Row {
    const char* what;
    std::string bytes;
    bool toScreen;
    int code;          // the codec's result the reason names
    const char* text;  // with kOk: the loader's own reason
  };
  const Row rows[] = {
      {"empty", "", false, j2k::kOk, "it is empty"},
      {"garbage", std::string(300, '\x5A'), false, j2k::kUnknownFormat, ""},
      {"jp2 cut to its header", Bytes(jp2).substr(0, 90), false, j2k::kBadHeader, ""},
      {"codestream cut in half", codestream.substr(0, codestream.size() / 2), false,
       j2k::kDecodeFailed, ""},
      {"codestream cut in half, into the screen's format",
       codestream.substr(0, codestream.size() / 2), true, j2k::kDecodeFailed, ""},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    // An empty row's bytes are a picture's, none of them given.
    const void* data = r.bytes.empty() ? static_cast<const void*>(jp2.data()) : r.bytes.data();
    // The starting text lets a decoder that refuses a picture without setting the reason be
    // noticed.
    std::string reason = "unchanged";
    EXPECT_EQ(nullptr, DecodeJ2KToSDLSurface(data, r.bytes.size(),
                                             r.toScreen ? screen->format : nullptr, &reason));
    // For an empty input the loader gives its own reason, so the codec's last error says nothing
    // about this row and is not looked at.
    if (r.code == j2k::kOk) {
      EXPECT_EQ(r.text, reason);
      continue;
    }
    EXPECT_EQ(r.code, j2k::LastError());
    const std::string message = j2k::LastErrorText();
    // The reason is the text of the code, then a colon and OpenJPEG's message, or the text alone
    // when there is no message.
    EXPECT_EQ(std::string(j2k::ErrorText(r.code)) + (message.empty() ? "" : ": " + message),
              reason);
  }
  SDL_FreeSurface(screen);
}

TEST_F(J2KLoaderTest, TheScrambledTwinIsReadFirstAndAPlainFileIsReadAsItIs) {
  // The two pictures differ in size, 9 x 5 against 7 x 4, so reading the wrong one fails at the
  // size check already.
  const Picture plain = Ramp(3, 9, 5, 0);
  const Picture twin = Ramp(3, 7, 4, 100);
  // Only the twin: it is read.
  std::vector<uint8_t> scrambled = testj2k::Encode(twin, true);
  // Here DecryptData does the scrambling, in place: applied to plain bytes it gives the form that
  // the loader turns back when it reads a twin.
  File::DecryptData(scrambled.data(), scrambled.size());
  WriteProgramFile("images/t.jp2e", Bytes(scrambled));
  SDL_Surface* s = Load("j2k://images/t.jp2");
  EXPECT_TRUE(ShowsPicture(s, twin)) << "the twin alone";
  if (s) SDL_FreeSurface(s);
  // Both: the twin wins.
  WriteJ2k("images/t.jp2", plain);
  s = Load("j2k://images/t.jp2");
  EXPECT_TRUE(ShowsPicture(s, twin)) << "the twin before the plain file";
  if (s) SDL_FreeSurface(s);
  // The plain file alone: it is read, and nothing is written beside it (the
  // game folder may be read-only) or into the per-user folder.
  std::filesystem::remove(program_ / "images/t.jp2e");
  s = Load("j2k://images/t.jp2");
  EXPECT_TRUE(ShowsPicture(s, plain)) << "the plain file";
  if (s) SDL_FreeSurface(s);
  EXPECT_FALSE(std::filesystem::exists(program_ / "images/t.jp2e"));
  const std::string user = File::GetAppDataFolderAsString();
  // With no per-user folder the string is empty and the path would become relative to the working
  // directory, so the check is skipped. The folder is joined as it is and has to end in a
  // separator.
  EXPECT_FALSE(!user.empty() && std::filesystem::exists(user + "images/t.jp2e"));
}

// The literal in the name is split before the d because a hex escape takes every hex digit that
// follows and would swallow it.
TEST_F(J2KLoaderTest, PathsKeepEveryCharacter) {
  // Outside the 8-bit range: a narrowed path would name another file.
  const std::string name = "images/\xC5\x81\xC3\xB3" "d\xC5\xBA \xE9\x9B\xAA\xE6\x99\xAF.jp2";
  const Picture p = Ramp(4, 6, 6);
  WriteJ2k(name, p);
  SDL_Surface* s = Load("j2k://" + name);
  EXPECT_TRUE(ShowsPicture(s, p));
  if (s) SDL_FreeSurface(s);
  EXPECT_FALSE(std::filesystem::exists(program_ / (name + "e"))) << "nothing written beside it";
}

// One scenery worker: loads its name several times and compares.
struct Worker {
  std::string name;
  Picture picture;
  int rounds = 6;
  int failures = 0;
  // Has the signature SDL wants for a thread function. Failures are only counted here; the test
  // reads the count after the thread has been waited for, so it needs no lock.
  static int Run(void* self) {
    Worker* w = static_cast<Worker*>(self);
    for (int i = 0; i < w->rounds; ++i) {
      SDL_Surface* s = LoadJ2KAsSDLSurface(wstr::FromUtf8(w->name));
      // A null surface counts as a failure too, since ShowsPicture refuses it.
      if (!ShowsPicture(s, w->picture)) ++w->failures;
      if (s) SDL_FreeSurface(s);
    }
    return 0;
  }
};

void RunWorkers(Worker* workers, int count) {
  std::vector<SDL_Thread*> threads;
  // All threads are started before the first is waited for, so that their loads can overlap. Each
  // gets a pointer into the caller's array, which must outlive the threads.
  for (int i = 0; i < count; ++i) threads.push_back(SDL_CreateThread(Worker::Run, &workers[i]));
  for (SDL_Thread* t : threads) {
    ASSERT_NE(nullptr, t);
    // Waiting also frees the SDL thread object. The thread's return value is not needed, because
    // the outcome is in the worker's count.
    SDL_WaitThread(t, nullptr);
  }
}

TEST_F(J2KLoaderTest, FourThreadsDecodeDifferentFiles) {
  Worker workers[4];
  const int layouts[] = {1, 2, 3, 4};
  for (int i = 0; i < 4; ++i) {
    // Layout, size and seed differ for each worker, from 64 x 48 grey to 85 x 33 RGBA, so decoder
    // state shared between threads would show as a wrong size or wrong pixels.
    workers[i].picture = Ramp(layouts[i], 64 + i * 7, 48 - i * 5, i * 13);
    workers[i].name = "j2k://images/w" + std::to_string(i) + ".jp2";
    // Workers 0 and 2 get jp2 files, 1 and 3 bare codestreams, so both forms are decoded at the
    // same time.
    WriteJ2k("images/w" + std::to_string(i) + ".jp2", workers[i].picture, i % 2 == 0);
  }
  RunWorkers(workers, 4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(0, workers[i].failures) << workers[i].name;
}

TEST_F(J2KLoaderTest, WorkersLoadingOnePictureAllSeeItAndWriteNothing) {
  const Picture p = Ramp(4, 120, 80);
  WriteJ2k("images/one.jp2", p);
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    // New workers in each round start with a failure count of 0. In all, the one file is loaded 3
    // x 4 x 3 = 36 times.
    Worker workers[4];
    for (Worker& w : workers) {
      w.name = "j2k://images/one.jp2";
      w.picture = p;
      w.rounds = 3;
    }
    RunWorkers(workers, 4);
    for (const Worker& w : workers) EXPECT_EQ(0, w.failures);
  }
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(program_ / "images"))
    names.push_back(e.path().filename().string());
  // The whole listing is compared, so an extra file of any name fails the test. With one entry
  // expected, the unspecified order of the directory iterator does not matter.
  EXPECT_EQ(std::vector<std::string>{"one.jp2"}, names) << "no twin, no temporary file";
}

}  // namespace
