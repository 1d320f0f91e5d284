// The game's settings file "cfg/thegame.cfg".
#include "game/flow/TheConfigFile.h"

#include "framework/media/ConfigResources.h"

// Reads the settings once, at construction, into public fields; after that only LocationDefine
// looks a value up on demand.
TheConfigFile::TheConfigFile(const WString& fileName, bool yield)
    : ConfigFile(fileName, Options().Yield(yield)) {
  SetKindLabel(u"TheConfigFile");
  SetName(u"TheConfigFile");
  screenFadeTime = Value(u"fxo", u"screenfadetime", 500).ToInt();
  statsPos = ValueAsPoint(u"stats", u"pos", FrPoint(0, 0));
  statsColor = ValueAsColor(u"stats", u"col", Color(0, 0, 0, 255));
  statsWidth = Value(u"stats", u"width", kNoDefault).ToInt();
  statsFont = configresources::GetFont(*this, u"stats");
  menuButtonPos = ValueAsPoint(u"menubutton", u"pos", FrPoint(0, 0));
}

TheConfigFile::~TheConfigFile() {
  // Runs before the base class is torn down; the pointer is then cleared.
  configresources::SafeFontDelete(statsFont);
  statsFont = nullptr;
}

WString TheConfigFile::LocationDefine(const WString& location) {
  // The location is passed as key and as fallback.
  return Value(u"Defines", location, location).GetText();
}
