// The settings of the unshred-the-flyer mini-game.
#include "game/minigames/CUtfConfigFile.h"

#include "framework/media/ConfigResources.h"

// Fills the settings once from the sections UnshredFlyer, Strips and MessageBox, so that later
// reads are plain member accesses with no further lookup. The constructor does all the reading,
// and the destructor only hands back the message font.
CUtfConfigFile::CUtfConfigFile(const WString& fileName) : ConfigFile(fileName) {
  SetName(u"CUtfConfigFile");
  const FrPoint origin(0, 0);
  timeRestriction = Value(u"UnshredFlyer", u"TimeRestriction", kNoDefault).ToInt();
  donationsPerSecond = Value(u"UnshredFlyer", u"DonationsPerSecond", kNoDefault).ToInt();
  flyerWidth = Value(u"Strips", u"FlyerWidth", kNoDefault).ToInt();
  pos = ValueAsPoint(u"Strips", u"Pos", origin);
  offset = Value(u"Strips", u"Offset", kNoDefault).ToInt();
  deckPos = ValueAsPoint(u"Strips", u"DeckPos", origin);
  moveTime = Value(u"Strips", u"MoveTime", kNoDefault).ToInt();
  wholeFlyerPos = ValueAsPoint(u"Strips", u"WholeFlyerPos", origin);
  messageFont = configresources::GetFont(*this, u"MessageBox");
  messagePos = ValueAsPoint(u"MessageBox", u"Pos", origin);
  introText = Value(u"MessageBox", u"IntroText", kNoDefault).GetText();
}

// The font goes through SafeFontDelete instead of a plain delete, because a registered font
// belongs to the registry.
CUtfConfigFile::~CUtfConfigFile() { configresources::SafeFontDelete(messageFont); }
