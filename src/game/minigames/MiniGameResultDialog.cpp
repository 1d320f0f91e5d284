// The result dialog of a mini-game.
#include "game/minigames/MiniGameResultDialog.h"

#include "framework/cast/Cast.h"
#include "framework/media/Channel.h"
#include "framework/media/Sound.h"
#include "game/screens/CMDorsaScreen.h"
#include "game/screens/GameScreenServices.h"

// Turns a button press on a mini-game's result dialog into a state change of the owner screen. The
// kind given here is later combined with the pressed item to pick the target state. Dispose cuts
// the owner link before it detaches the dialog.
MiniGameResultDialog::MiniGameResultDialog(int kind, CMDorsaScreen* owner, Cast* cast, int id)
    : CastMemberDialogResizable(nullptr, cast, id, nullptr, nullptr), kind_(kind), owner_(owner) {
  SetName(u"EndMatchDialog");
}

void MiniGameResultDialog::Show(int buttons, int autoClose, int x, int y, bool top) {
  CastMemberDialogImage::Show(buttons, autoClose, x, y, top, 200);
  CenterAt(475, 300, true);
}

void MiniGameResultDialog::DialogButtonClicked(int dialog, int item, int value) {
  CastMemberDialogResizable::DialogButtonClicked(dialog, item, value);
  Channel::StopAll();
  Sound::Play(u"AU_DIALOG_SELECT", 0, nullptr, -1, 1);
  // The sounds have already changed by now, even for another dialog's id; only the state change
  // depends on this test.
  if (dialog != GetID() || owner_ == nullptr) return;
  int type = ScreenNone, state = -1;
  // Kind 6 with item 3 gives 63, hence state 11. Items must stay below 10, or kind 5 with item 11
  // would read as 61.
  switch (kind_ * 10 + item) {
    case 31: type = ScreenMatchTheFlyer, state = 9; break;
    case 41: type = ScreenMatchTheFlyer, state = 10; break;
    case 51: type = ScreenUnshredTheFlyer, state = 10; break;
    case 61: type = ScreenUnshredTheFlyer, state = 9; break;
    case 63: type = ScreenUnshredTheFlyer, state = 11; break;
    default: return;
  }
  GameScreenServices* script = owner_->GetScript();
  if (script == nullptr || script->GetScreenType() != type) return;
  owner_->ChangeState(state, 500);
}

void MiniGameResultDialog::Dispose(CastMemberDialog* dialog) {
  if (dialog == nullptr) return;
  if (auto* result = dynamic_cast<MiniGameResultDialog*>(dialog)) result->ForgetOwner();
  if (dialog->IsAttached() && !dialog->IsDetaching()) dialog->DetachDialog();
  Cast* cast = dialog->GetCast();
  if (cast == nullptr) {
    delete dialog;
    return;
  }
  // Set before the dialog leaves its cast, since that removal is what leads to the deletion.
  dialog->DeleteOnRemovedFromCast(true);
  dialog->SetCast(nullptr);
}
