// The settings of the unshred-the-flyer mini-game, "cfg/unshredflyer.cfg": the clock, the row of strips, the solved flyer's place and the intro message.
#ifndef GAME_MINIGAMES_CUTFCONFIGFILE_H
#define GAME_MINIGAMES_CUTFCONFIGFILE_H

#include "framework/core/ConfigFile.h"
#include "framework/core/Geometry.h"
#include "game/minigames/MiniGameSettings.h"

// Every value is read once by the constructor: points default to (0, 0),
// numbers and texts must exist (a missing one is logged and reads 0);
// numbers are truncated. The message font belongs to the reader (a
// registered font stays the registry's). Main thread only.
class CUtfConfigFile : public ConfigFile, public MiniGameSettings {
 public:
  explicit CUtfConfigFile(const WString& fileName);
  ~CUtfConfigFile() override;

  int flyerWidth = 0;
  FrPoint pos;
  int offset = 0;
  FrPoint deckPos;
  int moveTime = 0;
  FrPoint wholeFlyerPos;
  FrPoint messagePos;
};

#endif  // GAME_MINIGAMES_CUTFCONFIGFILE_H
