// Disposing of the mini-games' dialogs.
#include "game/minigames/MiniGameDialogs.h"

#include "framework/cast/Cast.h"
#include "framework/dialogs/CastMemberDialog.h"
#include "game/screens/EndMatchDialog.h"

void DisposeMiniGameDialog(CastMemberDialog* dialog) {
  if (dialog == nullptr) return;
  if (auto* result = dynamic_cast<EndMatchDialog*>(dialog)) result->ForgetOwner();
  if (dialog->IsAttached() && !dialog->IsDetaching()) dialog->DetachDialog();
  Cast* cast = dialog->GetCast();
  if (cast == nullptr) {
    delete dialog;
    return;
  }
  dialog->DeleteOnRemovedFromCast(true);
  dialog->SetCast(nullptr);
}
