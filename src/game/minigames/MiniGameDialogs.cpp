// Letting go of the mini-games' members and dialogs.
#include "game/minigames/MiniGameDialogs.h"

#include "framework/cast/Cast.h"
#include "framework/dialogs/CastMemberDialog.h"
#include "game/screens/EndMatchDialog.h"

// Retires a dialog in a fixed order: the owner link is cut first, a detach already under way is
// not repeated, and leaving the cast comes last.
void DisposeMiniGameDialog(CastMemberDialog* dialog) {
  if (dialog == nullptr) return;
  if (auto* result = dynamic_cast<EndMatchDialog*>(dialog)) result->ForgetOwner();
  if (dialog->IsAttached() && !dialog->IsDetaching()) dialog->DetachDialog();
  ReleaseMember(dialog, nullptr);
}
