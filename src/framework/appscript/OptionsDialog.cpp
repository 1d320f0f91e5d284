// The options dialog, the high-detail information dialog and its layout reader.
#include "framework/appscript/OptionsDialog.h"

#include <algorithm>

#include "framework/appscript/AppScript.h"
#include "framework/appscript/AppScriptFrameworkServices.h"
#include "framework/appscript/DialogLayoutValues.h"
#include "framework/appscript/TellAFriendDialog.h"
#include "framework/cast/AnimationManager.h"
#include "framework/core/ConfigFileGame.h"
#include "framework/core/Debug.h"
#include "framework/dialogs/DialogItem.h"
#include "framework/media/Channel.h"
#include "framework/media/Image.h"
#include "framework/media/Music.h"
#include "framework/media/Sound.h"

namespace {

constexpr const char16_t* kSelectSound = u"AU_DIALOG_SELECT";
// The settings keep volumes from 0 to this value. Both conversions below clamp to it, so a wrong
// number in the file cannot push a slider or the mixer out of range.
constexpr int kMaxVolume = 127;

int Number(ConfigFile& file, const WString& section, const WString& key, int def) {
  return static_cast<int>(file.Value(section, key, def).ToDouble());
}
using dialoglayout::Required;

// A slider section names its track picture by "leftimagename" or "leftimage".
bool HasTrack(ConfigFile& file, const WString& section) {
  // This checks only that a name is written, not that the picture exists. A name that leads
  // nowhere passes here, and the slider's own Load then decides whether the slider is added.
  return !file.Value(section, u"leftimagename", u"").GetText().empty() ||
         !file.Value(section, u"leftimage", u"").GetText().empty();
}

void PlaySelect() { Sound::Play(kSelectSound, nullptr, -1, 1); }

}  // namespace

namespace optionsvolume {

// Adding 50 before the division by 100 rounds to the nearest step instead of down: 50 % gives
// (6350 + 50) / 100 = 64, and 100 % gives 12750 / 100 = 127. Percentages outside 0..100 are
// clamped first.
int SliderToVolume(int percent) {
  const int p = std::clamp(percent, 0, 100);
  return (p * kMaxVolume + 50) / 100;
}

// Half of 127 is added for the same rounding: volume 64 gives (6400 + 63) / 127 = 50, which is the
// percentage that SliderToVolume turned into 64. Changing the rounding of one function alone would
// make sliders drift each time the dialog opens.
int VolumeToSlider(int volume) {
  const int v = std::clamp(volume, 0, kMaxVolume);
  return (v * 100 + kMaxVolume / 2) / kMaxVolume;
}

}  // namespace optionsvolume

// --- the high-detail dialog ---------------------------------------------------------------------

ConfigFileHighDetailDialog::ConfigFileHighDetailDialog(const WString& fileName, ConfigFile* parent,
                                                       bool threaded)
    : ConfigFile(fileName, parent, Options().Yield(threaded)),
      bodyText(std::make_unique<ControlTextBox>()),
      okButton(std::make_unique<ControlButton>()) {
  // A control that fails to load is logged and kept. The object itself still exists, so
  // HighDetailDialog can use both pointers without testing them.
  if (!bodyText->Load(this, u"bodytext")) DebugVar2(LogInfo, u"The high-detail layout has no text");
  if (!okButton->Load(this, u"okbutton")) DebugVar2(LogInfo, u"The high-detail layout has no OK");
}

ConfigFileHighDetailDialog::~ConfigFileHighDetailDialog() = default;

HighDetailDialog::HighDetailDialog(ConfigFileHighDetailDialog* configuration, Cast* cast, int id,
                                   DialogAttributes* attributes, DialogListener* listener)
    : CastMemberDialogResizable(configuration, cast, id, attributes, listener),
      configuration_(configuration) {
  SetName(u"HighDetailDialog");
  // Without a reader there is nothing to borrow, so the dialog stays without text and button.
  if (configuration == nullptr) return;
  // The reader's controls are borrowed: the next dialog adds them again.
  AddSharedControl(configuration->bodyText.get());
  configuration->bodyText->AddTo(this);
  configuration->bodyText->combine = true;
  AddSharedControl(configuration->okButton.get());
  // Item number 1 and the closing value 1 make this the accepting OK.
  configuration->okButton->AddTo(this, 1, 1);
}

HighDetailDialog::~HighDetailDialog() = default;

// --- the options dialog: building -----------------------------------------------------------------

OptionsDialog::OptionsDialog(AppScriptFrameworkServices* framework, AppScript* script,
                             ConfigFileGame* game, ConfigFile* options,
                             ConfigFileHighDetailDialog* highDetail, ConfigFile* tellAFriend,
                             Cast* cast, int id, DialogAttributes* attributes,
                             DialogListener* listener)
    : CastMemberDialogResizable(options, cast, id, attributes, listener),
      framework_(framework),
      script_(script),
      game_(game),
      options_(options),
      highDetailConfig_(highDetail),
      tellAFriendConfig_(tellAFriend) {
  SetName(u"OptionsDialog");
  // The snapshot has to be taken before the player can change a setting, since Esc returns to
  // exactly this state. It is taken ahead of the test for a missing layout, so savedKeys_ and the
  // saved fields match the game even then.
  RememberSettings();
  if (options == nullptr) return;
  ConfigFile& cfg = *options;
  fullScreenBox_.Load(options, u"fullscreen");
  okButton_.Load(options, u"okbutton");
  // The flag is kept because it is needed twice: here to load the button, and further down to add
  // it. Both places must test the same flag, or a button that was never loaded would be added.
  // High detail works the same way.
  useTellAFriend_ = Required(cfg, u"tellafriend", u"use");
  if (useTellAFriend_ != 0) tellAFriendButton_.Load(options, u"tellafriendbutton");
  useHighDetail_ = Required(cfg, u"highdetail", u"use");
  if (useHighDetail_ != 0) {
    highDetailBox_.Load(options, u"highdetail");
    moreInfoButton_.Load(options, u"moreinfo");
  }
  // OK is added before the key items are set, because GetItem has an item to return only once the
  // button is in the dialog.
  okButton_.AddTo(this, kItemOk, 1);
  // OK is the only way out: unless the file names other keys, Enter and Esc
  // press it (Esc first puts the settings back).
  if (GetEnterKeyItem() == nullptr) SetEnterKeyItem(okButton_.GetItem());
  if (GetEscKeyItem() == nullptr) SetEscKeyItem(okButton_.GetItem());

  // Without game settings both sliders start from volume 64, which shows as 50 %.
  const int soundsPercent = optionsvolume::VolumeToSlider(game_ != nullptr ? game_->soundsvol : 64);
  const int musicPercent = optionsvolume::VolumeToSlider(game_ != nullptr ? game_->musicvol : 64);
  // A sound slider needs both a named track and a successful load. If either is lacking,
  // soundsItem_ stays null, and the preview code treats a null item as nothing to do. The music
  // slider follows the same rule.
  if (HasTrack(cfg, u"soundsslider") && soundsSlider_.Load(options, u"soundsslider")) {
    soundsSlider_.AddTo(this, kItemSounds, soundsPercent);
    soundsItem_ = soundsSlider_.GetItem();
  }
  // This is read whether or not the slider was built, and only the value 1 turns it on. It makes
  // the sounds slider set the music volume too, and it silences the click preview.
  soundsControlsMusic_ = Number(cfg, u"soundsslider", u"soundcontrolsmusic", 0) == 1;
  if (HasTrack(cfg, u"musicslider") && musicSlider_.Load(options, u"musicslider")) {
    musicSlider_.AddTo(this, kItemMusic, musicPercent);
    musicItem_ = musicSlider_.GetItem();
  }

  // The labels are painted into the box once it is built.
  const std::pair<ControlLabel*, const char16_t*> labels[] = {
      {&optionsLabel_, u"optionslabel"}, {&musicLabel_, u"musiclabel"},
      {&soundsLabel_, u"soundslabel"}};
  for (const auto& [label, section] : labels) {
    // A label whose section does not load is skipped, and the others are still added.
    if (!label->Load(options, section)) continue;
    // The labels are members of this dialog, so they are added as shared controls, just as the
    // high-detail dialog does with controls it must not delete.
    AddSharedControl(label);
    label->AddTo(this);
    label->combine = true;
  }

  if (useHighDetail_ != 0) {
    // The last argument is the place where the full-screen box passes its "immediateaction"
    // setting. High detail has no such key and always passes true.
    highDetailBox_.AddTo(this, kItemHighDetail, game_ != nullptr && game_->highdetail, true);
    // More info is left out when its section brought no picture, even though high detail itself is
    // in use.
    if (moreInfoButton_.image != nullptr) moreInfoButton_.AddTo(this, kItemMoreInfo, 0);
  }
  if (useTellAFriend_ != 0) tellAFriendButton_.AddTo(this, kItemTellAFriend, 0);

  bool fullScreen = game_ != nullptr && game_->fullscreen;
  // By default the box shows how the screen really is, which can differ from the stored setting.
  // Any value other than 1, or a missing manager, leaves the stored setting in the box.
  if (Number(cfg, u"fullscreen", u"reflectreality", 1) == 1) {
    AnimationManager* manager = framework_ != nullptr ? framework_->GetMainManager() : nullptr;
    if (manager != nullptr) fullScreen = manager->IsFullScreen();
  }
  fullScreenBox_.AddTo(this, kItemFullScreen, fullScreen,
                       Number(cfg, u"fullscreen", u"immediateaction", 1) == 1);
  // -1 means that the player has not touched the box. DialogItemSet replaces it with the earlier
  // state, 0 or 1, at the first change, and EscKeyPressed restores only what is no longer -1.
  savedFullScreen_ = savedHighDetail_ = -1;
}

// Closing down ends previews and frees the confirmation, but it neither saves nor restores
// settings. That is decided earlier, by OK or by Esc.
OptionsDialog::~OptionsDialog() {
  // A test sound or a preview never outlives the dialog that started it.
  if (testChannel_ != nullptr) {
    testChannel_->Stop();
    testChannel_ = nullptr;
  }
  // Only music that this dialog started is faded out. Music that was already playing when the
  // slider was dragged never sets the flag and plays on.
  if (previewMusic_) {
    previewMusic_ = false;
    Music::FadeOut(1000);
  }
  // It reports to this dialog: it goes with it.
  TellAFriendDialog::ReleaseConfirmation(&confirmation_);
  // The items go before the controls whose pictures they show.
  Clear();
}


bool OptionsDialog::Init(ConfigFile* file, const WString& section) {
  // The base class runs first because the version line is an item of the layout section it builds.
  // A layout without that item simply shows no version.
  const bool built = CastMemberDialogResizable::Init(file, section);
  if (DialogItem* version = GetItemByID(kItemVersion))
    version->SetText(u"ver " + Debug::GetProductVersion());
  return built;
}

void OptionsDialog::DoState(int state) {
  // The base class sees each state first, so this dialog's own state is an addition to its
  // handling and not a replacement.
  CastMemberDialogResizable::DoState(state);
  // 800 ms after a valid send: the confirmation replaces any earlier one.
  // It reports to this dialog, which deletes it when it goes.
  if (state == OptionsStateConfirmSend) {
    TellAFriendDialog::ReleaseConfirmation(&confirmation_);
    DialogListener* self = this;
    auto* config = dynamic_cast<ConfigFileTellAFriendDialog*>(tellAFriendConfig_);
    // sent_ was stored by SendTellAFriend before the delay began, and it picks the section with
    // the matching text here.
    TellAFriendDialog::ShowConfirmation(config, GetCast(), self, &confirmation_,
                                        TellAFriendDialog::ConfirmationSection(config, sent_));
  }
}

// --- the settings as the dialog found them -------------------------------------------------------

void OptionsDialog::RememberSettings() {
  // The list is emptied first because this also runs after OK, when the accepted values become the
  // new starting point.
  savedKeys_.clear();
  if (game_ == nullptr) return;
  // These names and the fields copied below belong together. A further setting that the dialog can
  // change has to be added here, among the saved fields and in RestoreSettings, or Esc would leave
  // it changed.
  for (const char16_t* key : {u"fullscreen", u"highdetail", u"checkcpu", u"soundsvol", u"musicvol"}) {
    SavedKey saved;
    saved.key = key;
    // A missing key is remembered as missing, not as an empty text, so that RestoreSettings can
    // delete it again instead of leaving an empty entry behind.
    saved.existed = game_->ValueExists(u"game", key);
    if (saved.existed) saved.text = game_->Value(u"game", key, WString()).GetText();
    savedKeys_.push_back(saved);
  }
  savedFields_[0] = game_->fullscreen;
  savedFields_[1] = game_->highdetail;
  savedFields_[2] = game_->checkcpu;
  savedVolumes_[0] = game_->soundsvol;
  savedVolumes_[1] = game_->musicvol;
}

void OptionsDialog::RestoreSettings() {
  if (game_ == nullptr) return;
  for (const SavedKey& saved : savedKeys_) {
    if (saved.existed) {
      // The old text goes back as it was read, so a value keeps its original spelling.
      game_->Write(u"game", saved.key, saved.text);
    } else {
      game_->DeleteKey(u"game", saved.key);
    }
  }
  // The fields are assigned directly because the game holds each setting twice, as text under its
  // key and as a field. Restoring one without the other would leave the two in disagreement.
  game_->fullscreen = savedFields_[0];
  game_->highdetail = savedFields_[1];
  game_->checkcpu = savedFields_[2];
  game_->soundsvol = savedVolumes_[0];
  game_->musicvol = savedVolumes_[1];
}

// --- reports --------------------------------------------------------------------------------------

bool OptionsDialog::ProcessDialogClosing(DialogItem* item, int button) {
  // While the base class gathers the values, DialogItemSet returns at once. Without the flag those
  // repeated reports would play the select sound and set changed_ although the player changed
  // nothing.
  gathering_ = true;
  const bool close = CastMemberDialogResizable::ProcessDialogClosing(item, button);
  gathering_ = false;
  return close;
}

void OptionsDialog::DialogItemSet(int dialog, int item, int value, bool state) {
  // Reports that come before the dialog is shown, during the gathering or from a child dialog are
  // ignored, so only the player's own actions count as changes.
  if (!IsShown() || gathering_ || dialog != GetID()) return;
  switch (item) {
    case kItemFullScreen:
      if (manager_ == nullptr) break;
      // The report carries the new state, so the opposite is the earlier one: ticking the box
      // stores 0. Only the first change stores anything, so ticking, unticking and ticking again
      // still leads Esc back to 0.
      if (savedFullScreen_ == -1) savedFullScreen_ = state ? 0 : 1;
      PlaySelect();
      changed_ = true;
      // Only the setting changes here. The screen itself is switched when OK reaches
      // script_->SetFullScreen.
      if (game_ != nullptr) game_->SetFullScreen(state, false);
      break;
    case kItemHighDetail:
      if (savedHighDetail_ == -1) savedHighDetail_ = state ? 0 : 1;
      if (framework_ != nullptr) framework_->SetHighDetail(state);
      PlaySelect();
      changed_ = true;
      if (game_ != nullptr) game_->SetHighDetail(state, false);
      break;
    case kItemSounds: {
      // The slider reports percent and the settings keep 0..127: 75 % becomes (9525 + 50) / 100 =
      // 95.
      const int volume = optionsvolume::SliderToVolume(value);
      changed_ = true;
      if (game_ != nullptr) game_->SetSoundsVolume(volume, false);
      if (framework_ != nullptr) framework_->SetVolumeSounds(volume);
      // With one slider for both, the same converted volume goes to the music setting and to the
      // music that plays.
      if (soundsControlsMusic_) {
        if (game_ != nullptr) game_->SetMusicVolume(volume, false);
        if (framework_ != nullptr) framework_->SetVolumeMusic(volume);
      }
      break;
    }
    case kItemMusic: {
      const int volume = optionsvolume::SliderToVolume(value);
      if (framework_ != nullptr) framework_->SetVolumeMusic(volume);
      changed_ = true;
      if (game_ != nullptr) game_->SetMusicVolume(volume, false);
      break;
    }
    default:
      break;
  }
}

void OptionsDialog::DialogButtonClicked(int dialog, int item, int /*n*/) {
  PlaySelect();
  // SliderStop acts on pressedItem_, so that is pointed at each slider in turn to end either
  // preview, and is then put back. A slider that was not built is null and is passed over. This
  // comes before the test of the dialog number, so a click in a child dialog ends the previews
  // too.
  DialogItem* pressed = pressedItem_;
  for (DialogItem* slider : {soundsItem_, musicItem_}) {
    pressedItem_ = slider;
    SliderStop();
  }
  pressedItem_ = pressed;
  if (dialog == GetID()) {
    switch (item) {
      case kItemOk:
        // Without a change nothing is written and the screen is left as it is.
        if (!changed_) break;
        changed_ = false;
        if (game_ != nullptr) {
          // The settings are written before the screen is switched, and the switch follows the
          // setting just written.
          game_->Flush();
          if (script_ != nullptr) script_->SetFullScreen(game_->fullscreen);
        }
        // What OK kept is the new state: nothing is put back any more.
        savedFullScreen_ = savedHighDetail_ = -1;
        RememberSettings();
        break;
      case kItemMoreInfo:
        OpenHighDetailDialog();
        break;
      case kItemTellAFriend:
        OpenTellAFriendDialog();
        break;
      default:
        break;
    }
  } else if (dialog == kDialogTellAFriend && item == 1) {
    SendTellAFriend();
  }
}

bool OptionsDialog::EscKeyPressed() {
  // This is cleared first because Esc may press OK in the end: the OK case then finds nothing
  // changed and writes no file.
  changed_ = false;
  // -1 has to be tested for before the value is used as a flag, since -1 would otherwise count as
  // true.
  if (savedFullScreen_ != -1 && game_ != nullptr) game_->SetFullScreen(savedFullScreen_ != 0, false);
  if (savedHighDetail_ != -1) {
    if (framework_ != nullptr) framework_->SetHighDetail(savedHighDetail_ != 0);
    if (game_ != nullptr) game_->SetHighDetail(savedHighDetail_ != 0, false);
  }
  savedFullScreen_ = savedHighDetail_ = -1;
  // The settings in memory go back to what the dialog found (the check
  // for detail included), so the file written at the program's end holds
  // nothing of the dialog; what plays follows them, as the sliders will
  // show them when the dialog opens again.
  RestoreSettings();
  if (framework_ != nullptr && game_ != nullptr) {
    // These calls come after RestoreSettings, so they use the volumes that the dialog found and
    // not the ones last dragged.
    framework_->SetVolumeSounds(game_->soundsvol);
    framework_->SetVolumeMusic(game_->musicvol);
  }
  // The base class gets the key last, when settings and volumes are already back, because its
  // handling may close the dialog.
  return CastMemberDialogResizable::EscKeyPressed();
}

// --- the sliders' previews ----------------------------------------------------------------------

void OptionsDialog::SliderStart() {
  if (pressedItem_ == nullptr) return;
  if (pressedItem_ == musicItem_) {
    Music* music = script_ != nullptr ? script_->GetMenuMusic() : nullptr;
    // The preview starts only in silence, and the flag records that this dialog started it, so
    // SliderStop knows whether it has something to fade out.
    if (!Music::IsPlaying() && music != nullptr) {
      previewMusic_ = true;
      Music::FadeIn(music, 500, -1, 0.0);
    }
  } else if (pressedItem_ == soundsItem_ && !soundsControlsMusic_) {
    Sound* click = script_ != nullptr ? script_->GetMenuClickSound() : nullptr;
    Channel* channel = Channel::GetChannel(-1);
    // A missing click sound or a channel with a negative number means that no test can play.
    // testChannel_ is then left alone and SliderStop has nothing to stop.
    if (click == nullptr || channel == nullptr || channel->GetChannelNum() < 0) return;
    testChannel_ = channel;
    testChannel_->Play(click, 99, -1, nullptr, WString(), -1, 1);
  }
}

// Calling this more than once does no harm, since each preview's marker is cleared when it ends.
// DialogButtonClicked depends on that, because it calls this for both sliders at each click.
void OptionsDialog::SliderStop() {
  if (pressedItem_ == nullptr) return;
  if (pressedItem_ == musicItem_) {
    if (previewMusic_) {
      previewMusic_ = false;
      Music::FadeOut(1000);
    }
  } else if (pressedItem_ == soundsItem_) {
    if (testChannel_ != nullptr) {
      testChannel_->Stop();
      testChannel_ = nullptr;
    }
  }
}

// --- the dialogs it opens -----------------------------------------------------------------------

void OptionsDialog::OpenHighDetailDialog() {
  if (script_ == nullptr || highDetailConfig_ == nullptr) return;
  // The slot is emptied before the new dialog is built, because an earlier one uses the same text
  // box and button from the reader.
  script_->SetChildDialog(AppScript::kChildHighDetail, nullptr);
  DialogListener* self = this;
  auto* dialog = new HighDetailDialog(highDetailConfig_, GetCast(), kDialogHighDetail, nullptr, self);
  script_->SetChildDialog(AppScript::kChildHighDetail, dialog);
  dialog->SetListener(self);
  dialog->Init(highDetailConfig_, u"dialog");
  Control* background = dialog->GetBackgroundControl();
  // Without a background control the position (-1, -1) is handed to Show.
  const FrPoint at = background != nullptr ? background->position : FrPoint(-1, -1);
  // Naming the class calls its Show directly, past any override further down.
  dialog->CastMemberDialogImage::Show(0, 0, at.x, at.y, true, 200);
}

void OptionsDialog::OpenTellAFriendDialog() {
  // The layout is held as a plain ConfigFile, so the cast checks its kind. With a reader of
  // another kind no dialog opens.
  auto* config = dynamic_cast<ConfigFileTellAFriendDialog*>(tellAFriendConfig_);
  if (script_ == nullptr || config == nullptr) return;
  script_->SetChildDialog(AppScript::kChildTellAFriend, nullptr);
  DialogListener* self = this;
  auto* dialog = new TellAFriendDialog(config, GetCast(), kDialogTellAFriend, self);
  script_->SetChildDialog(AppScript::kChildTellAFriend, dialog);
  dialog->SetListener(self);
  dialog->Init(config, u"dialog");
  Control* background = dialog->GetBackgroundControl();
  const FrPoint at = background != nullptr ? background->position : FrPoint(-1, -1);
  dialog->CastMemberDialogImage::Show(0, 0, at.x, at.y, true, 200);
}

void OptionsDialog::SendTellAFriend() {
  if (script_ == nullptr) return;
  // The dialog is looked up in the script's slot each time rather than kept in a pointer here, so
  // one that has been replaced or removed is not used.
  auto* dialog = dynamic_cast<TellAFriendDialog*>(script_->GetChildDialog(AppScript::kChildTellAFriend));
  // An invalid friend's address sends nothing and keeps the dialog open.
  if (dialog == nullptr || !dialog->Send(framework_)) return;
  // The confirmation says what happened: sent, or nothing could be.
  sent_ = dialog->WasSent();
  // The confirmation is put off through a state change, and DoState shows it once the delay is
  // over.
  ChangeState(OptionsStateConfirmSend, TellAFriendDialog::kConfirmationDelayMs);
}
