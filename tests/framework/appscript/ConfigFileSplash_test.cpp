// Tests of the splash settings reader: every value, and the defaults of a nearly empty file.
#include "framework/appscript/ConfigFileSplash.h"

#include "support/ConfigFixture.h"

namespace {

// Writes small splash files, builds the reader from them and compares the values it exposes. A
// reader made without a name takes cfg/splash.cfg, so the file has to be written before the reader
// is constructed. Two kinds of fallback are told apart: optional keys have defaults of their own,
// such as 32 for the loop timings, while required ones read as 0. Splash pages are asked for by
// number once the reader exists.
class SplashTest : public ConfigFixture {};

TEST_F(SplashTest, ReadsEveryValue) {
  WriteProgramFile("cfg/splash.cfg",
                   "[background]\n"
                   "img=images/splash.png\nfadetime=750\nmusic=music/splash.ogg\nnomenu=1\n"
                   "defaultfont=fonts/DejaVuSans.ttf\ncursorsuseperpixelalpha=1\ncursorshadow=2,3\n"
                   "[arrowcursor]\nimg=images/arrow.png\nframes=4\nhotspot=1,2\nloopdelay=500\n"
                   "loopspeed=60\n"
                   "[handcursor]\nimg=images/hand.png\nframes=1\nhotspot=7,0\n"
                   "[waitcursor]\nimg=images/wait.png\nframes=8\nloopspeed=40\n");
  ConfigFileSplash s;
  EXPECT_EQ(u"images/splash.png", s.backgroundImage);
  EXPECT_EQ(750, s.fadeTime);
  EXPECT_EQ(u"music/splash.ogg", s.music);
  EXPECT_TRUE(s.noMenu);
  EXPECT_EQ(u"fonts/DejaVuSans.ttf", s.defaultFont);
  EXPECT_TRUE(s.cursorsUsePerPixelAlpha);
  EXPECT_EQ(2, s.cursorShadow.x);
  EXPECT_EQ(3, s.cursorShadow.y);

  struct Case {
    const char* name;
    const ConfigFileSplash::Cursor& cursor;
    const char16_t* img;
    int frames, hotX, hotY, delay, speed;
  };
  // The hand section leaves out both loop keys and so expects 32 and 32. The wait section gives
  // only loopspeed=40, so its delay falls back to 32 and its hot spot to 0,0.
  for (const Case& c : {Case{"arrow", s.arrow, u"images/arrow.png", 4, 1, 2, 500, 60},
                        Case{"hand", s.hand, u"images/hand.png", 1, 7, 0, 32, 32},
                        Case{"wait", s.wait, u"images/wait.png", 8, 0, 0, 32, 40}}) {
    EXPECT_EQ(WString(c.img), c.cursor.img) << c.name;
    EXPECT_EQ(c.frames, c.cursor.frames) << c.name;
    EXPECT_EQ(c.hotX, c.cursor.hotSpot.x) << c.name;
    EXPECT_EQ(c.hotY, c.cursor.hotSpot.y) << c.name;
    EXPECT_EQ(c.delay, c.cursor.loopDelay) << c.name;
    EXPECT_EQ(c.speed, c.cursor.loopSpeed) << c.name;
  }
}

TEST_F(SplashTest, DefaultsAndMissingRequiredValues) {
  WriteProgramFile("cfg/splash.cfg", "[background]\nfadetime=100\n");
  ConfigFileSplash s;
  EXPECT_EQ(100, s.fadeTime);
  EXPECT_TRUE(s.music.empty());
  EXPECT_FALSE(s.noMenu);
  EXPECT_EQ(u"fonts/arial.ttf", s.defaultFont);
  EXPECT_FALSE(s.cursorsUsePerPixelAlpha);
  EXPECT_EQ(4, s.cursorShadow.x);
  EXPECT_EQ(4, s.cursorShadow.y);
  // Values that must exist read as 0 when they are missing.
  EXPECT_EQ(u"0", s.backgroundImage);
  // A required text reads as the string "0", not as an empty one, unlike the optional music above;
  // a caller testing for empty would miss it.
  EXPECT_EQ(u"0", s.arrow.img);
  EXPECT_EQ(0, s.wait.frames);
  EXPECT_EQ(32, s.hand.loopDelay);
  EXPECT_EQ(32, s.hand.loopSpeed);
}

TEST_F(SplashTest, MissingFileGivesTheDefaults) {
  ConfigFileSplash s(u"cfg/nosplash.cfg");
  // This is what tells an absent file from a sparse one, since the fields hold the same fallbacks
  // in both cases.
  EXPECT_FALSE(s.HasContent());
  EXPECT_EQ(0, s.fadeTime);
  EXPECT_EQ(4, s.cursorShadow.x);
  EXPECT_EQ(32, s.arrow.loopDelay);
}

}  // namespace

namespace {

// Unnamed namespaces in one source file are the same namespace, so the fixture declared above is
// still in reach here.
TEST_F(SplashTest, SplashPagesAreReadByNumberWithTheirDefaults) {
  WriteProgramFile("cfg/splash.cfg",
                   "[background]\nfadetime=100\n[splashpages]\nsplash2img=images/two.png\n"
                   "splash2displaytime=1500\nsplash2fadetime=300\nsplash3img=images/three.png\n");
  ConfigFileSplash s;
  struct Row {
    int page;
    const char16_t* img;
    int display, fade;
  };
  // Defaults apply field by field: page 3 names only a picture and still gets 2000 and 700. The
  // gap at page 1 does not hide page 2, and an empty picture name is how an undefined page shows.
  for (const Row& r : {Row{1, u"", 2000, 700}, Row{2, u"images/two.png", 1500, 300},
                       Row{3, u"images/three.png", 2000, 700}, Row{4, u"", 2000, 700}}) {
    const ConfigFileSplash::SplashPage page = s.Page(r.page);
    EXPECT_EQ(WString(r.img), page.img) << r.page;
    EXPECT_EQ(r.display, page.displayTime) << r.page;
    EXPECT_EQ(r.fade, page.fadeTime) << r.page;
  }
}

}  // namespace
