// Tests of the game's settings file "cfg/thegame.cfg": its values, its defaults and the location defines.
#include "game/flow/TheConfigFile.h"

#include <SDL_ttf.h>

#include "framework/media/Font.h"
#include "support/ConfigFixture.h"
#include "support/TestFonts.h"

namespace {

// Loads TheConfigFile from a full settings file and from none, and compares its public fields. The
// settings can open a font, so SDL_ttf is started before each test; the settings object is local
// to the test body, so it is gone before TearDown calls TTF_Quit.
class TheConfigFileTest : public ConfigFixture {
 protected:
  void SetUp() override {
    ConfigFixture::SetUp();
    ASSERT_EQ(0, TTF_Init());
  }
  void TearDown() override {
    TTF_Quit();
    ConfigFixture::TearDown();
  }
};

TEST_F(TheConfigFileTest, ReadsEveryValueAndTheDefinesFallBackToTheName) {
  WriteProgramFile("cfg/thegame.cfg",
                   "[fxo]\nscreenfadetime=750\n[stats]\npos=3,4\ncol=1,2,3,4\nwidth=250\n"
                   "font=" + TestFontPath() + "\nfontsize=14\nfontstyle=0\n"
                   "[menubutton]\npos=700,560\n[Defines]\nHarbour=harbour_night\n");
  TheConfigFile c;
  EXPECT_EQ(u"TheConfigFile", c.GetName());
  EXPECT_EQ(750, c.screenFadeTime);
  EXPECT_EQ(3, c.statsPos.x);
  // The colour is read in the order R, G, B, A, so 1,2,3,4 gives blue 3.
  EXPECT_EQ(3, c.statsColor.GetB());
  EXPECT_EQ(250, c.statsWidth);
  ASSERT_NE(nullptr, c.statsFont);
  EXPECT_TRUE(c.statsFont->IsValid());
  EXPECT_EQ(700, c.menuButtonPos.x);
  EXPECT_EQ(u"harbour_night", c.LocationDefine(u"Harbour"));
  EXPECT_EQ(u"Market", c.LocationDefine(u"Market"));
}

TEST_F(TheConfigFileTest, AMissingFileGivesTheDefaults) {
  TheConfigFile c;
  EXPECT_EQ(500, c.screenFadeTime);
  EXPECT_EQ(0, c.statsPos.x);
  EXPECT_EQ(255, c.statsColor.GetA());
  EXPECT_EQ(0, c.statsWidth);
  // Without a font setting the pointer stays null, so code that draws with it must check first.
  EXPECT_EQ(nullptr, c.statsFont);
  EXPECT_EQ(0, c.menuButtonPos.y);
}

}  // namespace
