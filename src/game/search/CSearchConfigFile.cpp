// The search configuration.
#include "game/search/CSearchConfigFile.h"

#include <algorithm>

#include "framework/media/ConfigResources.h"

namespace {

// Fills one object with the settings of a search when it is made, and frees the fonts among them
// when it goes. Each value is looked up once by section and key and then stays in a field; a
// position that is not configured becomes the origin and a colour opaque black. The search folder
// and the image groups are looked up afresh on each call instead, and the screen needs them to
// build its data paths and load its pictures.
const Color kBlack(0, 0, 0, 255);
const FrPoint kOrigin(0, 0);

}  // namespace

CSearchConfigFile::CSearchConfigFile(const WString& fileName) : ConfigFile(fileName) {
  SetName(u"CSearchConfigFile");
  const WString search = u"SearchScreen";
  searchOffset = ValueAsPoint(search, u"searchoffset", kOrigin);
  timeRestriction = Value(search, u"TimeRestriction", kNoDefault).ToInt();
  donationsPerSecond = Value(search, u"DonationsPerSecond", kNoDefault).ToInt();
  // The bounds apply to the configured value as well as the default: 0 or a negative number gives
  // 1, and 5000 gives 3000.
  delayBeforeCollectionCanResume =
      std::clamp(Value(search, u"DelayBeforeCollectionCanResume", 500).ToInt(), 1, 3000);

  const WString hints = u"Hints";
  buttonsBasePos = ValueAsPoint(hints, u"ButtonsBasePos", kOrigin);
  hintTextPos = ValueAsPoint(hints, u"HintTextPos", kOrigin);
  sparklesCount = Value(hints, u"SparklesCount", kNoDefault).ToInt();
  radius = Value(hints, u"Radius", kNoDefault).ToInt();
  lifetime = Value(hints, u"Lifetime", kNoDefault).ToInt();

  const WString clues = u"ClueList";
  clueFont = configresources::GetFont(*this, clues);
  clueTextColor = ValueAsColor(clues, u"TextColor", kBlack);
  clueBasePos = ValueAsPoint(clues, u"BasePos", kOrigin);
  lineSpacing = Value(clues, u"LineSpacing", kNoDefault).ToInt();
  clueLines = Value(clues, u"ClueLines", kNoDefault).ToInt();
  clickCluesPos = ValueAsPoint(clues, u"ClickCluesPos", kOrigin);
  clickCluesText = Value(clues, u"ClickCluesText", kNoDefault).GetText();
  cluesRemainingPos = ValueAsPoint(clues, u"CluesRemainingPos", kOrigin);
  cluesRemainingText = Value(clues, u"CluesRemainingText", kNoDefault).GetText();
  cluesRemainingNumPos = ValueAsPoint(clues, u"CluesRemainingNumPos", kOrigin);
  moveUpInitialDelay = Value(clues, u"MoveUpInitialDelay", 1000).ToInt();
  moveUpDeltaDelay = Value(clues, u"MoveUpDeltaDelay", 50).ToInt();
  moveUpTime = Value(clues, u"MoveUpTime", 300).ToInt();

  headerTextColor = ValueAsColor(u"ClueHeader", u"TextColor", kBlack);
  headerFont = configresources::GetFont(*this, u"ClueHeader");
  timerFont = configresources::GetFont(*this, u"TimerFont");
  hintFont = configresources::GetFont(*this, u"HintFont");
  hintTextFont = configresources::GetFont(*this, u"HintTextFont");
  donationsFont = configresources::GetFont(*this, u"DonationsFont");
}

CSearchConfigFile::~CSearchConfigFile() {
  // Has to name each font the constructor gets, or that font would outlive its owner. They go
  // through SafeFontDelete and not a plain delete, since a registered font must stay alive.
  for (Font* font : {clueFont, headerFont, timerFont, hintFont, hintTextFont, donationsFont}) {
    configresources::SafeFontDelete(font);
  }
}

WString CSearchConfigFile::GetSearchFolder() {
  return Value(u"Defines", u"searchscreen", u"").GetText();
}

WString CSearchConfigFile::GetImageGroup(const WString& location) {
  // The location is both key and default, so "attic" without a define is its own image group.
  return Value(u"Defines", location, location).GetText();
}
