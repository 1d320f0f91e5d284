// Tests of the main-menu configuration: the theme's choice of picture and music, the image-cache override, the button records and their defaults, the start-button and animation limits, the news font rule, the rating titles and what is published.
#include "framework/dialogs/ConfigFileMenu.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/core/SDL_VideoWrapper.h"
#include "framework/dialogs/DialogFrameworkServices.h"
#include "framework/media/Canvas.h"
#include "framework/media/Font.h"
#include "framework/media/Image.h"
#include "framework/media/ImageResources.h"
#include "support/ConfigFixture.h"
#include "support/PngWriter.h"
#include "support/TestFonts.h"

namespace {

// Records the rating titles it is handed.
class TitlesApp : public DialogFrameworkServices {
 public:
  // The lists are replaced, not added to, so a title seen twice afterwards can only come from the
  // list that was passed in.
  void SetRatingTitles(const std::vector<WString>& t, const std::vector<FrPoint>& r) override {
    titles = t;
    ranges = r;
    ++calls;
  }
  std::vector<WString> titles;
  std::vector<FrPoint> ranges;
  int calls = 0;
};

// The fixture writes configuration files as plain text, loads them through Load and keeps the
// current menu and theme. Video and font libraries are started for the pictures and fonts a menu
// may hold.
class MenuConfigTest : public ConfigFixture {
 protected:
  void SetUp() override {
    ConfigFixture::SetUp();
    // The sections below are written unencrypted, so this has to be switched off before any of
    // them is read.
    ConfigFile::TurnEncryption(false);
    ASSERT_EQ(0, SDL_Init(SDL_INIT_VIDEO));
    ASSERT_EQ(0, TTF_Init());
  }
  // The menu may hold fonts and pictures, and SDL_ttf wants its fonts closed before TTF_Quit. So
  // the menu goes first, then the theme it was given, and the libraries last.
  void TearDown() override {
    menu.reset();
    theme.reset();
    TTF_Quit();
    SDL_VideoWrapper::SDL_Quit();
    ConfigFixture::TearDown();
  }
  // A one-colour picture of the program folder.
  void Picture(const std::string& rel, int w, int h, uint8_t r, uint8_t g, uint8_t b) {
    std::vector<uint8_t> rgba;
    for (int i = 0; i < w * h; ++i) rgba.insert(rgba.end(), {r, g, b, 255});
    std::filesystem::create_directories((program_ / rel).parent_path());
    ASSERT_TRUE(testpng::Write((program_ / rel).string(), w, h, rgba, true));
  }
  // The menu of the text (the required keys of [background] first), with
  // the theme's [theme] section when one is given.
  ConfigFileMenu& Load(const std::string& text, const std::string& themeText = "") {
    // The old menu was given the old theme's pointer, so it is destroyed first. This also ends any
    // reference an earlier Load returned.
    menu.reset();
    theme.reset();
    if (!themeText.empty()) {
      WriteProgramFile("cfg/skin.cfg", "[theme]\n" + themeText);
      theme = std::make_unique<ConfigFile>(u"cfg/skin.cfg", ConfigFile::Options().Plain());
    }
    WriteProgramFile("cfg/menu.cfg", text);
    menu = std::make_unique<ConfigFileMenu>(u"cfg/menu.cfg", theme.get(), false);
    return *menu;
  }
  // One pixel is enough because the pictures have a single colour. A missing image or canvas reads
  // as "none", so a case can expect it like a colour.
  static std::string Rgb(Image* image) {
    if (image == nullptr || image->GetCanvas() == nullptr) return "none";
    const Color c = image->GetCanvas()->GetPixel(1, 1);
    return std::to_string(c.GetR()) + "," + std::to_string(c.GetG()) + "," +
           std::to_string(c.GetB());
  }

  // Members are destroyed in reverse order, so declaring the theme before the menu keeps it alive
  // for as long as the menu.
  std::unique_ptr<ConfigFile> theme;
  std::unique_ptr<ConfigFileMenu> menu;
};

// The theme holds key names, not files: "background=alt" makes the menu read the picture from
// "alt" in its own section. A name found nowhere gives no picture and empty music, without going
// back to "img" or "music".
TEST_F(MenuConfigTest, TheThemeNamesThePictureAndMusicKeysAndAnImageCacheEntryWins) {
  Picture("images/red.png", 8, 8, 255, 0, 0);
  Picture("images/green.png", 8, 8, 0, 255, 0);
  Picture("images/blue.png", 8, 8, 0, 0, 255);
  WriteProgramFile("cfg/images.cfg", "[images]\ncached=images/blue.png,1,1,opaque\n");
  // The cache is not passed to Load, yet its entry is found by name, so it has to stay alive
  // through the loop. In the third case "cached" wins with blue over the theme's green, while the
  // music stays at its default key.
  ImageResources cache(u"cfg/images.cfg", u"images", true);
  const std::string background =
      "[background]\nimg=images/red.png\nalt=images/green.png\nmusic=music/a.ogg\n"
      "altmusic=music/b.ogg\n";
  struct Case {
    std::string theme, extra, picture, music;
  } const cases[] = {
      {"", "", "255,0,0", "music/a.ogg"},  // no theme: keys "img" and "music"
      {"background=alt\nmusic=altmusic\n", "", "0,255,0", "music/b.ogg"},
      {"background=alt\n", "imgname=cached\n", "0,0,255", "music/a.ogg"},
      {"background=nokey\nmusic=nokey\n", "", "none", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.theme + c.extra);
    ConfigFileMenu& m = Load(background + c.extra, c.theme);
    EXPECT_EQ(c.picture, Rgb(m.backgroundImage.get()));
    EXPECT_EQ(wstr::FromUtf8(c.music), m.music);
  }
}

// Twelve sections are written, so a count of 12 is cut by the limit and not by a lack of sections.
TEST_F(MenuConfigTest, StartButtonsAreClampedToTenAndTakeTheirOwnSections) {
  std::string sections;
  for (int i = 1; i <= 12; ++i)
    sections += "[startbutton" + std::to_string(i) + "]\npos=" + std::to_string(i) + ",5\n";
  struct Case {
    int count, made;
  } const cases[] = {{12, 10}, {10, 10}, {3, 3}, {0, 0}, {-2, 0}};
  for (const Case& c : cases) {
    ConfigFileMenu& m =
        Load("[background]\nnumstartbuttons=" + std::to_string(c.count) + "\n" + sections);
    // The stored count is capped at the top but not raised to 0: -2 stays -2 with no records made.
    // Loops over the buttons should go by the list's size.
    EXPECT_EQ(std::min(c.count, 10), m.startButtonCount) << c.count;
    ASSERT_EQ(static_cast<size_t>(c.made), m.startButtons.size()) << c.count;
    // Each section's x is its own number, which shows that section 1 lands at index 0 and that
    // none is skipped.
    for (int i = 0; i < c.made; ++i) EXPECT_EQ(i + 1, m.startButtons[i]->position.x) << i;
  }
}

// The same missing keys give different values by kind of record: priority 1 and alpha 255 for a
// start or update button, but 0 and 0 for a named one such as quit. A named button without an
// alpha key is thus fully transparent.
TEST_F(MenuConfigTest, ButtonRecordsTakeTheirKeysAndDefaults) {
  Picture("images/strip.png", 40, 10, 10, 20, 30);
  ConfigFileMenu& m = Load(
      "[background]\nnumstartbuttons=1\n"
      "[startbutton1]\nimg=images/strip.png\npos=3,4\nshadow=5,6\nimgperpixelaccuracy=0\n"
      "[update]\n"
      "[quitbutton]\nimg=images/strip.png\n"
      "[rulesbutton]\npri=7\nalpha=128\n");
  struct Case {
    const char* name;
    MenuButtonInfo* record;
    int priority, alpha;
    bool perPixelAccuracy;
  } const cases[] = {
      {"start", m.startButtons[0].get(), 1, 255, false},
      {"update", m.updateButton.get(), 1, 255, true},
      // Required of the named buttons: missing, they read 0.
      {"quit", m.quitButton.get(), 0, 0, true},
      {"rules", m.rulesButton.get(), 7, 128, true},
  };
  for (const Case& c : cases) {
    ASSERT_NE(nullptr, c.record) << c.name;
    EXPECT_EQ(c.priority, c.record->priority) << c.name;
    EXPECT_EQ(c.alpha, c.record->alpha) << c.name;
    EXPECT_EQ(c.perPixelAccuracy, c.record->perPixelAccuracy) << c.name;
  }
  EXPECT_EQ(3, m.startButtons[0]->position.x);
  EXPECT_EQ(6, m.startButtons[0]->shadow.y);
  // The strip is cut into its four looks.
  ASSERT_NE(nullptr, m.quitButton->image);
  // The file is 40 pixels wide and cut into four, so a frame is 10.
  EXPECT_EQ(10, m.quitButton->image->GetW());
  EXPECT_EQ(nullptr, m.rulesButton->image) << "a section naming no picture has none";
  EXPECT_EQ(u"A newer version of the game is available.", m.newerVersionText);
  EXPECT_EQ(u"The latest version of the game is required.", m.newerVersionRequiredText);
  // A missing link reads as the text "0", not as an empty string, so a check for emptiness would
  // take it for a link.
  EXPECT_EQ(u"0", m.promoLink);
}

// The font decides whether the rest of the section is read. Without one, width, position and line
// length stay 0 although their keys are there.
TEST_F(MenuConfigTest, TheNewsKeysAreReadOnlyWithANewsFont) {
  const std::string keys = "pos=10,20\nwidth=300\njustify=2\ncol=1,2,3,255\npri=4\nlinelength=250\n";
  const std::string font = "font=" + TestFontPath() + "\nfontsize=12\n";
  ConfigFileMenu& without = Load("[background]\n[news]\n" + keys);
  EXPECT_EQ(nullptr, without.newsFont);
  EXPECT_EQ(0, without.newsWidth);
  EXPECT_EQ(0, without.newsPosition.x);
  EXPECT_EQ(0, without.newsLineLength);
  // This second Load destroys the menu behind the first reference, so everything about that one
  // had to be checked above.
  ConfigFileMenu& with = Load("[background]\n[news]\n" + keys + font + "[welcome]\n" + font +
                              "pos=5,6\nwidth=700\nplacement=1\n");
  ASSERT_NE(nullptr, with.newsFont);
  EXPECT_EQ(300, with.newsWidth);
  EXPECT_EQ(20, with.newsPosition.y);
  EXPECT_EQ(250, with.newsLineLength);
  EXPECT_EQ(3, with.newsColor.GetB());
  ASSERT_NE(nullptr, with.welcomeFont);
  EXPECT_EQ(700, with.welcomeWidth);
  EXPECT_EQ(1, with.welcomePlacement);
}

TEST_F(MenuConfigTest, AnimationsAreReadUpToAHundred) {
  Picture("images/anim.png", 32, 8, 200, 200, 0);
  ConfigFileMenu& m = Load(
      "[animations]\nnum=150\nanim1config=0\nanim1frames=4\nanim1img=images/anim.png\n"
      "anim1pos=7,8\nanim1loops=3\nanim1speed=90.9\nanim1transparency=1\nanim1alpha=200\n"
      "anim2config=cfg/a.cfg\n");
  // The count keeps the number from the file while the list stops at 100, so an index taken from
  // the count could run past the list. Entries without keys are made too: two animations are
  // described here, yet the list has 100.
  EXPECT_EQ(150, m.animationCount);
  ASSERT_EQ(100u, m.animations.size()) << "capped";
  const MenuAnimationInfo& first = *m.animations[0];
  EXPECT_EQ(u"0", first.config);
  ASSERT_NE(nullptr, first.image);
  // The picture is 32 pixels wide and has four frames, 32 / 4 = 8.
  EXPECT_EQ(8, first.image->GetW()) << "cut into its frames";
  EXPECT_EQ(7, first.position.x);
  EXPECT_EQ(90, first.speed) << "numbers are truncated";
  EXPECT_TRUE(first.transparency);
  EXPECT_EQ(200, first.alpha);
  EXPECT_EQ(u"cfg/a.cfg", m.animations[1]->config);
  EXPECT_EQ(nullptr, m.animations[1]->image);
}

// Title 1 has no range, and titles 2 and 3 have -1 on one side, so they are skipped and reading
// goes on. Title 5 does not exist, which ends the reading before title 6.
TEST_F(MenuConfigTest, RatingTitlesStopAtTheFirstMissingTitleAndSkipIncompleteRanges) {
  // Incomplete: no range at all, or -1 on one side only.
  ConfigFileMenu& m = Load(
      "[ratingTitles]\ntitle0=Novice\ntitlerange0=0,1000\ntitle1=Sleuth\n"
      "title2=LowOnly\ntitlerange2=-1,900\ntitle3=HighOnly\ntitlerange3=900,-1\n"
      "title4=Master\ntitlerange4=1000,5000\ntitle6=Never\ntitlerange6=1,2\n");
  // The kept titles close up, so Master is at index 1 and not 4. Titles and ranges share their
  // index and must be skipped together.
  EXPECT_EQ((std::vector<WString>{u"Novice", u"Master"}), m.ratingTitles);
  ASSERT_EQ(2u, m.ratingRanges.size());
  EXPECT_EQ(1000, m.ratingRanges[1].x);
  EXPECT_EQ(5000, m.ratingRanges[1].y);
}

// Loading stores the values in the menu; Publish is what changes the static separator and hands
// the titles to the application. A menu can therefore be built without affecting the running one.
TEST_F(MenuConfigTest, PublishingSetsTheSeparatorAndReplacesTheTitlesOnce) {
  TitlesApp app;
  const std::string titles = "[ratingTitles]\ntitle0=A\ntitlerange0=0,10\n";
  Load("[unicode]\nnumseparator=.\n" + titles);
  EXPECT_EQ(u",", ConfigFileMenu::GetNumSeparator()) << "nothing reaches out while loading";
  EXPECT_EQ(0, app.calls);
  menu->Publish(&app);
  EXPECT_EQ(u".", ConfigFileMenu::GetNumSeparator());
  // A second construction and publication: the titles are not appended again.
  Load(titles);
  menu->Publish(&app);
  // The separator is static and still held the "." of the first menu. A file that names none
  // publishes the comma, so an earlier choice does not linger.
  EXPECT_EQ(u",", ConfigFileMenu::GetNumSeparator()) << "the default separator";
  EXPECT_EQ((std::vector<WString>{u"A"}), app.titles);
  EXPECT_EQ(2, app.calls);
}

}  // namespace
