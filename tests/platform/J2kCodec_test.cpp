// Tests of the JPEG 2000 decoder on fixtures encoded here: pixels, conversions, resolutions, size limits, broken data, threads.
#include "platform/J2kCodec.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_thread.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "support/J2kWriter.h"

namespace j2k = platform::j2k;
using testj2k::Component;
using testj2k::Picture;

namespace {

// ---- Fixtures --------------------------------------------------------------

// Odd sizes, so that subsampled components end in a half-covered column and row.
const int kW = 37, kH = 23;

// Builds a picture whose samples can be recomputed from the coordinates. The components are moved
// in before Fill runs because the lambda reads each one's precision and sign from p.comps.
Picture Make(std::vector<Component> comps, OPJ_COLOR_SPACE space = OPJ_CLRSPC_SRGB, int w = kW,
             int h = kH) {
  Picture p;
  p.width = w;
  p.height = h;
  p.space = space;
  p.comps = std::move(comps);
  // A different ramp per component over the whole range of its precision.
  p.Fill([&p](int c, int x, int y) {
    const Component& k = p.comps[static_cast<size_t>(c)];
    const int64_t span = int64_t{1} << k.prec;
    // The x * y term bends the ramp, so rows are not plain shifts of one another. For 8 bits,
    // component 1 at (3, 2) gives 2931 + 662 + 5003 + 42 = 8638, and 8638 % 256 = 190.
    int64_t v = (x * 977 + y * 331 + c * 5003 + x * y * 7) % span;
    // Signed samples are centred on zero: 12 bits has a span of 4096, so values run from -2048 to
    // 2047.
    if (k.sgnd) v -= span / 2;
    return static_cast<int32_t>(v);
  });
  return p;
}

// One subsampling factor serves both directions, so C(8, false, 2, true) is an 8-bit alpha plane
// with half the columns and half the rows.
Component C(int prec = 8, bool sgnd = false, int sub = 1, bool alpha = false) {
  Component k;
  k.prec = prec;
  k.sgnd = sgnd;
  k.dx = k.dy = sub;
  k.alpha = alpha;
  return k;
}

// What a sample becomes: moved to unsigned, then cut to or widened to 8 bits.
int To8(int64_t v, const Component& k) {
  const int64_t top = (int64_t{1} << k.prec) - 1;
  // Signed values are shifted by half the range before the clamp; clamping first would cut their
  // negative half to 0. With 12 bits, -2048 becomes 0 and 2047 becomes 4095.
  if (k.sgnd) v += int64_t{1} << (k.prec - 1);
  v = std::max<int64_t>(0, std::min(top, v));
  // Higher precisions drop their low bits without rounding: 4095 in 12 bits gives 4095 >> 4 = 255,
  // and 0x12FF in 16 bits gives 0x12. At exactly 8 bits the shift is zero.
  if (k.prec >= 8) return static_cast<int>(v >> (k.prec - 8));
  // Lower precisions are scaled so that the largest value reaches 255, which a plain left shift
  // would miss. In 4 bits, 15 gives 255 and 7 gives 7 * 255 / 15 = 119.
  return static_cast<int>(std::lround(v * 255.0 / top));
}

int Sample(const Picture& p, size_t c, int x, int y) {
  const Component& k = p.comps[c];
  // A subsampled component repeats its nearest stored sample with no interpolation. With a factor
  // of 2, pixel (5, 3) reads column 2 of row 1, and the last column, 36, reads column 18, so such
  // a row holds 19 samples.
  return To8(p.samples[c][static_cast<size_t>((y / k.dy) * p.W(c) + x / k.dx)], k);
}

// Limits before rounding, so the result always fits a byte: 254.6 gives 255 and -3.2 gives 0.
int Clamp(double v) { return static_cast<int>(std::lround(std::max(0.0, std::min(255.0, v)))); }

// The decoded bytes the picture must give, by the rules of the decoder's
// interface, worked out independently of it.
std::vector<uint8_t> Expected(const Picture& p, bool ycc) {
  // The output is packed row by row with no padding: one byte per pixel for a single component,
  // four for two or more. SamePixels relies on this when it indexes the expected bytes.
  std::vector<uint8_t> out;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      const size_t n = p.comps.size();
      if (n == 1) {
        out.push_back(static_cast<uint8_t>(Sample(p, 0, x, y)));
        continue;
      }
      if (n == 2) {
        const uint8_t g = static_cast<uint8_t>(Sample(p, 0, x, y));
        // Grey with alpha is widened to four bytes, the grey repeated in the three colour places,
        // which is why such a fixture expects 4 components although it is encoded with 2.
        out.insert(out.end(), {g, g, g, static_cast<uint8_t>(Sample(p, 1, x, y))});
        continue;
      }
      int r = Sample(p, 0, x, y), g = Sample(p, 1, x, y), b = Sample(p, 2, x, y);
      if (ycc) {
        // Until the conversion r, g and b hold Y, Cb and Cr. They are copied out first because the
        // lines below overwrite r and g while the originals are still needed. Y 100, Cb 128, Cr
        // 228 gives red 240, green 29 and blue 100.
        const double yy = r, cb = g - 128.0, cr = b - 128.0;
        r = Clamp(yy + 1.402 * cr);
        g = Clamp(yy - 0.344136 * cb - 0.714136 * cr);
        b = Clamp(yy + 1.772 * cb);
      }
      // Three-component pictures get an opaque alpha, so they too take four bytes per pixel.
      const int a = n == 4 ? Sample(p, 3, x, y) : 255;
      out.insert(out.end(), {static_cast<uint8_t>(b), static_cast<uint8_t>(g),
                             static_cast<uint8_t>(r), static_cast<uint8_t>(a)});
    }
  return out;
}

// Compares two pixel buffers of rowBytes-wide rows; the first difference
// beyond tolerance is shown.
::testing::AssertionResult SamePixels(const std::vector<uint8_t>& expected, const uint8_t* actual,
                                      int rowBytes, int pitch, int rows, int tolerance) {
  for (int y = 0; y < rows; ++y)
    for (int i = 0; i < rowBytes; ++i) {
      // The two sides use different strides: expected rows follow each other directly, while
      // actual rows start pitch bytes apart. Bytes between rowBytes and pitch are not compared, so
      // callers that care about the padding check it themselves. Neither buffer's length is
      // checked here.
      const int e = expected[static_cast<size_t>(y * rowBytes + i)];
      const int a = actual[static_cast<size_t>(y) * static_cast<size_t>(pitch) + static_cast<size_t>(i)];
      if (std::abs(e - a) > tolerance)
        return ::testing::AssertionFailure()
               << "row " << y << " byte " << i << ": expected " << e << ", got " << a;
    }
  return ::testing::AssertionSuccess();
}

// A picture to encode together with what the decoder must report about it. The reported values are
// written out by hand because they can differ from what went into the encoder.
struct Fixture {
  const char* name;
  Picture picture;
  bool jp2;
  // The count GetInfo must report, not the number of encoded components: grey with alpha has 2 in
  // the picture and 4 here.
  int components;
  int precision;
  // The colour space the decoder must settle on, which for a file that declares none is not the
  // one passed to Make.
  int colourSpace;
  bool ycc;  // the expected pixels are converted from sYCC (within 1)
};

// The order matters: FourThreadsDecodeDifferentFiles picks entries 1, 2, 3 and 10 by index. Add
// new fixtures at the end, or adjust those indices.
std::vector<Fixture> Fixtures() {
  return {
      {"rgb codestream", Make({C(), C(), C()}), false, 3, 8, j2k::kRgb, false},
      {"rgb jp2", Make({C(), C(), C()}), true, 3, 8, j2k::kRgb, false},
      {"rgba jp2", Make({C(), C(), C(), C(8, false, 1, true)}), true, 4, 8, j2k::kRgb, false},
      {"grey codestream", Make({C()}, OPJ_CLRSPC_GRAY), false, 1, 8, j2k::kGrey, false},
      {"grey and alpha jp2", Make({C(), C(8, false, 1, true)}, OPJ_CLRSPC_GRAY), true, 4, 8,
       j2k::kGrey, false},
      {"16-bit rgb", Make({C(16), C(16), C(16)}), true, 3, 16, j2k::kRgb, false},
      {"signed 12-bit grey", Make({C(12, true)}, OPJ_CLRSPC_GRAY), false, 1, 12, j2k::kGrey,
       false},
      {"4-bit grey", Make({C(4)}, OPJ_CLRSPC_GRAY), false, 1, 4, j2k::kGrey, false},
      {"subsampled alpha", Make({C(), C(8, false, 2, true)}, OPJ_CLRSPC_GRAY), true, 4, 8,
       j2k::kGrey, false},
      {"rgb and subsampled alpha", Make({C(), C(), C(), C(8, false, 2, true)}), true, 4, 8,
       j2k::kRgb, false},
      {"sycc 4:2:0 jp2", Make({C(), C(8, false, 2), C(8, false, 2)}, OPJ_CLRSPC_SYCC), true, 3, 8,
       j2k::kYcc, true},
      {"sycc 4:4:4 jp2", Make({C(), C(), C()}, OPJ_CLRSPC_SYCC), true, 3, 8, j2k::kYcc, true},
      // A bare codestream declares no colour space: subsampled chroma means YCC.
      {"subsampled codestream", Make({C(), C(8, false, 2), C(8, false, 2)}, OPJ_CLRSPC_UNSPECIFIED),
       false, 3, 8, j2k::kYcc, true},
  };
}

TEST(J2kCodec, FixturesDecodePixelByPixel) {
  for (const Fixture& f : Fixtures()) {
    SCOPED_TRACE(f.name);
    const std::vector<uint8_t> file = testj2k::Encode(f.picture, f.jp2);
    // The fatal checks guard the steps after them, since an empty file or a null image would make
    // the rest meaningless. One such failure also ends the loop, so later fixtures are not run.
    ASSERT_FALSE(file.empty());
    j2k::ImagePtr image(j2k::OpenMemory(file.data(), file.size()));
    ASSERT_TRUE(image) << j2k::LastError() << " " << j2k::LastErrorText();
    j2k::Info info;
    ASSERT_EQ(j2k::kOk, j2k::GetInfo(image.get(), &info));
    EXPECT_EQ(kW, info.width);
    EXPECT_EQ(kH, info.height);
    EXPECT_EQ(f.components, info.components);
    EXPECT_EQ(f.precision, info.precision);
    EXPECT_EQ(f.colourSpace, info.colourSpace);
    EXPECT_EQ(8, info.depth);
    int w = 0, h = 0;
    EXPECT_EQ(j2k::kOk, j2k::GetResolutionDimensions(image.get(), "", &w, &h));
    EXPECT_EQ(kW, w);
    EXPECT_EQ(kH, h);

    const std::vector<uint8_t> expected = Expected(f.picture, f.ycc);
    // Derived from the reported component count, so it must agree with the one or four bytes per
    // pixel that Expected writes; otherwise the comparison would go out of step.
    const int bpp = j2k::BytesPerPixel(info.components);
    const uint8_t* pixels = nullptr;
    size_t size = 0;
    int pitch = 0;
    ASSERT_EQ(j2k::kOk, j2k::Decode(image.get(), "", &pixels, &size, &pitch))
        << j2k::LastErrorText();
    EXPECT_EQ(j2k::kOk, j2k::LastError());
    // The decoder's own buffer must be packed: a four-byte picture has a pitch of 37 * 4 = 148 and
    // a size of 148 * 23 = 3404.
    EXPECT_EQ(kW * bpp, pitch);
    EXPECT_EQ(static_cast<size_t>(pitch) * kH, size);
    // Only the sYCC fixtures may differ, by 1, because two correct conversions can round
    // differently. The others must match exactly, so their encoding has to be lossless.
    EXPECT_TRUE(SamePixels(expected, pixels, kW * bpp, pitch, kH, f.ycc ? 1 : 0));

    // Into a buffer of ours with room between the rows, which stays as it was.
    const int wide = kW * bpp + 13;
    // The 0xA5 filling marks bytes that nobody wrote. With four bytes per pixel each row is 148 +
    // 13 = 161 bytes long, and the last 13 must keep the mark.
    std::vector<uint8_t> buffer(static_cast<size_t>(wide) * kH, 0xA5);
    ASSERT_EQ(j2k::kOk, j2k::DecodeInto(image.get(), "", buffer.data(), buffer.size(), wide));
    EXPECT_TRUE(SamePixels(expected, buffer.data(), kW * bpp, wide, kH, f.ycc ? 1 : 0));
    int touched = 0;
    // Counts changed padding bytes, including those after the last row, which exist because the
    // buffer holds kH full pitches.
    for (int y = 0; y < kH; ++y)
      for (int i = kW * bpp; i < wide; ++i) touched += buffer[static_cast<size_t>(y * wide + i)] != 0xA5;
    EXPECT_EQ(0, touched);
  }
}

TEST(J2kCodec, TiledPicturesDecodeTileByTileIntoTheirPlaces) {
  // 37 x 23 in tiles of 16: three columns and two rows of tiles, the last
  // of each cut short.
  for (const Fixture& f : Fixtures()) {
    SCOPED_TRACE(f.name);
    // The last argument is the tile side. Width 37 splits into 16, 16 and 5, and height 23 into 16
    // and 7, so the tiles at the right and bottom edges are partial.
    const std::vector<uint8_t> file = testj2k::Encode(f.picture, f.jp2, 0, 6, 16);
    ASSERT_FALSE(file.empty());
    j2k::ImagePtr image(j2k::OpenMemory(file.data(), file.size()));
    ASSERT_TRUE(image) << j2k::LastErrorText();
    j2k::Info info;
    j2k::GetInfo(image.get(), &info);
    EXPECT_EQ(f.components, info.components);
    const int bpp = j2k::BytesPerPixel(info.components);
    // A pitch wider than the row makes a tile written with the packed row length land in the wrong
    // place, and leaves padding in which an overrun shows.
    const int wide = kW * bpp + 5;
    std::vector<uint8_t> buffer(static_cast<size_t>(wide) * kH, 0xA5);
    ASSERT_EQ(j2k::kOk, j2k::DecodeInto(image.get(), "", buffer.data(), buffer.size(), wide))
        << j2k::LastErrorText();
    EXPECT_TRUE(SamePixels(Expected(f.picture, f.ycc), buffer.data(), kW * bpp, wide, kH,
                           f.ycc ? 1 : 0));
    int touched = 0;
    for (int y = 0; y < kH; ++y)
      for (int i = kW * bpp; i < wide; ++i) touched += buffer[static_cast<size_t>(y * wide + i)] != 0xA5;
    EXPECT_EQ(0, touched);
  }

  // Each tile one flat colour: at every resolution each tile's part of the
  // picture is its own colour (tiles are coded apart), so a tile put in the
  // wrong place, or a part left unwritten, shows.
  Picture tiles = Make({C(), C(), C(), C(8, false, 1, true)});
  // The steps keep all 24 values apart and within a byte. The largest is component 3 of tile (2,
  // 1): 20 + 120 + 90 + 21 = 251. A mix-up of tiles or of channels therefore changes the byte.
  auto colour = [](int c, int tx, int ty) { return 20 + 60 * tx + 90 * ty + 7 * c; };
  tiles.Fill([&](int c, int x, int y) { return colour(c, x / 16, y / 16); });
  const std::vector<uint8_t> file = testj2k::Encode(tiles, true, 0, 6, 16);
  j2k::ImagePtr image(j2k::OpenMemory(file.data(), file.size()));
  ASSERT_TRUE(image);
  // Stops at 3, where a 16-pixel tile is still 2 pixels wide. Tile edges at 16 and 32 divide
  // evenly by 8, so each reduced pixel belongs to a single tile.
  for (int reduce = 0; reduce <= 3; ++reduce) {
    SCOPED_TRACE(reduce);
    const std::string options = "reduce=" + std::to_string(reduce);
    int w = 0, h = 0;
    ASSERT_EQ(j2k::kOk, j2k::GetResolutionDimensions(image.get(), options, &w, &h));
    // Reduced sides round up, so a partial last pixel is kept: at reduce=3, (37 + 7) >> 3 = 5.
    EXPECT_EQ((kW + (1 << reduce) - 1) >> reduce, w);
    std::vector<uint8_t> buffer(static_cast<size_t>(w) * 4 * h, 0xA5);
    ASSERT_EQ(j2k::kOk, j2k::DecodeInto(image.get(), options, buffer.data(), buffer.size(), w * 4))
        << j2k::LastErrorText();
    // The tile side in reduced pixels, used to map a pixel back to its tile. At reduce=3 it is 2,
    // so in a row of 5 pixels columns 0 and 1 are tile 0, 2 and 3 are tile 1, and 4 is tile 2.
    const int side = 16 >> reduce;
    int wrong = 0;
    std::string first;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        for (int c = 0; c < 4; ++c) {
          // Bytes are blue, green, red, alpha.
          const int component = c == 3 ? 3 : 2 - c;
          const int e = colour(component, x / side, y / side);
          const int a = buffer[static_cast<size_t>((y * w + x) * 4 + c)];
          // The increment runs only on a mismatch, and only the first one builds the message, so a
          // badly placed tile yields one readable line instead of thousands.
          if (e != a && wrong++ == 0)
            first = "pixel " + std::to_string(x) + "," + std::to_string(y) + " byte " +
                    std::to_string(c) + ": expected " + std::to_string(e) + ", got " +
                    std::to_string(a);
        }
    EXPECT_EQ(0, wrong) << first;
  }
}

TEST(J2kCodec, ReducedResolutionsHalveTheSides) {
  // One flat colour: every resolution of it is that colour.
  Picture flat = Make({C(), C(), C()});
  flat.Fill([](int c, int, int) { return c == 0 ? 200 : c == 1 ? 90 : 30; });
  const std::vector<uint8_t> file = testj2k::Encode(flat, true);
  j2k::ImagePtr image(j2k::OpenMemory(file.data(), file.size()));
  ASSERT_TRUE(image);
  j2k::Info info;
  j2k::GetInfo(image.get(), &info);
  // The full size counts as one resolution: 23, 12, 6, 3, 2 rows make five. The clamped case below
  // depends on this number.
  ASSERT_EQ(5, info.resolutions);  // 23 rows allow four halvings

  struct Case {
    const char* options;
    int result;
    int width, height;
  };
  // Sizes are halved rounding up, so four halvings of 37 x 23 go through 19 x 12, 10 x 6 and 5 x 3
  // to 3 x 2. Asking for 9 gives that same smallest size with a distinct result code, while a
  // missing number, a non-number or an unknown key is an error.
  const Case cases[] = {
      {"reduce=0", j2k::kOk, 37, 23},
      {"reduce=1", j2k::kOk, 19, 12},
      {"reduce=4", j2k::kOk, 3, 2},
      {"reduce=9", j2k::kResolutionClamped, 3, 2},
      {"reduce=", j2k::kBadOption, 0, 0},
      {"reduce=x", j2k::kBadOption, 0, 0},
      {"quality=3", j2k::kBadOption, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options);
    int w = 0, h = 0;
    EXPECT_EQ(c.result, j2k::GetResolutionDimensions(image.get(), c.options, &w, &h));
    const uint8_t* pixels = nullptr;
    size_t size = 0;
    int pitch = 0;
    const int rc = j2k::Decode(image.get(), c.options, &pixels, &size, &pitch);
    // A malformed option must fail in both calls. No size or pixels are expected then, so the
    // remaining checks are skipped.
    if (c.result == j2k::kBadOption) {
      EXPECT_EQ(j2k::kBadOption, rc);
      EXPECT_EQ(j2k::kBadOption, j2k::LastError());
      continue;
    }
    EXPECT_EQ(c.width, w);
    EXPECT_EQ(c.height, h);
    // Decode answers kOk even where GetResolutionDimensions answered kResolutionClamped: clamping
    // is reported by the size query and is no decoding failure.
    ASSERT_EQ(j2k::kOk, rc) << j2k::LastErrorText();
    ASSERT_EQ(static_cast<size_t>(c.width) * 4 * c.height, size);
    int wrong = 0;
    // The pixel bytes are blue, green, red, alpha, so component 2 (30) comes first and component 0
    // (200) third. Alpha is 255 because the picture has none.
    for (size_t i = 0; i < size; i += 4)
      wrong += pixels[i] != 30 || pixels[i + 1] != 90 || pixels[i + 2] != 200 || pixels[i + 3] != 255;
    EXPECT_EQ(0, wrong);
  }
}

// Sets the picture and tile size of a codestream's SIZ marker: a header
// that claims any size over a small picture's data.
std::vector<uint8_t> WithSize(std::vector<uint8_t> file, uint32_t w, uint32_t h) {
  // Codestream header fields are big-endian, so the highest byte goes first: 16383 is written as
  // 00 00 3F FF.
  auto put = [&file](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) file[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (24 - 8 * i));
  };
  // The offsets count from the start of a bare codestream; a JP2 file starts with boxes, so it
  // must not be passed here. The tile size follows the picture size so that a single tile still
  // covers the picture. The last write ends at byte 31, so the file needs at least 32 bytes.
  put(8, w);
  put(12, h);
  put(24, w);
  put(28, h);
  return file;
}

TEST(J2kCodec, SizeLimitsAreCheckedFromTheHeaderBeforeDecoding) {
  const std::vector<uint8_t> small = testj2k::Encode(Make({C()}, OPJ_CLRSPC_GRAY, 8, 8), false);
  ASSERT_GT(small.size(), 32u);
  struct Case {
    uint32_t w, h;
    int result;
  };
  // The pairs sit on either side of two limits: a side of at most 16383, and an area of at most
  // 8192 * 8192 = 67108864. 16383 x 4096 is 67104768 and passes, while 16383 x 4097 is 67121151
  // and fails although both sides are allowed. The last width would be -1 if read as a signed
  // 32-bit number.
  const Case cases[] = {
      {16383, 16, j2k::kOk},          {16384, 16, j2k::kTooLarge},
      {16, 16383, j2k::kOk},          {16, 16384, j2k::kTooLarge},
      {8192, 8192, j2k::kOk},         {8192, 8193, j2k::kTooLarge},
      {16383, 4096, j2k::kOk},        {16383, 4097, j2k::kTooLarge},
      {0xFFFFFFFFu, 1, j2k::kTooLarge},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
    const std::vector<uint8_t> file = WithSize(small, c.w, c.h);
    j2k::ImagePtr image(j2k::OpenMemory(file.data(), file.size()));
    // Read straight after opening, before GetInfo can replace the thread's last error. These
    // pictures are not decoded, since their data still belongs to an 8 x 8 picture.
    EXPECT_EQ(c.result, j2k::LastError()) << j2k::LastErrorText();
    EXPECT_EQ(c.result == j2k::kOk, image != nullptr);
    j2k::Info info;
    if (image && j2k::GetInfo(image.get(), &info) == j2k::kOk) {
      EXPECT_EQ(static_cast<int>(c.w), info.width);
      EXPECT_EQ(static_cast<int>(c.h), info.height);
    }
  }

  // The widest picture accepted decodes; one more column is refused.
  Picture line = Make({C()}, OPJ_CLRSPC_GRAY, 16383, 1);
  // Unlike the patched headers above, this file really holds 16383 columns, so it can be decoded
  // and compared. One grey byte per pixel makes the row 16383 bytes.
  std::vector<uint8_t> file = testj2k::Encode(line, false);
  j2k::ImagePtr image(j2k::OpenMemory(file.data(), file.size()));
  ASSERT_TRUE(image);
  const uint8_t* pixels = nullptr;
  size_t size = 0;
  int pitch = 0;
  ASSERT_EQ(j2k::kOk, j2k::Decode(image.get(), "", &pixels, &size, &pitch));
  EXPECT_TRUE(SamePixels(Expected(line, false), pixels, 16383, pitch, 1, 0));
  file = testj2k::Encode(Make({C()}, OPJ_CLRSPC_GRAY, 16384, 1), false);
  EXPECT_EQ(nullptr, j2k::OpenMemory(file.data(), file.size()));
  EXPECT_EQ(j2k::kTooLarge, j2k::LastError());
}

TEST(J2kCodec, BrokenOrMissingDataGivesNoPicture) {
  const std::vector<uint8_t> good = testj2k::Encode(Make({C(), C(), C()}), true);
  // The fixed seed makes the garbage the same on each run, so a failure can be repeated.
  std::mt19937 random(7);
  std::vector<uint8_t> garbage(4000);
  for (uint8_t& b : garbage) b = static_cast<uint8_t>(random());
  // The first 12 bytes of a JP2 file are its signature box. Keeping them gets the data recognised
  // as JP2, so the error must be kBadHeader and not kUnknownFormat.
  std::vector<uint8_t> signatureThenGarbage(good.begin(), good.begin() + 12);
  signatureThenGarbage.insert(signatureThenGarbage.end(), garbage.begin(), garbage.end());

  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    int openResult;  // kOk: opens, and decoding fails
  };
  // The cases fall into three stages: format not recognised, header unusable, and header complete
  // but picture data cut short. The last kind opens normally and must then fail in Decode; a
  // partly decoded picture does not count as success.
  std::vector<Case> cases = {
      {"garbage", garbage, j2k::kUnknownFormat},
      {"signature then garbage", signatureThenGarbage, j2k::kBadHeader},
      {"signature only", std::vector<uint8_t>(good.begin(), good.begin() + 12), j2k::kBadHeader},
      {"headers only", std::vector<uint8_t>(good.begin(), good.begin() + 120), j2k::kBadHeader},
      {"half the data", std::vector<uint8_t>(good.begin(), good.begin() + good.size() / 2),
       j2k::kOk},
      {"all but the last tenth",
       std::vector<uint8_t>(good.begin(), good.end() - static_cast<long>(good.size() / 10)),
       j2k::kOk},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    j2k::ImagePtr image(j2k::OpenMemory(c.bytes.data(), c.bytes.size()));
    // Checked for successful opens too, which must leave kOk and not the error of the case before.
    EXPECT_EQ(c.openResult, j2k::LastError()) << j2k::LastErrorText();
    if (!image) continue;
    const uint8_t* pixels = nullptr;
    size_t size = 0;
    int pitch = 0;
    EXPECT_EQ(j2k::kDecodeFailed, j2k::Decode(image.get(), "", &pixels, &size, &pitch));
    EXPECT_EQ(j2k::kDecodeFailed, j2k::LastError());
    EXPECT_FALSE(j2k::LastErrorText().empty());
    // A failed decode must leave the caller's pointer null, so no partial pixels can be taken for
    // a result.
    EXPECT_EQ(nullptr, pixels);
  }

  EXPECT_EQ(nullptr, j2k::OpenMemory(good.data(), 0));
  EXPECT_EQ(j2k::kNoData, j2k::LastError());
  EXPECT_EQ(nullptr, j2k::OpenMemory(nullptr, 100));
  EXPECT_EQ(j2k::kNoData, j2k::LastError());
  // Relies on the codes being consecutive from kOk to kBufferTooSmall. A code added after the last
  // one is not covered until this bound is moved.
  for (int code = j2k::kOk; code <= j2k::kBufferTooSmall; ++code)
    EXPECT_STRNE("unknown error", j2k::ErrorText(code)) << code;
}

TEST(J2kCodec, OnlyOneToFourComponentsAreDecoded) {
  const std::vector<uint8_t> five = testj2k::Encode(Make({C(), C(), C(), C(), C()}), false);
  ASSERT_FALSE(five.empty());
  // The refusal must come on opening, so a caller learns of an unsupported count without trying to
  // decode.
  EXPECT_EQ(nullptr, j2k::OpenMemory(five.data(), five.size()));
  EXPECT_EQ(j2k::kUnsupported, j2k::LastError());
}

TEST(J2kCodec, TheCallersBufferIsCheckedBeforeDecoding) {
  const std::vector<uint8_t> file = testj2k::Encode(Make({C(), C(), C()}), false);
  j2k::ImagePtr image(j2k::OpenMemory(file.data(), file.size()));
  ASSERT_TRUE(image);
  const size_t exact = static_cast<size_t>(kW) * 4 * kH;
  // The extra 4 * kH bytes leave room for a pitch of 152: 152 * 23 = 3496 = 3404 + 92. The 0x5A
  // filling shows whether a refused call wrote anything.
  std::vector<uint8_t> buffer(exact + 4 * kH, 0x5A);
  struct Case {
    const char* name;
    size_t size;
    int pitch;
    int result;
  };
  // Each case breaks one rule. A row needs 148 bytes, so a pitch of 147 is too small. At a pitch
  // of 152 the picture needs 22 * 152 + 148 = 3492 bytes, and 3407 are offered. A negative pitch
  // is a bad argument, not a small buffer.
  const Case cases[] = {
      {"pitch one byte short", buffer.size(), kW * 4 - 1, j2k::kBufferTooSmall},
      {"size one byte short", exact - 1, kW * 4, j2k::kBufferTooSmall},
      {"wide pitch, last row short", exact + 3, kW * 4 + 4, j2k::kBufferTooSmall},
      {"negative pitch", buffer.size(), -kW * 4, j2k::kBadArgument},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.result, j2k::DecodeInto(image.get(), "", buffer.data(), c.size, c.pitch)) << c.name;
    EXPECT_EQ(c.result, j2k::LastError()) << c.name;
    int touched = 0;
    // Scans the whole buffer, beyond the size passed in as well, so a write past the stated end
    // would also show.
    for (uint8_t b : buffer) touched += b != 0x5A;
    EXPECT_EQ(0, touched) << c.name;
  }
  // The last row needs only its own bytes, not a whole pitch.
  EXPECT_EQ(j2k::kOk,
            j2k::DecodeInto(image.get(), "", buffer.data(), exact + 4 * (kH - 1), kW * 4 + 4));
  EXPECT_EQ(j2k::kBadArgument, j2k::DecodeInto(nullptr, "", buffer.data(), buffer.size(), kW * 4));
  EXPECT_EQ(j2k::kBadArgument, j2k::DecodeInto(image.get(), "", nullptr, buffer.size(), kW * 4));
  j2k::Info info;
  EXPECT_EQ(j2k::kBadArgument, j2k::GetInfo(nullptr, &info));
  // Closing a null image has to be harmless; there is no result to compare, so the check is that
  // the call returns.
  j2k::Close(nullptr);
}

// One decoding thread: its own file, decoded again and again, with a
// failure of its own between decodes to show that the last error is the
// thread's.
struct Worker {
  std::vector<uint8_t> file;
  std::vector<uint8_t> expected;
  int tolerance = 0;
  // Written by the worker's own thread and read by the test after SDL_WaitThread, so it needs no
  // lock.
  int failures = 0;

  // Has the signature SDL requires of a thread function. Failures are counted instead of asserted,
  // because the fatal gtest macros return without a value and cannot be used in a function
  // returning int.
  static int Run(void* data) {
    Worker* w = static_cast<Worker*>(data);
    const uint8_t junk[16] = {1, 2, 3};
    for (int i = 0; i < 8; ++i) {
      j2k::ImagePtr image(j2k::OpenMemory(w->file.data(), w->file.size()));
      const uint8_t* pixels = nullptr;
      size_t size = 0;
      int pitch = 0;
      // The order of the conditions matters: a null image must not reach Decode, and the size must
      // match before SamePixels reads the buffers, as it checks no bounds.
      if (!image || j2k::Decode(image.get(), "", &pixels, &size, &pitch) != j2k::kOk ||
          size != w->expected.size() ||
          !SamePixels(w->expected, pixels, static_cast<int>(size) / kH, pitch, kH, w->tolerance)) {
        ++w->failures;
      }
      // The previous round ended with kUnknownFormat, so this also shows that a successful open
      // and decode clears the thread's error.
      if (j2k::LastError() != j2k::kOk) ++w->failures;
      // Sets a different error on purpose. If the last error were shared, another thread's check
      // for kOk could see this one.
      if (j2k::OpenMemory(junk, sizeof junk) || j2k::LastError() != j2k::kUnknownFormat)
        ++w->failures;
    }
    return 0;
  }
};

TEST(J2kCodec, FourThreadsDecodeDifferentFiles) {
  std::vector<Fixture> all = Fixtures();
  const size_t pick[] = {1, 2, 3, 10};  // rgb, rgba, grey, sYCC
  Worker workers[4];
  SDL_Thread* threads[4];
  // Encoding and working out the expected bytes finish before any thread starts, so the threads
  // run only the decoder at the same time, each on its own Worker.
  for (int i = 0; i < 4; ++i) {
    const Fixture& f = all[pick[i]];
    workers[i].file = testj2k::Encode(f.picture, f.jp2);
    workers[i].expected = Expected(f.picture, f.ycc);
    workers[i].tolerance = f.ycc ? 1 : 0;
  }
  for (int i = 0; i < 4; ++i) threads[i] = SDL_CreateThread(Worker::Run, &workers[i]);
  // Waiting for each thread keeps the workers array alive while it is in use and makes the failure
  // counts final before they are read below.
  for (int i = 0; i < 4; ++i) {
    ASSERT_NE(nullptr, threads[i]);
    SDL_WaitThread(threads[i], nullptr);
  }
  for (int i = 0; i < 4; ++i) EXPECT_EQ(0, workers[i].failures) << all[pick[i]].name;
}

}  // namespace
