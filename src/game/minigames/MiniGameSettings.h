// What both mini-games read from their configuration: the time allowed, the pay for the time left and the intro's text and font.
#ifndef GAME_MINIGAMES_MINIGAMESETTINGS_H
#define GAME_MINIGAMES_MINIGAMESETTINGS_H

#include "framework/core/WString.h"

class Font;

// A part of each mini-game's configuration reader, which fills it from
// its own sections and owns the font (see the reader). Main thread only.
struct MiniGameSettings {
  // The seconds of a round (twice as many in the second game variant).
  int timeRestriction = 0;
  // What each whole second left pays when the round is won.
  int donationsPerSecond = 0;
  Font* messageFont = nullptr;
  WString introText;
};

#endif  // GAME_MINIGAMES_MINIGAMESETTINGS_H
