// Tests of the player's texts and the rating-title list.
#include "framework/app/PlayerTexts.h"

#include <gtest/gtest.h>

namespace {

TEST(PlayerTexts, RatingTitlesAreBoundsChecked) {
  PlayerTexts app;
  app.AddTitle(u"Novice", FrPoint(0, 100));
  app.AddTitle(u"Expert", FrPoint(100, 200));
  EXPECT_EQ(1, app.TitleIndex(150, 0));
  EXPECT_EQ(-1, app.TitleIndex(250, 0));
  // The second argument is an offset added to the index found for the rating: no range holds 250,
  // so -1 + 1 gives 0.
  EXPECT_EQ(0, app.TitleIndex(250, 1));
  EXPECT_EQ(u"Expert", app.Title(150, 0));
  EXPECT_EQ(u"", app.Title(250, 0));
  EXPECT_EQ(u"", app.Title(150, 5));  // past the end: empty, no read outside
  EXPECT_EQ(FrPoint(-1, -1), app.TitleRange(150, 5));
  EXPECT_EQ(FrPoint(0, 100), app.TitleRange(250, 1));
  // SetTitle picks its entry by rating (50 lies in 0 to 100), while SetTitleRange below takes the
  // list index.
  app.SetTitle(50, u"Beginner");
  EXPECT_EQ(u"Beginner", app.Title(50, 0));
  app.SetTitleRange(7, FrPoint(1, 2));  // ignored
  app.SetTitleRange(1, FrPoint(100, 300));
  EXPECT_EQ(1, app.TitleIndex(250, 0));
  EXPECT_EQ(1500, app.Rating());
}

TEST(PlayerTexts, SettingTheTitlesReplacesTheLists) {
  PlayerTexts app;
  app.AddTitle(u"Old", FrPoint(0, 50));
  for (int round = 0; round < 2; ++round) {
    app.SetTitles({u"Novice", u"Expert", u"Unpaired"}, {FrPoint(0, 100), FrPoint(100, 200)});
    // Rating 20 also lies in the old 0 to 50 range, so a leftover entry could answer here.
    EXPECT_EQ(u"Novice", app.Title(20, 0)) << round;
    EXPECT_EQ(u"Expert", app.Title(150, 0)) << round;
    // Rating 150 finds index 1 and offset 1 asks for index 2, which would be "Unpaired" if it were
    // kept, or "Novice" again if the second round appended.
    EXPECT_EQ(u"", app.Title(150, 1)) << "a title without a range is not kept";
  }
}

TEST(PlayerTexts, NamesAndLocationAreKeptAsGiven) {
  PlayerTexts player;
  player.SetNames(u"Ann.plr", u"Ann", u"Ann");
  player.SetLocation(u"Town");
  player.SetRating(1700);
  EXPECT_EQ(u"Ann.plr", player.FileName());
  EXPECT_EQ(u"Ann", player.Name());
  EXPECT_EQ(u"Town", player.Location());
  EXPECT_EQ(1700, player.Rating());
}

}  // namespace
