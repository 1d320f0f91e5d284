// The main menu's description of "cfg/menu.cfg": background and music through the theme, the welcome and news lines, the update offer, the buttons, the animations, the promotion link, the number separator and the rating titles.
#ifndef FRAMEWORK_DIALOGS_CONFIGFILEMENU_H
#define FRAMEWORK_DIALOGS_CONFIGFILEMENU_H

#include <memory>
#include <vector>

#include "framework/core/ConfigFile.h"
#include "framework/core/Geometry.h"
#include "framework/core/WString.h"
#include "framework/media/ConfigResources.h"
#include "framework/media/Image.h"

class DialogFrameworkServices;

// One button of the menu. The image (a strip of four looks, cut into four
// columns) belongs to the menu configuration; null when the section names none.
struct MenuButtonInfo {
  std::unique_ptr<Image> image;
  FrPoint position{0, 0};
  FrPoint shadow{0, 0};
  int priority = 0;
  int alpha = 255;
  bool perPixelAccuracy = true;
};

// One decorative animation: an animation script, or an image looping
// through its frames (a strip of "frames" columns).
struct MenuAnimationInfo : MenuButtonInfo {
  WString config;  // the script's file; "0" or empty: the image loops
  int frames = 0;
  int loops = 0;
  int speed = 0;
  int beginDelay = 0;
  int loopDelay = 0;
  bool transparency = false;
};

// Reads everything at construction (numbers as floating-point values,
// truncated; a key marked required reports itself when missing and reads
// 0). Its parent is the theme configuration, whose [theme] "background" and
// "music" name the keys of [background] that give the picture and the music.
//
// Ownership: the creator owns the object; it owns every record, every
// picture and the welcome and news fonts, which the menu members and
// dialogs made from it only borrow. Threads: the constructor may run on the
// menu loading thread (yield set); every other use is the main thread's,
// after the loading has finished. What reaches beyond the object (the
// process-wide number separator and the application's rating titles) is
// published by Publish on the main thread, never by the constructor.
class ConfigFileMenu : public ConfigFile {
 public:
  static constexpr int kMaxStartButtons = 10;
  static constexpr int kMaxAnimations = 100;

  ConfigFileMenu(const WString& fileName, ConfigFile* parent, bool yield);
  // Deletes the records with their pictures and releases the two fonts.
  ~ConfigFileMenu() override = default;

  void SetPromo(const WString& promo) { promoLink = promo; }
  void SetNews(const WString& news) { newsText = news; }

  // Makes the number separator the process-wide one and hands the rating
  // titles to the application in place of its list (null: only the
  // separator). Main thread.
  void Publish(DialogFrameworkServices* app) const;
  // The separator last published ("," before any).
  static WString GetNumSeparator();

  // [background]
  std::unique_ptr<Image> backgroundImage;
  int fadeTime = 0;
  WString music;
  WString volumeSound;
  FrPoint dropShadowDefault{7, 7};
  // [welcome]
  FrPoint welcomePosition{0, 0};
  int welcomeWidth = 0;
  int welcomeJustify = 0;
  Color welcomeColor{0, 0, 0, 255};
  Color welcomeShadowColor{0, 0, 0, 255};
  FrPoint welcomeShadow{0, 0};
  int welcomePriority = 0;
  configresources::FontPtr welcomeFont;
  int welcomePlacement = 0;
  // [multiline]
  int multilineSplit = 0;
  WString multilineEnd;
  // [news]: read only when the section gives a font.
  FrPoint newsPosition{0, 0};
  int newsWidth = 0;
  int newsJustify = 0;
  Color newsColor{0, 0, 0, 255};
  Color newsShadowColor{0, 0, 0, 255};
  FrPoint newsShadow{0, 0};
  int newsPriority = 0;
  configresources::FontPtr newsFont;
  int newsLineLength = 0;
  // [update]
  std::unique_ptr<MenuButtonInfo> updateButton;
  WString updateAvailableText;
  WString newerVersionText;
  WString newerVersionRequiredText;
  WString downloadNowText;
  WString newsTitle;
  WString clickYesText;
  // The named buttons.
  std::unique_ptr<MenuButtonInfo> playerButton;
  std::unique_ptr<MenuButtonInfo> optionsButton;
  std::unique_ptr<MenuButtonInfo> rulesButton;
  std::unique_ptr<MenuButtonInfo> quitButton;
  // [animations]: "num" as written, and one record per animation (at most
  // kMaxAnimations).
  int animationCount = 0;
  std::vector<std::unique_ptr<MenuAnimationInfo>> animations;
  // "numstartbuttons" (at most kMaxStartButtons) and the records of
  // [startbutton1] on.
  int startButtonCount = 0;
  std::vector<std::unique_ptr<MenuButtonInfo>> startButtons;
  // [url] "promolink" at first; then what SetPromo stored.
  WString promoLink;
  // Empty at first; then what SetNews stored.
  WString newsText;
  // [unicode] "numseparator".
  WString numSeparator;
  // [ratingTitles]: the titles whose range is complete, with their ranges.
  std::vector<WString> ratingTitles;
  std::vector<FrPoint> ratingRanges;

 private:
  // The constructor's steps, one per part of the file in its reading order:
  // [background] (with the theme's keys), [welcome], [news] (read only with
  // a font), [update], the named and start buttons, [animations].
  void ReadBackground(ConfigFile* parent);
  void ReadWelcome();
  void ReadNews();
  void ReadUpdateTexts();
  void ReadButtons();
  void ReadAnimations();
  // The keys of a button section, in the start buttons' reading order or the
  // others'; "pri" and "alpha" are required of the named buttons (player,
  // options, rules, quit) and default to 1 and 255 for the others.
  std::unique_ptr<MenuButtonInfo> ReadButton(const WString& section, bool named,
                                             bool startOrder);
  std::unique_ptr<MenuAnimationInfo> ReadAnimation(int index);
  // A number of the section, truncated; required: the must-exist default.
  int Number(const WString& section, const WString& key, int def);
  int Required(const WString& section, const WString& key);
  void ReadRatingTitles();
};

#endif  // FRAMEWORK_DIALOGS_CONFIGFILEMENU_H
