// Tests of the search configuration: its keys and defaults, the clamp of the collection pause, the fonts and the search folder and image group defines.
#include "game/search/CSearchConfigFile.h"

#include <gtest/gtest.h>

#include "support/GameFixture.h"

namespace {

// Writes a configuration file, constructs CSearchConfigFile on it and compares the public fields.
// The values are read in the constructor, so the file must be written first and a changed file
// needs a new object.
class SearchConfigTest : public GameFixture {};

TEST_F(SearchConfigTest, KeysAndDefaults) {
  WriteProgramFile("cfg/searchscreen.cfg",
                   "[SearchScreen]\nsearchoffset=3,4\nDonationsPerSecond=7\n"
                   "[Hints]\nHintTextPos=10,11\nSparklesCount=12\n"
                   "[ClueList]\nfont=" + TestFontPath() + "\nTextColor=1,2,3\nLineSpacing=22\n"
                   "ClueLines=5\nClickCluesText=Find:\nMoveUpTime=90\n"
                   "[ClueHeader]\nfont=" + TestFontPath() + "\n"
                   "[Defines]\nsearchscreen=Search\nGarden=GardenPics\n");
  CSearchConfigFile cfg;
  EXPECT_EQ(3, cfg.searchOffset.x);
  EXPECT_EQ(4, cfg.searchOffset.y);
  EXPECT_EQ(7, cfg.donationsPerSecond);
  // This key is left out of the file above, as are the move-up delays below, so these checks show
  // the defaults next to values that were read.
  EXPECT_EQ(500, cfg.delayBeforeCollectionCanResume);
  EXPECT_EQ(11, cfg.hintTextPos.y);
  EXPECT_EQ(12, cfg.sparklesCount);
  EXPECT_EQ(0, cfg.radius) << "a missing NoDefault key reads 0";
  ASSERT_NE(nullptr, cfg.clueFont);
  EXPECT_NE(nullptr, cfg.headerFont);
  EXPECT_EQ(2, cfg.clueTextColor.GetG());
  // The text gives three colour parts, and the alpha is then full.
  EXPECT_EQ(255, cfg.clueTextColor.GetA());
  EXPECT_EQ(0, cfg.headerTextColor.GetR());
  EXPECT_EQ(22, cfg.lineSpacing);
  EXPECT_EQ(5, cfg.clueLines);
  EXPECT_EQ("Find:", wstr::ToUtf8(cfg.clickCluesText));
  EXPECT_EQ(1000, cfg.moveUpInitialDelay);
  EXPECT_EQ(50, cfg.moveUpDeltaDelay);
  EXPECT_EQ(90, cfg.moveUpTime);
  EXPECT_EQ("Search", wstr::ToUtf8(cfg.GetSearchFolder()));
  EXPECT_EQ("GardenPics", wstr::ToUtf8(cfg.GetImageGroup(u"Garden")));
  // Beach has no entry under Defines, so its own name serves as the image group.
  EXPECT_EQ("Beach", wstr::ToUtf8(cfg.GetImageGroup(u"Beach"))) << "the location itself";
}

TEST_F(SearchConfigTest, CollectionPauseIsClamped) {
  struct Case {
    const char* value;
    // The accepted range is 1 to 3000: 0 and -40 are raised to 1, 90000 is lowered to 3000, and
    // both limits pass unchanged.
    int expected;
  } cases[] = {{"0", 1}, {"-40", 1}, {"1", 1}, {"2500", 2500}, {"3000", 3000}, {"90000", 3000}};
  for (const Case& c : cases) {
    WriteProgramFile("cfg/searchscreen.cfg", std::string("[SearchScreen]\n"
                                                         "DelayBeforeCollectionCanResume=") +
                                                 c.value + "\n");
    CSearchConfigFile cfg;
    EXPECT_EQ(c.expected, cfg.delayBeforeCollectionCanResume) << c.value;
  }
}

TEST_F(SearchConfigTest, AMissingFileGivesTheDefaults) {
  CSearchConfigFile cfg(u"cfg/nothing.cfg");
  EXPECT_EQ(0, cfg.searchOffset.x);
  EXPECT_EQ(500, cfg.delayBeforeCollectionCanResume);
  EXPECT_EQ(300, cfg.moveUpTime);
  // Unlike an image group, a search folder that is not defined has no fallback and stays empty.
  EXPECT_EQ("", wstr::ToUtf8(cfg.GetSearchFolder()));
}

}  // namespace
