// Tests of the PNG to JPEG 2000 converter: every option round-trips through the game's decoder.
#include "J2kConvert.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/J2kCodec.h"
#include "support/PngWriter.h"
#include "support/TestEnv.h"

namespace j2k = platform::j2k;

namespace {

// A picture in 2 x 2 blocks of one colour each (so half-size chroma loses
// nothing but rounding), with alpha that varies.
j2kconvert::Raster Blocks(int w, int h) {
  j2kconvert::Raster r;
  r.width = w;
  r.height = h;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Integer division gives both pixels of a pair the same block number, while alpha uses x and
      // y themselves. Pixels (2,0) and (3,0) are both red 40, green 0, blue 25, but their alphas
      // are 241 and 234. The remainders keep each value within a byte on larger pictures.
      const int bx = x / 2, by = y / 2;
      r.rgba.insert(r.rgba.end(), {static_cast<uint8_t>(bx * 40 % 256),
                                   static_cast<uint8_t>(by * 60 % 256),
                                   static_cast<uint8_t>((bx + by) * 25 % 256),
                                   static_cast<uint8_t>(255 - (x + y) * 7 % 256)});
    }
  return r;
}

// The weights add up to 1, so white stays 255. Red 40, green 0, blue 25 gives 14.81, rounded to
// 15; the grey rows allow no tolerance, so the converter must round to the same value.
int Luma(const uint8_t* p) {
  return static_cast<int>(std::lround(0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2]));
}

TEST(J2kConvert, EveryOptionDecodesBackToThePicture) {
  struct Row {
    const char* what;
    j2kconvert::Options options;
    int components;  // of the decoded pixels
    int precision;
    int tolerance;
  };
  // The rate is left at its default, which the rows with tolerance 0 rely on to be lossless.
  auto opts = [](bool codestream, bool grey, bool opaque, bool wide, bool sycc) {
    j2kconvert::Options o;
    o.codestream = codestream;
    o.grey = grey;
    o.opaque = opaque;
    o.wide = wide;
    o.sycc420 = sycc;
    return o;
  };
  const Row rows[] = {
      {"rgba jp2", opts(false, false, false, false, false), 4, 8, 0},
      {"rgb codestream", opts(true, false, true, false, false), 3, 8, 0},
      {"grey and alpha jp2", opts(false, true, false, false, false), 4, 8, 0},
      {"grey codestream", opts(true, true, true, false, false), 1, 8, 0},
      {"16-bit rgba", opts(false, false, false, true, false), 4, 16, 0},
      {"sycc 4:2:0", opts(false, false, false, false, true), 3, 8, 2},
  };
  // Both sides are even, so each 2 x 2 chroma sample covers one whole block of a single colour.
  const j2kconvert::Raster picture = Blocks(18, 10);
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    std::string error;
    const std::vector<uint8_t> file = j2kconvert::Encode(picture, r.options, &error);
    ASSERT_FALSE(file.empty()) << error;
    // A JP2 file starts with its signature box, a codestream with its SOC marker.
    if (r.options.codestream) {
      EXPECT_EQ(0xFF, file[0]);
      EXPECT_EQ(0x4F, file[1]);
    } else {
      // The first four bytes hold the box's length; its type follows at offset 4.
      EXPECT_EQ("jP  ", std::string(file.begin() + 4, file.begin() + 8));
    }
    j2k::ImagePtr image(j2k::OpenMemory(file.data(), file.size()));
    ASSERT_TRUE(image) << j2k::LastErrorText();
    j2k::Info info;
    ASSERT_EQ(j2k::kOk, j2k::GetInfo(image.get(), &info));
    EXPECT_EQ(r.components, info.components);
    EXPECT_EQ(r.precision, info.precision);
    const uint8_t* pixels = nullptr;
    size_t size = 0;
    int pitch = 0;
    ASSERT_EQ(j2k::kOk, j2k::Decode(image.get(), "", &pixels, &size, &pitch));
    const int bpp = j2k::BytesPerPixel(info.components);
    int worst = 0;
    for (int y = 0; y < picture.height; ++y)
      for (int x = 0; x < picture.width; ++x) {
        const uint8_t* src = &picture.rgba[static_cast<size_t>(y * picture.width + x) * 4];
        // Rows are stepped by the decoder's pitch, which need not equal width times bytes per
        // pixel.
        const uint8_t* got = pixels + static_cast<size_t>(y) * static_cast<size_t>(pitch) +
                             static_cast<size_t>(x * bpp);
        std::vector<int> want;  // in the decoder's order: grey, or blue green red alpha
        if (r.options.grey) {
          const int g = Luma(src);
          // Grey with alpha comes back expanded, the luma repeated in three colour channels, which
          // is why that row expects 4 components.
          want = r.options.opaque ? std::vector<int>{g} : std::vector<int>{g, g, g, src[3]};
        } else {
          const bool alpha = !r.options.opaque && !r.options.sycc420;
          // Three-component pictures are still compared as four bytes, the last being 255. The
          // 4:2:0 row loses its alpha even though it is not marked opaque. The 16-bit row is
          // compared with the same 8-bit values: its precision describes the file, not the decoded
          // bytes.
          want = {src[2], src[1], src[0], alpha ? src[3] : 255};
        }
        // Keeping the largest difference gives one check per row of the table instead of one per
        // byte.
        for (size_t i = 0; i < want.size(); ++i) worst = std::max(worst, std::abs(want[i] - got[i]));
      }
    EXPECT_LE(worst, r.tolerance);
  }
}

TEST(J2kConvert, APngFileOfAnyKindIsReadAsRgba) {
  const std::filesystem::path dir = TestHome() / "pngtoj2k";
  std::filesystem::create_directories(dir);
  const std::string rgba = (dir / "rgba.png").string(), rgb = (dir / "rgb.png").string();
  ASSERT_TRUE(testpng::Write(rgba, 2, 1, {1, 2, 3, 4, 250, 251, 252, 253}, true));
  ASSERT_TRUE(testpng::Write(rgb, 2, 1, {9, 8, 7, 0, 6, 5, 4, 0}, false));  // alpha dropped
  j2kconvert::Raster r;
  std::string error;
  ASSERT_TRUE(j2kconvert::ReadPng(rgba, &r, &error)) << error;
  EXPECT_EQ((std::vector<uint8_t>{1, 2, 3, 4, 250, 251, 252, 253}), r.rgba);
  // The raster still holds the first picture; expecting exactly eight bytes shows that a read
  // replaces the pixels and does not append to them.
  ASSERT_TRUE(j2kconvert::ReadPng(rgb, &r, &error)) << error;
  EXPECT_EQ((std::vector<uint8_t>{9, 8, 7, 255, 6, 5, 4, 255}), r.rgba);
  EXPECT_FALSE(j2kconvert::ReadPng((dir / "none.png").string(), &r, &error));
  EXPECT_FALSE(error.empty());
}

TEST(J2kConvert, ARateMakesASmallerLossyFileAndBadPicturesNone) {
  j2kconvert::Raster big = Blocks(96, 96);
  j2kconvert::Options lossless, lossy;
  lossy.rate = 20.0f;
  std::string error;
  const size_t whole = j2kconvert::Encode(big, lossless, &error).size();
  const size_t small = j2kconvert::Encode(big, lossy, &error).size();
  // A failed encode returns an empty file, whose size of 0 would satisfy the size comparison
  // below, so it is ruled out first.
  EXPECT_GT(small, 0u);
  EXPECT_LT(small * 3, whole);
  j2kconvert::Raster empty;
  EXPECT_TRUE(j2kconvert::Encode(empty, lossless, &error).empty());
  j2kconvert::Options both;
  // Grey has no chroma to store at half size, so the two options together are refused.
  both.grey = both.sycc420 = true;
  EXPECT_TRUE(j2kconvert::Encode(big, both, &error).empty());
  EXPECT_FALSE(error.empty());
}

}  // namespace
