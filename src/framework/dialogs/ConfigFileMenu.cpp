// The main menu's configuration, read at construction, and what it publishes to the process.
#include "framework/dialogs/ConfigFileMenu.h"

#include "framework/core/Format.h"
#include "framework/dialogs/DialogFrameworkServices.h"
#include "framework/media/ConfigResources.h"
#include "framework/media/Image.h"
#include "framework/media/ImageLoadHooks.h"

namespace {

// A menu button's picture: its four looks side by side.
constexpr int kButtonLooks = 4;

// The separator last published; main thread only.
WString& PublishedSeparator() {
  // A function-local static is built on the first call, so a read that comes before any Publish
  // already finds the comma.
  static WString separator = u",";
  return separator;
}

// The image-cache entry the name key gives; without one, the picture file
// of the file key (one row of the columns).
std::unique_ptr<Image> CacheFirstImage(ConfigFile& file, const WString& section,
                                       const WString& nameKey, const WString& fileKey,
                                       bool perPixel, int columns) {
  // The raw pointer goes straight into a unique_ptr on both return paths, so the caller becomes
  // the picture's sole owner.
  if (Image* cached =
          configresources::SmartNewImage(file, section, nameKey, WString(), perPixel, columns, 1))
    return std::unique_ptr<Image>(cached);
  // Only this second call passes the file key, so the picture file is tried after the cache entry
  // alone has given nothing. A null result becomes an empty unique_ptr.
  return std::unique_ptr<Image>(
      configresources::SmartNewImage(file, section, nameKey, fileKey, perPixel, columns, 1));
}

}  // namespace

// The base class gets the file name and parent first, because each step below reads through its
// Value calls. The steps only fill this object's fields, which lets the constructor run on the
// loading thread; Publish is a separate call for later.
ConfigFileMenu::ConfigFileMenu(const WString& fileName, ConfigFile* parent, bool yield)
    : ConfigFile(fileName, parent, Options().Yield(yield)) {
  SetKindLabel(u"ConfigFileMenu");
  SetName(u"ConfigFileMenu");
  ReadBackground(parent);
  ReadWelcome();
  multilineSplit = Number(u"multiline", u"split", 0);
  multilineEnd = Value(u"multiline", u"end", WString()).GetText();
  // The words of the news line do not come from the file. ReadNews fetches only its look, and
  // SetNews supplies the text afterwards.
  newsText.clear();
  ReadNews();
  ReadUpdateTexts();
  ReadButtons();
  ReadAnimations();
  // The fallback is the text "0" and not an empty one, so without the key the link holds "0" until
  // SetPromo replaces it.
  promoLink = Value(u"url", u"promolink", u"0").GetText();
  numSeparator = Value(u"unicode", u"numseparator", u",").GetText();
  ReadRatingTitles();
}

// The lookup takes two steps: the theme gives the name of a key, and [background] gives the value
// under that key. If the theme says background=img2, the picture file is read from "img2" here;
// without a parent, or without the theme key, it is read from "img".
void ConfigFileMenu::ReadBackground(ConfigFile* parent) {
  const WString bg = u"background";
  // The theme chooses which keys of [background] give the picture and the
  // music; an image-cache entry under "imgname" wins over the file.
  const WString pictureKey =
      parent != nullptr ? parent->Value(u"theme", u"background", u"img").GetText() : u"img";
  // One column, because the background is a single picture and not a strip of looks.
  backgroundImage = CacheFirstImage(*this, bg, u"imgname", pictureKey, false, 1);
  const WString musicKey =
      parent != nullptr ? parent->Value(u"theme", u"music", u"music").GetText() : u"music";
  music = Value(bg, musicKey, WString()).GetText();

  fadeTime = Required(bg, u"fadetime");
  volumeSound = Value(bg, u"volumesound", kNoDefault).GetText();
  dropShadowDefault = ValueAsPoint(bg, u"dropshadowdefault", FrPoint(7, 7));
}

// Unlike ReadNews, this goes on when the section gives no font, so welcomeFont can be null while
// the position, width and colours are filled in.
void ConfigFileMenu::ReadWelcome() {
  const WString welcome = u"welcome";
  welcomePosition = ValueAsPoint(welcome, u"pos", FrPoint(0, 0));
  welcomeWidth = Required(welcome, u"width");
  welcomeJustify = Required(welcome, u"justify");
  welcomeColor = ValueAsColor(welcome, u"col", Color(0, 0, 0, 255));
  welcomeShadowColor = ValueAsColor(welcome, u"shadowcol", Color(0, 0, 0, 255));
  welcomeShadow = ValueAsPoint(welcome, u"shadow", FrPoint(0, 0));
  welcomeFont.reset(configresources::GetFont(*this, welcome));
  welcomePriority = Required(welcome, u"pri");
  welcomePlacement = Number(welcome, u"placement", 0);
}

void ConfigFileMenu::ReadNews() {
  const WString news = u"news";
  newsFont.reset(configresources::GetFont(*this, news));
  // Leaving here keeps a menu without news quiet: the required keys below are not asked for, so
  // they do not report themselves missing. The fields keep their header defaults, such as a width
  // and line length of 0.
  if (newsFont == nullptr) return;
  newsPosition = ValueAsPoint(news, u"pos", FrPoint(0, 0));
  newsWidth = Required(news, u"width");
  newsJustify = Required(news, u"justify");
  newsColor = ValueAsColor(news, u"col", Color(0, 0, 0, 255));
  newsShadowColor = ValueAsColor(news, u"shadowcol", Color(0, 0, 0, 255));
  newsShadow = ValueAsPoint(news, u"shadow", FrPoint(0, 0));
  newsPriority = Required(news, u"pri");
  newsLineLength = Required(news, u"linelength");
}

void ConfigFileMenu::ReadUpdateTexts() {
  const WString update = u"update";
  // The update button is neither a named nor a start button: its picture is read before its
  // position, and a missing "pri" or "alpha" quietly gives 1 or 255.
  updateButton = ReadButton(update, false, false);
  updateAvailableText = Value(update, u"updateavailable", u"Update Available!").GetText();
  newerVersionText =
      Value(update, u"newerversion", u"A newer version of the game is available.").GetText();
  newerVersionRequiredText =
      Value(update, u"newerversionrequired", u"The latest version of the game is required.")
          .GetText();
  downloadNowText = Value(update, u"downloadnow", u"Would you like to download it now?").GetText();
  newsTitle = Value(update, u"news", u"Special News!").GetText();
  clickYesText = Value(update, u"clickyes", u"Click Yes to check it out now!").GetText();
}

void ConfigFileMenu::ReadButtons() {
  playerButton = ReadButton(u"playerbutton", true, false);
  optionsButton = ReadButton(u"optionsbutton", true, false);
  rulesButton = ReadButton(u"rulesbutton", true, false);
  quitButton = ReadButton(u"quitbutton", true, false);

  startButtonCount = Required(u"background", u"numstartbuttons");
  // The field itself is lowered, so 12 in the file is stored as 10. There is no lower limit: with
  // 0 or less the loop does not run and the list stays empty.
  if (startButtonCount > kMaxStartButtons) startButtonCount = kMaxStartButtons;
  // Sections count from 1 and the vector from 0, so [startbutton1] becomes startButtons[0].
  for (int i = 1; i <= startButtonCount; ++i)
    startButtons.push_back(ReadButton(Format(u"startbutton%d", i), false, true));
}

void ConfigFileMenu::ReadAnimations() {
  animationCount = Required(u"animations", u"num");
  // The limit applies to this copy, while animationCount keeps the number as written. With num=150
  // the field says 150 but the vector holds 100 records, so loops over the records must use the
  // vector's size.
  int animationsToRead = animationCount;
  if (animationsToRead > kMaxAnimations) {
    DebugVar2(LogError, u"[animations] num=%d is more than %d: only %d are made", animationCount,
              kMaxAnimations, kMaxAnimations);
    animationsToRead = kMaxAnimations;
  }
  for (int i = 1; i <= animationsToRead; ++i) animations.push_back(ReadAnimation(i));
}

int ConfigFileMenu::Number(const WString& section, const WString& key, int def) {
  return Value(section, key, static_cast<double>(def)).ToInt();
}

// The result alone does not tell a missing key from a written 0, since both come back as 0.
int ConfigFileMenu::Required(const WString& section, const WString& key) {
  return Value(section, key, kNoDefault).ToInt();
}

// Both branches read the same keys and fill the same fields; startOrder changes only the sequence
// of the reads, while named changes only what a missing "pri" or "alpha" means.
std::unique_ptr<MenuButtonInfo> ConfigFileMenu::ReadButton(const WString& section, bool named,
                                                           bool startOrder) {
  auto button = std::make_unique<MenuButtonInfo>();
  // Priority, alpha and picture are wrapped in lambdas so that nothing is read yet; each branch
  // below decides when its reads happen.
  auto priority = [&] { return named ? Required(section, u"pri") : Number(section, u"pri", 1); };
  auto alpha = [&] { return named ? Required(section, u"alpha") : Number(section, u"alpha", 255); };
  // A button without its picture shows the missing-file picture in each of
  // its looks, so it can still be seen and pressed.
  auto image = [&](bool perPixel) {
    // The scope object lives until the lambda returns, so it covers both lookups inside
    // CacheFirstImage and has ended before the next key is read.
    imagehooks::StandInScope standIn(kButtonLooks, 1);
    return CacheFirstImage(*this, section, u"imgname", u"img", perPixel, kButtonLooks);
  };
  if (startOrder) {
    button->position = ValueAsPoint(section, u"pos", FrPoint(0, 0));
    button->shadow = ValueAsPoint(section, u"shadow", FrPoint(0, 0));
    button->priority = priority();
    button->alpha = alpha();
    const bool perPixel = Number(section, u"imgperpixel", 0) != 0;
    button->image = image(perPixel);
  } else {
    const bool perPixel = Number(section, u"imgperpixel", 0) != 0;
    button->image = image(perPixel);
    button->position = ValueAsPoint(section, u"pos", FrPoint(0, 0));
    button->shadow = ValueAsPoint(section, u"shadow", FrPoint(0, 0));
    button->priority = priority();
    button->alpha = alpha();
  }
  // A different key from "imgperpixel" above, with the opposite default: this one is on unless the
  // file says 0.
  button->perPixelAccuracy = Number(section, u"imgperpixelaccuracy", 1) != 0;
  return button;
}

// The index is part of each key and counts from 1: index 3 reads "anim3config", "anim3frames" and
// so on, all from the one [animations] section. The inherited perPixelAccuracy has no key here and
// stays true.
std::unique_ptr<MenuAnimationInfo> ConfigFileMenu::ReadAnimation(int index) {
  const WString s = u"animations";
  auto key = [index](const char16_t* format) { return Format(format, index); };
  auto animation = std::make_unique<MenuAnimationInfo>();
  animation->config = Value(s, key(u"anim%dconfig"), kNoDefault).GetText();
  animation->frames = Required(s, key(u"anim%dframes"));
  animation->position = ValueAsPoint(s, key(u"anim%dpos"), FrPoint(0, 0));
  animation->shadow = ValueAsPoint(s, key(u"anim%dshadow"), FrPoint(0, 0));
  animation->priority = Required(s, key(u"anim%dpri"));
  animation->loops = Required(s, key(u"anim%dloops"));
  animation->speed = Required(s, key(u"anim%dspeed"));
  animation->beginDelay = Required(s, key(u"anim%dbegindelay"));
  animation->loopDelay = Required(s, key(u"anim%dloopdelay"));
  animation->transparency = Required(s, key(u"anim%dtransparency")) != 0;
  animation->alpha = Required(s, key(u"anim%dalpha"));
  // This must come after "frames" is read, because that number is the column count the strip is
  // cut into: frames=8 asks for eight columns.
  animation->image = CacheFirstImage(*this, s, key(u"anim%dimgname"), key(u"anim%dimg"), false,
                                     animation->frames);
  return animation;
}

// Titles count from 0 and the list ends at the first missing or empty one, so a gap hides what
// follows: with title0, title1 and title3 in the file, title3 is not read.
void ConfigFileMenu::ReadRatingTitles() {
  const WString s = u"ratingTitles";
  for (int i = 0;; ++i) {
    const WString title = Value(s, Format(u"title%d", i), WString()).GetText();
    if (title.empty()) break;
    // The default of -1 marks a missing range, so -1 cannot serve as a real bound on either side.
    const FrPoint range = ValueAsPoint(s, Format(u"titlerange%d", i), FrPoint(-1, -1));
    // An entry whose range is incomplete is skipped.
    if (range.x == -1 || range.y == -1) continue;
    // Title and range are pushed together, which keeps the two vectors equally long and matched by
    // index. If title1 has no range, title2 lands at index 1 in both.
    ratingTitles.push_back(title);
    ratingRanges.push_back(range);
  }
}

// Copies the separator into the process-wide one, so the last menu published wins and the value
// does not depend on this object staying alive.
void ConfigFileMenu::Publish(DialogFrameworkServices* app) const {
  PublishedSeparator() = numSeparator;
  if (app != nullptr) app->SetRatingTitles(ratingTitles, ratingRanges);
}

// Returns a copy, so a string obtained earlier does not change at the next Publish.
WString ConfigFileMenu::GetNumSeparator() { return PublishedSeparator(); }
