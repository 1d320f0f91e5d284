// The splash settings of "cfg/splash.cfg".
#include "framework/appscript/ConfigFileSplash.h"

#include "framework/core/Format.h"

// Reads the background settings and the three mouse cursors into members once, while the object is
// built. Splash pages are not stored: Page looks them up by number in the still open configuration
// on each call. The cursors share ReadCursor, so they follow the same keys and fallbacks.
ConfigFileSplash::ConfigFileSplash(const WString& fileName) : ConfigFile(fileName) {
  SetKindLabel(u"ConfigFileSplash");
  SetName(u"ConfigFileSplash");
  const WString bg = u"background";
  backgroundImage = Value(bg, u"img", kNoDefault).GetText();
  fadeTime = Value(bg, u"fadetime", kNoDefault).ToInt();
  music = Value(bg, u"music", WString()).GetText();
  noMenu = Value(bg, u"nomenu", 0).ToBool();
  defaultFont = Value(bg, u"defaultfont", u"fonts/arial.ttf").GetText();
  cursorsUsePerPixelAlpha = Value(bg, u"cursorsuseperpixelalpha", 0).ToBool();
  cursorShadow = ValueAsPoint(bg, u"cursorshadow", FrPoint(4, 4));
  ReadCursor(u"arrowcursor", &arrow);
  ReadCursor(u"handcursor", &hand);
  ReadCursor(u"waitcursor", &wait);
}

ConfigFileSplash::~ConfigFileSplash() = default;

// The number becomes part of the key: 2 reads "splash2img", "splash2displaytime" and
// "splash2fadetime". It is not range-checked; a page without entries comes back with an empty img
// and the times 2000 and 700.
ConfigFileSplash::SplashPage ConfigFileSplash::Page(int n) {
  const WString section = u"splashpages";
  SplashPage page;
  page.img = Value(section, Format(u"splash%dimg", n), WString()).GetText();
  page.displayTime = Value(section, Format(u"splash%ddisplaytime", n), 2000).ToInt();
  page.fadeTime = Value(section, Format(u"splash%dfadetime", n), 700).ToInt();
  return page;
}

void ConfigFileSplash::ReadCursor(const WString& section, Cursor* cursor) {
  cursor->img = Value(section, u"img", kNoDefault).GetText();
  cursor->frames = Value(section, u"frames", kNoDefault).ToInt();
  cursor->hotSpot = ValueAsPoint(section, u"hotspot", FrPoint(0, 0));
  cursor->loopDelay = Value(section, u"loopdelay", 32).ToInt();
  cursor->loopSpeed = Value(section, u"loopspeed", 32).ToInt();
}
