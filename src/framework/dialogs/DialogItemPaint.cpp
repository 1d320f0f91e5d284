// Painting of dialog items onto their dialog's canvas, kind by kind.
#include <algorithm>

#include "framework/core/ImeHandler.h"
#include "framework/dialogs/CastMemberDialog.h"
#include "framework/dialogs/DialogItem.h"
#include "framework/media/Canvas.h"
#include "framework/media/Font.h"
#include "framework/media/Image.h"
#include "framework/media/TextSurface.h"

// Draws one dialog item onto the dialog's canvas according to its kind. Paint chooses the look and
// hands over to a helper, which blits or fills and leaves the covered rectangle in paintRect_. The
// helpers that take x0 and y0 add the item's own position themselves, while PaintText expects the
// final text position. A finished Paint clears dirty_, so another call does nothing until the flag
// is set again. DrawImg and DrawText go through the same helpers but neither test nor clear the
// flags.
bool DialogItem::Paint(Canvas* canvas, int x0, int y0, bool activeDialog) {
  // Both early returns leave dirty_ as it is, so an item changed while hidden is painted once it
  // can be seen.
  if (!dirty_ || !visible_) return false;
  if (dialog_ && dialog_->IsHiddenControl(this)) return false;
  SDL_Surface* surface = canvas ? canvas->GetSurface() : nullptr;
  // With nowhere to draw, the flag is cleared all the same, so the item is not tried again until
  // something marks it dirty.
  if (!surface || !surface->pixels) {
    dirty_ = false;
    return false;
  }
  const int X = x0 + x_;
  const int Y = y0 + y_;
  switch (kind_) {
    case kItemLine: {
      const Fr::Rectangle r(X, Y, rectW_, rectH_);
      canvas->FillRect(r, textColor_);
      paintRect_ = r;
      break;
    }
    case kItemButton: {
      // The tests run from weakest to strongest and the last match wins. A highlighted button in
      // an inactive dialog shows column 0, but an inactive button shows column 3 in either dialog.
      int column = state_ ? 1 : 0;
      if (highlighted_) column = 2;
      if (!activeDialog) column = 0;
      if (inactive_) column = 3;
      column_ = column;
      PaintImage(canvas, x0, y0);
      break;
    }
    case kItemCustomButton: {
      // A sheet with fewer than three columns keeps the column_ set elsewhere. With three columns
      // the highlighted and inactive looks share column 2; with five, inactive is column 4.
      if (columns_ >= 3) {
        int column = state_ ? 1 : 0;
        if (highlighted_) column = 2;
        if (!activeDialog) column = 0;
        if (inactive_) column = columns_ - 1;
        column_ = std::min(column, columns_ - 1);
      }
      PaintImage(canvas, x0, y0);
      break;
    }
    case kItemCheckBox:
    case kItemRadio: {
      column_ = state_ ? 1 : 0;
      if (inactive_) column_ = state_ ? 3 : 1;
      PaintImage(canvas, x0, y0);
      // PaintText overwrites paintRect_, so the picture's rectangle is kept here and joined with
      // the label's afterwards.
      const Fr::Rectangle box = paintRect_;
      const int fontH = font_ ? font_->GetH() : 0;
      // Centres the label on the picture's height. With a font height of 20, a frame height of 30
      // and textOffset_ 0, the label starts at Y + 6.
      PaintText(canvas, X + indent_ + frameW_, Y - ((fontH - frameH_) / 2 - textOffset_) + 1);
      paintRect_ = Fr::Rectangle::UnionOf(box, paintRect_);
      break;
    }
    case kItemImage:
    case kItemIcon:
      PaintImage(canvas, x0, y0);
      break;
    case kItemTextInput:
      PaintTextInput(canvas, x0, y0);
      break;
    case kItemListBox:
      PaintListBox(canvas, x0, y0);
      break;
    case kItemSlider:
      PaintSlider(canvas, x0, y0);
      break;
    case kItemTextBox:
      PaintTextBox(canvas, x0, y0);
      break;
    default:
      PaintText(canvas, X + GetOffsetX(), Y + 1);
      break;
  }
  dirty_ = false;
  return true;
}

void DialogItem::DrawImg(Canvas* canvas, int x0, int y0) {
  if (!canvas || !canvas->GetSurface()) return;
  PaintImage(canvas, x0, y0);
}

void DialogItem::DrawText(Canvas* canvas, int x0, int y0, int dx, int dy) {
  if (!canvas || !canvas->GetSurface()) return;
  if (kind_ == kItemTextBox) {
    PaintTextBox(canvas, x0 + dx, y0 + dy, false);
    return;
  }
  // Where Paint puts the text of a plain text item, less its justification.
  PaintText(canvas, x0 + x_ + dx, y0 + y_ + dy + 1, false);
}

void DialogItem::PaintImage(Canvas* canvas, int x0, int y0) {
  const Fr::Rectangle r(x0 + x_, y0 + y_, frameW_, frameH_);
  // Set before the image test, so an item without a picture still reports its area.
  paintRect_ = r;
  if (!image_) return;
  // The sheet is one picture: the frame is the part of it under the clip.
  const int sheetFrameH = image_->GetH() / rows_;
  ClipGuard clip(canvas, r);
  // Shifts the whole sheet left and up so the wanted frame lands on r. With frameW_ 40 and column_
  // 2 the sheet starts 80 pixels left of r, and its pixels 80 to 119 show.
  image_->Blit(canvas, r.GetX() - column_ * frameW_, r.GetY() - row_ * sheetFrameH);
}

void DialogItem::PaintText(Canvas* canvas, int tx, int ty, bool redraw) {
  const int tw = textSurface_ ? textSurface_->GetW() : 0;
  const int th = textSurface_ ? textSurface_->GetH() : 0;
  // The two extra pixels each way leave room for the deepest shadow, which is blitted at an offset
  // of 2.
  const Fr::Rectangle r(tx, ty, tw + 2, th + 2);
  paintRect_ = r;
  if (!textSurface_) return;
  ClipGuard clip(canvas, r);
  // The background goes back before the new text, or an earlier text would show through around the
  // letters.
  if (redraw && dialog_) dialog_->RedrawBackground(canvas, r);
  // Shadows go first so the text covers them. Depth 1 gives one copy, and any greater depth gives
  // two.
  if (shadowSurface_ && shadowDepth_ > 0) {
    shadowSurface_->Blit(canvas, tx + 1, ty + 1);
    if (shadowDepth_ > 1) shadowSurface_->Blit(canvas, tx + 2, ty + 2);
  }
  textSurface_->Blit(canvas, tx, ty);
}

void DialogItem::PaintTextInput(Canvas* canvas, int x0, int y0) {
  const Fr::Rectangle box(x0 + x_, y0 + y_, boxSize_.GetW(), boxSize_.GetH());
  canvas->FillRect(box, boxColor_);
  const int tx = box.GetX() + 7;
  const int ty = box.GetY() + 3;
  // The box's fill is the background of the text.
  PaintText(canvas, tx, ty, false);
  if (caret_) {
    Color color = textColor_;
    if (ime_ && !ime_->GetCompositionText().empty()) ime_->GetCaretColor(color);
    const int tw = textSurface_ ? textSurface_->GetW() : 0;
    // The caret stands directly after the text and stays three pixels inside the box at top and
    // bottom: a box 24 high gets a caret 18 high.
    canvas->FillRect(Fr::Rectangle(tx + tw, box.GetY() + 3, 3, boxSize_.GetH() - 6), color);
  }
  // PaintText left just the text's area here; the fill covers the whole box.
  paintRect_ = box;
}

void DialogItem::PaintListBox(Canvas* canvas, int x0, int y0) {
  const Fr::Rectangle box(x0 + x_, y0 + y_, boxSize_.GetW(), boxSize_.GetH());
  paintRect_ = box;
  if (boxColor_.GetA() != 0) canvas->FillRect(box, boxColor_);
  ClipGuard clip(canvas, box);
  const int inner = boxSize_.GetW() - listButtonW_;
  if (font_ && dialog_) {
    const std::vector<WString>& entries = dialog_->GetListBoxEntries();
    for (int i = std::max(0, scroll_); i < static_cast<int>(entries.size()); ++i) {
      if (i == selected_) {
        // The bar is spaced by listLineH_ and the text by its rendered height, so the two must
        // agree. With 16 for both, scroll_ 3 and selected_ 5, the bar starts 34 pixels down and
        // the text 36.
        canvas->FillRect(Fr::Rectangle(box.GetX(), box.GetY() + (selected_ - scroll_) * listLineH_ + 2,
                                       inner, listLineH_ + 2),
                         highlightColor_);
      }
      TextSurface line(entries[i], font_, textColor_);
      const int ly = box.GetY() + (i - scroll_) * line.GetH() + 4;
      // Later entries lie lower still, so the first one below the box ends the loop.
      if (ly >= box.GetBottom()) break;
      const int lx = box.GetX() + (inner - line.GetW()) / 2;
      if (shadowDepth_ > 0) {
        TextSurface shadow(entries[i], font_, dialog_->GetTextShadowColor());
        shadow.Blit(canvas, lx + shadowDepth_, ly + shadowDepth_);
      }
      line.Blit(canvas, lx, ly);
    }
  }
  // The frames are drawn last, so the highlight bar and the text cannot cover them.
  canvas->DrawRect(box, textColor_);
  canvas->DrawRect(Fr::Rectangle(box.GetX() + inner, box.GetY(), listButtonW_, boxSize_.GetH()),
                   textColor_);
}

void DialogItem::PaintSlider(Canvas* canvas, int x0, int y0) {
  const int X = x0 + x_;
  const int Y = y0 + y_;
  const Fr::Rectangle track(X, Y, frameW_, frameH_);
  paintRect_ = track;
  if (dialog_) dialog_->RedrawBackground(canvas, track);
  const int L = TrackLength();
  const int T = ThumbSize();
  const int M = margin_;
  const int v = sliderValue_;
  int thumbX, thumbY;
  {
    Fr::Rectangle first, rest;
    if (horizontal_) {
      // The value, 0 to 100, moves the thumb over the track less the thumb and margin. With L 210,
      // M 10, T 20 and v 50, split is 100, cut is 105 and the thumb starts at X + 95, centred on
      // the cut.
      const int split = (L - M - T) * v / 100 + T / 2;
      const int cut = split + M / 2;
      first = Fr::Rectangle(X, Y, std::max(0, cut), frameH_);
      rest = Fr::Rectangle(X + cut, Y, std::max(0, L - cut), frameH_);
      thumbX = X + M / 2 + split - T / 2;
      thumbY = Y + indent_;
    } else {
      // Counting from 100 - v puts the highest value at the top.
      const int split = (L - T - M) * (100 - v) / 100 + ThumbWidth() / 2;
      const int cut = split + M / 2;
      first = Fr::Rectangle(X, Y, frameW_, std::max(0, cut));
      rest = Fr::Rectangle(X, Y + cut, frameW_, std::max(0, L - cut));
      thumbX = X + indent_;
      thumbY = Y + split - ThumbWidth() / 2;
    }
    // Both pictures are blitted at the track's origin and the clip shows one on each side of the
    // cut, so each must be drawn for the full track.
    if (image_ && !first.IsEmpty()) {
      ClipGuard clip(canvas, first);
      image_->Blit(canvas, X, Y);
    }
    if (image2_ && !rest.IsEmpty()) {
      ClipGuard clip(canvas, rest);
      image2_->Blit(canvas, X, Y);
    }
  }
  // The thumb may reach beyond the track, so paintRect_ grows to take it in.
  if (thumb_) {
    thumb_->Blit(canvas, thumbX, thumbY);
    paintRect_ = Fr::Rectangle::UnionOf(
        track, Fr::Rectangle(thumbX, thumbY, thumb_->GetW(), thumb_->GetH()));
  }
}

void DialogItem::PaintTextBox(Canvas* canvas, int x0, int y0, bool redraw) {
  const int X = x0 + x_;
  const int Y = y0 + y_;
  const int lines = static_cast<int>(lines_.size());
  const int lineH = lines > 0 ? lines_[0]->GetH() : 0;
  int total = lineH * lines;
  // A box without a height takes that of its lines at this paint and keeps it, so text that grows
  // later is cut off there unless the height is set anew.
  if (textSize_.GetH() < 1) {
    textSize_.Set(textSize_.GetW(), total);
    frameH_ = total;
  }
  const int H = textSize_.GetH();
  // Capping the total keeps top from going negative: text too tall for the box starts at its top
  // edge and is clipped below.
  if (total > H) total = H;
  const Fr::Rectangle r(X, Y, width_ + 2, H + 2);
  paintRect_ = r;
  if (lines == 0) return;
  ClipGuard clip(canvas, r);
  if (redraw && dialog_) dialog_->RedrawBackground(canvas, r);
  int top = 0;
  // Other values of valign_ leave the text at the top. Three lines of 20 in a height of 100 start
  // at 20 for value 2 and at 40 for value 5.
  if (valign_ == 2) top = (H - total) / 2;
  if (valign_ == 5) top = H - total;
  for (int i = 0; i < lines; ++i) {
    const int ly = Y + top + i * lineH;
    const int lw = lines_[i]->GetW();
    int offset = 0;
    if (justify_ == kJustifyCenter) offset = (width_ - lw) / 2;
    if (justify_ == kJustifyRight) offset = width_ - lw;
    if (shadowDepth_ > 0 && i < static_cast<int>(shadowLines_.size())) {
      shadowLines_[i]->Blit(canvas, X + offset + 1, ly + 1);
      if (shadowDepth_ > 1) shadowLines_[i]->Blit(canvas, X + offset + 2, ly + 2);
    }
    lines_[i]->Blit(canvas, X + offset, ly);
  }
}
