// The play-as dialog and its layout reader: choosing, adding and deleting player profiles.
#include "framework/appscript/PlayAsDialog.h"

#include <algorithm>

#include "framework/appscript/AppScript.h"
#include "framework/appscript/AppScriptFrameworkServices.h"
#include "framework/appscript/ConfigFilePlayers.h"
#include "framework/appscript/NameDialogs.h"
#include "framework/cast/Cast.h"
#include "framework/cast/CastMemberText.h"
#include "framework/core/TickSource.h"
#include "framework/dialogs/Control.h"
#include "framework/dialogs/DialogItem.h"
#include "framework/dialogs/ImageControls.h"
#include "framework/media/ConfigResources.h"
#include "framework/media/Font.h"
#include "framework/media/Image.h"
#include "framework/media/Sound.h"

namespace {

const Color kBlack(0, 0, 0, 255);
constexpr const char16_t* kSelectSound = u"AU_DIALOG_SELECT";

// A fraction is cut towards zero, as in "0.9", which counts as 0 and would therefore leave
// "perpixel" off.
int Number(ConfigFile& file, const WString& section, const WString& key, int def) {
  return static_cast<int>(file.Value(section, key, def).ToDouble());
}

// A button's picture and place; perPixel false reads no "perpixel".
ConfigFilePlayAsDialog::Button ReadButton(ConfigFile& file, const WString& section,
                                          bool perPixelKey) {
  ConfigFilePlayAsDialog::Button button;
  // With perPixelKey false the test stops before the file is asked. The two scroll arrows are read
  // that way.
  const bool perPixel = perPixelKey && Number(file, section, u"perpixel", 0) != 0;
  // The button owns the picture from here on. A picture that cannot be made leaves the pointer
  // null, and the button is still returned with its position.
  button.image.reset(
      configresources::SmartNewImage(file, section, u"imgname", u"img", perPixel, 1, 1));
  button.pos = file.ValueAsPoint(section, u"pos", FrPoint(0, 0));
  return button;
}

}  // namespace

// --- the reader ---------------------------------------------------------------------------------

ConfigFilePlayAsDialog::ConfigFilePlayAsDialog(const WString& fileName, ConfigFile* parent,
                                               bool threaded)
    : ConfigFile(fileName, parent, Options().Yield(threaded)) {
  ok = ReadButton(*this, u"okbutton", true);
  cancel = ReadButton(*this, u"cancelbutton", true);
  remove = ReadButton(*this, u"deletebutton", true);
  // Either key is enough. Asking for the name first keeps a layout without an add button from
  // trying to load a picture for it.
  hasAdd = !Value(u"addbutton", u"imgname", u"").GetText().empty() ||
           !Value(u"addbutton", u"img", u"").GetText().empty();
  if (hasAdd) {
    add = ReadButton(*this, u"addbutton", true);
    // A name that gives no picture leaves the dialog with the click-here line.
    hasAdd = add.image != nullptr;
  }
  up = ReadButton(*this, u"upbutton", false);
  down = ReadButton(*this, u"downbutton", false);
  listPos = ValueAsPoint(u"playerlist", u"pos", FrPoint(0, 0));
  listDim = ValueAsDimension(u"playerlist", u"dim", Dimension(0, 0));
  textColor = ValueAsColor(u"playerlist", u"textcol", kBlack);
  highlightColor = ValueAsColor(u"playerlist", u"hilightcol", kBlack);
  backColor = ValueAsColor(u"playerlist", u"backcol", kBlack);
  // The font may be null. The dialog then builds no list box but still keeps the lines.
  listFont.reset(configresources::GetFont(*this, u"playerlist"));
  welcome = Value(u"text", u"welcome", ConfigFile::kNoDefault).GetText();
  placement = Number(*this, u"text", u"placement", 1);
  clickHere = Value(u"text", u"clickhere", ConfigFile::kNoDefault).GetText();
}

ConfigFilePlayAsDialog::~ConfigFilePlayAsDialog() = default;

// --- building -----------------------------------------------------------------------------------

PlayAsDialog::PlayAsDialog(ConfigFilePlayers* players, ConfigFilePlayAsDialog* configuration,
                           AppScript* script, Cast* cast, int id, DialogAttributes* attributes,
                           AppScriptFrameworkServices* framework, DialogListener* listener)
    : CastMemberDialogResizable(configuration, cast, id, attributes, listener),
      script_(script),
      players_(players),
      framework_(framework),
      configuration_(configuration) {
  SetName(u"PlayAsDialog");
  if (configuration == nullptr) return;
  ConfigFilePlayAsDialog& cfg = *configuration;
  hasAdd_ = cfg.hasAdd;

  okItem_ = AddButton(cfg.ok.image.get(), cfg.ok.pos.x, cfg.ok.pos.y, kItemOk, 1);
  cancelItem_ =
      AddButton(cfg.cancel.image.get(), cfg.cancel.pos.x, cfg.cancel.pos.y, kItemCancel, 2);
  // Enter chooses and Esc cancels, as the buttons do.
  SetEnterKeyItem(okItem_);
  SetEscKeyItem(cancelItem_);
  // Without an add button, addItem_ is not set here, and the click-here line takes over its task.
  if (hasAdd_) addItem_ = AddButton(cfg.add.image.get(), cfg.add.pos.x, cfg.add.pos.y, kItemAdd, 0);
  deleteItem_ =
      AddButton(cfg.remove.image.get(), cfg.remove.pos.x, cfg.remove.pos.y, kItemDelete, 0);

  std::vector<WString> lines;
  if (!hasAdd_) lines.push_back(cfg.clickHere);
  if (players_ != nullptr) {
    for (const WString& name : players_->GetSortedPlayers()) lines.push_back(name);
  }
  lastClickedLine_ = -1;
  // The list can be empty only when there is an add button, since otherwise the click-here line is
  // in it. With no player there is nothing to delete.
  if (lines.empty()) {
    SetDeleteActive(false);
    RepaintAll();
  }
  // The dialog opens on the current player, so that OK keeps it.
  int selected = 0;
  if (players_ != nullptr && !players_->currentPlayer.empty()) {
    const auto current = std::find(lines.begin() + (hasAdd_ ? 0 : 1), lines.end(),
                                   players_->currentPlayer);
    if (current != lines.end()) selected = static_cast<int>(current - lines.begin());
  }
  const int buttonWidth = Number(cfg, u"playerlist", u"buttonwidth", 16);
  if (DialogItem* list =
          AddListBox(lines, selected, cfg.listPos.x, cfg.listPos.y, cfg.listDim.GetW(),
                     cfg.listDim.GetH(), kItemList, cfg.listFont.get(), cfg.textColor,
                     cfg.backColor, cfg.highlightColor, buttonWidth)) {
    list->SetShadowDepth(1);
    // Scrolled as little as shows the selected line.
    const int visible = list->GetListBoxNumLines();
    if (visible > 0 && selected >= visible) list->SetListBoxScrollPos(selected - visible + 1);
  } else {
    // Without a list font there is no list box; the lines still count.
    GetListBoxEntries() = lines;
  }

  upItem_ = AddButton(cfg.up.image.get(), cfg.up.pos.x, cfg.up.pos.y, kItemUp, 0);
  downItem_ = AddButton(cfg.down.image.get(), cfg.down.pos.x, cfg.down.pos.y, kItemDown, 0);
  for (Image* arrow : {cfg.up.image.get(), cfg.down.image.get()}) {
    if (arrow != nullptr) arrow->UseTransparency(false, false);
  }
  SetUpArrowItem(upItem_);
  SetDownArrowItem(downItem_);

  // The slider is optional: a layout without a knob picture scrolls by the arrows and keys alone.
  if (!cfg.Value(u"slider", u"knobimage", u"").GetText().empty()) {
    slider_ = std::make_unique<ControlSlider>();
    if (slider_->Load(&cfg, u"slider")) {
      // 100 is the top of the list, because DialogItemSet turns it into scroll position 0.
      slider_->AddTo(this, kItemSlider, 100);
      sliderItemOwn_ = GetItemByID(kItemSlider);
      SetSliderItem(sliderItemOwn_);
    } else {
      // A slider that does not load is dropped again, and no item is registered for it.
      slider_.reset();
    }
  }
  // This comes last, when the list, its arrows and the slider are in place.
  CheckArrows();
}

PlayAsDialog::~PlayAsDialog() {
  // The items go before the slider control whose pictures they show.
  Clear();
}

// --- small helpers ------------------------------------------------------------------------------

int PlayAsDialog::LineCount() { return static_cast<int>(GetListBoxEntries().size()); }

int PlayAsDialog::VisibleLines() {
  DialogItem* list = GetListboxItem();
  // Without a list box no line is visible, and callers that subtract this from LineCount get the
  // full count.
  return list != nullptr ? list->GetListBoxNumLines() : 0;
}

// No player is chosen when the list is empty or when the click-here line is selected. Without an
// add button a missing list box counts the same way. With an add button and at least one line the
// answer is false whatever the index, so SelectedName checks the index again.
bool PlayAsDialog::NoPlayerChosen() {
  if (LineCount() == 0) return true;
  DialogItem* list = GetListboxItem();
  return !hasAdd_ && (list == nullptr || list->GetListBoxIndex() == 0);
}

WString PlayAsDialog::SelectedName() {
  // An empty name means that nothing usable is selected, and callers stop on it.
  if (NoPlayerChosen()) return WString();
  DialogItem* list = GetListboxItem();
  const int index = list != nullptr ? list->GetListBoxIndex() : -1;
  // The name is the line the player sees, never a position in another list.
  if (index < 0 || index >= LineCount()) return WString();
  return GetListBoxEntries()[static_cast<size_t>(index)];
}

// The caller gets a copy of the lines, the click-here line included, so later changes to the list
// do not reach it.
std::vector<WString> PlayAsDialog::GetNameList() { return GetListBoxEntries(); }

void PlayAsDialog::SetDeleteActive(bool active) {
  // The item knows only the opposite flag, so the value is turned round. A layout without a delete
  // button is allowed.
  if (deleteItem_ != nullptr) deleteItem_->SetInactive(!active);
}

// The result is null when there is no script, when the slot is empty or when it holds another kind
// of dialog, so each caller tests it.
EnterNameDialog* PlayAsDialog::EnterNameChild() {
  return script_ != nullptr
             ? dynamic_cast<EnterNameDialog*>(script_->GetChildDialog(AppScript::kChildEnterName))
             : nullptr;
}

// --- the child dialogs --------------------------------------------------------------------------

void PlayAsDialog::OpenEnterNameDialog() {
  if (script_ == nullptr) return;
  ConfigFileEnterNameDialog* cfg = script_->GetEnterNameConfig();
  if (cfg == nullptr) {
    DebugVar2(LogError, u"No enter-name layout: no player can be added");
    return;
  }
  // The slot is emptied before the next dialog is built, so the script never holds two of them in
  // it.
  script_->SetChildDialog(AppScript::kChildEnterName, nullptr);
  DialogListener* self = this;
  // The number 2 is what DialogButtonClicked tests for to recognise this dialog's reports. When
  // locations are in use the constructor with one more text is chosen, and the location is read
  // back later by GetLocationInputString.
  EnterNameDialog* dialog =
      script_->LocationsInUse()
          ? new EnterNameDialog(cfg, GetCast(), 2, WString(), GetNameList(), WString(), self)
          : new EnterNameDialog(cfg, GetCast(), 2, WString(), GetNameList(), self);
  script_->SetChildDialog(AppScript::kChildEnterName, dialog);
  // The upper-case rule is set before Init and Show, so it holds from the first letter typed.
  dialog->SetUppercaseOnly(uppercaseOnly_);
  dialog->Init(cfg, u"dialog");
  Control* background = dialog->GetBackgroundControl();
  const FrPoint at = background != nullptr ? background->position : FrPoint(-1, -1);
  dialog->CastMemberDialogImage::Show(0, 0, at.x, at.y, true, 200);
}

void PlayAsDialog::OpenDeleteNameDialog(const WString& name) {
  if (script_ == nullptr) return;
  ConfigFileDeleteNameDialog* cfg = script_->GetDeleteNameConfig();
  if (cfg == nullptr) {
    DebugVar2(LogError, u"No delete-name layout: no player can be deleted");
    return;
  }
  script_->SetChildDialog(AppScript::kChildDeleteName, nullptr);
  DialogListener* self = this;
  // The number 3 marks the reports of this dialog in DialogButtonClicked. The name is only handed
  // over for the question; the line to delete is kept in indexToDelete_.
  auto* dialog = new DeleteNameDialog(cfg, GetCast(), 3, nullptr, name, self);
  script_->SetChildDialog(AppScript::kChildDeleteName, dialog);
  dialog->SetListener(self);
  dialog->Init(cfg, u"dialog");
  Control* background = dialog->GetBackgroundControl();
  const FrPoint at = background != nullptr ? background->position : FrPoint(-1, -1);
  dialog->CastMemberDialogImage::Show(0, 0, at.x, at.y, true, 200);
}

// --- reports ------------------------------------------------------------------------------------

void PlayAsDialog::DialogButtonClicked(int dialog, int item, int n) {
  Sound::Play(kSelectSound, nullptr, -1, 1);
  DialogItem* list = GetListboxItem();
  // Reports are told apart by fixed numbers: 1 is this dialog, 2 the enter-name dialog and 3 the
  // delete question. This dialog must therefore be created with the id 1, or its own buttons would
  // do nothing here.
  if (dialog == 1) {
    switch (item) {
      case kItemOk: {
        if (NoPlayerChosen()) {
          // OK without a player is treated like a click on the list: DialogItemSet finds no player
          // chosen and opens the enter-name dialog.
          DialogItemSet(1, kItemList, 0, false);
          break;
        }
        const WString name = SelectedName();
        if (name.empty() || script_ == nullptr) break;
        // The script is told of the choice in any case. The game starts only if it agrees and a
        // start button is waiting, since -1 means that no variant was asked for.
        if (script_->PlayAsDialogClosed(true, name) && script_->GetGameVariant() != -1)
          script_->ButtonClicked(script_->GetGameVariant(), n);
        break;
      }
      case kItemCancel:
        // Cancel also drops the waiting game, so a later OK does not start it.
        if (script_ != nullptr) script_->UnsetGameVariant();
        break;
      case kItemUp:
        if (list != nullptr) list->ListBoxScrollUp();
        RepaintAll();
        break;
      case kItemDown:
        if (list != nullptr) list->ListBoxScrollDown();
        RepaintAll();
        break;
      case kItemAdd:
        // Delete stays off while a name is being entered. Cancelling the entry turns it on again
        // if the list has lines, and adding a player turns it on too.
        SetDeleteActive(false);
        OpenEnterNameDialog();
        break;
      case kItemDelete: {
        if (NoPlayerChosen()) break;
        const WString name = SelectedName();
        if (name.empty()) break;
        // The line is remembered now because the deletion itself happens later, when the question
        // is answered with item 1.
        indexToDelete_ = list != nullptr ? list->GetListBoxIndex() : -1;
        OpenDeleteNameDialog(name);
        break;
      }
      default:
        break;
    }
  } else if (dialog == 2) {
    if (item == 1) {
      AddNewPlayer();
    } else if (item == 2) {
      // The cancelled dialog can still be in its slot when this one closes, and
      // ValidateCloseDialog compares its text with the chosen name.
      if (EnterNameDialog* child = EnterNameChild()) child->ResetName();
      if (LineCount() > 0) SetDeleteActive(true);
    }
  } else if (dialog == 3 && item == 1) {
    // Any other answer to the question deletes nothing.
    DeleteChosenPlayer();
  }
}

void PlayAsDialog::DialogItemSet(int dialog, int item, int value, bool /*state*/) {
  if (dialog != 1) return;
  DialogItem* list = GetListboxItem();
  if (item == kItemSlider) {
    // The slider counts from 100 at the top to 0 at the bottom. With 20 lines, 8 of them visible,
    // the value 25 gives 12 * 75 / 100 = 9. When all lines fit the difference is zero or negative,
    // and the position stays 0.
    const int position = std::max(0, (LineCount() - VisibleLines()) * (100 - value) / 100);
    if (list != nullptr) list->SetListBoxScrollPos(position);
    CheckArrows();
    RepaintAll();
    return;
  }
  if (item != kItemList) return;
  // A click on the click-here line, or OK with an empty list, ends here and asks for a new name.
  if (NoPlayerChosen()) {
    SetDeleteActive(false);
    OpenEnterNameDialog();
    return;
  }
  SetDeleteActive(true);
  const int index = list != nullptr ? list->GetListBoxIndex() : -1;
  const uint32_t now = ticks::Now();
  // Two clicks on the same line within kDoubleClickMs count as a double click, which is passed on
  // as the Enter key and so takes the same way as OK. A click on another line starts the count
  // anew.
  if (index == lastClickedLine_ && now < lastClickTime_ + kDoubleClickMs) {
    KeyDown(SDLK_RETURN, KMOD_NONE, 13, true);
    return;
  }
  lastClickedLine_ = index;
  lastClickTime_ = now;
}

// --- closing and keys ---------------------------------------------------------------------------

bool PlayAsDialog::ValidateCloseDialog(int /*item*/) {
  if (NoPlayerChosen()) {
    // The OK case opens the enter-name dialog, and returning false keeps this dialog open behind
    // it.
    DialogButtonClicked(1, kItemOk, 1);
    return false;
  }
  const WString name = SelectedName();
  if (name.empty()) return false;
  // Without a script or a player file there is nothing to store, and the dialog may close.
  if (script_ == nullptr || players_ == nullptr) return true;
  const bool locations = script_->LocationsInUse();
  const bool ratings = script_->RatingsInUse();
  // A player who was just added starts with this rating; for others it is replaced below.
  int rating = 1500;
  WString location;
  EnterNameDialog* child = EnterNameChild();
  if (child != nullptr && child->GetTextInputString() == name) {
    if (locations) location = child->GetLocationInputString();
  } else {
    if (ratings) rating = players_->Value(u"playerrating", name, u"1500").ToInt();
    if (locations) location = players_->Value(u"playerloc", name, u"????").GetText();
  }
  if (locations) players_->AddLocation(name, location);
  if (ratings) players_->AddRating(name, rating);
  return true;
}

bool PlayAsDialog::ArrowKeyPressed(SDLKey key) {
  DialogItem* list = GetListboxItem();
  if (key == SDLK_UP) {
    int index = list != nullptr ? list->GetListBoxIndex() : -1;
    if (index > 0) --index;
    lastClickedLine_ = index;
    if (list != nullptr) {
      list->SetListBoxIndex(index);
      if (index < LineCount() - VisibleLines() && list->GetListBoxScrollPos() > 0) {
        list->SetListBoxScrollPos(list->GetListBoxScrollPos() - 1);
        CheckArrows();
      }
    }
  } else if (key == SDLK_DOWN) {
    int index = list != nullptr ? list->GetListBoxIndex() + 1 : 0;
    // The selection stops at the last line. An empty list gives -1.
    index = std::min(index, LineCount() - 1);
    lastClickedLine_ = index;
    if (list != nullptr) {
      list->SetListBoxIndex(index);
      if (index >= VisibleLines()) list->ListBoxScrollDown();
    }
  }
  RepaintAll();
  return true;
}

bool PlayAsDialog::DelKeyPressed() {
  // The key takes the button's way, so the sound, the test for a chosen player and the question
  // are the same.
  DialogButtonClicked(1, kItemDelete, 1);
  return true;
}

void PlayAsDialog::Animate(uint32_t frameTime) {
  CastMemberDialogResizable::Animate(frameTime);
  // This waits until the dialog has finished fading and is the active one, so the name dialog does
  // not open on top of a half-shown one. The flag lets it happen once.
  if (automaticOkDone_ || Fading() || GetCast() == nullptr || !IsActiveDialog()) return;
  // One line without an add button is the click-here line alone, so in both cases the test lets
  // through a list without players.
  if (LineCount() > (hasAdd_ ? 0 : 1)) return;
  automaticOkDone_ = true;
  // With no player to choose, this OK opens the enter-name dialog without a click.
  DialogButtonClicked(1, kItemOk, 1);
}

// --- adding and deleting ------------------------------------------------------------------------

void PlayAsDialog::AddNewPlayer() {
  EnterNameDialog* child = EnterNameChild();
  // The child checks the name itself. If it refuses, nothing is added to the list or the file.
  if (child == nullptr || !child->ValidateCloseDialog(1)) return;
  const WString name = child->GetTextInputString();
  // The new name goes to the end and not into sorted order, so it can be selected as the last
  // line. The next dialog is built from the sorted players and shows it in its place.
  GetListBoxEntries().push_back(name);
  DialogItem* list = GetListboxItem();
  if (list != nullptr) {
    list->SetListBoxIndex(LineCount() - 1);
    // With 9 lines and 8 visible the list moves to 1, which brings the new last line into view.
    list->SetListBoxScrollPos(std::max(0, LineCount() - VisibleLines()));
  }
  SetDeleteActive(true);
  CheckArrows();
  RepaintAll();
  if (players_ != nullptr) {
    players_->AddPlayer(name);
    if (script_ != nullptr && script_->LocationsInUse())
      players_->AddLocation(name, child->GetLocationInputString());
  }
  // Without a waiting start button the dialog stays open with the new player selected, and the
  // player still has to press OK.
  if (!selectNewPlayerAtOnce_ || script_ == nullptr || script_->GetGameVariant() == -1) return;
  // A start button was pressed before: the new player is chosen and the game starts.
  ValidateCloseDialog(1);
  // The listener is fetched before the dialog is detached, so it can still be told of the OK
  // below.
  DialogListener* external = GetListener();
  DetachDialog();
  // Inside this dialog the OK case gives the name to the script and starts the waiting game. The
  // listener then gets the same report.
  DialogButtonClicked(1, kItemOk, 1);
  if (external != nullptr) external->DialogButtonClicked(1, kItemOk, 1);
  if (Cast* cast = GetCast()) cast->ForceDialogsDispose(false);
  pressedItem_ = nullptr;
}

void PlayAsDialog::DeleteChosenPlayer() {
  // The index was stored when the question was opened, so it is checked against the list as it is
  // now. With -1 nothing is deleted.
  if (indexToDelete_ < 0 || indexToDelete_ >= LineCount()) return;
  std::vector<WString>& lines = GetListBoxEntries();
  // The name is copied, since erasing the line would destroy the text a reference points to, and
  // the name is needed until the end.
  const WString name = lines[static_cast<size_t>(indexToDelete_)];
  lines.erase(lines.begin() + indexToDelete_);
  DialogItem* list = GetListboxItem();
  if (!lines.empty() && list != nullptr) {
    // If the last of 5 lines is deleted, index 4 is beyond the 4 that remain, and the selection
    // moves to 3.
    if (list->GetListBoxIndex() >= LineCount()) list->SetListBoxIndex(LineCount() - 1);
    list->SetListBoxScrollPos(std::max(0, LineCount() - VisibleLines()));
  }
  // The player-name line without a name shows the welcome text alone.
  if (NoPlayerChosen()) {
    if (script_ != nullptr) script_->SetPlayerLineText(WString());
    SetDeleteActive(false);
    if (framework_ != nullptr) framework_->SetPlayerNames(WString(), WString(), WString());
  }
  CheckArrows();
  RepaintAll();
  // After a deletion Animate must not press OK by itself, or deleting the last player would at
  // once ask for a new name.
  automaticOkDone_ = true;
  if (players_ != nullptr) players_->DeletePlayer(name);
  if (script_ != nullptr) script_->DeletedPlayer(name);
  DeletedPlayer(name);
  // The comparison needs the old current player, as DeletedPlayer above does too. That is why
  // SetCurrentPlayer clears it only at the very end.
  const bool current = players_ != nullptr && name == players_->currentPlayer;
  if (current && script_ != nullptr && !script_->GetPlayerLineText().empty())
    script_->SetPlayerLineText(WString());
  // A deleted profile cannot stay the chosen one.
  if (current) players_->SetCurrentPlayer(WString());
}

void PlayAsDialog::DeletedPlayer(const WString& name) {
  if (script_ == nullptr) return;
  // The script's own handling runs while a player name is shown or when a single line is left in
  // the list.
  if (!script_->GetPlayerLineText().empty() || LineCount() == 1) {
    if (players_ != nullptr && name == players_->currentPlayer && script_->RatingsInUse()) {
      // The rating line belongs to the current player, so it is emptied only when that player is
      // the one deleted and ratings are in use.
      if (CastMemberText* rating = script_->GetRatingLine()) rating->SetText(WString());
    }
    ScriptDeletedPlayer(name);
  }
}
