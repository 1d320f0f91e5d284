// The key of a search: location name, search number and replay flag, ordered by name, then number, then flag.
#ifndef GAME_STATE_SEARCHLOCATIONKEY_H
#define GAME_STATE_SEARCHLOCATIONKEY_H

#include <tuple>

#include "framework/core/WString.h"

// The key of the game script's search-screen cache and of the game state's
// location lookups. A value type; any thread.
struct SearchLocationKey {
  WString location;
  int number = 1;
  bool replay = false;

  SearchLocationKey() = default;
  SearchLocationKey(const WString& loc, int n, bool again) : location(loc), number(n), replay(again) {}

  bool operator<(const SearchLocationKey& o) const {
    return std::tie(location, number, replay) < std::tie(o.location, o.number, o.replay);
  }
  bool operator==(const SearchLocationKey& o) const {
    return location == o.location && number == o.number && replay == o.replay;
  }
};

#endif  // GAME_STATE_SEARCHLOCATIONKEY_H
