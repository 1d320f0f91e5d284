// The application script's player and options dialogs: their layout readers, the child-dialog slots and opening them.
#include "framework/appscript/AppScript.h"

#include "framework/appscript/AppScriptFrameworkServices.h"
#include "framework/appscript/NameDialogs.h"
#include "framework/appscript/OptionsDialog.h"
#include "framework/appscript/PlayAsDialog.h"

namespace {

// The slots of the dialogs the script keeps open.
constexpr int kPlayAsSlot = 0;
// Slot 1 between these two belongs to the rules dialog, and slots 3 to 5 to the dialogs
// AppScriptMenu.cpp opens, so a new dialog needs a number outside 0 to 5.
constexpr int kOptionsSlot = 2;
// The readers' places among the dialog configurations.
constexpr int kPlayAsConfig = 0;
// CreateMenuConfigurations fills places 2, 6 and 7 of the same array with the rules, tell-a-friend
// and login readers.
constexpr int kOptionsConfig = 1;
constexpr int kEnterNameConfig = 3;
constexpr int kDeleteNameConfig = 4;
constexpr int kHighDetailConfig = 5;
// Valid child slots are 0 to 3.
constexpr int kChildSlots = 4;

}  // namespace

// Fills only the places that are still empty, so a repeated call neither reads a file again nor
// replaces a reader that an open dialog is using.
void AppScript::CreatePlayerDialogConfigurations(ConfigFile* theme, bool threaded) {
  std::unique_ptr<ConfigFile>* configs = dialogConfigs_;
  if (configs[kEnterNameConfig] == nullptr)
    configs[kEnterNameConfig] =
        std::make_unique<ConfigFileEnterNameDialog>(u"cfg/dentername.cfg", theme, threaded);
  if (configs[kDeleteNameConfig] == nullptr)
    configs[kDeleteNameConfig] =
        std::make_unique<ConfigFileDeleteNameDialog>(u"cfg/ddelname.cfg", theme, threaded);
  if (configs[kOptionsConfig] == nullptr)
    configs[kOptionsConfig] = std::make_unique<ConfigFile>(u"cfg/doptions.cfg", theme,
                                                           ConfigFile::Options().Yield(threaded));
  if (configs[kPlayAsConfig] == nullptr) {
    auto playAs = std::make_unique<ConfigFilePlayAsDialog>(u"cfg/dplayas.cfg", theme, threaded);
    // "0" marks a missing value and becomes an empty welcome text. Text and placement are taken
    // before the reader is moved into its place, as playAs is null afterwards.
    welcomeText_ = playAs->welcome == u"0" ? WString() : playAs->welcome;
    welcomePlacement_ = playAs->placement;
    configs[kPlayAsConfig] = std::move(playAs);
  }
  if (configs[kHighDetailConfig] == nullptr)
    configs[kHighDetailConfig] =
        std::make_unique<ConfigFileHighDetailDialog>(u"cfg/dhighdetail.cfg", theme, threaded);
}

// The cast gives null both for a place not yet filled and for a reader of another type, so callers
// have one check to make.
ConfigFilePlayAsDialog* AppScript::GetPlayAsConfig() const {
  return dynamic_cast<ConfigFilePlayAsDialog*>(dialogConfigs_[kPlayAsConfig].get());
}

ConfigFileEnterNameDialog* AppScript::GetEnterNameConfig() const {
  return dynamic_cast<ConfigFileEnterNameDialog*>(dialogConfigs_[kEnterNameConfig].get());
}

ConfigFileDeleteNameDialog* AppScript::GetDeleteNameConfig() const {
  return dynamic_cast<ConfigFileDeleteNameDialog*>(dialogConfigs_[kDeleteNameConfig].get());
}

ConfigFileHighDetailDialog* AppScript::GetHighDetailConfig() const {
  return dynamic_cast<ConfigFileHighDetailDialog*>(dialogConfigs_[kHighDetailConfig].get());
}

CastMember* AppScript::GetChildDialog(int slot) const {
  return slot >= 0 && slot < kChildSlots ? childDialogs_[slot] : nullptr;
}

// Deletes the dialog that held the slot, unless it is the same one being set again. Passing null
// therefore closes the slot's dialog, and a slot out of range is ignored.
void AppScript::SetChildDialog(int slot, CastMember* dialog) {
  if (slot < 0 || slot >= kChildSlots) return;
  if (childDialogs_[slot] != dialog) DeleteMember(childDialogs_[slot]);
  childDialogs_[slot] = dialog;
}

// --- opening ------------------------------------------------------------------------------------

bool AppScript::PlayAsDialogAvailable() {
  ConfigFilePlayAsDialog* config = GetPlayAsConfig();
  // Without the controls key in [dialog] a start button goes straight to the game instead of
  // asking for a player first.
  return config != nullptr && config->ValueExists(u"dialog", u"controls");
}

void AppScript::ShowPlayAsDialog(int /*unused*/) {
  ConfigFilePlayAsDialog* config = GetPlayAsConfig();
  Cast* cast = GetCast();
  if (config == nullptr || cast == nullptr) return;
  // Its enter-name and delete-name dialogs report to it: they go first.
  SetChildDialog(kChildEnterName, nullptr);
  SetChildDialog(kChildDeleteName, nullptr);
  DeleteMember(dialogs_[kPlayAsSlot]);
  PlayAsDialog* dialog = NewPlayAsDialog(config, cast);
  // The slot is filled before Init, so the failure path below deletes the dialog through the slot
  // like any other.
  dialogs_[kPlayAsSlot] = dialog;
  if (!dialog->Init(config, u"dialog")) {
    DebugVar2(LogError, u"The play-as dialog has no box in cfg/dplayas.cfg: not opened");
    DeleteMember(dialogs_[kPlayAsSlot]);
    return;
  }
  // The qualified name calls the base class's Show directly and passes by any override in the
  // dialog's own class.
  dialog->CastMemberDialogImage::Show(0, 0, -1, -1, false, 0);
  OnDialogOpen(dialog);
}

PlayAsDialog* AppScript::NewPlayAsDialog(ConfigFilePlayAsDialog* config, Cast* cast) {
  return new PlayAsDialog(GetPlayers(), config, this, cast, kDialogPlayAs, nullptr, framework_,
                          nullptr);
}

void AppScript::ShowOptions() {
  ConfigFile* config = GetOptionsConfig();
  Cast* cast = GetCast();
  if (config == nullptr || cast == nullptr) return;
  // The child dialogs opened from the options go before the options dialog they belong to is
  // deleted and made anew.
  SetChildDialog(kChildHighDetail, nullptr);
  SetChildDialog(kChildTellAFriend, nullptr);
  DeleteMember(dialogs_[kOptionsSlot]);
  auto* dialog = new OptionsDialog(framework_, this, GameConfig(), config, GetHighDetailConfig(),
                                   GetTellAFriendConfig(), cast, kDialogOptions, nullptr, nullptr);
  dialogs_[kOptionsSlot] = dialog;
  if (!dialog->Init(config, u"dialog")) {
    DebugVar2(LogError, u"The options dialog has no box in cfg/doptions.cfg: not opened");
    DeleteMember(dialogs_[kOptionsSlot]);
    return;
  }
  dialog->CastMemberDialogImage::Show(0, 0, -1, -1, false, 0);
  OnDialogOpen(dialog);
}
