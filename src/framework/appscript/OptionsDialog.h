// The options dialog (full screen, high detail, the two volumes, the version) and the high-detail information dialog with its layout reader.
#ifndef FRAMEWORK_APPSCRIPT_OPTIONSDIALOG_H
#define FRAMEWORK_APPSCRIPT_OPTIONSDIALOG_H

#include <memory>
#include <vector>

#include "framework/core/ConfigFile.h"
#include "framework/core/WString.h"
#include "framework/dialogs/CastMemberDialogResizable.h"
#include "framework/dialogs/ImageControls.h"
#include "framework/dialogs/LabelControls.h"

class AppScript;
class AppScriptFrameworkServices;
class Channel;
class ConfigFileGame;

// The layout of the high-detail information dialog ("cfg/dhighdetail.cfg"):
// a text box from [bodytext] and an OK button from [okbutton], loaded when
// the reader is built. The reader owns both controls; every high-detail
// dialog adds them anew and only borrows them.
class ConfigFileHighDetailDialog : public ConfigFile {
 public:
  ConfigFileHighDetailDialog(const WString& fileName, ConfigFile* parent, bool threaded = false);
  ~ConfigFileHighDetailDialog() override;

  std::unique_ptr<ControlTextBox> bodyText;
  std::unique_ptr<ControlButton> okButton;
};

// The text that explains high detail, with one OK (1, accepts).
class HighDetailDialog : public CastMemberDialogResizable {
 public:
  HighDetailDialog(ConfigFileHighDetailDialog* configuration, Cast* cast, int id,
                   DialogAttributes* attributes, DialogListener* listener);
  ~HighDetailDialog() override;

 private:
  ConfigFileHighDetailDialog* configuration_ = nullptr;
};

// The volume scale of the options dialog: the settings keep 0..127 and a
// slider shows 0..100 %; both ways round to the nearest step, so every
// slider value comes back unchanged through the settings (100 % is 127).
namespace optionsvolume {
int SliderToVolume(int percent);
int VolumeToSlider(int volume);
}  // namespace optionsvolume

// The options dialog's own state, next to the dialog's (DialogState).
enum OptionsDialogState {
  OptionsStateConfirmSend = 100,  // shows the tell-a-friend send's confirmation
};

// Full screen (53) and high detail (52) check boxes, the sounds (50) and
// music (51) sliders, More info (54), tell a friend (55), OK (1) and the
// version line (item 20 of the "dialog" section), laid out from
// "cfg/doptions.cfg". Every change goes at once into the game settings in
// memory; volumes and high detail also take effect at once, full screen
// when OK is pressed. OK writes "game.cfg" only when something changed. Esc
// puts full screen and high detail back and leaves the settings in memory
// as they were when the dialog opened, so nothing of the dialog reaches the
// file, not even when the settings are written at the program's end; the
// volumes that play go back with them. Dragging the
// sounds slider plays the menu click sound in a loop and dragging the
// music slider plays the menu music when none plays; both end when the
// slider is released, a button is pressed or the dialog goes.
//
// The configurations, the script and the application are borrowed; the
// controls are the dialog's own. Main thread only.
class OptionsDialog : public CastMemberDialogResizable {
 public:
  static constexpr int kItemOk = 1;
  static constexpr int kItemVersion = 20;
  static constexpr int kItemSounds = 50;
  static constexpr int kItemMusic = 51;
  static constexpr int kItemHighDetail = 52;
  static constexpr int kItemFullScreen = 53;
  static constexpr int kItemMoreInfo = 54;
  static constexpr int kItemTellAFriend = 55;

  OptionsDialog(AppScriptFrameworkServices* framework, AppScript* script, ConfigFileGame* game,
                ConfigFile* options, ConfigFileHighDetailDialog* highDetail,
                ConfigFile* tellAFriend, Cast* cast, int id, DialogAttributes* attributes,
                DialogListener* listener);
  ~OptionsDialog() override;

  // The resizable dialog's Init, then the version line.
  bool Init(ConfigFile* file, const WString& section) override;
  void DoState(int state) override;
  bool EscKeyPressed() override;
  // OK's gathering of the values reports every check box once more; those
  // reports are what the dialog has already applied and change nothing.
  bool ProcessDialogClosing(DialogItem* item, int button) override;
  void SliderStart() override;
  void SliderStop() override;

  void DialogButtonClicked(int dialog, int item, int n) override;
  void DialogItemSet(int dialog, int item, int value, bool state) override;
  using CastMemberDialogResizable::DialogItemSet;

  bool IsChanged() const { return changed_; }
  bool SoundsSliderControlsMusic() const { return soundsControlsMusic_; }
  Channel* GetTestChannel() const { return testChannel_; }
  bool PreviewMusicPlaying() const { return previewMusic_; }
  // The confirmation of the last tell-a-friend send; null before one and
  // once it is deleted. The dialog owns it (it is its listener): it goes
  // with the dialog.
  CastMemberDialog* GetConfirmation() const { return confirmation_; }

 protected:
  // The tell-a-friend dialog (55) into the script's slot, and its send
  // (dialog 7, item 1), followed by the confirmation (OptionsStateConfirmSend).
  virtual void OpenTellAFriendDialog();
  virtual void SendTellAFriend();
  void OpenHighDetailDialog();

 private:
  // One [game] key as the dialog found it.
  struct SavedKey {
    const char16_t* key = nullptr;
    bool existed = false;
    WString text;
  };
  void RememberSettings();
  void RestoreSettings();

  DialogItem* ItemOf(Control& control) { return control.GetItem(); }

  AppScriptFrameworkServices* framework_ = nullptr;
  AppScript* script_ = nullptr;
  ConfigFileGame* game_ = nullptr;
  ConfigFile* options_ = nullptr;
  ConfigFileHighDetailDialog* highDetailConfig_ = nullptr;
  ConfigFile* tellAFriendConfig_ = nullptr;
  ControlCheckBox fullScreenBox_;
  ControlCheckBox highDetailBox_;
  ControlButton moreInfoButton_;
  ControlButton okButton_;
  ControlButton tellAFriendButton_;
  ControlLabel optionsLabel_;
  ControlLabel musicLabel_;
  ControlLabel soundsLabel_;
  ControlSlider soundsSlider_;
  ControlSlider musicSlider_;
  DialogItem* soundsItem_ = nullptr;
  DialogItem* musicItem_ = nullptr;
  int useHighDetail_ = 0;
  int useTellAFriend_ = 0;
  bool soundsControlsMusic_ = false;
  bool changed_ = false;
  bool gathering_ = false;
  int savedFullScreen_ = -1;
  int savedHighDetail_ = -1;
  bool previewMusic_ = false;
  Channel* testChannel_ = nullptr;
  CastMemberDialog* confirmation_ = nullptr;
  bool sent_ = false;  // the last tell-a-friend message left the machine
  // The settings in memory as the dialog opened.
  std::vector<SavedKey> savedKeys_;
  bool savedFields_[3] = {};  // fullscreen, highdetail, checkcpu
  int savedVolumes_[2] = {};  // soundsvol, musicvol
};

#endif  // FRAMEWORK_APPSCRIPT_OPTIONSDIALOG_H
