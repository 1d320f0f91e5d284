// A non-clickable animation of a search scene.
#include "game/search/CSearchScreenAnimation.h"

#include "framework/core/Format.h"

// Builds a scene object with input off, loading its animation settings before it starts the script
// from state 0, because the script handed to ContinueAnimation is the one those settings name.
CSearchScreenAnimation::CSearchScreenAnimation(SearchScreenServices* screen, const WString& key,
                                               int x, int y, int priority,
                                               const WString& section, ConfigFile* cfg)
    : CSearchCastMemberBase(screen, key, x, y, priority, section, cfg) {
  SetName(Format(u"Search.Anim:{id:%s}", section));
  EnableInput(false);
  LoadAnimationConfig(section, cfg);
  ContinueAnimation(GetAnimationScript(), nullptr, 0, 1);
}
