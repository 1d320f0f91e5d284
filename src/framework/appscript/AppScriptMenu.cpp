// The application script's main menu: its configurations, members and buttons, the web reply's news, promotion and update offers, the dialogs it opens itself, the player line and the saved game named on the command line.
#include "framework/appscript/AppScript.h"

#include <algorithm>

#include "framework/appscript/AppScriptFrameworkServices.h"
#include "framework/appscript/ConfigFilePlayers.h"
#include "framework/appscript/ConfigFileSplash.h"
#include "framework/appscript/MenuTextRules.h"
#include "framework/appscript/ConfigFileLoginDialog.h"
#include "framework/appscript/RulesDialog.h"
#include "framework/appscript/TellAFriendDialog.h"
#include "framework/cast/AnimationManager.h"
#include "framework/cast/CastMemberButton.h"
#include "framework/cast/CastMemberImage.h"
#include "framework/cast/CastMemberText.h"
#include "framework/core/Application.h"
#include "framework/core/ConfigFileVendor.h"
#include "framework/core/Format.h"
#include "framework/core/StringUtils.h"
#include "framework/core/WebUpdater.h"
#include "framework/dialogs/CastMemberDialogResizable.h"
#include "framework/dialogs/ConfigFileMenu.h"
#include "framework/dialogs/Control.h"
#include "framework/dialogs/ImageControls.h"
#include "framework/media/ConfigResources.h"
#include "framework/media/Font.h"
#include "platform/Process.h"

namespace {

const Color kShadowBlack(0, 0, 0, 255);
constexpr int kShadowAlpha = 64;
// The beat of the menu's animations, steps a second: at the default 60
// frames a second their changes fall on every other frame, and while the
// menu is otherwise at rest its frames come on this beat.
constexpr int kMenuAnimationSteps = AnimationManager::kRestingBeatsPerSecond;

// The slots of the dialogs the script opens itself.
constexpr int kUpdateSlot = 3;
// Slots 0 to 2 of the same array hold the play-as, rules and options dialogs.
constexpr int kConnectingSlot = 4;
constexpr int kProblemSlot = 5;

// A text's "0" (a missing required value) names nothing.
bool Names(const WString& value) { return !value.empty() && value != u"0"; }

}  // namespace

// --- the configurations ---------------------------------------------------------------------

ConfigFileMenu* AppScript::GetMenuConfig() const {
  // Null until CreateMenuConfigurations has run. Most methods here test for that, so they can be
  // called before the menu is read.
  return dynamic_cast<ConfigFileMenu*>(menuConfig_.get());
}

// Reads each settings file once: a place already filled is left alone. Without a framework the
// readers are made with no theme, and the login reader is not made at all.
void AppScript::CreateMenuConfigurations(bool threaded) {
  ConfigFile* theme = framework_ != nullptr ? framework_->GetThemeConfig() : nullptr;
  if (menuConfig_ == nullptr)
    menuConfig_ = std::make_unique<ConfigFileMenu>(u"cfg/menu.cfg", theme, threaded);
  // The player and options dialogs' readers (the play-as settings also give
  // the player-name line its welcome text and placement).
  CreatePlayerDialogConfigurations(theme, threaded);
  // The rules and tell-a-friend dialogs' readers; the login dialog's only
  // in a multiplayer game.
  if (dialogConfigs_[2] == nullptr)
    dialogConfigs_[2] = std::make_unique<ConfigFileRulesDialog>(u"cfg/drules.cfg", theme, threaded);
  if (dialogConfigs_[6] == nullptr)
    dialogConfigs_[6] =
        std::make_unique<ConfigFileTellAFriendDialog>(u"cfg/dtellfriend.cfg", theme, threaded);
  if (dialogConfigs_[7] == nullptr && framework_ != nullptr && framework_->MultiplayerGame())
    dialogConfigs_[7] = std::make_unique<ConfigFileLoginDialog>(u"cfg/dlogin.cfg", theme, threaded);
}

void AppScript::PublishMenuResources() {
  if (menuPublished_) return;
  ConfigFileMenu* menu = GetMenuConfig();
  if (menu == nullptr) return;
  // Set only once a menu configuration exists, so a call that comes too early does not use up the
  // one publishing.
  menuPublished_ = true;
  SetMultiline(menu->multilineSplit, menu->multilineEnd);
  menu->Publish(framework_);
}

int AppScript::GetMenuFadeTime() {
  ConfigFileMenu* menu = GetMenuConfig();
  // Until the menu settings are read, the splash's fade time stands in.
  return menu != nullptr ? menu->fadeTime : SplashFadeTime();
}

Image* AppScript::GetMenuBackground() {
  ConfigFileMenu* menu = GetMenuConfig();
  // The picture stays owned by the menu configuration; the caller only borrows it.
  return menu != nullptr ? menu->backgroundImage.get() : nullptr;
}

WString AppScript::GetMenuMusicName() {
  ConfigFileMenu* menu = GetMenuConfig();
  // An empty name and the "0" of a missing value both come back as an empty string, so callers
  // need to test for one case only.
  return menu != nullptr && Names(menu->music) ? menu->music : WString();
}

WString AppScript::GetMenuClickSoundName() {
  ConfigFileMenu* menu = GetMenuConfig();
  return menu != nullptr && Names(menu->volumeSound) ? menu->volumeSound : WString();
}

// Frees the fonts handed to the offer dialog. That dialog has to be deleted first, as
// ShowUpdaterDialog does, because it was given plain pointers to them.
void AppScript::DeleteMenuParts() {
  for (configresources::FontPtr& font : updateFonts_) font.reset();
}

// --- the menu members -------------------------------------------------------------------------

CastMemberButton* AppScript::GetMenuButton(int id) const {
  // Start button ids count from 1 and the array from 0: id 1 is startButtons_[0].
  if (id >= 1 && id <= kStartButtons) return startButtons_[id - 1];
  switch (id) {
    case kMenuButtonQuit: return quitButton_;
    case kMenuButtonOptions: return optionsButton_;
    case kMenuButtonRules: return rulesButton_;
    case kMenuButtonHostLogo: return hostLogo_;
    case kMenuButtonPlayer: return playerButton_;
    case kMenuButtonUpdate: return updateButton_;
    case kMenuButtonDistLogo: return distLogo_;
    default: return nullptr;
  }
}

CastMemberButton* AppScript::NewMenuButton(const MenuButtonInfo* record, int id,
                                           const WString& name) {
  // A button the settings do not describe has no record. The member then stays null, and users of
  // the member pointers have to check for that.
  if (record == nullptr) return nullptr;
  auto* button = new CastMemberButton(currentCast_, record->image.get(), id, record->position.x,
                                      record->position.y, record->priority);
  button->SetDropShadow(record->shadow.x, record->shadow.y, kShadowBlack, kShadowAlpha);
  button->SetButtonListener(this);
  button->SetAlpha(record->alpha);
  button->UseTransparency(true);
  button->UsePerPixelAccuracy(record->perPixelAccuracy);
  button->SetName(name);
  return button;
}

void AppScript::CreateLogo(bool host) {
  ConfigFileVendor* vendor = framework_ != nullptr ? framework_->GetVendorConfig() : nullptr;
  ConfigFileMenu* menu = GetMenuConfig();
  if (vendor == nullptr || menu == nullptr) return;
  const ConfigFileVendor::Link& link = host ? vendor->hostLink : vendor->distLink;
  const WString section = host ? u"hostlink" : u"distlink";
  // The link's relpos is the key looked up in the menu's [hostlink] or [distlink] section, so the
  // menu settings decide where a logo sits. A key that is not there gives (-1, -1), and no logo is
  // made.
  const FrPoint at = menu->ValueAsPoint(section, link.relpos, FrPoint(-1, -1));
  if (at.x == -1) return;
  auto* logo = new CastMemberButton(currentCast_, link.image,
                                    host ? kMenuButtonHostLogo : kMenuButtonDistLogo, at.x, at.y,
                                    1);
  // A logo without an address is only a picture: it is disabled and reports no clicks to the
  // script.
  if (link.url.empty()) {
    logo->SetEnabled(false);
  } else {
    logo->SetButtonListener(this);
  }
  if (!link.perPixel) logo->SetDropShadow(link.shadow.x, link.shadow.y, kShadowBlack, kShadowAlpha);
  logo->UseTransparency(link.useColorKey);
  logo->SetName(host ? u"host button" : u"dist button");
  logo->UsePerPixelAccuracy(link.perPixelAccuracy);
  (host ? hostLogo_ : distLogo_) = logo;
}

void AppScript::CreateMenuObjects() {
  ConfigFileMenu* menu = GetMenuConfig();
  // An existing quit button tells that the members were made before, so a second call does not lay
  // a second set over the first.
  if (quitButton_ != nullptr || menu == nullptr || currentCast_ == nullptr) return;
  // Bounded by both the settings and the array, so surplus records are ignored. Ids count from 1
  // but names from 0: the first button has id 1 and the name "startButton 0".
  for (int n = 1; n <= static_cast<int>(menu->startButtons.size()) && n <= kStartButtons; ++n)
    startButtons_[n - 1] =
        NewMenuButton(menu->startButtons[n - 1].get(), n, Format(u"startButton %d", n - 1));
  rulesButton_ = NewMenuButton(menu->rulesButton.get(), kMenuButtonRules, u"RulesButton");
  optionsButton_ = NewMenuButton(menu->optionsButton.get(), kMenuButtonOptions, u"OptionsButton");
  quitButton_ = NewMenuButton(menu->quitButton.get(), kMenuButtonQuit, u"QuitButton");
  CreateLogo(true);
  CreateLogo(false);

  if (const MenuButtonInfo* record = menu->updateButton.get()) {
    updateButton_ = new CastMemberButton(currentCast_, record->image.get(), kMenuButtonUpdate,
                                         record->position.x, record->position.y, record->priority);
    updateButton_->SetDropShadow(record->shadow.x, record->shadow.y, kShadowBlack, kShadowAlpha);
    updateButton_->SetButtonListener(this);
    updateButton_->UseTransparency(true);
    updateButton_->UsePerPixelAccuracy(record->perPixelAccuracy);
    updateButton_->SetAlpha(record->alpha);
    updateButton_->SetName(u"UpdateButton");
    // Made hidden. It appears when an optional update is declined, or when a web reply without a
    // known mark arrives while an update offer is still stored.
    updateButton_->Hide();
  }
  playerButton_ = NewMenuButton(menu->playerButton.get(), kMenuButtonPlayer, u"PlayerButton");

  // A current player that the list no longer holds is forgotten.
  ConfigFilePlayers* players = GetPlayers();
  // This runs before the player line is made below, so the line is not built from a name that is
  // gone. The stored id, location and rating go with the name, and Flush follows once all four
  // keys are deleted.
  if (players != nullptr && !players->currentPlayer.empty() &&
      !players->ValueExists(u"players", players->currentPlayer)) {
    players->currentPlayer.clear();
    for (const char16_t* key : {u"curplayer", u"curplayerid", u"curplayerloc", u"curplayerrating"})
      players->DeleteKey(u"info", key);
    players->Flush();
  }

  // Without a welcome font there is no player line. PlayerIsSelected then answers true and
  // SetPlayAsNames does nothing, so the start buttons work without asking for a player.
  if (menu->welcomeFont != nullptr) {
    const WString player = players != nullptr ? players->currentPlayer : WString();
    playerNameLine_ = new CastMemberText(
        currentCast_, menutext::PlayerLine(welcomeText_, player, welcomePlacement_),
        menu->welcomeFont.get(), menu->welcomeColor, menu->welcomeColor, menu->welcomeShadowColor,
        menu->welcomeWidth, menu->welcomePosition.x, menu->welcomePosition.y,
        menu->welcomePriority);
    playerNameLine_->Justify(menu->welcomeJustify, true);
    playerNameLine_->SetDropShadow(menu->welcomeShadow.x, menu->welcomeShadow.y, kShadowBlack,
                                   kShadowAlpha);
    playerNameLine_->SetName(u"PlayerNameCastMember");
  }
  if (framework_ != nullptr) framework_->SetPlayerLocation(WString());
  CreateMenuAnimations(0);

  // The extras: each key of [extras] names a control section.
  const int extraPriority = menu->rulesButton ? menu->rulesButton->priority : 0;
  // The key itself means nothing; its value is the name of the section that describes the control.
  // A section from which no control can be made is skipped.
  for (const WString& key : menu->GetKeysInSection(u"extras")) {
    const WString section = menu->Value(u"extras", key, u"_end_").GetText();
    std::unique_ptr<Control> control(Control::CreateControlFromConfig(menu, section));
    if (!control) continue;
    control->Load(menu, section);
    if (auto* button = dynamic_cast<ControlButton*>(control.get())) {
      // With an imgname the button is made from that image name, otherwise from the picture the
      // control has loaded itself.
      const WString cached = menu->Value(section, u"imgname", WString()).GetText();
      CastMemberButton* member =
          cached.empty()
              ? new CastMemberButton(currentCast_, button->image.get(), button->id,
                                     button->position.x, button->position.y, extraPriority)
              : new CastMemberButton(currentCast_, cached, button->id, button->position.x,
                                     button->position.y, extraPriority);
      member->SetButtonListener(this);
      member->UseTransparency(true);
      member->SetName(u"menu extra button");
      extraButtons_.push_back(member);
    }
    // The control owns the picture that was handed to the button, so it is kept as long as the
    // menu's members. Controls that are not buttons are kept too, though they get no member here.
    extraControls_.push_back(std::move(control));
  }
  menuAnimationsCreated_ = true;
}

// Adds one member for each animation entry, of two kinds: an entry naming a configuration is built
// and started from that file, the others loop the entry's own image with the entry's timing.
void AppScript::CreateMenuAnimations(int variant) {
  ConfigFileMenu* menu = GetMenuConfig();
  if (menu == nullptr || currentCast_ == nullptr) return;
  for (size_t i = 0; i < menu->animations.size(); ++i) {
    const MenuAnimationInfo& entry = *menu->animations[i];
    CastMemberImage* member = nullptr;
    if (Names(entry.config)) {
      member = new CastMemberImage(entry.config, nullptr, nullptr, nullptr);
      // The member was made without a cast, so it joins the menu's cast unless its configuration
      // has already given it one.
      if (member->GetCast() == nullptr) member->SetCast(currentCast_);
      member->StartAnimation(variant, false);
      // A position of (0, 0) counts as not given and leaves the member where its own configuration
      // put it.
      if (entry.position.x != 0 || entry.position.y != 0)
        member->Move(entry.position.x, entry.position.y, false);
    } else {
      member = new CastMemberImage(currentCast_, entry.image.get(), entry.position.x,
                                   entry.position.y, entry.priority);
      member->SetDropShadow(entry.shadow.x, entry.shadow.y, kShadowBlack, kShadowAlpha);
      if (entry.transparency) member->UseTransparency(true);
      // Zero and negative loop counts are all passed on as -1: 3 stays 3, while 0 and -5 both
      // become -1.
      member->Loop(entry.speed, entry.loops <= 0 ? -1 : entry.loops, entry.beginDelay,
                   entry.loopDelay);
    }
    member->SetName(Format(u"anAnimation %d", static_cast<int>(i)));
    // The sparkles and twinkles step on one beat: what they change in a
    // frame is shown by one update.
    member->SetTimeSteps(kMenuAnimationSteps);
    menuAnimations_.push_back(member);
  }
}

// --- the buttons ------------------------------------------------------------------------------

bool AppScript::DeferMenuClick(int id, int n) {
  // While the menu is still being built a click is not carried out but kept for ShowMenuIdle. In
  // any other state the answer is false and the caller handles the click itself.
  if (GetState() != AppStateBuildMenu) return false;
  ButtonClickSound();
  // Only one click is kept: a later one replaces it. An id of 0 means that none is waiting.
  deferredMenuButton_ = id;
  deferredMenuValue_ = n;
  return true;
}

// Handles the clicks of the menu's buttons, and is also called by the script itself, for a
// deferred click and for a saved game from the command line. Ids from 1 to kStartButtons start a
// game of that variant; the others open a dialog or a web page, or quit.
void AppScript::ButtonClicked(int id, int n) {
  if (DeferMenuClick(id, n)) return;
  ButtonClickSound();
  ConfigFileVendor* vendor = framework_ != nullptr ? framework_->GetVendorConfig() : nullptr;
  if (id >= 1 && id <= kStartButtons) {
    // With no player chosen the click is turned into one on the player button, if that dialog can
    // be opened. The variant is stored first, because this path returns before the SetGameVariant
    // below.
    if (!PlayerIsSelected(0) && PlayAsDialogAvailable()) {
      SetGameVariant(id);
      ButtonClicked(kMenuButtonPlayer, n);
      return;
    }
    // A saved game still waiting decides the player; otherwise the names come from the player
    // list. Either way they reach the framework before the state changes to the start of the game.
    const WString saved = framework_ != nullptr ? framework_->GetSaveGameToLaunch() : WString();
    if (saved.empty()) {
      SetPlayAsNames();
    } else {
      SetPlayAsNamesFromSave(saved);
    }
    // True means the hook has taken over the click: neither the variant nor the state is changed
    // here.
    if (HandleOptionalStartButtonBehavior()) return;
    SetGameVariant(id);
    ChangeState(AppStateStartGame);
    return;
  }
  switch (id) {
    case kMenuButtonQuit:
      ChangeState(AppStateQuitRequested);
      break;
    case kMenuButtonOptions:
      ShowOptions();
      break;
    case kMenuButtonRules:
      ShowRules();
      break;
    case kMenuButtonHostLogo:
      if (vendor != nullptr) ShowURL(vendor->hostLink.url);
      break;
    case kMenuButtonPlayer:
      ShowPlayAsDialog(GetGameVariant());
      break;
    case kMenuButtonUpdate:
      // Opens the offer again from the payload kept in the menu configuration, which is why
      // HandleWebReply hands such replies to SetPromo.
      if (ConfigFileMenu* menu = GetMenuConfig()) ShowUpdaterDialog(menu->promoLink);
      break;
    case kMenuButtonDistLogo:
      if (vendor != nullptr) ShowURL(vendor->distLink.url);
      break;
    // The buttons from [extras] bring their own ids. One that matches no case above gets the click
    // sound and nothing more.
    default:
      break;
  }
}

void AppScript::ShowURL(const WString& url) {
  // Trimmed and converted once, so the check below and the browser see exactly the same text.
  const std::string link = wstr::ToUtf8(StringUtils::Trim(url));
  // Links come from the web reply and the distributor's file: only web
  // pages are opened, whatever else they name.
  if (!platform::IsWebLink(link)) {
    // Only the length goes into the log, not the link itself.
    DebugVar2(LogError, u"Not opening a link that is not http or https (%d characters)",
              static_cast<int>(link.size()));
    return;
  }
  if (!platform::SystemProcesses()->OpenLink(link))
    DebugVar2(LogError, u"The browser could not be started for a link");
}

// --- the standard dialogs ---------------------------------------------------------------------

void AppScript::ShowRules() {
  // Without the rules reader nothing opens, and a rules dialog already in the slot stays.
  auto* configuration = dynamic_cast<ConfigFileRulesDialog*>(dialogConfigs_[2].get());
  if (configuration == nullptr) return;
  // One rules dialog at a time: each opening starts at page 1.
  DeleteMember(dialogs_[1]);
  auto* dialog = new RulesDialog(configuration, GetCast(), kDialogRules, nullptr, nullptr);
  dialogs_[1] = dialog;
  dialog->Init(configuration, u"dialog");
  dialog->CastMemberDialogImage::Show(0, 0, -1, -1, false, 0);
  OnDialogOpen(dialog);
}

// --- the web reply ----------------------------------------------------------------------------

void AppScript::HandleWebReply() {
  // Sorts the reply by the mark it contains. The marks are tried in order and the first one found
  // decides, so a reply with both promo* and news* is treated as a promotion.
  if (NoMenu()) return;
  ConfigFileMenu* menu = GetMenuConfig();
  const WString& reply = webReply_;
  if (menu == nullptr) return;
  if (reply.find(u"promo*") != WString::npos) {
    // A promotion equal to the stored one has been offered before and does not open the dialog
    // again.
    if (reply != menu->promoLink) {
      menu->SetPromo(reply);
      ShowUpdaterDialog(reply);
    }
  } else if (reply.find(u"news*") != WString::npos) {
    menu->SetNews(menutext::NewsText(reply));
  } else if (reply.find(u"oof*") != WString::npos) {
    // Shown without being stored, unlike the ood* reply below, so the update button does not bring
    // this offer back.
    ShowUpdaterDialog(reply);
  } else if (reply.find(u"ood*") != WString::npos) {
    menu->SetPromo(reply);
    // Reached when the reply has none of the marks. If the stored offer is an ood* one, the update
    // button is shown and blinks as a reminder, instead of the dialog opening again.
    ShowUpdaterDialog(reply);
  } else if (menu->promoLink.find(u"ood*") != WString::npos && updateButton_ != nullptr) {
    updateButton_->Show();
    updateButton_->Blink(25);
  }
}

CastMemberDialogResizable* AppScript::NewMenuDialog(int id, const WString& section,
                                                    const WString& name) {
  // Returns null when there is no menu configuration, since both the dialog and its section come
  // from it. The caller keeps the result in a slot of dialogs_, from where it is deleted later.
  ConfigFileMenu* menu = GetMenuConfig();
  if (menu == nullptr) return nullptr;
  auto* dialog = new CastMemberDialogResizable(menu, GetCast(), id, nullptr, this);
  dialog->SetName(name);
  dialog->Init(menu, section);
  return dialog;
}

// Parses the payload, lets HandleUpdate take an update offer first, and otherwise opens the dialog
// for it. The link and the required mark are kept in members because the answer arrives later, in
// DialogButtonClicked.
void AppScript::ShowUpdaterDialog(const WString& payload) {
  updateRequired_ = false;
  const menutext::Offer offer = menutext::ParseOffer(payload);
  updateRequired_ = offer.required;
  ConfigFileMenu* menu = GetMenuConfig();
  int id = kDialogPromotion;
  WString text = offer.text;
  updateLink_ = offer.link;
  if (offer.update) {
    // True means the offer was dealt with there, and no dialog is opened.
    if (HandleUpdate(offer.required, offer.link, offer.text)) return;
    // A text of fewer than 5 characters counts as no text: "new" has 3 and is replaced by the
    // wording from the menu settings, which differs for required and optional updates.
    if (text.size() < 5 && menu != nullptr)
      text = offer.required ? menu->newerVersionRequiredText : menu->newerVersionText;
    id = kDialogUpdate;
  }
  // Checked only here, so HandleUpdate gets an update offer even when there is no menu to show a
  // dialog with.
  if (menu == nullptr) return;
  if (Cast* cast = GetCast()) cast->ForceDialogsDispose(false);
  DeleteMember(dialogs_[kUpdateSlot]);
  // The fonts of the last offer go with its dialog, before new ones are made.
  DeleteMenuParts();
  CastMemberDialogResizable* dialog = NewMenuDialog(
      id, offer.required ? u"updaterequireddialog" : u"updatedialog", u"updateDialog");
  dialogs_[kUpdateSlot] = dialog;
  // Both fonts are read from the same section but are separate objects, each owned by its own
  // place in updateFonts_.
  updateFonts_[0].reset(configresources::GetFont(*menu, u"update"));
  updateFonts_[1].reset(configresources::GetFont(*menu, u"update"));
  const Color color = menu->ValueAsColor(u"update", u"textcolor", Color(0, 0, 0, 255));
  const FrPoint shadow = menu->ValueAsPoint(u"update", u"textshadow", FrPoint(0, 0));
  // The dialog gets plain pointers to the fonts, so updateFonts_ must not be reset while it is
  // open.
  dialog->SetHTMLText(text, WString(), color, shadow, updateFonts_[0].get(), updateFonts_[1].get());
  dialog->CastMemberDialogImage::Show(0, 0, -1, -1, false, 0);
  OnDialogOpen(dialog);
}

void AppScript::DialogButtonClicked(int dialog, int item, int /*n*/) {
  DialogButtonClickSound();
  // Items 1 and 5 both accept an offer, and every other item declines it. The connection problem
  // dialog below does not use this and takes item 1 alone as a retry.
  const bool yes = item == 1 || item == 5;
  switch (dialog) {
    case kDialogUpdate:
      if (yes && !platform::IsWebLink(wstr::ToUtf8(updateLink_))) {
        // The link comes from the web reply: the updater gets nothing else
        // than a web page's address.
        DebugVar2(LogError,
                  u"Not starting the update: its link is no http or https link of at most "
                  u"%d characters (%d characters)",
                  static_cast<int>(platform::kMaxWebLinkLength),
                  static_cast<int>(updateLink_.size()));
      } else if (yes) {
        WString version = Debug::GetProductVersion();
        // The dots are taken out of the version for the file name: version 1.2.3 gives
        // "updater123.ini", which is added to the link as it stands.
        version.erase(std::remove(version.begin(), version.end(), u'.'), version.end());
        const WString address = updateLink_ + u"updater" + version + u".ini";
        if (Debug::FileExists(AutoUpdater::UpdaterFile())) {
          // The application ends whether or not the updater takes over: quit is set before the
          // attempt, and if that returns false the page is opened in the browser instead.
          Application::quit = true;
          Application::quitCode = 0;
          if (!AutoUpdater::HandleUpdateNew(address)) ShowURL(updateLink_);
        } else {
          // With no updater file present the page opens in the browser and the application keeps
          // running.
          ShowURL(updateLink_);
        }
      } else if (updateRequired_) {
        // Declining a required update leaves nothing to go on with, so the application quits.
        ChangeState(AppStateQuitRequested);
      } else if (updateButton_ != nullptr) {
        // Declining an optional update brings up the button, so the player can return to the offer
        // later.
        updateButton_->Show();
      }
      break;
    case kDialogPromotion:
      if (yes) ShowURL(updateLink_);
      break;
    case kDialogConnecting:
      // Whatever item is clicked while connecting gives up the attempt and quits.
      ChangeState(AppStateQuitRequested);
      break;
    case kDialogConnectionProblem:
      if (item == 1) {
        // The new web request is made before the state changes, so the connect state starts with a
        // fresh one.
        if (framework_ != nullptr) framework_->CreateNewWebUpdater(0, WString(), WString());
        ChangeState(AppStateConnect, 100);
      } else {
        ChangeState(AppStateQuitRequested);
      }
      break;
    default:
      break;
  }
}

// --- the connection dialogs of state 7 ---------------------------------------------------------

void AppScript::ShowConnectingDialog() {
  // A reference to the slot, so the dialog made below is stored by the assignment. While the
  // dialog is visible further calls do nothing; one that exists but is hidden is shown again
  // instead of made anew.
  CastMember*& slot = dialogs_[kConnectingSlot];
  if (slot != nullptr && slot->IsVisible()) return;
  if (Cast* cast = GetCast()) cast->ForceDialogsDispose(false);
  if (slot == nullptr) slot = NewMenuDialog(kDialogConnecting, u"connectdialog", u"connectDialog");
  // Null also when the slot is still empty because NewMenuDialog had no menu configuration.
  auto* dialog = dynamic_cast<CastMemberDialogResizable*>(slot);
  if (dialog == nullptr) return;
  dialog->AllowDragging(false);
  dialog->CastMemberDialogImage::Show(0, 0, -1, -1, false, 0);
  OnDialogOpen(dialog);
}

void AppScript::ShowConnectionProblemDialog() {
  CastMemberDialogResizable* dialog =
      NewMenuDialog(kDialogConnectionProblem, u"connectproblemdialog", u"connectProblemDialog");
  dialogs_[kProblemSlot] = dialog;
  if (dialog == nullptr) return;
  dialog->AllowDragging(false);
  dialog->CastMemberDialogImage::Show(0, 0, -1, -1, false, 0);
  // The player has to be able to answer this dialog, so the cursor is shown and input is switched
  // on.
  if (framework_ != nullptr) framework_->ShowCursor();
  if (AnimationManager* manager = Manager()) manager->SetMasterInput(true);
  OnDialogOpen(dialog);
}

void AppScript::DeleteConnectDialogs() {
  DeleteMember(dialogs_[kConnectingSlot]);
  DeleteMember(dialogs_[kProblemSlot]);
}

// --- state 11: news and the saved game ----------------------------------------------------------

void AppScript::ShowMenuIdle() {
  // The order matters: the news is laid out first, then a saved game may start, and a click kept
  // while the menu was being built comes last.
  ShowNewsLines();
  StartSavedGameFromCommandLine();
  // Taken out and cleared before it is replayed, so it is carried out at most once. If a saved
  // game has changed the state by now, the click is dropped.
  const int id = deferredMenuButton_;
  deferredMenuButton_ = 0;
  // A saved game that started from the command line goes first.
  if (id != 0 && GetState() == AppStateMenuIdle) ButtonClicked(id, deferredMenuValue_);
}

void AppScript::ShowNewsLines() {
  // The lines of an earlier visit go before the news is laid out again.
  for (CastMemberText* line : newsLines_) {
    // newsLines_ holds a derived pointer type, so each line is passed through a CastMember
    // pointer. The list keeps the old pointers until clear() below and must not be used in
    // between.
    CastMember* member = line;
    DeleteMember(member);
  }
  newsLines_.clear();
  ConfigFileMenu* menu = GetMenuConfig();
  // News needs a text, a font and a cast. When one is missing, the old lines are already gone and
  // none take their place.
  if (menu == nullptr || menu->newsText.empty() || menu->newsFont == nullptr ||
      currentCast_ == nullptr)
    return;
  std::vector<WString> lines;
  StringUtils::WordWrap(menu->newsText, lines, menu->newsLineLength, menu->newsFont.get());
  int y = menu->newsPosition.y;
  for (size_t i = 0; i < lines.size(); ++i) {
    auto* line = new CastMemberText(currentCast_, lines[i], menu->newsFont.get(), menu->newsColor,
                                    menu->newsColor, menu->newsShadowColor, menu->newsWidth,
                                    menu->newsPosition.x, y, menu->newsPriority);
    line->Justify(menu->newsJustify, true);
    line->SetDropShadow(menu->newsShadow.x, menu->newsShadow.y, kShadowBlack, kShadowAlpha);
    line->SetName(Format(u"newsCastMember %d", static_cast<int>(i)));
    y += line->GetH();
    newsLines_.push_back(line);
  }
}

void AppScript::StartSavedGameFromCommandLine() {
  if (framework_ == nullptr) return;
  const WString saved = framework_->GetSaveGameToLaunch();
  // The player must be in the list before the game can start; SetPlayAsNamesFromSave makes that
  // player current and also fills savedGameTag, which is read next.
  if (saved.empty() || !SetPlayAsNamesFromSave(saved)) return;
  ConfigFilePlayers* players = GetPlayers();
  const int mode = DetermineModeToEnterOnSaveGame(players != nullptr ? players->savedGameTag
                                                                     : WString());
  // The mode is a start button's id: mode 2 acts like a click on start button 2. Zero or less
  // starts nothing.
  if (mode > 0) ButtonClicked(mode, 1);
  // Cleared only after the click, because ButtonClicked asks for the path again to take the player
  // from it. Clearing it earlier would send the click down the path without a saved game.
  framework_->SetSaveGameToLaunch(WString());
}

// --- the player ---------------------------------------------------------------------------------

void AppScript::SetPlayAsNames() {
  // The line's text is not used here, but without a player line no names are passed on.
  if (playerNameLine_ == nullptr || framework_ == nullptr) return;
  ConfigFilePlayers* players = GetPlayers();
  const WString player = players != nullptr ? players->currentPlayer : WString();
  // From the player list, never from the shown line: with the player before
  // the welcome text a cut of the line would name someone else.
  framework_->SetPlayerNames(player.empty() ? WString() : player + u".plr",
                             player.empty() ? WString() : u" " + player, player);
}

// Makes the player named in the saved game's path the current one. True only if that player is in
// the list; the caller then goes on to start the game.
bool AppScript::SetPlayAsNamesFromSave(const WString& path) {
  if (path.empty()) return false;
  const menutext::SavedGameName named = menutext::ParseSavedGamePath(path);
  ConfigFilePlayers* players = GetPlayers();
  if (players == nullptr) return false;
  // Cleared before the checks, so a path that cannot be parsed does not leave the tag of an
  // earlier one behind.
  players->savedGameTag.clear();
  if (!named.valid) {
    DebugVar2(LogError, u"The saved game named on the command line has no player name");
    return false;
  }
  players->savedGameTag = named.tag;
  // From here on the name ContainsPlayer returns is used, not the one from the path. Empty means
  // no such player: the current player's names are passed on instead and the answer is false.
  const WString found = players->ContainsPlayer(named.name);
  if (found.empty()) {
    SetPlayAsNames();
    return false;
  }
  // Must come before SetPlayAsNames, which takes the name from the player list's current player.
  players->SetCurrentPlayer(found);
  SetPlayAsNames();
  if (playerNameLine_ != nullptr)
    playerNameLine_->SetText(menutext::PlayerLine(welcomeText_, found, welcomePlacement_));
  return true;
}

WString AppScript::GetPlayerLineText() {
  return playerNameLine_ != nullptr ? playerNameLine_->GetText() : WString();
}

// Changes only what the line shows. The list's current player stays as it is, unlike in
// PlayAsDialogClosed.
void AppScript::SetPlayerLineText(const WString& name) {
  if (playerNameLine_ != nullptr)
    playerNameLine_->SetText(menutext::PlayerLine(welcomeText_, name, welcomePlacement_));
}

bool AppScript::PlayerIsSelected(int /*unused*/) {
  // A menu without a player line has nobody to choose, so it counts as chosen and the play-as
  // dialog does not get in the way of a start button.
  if (playerNameLine_ == nullptr) return true;
  const WString text = playerNameLine_->GetText();
  // Judged by the shown text: an empty line, or one with the welcome text alone, means no player.
  return !text.empty() && text != welcomeText_;
}

bool AppScript::PlayAsDialogClosed(bool ok, const WString& name) {
  // When the dialog was cancelled, or when there is no player line, both the line and the current
  // player stay as they were. The answer is true in either case.
  if (playerNameLine_ != nullptr && ok) {
    playerNameLine_->SetText(menutext::PlayerLine(welcomeText_, name, welcomePlacement_));
    if (ConfigFilePlayers* players = GetPlayers()) players->SetCurrentPlayer(name);
  }
  return true;
}

void AppScript::UpdatePlayerRating(int rating) {
  // Without ratings in use or without the line to show them, the rating is neither shown nor
  // stored.
  if (!ratingsInUse_ || ratingLine_ == nullptr) return;
  if (framework_ != nullptr) {
    framework_->SetPlayerRating(rating);
    // The line shows the title and then the number: a rating of 1500 titled "Expert" reads "Expert
    // 1500".
    ratingLine_->SetText(Format(u"%s %d", framework_->GetPlayerTitle(rating, 0), rating));
  }
  // Does not depend on the framework: the rating is added for the current player even when the
  // line above could not be updated.
  if (ConfigFilePlayers* players = GetPlayers()) players->AddRating(players->currentPlayer, rating);
}
