// The bridge between one section of a dialog configuration and the dialog item that shows it.
#include "framework/dialogs/Control.h"

#include <iterator>

#include "framework/core/ConfigFile.h"
#include "framework/core/Debug.h"
#include "framework/core/RowTable.h"
#include "framework/dialogs/CastMemberDialog.h"
#include "framework/dialogs/DialogItem.h"
#include "framework/dialogs/ImageControls.h"
#include "framework/dialogs/LabelControls.h"
#include "framework/media/ConfigResources.h"
#include "framework/media/Image.h"

namespace {

// Gives every kind a maker with the same plain function signature, so the table can hold it as a
// pointer. The unique_ptr to the kind converts to one to Control, whose virtual destructor makes
// deleting through the base correct.
template <class Kind>
std::unique_ptr<Control> Make() {
  return std::make_unique<Kind>();
}

// In type-code order: row i is code i + 1.
constexpr ControlKind kKinds[] = {
    // word, type, maker, placed by the menu dialog, in the button area
    {u"animation", kControlAnimation, Make<ControlAnimation>, false, false},
    {u"background", kControlBackground, Make<ControlBackground>, false, false},
    {u"button", kControlButton, Make<ControlButton>, true, true},
    {u"checkbox", kControlCheckBox, Make<ControlCheckBox>, true, true},
    {u"input", kControlInput, Make<ControlInput>, true, false},
    {u"label", kControlLabel, Make<ControlLabel>, true, false},
    {u"radio", kControlRadio, Make<ControlRadio>, true, true},
    {u"radioset", kControlRadioSet, Make<ControlRadioSet>, true, true},
    {u"slider", kControlSlider, Make<ControlSlider>, false, false},
    {u"textbox", kControlTextBox, Make<ControlTextBox>, false, false},
    {u"line", kControlLine, Make<ControlLine>, false, false},
    {u"listbox", kControlListBox, Make<ControlListBox>, false, false},
};
// The count follows kControlListBox, the last code. A kind added after it must also move
// kControlTypeCount, or this check fails.
static_assert(std::size(kKinds) == kControlTypeCount, "one row per control kind");

// KindOf finds a row by its position, so code 3 must be row 2, the button. A row out of order
// would make the wrong kind of control.
static_assert(rowtable::InOrder<&ControlKind::type>(kKinds, 1),
              "the rows of kKinds follow the type codes");

}  // namespace

int Control::Number(ConfigFile* file, const WString& section, const WString& key, int def) {
  // Truncated toward zero; beyond the range of an int it saturates.
  return file->Value(section, key, static_cast<double>(def)).ToInt();
}

// The number is truncated before the test, so 2 and -1 are true but 0.5 is false.
bool Control::Flag(ConfigFile* file, const WString& section, const WString& key, bool def) {
  return Number(file, section, key, def ? 1 : 0) != 0;
}

// The 0 for an unmatched word is outside the type codes, so KindOf turns it into null and the
// factory makes nothing.
int Control::TypeFromWord(const WString& word) {
  for (const ControlKind& kind : kKinds) {
    if (word == kind.word) return kind.type;
  }
  return 0;
}

const ControlKind* Control::KindOf(int type) { return rowtable::RowOf(kKinds, type, 1); }

// The new control has only its defaults. Its section is not read and it has no dialog item until
// Load and AddTo are called.
std::unique_ptr<Control> Control::CreateControlFromConfig(ConfigFile* file,
                                                          const WString& section) {
  if (!file) return nullptr;
  const WString word = file->Value(section, u"type", ConfigFile::kNoDefault).GetText();
  const ControlKind* kind = KindOf(TypeFromWord(word));
  return kind ? kind->make() : nullptr;
}

void Control::AddTo(CastMemberDialog* /*dialog*/) {
  Debug log(u"Control");
  log.DebugVar2(LogError, u"Control::AddTo virtual function called");
}

// Passing the current values as defaults lets a caller or a kind preset them before loading; the
// file then overrides only what it names.
bool Control::Load(ConfigFile* file, const WString& section) {
  if (!file) return true;
  position = file->ValueAsPoint(section, u"pos", position);
  id = Number(file, section, u"id", id);
  pin = Number(file, section, u"pin", pin);
  // Only 1 turns this on; unlike with Flag, a 2 counts as off.
  noMargins = Number(file, section, u"nomargins", 0) == 1;
  visible = Number(file, section, u"visible", visible);
  tooltip = file->Value(section, u"tooltip", u"").GetText();
  mouseClickSound = file->Value(section, u"MouseClickSound", u"").GetText();
  mouseOverSound = file->Value(section, u"MouseOverSound", u"").GetText();
  mouseDownSound = file->Value(section, u"MouseDownSound", u"").GetText();
  mouseUpSound = file->Value(section, u"MouseUpSound", u"").GetText();
  return true;
}

// Hands over the settings as they are now. Changing a field later does not reach the item by
// itself, and id and position are not passed on here.
void Control::SetItem(DialogItem* newItem) {
  item = newItem;
  if (!item) return;
  item->SetPin(pin);
  item->SetNoMargins(noMargins);
  // Each change marks the item dirty and repaints the dialog.
  item->SetVisible(visible != 0);
  // Load does not read "enabled", so it stays true unless code changes it before this call.
  item->SetInactive(!enabled);
  item->SetTooltipCfg(tooltip);
  item->SetMouseClickSound(mouseClickSound);
  item->SetMouseOverSound(mouseOverSound);
  item->SetMouseDownSound(mouseDownSound);
  item->SetMouseUpSound(mouseUpSound);
}

// Moves only the item: the position field keeps its value, so it still tells whether the section
// gave a place.
void Control::Move(int x, int y) {
  if (!item) return;
  item->Move(x, y);
  if (CastMemberDialog* dialog = item->GetDialog()) dialog->RepaintAll(nullptr);
}

// Takes over the old image and always hands one back, so the caller must move its image in and
// store the result.
std::unique_ptr<Image> Control::NewImage(ConfigFile* file, std::unique_ptr<Image> old,
                                         const WString& section, const WString& key, bool perPixel,
                                         int columns, int rows) {
  if (!file) return old;
  // Owned at once, so a picture rejected below is freed on the way out.
  std::unique_ptr<Image> image(
      configresources::NewImage(*file, section, key, perPixel, columns, rows));
  // A file that names nothing loadable still gives an image object, without pixels.
  if (!image || !image->GetCanvas() || image->GetW() <= 0) return old;
  return image;
}
