// The image dialog: showing on the back image, its buttons from the button list, closing by exit code.
#include "framework/dialogs/CastMemberDialogImage.h"

#include <algorithm>

#include "framework/core/StringUtils.h"
#include "framework/dialogs/DialogItem.h"
#include "framework/media/Canvas.h"
#include "framework/media/Image.h"

namespace {

// The largest rectangle an image dialog takes; its canvas keeps the picture's size.
constexpr int kMaxWidth = 800;
constexpr int kMaxHeight = 600;
// The colour key of a transparent background without a colour of its own.
const Color kDefaultKey(254, 0, 254);

bool IsToggle(const DialogItem* item) {
  return item->GetType() == kItemCheckBox || item->GetType() == kItemRadio;
}

}  // namespace

CastMemberDialogImage::CastMemberDialogImage(Cast* cast, int id, DialogAttributes* attributes,
                                             DialogListener* listener)
    : CastMemberDialog(cast, id, attributes, listener) {
  SetName(u"DialogImage");
}

void CastMemberDialogImage::Clear() {
  CastMemberDialog::Clear();
  buttonsMade_ = 0;
}

void CastMemberDialogImage::Show(int /*unused*/, int autoClose, int x, int y, bool top,
                                 int /*unusedToo*/) {
  if (!backImage_ || backImage_->GetW() <= 0 || backImage_->GetH() <= 0) {
    DebugVar2(LogError, u"DialogImage %d: no back image, the dialog is not shown", GetID());
    return;
  }
  if (shown_ && IsAttached()) return;
  if (!PreShow()) return;
  autoClose_ = autoClose;
  // The buttons of the list, made once; the last accept button is the Enter
  // item and the last cancel button the Esc item.
  for (; buttonsMade_ < buttonList_.size(); ++buttonsMade_) {
    const DialogButtonEntry& entry = buttonList_[buttonsMade_];
    if (!entry.image) continue;
    DialogItem* button =
        AddButton(entry.image, entry.position.x, entry.position.y, entry.id, entry.exit);
    if (!button) continue;
    if (entry.exit == kExitAccept) enterItem_ = button;
    if (entry.exit == kExitCancel) escItem_ = button;
  }
  const int w = backImage_->GetW();
  const int h = backImage_->GetH();
  CreateCanvas(w, h);
  SetDimensions(std::min(w, kMaxWidth), std::min(h, kMaxHeight));
  ResetScaledRect();
  InitCanvas();
  JoinManagerCast();
  if (!AttachDialog(top)) return;
  // A resizable dialog places itself: it is only moved to a given place.
  FinishShow(x, y, top, GetClassMemberType() != kMemberDialogResizable);
}

bool CastMemberDialogImage::ProcessDialogClosing(DialogItem* item, int /*button*/) {
  if (!item) return true;
  switch (item->GetExit()) {
    case kExitAccept:
      if (!ValidateCloseDialog(item->GetID())) return false;
      for (const auto& owned : items_) {
        DialogItem* each = owned.get();
        // Immediate-action items reported when they were pressed.
        if (IsToggle(each) && !each->ImmediateAction()) {
          each->SetSavedState(each->GetState());
          ReportItemSet(each, each->GetState());
        } else if (each->GetType() == kItemTextInput) {
          ReportItemSet(each, StringUtils::Trim(each->GetText()));
        }
      }
      return true;
    case kExitCancel:
      for (const auto& owned : items_) {
        DialogItem* each = owned.get();
        each->ReleaseIme();
        if (IsToggle(each)) {
          each->SetState(each->GetSavedState());
          each->SetDirty();
        }
      }
      RepaintAll(nullptr);
      return true;
    default:
      return true;
  }
}

bool CastMemberDialogImage::MouseUp(int x, int y, int button) {
  if (DialogItem* item = pressedItem_) {
    if (item->GetType() == kItemSlider) {
      SliderStop();
      item->PlayMouseUpSound();
    } else if (!item->Contains(x, y)) {
      item->PlayMouseUpSound();
    } else {
      item->PlayMouseClickSound();
      item->SetState(false);
      if (item->GetExit() == kExitReport) {
        ReportClick(item, button, button);
      } else if (ProcessDialogClosing(item, button)) {
        CloseBy(item, button, button);
        return true;
      }
    }
  }
  return FinishMouseUp(x, y, button);
}

void CastMemberDialogImage::DrawPicture(Canvas* canvas, const Fr::Rectangle* rect) {
  if (!canvas || !canvas->GetSurface()) return;
  const Fr::Rectangle area = rect ? *rect : Fr::Rectangle(0, 0, canvas->GetW(), canvas->GetH());
  const Fr::Rectangle saved = canvas->GetClipRect();
  canvas->SetClipRect(area);
  // Under the picture: the key colour of a transparent background, else
  // nothing at all.
  if (HasTransparentBackground()) {
    canvas->FillRect(area, GetTransparentColor() ? *GetTransparentColor() : kDefaultKey);
  } else {
    canvas->FillRect(area, Color(0, 0, 0, 0));
  }
  AlphaBackgroundBlitDispatcher(backImage_, canvas, 0, 0);
  if (overlayImage_) {
    AlphaBackgroundBlitDispatcher(overlayImage_, canvas, overlayPosition_.x, overlayPosition_.y);
  }
  canvas->SetClipRect(saved);
}

void CastMemberDialogImage::UpdateBackground() {
  if (!backImage_ || !canvas_) return;
  canvas_->Lock();
  DrawPicture(canvas_.get(), nullptr);
  canvas_->AddDirtyRect(static_cast<short>(0), 0, static_cast<short>(canvas_->GetW()),
                        static_cast<short>(canvas_->GetH()));
  canvas_->UpdateRects();
  canvas_->Unlock();
}

void CastMemberDialogImage::RedrawBackground(Canvas* canvas, const Fr::Rectangle& rect) {
  if (!backImage_) return;
  DrawPicture(canvas, &rect);
}
