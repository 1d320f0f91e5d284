// The play-as dialog: the player profiles in a list box, where the user chooses, adds and deletes a profile; and its layout reader.
#ifndef FRAMEWORK_APPSCRIPT_PLAYASDIALOG_H
#define FRAMEWORK_APPSCRIPT_PLAYASDIALOG_H

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/core/ConfigFile.h"
#include "framework/core/Geometry.h"
#include "framework/core/WString.h"
#include "framework/dialogs/CastMemberDialogResizable.h"
#include "framework/media/ConfigResources.h"

class AppScript;
class AppScriptFrameworkServices;
class ConfigFilePlayers;
class ControlSlider;
class DialogItem;
class Font;
class Image;

// The layout of the play-as dialog ("cfg/dplayas.cfg", with the theme as
// parent), read whole in the constructor. The reader owns its button
// pictures, the list font and its texts; the dialogs borrow them. The
// application script makes it (on the menu loading thread when there is
// one) and keeps it for the run.
class ConfigFilePlayAsDialog : public ConfigFile {
 public:
  ConfigFilePlayAsDialog(const WString& fileName, ConfigFile* parent, bool threaded = false);
  ~ConfigFilePlayAsDialog() override;

  // One button: its picture (null when none loads) and its place.
  struct Button {
    std::unique_ptr<Image> image;
    FrPoint pos{0, 0};
  };

  Button ok, cancel, remove, add, up, down;
  // The Add button exists only when [addbutton] names a picture; without it
  // the list's first line is the "clickhere" text.
  bool hasAdd = false;
  FrPoint listPos{0, 0};
  Dimension listDim{0, 0};
  Color textColor{0, 0, 0, 255};
  Color highlightColor{0, 0, 0, 255};
  Color backColor{0, 0, 0, 255};
  configresources::FontPtr listFont;
  WString welcome;           // [text] "welcome" (required)
  int placement = 1;         // [text] "placement"
  WString clickHere;         // [text] "clickhere" (required)
};

// Shows the players of the player list, oldest first, with OK (1), Cancel
// (2), Add (51, optional), Delete (100), the scroll arrows (3, 4) and an
// optional scroll slider (50). Adding goes through an enter-name dialog (id
// 2) and deleting through a delete-name dialog (id 3), which live in the
// application script's child-dialog slots and report here. OK hands the
// chosen name to the script (PlayAsDialogClosed) and, when a start button
// was pressed first, presses it again. With no player line at all, the
// first frame in which the dialog is the active one opens the enter-name
// dialog by itself, once.
//
// Nothing here is owned but the slider control: the player list, the
// reader, the script and the application are borrowed and must outlive
// the dialog. Main thread only.
class PlayAsDialog : public CastMemberDialogResizable {
 public:
  static constexpr int kItemOk = 1;
  static constexpr int kItemCancel = 2;
  static constexpr int kItemUp = 3;
  static constexpr int kItemDown = 4;
  static constexpr int kItemList = 5;
  static constexpr int kItemSlider = 50;
  static constexpr int kItemAdd = 51;
  static constexpr int kItemDelete = 100;
  // Two clicks on one line within this time act as Enter.
  static constexpr uint32_t kDoubleClickMs = 500;

  PlayAsDialog(ConfigFilePlayers* players, ConfigFilePlayAsDialog* configuration,
               AppScript* script, Cast* cast, int id, DialogAttributes* attributes,
               AppScriptFrameworkServices* framework, DialogListener* listener);
  ~PlayAsDialog() override;

  // The base's step, then the automatic OK (see the class comment).
  void Animate(uint32_t frameTime) override;
  // Asked before OK closes the dialog: on the click-here line (or with no
  // lines) it opens the enter-name dialog and keeps the dialog open;
  // otherwise it records the chosen player's location and rating.
  bool ValidateCloseDialog(int item) override;
  // As a click on Delete.
  bool DelKeyPressed() override;
  // Up and Down move the selection (and scroll); every arrow key is taken.
  bool ArrowKeyPressed(SDLKey key) override;

  // After a deletion: the rating line is cleared for the current player,
  // then ScriptDeletedPlayer.
  virtual void DeletedPlayer(const WString& name);
  virtual bool PlayerIsSelected() { return true; }
  // What the game adds to a deletion (its saved games); nothing here.
  virtual void ScriptDeletedPlayer(const WString& /*name*/) {}
  // Handed to every enter-name dialog this dialog opens.
  virtual void SetUppercaseOnly(bool on) { uppercaseOnly_ = on; }
  // A copy of the list lines (the click-here line included).
  virtual std::vector<WString> GetNameList();

  // The dialog's own items and those of its enter-name and delete-name dialogs.
  void DialogButtonClicked(int dialog, int item, int n) override;
  void DialogItemSet(int dialog, int item, int value, bool state) override;
  using CastMemberDialogResizable::DialogItemSet;

  DialogItem* GetDeleteItem() const { return deleteItem_; }
  DialogItem* GetAddItem() const { return addItem_; }
  DialogItem* GetSliderControlItem() const { return sliderItemOwn_; }
  bool HasAddButton() const { return hasAdd_; }
  bool AutomaticOkDone() const { return automaticOkDone_; }
  // The selected line's name; empty on the click-here line, with no lines
  // or when the selection is outside the lines.
  WString SelectedName();

 protected:
  // The click-here line is selected (no Add button, line 0), or there are no lines.
  bool NoPlayerChosen();
  // The list box's line count and visible lines (0 without a list box).
  int LineCount();
  int VisibleLines();
  void OpenEnterNameDialog();
  void OpenDeleteNameDialog(const WString& name);
  void AddNewPlayer();
  void DeleteChosenPlayer();
  void SetDeleteActive(bool active);
  // The script's enter-name dialog, when it is one.
  class EnterNameDialog* EnterNameChild();

  AppScript* script_ = nullptr;
  ConfigFilePlayers* players_ = nullptr;
  AppScriptFrameworkServices* framework_ = nullptr;
  ConfigFilePlayAsDialog* configuration_ = nullptr;
  std::unique_ptr<ControlSlider> slider_;
  DialogItem* okItem_ = nullptr;
  DialogItem* cancelItem_ = nullptr;
  DialogItem* addItem_ = nullptr;
  DialogItem* deleteItem_ = nullptr;
  DialogItem* upItem_ = nullptr;
  DialogItem* downItem_ = nullptr;
  DialogItem* sliderItemOwn_ = nullptr;
  bool hasAdd_ = false;
  bool uppercaseOnly_ = false;
  bool selectNewPlayerAtOnce_ = true;
  bool automaticOkDone_ = false;
  int indexToDelete_ = -1;
  int lastClickedLine_ = -1;
  uint32_t lastClickTime_ = 0;
};

#endif  // FRAMEWORK_APPSCRIPT_PLAYASDIALOG_H
