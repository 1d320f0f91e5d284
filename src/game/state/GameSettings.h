// The one reader of the game's own keys of "game.cfg" (section "game", and "searchscreen" of "Defines").
#ifndef GAME_STATE_GAMESETTINGS_H
#define GAME_STATE_GAMESETTINGS_H

#include "framework/core/WString.h"

class ConfigFileGame;

// Every key the game layer reads or writes in "game.cfg" is read here, and
// only here (scripts/check-docs refuses a key read anywhere else), through
// the settings object's bounded readers (ConfigFileGame::IntValue and its
// kin): a value that is not wholly a number reads as the key's default, and
// one outside its range as the nearer end, each with one error line naming
// the file, the key, the text and the value used (once for each wrong text
// in a row, as a key may be read every frame). A switch is on when it is not
// 0. Without a settings object every key reads as its default and a write is
// dropped. A new key: a function here, its row in docs/running.md#settings
// and a row in the reader's test. Main thread.
class GameSettings {
 public:
  // The running framework's settings (Framework::GetApp): the one way the
  // game reaches them. Null settings before a framework is made.
  static GameSettings Current();
  // Over settings of one's own (a test's); null: every default.
  explicit GameSettings(ConfigFileGame* file) : file_(file) {}

  // "clue_debugging", "map_debugging", "show_name_and_set" and
  // "cutscene_debugging": switches, off by default.
  bool ClueDebugging() const;
  bool MapDebugging() const;
  bool ShowNameAndSet() const;
  bool CutsceneDebugging() const;
  // "start_at_cutscene": the first numbered movie of the cut-scene screen's
  // developer keys, kFirstMovie..kLastMovie (kDefaultFirstMovie).
  static constexpr int kFirstMovie = 0, kLastMovie = 52, kDefaultFirstMovie = 2;
  int StartAtCutscene() const;
  // "quib_hack": any whole number (saturated at the int limits), 0 by
  // default; developer::QuibHack names its values.
  int QuibHack() const;
  // "gamesplayed": the games started, 0..kMaxGamesPlayed (0).
  static constexpr int kMaxGamesPlayed = 999999999;
  int GamesPlayed() const;
  // Counts one more game started and writes the settings at once (the
  // count stays at kMaxGamesPlayed). Returns the new count (0 without settings).
  int CountGamePlayed() const;
  // The audio device's buffer in samples: the settings' bounded
  // "audiobuffersize", or 4096 when the key is missing (or -1).
  int AudioBufferSize() const;

  // Texts, read as they are (empty when missing).
  // "demo_player": the player made and started once the menu is ready.
  WString DemoPlayer() const;
  // "force_cutscene": the play-list item played in place of every play list.
  WString ForcedCutscene() const;
  // "force_search_screen", "LOCATION" or "LOCATION:N": the location (empty
  // when the key is missing) and N (1 without ":N"; a text after the colon
  // reads as a number does, "Park:" as 0; more than one colon: 1).
  struct ForcedSearch {
    WString location;
    int number = 1;
  };
  ForcedSearch ForcedSearchScreen() const;
  // "searchscreen" of section "Defines": the folder below "cfg/animations/"
  // of the search's clue-text and click-and-go-away animations.
  WString SearchScreenFolder() const;

 private:
  ConfigFileGame* file_;
};

#endif  // GAME_STATE_GAMESETTINGS_H
