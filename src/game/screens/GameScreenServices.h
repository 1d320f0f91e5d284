// What the game screens ask of the game script: the application, its cast, the game state, the pets catalogue, the screen switches and the loading picture.
#ifndef GAME_SCREENS_GAMESCREENSERVICES_H
#define GAME_SCREENS_GAMESCREENSERVICES_H

#include <vector>

#include "framework/core/WString.h"
#include "game/state/GameStateServices.h"

class Cast;
class CDQGameStateData;
class CPetsInfo;
class Framework;

// The screen types of the game script.
enum GameScreenType {
  ScreenNone = 0,
  ScreenJournal = 1,
  ScreenMap = 2,
  ScreenSearch = 3,
  ScreenCutscene = 4,
  ScreenMatchTheFlyer = 5,
  ScreenUnshredTheFlyer = 6,
};
// The number of screen types: a table by type has this many rows.
inline constexpr int kGameScreenTypeCount = ScreenUnshredTheFlyer + 1;

// The game script implements this (with the game state's services); every
// screen keeps it as its owner, not owned, for its whole life. Nothing
// returned is owned by the caller. Every operation has the default of a
// script without a game, so a test overrides only what it drives. Main
// thread only.
class GameScreenServices : public GameStateServices {
 public:
  // The application object the screens' own managers register with; null
  // when there is none.
  virtual Framework* GetFramework() { return nullptr; }
  // The script's current cast (the game cast while a game runs), which
  // holds the active screen and the heads-up members.
  virtual Cast* GetCast() { return nullptr; }
  virtual CDQGameStateData* GetGameState() { return nullptr; }
  virtual CPetsInfo* GetPetsInfo() { return nullptr; }
  // The current screen type (GameScreenType).
  virtual int GetScreenType() { return ScreenNone; }
  virtual void ShowJournal(bool /*refresh*/) {}
  // The loading picture at full opacity, shown or hidden.
  virtual void ShowLoadingSplash(bool /*show*/) {}
  // "clue_debugging" of the game settings.
  virtual bool ClueDebugging() { return false; }

  // --- what the map and the journal ask for --------------------------------
  // The developer's run through every search of the story.
  virtual void RunDebugSearchOrder() {}
  // The heads-up journal button (id 101) enabled or disabled.
  virtual void EnableJournalButton(bool /*on*/) {}
  // The heads-up left panel and its pet slots, shown or hidden.
  virtual void ShowLeftPanel(bool /*show*/) {}

  // --- what the cut-scene screen asks besides --------------------------------------
  // The music of a screen or a movie by its key; nothing without music.
  virtual void PlayScreenMusic(const WString& /*key*/) {}
  // The cheat chord has turned cheat mode on for this run.
  virtual bool CheatMode() { return false; }
};

// What the game script calls on a screen around a switch and at teardown,
// beyond the screen base; a screen implements the parts it has. Main thread.
class GameScreenEntry {
 public:
  virtual ~GameScreenEntry() = default;
  // The switch's preparation when it is asked for (ShowMap, ShowJournal,
  // ShowCutscene or a mini-game's switch with true): the map rebuilds from
  // the game state, the journal refills, the cut-scene screen restarts, the
  // mini-games set up a new game.
  virtual void PrepareEntry() {}
  // Copies the screen's progress into the game state when it is left (the
  // map's marks, a running match-the-flyer game).
  virtual void StoreProgress() {}
  // The cut-scene play list the story hands over.
  virtual void SetPlayList(const WString& /*list*/) {}
  // The teardown in place of DestroyObjects (the cut-scene screen's); false
  // when the screen has none.
  virtual bool OwnTeardown() { return false; }
};

// What the game script asks of a search screen. Main thread.
class SearchScreenEntry {
 public:
  virtual ~SearchScreenEntry() = default;
  // Building: the location, its pictures, its search data.
  virtual void SetLocation(const WString& location, int number, bool replay) = 0;
  virtual void LoadImageGroup() = 0;
  virtual void LoadSearch(const WString& location, int number, bool replay) = 0;
  virtual int CountRemainingClues() = 0;
  // The pets the search lists, and those found in it so far.
  virtual std::vector<WString> GetPets() = 0;
  virtual std::vector<WString> GetFoundPets() = 0;
};

#endif  // GAME_SCREENS_GAMESCREENSERVICES_H
