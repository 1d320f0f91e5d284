// What the game state and the story ask of the game script: its developer settings, the screen switches, the search screens and the map's locations.
#ifndef GAME_STATE_GAMESTATESERVICES_H
#define GAME_STATE_GAMESTATESERVICES_H

#include <vector>

#include "framework/core/WString.h"
#include "game/state/SearchLocationKey.h"

// The map screen's side of the level's search locations (the map screen
// implements it). Main thread only.
class MapLocations {
 public:
  virtual ~MapLocations() = default;
  // The index of the first location button that holds the name, or -1.
  virtual int FindButton(const WString& location) = 0;
  // True when a button holds the location, the number is in its range and
  // that search is not open yet.
  virtual bool IsSearchClosed(const WString& location, int number) = 0;
  // Closes every search of every button.
  virtual void DisableAllSearches() = 0;
};

// The game script implements this; the game state keeps it (not owned) for
// its whole life. Every operation has the default of a script without
// screens, so a test overrides only what it drives. Main thread only.
class GameStateServices {
 public:
  virtual ~GameStateServices() = default;

  // "map_debugging": no level is ever complete and nothing is saved.
  virtual bool MapDebugging() { return false; }
  // The search that "force_search_screen" forces (empty: none), and its number.
  virtual WString GetForcedSearchLocation() { return WString(); }
  virtual int GetForcedSearchNumber() { return 1; }
  // The start button chosen (2: the extended game); -1 while none.
  virtual int GetGameVariant() { return -1; }

  // The screen switches of the story.
  virtual void ShowMap(bool /*refresh*/) {}
  virtual void ShowCutscene(bool /*start*/) {}
  // The play list handed to the cut-scene screen after ShowCutscene.
  virtual void SetCutscenePlayList(const WString& /*list*/) {}
  virtual void ShowMatchTheFlyer(bool /*newGame*/) {}
  virtual void ShowUnshredTheFlyer(bool /*newGame*/) {}
  virtual void StartSearch(const WString& /*location*/, int /*number*/, bool /*replay*/) {}
  // The story's end: as if the return-to-menu confirmation were accepted.
  virtual void ReturnToMenuAccepted() {}

  // The search screens: delete every cached one; the cached screen of the
  // key, created and loaded when missing (false when none can be made);
  // the remaining clues of a cached screen (0 when none is cached); the
  // pets a search lists (empty when none is cached).
  virtual void ReleaseSearchScreens() {}
  virtual bool LoadSearchScreen(const SearchLocationKey& /*key*/) { return false; }
  // A screen built ahead of the level start that uses it (never entered
  // yet): kept by ReleaseUnpreparedSearchScreens, which deletes every other.
  virtual bool PrepareSearchScreen(const SearchLocationKey& key) { return LoadSearchScreen(key); }
  virtual void ReleaseUnpreparedSearchScreens() { ReleaseSearchScreens(); }
  virtual int CountRemainingClues(const SearchLocationKey& /*key*/) { return 0; }
  virtual std::vector<WString> GetSearchPets(const SearchLocationKey& /*key*/) { return {}; }

  // The map screen's locations; null while there is no map screen.
  virtual MapLocations* GetMapLocations() { return nullptr; }
  // The left panel's found pets are built again.
  virtual void RefreshFoundPets() {}
};

#endif  // GAME_STATE_GAMESTATESERVICES_H
