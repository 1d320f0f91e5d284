// The bridge between one section of a dialog configuration and the dialog item that shows it.
#include "framework/dialogs/Control.h"

#include "framework/core/ConfigFile.h"
#include "framework/core/Debug.h"
#include "framework/dialogs/CastMemberDialog.h"
#include "framework/dialogs/DialogItem.h"
#include "framework/dialogs/ImageControls.h"
#include "framework/dialogs/LabelControls.h"
#include "framework/media/ConfigResources.h"
#include "framework/media/Image.h"

namespace {

struct TypeWord {
  const char16_t* word;
  int type;
};

constexpr TypeWord kTypeWords[] = {
    {u"animation", kControlAnimation}, {u"background", kControlBackground},
    {u"button", kControlButton},       {u"checkbox", kControlCheckBox},
    {u"input", kControlInput},         {u"label", kControlLabel},
    {u"radio", kControlRadio},         {u"radioset", kControlRadioSet},
    {u"slider", kControlSlider},       {u"textbox", kControlTextBox},
    {u"line", kControlLine},           {u"listbox", kControlListBox},
};

}  // namespace

int Control::Number(ConfigFile* file, const WString& section, const WString& key, int def) {
  // Truncated toward zero; beyond the range of an int it saturates.
  return file->Value(section, key, static_cast<double>(def)).ToInt();
}

bool Control::Flag(ConfigFile* file, const WString& section, const WString& key, bool def) {
  return Number(file, section, key, def ? 1 : 0) != 0;
}

int Control::TypeFromWord(const WString& word) {
  for (const TypeWord& entry : kTypeWords) {
    if (word == entry.word) return entry.type;
  }
  return 0;
}

std::unique_ptr<Control> Control::CreateControlFromConfig(ConfigFile* file,
                                                          const WString& section) {
  if (!file) return nullptr;
  const WString word = file->Value(section, u"type", ConfigFile::kNoDefault).GetText();
  switch (TypeFromWord(word)) {
    case kControlAnimation:
      return std::make_unique<ControlAnimation>();
    case kControlBackground:
      return std::make_unique<ControlBackground>();
    case kControlButton:
      return std::make_unique<ControlButton>();
    case kControlCheckBox:
      return std::make_unique<ControlCheckBox>();
    case kControlInput:
      return std::make_unique<ControlInput>();
    case kControlLabel:
      return std::make_unique<ControlLabel>();
    case kControlRadio:
      return std::make_unique<ControlRadio>();
    case kControlRadioSet:
      return std::make_unique<ControlRadioSet>();
    case kControlSlider:
      return std::make_unique<ControlSlider>();
    case kControlTextBox:
      return std::make_unique<ControlTextBox>();
    case kControlLine:
      return std::make_unique<ControlLine>();
    case kControlListBox:
      return std::make_unique<ControlListBox>();
    default: return nullptr;
  }
}

void Control::AddTo(CastMemberDialog* /*dialog*/) {
  Debug log(u"Control");
  log.DebugVar2(LogError, u"Control::AddTo virtual function called");
}

bool Control::Load(ConfigFile* file, const WString& section) {
  if (!file) return true;
  position = file->ValueAsPoint(section, u"pos", position);
  id = Number(file, section, u"id", id);
  pin = Number(file, section, u"pin", pin);
  noMargins = Number(file, section, u"nomargins", 0) == 1;
  visible = Number(file, section, u"visible", visible);
  tooltip = file->Value(section, u"tooltip", u"").GetText();
  mouseClickSound = file->Value(section, u"MouseClickSound", u"").GetText();
  mouseOverSound = file->Value(section, u"MouseOverSound", u"").GetText();
  mouseDownSound = file->Value(section, u"MouseDownSound", u"").GetText();
  mouseUpSound = file->Value(section, u"MouseUpSound", u"").GetText();
  return true;
}

void Control::SetItem(DialogItem* newItem) {
  item = newItem;
  if (!item) return;
  item->SetPin(pin);
  item->SetNoMargins(noMargins);
  // Each change marks the item dirty and repaints the dialog.
  item->SetVisible(visible != 0);
  item->SetInactive(!enabled);
  item->SetTooltipCfg(tooltip);
  item->SetMouseClickSound(mouseClickSound);
  item->SetMouseOverSound(mouseOverSound);
  item->SetMouseDownSound(mouseDownSound);
  item->SetMouseUpSound(mouseUpSound);
}

void Control::Move(int x, int y) {
  if (!item) return;
  item->Move(x, y);
  if (CastMemberDialog* dialog = item->GetDialog()) dialog->RepaintAll(nullptr);
}

std::unique_ptr<Image> Control::NewImage(ConfigFile* file, std::unique_ptr<Image> old,
                                         const WString& section, const WString& key, bool perPixel,
                                         int columns, int rows) {
  if (!file) return old;
  std::unique_ptr<Image> image(
      configresources::NewImage(*file, section, key, perPixel, columns, rows));
  // A file that names nothing loadable still gives an image object, without pixels.
  if (!image || !image->GetCanvas() || image->GetW() <= 0) return old;
  return image;
}
