// The dialog's items: the Add operations, the item queries and helpers, and controls from configuration.
#include <algorithm>

#include "framework/core/ConfigFile.h"
#include "framework/dialogs/CastMemberDialog.h"
#include "framework/dialogs/Control.h"
#include "framework/dialogs/DialogItem.h"
#include "framework/dialogs/ImageControls.h"
#include "framework/media/Font.h"
#include "framework/media/Image.h"

namespace {

// An image file loaded for an item that keeps it; null when nothing loaded.
std::unique_ptr<Image> LoadItemImage(const WString& name) {
  if (name.empty()) return nullptr;
  auto image = std::make_unique<Image>(name, static_cast<SDL_PixelFormat*>(nullptr));
  // An Image object exists even when its file could not be read, so the canvas tells whether a
  // picture was loaded.
  if (!image->GetCanvas()) return nullptr;
  return image;
}

}  // namespace

// Takes ownership and hands back a plain pointer for further setup. items_ holds unique_ptrs, so
// the pointer stays good while the container grows and ends when the item is removed.
DialogItem* CastMemberDialog::Append(std::unique_ptr<DialogItem> item) {
  items_.push_back(std::move(item));
  return items_.back().get();
}

// The item comes in by value and is destroyed with the parameter; the null lets an Add method end
// in a single return. Nothing in the dialog refers to the item yet, because refusal comes before
// Append.
DialogItem* CastMemberDialog::Refuse(std::unique_ptr<DialogItem> /*item*/) { return nullptr; }

// Call it after SetTextProperties, since it reads the text and font back from the item.
bool CastMemberDialog::ValidateText(DialogItem* item) {
  return item && !item->GetText().empty() && item->GetFont() != nullptr;
}

// --- texts ---------------------------------------------------------------------------------

DialogItem* CastMemberDialog::AddText(const WString& text, int x, int y, int id, const Color& color,
                                      Font* font, int justify, int width) {
  auto item = std::make_unique<DialogItem>(this, kItemText, x, y, id, justify, width, false, 0, 0);
  // A blank stands in for an empty text, so that ValidateText accepts the item and an empty line
  // still keeps its place. A missing font is still refused.
  item->SetTextProperties(text.empty() ? WString(u" ") : text, font, color, shadowDepth_);
  return ValidateText(item.get()) ? Append(std::move(item)) : Refuse(std::move(item));
}

DialogItem* CastMemberDialog::AddText(const WString& text, int x, int y, int id, const Color& color,
                                      Font* font) {
  return AddText(text, x, y, id, color, font, 0, 0);
}

DialogItem* CastMemberDialog::AddText(const WString& text, int x, int y) {
  return AddText(text, x, y, 0, textColor_, textFont_, 1, 0);
}

DialogItem* CastMemberDialog::AddText(const WString& text, int x, int y, int justify, int width) {
  return AddText(text, x, y, 0, textColor_, textFont_, justify, width);
}

DialogItem* CastMemberDialog::AddText(const WString& text, int y) {
  return AddText(text, -1, y, 0, textColor_, textFont_, 1, 0);
}

DialogItem* CastMemberDialog::AddText(const WString& text, int y, int justify, int width) {
  return AddText(text, -1, y, 0, textColor_, textFont_, justify, width);
}

DialogItem* CastMemberDialog::AddClickableText(const WString& text, int x, int y,
                                               const Color& color, Font* font, int justify,
                                               int width, int id) {
  auto item =
      std::make_unique<DialogItem>(this, kItemClickableText, x, y, id, justify, width, false, 0, 0);
  // The font is the caller's and may serve other items, so the underline is on just while the item
  // takes its text. Afterwards the style becomes normal, not whatever it was before.
  if (font) font->SetStyle(TTF_STYLE_UNDERLINE);
  item->SetTextProperties(text.empty() ? WString(u" ") : text, font, color, shadowDepth_);
  if (font) font->SetStyle(TTF_STYLE_NORMAL);
  return ValidateText(item.get()) ? Append(std::move(item)) : Refuse(std::move(item));
}

DialogItem* CastMemberDialog::AddClickableText(const WString& text, int x, int y,
                                               const Color& color, Font* font, int id) {
  return AddClickableText(text, x, y, color, font, 0, 0, id);
}

DialogItem* CastMemberDialog::AddTextBox(const WString& text, int x, int y, const Color& color,
                                         Font* font, int justify, Dimension size, int valign,
                                         int id) {
  // Unlike AddText, an empty text gives no item here rather than a blank one.
  if (text.empty()) return nullptr;
  auto item = std::make_unique<DialogItem>(this, kItemTextBox, x, y, id, justify, size.GetW(),
                                           false, size.GetH(), valign);
  item->SetTextProperties(text, font, color, shadowDepth_);
  return ValidateText(item.get()) ? Append(std::move(item)) : Refuse(std::move(item));
}

// --- check boxes and radio buttons ---------------------------------------------------------

DialogItem* CastMemberDialog::AddCheckBox(const WString& text, int x, int y, int id, bool on,
                                          int indent, const Color& color, Font* font,
                                          bool immediate, Image* image, int textOffset) {
  auto item = std::make_unique<DialogItem>(this, kItemCheckBox, x, y, id, 4, immediate, 1);
  item->SetState(on);
  // Both states start equal, so a new box does not begin with a change still to be committed.
  item->SetSavedState(on);
  item->SetIndent(indent);
  item->SetTextOffset(textOffset);
  // The dialog's own check box picture wins over the one passed in, which counts only when the
  // dialog has none. With neither, the item is refused below, and so is an empty label, which gets
  // no blank in its place here.
  Image* picture = checkBoxImage_ ? checkBoxImage_ : image;
  SetTransparency(picture);
  item->SetImage(picture);
  item->SetTextProperties(text, font, color, shadowDepth_);
  if (!ValidateText(item.get()) || !picture) return Refuse(std::move(item));
  return Append(std::move(item));
}

DialogItem* CastMemberDialog::AddCheckBox(const WString& text, int x, int y, int id, bool on,
                                          int indent, bool immediate, Image* image) {
  return AddCheckBox(text, x, y, id, on, indent, textColor_, textFont_, immediate, image, 0);
}

DialogItem* CastMemberDialog::AddRadioButton(const WString& text, int x, int y, int id, int subId,
                                             bool on, const Color& color, Font* font,
                                             bool immediate, Image* image) {
  auto item = std::make_unique<DialogItem>(this, kItemRadio, x, y, id, 4, immediate, 1);
  item->SetSubID(subId);
  Image* picture = radioImage_ ? radioImage_ : image;
  SetTransparency(picture);
  item->SetImage(picture);
  item->SetTextProperties(text, font, color, shadowDepth_);
  if (!ValidateText(item.get()) || !picture) return Refuse(std::move(item));
  // The button has to be in items_ before Set is called, because Set receives that list. A button
  // that starts off only has its saved state cleared and leaves radioSetting_ alone.
  DialogItem* added = Append(std::move(item));
  if (on) {
    radioSetting_ = subId;
    added->Set(items_, true, 0, 0);
  } else {
    added->SetSavedState(false);
  }
  return added;
}

DialogItem* CastMemberDialog::AddRadioButton(const WString& text, int x, int y, int id, int subId,
                                             bool on, bool immediate) {
  // No picture is passed, so this form yields an item only if the dialog has radioImage_.
  return AddRadioButton(text, x, y, id, subId, on, textColor_, textFont_, immediate, nullptr);
}

void CastMemberDialog::UpdateRadioButton(int id, int subId, bool on) {
  for (const auto& owned : items_) {
    DialogItem* item = owned.get();
    if (item->GetType() != kItemCheckBox && item->GetType() != kItemRadio) continue;
    // Radio buttons can share an ID and differ by sub ID, so both must match. The first match is
    // changed and ends the search; without one, nothing is changed or repainted.
    if (item->GetID() != id || item->GetSubID() != subId) continue;
    item->SetState(on);
    if (item->GetType() == kItemCheckBox) {
      // A check box's press action would turn it off again: its new state is
      // committed directly.
      item->SetSavedState(on);
    } else if (on) {
      item->Set(items_, true, 0, 0);
    } else {
      item->SetSavedState(false);
    }
    item->SetDirty();
    RepaintAll(nullptr);
    return;
  }
}

void CastMemberDialog::SetCheckBox(int id, bool on) {
  DialogItem* item = GetItemByID(id);
  if (!item || item->GetState() == on) return;
  // Set acts like a press and turns the box over, so it gets the state the box has now, not the
  // wanted one. The early return above makes sure that turning it over is what is needed. The
  // repaint here is for a Set that returns false.
  if (!item->Set(items_, item->GetState(), 0, 0)) RepaintAll(nullptr);
}

// An unknown ID reads as off, the same as a box that is there but not checked.
bool CastMemberDialog::GetCheckBox(int id) {
  DialogItem* item = GetItemByID(id);
  return item && item->GetState();
}

// --- lines, pictures, icons, buttons --------------------------------------------------------

DialogItem* CastMemberDialog::AddLine(int x, int y, int width, int height, const Color& color,
                                      int value) {
  auto item = std::make_unique<DialogItem>(this, kItemLine, x, y, -1, 1, false, 1);
  item->SetRectSize(width, height);
  // ItemExtent measures a line by its frame size, so a resizable dialog needs this to grow around
  // the line.
  item->SetFrameSize(width, height);
  item->SetLineValue(value);
  item->SetColor(color);
  return Append(std::move(item));
}

DialogItem* CastMemberDialog::AddLine(int x, int y, int width, int height) {
  return AddLine(x, y, width, height, Color(255, 255, 255), -1);
}

DialogItem* CastMemberDialog::AddImage(Image* image, int x, int y, int columns, int column,
                                       bool transparent, int id, int rows, int row) {
  if (!image) return nullptr;
  auto item = std::make_unique<DialogItem>(this, kItemImage, x, y, id, columns, false, rows);
  if (transparent) SetTransparency(image);
  item->SetImage(image);
  // Column and row count only for a picture of more than one column; otherwise the item keeps the
  // frame it starts with.
  if (columns > 1) item->SetFrame(column, row);
  return Append(std::move(item));
}

DialogItem* CastMemberDialog::AddImage(const WString& name, int x, int y, int columns, int column,
                                       bool transparent, int id, int rows, int row) {
  std::unique_ptr<Image> image = LoadItemImage(name);
  DialogItem* item = AddImage(image.get(), x, y, columns, column, transparent, id, rows, row);
  // The item is first made with a borrowed pointer and then given the picture to keep. If no item
  // came back, the local unique_ptr frees the picture on return.
  if (item) item->SetImage(std::move(image));
  return item;
}

DialogItem* CastMemberDialog::AddIcon(int n) {
  // Icon numbers start at 1 and frames at 0. In a strip of three, number 2 shows frame 1, and
  // number 5 gives min(4, 2), so frame 2. Zero or less means no icon.
  if (n <= 0 || !iconImage_) return nullptr;
  auto item = std::make_unique<DialogItem>(this, kItemIcon, 10, 10, -1, 3, false, 1);
  item->SetImage(iconImage_);
  // A number past the strip shows its last icon.
  item->SetFrame(std::min(n - 1, item->GetColumns() - 1), 0);
  return Append(std::move(item));
}

DialogItem* CastMemberDialog::DoAddButton(std::unique_ptr<DialogItem> item, Image* image, int exit,
                                          int columns) {
  if (!item) return nullptr;
  if (!image) return Refuse(std::move(item));
  item->SetColumns(columns);
  item->SetImage(image);
  item->SetExit(exit);
  DialogItem* added = Append(std::move(item));
  // buttons_ holds a second pointer that does not own the item, so whoever deletes the item must
  // take it out of here too, as RemoveElementFromItems does.
  buttons_.push_back(added);
  return added;
}

DialogItem* CastMemberDialog::AddButton(Image* image, int x, int y, int id, int exit) {
  return DoAddButton(std::make_unique<DialogItem>(this, kItemButton, x, y, id, 4, false, 1), image,
                     exit, 4);
}

DialogItem* CastMemberDialog::AddButton(const WString& name, int x, int y, int id, int exit) {
  std::unique_ptr<Image> image = LoadItemImage(name);
  DialogItem* item = AddButton(image.get(), x, y, id, exit);
  if (item) item->SetImage(std::move(image));
  return item;
}

DialogItem* CastMemberDialog::AddCustomButton(Image* image, int x, int y, int id, int columns,
                                              int exit) {
  return DoAddButton(
      std::make_unique<DialogItem>(this, kItemCustomButton, x, y, id, columns, false, 1), image,
      exit, columns);
}

DialogItem* CastMemberDialog::AddCustomButton(const WString& name, int x, int y, int id,
                                              int columns, int exit) {
  std::unique_ptr<Image> image = LoadItemImage(name);
  DialogItem* item = AddCustomButton(image.get(), x, y, id, columns, exit);
  if (item) item->SetImage(std::move(image));
  return item;
}

// --- inputs, list box, slider ----------------------------------------------------------------

DialogItem* CastMemberDialog::AddTextInput(const WString& text, int x, int y, int width, int height,
                                           int id, Font* font, const Color& text_color,
                                           const Color& box_color, int maxChars,
                                           bool alphanumericOnly, WChar mask) {
  // The font is checked but not the text, because an input may start empty.
  if (!font) return nullptr;
  auto item = std::make_unique<DialogItem>(this, kItemTextInput, x, y, id, 1, width, height,
                                           box_color, maxChars, true);
  item->SetCaret(false);
  item->SetAlphaNumericOnly(alphanumericOnly);
  item->SetMaskCharacter(mask);
  item->SetTextProperties(text, font, text_color, shadowDepth_);
  DialogItem* added = Append(std::move(item));
  textInputs_.push_back(added);
  // The first input added takes the focus; later ones leave it where it is.
  if (!focusedInput_) focusedInput_ = added;
  return added;
}

DialogItem* CastMemberDialog::AddListBox(const std::vector<WString>& lines, int selected, int x,
                                         int y, int width, int height, int id, Font* font,
                                         const Color& text_color, const Color& box_color,
                                         const Color& highlight, int buttonWidth) {
  if (!font) return nullptr;
  auto item = std::make_unique<DialogItem>(this, kItemListBox, x, y, id, 1, width, height,
                                           box_color, 0, false);
  item->SetListButtonWidth(buttonWidth);
  item->SetTextProperties(u" ", font, text_color, shadowDepth_);
  // The dialog has one set of list entries and one listBox_. Adding another list box replaces
  // both, while the earlier item stays in items_.
  listEntries_ = lines;
  item->SetListBoxHilightCol(highlight);
  listBox_ = Append(std::move(item));
  listBox_->SetListBoxIndex(selected);
  return listBox_;
}

DialogItem* CastMemberDialog::AddSlider(Image* track, Image* rest, Image* thumb, int value,
                                        bool horizontal, int margin, int x, int y, int id) {
  auto item = std::make_unique<DialogItem>(this, kItemSlider, x, y, id, 1, false, 1);
  item->SetImage(track);
  item->SetSliderImages(rest, thumb);
  item->SetSliderValue(value);
  item->SetSliderLayout(horizontal, margin);
  return Append(std::move(item));
}

DialogItem* CastMemberDialog::AddSlider(const WString& track, const WString& rest,
                                        const WString& thumb, int value, bool horizontal,
                                        int margin, int x, int y, int id) {
  std::unique_ptr<Image> images[3] = {LoadItemImage(track), LoadItemImage(rest),
                                      LoadItemImage(thumb)};
  for (const auto& image : images) SetTransparency(image.get());
  DialogItem* item = AddSlider(images[0].get(), images[1].get(), images[2].get(), value, horizontal,
                               margin, x, y, id);
  if (!item) return nullptr;
  // Ownership passes in two steps, as in AddImage: AddSlider sets plain pointers, then the same
  // pictures are handed over as unique_ptrs.
  item->SetImage(std::move(images[0]));
  item->SetSliderImages(std::move(images[1]), std::move(images[2]));
  return item;
}

// --- queries and helpers ---------------------------------------------------------------------

int CastMemberDialog::GetFontSize() { return textFont_ ? textFont_->GetH() : 0; }

// IDs need not be unique: lines and icons carry -1, and the short AddText forms use 0. The item
// added first wins.
DialogItem* CastMemberDialog::GetItemByID(int id) {
  for (const auto& owned : items_) {
    DialogItem* item = owned.get();
    if (item->GetID() == id) return item;
  }
  return nullptr;
}

DialogItem* CastMemberDialog::GetActiveRadioItem(int id) {
  for (const auto& owned : items_) {
    DialogItem* item = owned.get();
    // The type is not looked at, so a checked check box with this ID counts too.
    if (item->GetID() == id && item->GetState()) return item;
  }
  return nullptr;
}

int CastMemberDialog::GetActiveRadioItemSubID(int id) {
  DialogItem* item = GetActiveRadioItem(id);
  return item ? item->GetSubID() : -1;
}

Control* CastMemberDialog::GetBackgroundControl() {
  for (const auto& control : controls_) {
    if (control->type == kControlBackground) return control.get();
  }
  return nullptr;
}

// This deletes the item. It clears the dialog's own pointers but not those held by a Control, so a
// caller with such a control must use SetItem(nullptr) first, as PaintExtras does.
void CastMemberDialog::RemoveElementFromItems(DialogItem* item) {
  auto it =
      std::find_if(items_.begin(), items_.end(),
                   [item](const std::unique_ptr<DialogItem>& each) { return each.get() == item; });
  if (it == items_.end()) return;
  // The item is moved out and kept alive while its slot, the lists and the role pointers are
  // cleared. It is freed before the repaint, which then meets neither the item nor a pointer to
  // it.
  std::unique_ptr<DialogItem> gone = std::move(*it);
  items_.erase(it);
  buttons_.remove(item);
  textInputs_.remove(item);
  // No role may keep the deleted item.
  for (DialogItem** role : {&listBox_, &upArrow_, &downArrow_, &sliderItem_, &enterItem_,
                            &escItem_, &okButton_, &cancelButton_, &pressedItem_}) {
    if (*role == item) *role = nullptr;
  }
  // textInputs_ has already lost the item, so its front is a remaining input. Of inputs A, B and
  // C, removing a focused B gives the focus to A.
  if (focusedInput_ == item) focusedInput_ = textInputs_.empty() ? nullptr : textInputs_.front();
  gone.reset();
  RepaintAll(nullptr);
}

// Takes the item off the button list only; items_ still owns it.
void CastMemberDialog::RemoveElementFromButtons(DialogItem* item) {
  auto it = std::find(buttons_.begin(), buttons_.end(), item);
  if (it != buttons_.end()) buttons_.erase(it);
}

void CastMemberDialog::PinAdjust(int left, int right, int top, int bottom, int extraTop,
                                 int extraBottom) {
  for (const auto& item : items_) item->PinAdjust(left, right, top, bottom, extraTop, extraBottom);
  RepaintAll(nullptr);
}

void CastMemberDialog::PinAdjust(int margin, int extraTop, int extraBottom) {
  PinAdjust(margin, margin, margin, margin, extraTop, extraBottom);
}

// --- controls from configuration ---------------------------------------------------------------

int CastMemberDialog::AddControlsFromConfig(ConfigFile* file, const WString& section) {
  if (!file) return 0;
  std::list<WString> keys = file->GetKeysInSection(section);
  if (sortControlKeys_) keys.sort();
  for (const WString& key : keys) {
    // The value of the key, not the key itself, names the section that describes the control. The
    // keys settle the order in which controls are added.
    const WString name = file->Value(section, key, u"_end_");
    std::unique_ptr<Control> control = Control::CreateControlFromConfig(file, name);
    if (!control) continue;
    // Load comes before AddTo, so that the control has its settings when it joins the dialog.
    control->Load(file, name);
    control->AddTo(this);
    controls_.push_back(std::move(control));
  }
  SetKeyEquivalentsFromConfig();
  // The count is of keys, including those that gave no control.
  return static_cast<int>(keys.size());
}

void CastMemberDialog::SetKeyEquivalentsFromConfig() {
  // Button controls marked "esc" or "enter" take that role; later ones win.
  for (const auto& control : controls_) {
    auto* button = dynamic_cast<ControlButton*>(control.get());
    // A button without an item is passed over, as there is nothing to take the role.
    if (!button || !button->GetItem()) continue;
    if (button->esc) SetEscKeyItem(button->GetItem());
    if (button->enter) SetEnterKeyItem(button->GetItem());
  }
}
