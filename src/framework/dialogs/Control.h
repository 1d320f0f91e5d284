// The bridge between one section of a dialog configuration and the dialog item that shows it.
#ifndef FRAMEWORK_DIALOGS_CONTROL_H
#define FRAMEWORK_DIALOGS_CONTROL_H

#include <memory>

#include "framework/core/Geometry.h"
#include "framework/core/WString.h"

class CastMemberDialog;
class ConfigFile;
class Control;
class DialogItem;
class Image;

// The kinds of control, by type code (the value the word of key "type" maps to).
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
// Type codes run from 1 to this, one per kind.
constexpr int kControlTypeCount = kControlListBox;

// One kind of control: its row of the type-word table, which the factory,
// the word lookup and both dialog layouts read, so that a new kind is one
// row here plus its class.
struct ControlKind {
  // The word of key "type" and the type code it maps to.
  const char16_t* word;
  int type;
  // A new control of the kind, with its defaults.
  std::unique_ptr<Control> (*make)();
  // Stacked in the menu dialog's column or row, whatever its own position
  // (MenuDialog::RepositionControls).
  bool menuPlaced;
  // Sizes the resizable dialog's button area below the text when it has pin
  // bits or no position of its own (labels and inputs never do).
  bool buttonArea;
};

// A control reads its section (Load), makes its dialog item(s) through the
// dialog's Add operations (AddTo, which ends with SetItem) and keeps its
// settings and a pointer to the item, so that the dialog's layout can ask
// its size and move it. The item belongs to the dialog, never to the
// control; a control owns the images and fonts it loaded (kinds free them in
// their destructors) and belongs to whoever created it: the dialog for the
// controls it made from its control list, a configuration reader for the
// controls it loads and adds to its dialogs. A control whose item the
// dialog refused keeps no item: SetItem(null) sets nothing. The kinds say
// what size they report without an item. Main thread only.
class Control {
 public:
  // A button's, check box's or radio's picture: its four looks side by side.
  static constexpr int kWidgetLooks = 4;

  explicit Control(int type) : type(type) {}
  virtual ~Control() = default;
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  // The type code of a word of key "type" ("button" gives kControlButton),
  // or 0 for "0" and every other word. Words are matched exactly.
  static int TypeFromWord(const WString& word);
  // The row of a type code, or null for a code no kind has.
  static const ControlKind* KindOf(int type);
  // A new control of the kind the section's "type" names (a required key),
  // or null for "0", a missing key or an unknown word.
  static std::unique_ptr<Control> CreateControlFromConfig(ConfigFile* file, const WString& section);

  // Creates the control's item(s) in the dialog; the base creates none and
  // logs an error.
  virtual void AddTo(CastMemberDialog* dialog);
  // The size the dialog's layout uses; 0 in the base.
  virtual int GetH() { return 0; }
  virtual int GetW() { return 0; }
  // Remembers the item and hands it the common settings: pin, margins,
  // visibility, inactive when not enabled, tooltip section and the four
  // mouse sounds. Null (a refused item) is remembered and nothing is set.
  virtual void SetItem(DialogItem* newItem);
  // Reads the common keys of the section; true. "pos", "id", "pin" and
  // "visible" keep their current values when missing, the other keys go back
  // to their defaults. Null file: nothing read, true.
  virtual bool Load(ConfigFile* file, const WString& section);
  // The item to (x, y) and the dialog repainted; nothing without an item.
  virtual void Move(int x, int y);
  DialogItem* GetItem() const { return item; }

  int type;
  bool enabled = true;
  int id = 0;
  int pin = 0;
  bool noMargins = false;
  // (-1, -1): no position of its own (the dialog's layout places it).
  FrPoint position{-1, -1};
  int visible = 1;
  // Painted once into the dialog's background, then removed.
  bool combine = false;
  // Name of the item's tooltip configuration.
  WString tooltip;
  WString mouseClickSound;
  WString mouseOverSound;
  WString mouseDownSound;
  WString mouseUpSound;
  DialogItem* item = nullptr;

 protected:
  // A number of the section, read as a floating-point value and truncated
  // toward zero; a flag is a number that is not 0.
  static int Number(ConfigFile* file, const WString& section, const WString& key, int def);
  static bool Flag(ConfigFile* file, const WString& section, const WString& key, bool def);
  // The image that the section's key names (a file), or the old image when
  // it names nothing loadable; otherwise the old image is freed and the new
  // one returned.
  virtual std::unique_ptr<Image> NewImage(ConfigFile* file, std::unique_ptr<Image> old,
                                          const WString& section, const WString& key, bool perPixel,
                                          int columns, int rows);
};

#endif  // FRAMEWORK_DIALOGS_CONTROL_H
