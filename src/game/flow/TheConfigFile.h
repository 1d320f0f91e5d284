// The game's configuration "cfg/thegame.cfg": the screen fade time, the stats text look, the menu button place and the location defines.
#ifndef GAME_FLOW_THECONFIGFILE_H
#define GAME_FLOW_THECONFIGFILE_H

#include "framework/core/ConfigFile.h"
#include "framework/core/Geometry.h"
#include "framework/core/WString.h"

class Font;

// Read whole at construction (with every switch off except the first, the
// yield switch, which is passed on); the game script makes it while it loads
// the game resources and owns it. The stats font is this object's and is
// released with it. Main thread, or the game loading thread that makes it.
class TheConfigFile : public ConfigFile {
 public:
  explicit TheConfigFile(const WString& fileName = u"cfg/thegame.cfg", bool yield = false);
  ~TheConfigFile() override;

  // The music section base of a location: [Defines] under the location's
  // name, the name itself when it has no entry.
  WString LocationDefine(const WString& location);

  int screenFadeTime = 500;            // [fxo] "screenfadetime": darkening of the in-game menu
  FrPoint statsPos;                    // [stats] "pos"
  Color statsColor{0, 0, 0, 255};      // [stats] "col"
  int statsWidth = 0;                  // [stats] "width", must exist
  Font* statsFont = nullptr;           // [stats] font; owned (null: none)
  FrPoint menuButtonPos;               // [menubutton] "pos"
};

#endif  // GAME_FLOW_THECONFIGFILE_H
