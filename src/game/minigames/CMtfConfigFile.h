// The settings of the match-the-flyer mini-game, "cfg/matchtheflyer.cfg": the flyer stacks, the cage grid, the clock, the flyer fonts and the intro message.
#ifndef GAME_MINIGAMES_CMTFCONFIGFILE_H
#define GAME_MINIGAMES_CMTFCONFIGFILE_H

#include "framework/core/ConfigFile.h"
#include "framework/core/Geometry.h"
#include "game/minigames/MiniGameSettings.h"

class Font;

// Every value is read once by the constructor: points default to (0, 0),
// numbers and texts must exist (a missing one is logged and reads 0);
// numbers are truncated. The four fonts belong to the reader (a registered
// font stays the registry's). Main thread only.
class CMtfConfigFile : public ConfigFile, public MiniGameSettings {
 public:
  explicit CMtfConfigFile(const WString& fileName);
  ~CMtfConfigFile() override;

  FrPoint leftStackPos, rightStackPos, flyersOffset, animalImageOffset;
  FrPoint cagesPos, cagesOffset, animalOffset;
  // At least 1 ("Rows" below 1 counts as 1).
  int rows = 1;
  Font* titleFont = nullptr;
  Font* textFont = nullptr;
  Font* descFont = nullptr;
  int titlePosY = 0, textPosY = 0, descPosY = 0;
  // Where the intro's message box is centred ("MessageBox" "CenterPos",
  // default 475,300) and where its speech bubble lies ("Bubble" "Pos",
  // default 150,50): placed so that both leave the open flyer readable.
  FrPoint messageCenter{475, 300};
  FrPoint bubblePos{150, 50};
};

#endif  // GAME_MINIGAMES_CMTFCONFIGFILE_H
