// The settings of the match-the-flyer mini-game.
#include "game/minigames/CMtfConfigFile.h"

#include "framework/media/ConfigResources.h"

// Loads every setting once, at construction, into plain fields that the mini-game reads
// afterwards. Fields such as timeRestriction and messageFont come from MiniGameSettings, through
// which the base screen reads them without knowing the concrete type. The four fonts are fetched
// here and let go in the destructor.
CMtfConfigFile::CMtfConfigFile(const WString& fileName) : ConfigFile(fileName) {
  SetName(u"CMtfConfigFile");
  const FrPoint origin(0, 0);
  leftStackPos = ValueAsPoint(u"Flyers", u"LeftStackPos", origin);
  rightStackPos = ValueAsPoint(u"Flyers", u"RightStackPos", origin);
  flyersOffset = ValueAsPoint(u"Flyers", u"FlyersOffset", origin);
  animalImageOffset = ValueAsPoint(u"Flyers", u"AnimalImageOffset", origin);
  cagesPos = ValueAsPoint(u"Cages", u"Pos", origin);
  cagesOffset = ValueAsPoint(u"Cages", u"Offset", origin);
  animalOffset = ValueAsPoint(u"Cages", u"AnimalOffset", origin);
  const int configuredRows = Value(u"Cages", u"Rows", kNoDefault).ToInt();
  // The grid divides by the row count: fewer than one row is one row.
  rows = configuredRows < 1 ? 1 : configuredRows;
  timeRestriction = Value(u"Main", u"TimeRestriction", kNoDefault).ToInt();
  donationsPerSecond = Value(u"Main", u"DonationsPerSecond", kNoDefault).ToInt();
  titleFont = configresources::GetFont(*this, u"FlyerTitle");
  textFont = configresources::GetFont(*this, u"FlyerText");
  descFont = configresources::GetFont(*this, u"FlyerDesc");
  messageFont = configresources::GetFont(*this, u"MessageBox");
  titlePosY = Value(u"FlyerTitle", u"PosY", kNoDefault).ToInt();
  textPosY = Value(u"FlyerText", u"PosY", kNoDefault).ToInt();
  descPosY = Value(u"FlyerDesc", u"PosY", kNoDefault).ToInt();
  introText = Value(u"MessageBox", u"IntroText", kNoDefault).GetText();
  // The field's own initial value is passed as the default, so a file without CenterPos leaves the
  // centre at (475, 300); bubblePos works the same way.
  messageCenter = ValueAsPoint(u"MessageBox", u"CenterPos", messageCenter);
  bubblePos = ValueAsPoint(u"Bubble", u"Pos", bubblePos);
}

// Runs when the screen drops its settings; the message box that borrows messageFont has to be
// closed by then.
CMtfConfigFile::~CMtfConfigFile() {
  configresources::SafeFontDelete(titleFont);
  configresources::SafeFontDelete(textFont);
  configresources::SafeFontDelete(descFont);
  configresources::SafeFontDelete(messageFont);
}
