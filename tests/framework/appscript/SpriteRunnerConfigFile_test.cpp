// Tests of the splash animation file reader: every value, the defaults, dropped entries and the subtitle font.
#include "framework/appscript/SpriteRunnerConfigFile.h"

#include <SDL_ttf.h>

#include "framework/media/Font.h"
#include "support/ConfigFixture.h"
#include "support/TestFonts.h"

namespace {

// Each test writes cfg/splashanim.cfg or leaves it absent, then constructs a
// SpriteRunnerConfigFile. The constructor takes no path and has read all its values when it
// returns. SDL_ttf must be running by then, because the reader also creates the subtitle font.
class SpriteRunnerTest : public ConfigFixture {
 protected:
  void SetUp() override {
    ConfigFixture::SetUp();
    ASSERT_EQ(0, TTF_Init());
  }
  void TearDown() override {
    // The readers are locals of the test bodies, so they are destroyed before this runs. Keep it
    // that way: SDL_ttf fonts have to be closed before TTF_Quit.
    TTF_Quit();
    ConfigFixture::TearDown();
  }
};

TEST_F(SpriteRunnerTest, ReadsTheSceneTheSubtitleAndTheKeptEntries) {
  // Values are chosen to differ from the defaults, such as seconds=7 against 60 and frames=4
  // against 1, so an ignored key makes a check fail.
  WriteProgramFile("cfg/splashanim.cfg",
                   "[main]\nbackground=images/bg.png\nseconds=7\nframemillis=40\nbgoffset=3\n"
                   "bgcolor=1,2,3,4\n"
                   "[subtitle]\nfontsize=14\npos=5,6\nshadow=1,2\ncol=9,8,7,6\nshadowcol=5,4,3,2\n"
                   "justify=2\nwidth=300\nfont=" + TestFontPath() + "\nfontstyle=1\n"
                   "[animations]\nnum=3\n"
                   "anim0img=images/a.png\nanim0frames=4\nanim0pos=10,11\nanim0shadow=2,3\n"
                   "anim0pri=9\nanim0loops=-1\nanim0speed=80\nanim0begindelay=5\nanim0loopdelay=6\n"
                   "anim0transparency=2\nanim0alpha=128\nanim0visible=0\nanim0smooth=0\n"
                   "anim0scale=1.5\nanim0rotation=30.5\nanim0rotmillis=20\nanim0sequence=0,2\n"
                   "anim0mirror=h\n"
                   "anim1img=\nanim1frames=9\n"
                   "anim2pos=1,1\n");
  SpriteRunnerConfigFile c;
  EXPECT_EQ(u"images/bg.png", c.background);
  EXPECT_EQ(7, c.seconds);
  EXPECT_EQ(40, c.frameMillis);
  EXPECT_EQ(3, c.backgroundOffset);
  EXPECT_EQ(3, c.backgroundColor.GetB());
  EXPECT_EQ(5, c.subtitlePosition.x);
  EXPECT_EQ(2, c.subtitleShadow.y);
  EXPECT_EQ(9, c.subtitleColor.GetR());
  EXPECT_EQ(5, c.subtitleShadowColor.GetR());
  EXPECT_EQ(2, c.justify);
  EXPECT_EQ(300, c.width);
  ASSERT_NE(nullptr, c.GetSubtitleFont());
  EXPECT_TRUE(c.GetSubtitleFont()->IsValid());
  EXPECT_EQ(1, c.GetSubtitleFont()->GetStyle());
  // The count is num as written and is not lowered for the dropped entry: 3 here, with two entries
  // kept. Loops over the entries must therefore use entries.size().
  EXPECT_EQ(3, c.count);
  // The empty entry 1 is dropped; entry 2 has no image key: it reads "0".
  ASSERT_EQ(2u, c.entries.size());
  const AnimData& a = *c.entries[0];
  EXPECT_EQ(u"images/a.png", a.image);
  EXPECT_EQ(4, a.frames);
  EXPECT_EQ(10, a.position.x);
  EXPECT_EQ(3, a.shadow.y);
  EXPECT_EQ(9, a.priority);
  EXPECT_EQ(-1, a.loops);
  EXPECT_EQ(80, a.speed);
  EXPECT_EQ(5, a.beginDelay);
  EXPECT_EQ(6, a.loopDelay);
  EXPECT_EQ(2, a.transparency);
  EXPECT_EQ(128, a.alpha);
  EXPECT_FALSE(a.visible);
  EXPECT_FALSE(a.smooth);
  EXPECT_FLOAT_EQ(1.5f, a.scale);
  EXPECT_FLOAT_EQ(30.5f, a.rotation);
  EXPECT_EQ(20, a.rotationTime);
  EXPECT_EQ(u"0,2", a.sequence);
  EXPECT_EQ(u"h", a.mirror);
  // Dropping an entry closes the gap, so index 1 holds the anim2 keys. Its single frame, not the 9
  // of anim1frames, shows that nothing carries over from the dropped entry.
  const AnimData& b = *c.entries[1];
  EXPECT_EQ(u"0", b.image);
  EXPECT_EQ(1, b.frames);
  EXPECT_EQ(1, b.position.x);
  EXPECT_EQ(5, b.priority);
  EXPECT_EQ(1, b.transparency);
  EXPECT_EQ(255, b.alpha);
  EXPECT_TRUE(b.visible);
  EXPECT_TRUE(b.smooth);
  EXPECT_FLOAT_EQ(1.0f, b.scale);
}

TEST_F(SpriteRunnerTest, AMissingFileTurnsTheAnimationOffAndWithoutFontSizeThereIsNoSubtitle) {
  // Nothing has been written yet, so every value here is a default.
  SpriteRunnerConfigFile missing;
  EXPECT_EQ(u"0", missing.background);
  EXPECT_EQ(60, missing.seconds);
  EXPECT_EQ(500, missing.frameMillis);
  EXPECT_TRUE(missing.entries.empty());
  WriteProgramFile("cfg/splashanim.cfg", "[main]\nbackground=x.png\n[subtitle]\nwidth=300\n");
  SpriteRunnerConfigFile noFont;
  EXPECT_EQ(nullptr, noFont.GetSubtitleFont());
  EXPECT_EQ(0, noFont.width) << "the subtitle keys are not read without a font size";
}

}  // namespace
