// The bridge between one section of a dialog configuration and the dialog item that shows it.
#ifndef FRAMEWORK_DIALOGS_CONTROL_H
#define FRAMEWORK_DIALOGS_CONTROL_H

#include "framework/core/WString.h"

class CastMemberDialog;
class ConfigFile;
class DialogItem;

// The kinds of control, by type code.
enum ControlType {
  kControlAnimation = 1,
  kControlBackground = 2,
  kControlButton = 3,
  kControlCheckBox = 4,
  kControlInput = 5,
  kControlLabel = 6,
  kControlRadio = 7,
  kControlRadioSet = 8,
  kControlSlider = 9,
  kControlTextBox = 10,
  kControlLine = 11,
  kControlListBox = 12,
};

// A control keeps its settings and a pointer to the item it made (owned by
// the dialog, never by the control); the dialog that created a control owns
// it. Main thread only.
class Control {
 public:
  explicit Control(int type) : type(type) {}
  virtual ~Control() = default;
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  // The control of the section's kind, or null when the section names none
  // of the known kinds. The caller owns the result.
  static Control* CreateControlFromConfig(ConfigFile* file, const WString& section);

  // Creates the control's item(s) in the dialog; the base creates none.
  virtual void AddTo(CastMemberDialog* dialog);
  virtual int GetH() { return 0; }
  virtual int GetW() { return 0; }
  virtual void SetItem(DialogItem* newItem) { item = newItem; }
  // Reads the section; true when the control is usable.
  virtual bool Load(ConfigFile* file, const WString& section);
  virtual void Move(int x, int y);
  DialogItem* GetItem() const { return item; }

  int type;
  DialogItem* item = nullptr;
};

#endif  // FRAMEWORK_DIALOGS_CONTROL_H
