// The game's confirmations and quit dialog.
#include "game/flow/GameDialogs.h"

#include "framework/core/Application.h"
#include "framework/core/ConfigFile.h"
#include "framework/media/Sound.h"
#include "game/screens/FallbackButton.h"

namespace {

// Adds the select sound to the confirmation and quit dialogs, and gives the quit dialog its ways
// out. Clicks go through the resizable base before the sound plays, and the quit item then also
// ends the application. Init lets the base build from the file first, then adds whichever of the
// quit and cancel items it did not find.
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
  ChangeState(QuitStateTimesUp);
  return true;
}

void QuitDialog::DialogButtonClicked(int dialog, int item, int value) {
  CastMemberDialogResizable::DialogButtonClicked(dialog, item, value);
  PlaySelect();
  // The ID check keeps an item 1 reported for another dialog from quitting the application.
  if (dialog == GetID() && item == kQuitItem) Application::Quit(0);
}

bool QuitDialog::Init(ConfigFile* file, const WString& section) {
  const bool built = CastMemberDialogResizable::Init(file, section);
  const WString where = file != nullptr ? file->GetFileName() : WString(u"the quit dialog");
  // Both ways out: quitting, and back to the menu.
  const bool noQuit = GetItemByID(kQuitItem) == nullptr;
  const bool noBack = GetItemByID(kCancelItem) == nullptr;
  // Counted before anything is added: with both missing slots is 2 and the buttons get positions 0
  // and 1; with only cancel missing it gets position 0 of 1.
  const int slots = (noQuit ? 1 : 0) + (noBack ? 1 : 0);
  fallbackbutton::AddIfMissing(this, TextBlockFont(), kQuitItem, 1, u"Quit", 0, slots, where);
  if (DialogItem* back = fallbackbutton::AddIfMissing(this, TextBlockFont(), kCancelItem, 2,
                                                      u"Cancel", noQuit ? 1 : 0, slots, where))
    SetEscKeyItem(back);
  // The base's result is passed on unchanged, whether or not default buttons were added.
  return built;
}
