// The resizable dialog: reading its sections, wrapping and measuring its text, sizing, the tiled box, the text lines and the combined controls.
#include "framework/dialogs/CastMemberDialogResizable.h"

#include <SDL_ttf.h>

#include <algorithm>

#include "framework/cast/CastManager.h"
#include "framework/core/ConfigFile.h"
#include "framework/dialogs/Control.h"
#include "framework/dialogs/DialogFrameworkServices.h"
#include "framework/dialogs/DialogItem.h"
#include "framework/dialogs/ImageControls.h"
#include "framework/media/Canvas.h"
#include "framework/media/ConfigResources.h"
#include "framework/media/Font.h"
#include "framework/media/Image.h"

namespace {

// The most text lines a dialog keeps.
constexpr int kMaxLinesLimit = 1000;

int Number(ConfigFile* file, const WString& section, const WString& key, int def) {
  return file->Value(section, key, static_cast<double>(def)).ToInt();
}

// The part of the canvas an item takes, from its position.
Fr::Rectangle ItemExtent(DialogItem* item) {
  // The frame size is the starting point; types that show text or a box replace it. A check box
  // with a 16 by 16 frame, indent 4 and a text of 100 by 20 takes 16 + 4 + 100 = 120 by 20.
  // CalculateDialogDims grows the box to hold these extents.
  int w = item->GetFrameWidth();
  int h = item->GetFrameHeight();
  switch (item->GetType()) {
    case kItemTextInput:
    case kItemListBox:
      w = item->GetBoxSize().GetW();
      h = item->GetBoxSize().GetH();
      break;
    case kItemText:
    case kItemClickableText:
      w = std::max(item->GetWidth(), item->GetTextSize().GetW());
      h = item->GetTextSize().GetH();
      break;
    case kItemCheckBox:
    case kItemRadio:
      w = item->GetFrameWidth() + item->GetIndent() + item->GetTextSize().GetW();
      h = std::max(item->GetFrameHeight(), item->GetTextSize().GetH());
      break;
    case kItemTextBox:
      w = item->GetWidth();
      break;
    default:
      break;
  }
  return Fr::Rectangle(item->GetX(), item->GetY(), w, h);
}

// The application's first framework font, or null.
Font* FirstFrameworkFont() {
  DialogFrameworkServices* app = DialogFrameworkServices::App();
  return app ? app->GetFrameworkFont(1) : nullptr;
}

// The text between the first open tag and the close tag after it; false
// (the part unchanged) unless both are there in that order.
bool Between(WString& part, const WString& open, const WString& close) {
  const size_t begin = part.find(open);
  if (begin == WString::npos) return false;
  // The close tag is sought only behind the open one. With "[" and "]" as tags, "a[b]c" has begin
  // 1 and end 3, so one character from position 2 is kept: "b". Text outside the tags is dropped.
  const size_t end = part.find(close, begin + open.size());
  if (end == WString::npos) return false;
  part = part.substr(begin + open.size(), end - begin - open.size());
  return true;
}

// The pieces of a text between the separators (an empty text gives none).
std::vector<WString> Split(const WString& text, const WString& separator) {
  std::vector<WString> parts;
  if (text.empty()) return parts;
  size_t start = 0;
  // Splitting "a||b" at "|" gives "a", an empty piece and "b", so empty lines survive. The
  // separator must not be empty, or start would never move on.
  for (;;) {
    const size_t at = text.find(separator, start);
    if (at == WString::npos) {
      parts.push_back(text.substr(start));
      return parts;
    }
    parts.push_back(text.substr(start, at - start));
    start = at + separator.size();
  }
}

}  // namespace

CastMemberDialogResizable::CastMemberDialogResizable(ConfigFile* /*unused*/, Cast* cast, int id,
                                                     DialogAttributes* attributes,
                                                     DialogListener* listener)
    : CastMemberDialogImage(cast, id, attributes, listener) {
  SetName(u"CastMemberDialogResizable");
}

CastMemberDialogResizable::~CastMemberDialogResizable() {
  // The items and controls go first: the text lines use the font and the
  // box picture is the back image.
  Clear();
  // The back image points at the picture boxImage_ owns, so it is cleared before that picture is
  // freed.
  backImage_ = nullptr;
  boxImage_.reset();
  ownFont_.reset();
}

void CastMemberDialogResizable::Clear() {
  textItems_.clear();
  paragraphEnds_.clear();
  // The shared controls stay their owner's; they must not keep items of
  // this dialog once those are gone.
  for (Control* control : sharedControls_) {
    // This runs before the base Clear deletes the items, because it asks the item for its dialog.
    // A shared control may by now hold an item of another dialog, and that one is left in place.
    if (control->GetItem() && control->GetItem()->GetDialog() == this) control->SetItem(nullptr);
  }
  sharedControls_.clear();
  CastMemberDialogImage::Clear();
}

void CastMemberDialogResizable::AddSharedControl(Control* control) {
  if (!control) return;
  // A control listed twice would be painted twice by PaintExtras, so repeats are ignored.
  if (std::find(sharedControls_.begin(), sharedControls_.end(), control) != sharedControls_.end())
    return;
  sharedControls_.push_back(control);
}

int CastMemberDialogResizable::GetH() {
  // Once the box picture is built, its height is the dialog's; until then the base class answers.
  return boxImage_ ? boxImage_->GetH() : CastMemberDialogImage::GetH();
}

ControlBackground* CastMemberDialogResizable::GetBackground() {
  return dynamic_cast<ControlBackground*>(GetBackgroundControl());
}

Image* CastMemberDialogResizable::Tiles() {
  ControlBackground* background = GetBackground();
  Image* tiles = background ? background->image.get() : nullptr;
  // Callers divide by the tile size and step their loops by it, so a sheet measuring less than 1
  // counts as none.
  if (!tiles || tiles->GetW() < 1 || tiles->GetH() < 1) return nullptr;
  return tiles;
}

int CastMemberDialogResizable::GetHeaderHeight() {
  ControlBackground* background = GetBackground();
  return background ? background->headerHeight : 0;
}

bool CastMemberDialogResizable::UsesTiles() {
  ControlBackground* background = GetBackground();
  return background && (background->tileCols > 1 || background->tileRows > 1);
}

Font* CastMemberDialogResizable::TextBlockFont() {
  // CalculateTextDims and AddTextBlock both get their font here, so lines are made with the font
  // they were measured with. With neither font there is no text block.
  return ownFont_ ? ownFont_.get() : FirstFrameworkFont();
}

bool CastMemberDialogResizable::IsButtonAreaControl(Control* control) {
  const ControlKind* kind = control ? Control::KindOf(control->type) : nullptr;
  if (kind == nullptr || !kind->buttonArea) return false;
  // The kind must allow it, and the control must be pinned or have no position of its own, which
  // means both coordinates at -1. Without a pin, a single -1 is not enough.
  return control->pin > 0 || (control->position.x == -1 && control->position.y == -1);
}

// --- reading ---------------------------------------------------------------------------------

void CastMemberDialogResizable::LoadConfigOptions(ConfigFile* file, const WString& section) {
  if (!file) return;
  // ReadBoxSettings reads "dialog" first and then the dialog's own section. Settings whose present
  // value is passed as the default survive the second read when their key is absent. The control
  // list, the text and "textcombine" do not carry over: each read starts them afresh.
  controlList_ = file->Value(section, u"controls", ConfigFile::kNoDefault).GetText();
  const WString text = file->Value(section, u"text", ConfigFile::kNoDefault).GetText();
  text_ = text == u"0" ? WString() : text;
  // The text is kept as read, because CalculateTextDims rewrites text_ and AddTextBlock later
  // compares the two.
  sourceText_ = text_;
  cfgPos_ = file->ValueAsPoint(section, u"pos", cfgPos_);
  maxLines_ = Number(file, section, u"maxlines", maxLines_);
  shortestFullLine_ = Number(file, section, u"shortestfullline", shortestFullLine_);
  textCombine_ = Number(file, section, u"textcombine", 0);
  margin_ = Number(file, section, u"margin", margin_);
  // The sides take the first "margin" read; later ones leave them alone.
  for (int* side : {&marginLeft_, &marginRight_, &marginTop_, &marginBottom_}) {
    if (*side == kUnset) *side = margin_;
  }
  // Say "dialog" has margin 10, and the own section has margin 20 and marginleft 5. The first read
  // sets all four sides to 10. The second sets margin_ to 20, but only the left side changes, to
  // 5.
  marginLeft_ = Number(file, section, u"marginleft", marginLeft_);
  marginRight_ = Number(file, section, u"marginright", marginRight_);
  marginTop_ = Number(file, section, u"margintop", marginTop_);
  marginBottom_ = Number(file, section, u"marginbottom", marginBottom_);
  SetSortControlKeys(Number(file, section, u"sort", sortControlKeys_ ? 1 : 0) != 0);
  justify_ = Number(file, section, u"justify", justify_);
  xOffset_ = Number(file, section, u"xoffset", xOffset_);
  buttonSpacing_ = Number(file, section, u"buttonspacebetween", buttonSpacing_);
  orientation_ = Number(file, section, u"orientation", orientation_);
  minSize_ = file->ValueAsPoint(section, u"minsize", minSize_);
  textShadowDepth_ = Number(file, section, u"shadowdepth", textShadowDepth_);
  fontColor_ = file->ValueAsColor(section, u"fontcolor", fontColor_);
  textOffset_ = file->ValueAsPoint(section, u"textoffset", textOffset_);
  if (section == u"dialog") ownFont_.reset();
  if (Font* font = configresources::GetFont(*file, section)) {
    // ownFont_ takes over the font. Resetting it to the pointer it already holds would delete that
    // very font, hence the comparison.
    if (font != ownFont_.get()) ownFont_.reset(font);
  }
}

// --- building ---------------------------------------------------------------------------------

bool CastMemberDialogResizable::Init(ConfigFile* file, const WString& section) {
  FrameworkServices* app = FrameworkServices::App();
  // The screen size limits the numbers that follow. It is at least 1 by 1, and 800 by 600 is
  // assumed without an application.
  const FrPoint screen(std::max(1, app ? app->GetAppWidth() : 800),
                       std::max(1, app ? app->GetAppHeight() : 600));
  ReadBoxSettings(file, section, screen);
  // Controls come before the measuring, because the box is sized around their items. The
  // background control is among them, so Tiles can only be asked after this.
  AddControlsFromConfig(file, controlList_);

  // The box is laid out in whole tiles of the background control's sheet.
  ControlBackground* background = GetBackground();
  if (!Tiles()) {
    DebugVar2(LogError,
              u"Dialog section [%s]: no background control with a tile picture - not built",
              section);
    return false;
  }
  Bound(u"headerheight", background->headerHeight, 0, screen.y);
  Bound(u"footerheight", background->footerHeight, 0, screen.y);
  const int header = background->headerHeight;
  const int footer = background->footerHeight;

  int W = 0, H = 0, textTop = 0, buttonTop = 0;
  CalculateDialogDims(W, H, textTop, buttonTop, header, footer);
  // No bigger than the screen; both margins of a side still fit in it.
  Bound(u"width", W, 1, screen.x);
  Bound(u"height", H, 1, screen.y);
  SetDimensions(W, H);
  FrPoint at = GetCfgPos();
  // A coordinate of -1 centres the dialog on that axis: width 208 on a screen 800 wide gives x
  // 296. W and H must be final by now.
  if (at.x == -1) at.x = (screen.x - W) / 2;
  if (at.y == -1) at.y = (screen.y - H) / 2;
  Move(at.x, at.y, false);

  Canvas* canvas = BuildBoxPicture(W, H, header, footer);
  PlaceTextAndControls(textTop, buttonTop, W);
  // Pinned items must be moved before PaintExtras, which paints the combined ones where they stand
  // and then removes them.
  PinAdjust(marginLeft_, marginRight_, marginTop_, marginBottom_, header, footer);
  PaintExtras(canvas);
  AllowDragging(true);
  return true;
}

void CastMemberDialogResizable::ReadBoxSettings(ConfigFile* file, const WString& section,
                                                FrPoint screen) {
  section_ = section;
  // Unset sides take the margin about to be read instead of keeping values from an earlier Init.
  marginLeft_ = marginRight_ = marginTop_ = marginBottom_ = kUnset;
  if (section != u"dialog") LoadConfigOptions(file, u"dialog");
  LoadConfigOptions(file, section);
  // A dialog read from nothing keeps its sides.
  for (int* side : {&marginLeft_, &marginRight_, &marginTop_, &marginBottom_}) {
    if (*side == kUnset) *side = margin_;
  }
  // The data's numbers, within what a dialog on the screen can use: each
  // side margin at most half of the largest dialog.
  Bound(u"marginleft", marginLeft_, 0, screen.x / 2);
  Bound(u"marginright", marginRight_, 0, screen.x / 2);
  Bound(u"margintop", marginTop_, 0, screen.y / 2);
  Bound(u"marginbottom", marginBottom_, 0, screen.y / 2);
  Bound(u"minsize width", minSize_.x, 0, screen.x);
  Bound(u"minsize height", minSize_.y, 0, screen.y);
  Bound(u"buttonspacebetween", buttonSpacing_, 0, screen.y);
  Bound(u"xoffset", xOffset_, -screen.x, screen.x);
  Bound(u"textoffset x", textOffset_.x, -screen.x, screen.x);
  Bound(u"textoffset y", textOffset_.y, -screen.y, screen.y);
  Bound(u"maxlines", maxLines_, 0, kMaxLinesLimit);
}

Canvas* CastMemberDialogResizable::BuildBoxPicture(int W, int H, int header, int footer) {
  ControlBackground* background = GetBackground();
  auto own = std::make_unique<Canvas>(
      W, H, AlphaBlendedDialogBackgroundsEnabled() ? Canvas::PerPixelFormat() : GetSWPixelFormat());
  Canvas* canvas = own.get();
  if (!AlphaBlendedDialogBackgroundsEnabled()) {
    const bool keyed = background->KeyedSheet() != nullptr;
    // What the tiles leave (header and footer bands, keyed pixels) shows
    // through: it is the fill colour, which the dialog treats as transparent.
    if (header >= 1 || footer >= 1 || keyed) {
      canvas->Clear(background->fillColor);
      UseTransparentBackground(background->fillColor);
    }
  }
  canvas->SetName(u"CastMemberDialogResizable Canvas");
  // The order matters when there is a header, because the inside loop then reaches the bottom edge
  // row and the side loop reaches the bottom corners. With H 164, header 20, no footer and tiles
  // 16 high, inside tiles are also drawn at y 148, where the bottom edge belongs. Edges therefore
  // go over the inside, and corners go last.
  PaintBackground(canvas, W, H, header, footer);
  PaintEdges(canvas, W, H, header, footer);
  PaintCorners(canvas, W, H, header, footer);

  boxImage_ = std::make_unique<Image>(std::move(own));
  // boxImage_ now owns the canvas. The plain pointer taken before the move is returned so that
  // PaintExtras can paint into the same picture.
  SetBackImage(boxImage_.get());
  return canvas;
}

void CastMemberDialogResizable::PlaceTextAndControls(int textTop, int buttonTop, int W) {
  const int y = textTop + vRound_ / 2 + textOffset_.y;
  int x = marginLeft_ + hRound_ / 2 + textOffset_.x;
  const int room = W - marginRight_ - marginLeft_;
  // Centred text narrower than the room between the margins is placed anew. With W 300, margins of
  // 10 and textW_ 200, the room is 280 and x is 10 + 40 = 50 plus the offset. Wider text keeps the
  // left start.
  if (justify_ == kJustifyCenter && textW_ < room) x = marginLeft_ + (room - textW_) / 2 + textOffset_.x;
  AddTextBlock(x, y, textW_);
  RepositionControls(buttonTop, W);
}

void CastMemberDialogResizable::Bound(const char16_t* what, int& value, int low, int high) {
  if (value >= low && value <= high) return;
  // The value is pulled to the nearest limit in place: a minsize width of 1000 on a screen 800
  // wide becomes 800. The log names section_, so ReadBoxSettings sets that before its first call
  // here.
  const int bounded = std::max(low, std::min(value, high));
  DebugVar2(LogError, u"Dialog section [%s]: %s %d is out of range, %d is used", section_,
            WString(what), value, bounded);
  value = bounded;
}

// --- measuring --------------------------------------------------------------------------------

void CastMemberDialogResizable::CalculateTextDims(int& width, int& height) {
  width = height = 0;
  if (text_.empty()) return;
  Font* font = TextBlockFont();
  if (!font) return;
  const int lineH = std::max(1, font->TextDim(u"heightTest").GetH());
  // One character replaces one, here and where a blank becomes a break below, so positions in
  // text_ and sourceText_ keep matching. AddTextBlock depends on that.
  std::replace(text_.begin(), text_.end(), u'@', u'\n');

  // A segment runs from the last break put in to the end of the word being
  // looked at; once it is wider than the shortest full line, the blank or
  // line break after that word becomes a break.
  int lines = 0;
  size_t segmentStart = 0;
  size_t wordStart = 0;
  bool cut = false;
  bool lastBroke = false;
  int lastSegmentLines = 0;
  for (;;) {
    size_t end = text_.find_first_of(u" \n", wordStart);
    if (end == WString::npos) end = text_.size();
    const Dimension segment = font->TextDim(text_.substr(segmentStart, end - segmentStart));
    // A segment can contain breaks from the text itself and so measure several lines; the height
    // tells how many.
    lastSegmentLines = segment.GetH() / lineH;
    lastBroke = false;
    // Lines are broken after they pass the limit, not before it. With a limit of 100 and words
    // that take 40 each with their blank, the segment measures about 40, 80 and 120, so the break
    // follows the third word and the fourth starts a new segment.
    if (segment.GetW() > shortestFullLine_) {
      lines += lastSegmentLines;
      if (end < text_.size()) {
        text_[end] = u'\n';
        lastBroke = true;
      }
      segmentStart = end + 1;
      // The text is cut once the count passes maxLines_, not when it reaches it. With maxLines_ 3
      // and segments of one line each, the fourth is the last one kept. AddTextBlock has the same
      // limit of maxLines_ + 1 lines.
      if (lines > maxLines_) {
        text_.resize(std::min(end, text_.size()));
        cut = true;
        break;
      }
    }
    if (end >= text_.size()) break;
    wordStart = end + 1;
  }
  if (GetDebugFlag() && (cut || (!lastBroke && lines + lastSegmentLines > maxLines_))) {
    DebugVar2(LogInfo, u"Text in CastMemberDialogResizable exceeded space to provided");
  }
  const Dimension all = font->TextDim(text_);
  width = all.GetW() + textOffset_.x;
  height = all.GetH() + textOffset_.y;
}

void CastMemberDialogResizable::CalculateButtonDims(int& width, int& height) {
  width = height = 0;
  int count = 0;
  for (const auto& owned : controls_) {
    Control* control = owned.get();
    if (!IsButtonAreaControl(control)) continue;
    // Stacked controls need the widest width and the sum of the heights, with spacing added
    // between them afterwards: three of height 20 with spacing 5 take 60 + 10 = 70. Side by side,
    // the widths add up and the tallest sets the height.
    if (orientation_ == 1) {
      width = std::max(width, control->GetW());
      height += control->GetH();
    } else {
      height = std::max(height, control->GetH());
      width += control->GetW();
    }
    ++count;
  }
  if (orientation_ == 1 && count > 1) height += (count - 1) * buttonSpacing_;
}

void CastMemberDialogResizable::CalculateDialogDims(int& W, int& H, int& textTop, int& buttonTop,
                                                    int header, int /*footer*/) {
  CalculateTextDims(textW_, textH_);
  int buttonsW = 0, buttonsH = 0;
  CalculateButtonDims(buttonsW, buttonsH);
  Image* tiles = Tiles();
  const int tw = tiles ? tiles->GetW() : 1;
  const int th = tiles ? tiles->GetH() : 1;

  W = std::max(textW_, buttonsW) + marginLeft_ + marginRight_;
  textTop = buttonTop = vRound_ / 2 + marginTop_ + header;
  // The gap is added only when there is text; otherwise the buttons start where the text would
  // have.
  if (textH_ != 0) buttonTop = textTop + buttonSpacing_ + textH_;
  H = marginBottom_ + buttonTop + buttonsH;
  for (const auto& owned : items_) {
    DialogItem* item = owned.get();
    const Fr::Rectangle r = ItemExtent(item);
    // Items with a position of their own can push the box out: one at x 250 that is 100 wide, with
    // a right margin of 10, needs W to be at least 360.
    W = std::max(W, r.GetX() + r.GetW() + marginRight_);
    H = std::max(H, r.GetY() + r.GetH() + marginBottom_);
  }
  W = std::max(W, minSize_.x);
  H = std::max(H, minSize_.y);
  // Up to whole tiles: W a multiple of the tile width, H less the header a
  // multiple of the tile height.
  hRound_ = tw - (W - 1) % tw;
  vRound_ = th - (H - header - 1) % th;
  W += hRound_ - 1;
  H += vRound_ - 1;
}

// --- the box ------------------------------------------------------------------------------------

void CastMemberDialogResizable::PaintTiles(Canvas* canvas, int W, int H, int header, int footer,
                                           TilePart part) {
  Image* tiles = Tiles();
  ControlBackground* background = GetBackground();
  if (!canvas || !canvas->GetSurface() || !tiles || !background) return;
  const int tw = tiles->GetW();
  const int th = tiles->GetH();
  // Index 0 is the first edge, cols - 1 or rows - 1 the last, and half the count the middle: 3 / 2
  // is 1. With a single column or row, all three are the same tile.
  const int cols = std::max(1, background->tileCols);
  const int rows = std::max(1, background->tileRows);
  // Tiles stay inside the box: nothing spills into the header or footer band.
  ClipGuard clip(canvas, Fr::Rectangle(0, header, W, std::max(0, H - header - footer)));
  // A keyed sheet's tiles come from the sheet itself, its key applied, so
  // that what it keys out stays the fill colour, which the dialog keys out.
  SDL_Surface* keyedSheet = background->KeyedSheet();
  auto draw = [&](int column, int row, int x, int y) {
    if (keyedSheet) {
      canvas->Blit(Fr::Rectangle(x, y, tw, th), keyedSheet,
                   Fr::Rectangle(column * tw, row * th, tw, th));
      return;
    }
    // The sheet is shared by all positions, so its frame is chosen anew before each draw.
    tiles->SetFrame(column, row);
    AlphaBackgroundBlitDispatcher(tiles, canvas, x, y);
  };
  switch (part) {
    case kTilesInside:
      for (int y = header + th; y < H + header - th - footer; y += th) {
        for (int x = tw; x < W - tw; x += tw) draw(cols / 2, rows / 2, x, y);
      }
      break;
    case kTilesEdges:
      for (int x = tw; x < W - tw; x += tw) {
        draw(cols / 2, 0, x, header);
        draw(cols / 2, rows - 1, x, H - th - footer);
      }
      for (int y = header + th; y < H - th - footer + header; y += th) {
        draw(0, rows / 2, 0, y);
        draw(cols - 1, rows / 2, W - tw, y);
      }
      break;
    case kTilesCorners:
      draw(0, 0, 0, header);
      draw(cols - 1, 0, W - tw, header);
      draw(cols - 1, rows - 1, W - tw, H - th - footer);
      draw(0, rows - 1, 0, H - th - footer);
      break;
  }
}

void CastMemberDialogResizable::PaintBackground(Canvas* canvas, int W, int H, int header,
                                                int footer) {
  PaintTiles(canvas, W, H, header, footer, kTilesInside);
}

void CastMemberDialogResizable::PaintEdges(Canvas* canvas, int W, int H, int header, int footer) {
  PaintTiles(canvas, W, H, header, footer, kTilesEdges);
}

void CastMemberDialogResizable::PaintCorners(Canvas* canvas, int W, int H, int header, int footer) {
  PaintTiles(canvas, W, H, header, footer, kTilesCorners);
}

// --- text lines and extras -----------------------------------------------------------------------

int CastMemberDialogResizable::AddTextBlock(int x, int y, int width) {
  if (text_.empty()) return y;
  Font* font = TextBlockFont();
  if (!font) return y;
  while (!textItems_.empty()) {
    DialogItem* old = textItems_.back();
    // The pointer leaves textItems_ before the item is deleted, so the list does not hold a freed
    // line.
    textItems_.pop_back();
    RemoveElementFromItems(old);
  }
  paragraphEnds_.clear();
  std::vector<WString> lines = Split(text_, u"\n");
  if (static_cast<int>(lines.size()) > maxLines_ + 1) lines.resize(std::max(0, maxLines_ + 1));
  // The breaks stand where the text read had its "@" or the blank the wrap
  // took, so a line's end there tells the two apart.
  size_t at = 0;
  for (const WString& line : lines) {
    // The position moves over the line and then over its break. In "ab cd@ef" wrapped after "ab",
    // the first line ends at 2, a blank, so the paragraph goes on; "cd" ends at 5, the "@", so the
    // paragraph ends there. Reaching the end of the source text counts as an end too.
    at += line.size();
    const bool endsParagraph = at >= sourceText_.size() || sourceText_[at] == u'@';
    ++at;
    if (DialogItem* item = AddText(line, x, y, 0, fontColor_, font, justify_, width)) {
      item->SetShadowDepth(textShadowDepth_);
      // AddText swaps an empty line for a blank so that it is accepted; this puts the line's real
      // text back.
      item->SetText(line);
      textItems_.push_back(item);
      if (endsParagraph) paragraphEnds_.push_back(item);
    }
    y += font->TextDim(line).GetH();
  }
  return y;
}

int CastMemberDialogResizable::RepositionControls(int firstY, int /*width*/) { return firstY; }

void CastMemberDialogResizable::RemoveElementFromTextItems(DialogItem* item) {
  auto it = std::find(textItems_.begin(), textItems_.end(), item);
  if (it == textItems_.end()) return;
  // Both lists let go of the line first, because RemoveElementFromItems deletes it.
  textItems_.erase(it);
  paragraphEnds_.erase(std::remove(paragraphEnds_.begin(), paragraphEnds_.end(), item),
                       paragraphEnds_.end());
  RemoveElementFromItems(item);
}

void CastMemberDialogResizable::PaintExtras(Canvas* canvas) {
  // Animations and texts (labels, text boxes) are painted once into the
  // box; inputs and buttons stay items whatever their "combine".
  auto combined = [](Control* control) {
    if (!control->combine) return false;
    if (auto* animation = dynamic_cast<ControlAnimation*>(control))
      return animation->image != nullptr;
    return control->type == kControlLabel || control->type == kControlTextBox;
  };
  // A separate list is needed because the last loop erases from controls_ and sharedControls_ as
  // it goes.
  std::vector<Control*> all;
  for (const auto& control : controls_) all.push_back(control.get());
  all.insert(all.end(), sharedControls_.begin(), sharedControls_.end());
  for (Control* control : all) {
    DialogItem* item = control->GetItem();
    // A hidden item is not painted, yet the last loop still removes it if its control is combined.
    if (!combined(control) || !item || !item->GetVisible()) continue;
    if (control->type == kControlAnimation) {
      item->DrawImg(canvas, 0, 0);
    } else {
      item->DrawText(canvas, 0, 0, 0, 0);
    }
  }
  if (textCombine_ != 0) {
    for (DialogItem* line : textItems_) {
      int shift = 0;
      const int width = line->GetWidth();
      const int textW = line->GetTextSize().GetW();
      // In a width of 200, a text of 120 is shifted by 40 for justify 2 and by 80 for justify 3. A
      // width of 0 leaves no room to shift in.
      if (width != 0 && line->GetJustify() == 2) shift = (width - textW) / 2;
      if (width != 0 && line->GetJustify() == 3) shift = width - textW;
      line->DrawText(canvas, 0, 0, shift, 0);
    }
    while (!textItems_.empty()) RemoveElementFromTextItems(textItems_.back());
  }
  // Their items go; the dialog's own controls go with them, a shared one
  // only lets go of its item (its owner deletes it, once).
  for (Control* control : all) {
    if (!combined(control)) continue;
    if (DialogItem* item = control->GetItem()) {
      // The control lets go before its item is deleted, since RemoveElementFromItems does not know
      // about controls.
      control->SetItem(nullptr);
      RemoveElementFromItems(item);
    }
    auto own = std::find_if(
        controls_.begin(), controls_.end(),
        [control](const std::unique_ptr<Control>& each) { return each.get() == control; });
    if (own != controls_.end()) {
      controls_.erase(own);
    } else {
      sharedControls_.erase(std::find(sharedControls_.begin(), sharedControls_.end(), control));
    }
  }
  if (canvas) RepaintAll(nullptr);
}

// --- formatted text -----------------------------------------------------------------------------

void CastMemberDialogResizable::SetHTMLText(const WString& text, const WString& link,
                                            const Color& color, const FrPoint& /*unused*/,
                                            Font* textFont, Font* headingFont) {
  const int x = marginLeft_ + 10;
  int y = GetHeaderHeight() + marginTop_;
  if (!headingFont) headingFont = textFont;
  if (textFont) textFont->SetStyle(TTF_STYLE_NORMAL);
  struct Style {
    const char16_t* open;
    const char16_t* close;
    int style;
  };
  static const Style kStyles[] = {{u"<B>", u"</B>", TTF_STYLE_BOLD},
                                  {u"<U>", u"</U>", TTF_STYLE_UNDERLINE},
                                  {u"<I>", u"</I>", TTF_STYLE_ITALIC}};
  // Each piece becomes one line. An empty piece, from two breaks in a row, still moves y down.
  for (WString part : Split(text, u"<BR>")) {
    const bool heading = Between(part, u"<H>", u"</H>");
    for (const Style& style : kStyles) {
      WString inner = part;
      if (Between(inner, style.open, style.close)) {
        if (textFont) textFont->SetStyle(style.style);
        part = inner;
      }
    }
    Font* font = heading ? headingFont : textFont;
    if (DialogItem* item = AddText(part, x, y, 0, color, font)) {
      item->SetShadowDepth(textShadowDepth_);
      item->SetText(part);
    }
    // The fonts are the caller's and serve the next pieces too, so a style must not outlast its
    // own piece.
    if (textFont) textFont->SetStyle(TTF_STYLE_NORMAL);
    if (headingFont) headingFont->SetStyle(TTF_STYLE_NORMAL);
    // Lines sit two pixels closer than the font's own line skip. Without a font no item is added
    // and y stays put.
    if (font) y += font->LineSkip() - 2;
  }
  // A link text shorter than two characters is not shown. The item gets ID 5, by which it can be
  // found.
  if (link.size() > 1) AddClickableText(link, x, y, color, textFont, 5);
  SetPriority(-1, false);
}

// --- queries -------------------------------------------------------------------------------------

bool CastMemberDialogResizable::EndsParagraph(const DialogItem* line) const {
  return std::find(paragraphEnds_.begin(), paragraphEnds_.end(), line) != paragraphEnds_.end();
}

DialogItem* CastMemberDialogResizable::GetTextItem(int index) {
  if (index < 0 || index >= static_cast<int>(textItems_.size())) return nullptr;
  return textItems_[static_cast<size_t>(index)];
}

void CastMemberDialogResizable::SetInactive(int id, bool inactive) {
  // Only buttons are searched, so another item with the same ID is unaffected, and the first match
  // ends the search.
  for (DialogItem* button : buttons_) {
    if (button->GetID() != id) continue;
    button->SetInactive(inactive);
    button->SetDirty();
    RepaintAll(nullptr);
    return;
  }
}

// --- frames and presses --------------------------------------------------------------------------

void CastMemberDialogResizable::Animate(uint32_t frameTime) {
  CastMemberDialogImage::Animate(frameTime);
  // Only the dialog's own controls are advanced here, after the base class has done its part;
  // shared ones are not.
  for (const auto& control : controls_) {
    if (auto* animation = dynamic_cast<ControlAnimation*>(control.get()))
      animation->Animate(frameTime);
  }
}

void CastMemberDialogResizable::MouseDownOutsideOfDialog() {
  CastMemberDialogImage::MouseDownOutsideOfDialog();
  // Only a dialog that stays open after such a press restarts its animations. They restart from
  // the manager's time, or from the dialog's own when there is no manager.
  if (disposeOnOutside_) return;
  CastManager* manager = GetAnimationManager();
  const uint32_t now = manager ? manager->GetCurTime() : GetCurTime();
  for (const auto& control : controls_) {
    if (auto* animation = dynamic_cast<ControlAnimation*>(control.get())) animation->Reset(now);
  }
}
