// Letting go of the mini-games' members and dialogs.
#include "game/minigames/MiniGameDialogs.h"

#include "framework/cast/Cast.h"
#include "framework/dialogs/CastMemberDialog.h"
#include "game/screens/EndMatchDialog.h"

void ReleaseMember(CastMember* member, CastMember* groupOwner) {
  if (member == nullptr) return;
  if (groupOwner != nullptr) groupOwner->RemoveFromGroup(member);
  if (member->GetCast() == nullptr) {
    delete member;
    return;
  }
  member->DeleteOnRemovedFromCast(true);
  member->SetCast(nullptr);
}

void DisposeMiniGameDialog(CastMemberDialog* dialog) {
  if (dialog == nullptr) return;
  if (auto* result = dynamic_cast<EndMatchDialog*>(dialog)) result->ForgetOwner();
  if (dialog->IsAttached() && !dialog->IsDetaching()) dialog->DetachDialog();
  ReleaseMember(dialog, nullptr);
}
