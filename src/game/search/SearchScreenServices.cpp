// The broadcast and the object lookup that every search screen shares.
#include "game/search/SearchScreenServices.h"

#include "framework/cast/Cast.h"
#include "game/search/CSearchCastMemberBase.h"

// Provides the default broadcast and object lookup over the screen's own cast; without a cast the
// broadcast does nothing and the lookup returns null.
void SearchScreenServices::Broadcast(CastMember* sender, const WString& text) {
  if (Cast* cast = GetScreenCast()) cast->BroadcastToMembers(sender, text, BroadcastArgs());
}

CSearchCastMemberBase* SearchScreenServices::FindSceneObject(const WString& id) {
  Cast* cast = GetScreenCast();
  if (!cast) return nullptr;
  for (CastMember* member : cast->GetCastMembers()) {
    auto* object = dynamic_cast<CSearchCastMemberBase*>(member);
    // Members of other types give null from the cast and are skipped.
    if (object && object->GetSceneId() == id) return object;
  }
  return nullptr;
}
