// The game screen base.
#include "game/screens/CMDorsaScreen.h"

#include "framework/app/Framework.h"
#include "framework/cast/AnimationManager.h"
#include "framework/cast/Cast.h"
#include "game/screens/GameScreenServices.h"

namespace {

// Gives the game's screens their common base: an 800 x 600 animation manager whose members live in
// a cast of its own, while the screen itself sits in the owner's cast only when active. SetActive
// filters repeated calls and hands real changes to OnActivate, which subclasses extend. A null
// owner yields a null framework and cast.
FrameworkServices* FrameworkOf(GameScreenServices* owner) {
  return owner != nullptr ? owner->GetFramework() : nullptr;
}

Cast* CastOf(GameScreenServices* owner) { return owner != nullptr ? owner->GetCast() : nullptr; }

}  // namespace

void ReleaseMember(CastMember* member, CastMember* groupOwner) {
  if (member == nullptr) return;
  if (groupOwner != nullptr) groupOwner->RemoveFromGroup(member);
  Cast::Release(member, Cast::ReleaseTime::kAtCycleEnd);
}

CMDorsaScreen::CMDorsaScreen(GameScreenServices* owner)
    : CastMemberAnimationManager(FrameworkOf(owner), CastOf(owner), Dimension(800, 600), 0, 0,
                                 1000, false),
      owner_(owner) {
  SetName(u"CMDorsaScreen");
  active_ = false;
  UseTransparency(false);
  // Everything a screen shows is a member of its own cast.
  ReleaseSceneImage();
}

CMDorsaScreen::~CMDorsaScreen() = default;

Cast* CMDorsaScreen::GetScreenCast() {
  AnimationManager* manager = GetSecondaryAnim();
  return manager != nullptr ? manager->GetCast() : nullptr;
}

void CMDorsaScreen::DeleteRemovedMembers() {
  if (Cast* cast = GetScreenCast()) cast->EndAnimationCycle();
}

// The list is read again on each pass because Remove shortens it; the loop relies on that to end.
void CMDorsaScreen::RemoveAllCastMembers() {
  Cast* cast = GetScreenCast();
  if (cast == nullptr) return;
  while (!cast->GetCastMembers().empty()) {
    CastMember* member = cast->GetCastMembers().back();
    member->DeleteOnRemovedFromCast(true);
    cast->Remove(member, false);
  }
}

// active_ is set before OnActivate runs, so an override already sees the new value.
void CMDorsaScreen::SetActive(bool active) {
  if (active == active_) return;
  active_ = active;
  OnActivate(active);
}

void CMDorsaScreen::OnActivate(bool active) {
  if (active) {
    StartAnimationManager();
    SetCast(CastOf(owner_));
  } else {
    StopAnimationManager();
    SetCast(nullptr);
  }
}
