// Tests of the picture tool's drawing library: colour emoji glyphs come out in straight RGBA of the right channels, picture descriptions draw sheets frame by frame (or one frame alone) and report their faults by line, and pet words are read from the pets file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Compose.h"
#include "Glyphs.h"
#include "PetText.h"
#include "Picture.h"
#include "support/TestEnv.h"

namespace {

namespace fs = std::filesystem;

mkimage::FontPaths Fonts() { return {FW_EMOJI_FONT, FW_FONT_DIR}; }

// A description file in the test's folder.
std::string Write(const std::string& name, const std::string& text) {
  const fs::path path = TestHome() / name;
  fs::create_directories(path.parent_path());
  std::ofstream(path) << text;
  return path.string();
}

struct Mean {
  double r = 0, g = 0, b = 0;
  int opaque = 0, partial = 0, dark = 0;
};

// The mean colour of the opaque pixels, and how many partly covered edge
// pixels are near black (a premultiplied colour taken as straight).
Mean Measure(const mkimage::Picture& p) {
  Mean m;
  for (int y = 0; y < p.h; ++y)
    for (int x = 0; x < p.w; ++x) {
      const unsigned char* c = p.At(x, y);
      if (c[3] == 255) {
        m.r += c[0], m.g += c[1], m.b += c[2];
        ++m.opaque;
      } else if (c[3] > 0 && c[3] < 128) {
        ++m.partial;
        if (c[0] + c[1] + c[2] < 90) ++m.dark;
      }
    }
  if (m.opaque > 0) m.r /= m.opaque, m.g /= m.opaque, m.b /= m.opaque;
  return m;
}

// The font's glyphs are BGRA with premultiplied alpha: the pictures are RGBA
// in straight alpha, trimmed, and keep their colours when drawn small.
TEST(PictureGen, EmojiGlyphsComeOutInTheirOwnColours) {
  struct Case {
    uint32_t codePoint;
    const char* what;
    int channel;  // the channel that leads: 0 red, 1 green, 2 blue
  } cases[] = {{0x1F34E, "red apple", 0}, {0x1F333, "green tree", 1}, {0x1F499, "blue heart", 2}};
  mkimage::FontFile font(FW_EMOJI_FONT);
  ASSERT_TRUE(font.Ok()) << font.Error();
  for (const Case& c : cases) {
    const mkimage::Picture glyph = font.Emoji(c.codePoint);
    ASSERT_GT(glyph.w, 60) << c.what << ": " << font.Error();
    ASSERT_GT(glyph.h, 60) << c.what;
    // Trimmed: the first and last rows and columns hold something.
    int top = 0, left = 0;
    for (int x = 0; x < glyph.w; ++x) top += glyph.At(x, 0)[3] > 0;
    for (int y = 0; y < glyph.h; ++y) left += glyph.At(0, y)[3] > 0;
    EXPECT_GT(top, 0) << c.what;
    EXPECT_GT(left, 0) << c.what;
    for (const mkimage::Picture& p : {glyph, mkimage::Resized(glyph, 24, 24)}) {
      const Mean m = Measure(p);
      const double v[3] = {m.r, m.g, m.b};
      ASSERT_GT(m.opaque, 0) << c.what;
      for (int k = 0; k < 3; ++k) {
        if (k != c.channel) {
          EXPECT_GT(v[c.channel], v[k] + 20) << c.what << " at " << p.w << " px";
        }
      }
      EXPECT_LT(m.dark * 4, m.partial + 4) << c.what << ": dark fringes at " << p.w << " px";
    }
  }
  EXPECT_EQ(0, font.Emoji(0xE000).w) << "no glyph in the private use area";
  EXPECT_NE(std::string::npos, font.Error().find("U+E000")) << font.Error();
}

// A sheet of frames runs its drawing commands once per frame; a swing turns
// an emoji hung from its top by a different angle in each frame, within the
// frame.
TEST(PictureGen, AFrameSheetDrawsEveryFrameAndSwingsAboutTheTop) {
  const std::string file = Write("art/sheet.txt",
                                 "[bell]\nsize 256 64\nframes 4\n"
                                 "emoji 1F514 32 4 52 pivot=top swing=20\n");
  mkimage::Picture p(1, 1);
  std::string error;
  ASSERT_TRUE(mkimage::Compose(file, "bell", Fonts(), &p, &error)) << error;
  ASSERT_EQ(256, p.w);
  std::vector<int> leftmost;
  for (int f = 0; f < 4; ++f) {
    int left = 64, inked = 0;
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x)
        if (p.At(f * 64 + x, y)[3] > 128) {
          left = std::min(left, x);
          ++inked;
        }
    EXPECT_GT(inked, 600) << "frame " << f;
    leftmost.push_back(left);
    // The hook stays put: the top centre is inked in every frame.
    EXPECT_GT(p.At(f * 64 + 32, 6)[3], 0) << "frame " << f;
  }
  // Frames 0 and 2 hang straight, 1 and 3 turn to either side.
  EXPECT_NEAR(leftmost[0], leftmost[2], 1);
  EXPECT_NE(leftmost[1], leftmost[3]);
  EXPECT_NE(leftmost[0], leftmost[1]);
}

// "frame I" keeps the commands after it to that frame, in its own
// coordinates; "frame all" draws into every frame again.
TEST(PictureGen, AFrameOfASheetCanBeDrawnAlone) {
  const std::string file = Write("art/pages.txt",
                                 "[pages]\nsize 30 10\nframes 3\nframe 1\nrect 0 0 4 4 255 0 0\n"
                                 "frame all\nrect 6 6 2 2 0 0 255\n");
  mkimage::Picture p(1, 1);
  std::string error;
  ASSERT_TRUE(mkimage::Compose(file, "pages", Fonts(), &p, &error)) << error;
  ASSERT_EQ(3, p.columns);
  for (int f = 0; f < 3; ++f) {
    EXPECT_EQ(f == 1 ? 255 : 0, p.At(f * 10 + 1, 1)[3]) << "the red corner in frame " << f;
    EXPECT_EQ(255, p.At(f * 10 + 6, 6)[3]) << "the blue dot in frame " << f;
  }
}

// A fault in a description names the file and line and draws nothing.
TEST(PictureGen, FaultsInADescriptionAreReportedByLine) {
  struct Case {
    const char* text;
    const char* section;
    const char* expect;  // in the message
  } cases[] = {
      {"[a]\nsize 10 10\nsprinkle 1 2\n", "a", ":3: unknown command"},
      {"[a]\nsize 10 10\nrect 0 0 x 4 1 2 3\n", "a", ":3: \"x\" is no number"},
      {"[a]\nrect 0 0 4 4 1 2 3\n", "a", ":2: no size yet"},
      {"[a]\nsize 10 10\n", "b", "no section [b]"},
      {"[a]\nsize 10 10\nemoji E000 5 5 8\n", "a", "U+E000"},
      {"[a]\nsize 100 20\ntext 0 0 14 bold 0 0 0 Far too long a line fit=40\n", "a",
       ":3: the line is"},
      {"[a]\nsize 10 10\nuse b\n[b]\nuse b\n", "a", "within itself"},
      {"[a]\nsize 30 10\nframes 4\n", "a", ":3: frames must divide"},
      {"[a]\nsize 20 10\nframes 2\nframe 2\n", "a", ":4: no such frame"},
      {"[a]\nsize 20 10\nframes 2\nframe\n", "a", ":4: frame names one frame or all"},
      {"size 10 10\n", "a", ":1: a command before the first section"},
  };
  for (const Case& c : cases) {
    const std::string file = Write("art/bad.txt", c.text);
    mkimage::Picture p(1, 1);
    std::string error;
    EXPECT_FALSE(mkimage::Compose(file, c.section, Fonts(), &p, &error)) << c.text;
    EXPECT_NE(std::string::npos, error.find(c.expect)) << c.text << "\n  " << error;
    EXPECT_EQ(1, p.w) << "nothing drawn for " << c.text;
  }
}

// The flyer's words: the section of the id, each key as written; an id that
// is not there, or a pet without a last-seen place, is a fault.
TEST(PictureGen, PetWordsComeFromTheSectionOfTheId) {
  const std::string file =
      Write("cfg/Pets.cfg",
            "[Pets]\nCount=2\n; a comment\n[Pet0]\nId=rex\nName=Rex\nKind=Terrier\nAge=3 years\n"
            "Description=Barks.\nLastSeen=By the pond\n[Pet1]\nId=tom\nName=Tom\nKind=Cat\n");
  mkimage::PetText pet;
  std::string error;
  ASSERT_TRUE(mkimage::ReadPet(file, "rex", &pet, &error)) << error;
  EXPECT_EQ("Rex", pet.name);
  EXPECT_EQ("Terrier", pet.kind);
  EXPECT_EQ("3 years", pet.age);
  EXPECT_EQ("Barks.", pet.description);
  EXPECT_EQ("By the pond", pet.lastSeen);
  EXPECT_FALSE(mkimage::ReadPet(file, "tom", &pet, &error));
  EXPECT_NE(std::string::npos, error.find("LastSeen")) << error;
  EXPECT_FALSE(mkimage::ReadPet(file, "Rex", &pet, &error)) << "ids are compared exactly";
  EXPECT_NE(std::string::npos, error.find("no pet with the id Rex")) << error;
  EXPECT_FALSE(mkimage::ReadPet(file + ".missing", "rex", &pet, &error));
}

}  // namespace
