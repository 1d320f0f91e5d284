// The game's confirmations and quit dialog.
#include "game/flow/GameDialogs.h"

#include "framework/core/Application.h"
#include "framework/media/Sound.h"

namespace {

void PlaySelect() { Sound::Play(u"AU_DIALOG_SELECT", nullptr, -1, 1); }

}  // namespace

CDQMessagePopup::CDQMessagePopup(ConfigFile* config, Cast* cast, int id, DialogListener* listener)
    : CastMemberDialogResizable(config, cast, id, nullptr, listener) {
  SetName(u"CDQMessagePopup");
}

CDQMessagePopup::~CDQMessagePopup() = default;

void CDQMessagePopup::DialogButtonClicked(int dialog, int item, int value) {
  CastMemberDialogResizable::DialogButtonClicked(dialog, item, value);
  PlaySelect();
}

QuitDialog::QuitDialog(Framework* framework, AppScript* script, ConfigFile* config, Cast* cast,
                       int id, DialogAttributes* attributes, DialogListener* listener)
    : CastMemberDialogResizable(config, cast, id, attributes, listener),
      framework_(framework),
      script_(script),
      config_(config) {
  SetName(u"QuitDialog");
}

QuitDialog::~QuitDialog() = default;

bool QuitDialog::EnterKeyPressed() {
  PlaySelect();
  ChangeState(2);
  return true;
}

void QuitDialog::DialogButtonClicked(int dialog, int item, int value) {
  CastMemberDialogResizable::DialogButtonClicked(dialog, item, value);
  PlaySelect();
  if (dialog == GetID() && item == 1) Application::Quit(0);
}
