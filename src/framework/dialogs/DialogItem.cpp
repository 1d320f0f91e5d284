// One element of a dialog: construction, text and text-box lines, state, slider, list box, paste, hit tests, tooltips, pinning.
#include "framework/dialogs/DialogItem.h"

#include <algorithm>

#include "framework/cast/Cast.h"
#include "framework/cast/CastMemberTooltip.h"
#include "framework/core/ConfigFile.h"
#include "framework/core/ImeHandler.h"
#include "framework/core/StringUtils.h"
#include "framework/dialogs/CastMemberDialog.h"
#include "framework/dialogs/DialogFrameworkServices.h"
#include "framework/media/Font.h"
#include "framework/media/Image.h"
#include "framework/media/Sound.h"
#include "framework/media/TextSurface.h"
#include "platform/Clipboard.h"

namespace {
// How many characters a text that does not fit its box may lose.
constexpr int kMaxCutRounds = 500;
}  // namespace

// --- construction -----------------------------------------------------------------------

DialogItem::DialogItem(CastMemberDialog* dialog, int kind, int x, int y, int id, int columns,
                       bool immediate, int rows) {
  // This layout passes no justification and width 0, so GetOffsetX answers 0 and the frame has no
  // width until an image or SetFrameSize gives it one.
  DialogItemInit(dialog, kind, x, y, id, 0, 0, immediate);
  SetName(u"Dialog Item 1");
  // SetImage and SetColumns divide the image size by these counts, so neither may fall below 1.
  columns_ = std::max(1, columns);
  rows_ = std::max(1, rows);
  column_ = row_ = 0;
}

DialogItem::DialogItem(CastMemberDialog* dialog, int kind, int x, int y, int id, int justify,
                       int width, bool immediate, int height, int valign) {
  DialogItemInit(dialog, kind, x, y, id, justify, width, immediate);
  SetName(u"Dialog Item 2");
  // For a text box this size stays, and its height later becomes the frame height. For other kinds
  // SetText replaces it with the measured size of the text.
  textSize_.Set(width, height);
  valign_ = valign;
}

DialogItem::DialogItem(CastMemberDialog* dialog, int kind, int x, int y, int id, int justify,
                       int width, int height, const Color& box, int maxChars, bool immediate) {
  DialogItemInit(dialog, kind, x, y, id, justify, width, immediate);
  SetName(u"Dialog Item 3");
  boxSize_.Set(width, height);
  boxColor_ = box;
  // The limit is checked when text is inserted through InsertText; SetText does not look at it.
  maxChars_ = maxChars;
}

// Common part of the three constructors. The frame width starts as the layout width and is
// replaced once an image is set; the frame height stays 0 until SetText, SetImage or SetFrameSize
// gives one. Without a dialog the shadow colour keeps its default.
void DialogItem::DialogItemInit(CastMemberDialog* dialog, int kind, int x, int y, int id,
                                int justify, int width, bool immediate) {
  dialog_ = dialog;
  kind_ = kind;
  x_ = x;
  y_ = y;
  id_ = id;
  justify_ = justify;
  width_ = width;
  frameW_ = width;
  immediate_ = immediate;
  if (dialog_) shadowColor_ = dialog_->GetTextShadowColor();
}

// Composition ends first, while the item is still whole, because the input handler was given a
// pointer to it. The tooltip member is only hidden here, since it belongs to the cast and not to
// the item.
DialogItem::~DialogItem() {
  ReleaseIme();
  FreeTextSurfaces();
  FreeLineSurfaces();
  tooltipCfg_.reset();
  HideTooltip();
}

// --- text ---------------------------------------------------------------------------------

void DialogItem::SetText(const WString& text) {
  text_ = text;
  if (kind_ != kItemTextBox) {
    textSize_ = font_ ? font_->TextDim(text_) : Dimension(0, 0);
    if (kind_ == kItemTextInput || kind_ == kItemListBox) {
      // The width left for text is the box less the button column and 10 pixels, for inputs as
      // well as list boxes: a box of 200 with the default column of 16 leaves 174. Characters are
      // dropped from the end and the rest measured again until it fits, so text_ itself gets
      // shorter and GetText returns the cut text.
      const int room = boxSize_.GetW() - listButtonW_ - 10;
      for (int round = 0; round < kMaxCutRounds && !text_.empty() && textSize_.GetW() > room;
           ++round) {
        text_.pop_back();
        textSize_ = font_ ? font_->TextDim(text_) : Dimension(0, 0);
      }
    }
    RebuildTextSurfaces();
    // The frame height only grows here; a smaller text set later does not shrink it.
    if (textSize_.GetH() > frameH_) frameH_ = textSize_.GetH();
  } else {
    // Wrapping leaves textSize_ alone, so the frame height of a text box is the height it was laid
    // out with, whatever the number of lines.
    WrapTextBox();
    frameH_ = textSize_.GetH();
  }
  SetDirty();
  RepaintAll();
}

// Font, colour and depth are stored before SetText runs, because SetText measures and renders with
// them.
void DialogItem::SetTextProperties(const WString& text, Font* font, const Color& color,
                                   int shadowDepth) {
  textColor_ = color;
  font_ = font;
  shadowDepth_ = shadowDepth;
  // The line height of a list box is taken once, from the first font it gets. A later font leaves
  // it as it is, and with it the number of visible lines and the line a press selects.
  if (kind_ == kItemListBox && listLineH_ == 0 && font_) listLineH_ = font_->TextDim(u"L").GetH();
  SetText(text);
}

void DialogItem::SetColor(const Color& color) {
  textColor_ = color;
  // The colour is part of the rendered surfaces, so the text has to be rendered again to show it.
  SetText(text_);
}

void DialogItem::SetBoxColor(const Color& color) {
  boxColor_ = color;
  SetDirty();
  RepaintAll();
}

void DialogItem::SetListBoxHilightCol(const Color& color) {
  if (kind_ != kItemListBox) return;
  highlightColor_ = color;
  SetDirty();
  RepaintAll();
}

bool DialogItem::AlphaNumeric(WChar ch) {
  return ch == u' ' || ch == u'_' || (ch >= u'A' && ch <= u'Z') || (ch >= u'a' && ch <= u'z') ||
         (ch >= u'0' && ch <= u'9');
}

// Width 0 means the item has no field to justify in. In a width of 200, a text 80 wide starts at
// 60 when centred and at 120 when right-justified; a text wider than the field gives a negative
// offset.
int DialogItem::GetOffsetX() const {
  if (width_ == 0) return 0;
  const int w = textSurface_ ? textSurface_->GetW() : textSize_.GetW();
  if (justify_ == kJustifyCenter) return (width_ - w) / 2;
  if (justify_ == kJustifyRight) return width_ - w;
  return 0;
}

TextSurface* DialogItem::GetLineSurface(int i) const {
  return i >= 0 && i < static_cast<int>(lines_.size()) ? lines_[i].get() : nullptr;
}

WString DialogItem::GetLineText(int i) const {
  return i >= 0 && i < static_cast<int>(lineTexts_.size()) ? lineTexts_[i] : WString();
}

bool DialogItem::EndsParagraph(int i) const {
  return std::find(paragraphEnds_.begin(), paragraphEnds_.end(), i) != paragraphEnds_.end();
}

void DialogItem::FreeTextSurfaces() {
  textSurface_.reset();
  shadowSurface_.reset();
}

void DialogItem::FreeLineSurfaces() {
  lines_.clear();
  shadowLines_.clear();
  lineTexts_.clear();
  paragraphEnds_.clear();
}

void DialogItem::RebuildTextSurfaces() {
  FreeTextSurfaces();
  if (!font_) return;
  // A masked text is rendered as the mask character repeated to the same length, while text_ keeps
  // what was really entered.
  const WString shown = mask_ != 0 ? WString(text_.size(), mask_) : text_;
  if (shadowDepth_ > 0) shadowSurface_ = std::make_unique<TextSurface>(shown, font_, shadowColor_);
  textSurface_ = std::make_unique<TextSurface>(shown, font_, textColor_);
}

// A failure can leave the lists with unequal lengths, for example a shadow line without its text
// line, so WrapTextBox throws away all lines when this answers false.
bool DialogItem::AddLine(const WString& line) {
  if (!font_) return false;
  if (shadowDepth_ > 0) {
    shadowLines_.push_back(std::make_unique<TextSurface>(line, font_, shadowColor_));
    if (!shadowLines_.back()->GetSurface()) return false;
  }
  lines_.push_back(std::make_unique<TextSurface>(line, font_, textColor_));
  lineTexts_.push_back(line);
  return lines_.back()->GetSurface() != nullptr;
}

// Paragraphs at "@"; words at blanks, each after the first keeping its
// leading blank; a word is added to the line while it fits the width. While
// the application's multi-line split is on (text without blanks), a
// paragraph is cut into single characters, the characters of the end text
// stay on their line even when they overflow it, and a character that does
// not fit starts the next line. A word that does not fit an empty line is
// put on it anyway (and clipped when drawn).
void DialogItem::WrapTextBox() {
  FreeLineSurfaces();
  if (!font_) return;
  DialogFrameworkServices* app = DialogFrameworkServices::App();
  // Without an application object the text is wrapped at blanks.
  const bool split = app && app->GetMultilineSplit() != 0;
  std::vector<WString> endUnits;
  if (split) {
    for (WChar ch : app->GetMultilineEnd()) endUnits.push_back(WString(1, ch));
  }
  std::vector<WString> paragraphs;
  StringUtils::SplitString(text_, u"@", paragraphs, false);
  bool ok = true;
  // An empty paragraph is replaced by a single blank, so that it still has something to lay out.
  // The list is a local copy, so text_ does not change.
  for (WString& paragraph : paragraphs) {
    if (!ok) break;
    // assign: GCC 12 takes the copy of a one-unit literal for an overlap (-Wrestrict).
    if (paragraph.empty()) paragraph.assign(1, u' ');
    std::vector<WString> units;
    if (split) {
      for (WChar ch : paragraph) units.push_back(WString(1, ch));
    } else {
      StringUtils::SplitString(paragraph, u" ", units, true);
    }
    WString line;
    int lineW = 0;
    for (size_t i = 0; i < units.size() && ok; ++i) {
      const WString& unit = units[i];
      const int unitW = font_->TextDim(unit).GetW();
      const bool isEnd = split && std::find(endUnits.begin(), endUnits.end(), unit) != endUnits.end();
      // The first unit is accepted at any width, which guarantees progress. With a width of 100
      // and 70 used, a unit of 30 still fits and one of 31 does not.
      if (line.empty() || lineW + unitW <= width_ || isEnd) {
        line += unit;
        lineW += unitW;
        continue;
      }
      ok = AddLine(line);
      if (split) {
        // The character that did not fit starts the next line.
        line.clear();
        lineW = 0;
        // Stepping back cancels the loop's increment, so the same character is tried again on the
        // empty line, where it is accepted. The index cannot pass below 0, because a full line
        // means at least one unit came before this one.
        --i;
        continue;
      }
      // The blank that separated the word from the one before is dropped at the start of a line,
      // so the width has to be measured again without it.
      line = !unit.empty() && unit[0] == u' ' ? unit.substr(1) : unit;
      lineW = font_->TextDim(line).GetW();
    }
    if (ok && !line.empty()) ok = AddLine(line);
    // The paragraph's last line is the newest one in the list; EndsParagraph looks these indices
    // up.
    if (!lines_.empty()) paragraphEnds_.push_back(static_cast<int>(lines_.size()) - 1);
  }
  // The result is all or nothing: one line that cannot be rendered leaves the text box without
  // lines.
  if (!ok) FreeLineSurfaces();
}

// --- look, place and state --------------------------------------------------------------

void DialogItem::SetExit(int code) {
  if (kind_ == kItemButton || kind_ == kItemCustomButton) exit_ = code;
}

void DialogItem::SetColumns(int columns) {
  columns_ = std::max(1, columns);
  // The frame width follows the image already shown, but nothing is marked or repainted here.
  if (image_) frameW_ = image_->GetW() / columns_;
}

void DialogItem::SetImage(Image* image) {
  image_ = image;
  if (!image_) return;
  // The image is a sheet of equal frames: 128 pixels in 4 columns give frames 32 wide, and a
  // remainder is dropped. A label taller than the frame sets the height, so a frame of 16 with a
  // text of 20 counts as 20.
  frameW_ = image_->GetW() / columns_;
  frameH_ = std::max(image_->GetH() / rows_, textSize_.GetH());
  SetDirty();
  RepaintAll();
}

void DialogItem::SetImage(std::unique_ptr<Image> image) {
  if (!image) return;
  // The shown pointer is switched before the ownership, because the assignment below frees the
  // item's previous own image and image_ must not point to it by then.
  SetImage(image.get());
  ownImage_ = std::move(image);
}

void DialogItem::SetSliderImages(Image* rest, Image* thumb) {
  image2_ = rest;
  thumb_ = thumb;
}

void DialogItem::SetSliderImages(std::unique_ptr<Image> rest, std::unique_ptr<Image> thumb) {
  // The plain pointers are taken while the arguments still hold the images, and before the earlier
  // own images are freed by the two moves.
  SetSliderImages(rest.get(), thumb.get());
  ownImage2_ = std::move(rest);
  ownThumb_ = std::move(thumb);
}

void DialogItem::SetFrame(int column, int row) {
  column_ = column;
  row_ = row;
  SetDirty();
  RepaintAll();
}

void DialogItem::Move(int x, int y) {
  x_ = x;
  y_ = y;
  SetDirty();
  RepaintAll();
}

void DialogItem::SetVisible(bool on) {
  visible_ = on;
  SetDirty();
  RepaintAll();
}

void DialogItem::SetInactive(bool on) {
  inactive_ = on;
  SetDirty();
  RepaintAll();
}

void DialogItem::SetCaret(bool on) {
  caret_ = on;
  // The flag is stored for every kind, but only an input is marked for drawing. No repaint is
  // asked for here.
  if (kind_ == kItemTextInput) SetDirty();
}

void DialogItem::RepaintAll() {
  if (dialog_) dialog_->RepaintAll(nullptr);
}

// The alpha is set on the image object itself, so other items showing the same borrowed image are
// affected too. Text surfaces are made anew by each SetText, which does not pass this alpha on.
// Kinds not listed are left unmarked.
void DialogItem::SetAlpha(int alpha) {
  switch (kind_) {
    case kItemButton:
    case kItemImage:
    case kItemCustomButton:
    case kItemIcon:
      if (image_) image_->SetAlpha(alpha);
      break;
    case kItemCheckBox:
    case kItemRadio:
      if (image_) image_->SetAlpha(alpha);
      if (textSurface_) textSurface_->SetAlpha(alpha);
      break;
    case kItemText:
      if (textSurface_) textSurface_->SetAlpha(alpha);
      if (shadowSurface_) shadowSurface_->SetAlpha(alpha);
      break;
    default:
      return;
  }
  SetDirty();
}

bool DialogItem::SwapImages(bool highlight, bool force) {
  if (specialMode_ && !force) return false;
  const bool changed = highlighted_ != highlight;
  highlighted_ = highlight;
  if (!changed) return false;
  if (highlight && !overSound_.empty()) {
    // The skip flag lasts for one change to highlighted and is cleared even when an inactive item
    // stays silent.
    if (!skipOverSound_ && !inactive_) PlaySound(overSound_);
    skipOverSound_ = false;
  }
  SetDirty();
  if (image_ && dialog_) {
    // The area is given relative to the dialog, so the dialog's own place is not added.
    Fr::Rectangle area(x_, y_, frameW_, frameH_);
    dialog_->RepaintAll(&area);
  }
  return true;
}

bool DialogItem::Set(const std::list<std::unique_ptr<DialogItem>>& items, bool flag, int px,
                     int py) {
  (void)px;
  if (kind_ == kItemCheckBox || kind_ == kItemRadio) {
    if (kind_ == kItemCheckBox) {
      // A press passes the current state as the flag, so the box takes the opposite one: a checked
      // box comes in as true and ends unchecked.
      state_ = !flag;
    } else {
      // Radios with the same id form a group. The whole group is cleared first, this item
      // included, and only then is this one switched on, so the order matters. With the flag set,
      // the saved states move along, which makes this choice the one a cancel returns to.
      for (const auto& other : items) {
        if (other->id_ != id_) continue;
        other->state_ = false;
        if (flag) other->savedState_ = false;
        other->SetDirty();
      }
      state_ = true;
      if (flag) savedState_ = true;
      if (dialog_) dialog_->SetRadioSetting(subId_);
    }
    SetDirty();
    if (dialog_) {
      // The dialog is told after the new state is stored, so that it can read it from the item.
      if (immediate_) dialog_->ImmediateAction(this);
      dialog_->RepaintAll(nullptr);
    }
    return true;
  }
  if (kind_ == kItemListBox) {
    if (listLineH_ <= 0 || !dialog_) return false;
    const int line = (py - y_ - dialog_->GetY()) / listLineH_ + scroll_;
    const int count = static_cast<int>(dialog_->GetListBoxEntries().size());
    bool taken = false;
    if (line >= 0 && line < count) {
      const bool changed = line != selected_;
      selected_ = line;
      SetDirty();
      dialog_->ImmediateAction(this);
      taken = changed || line == 0;
    }
    dialog_->RepaintAll(nullptr);
    return taken;
  }
  // The remaining kinds have no state to switch here; an immediate one saves its state and reports
  // to the dialog.
  if (immediate_) {
    savedState_ = state_;
    if (dialog_) dialog_->ImmediateAction(this);
  }
  return true;
}

// --- slider -------------------------------------------------------------------------------

int DialogItem::TrackLength() const {
  // The track is as long as one frame of the image along the slider's axis, not the whole sheet.
  if (!image_) return 0;
  return horizontal_ ? image_->GetW() / columns_ : image_->GetH() / rows_;
}

int DialogItem::ThumbSize() const {
  if (!thumb_) return 0;
  return horizontal_ ? thumb_->GetW() : thumb_->GetH();
}

int DialogItem::ThumbWidth() const { return thumb_ ? thumb_->GetW() : 0; }

int DialogItem::SetSlider(int px, int py) {
  const int thumb = ThumbSize();
  // This is the distance the thumb can travel: a track of 200 with a margin of 10 and a thumb of
  // 20 leaves 170, and a position of 85 in it gives the value 50.
  const int range = TrackLength() - margin_ - thumb;
  // A track with no room for the thumb to travel keeps its value.
  if (range <= 0) return sliderValue_;
  const int dx = dialog_ ? dialog_->GetX() : 0;
  const int dy = dialog_ ? dialog_->GetY() : 0;
  int value;
  if (horizontal_) {
    // Half the thumb is taken off so that its middle follows the pointer. A point before the track
    // counts as 0, one past its end as the full range.
    const int p = std::max(0, px - thumb / 2 - x_ - dx);
    value = std::min(range, p) * 100 / range;
  } else {
    const int p = std::max(0, py - thumb / 2 - y_ - dy);
    // A vertical slider counts from the bottom, so the top of the track is 100 and the bottom is
    // 0.
    value = (range - std::min(range, p)) * 100 / range;
  }
  // The dialog hears of real changes only, and after the value is stored.
  if (value != sliderValue_) {
    sliderValue_ = value;
    SetDirty();
    if (dialog_) dialog_->SliderSet(id_, value);
  }
  return sliderValue_;
}

// --- list box -----------------------------------------------------------------------------

void DialogItem::SetListBoxEntries(const std::vector<WString>& entries) {
  if (kind_ != kItemListBox || !dialog_) return;
  // The entries are kept by the dialog; the item holds only the selection and the scroll position.
  dialog_->GetListBoxEntries() = entries;
  // A selection past the new end returns to the first entry. For an empty list the index is then 0
  // as well, and GetListBoxSelectedText answers with an empty text.
  if (selected_ >= static_cast<int>(entries.size())) selected_ = 0;
  SetDirty();
  dialog_->CheckArrows();
  dialog_->RepaintAll(nullptr);
}

void DialogItem::SetListBoxIndex(int index) {
  if (kind_ != kItemListBox || !dialog_) return;
  // An index outside the list is ignored and the old selection stays. A valid one neither scrolls
  // the list nor reports to the dialog.
  if (index < 0 || index >= static_cast<int>(dialog_->GetListBoxEntries().size())) return;
  selected_ = index;
  SetDirty();
  RepaintAll();
}

void DialogItem::SetListBoxScrollPos(int position) {
  if (kind_ != kItemListBox || !dialog_) return;
  const int count = static_cast<int>(dialog_->GetListBoxEntries().size());
  // The last position still fills the box: 12 entries with 5 visible lines allow 0 to 7, and a
  // list that fits entirely allows only 0.
  const int last = std::max(0, count - GetListBoxNumLines());
  scroll_ = std::max(0, std::min(position, last));
  SetDirty();
  RepaintAll();
}

void DialogItem::ListBoxScrollUp() {
  if (kind_ != kItemListBox || !dialog_) return;
  if (scroll_ > 0) {
    --scroll_;
    SetDirty();
  }
  // The arrows are checked even when the list could not move.
  dialog_->CheckArrows();
}

void DialogItem::ListBoxScrollDown() {
  if (kind_ != kItemListBox || !dialog_) return;
  const int count = static_cast<int>(dialog_->GetListBoxEntries().size());
  // The list stops once its last entry is visible, the same limit that SetListBoxScrollPos keeps.
  if (scroll_ + GetListBoxNumLines() < count) {
    ++scroll_;
    SetDirty();
  }
  dialog_->CheckArrows();
}

int DialogItem::GetListBoxIndex() const { return kind_ == kItemListBox ? selected_ : -1; }

int DialogItem::GetListBoxNumLines() const {
  if (kind_ != kItemListBox || listLineH_ <= 0) return 0;
  // A line only partly inside the box does not count: a height of 110 with lines of 20 gives 5.
  return boxSize_.GetH() / listLineH_;
}

WString DialogItem::GetListBoxSelectedText() const {
  if (kind_ != kItemListBox || !dialog_) return WString();
  const std::vector<WString>& entries = dialog_->GetListBoxEntries();
  if (selected_ < 0 || selected_ >= static_cast<int>(entries.size())) return WString();
  return entries[selected_];
}

// --- paste and clipboard ------------------------------------------------------------------

bool DialogItem::InsertText(const WString& text) {
  if (text.empty()) return true;
  // All tests come before the first change, so a refused text leaves the item as it was.
  for (WChar ch : text) {
    if (ch < 1 || ch > 127) return false;
    if (alphaNumericOnly_ && !AlphaNumeric(ch)) return false;
  }
  // With a limit of 20 and 18 characters present, 2 more are accepted and 3 are refused as a
  // whole.
  if (static_cast<int>(text_.size() + text.size()) > maxChars_) return false;
  WString pasted = text;
  if (uppercaseOnly_) StringUtils::ToUpper(pasted);
  // SetText may still cut the joined text to the width of the box, so a true answer does not
  // promise that all of it was kept.
  SetText(text_ + pasted);
  return true;
}

bool DialogItem::SetClipboardText(const WString& text) {
  // What a masked input hides is never handed to other programs.
  if (mask_ != 0) return false;
  return platform::SystemClipboard()->SetText(wstr::ToUtf8(text));
}

WString DialogItem::GetClipboardText() {
  std::string utf8;
  if (!platform::SystemClipboard()->GetText(&utf8)) return WString();
  return wstr::FromUtf8(utf8);
}

// --- hit tests ------------------------------------------------------------------------------

int DialogItem::GetScreenX() const { return (dialog_ ? dialog_->GetX() : 0) + x_; }
int DialogItem::GetScreenY() const { return (dialog_ ? dialog_->GetY() : 0) + y_; }

// The result is relative to the dialog; ToScreen adds the dialog's place and scale. Kinds without
// a case of their own use the frame size.
Fr::Rectangle DialogItem::GetRect() const {
  int x = x_, y = y_, w = frameW_, h = frameH_;
  switch (kind_) {
    case kItemLine:
      w = rectW_;
      h = rectH_;
      break;
    case kItemCheckBox:
    case kItemRadio:
      // The box and the label beside it.
      w = frameW_ + indent_ + textSize_.GetW();
      break;
    case kItemTextInput:
    case kItemListBox:
      w = boxSize_.GetW();
      h = boxSize_.GetH();
      break;
    case kItemTextBox:
      w = width_;
      h = textSize_.GetH();
      break;
    case kItemText:
    case kItemClickableText:
      // Where Paint puts the text: shifted by its justification.
      x += GetOffsetX();
      w = textSize_.GetW();
      h = textSize_.GetH();
      break;
    default:
      break;
  }
  return Fr::Rectangle(x, y, std::max(0, w), std::max(0, h));
}

Fr::Rectangle DialogItem::ToScreen(const Fr::Rectangle& r) const {
  if (!dialog_) return r;
  if (dialog_->ScaleIsFullSize()) {
    return Fr::Rectangle(dialog_->GetX() + r.GetX(), dialog_->GetY() + r.GetY(), r.GetW(),
                         r.GetH());
  }
  // A dialog that grows or shrinks is drawn scaled about its centre.
  const float sx = dialog_->GetScaleX();
  const float sy = dialog_->GetScaleY();
  // Place and size are scaled separately and truncated to whole pixels: at half scale an offset of
  // 41 becomes 20, counted from the scaled corner of the dialog.
  return Fr::Rectangle(dialog_->GetScaledX() + static_cast<int>(r.GetX() * sx),
                       dialog_->GetScaledY() + static_cast<int>(r.GetY() * sy),
                       static_cast<int>(r.GetW() * sx), static_cast<int>(r.GetH() * sy));
}

Fr::Rectangle DialogItem::GetScreenRect() const { return ToScreen(GetRect()); }

bool DialogItem::Contains(int px, int py) const {
  switch (kind_) {
    case kItemTextInput:
    case kItemListBox:
    case kItemClickableText:
    case kItemCheckBox:
    case kItemRadio:
    case kItemButton:
    case kItemCustomButton:
    case kItemSlider:
      break;
    default:
      return false;
  }
  // The hit test goes by where the item is drawn, so that what is seen is
  // what takes the click.
  Fr::Rectangle r = GetRect();
  if (hotRect_) {
    // The hot rectangle replaces the item's own and is scaled with the dialog like it. Its right
    // and bottom edges lie outside, while the ordinary test below includes them.
    r = ToScreen(Fr::Rectangle(x_ + hotRect_->GetX(), y_ + hotRect_->GetY(), hotRect_->GetW(),
                               hotRect_->GetH()));
    return px >= r.GetX() && px < r.GetRight() && py >= r.GetY() && py < r.GetBottom();
  }
  // The list box's button column takes no line clicks.
  if (kind_ == kItemListBox) r.SetW(std::max(0, r.GetW() - listButtonW_));
  // The button column was taken off in unscaled units, so it shrinks and grows together with the
  // box.
  r = ToScreen(r);
  return px >= r.GetX() && px <= r.GetRight() && py >= r.GetY() && py <= r.GetBottom();
}

void DialogItem::SetHotRect(int x, int y, int w, int h) { hotRect_ = Fr::Rectangle(x, y, w, h); }

void DialogItem::ClearHotRect() { hotRect_.reset(); }

// --- tooltips and sounds ------------------------------------------------------------------

void DialogItem::SetTooltipCfg(const WString& name) {
  if (name.empty()) return;
  SetTooltipCfg(std::make_unique<ConfigFile>(name));
}

void DialogItem::SetTooltipCfg(std::unique_ptr<ConfigFile> cfg) {
  if (!cfg) {
    // Without a configuration the tooltip cannot be shown, so its member is given up as well.
    FreeTooltip(true);
    return;
  }
  tooltipCfg_ = std::move(cfg);
}

CastMember* DialogItem::LiveTooltip() {
  if (!tooltip_) return nullptr;
  Cast* cast = GetCast();
  // The stored pointer may be stale, so it is only compared with the cast's lists here and not
  // followed. A member already removed but still listed by the cast counts as alive.
  if (cast && (cast->Contains(tooltip_) || cast->RemovedMembersContains(tooltip_))) return tooltip_;
  // The cast is gone or has deleted the member.
  tooltip_ = nullptr;
  return nullptr;
}

void DialogItem::FreeTooltip(bool remove) {
  // With the configuration gone, ShowTooltip does nothing until a new one is set.
  tooltipCfg_.reset();
  CastMember* tip = LiveTooltip();
  if (!tip) return;
  tip->Hide();
  if (remove) {
    // The cast is not null here, because LiveTooltip returns a member only when there is one. The
    // item forgets the pointer, since the cast now decides when the member goes.
    GetCast()->SafeDelete(tip);
    tooltip_ = nullptr;
  }
}

void DialogItem::ShowTooltip(int mouseX, int mouseY) {
  if (!tooltipCfg_) return;
  Cast* cast = GetCast();
  if (!cast) return;
  CastMember* tip = LiveTooltip();
  if (!tip) {
    // The cast owns the new member, so the item keeps a plain pointer and checks it through
    // LiveTooltip before each use. The mouse position goes in with the constructor, so nothing has
    // to be moved this time.
    tooltip_ = new CastMemberTooltip(cast, WString(), mouseX, mouseY, 1, tooltipCfg_.get());
    return;
  }
  auto* box = dynamic_cast<CastMemberTooltip*>(tip);
  if (box) box->MoveWithOffsets(mouseX, mouseY);
  // A tooltip already up (or fading in) only follows the mouse.
  if (tip->IsVisible()) return;
  tip->SetPriority(1, false);
  tip->Show();
  if (box) tip->FadeIn(box->GetFadeAlphaMax(), static_cast<uint32_t>(box->GetFadeInSpeed()), nullptr);
}

void DialogItem::HideTooltip() {
  // The member stays in the cast, ready for the next ShowTooltip.
  if (CastMember* tip = LiveTooltip()) tip->Hide();
}

void DialogItem::PlaySound(const WString& name) {
  if (!name.empty()) Sound::Play(name, nullptr, -1, 1);
}

void DialogItem::PlayMouseDownSound() {
  PlaySound(downSound_);
  skipOverSound_ = true;
}

void DialogItem::PlayMouseClickSound() {
  PlaySound(clickSound_);
  skipOverSound_ = true;
}

void DialogItem::PlayMouseUpSound() {
  PlaySound(upSound_);
  skipOverSound_ = true;
}

// --- placement and input method ---------------------------------------------------------

void DialogItem::PinAdjust(int left, int right, int top, int bottom, int extraTop,
                           int extraBottom) {
  if (!dialog_) return;
  const int W = dialog_->GetW();
  const int H = dialog_->GetH();
  // The order of the steps decides which pin wins: centring, then rounding down to a multiple of 5
  // (163 becomes 160), then the edges. An edge therefore overrides centring and is not rounded
  // itself.
  if (pin_ & 0x10) x_ = (W - frameW_) / 2;
  if (pin_ & 0x20) y_ = (H - frameH_) / 2;
  if (pin_ & 0x40) {
    x_ -= x_ % 5;
    y_ -= y_ % 5;
  }
  if (pin_ & 0x01) x_ = noMargins_ ? 0 : left;
  if (pin_ & 0x02) {
    // In a dialog 400 wide, a frame of 100 with a right margin of 10 lands at 290. When left and
    // right are both set, right wins, because it comes later; the item is not stretched. Bottom
    // overrides top in the same way.
    x_ = W - frameW_ - (noMargins_ ? 0 : right);
    if (noMargins_ && GetDebugFlag()) DebugVar2(LogInfo, u"PIN RIGHT NO-M %d", x_);
  }
  // Without margins the extra space is dropped too, not just the margin.
  if (pin_ & 0x04) y_ = noMargins_ ? 0 : top + extraTop;
  if (pin_ & 0x08) {
    y_ = H - frameH_ - (noMargins_ ? 0 : bottom + extraBottom);
    if (noMargins_ && GetDebugFlag()) DebugVar2(LogInfo, u"PIN BOTTOM NO-M %d", y_);
  }
  SetDirty();
}

void DialogItem::GetIme(ImeHandler* handler) {
  // Any earlier composition is ended first, so a null handler simply stops it. The handler is
  // remembered only when it really started, which keeps EndInput paired with a successful
  // StartInput.
  ReleaseIme();
  if (handler && handler->StartInput(this, font_) != 0) ime_ = handler;
}

void DialogItem::ReleaseIme() {
  if (!ime_) return;
  ImeHandler* handler = ime_;
  // The pointer is cleared before the call, so that a release arriving again from within EndInput
  // finds nothing left to do.
  ime_ = nullptr;
  handler->EndInput(this);
}

// --- the dialog -------------------------------------------------------------------------------

Cast* DialogItem::GetCast() const { return dialog_ ? dialog_->GetCast() : nullptr; }

CastMember* DialogItem::GetDialogMember() { return dialog_; }
