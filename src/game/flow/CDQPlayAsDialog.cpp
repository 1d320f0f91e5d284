// The game's play-as dialog.
#include "game/flow/CDQPlayAsDialog.h"

#include "framework/dialogs/DialogItem.h"
#include "framework/media/Image.h"
#include "framework/media/Sound.h"

namespace {
// Layers the game's rules over the base play-as dialog: when the Delete button shows, when the
// Delete key acts and which actions sound. For button clicks the base handler runs first, so the
// visibility set here has the last word and NameCount sees the list as the base left it.
constexpr const char16_t* kSelectSound = u"AU_DIALOG_SELECT";
}  // namespace

CDQPlayAsDialog::CDQPlayAsDialog(ConfigFilePlayers* players, ConfigFilePlayAsDialog* configuration,
                                 AppScript* script, Cast* cast, int id,
                                 DialogAttributes* attributes, AppScriptFrameworkServices* framework)
    : PlayAsDialog(players, configuration, script, cast, id, attributes, framework, nullptr) {
  if (configuration != nullptr) {
    for (Image* arrow : {configuration->up.image.get(), configuration->down.image.get()}) {
      if (arrow != nullptr) arrow->UseTransparency(true, false);
    }
  }
  if (GetNameList().empty() && deleteItem_ != nullptr) deleteItem_->SetVisible(false);
}

CDQPlayAsDialog::~CDQPlayAsDialog() = default;

int CDQPlayAsDialog::NameCount() {
  const int lines = static_cast<int>(GetNameList().size());
  // Without hasAdd_, one line of the list is not a player, so 3 lines count as 2.
  return hasAdd_ ? lines : lines - 1;
}

void CDQPlayAsDialog::DialogButtonClicked(int dialog, int item, int value) {
  PlayAsDialog::DialogButtonClicked(dialog, item, value);
  if (deleteItem_ == nullptr) return;
  bool show = false;
  if (dialog == 1) show = item == kItemUp || item == kItemDown || item == kItemDelete;
  if (dialog == 2 || dialog == 3) show = NameCount() != 1;
  deleteItem_->SetVisible(show);
  RepaintAll();
}

void CDQPlayAsDialog::DialogItemSet(int dialog, int item, int sub, bool state) {
  if (dialog == 1 && item == kItemList) Sound::Play(kSelectSound, nullptr, -1, 1);
  PlayAsDialog::DialogItemSet(dialog, item, sub, state);
}

bool CDQPlayAsDialog::DelKeyPressed() {
  // The early returns also answer true, so the key counts as taken even when nothing is deleted.
  if (NoPlayerChosen() || NameCount() < 2) return true;
  const WString name = SelectedName();
  if (name.empty()) return true;
  Sound::Play(kSelectSound, nullptr, -1, 1);
  DialogItem* list = GetListboxItem();
  // Noted before the delete-name dialog opens; -1 stands for no list box.
  indexToDelete_ = list != nullptr ? list->GetListBoxIndex() : -1;
  OpenDeleteNameDialog(name);
  return true;
}
