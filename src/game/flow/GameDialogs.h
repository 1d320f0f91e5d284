// The game's own dialogs: the yes/no confirmations and the main menu's quit dialog.
#ifndef GAME_FLOW_GAMEDIALOGS_H
#define GAME_FLOW_GAMEDIALOGS_H

#include "framework/dialogs/CastMemberDialogResizable.h"

class AppScript;
class ConfigFile;
class DialogAttributes;
class Framework;

// A confirmation of "cfg/popup.cfg": a resizable dialog whose buttons reach
// the listener given at creation, with the select sound. Ownership as for
// the resizable dialog (the script that opens it releases it). Main thread.
class CDQMessagePopup : public CastMemberDialogResizable {
 public:
  // The items of its buttons ("popupyes", "popupno").
  static constexpr int kYesItem = 1;
  static constexpr int kNoItem = 2;

  CDQMessagePopup(ConfigFile* config, Cast* cast, int id, DialogListener* listener);
  ~CDQMessagePopup() override;
  void DialogButtonClicked(int dialog, int item, int value) override;
};

// The state of the dialog base that the quit dialog asks for on Enter: its
// time-out step (the dialog closes and the game goes on).
enum QuitDialogState {
  QuitStateTimesUp = 2,
};

// The main menu's quit dialog of "cfg/dquit.cfg": its "okbutton" (kQuitItem)
// quits the application, its "cancelbutton" (kCancelItem) and Enter only
// close it. The framework and the script are borrowed. Main thread only.
class QuitDialog : public CastMemberDialogResizable {
 public:
  static constexpr int kQuitItem = 1;
  static constexpr int kCancelItem = 2;

  QuitDialog(Framework* framework, AppScript* script, ConfigFile* config, Cast* cast, int id,
             DialogAttributes* attributes, DialogListener* listener);
  ~QuitDialog() override;
  // The select sound and the dialog's time-out step: it closes, the game
  // goes on. True.
  bool EnterKeyPressed() override;
  void DialogButtonClicked(int dialog, int item, int value) override;
  // The base's building; a file that leaves out the quit button or the one
  // that closes the dialog (pressed by Esc) gets a default one, with an
  // error line.
  bool Init(ConfigFile* file, const WString& section) override;

 private:
  Framework* framework_;
  AppScript* script_;
  ConfigFile* config_;
};

#endif  // GAME_FLOW_GAMEDIALOGS_H
