// The game's play-as dialog: the framework's play-as dialog with the game's rules for Enter, Delete and the Delete button.
#ifndef GAME_FLOW_CDQPLAYASDIALOG_H
#define GAME_FLOW_CDQPLAYASDIALOG_H

#include "framework/appscript/PlayAsDialog.h"

// Enter does not close the dialog (a player is chosen with OK or a double
// click); the Delete key deletes only while at least two players are
// listed; the Delete button is hidden after every report but the scroll
// arrows and Delete itself, and comes back after the enter-name or
// delete-name dialog answers unless a single player is left. A player
// deleted here loses the game's saved games through the game script's
// DeletedPlayer, which every deletion runs. Ownership and threads as for
// the play-as dialog.
class CDQPlayAsDialog : public PlayAsDialog {
 public:
  CDQPlayAsDialog(ConfigFilePlayers* players, ConfigFilePlayAsDialog* configuration,
                  AppScript* script, Cast* cast, int id, DialogAttributes* attributes,
                  AppScriptFrameworkServices* framework);
  ~CDQPlayAsDialog() override;

  // Taken, and nothing happens.
  bool EnterKeyPressed() override { return true; }
  bool DelKeyPressed() override;
  void DialogButtonClicked(int dialog, int item, int value) override;
  void DialogItemSet(int dialog, int item, int sub, bool state) override;
  using PlayAsDialog::DialogItemSet;

  // The players listed (the click-here line not counted).
  int NameCount();
};

#endif  // GAME_FLOW_CDQPLAYASDIALOG_H
