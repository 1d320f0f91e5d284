// The game script's own states, after the application script's: the numbers the screens ask the script for.
#ifndef GAME_STATE_GAMESCRIPTSTATE_H
#define GAME_STATE_GAMESCRIPTSTATE_H

// The game takes over from the application script at 100; the screens ask
// for these through their script services (a search's way back to the menu
// is AppStateGameToMenu).
enum GameScriptState {
  AppStateGameClearScreen = 101,
  AppStateGameFadeIn = 102,
  AppStateGameFadedIn = 103,
  AppStateGameResume = 104,
  AppStateGameRestart = 105,
  AppStateGameToMenu = 106,
  AppStateGameEnterSearch = 107,
};

#endif  // GAME_STATE_GAMESCRIPTSTATE_H
