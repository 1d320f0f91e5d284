// A non-clickable animation of a search scene: a scene object that runs its animation script and hears text events.
#ifndef GAME_SEARCH_CSEARCHSCREENANIMATION_H
#define GAME_SEARCH_CSEARCHSCREENANIMATION_H

#include "game/search/CSearchCastMemberBase.h"

// Runs the script its section's "animation" names from state 0; takes no
// input and stays until the scene is cleared. Object name
// "Search.Anim:{id:<section>}". Main thread only.
class CSearchScreenAnimation : public CSearchCastMemberBase {
 public:
  CSearchScreenAnimation(SearchScreenServices* screen, const WString& key, int x, int y,
                         int priority, const WString& section, ConfigFile* cfg);
};

#endif  // GAME_SEARCH_CSEARCHSCREENANIMATION_H
