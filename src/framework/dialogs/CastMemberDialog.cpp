// The dialog cast member: construction, look, showing and layout, attaching, canvas, background, painting, scaling, centring.
#include "framework/dialogs/CastMemberDialog.h"

#include <algorithm>

#include "framework/cast/AnimationManager.h"
#include "framework/cast/Cast.h"
#include "framework/core/Application.h"
#include "framework/core/SDL_VideoWrapper.h"
#include "framework/dialogs/Control.h"
#include "framework/dialogs/DialogAttributes.h"
#include "framework/dialogs/DialogFrameworkServices.h"
#include "framework/dialogs/DialogItem.h"
#include "framework/media/Canvas.h"
#include "framework/media/Font.h"
#include "framework/media/Image.h"

// Runs the life of a dialog as a cast member: set-up, showing, drawing and leaving. Show prepares
// the dialog, measures its items, makes the canvas, attaches to the cast and lets FinishShow place
// it and start the fade-in. Changes of look mostly set backgroundDirty_ or mark items dirty, and
// the next Paint redraws them into the canvas before copying that, or its scaled version, to the
// target. DetachDialog leaves the cast's slot at once or starts a fade whose end returns through
// Cue. manager_ outlives the link to the cast and is the way back to one.
bool CastMemberDialog::s_bAlphaDialogBackgrounds_ = false;

namespace {

// Read only when Center runs, so a change does not move dialogs that are already placed.
FrPoint g_centerOffset;

// The most a fade of a dialog may last.
constexpr int kMaxFadeMs = 5000;
// The size the items may give a dialog before its margin and button row.
constexpr int kMaxWidth = 800;
constexpr int kMaxHeight = 600;

}  // namespace

// --- construction -------------------------------------------------------------------------

CastMemberDialog::CastMemberDialog(Cast* cast, int id, DialogAttributes* attributes,
                                   DialogListener* listener)
    : CastMember(cast, 200, 200, 1), listener_(listener) {
  SetName(u"Dialog");
  SetID(id);
  // Kept when the dialog later leaves its cast; PreShow, JoinManagerCast and Release use it to
  // find a cast again.
  manager_ = cast ? cast->GetAnimationManager() : nullptr;
  AllowInput(true);
  AllowKeystrokes(true);
  // A null manager_ or another kind of manager gives null here, and the dialog is then draggable.
  auto* manager = dynamic_cast<AnimationManager*>(manager_);
  AllowDragging(manager ? manager->DefaultDialogDragging() : true);
  borderWidth_ = 1;
  SetScaleOriginCentered(true);
  _canScale = true;
  // A dialog goes on while its scene is paused: the game pauses before it
  // shows its menu, which must still fade in, highlight and take clicks.
  SetPauseable(false);
  DialogFrameworkServices* app = DialogFrameworkServices::App();
  if (app) {
    constructionTime_ = app->GetMainManagerTime();
  } else if (manager_) {
    constructionTime_ = manager_->GetCurTime();
  }
  // Called from a constructor, this runs this class's version even when a subclass overrides it.
  // With null attributes the defaults stay, among them the border width of 1 set above.
  SetAttributes(attributes);
}

CastMemberDialog::~CastMemberDialog() {
  // A slot must never name a deleted dialog; nobody is told from here.
  if (Cast* cast = GetCast()) {
    if (cast->GetTopDialog() == this) cast->SetTopDialog(nullptr);
    if (cast->GetModalDialog() == this) cast->SetModalDialog(nullptr);
  }
  Clear();
}

void CastMemberDialog::Clear() {
  controls_.clear();
  buttonList_.clear();
  std::list<std::unique_ptr<DialogItem>> items;
  // The items are moved to a local list and die only after every borrowed pointer is cleared. An
  // item whose destruction looks back at the dialog then finds empty lists and null roles, not
  // pointers to deleted items.
  items.swap(items_);
  buttons_.clear();
  textInputs_.clear();
  listBox_ = upArrow_ = downArrow_ = sliderItem_ = nullptr;
  enterItem_ = escItem_ = okButton_ = cancelButton_ = nullptr;
  pressedItem_ = focusedInput_ = nullptr;
  items.clear();
  // Show builds a canvas only when there is none, so dropping it here makes the next Show size a
  // new one.
  canvas_.reset();
}

// --- process-wide settings ----------------------------------------------------------------

void CastMemberDialog::SetCenterOffset(int x, int y) { g_centerOffset.Set(x, y); }

FrPoint CastMemberDialog::GetCenterOffset() { return g_centerOffset; }

void CastMemberDialog::AlphaBackgroundBlitDispatcher(Image* image, Canvas* canvas, int x, int y) {
  if (!image || !canvas) return;
  if (s_bAlphaDialogBackgrounds_) {
    image->RawBlit(canvas, x, y);
  } else {
    image->Blit(canvas, x, y);
  }
}

// --- look ------------------------------------------------------------------------------------

void CastMemberDialog::SetTransparency(Image* image) {
  if (image) image->UseTransparency(true, false);
}

void CastMemberDialog::SetAttributes(DialogAttributes* attributes) {
  if (!attributes) return;
  attributes_ = attributes;
  textColor_ = attributes->GetColor(1);
  textShadowColor_ = attributes->GetColor(2);
  outerBorderColor_ = attributes->GetColor(3);
  innerBorderColor_ = attributes->GetColor(4);
  // Held to 0 to 10: a width of 14 becomes 10 and -3 becomes 0.
  borderWidth_ = std::max(0, std::min(10, attributes->GetBorderWidth()));
  textFont_ = attributes->GetTextFont();
  titleFont_ = attributes->GetTitleFont();
  shadowDepth_ = attributes->GetTextShadowDepth();
  backImage_ = attributes->GetBackImage();
  // The RepaintAll inside this call marks the background dirty, which brings the new back image
  // and border colours into the canvas; the Repaint at the end does not set that flag.
  SetButtonImages(attributes->GetOKImage(), attributes->GetCancelImage());
  checkBoxImage_ = attributes->GetCheckBoxImage();
  radioImage_ = attributes->GetRadioImage();
  iconImage_ = attributes->GetIconImage();
  SetTransparency(checkBoxImage_);
  SetTransparency(radioImage_);
  SetTransparency(iconImage_);
  Repaint();
}

void CastMemberDialog::SetButtonImages(Image* ok, Image* cancel) {
  okImage_ = ok;
  cancelImage_ = cancel;
  SetTransparency(okImage_);
  SetTransparency(cancelImage_);
  // A null image leaves an existing button with the picture it has.
  if (okButton_ && okImage_) okButton_->SetImage(okImage_);
  if (cancelButton_ && cancelImage_) cancelButton_->SetImage(cancelImage_);
  RepaintAll(nullptr);
}

void CastMemberDialog::SetBackImage(Image* image) {
  backImage_ = image;
  // Draws over the items in the canvas at once. RepaintAll then sets backgroundDirty_, so that the
  // next Paint marks the items dirty and they are drawn over the new background.
  UpdateBackground();
  RepaintAll(nullptr);
}

void CastMemberDialog::SetOverlayImage(Image* image, int x, int y) {
  overlayImage_ = image;
  if (x > 0) overlayPosition_.x = x;
  if (y > 0) overlayPosition_.y = y;
  // Makes Paint rebuild the scaled copy even when no item has drawn. No repaint is asked for here;
  // the overlay appears when the dialog is next painted.
  overlayChanged_ = true;
  backgroundDirty_ = true;
}

// Only stores the image, without a redraw or a dirty flag, unlike SetBackImage. Passing false
// leaves the transparency setting as it is.
void CastMemberDialog::InitBackground(Image* image, bool transparent) {
  backImage_ = image;
  if (transparent) UseTransparentBackground();
}

void CastMemberDialog::InitOverlay(Image* image, const FrPoint& position) {
  overlayImage_ = image;
  overlayPosition_ = position;
}

void CastMemberDialog::InitTextFont(Font* font, const Color& text, int shadowDepth,
                                    const Color& shadow) {
  textFont_ = font;
  textColor_ = text;
  shadowDepth_ = shadowDepth;
  textShadowColor_ = shadow;
}

void CastMemberDialog::InitTitleFont(Font* font, const Color& color, int value,
                                     const Color& second) {
  titleFont_ = font;
  titleColor_ = color;
  titleValue_ = value;
  titleColor2_ = second;
}

void CastMemberDialog::InitBorders(const Color& outer, const Color& inner, int width) {
  outerBorderColor_ = outer;
  innerBorderColor_ = inner;
  borderWidth_ = std::max(0, std::min(10, width));
}

void CastMemberDialog::InitFade(int in, int out, int alpha) {
  SetFadeInTime(in);
  SetFadeOutTime(out);
  // The alpha at which the fade-in started by FinishShow ends; it is not clamped here.
  fadeInAlpha_ = alpha;
}

void CastMemberDialog::InitMoveToOnShow(const FrPoint& offset, int ms) {
  moveOnShow_ = offset;
  moveOnShowMs_ = std::max(1, ms);
}

void CastMemberDialog::InitButton(Image* image, const FrPoint& position, int id, int exit) {
  DialogButtonEntry entry;
  entry.image = image;
  entry.position = position;
  entry.id = id;
  entry.exit = exit;
  buttonList_.push_back(entry);
}

void CastMemberDialog::SetFadeInTime(int ms) {
  fadeInTime_ = std::max(0, std::min(ms, kMaxFadeMs));
  // Without a fade on show, the clock correction in FadeIn is given up too, so a later explicit
  // fade starts from the member's own time.
  if (fadeInTime_ == 0) firstFadePending_ = false;
}

void CastMemberDialog::SetFadeOutTime(int ms) {
  // Two copies are kept because Cue sets fadeOutTime_ to 0 when the closing fade ends; PreShow
  // restores it from the saved one for the next showing.
  fadeOutTime_ = savedFadeOutTime_ = std::max(0, std::min(ms, kMaxFadeMs));
}

// --- showing -----------------------------------------------------------------------------

bool CastMemberDialog::IsActiveDialog() {
  Cast* cast = GetCast();
  return cast && cast->GetDialog() == this;
}

bool CastMemberDialog::IsAttached() {
  Cast* cast = GetCast();
  return cast && (cast->GetTopDialog() == this || cast->GetModalDialog() == this);
}

bool CastMemberDialog::PreShow() {
  // A dialog that left its cast at the end of its fade-out joins its
  // manager's cast again.
  if (!GetCast()) {
    auto* manager = dynamic_cast<AnimationManager*>(manager_);
    if (manager && manager->GetCast()) SetCast(manager->GetCast());
  }
  Cast* cast = GetCast();
  if (!cast) return false;
  if (cast->GetDialog() == this) cast->AttachDialog(nullptr, false, false);
  fadeOutTime_ = savedFadeOutTime_;
  modeless_ = modelessAtDetach_;
  SetAlpha(255);
  AllowInput(true);
  // Must be cleared before FinishShow, since FadeIn does nothing while this flag is set.
  fadingOutToDetach_ = false;
  FadeStop();
  // Lets Show reserve the height of the button row afresh for this showing.
  buttonRowReserved_ = false;
  // A countdown left from an earlier showing starts again at its next
  // check, with the value of this Show (a new dialog keeps its first wait).
  if (GetState() == DialogStateCountdown || GetState() == DialogStateTimesUp)
    ChangeState(DialogStateCountdown, kAutoCloseCheckMs);
  return true;
}

void CastMemberDialog::Show(int buttons, int autoClose, int x, int y, bool top) {
  // Both tests are needed: a dialog that left its slot without a fade still has shown_ set, and
  // must be able to show again.
  if (shown_ && IsAttached()) return;
  if (!PreShow()) return;
  autoClose_ = autoClose;
  buttonsArgument_ = buttons;

  // The standard buttons, made once.
  if (buttons == 2) {
    // With the value 2 the single OK button takes the cancelButton_ role and is the Esc item,
    // while okButton_ is not set. The null test keeps a repeated Show from adding another.
    if (!cancelButton_) {
      cancelButton_ = AddButton(okImage_, -1, -1, kDialogButtonOk, kExitAccept);
      escItem_ = cancelButton_;
    }
  } else if (buttons != 0) {
    // The row below is filled from the right in the order of items_, so Cancel, added first,
    // stands to the right of OK. The position (-1, -1) is replaced there.
    if (!cancelButton_)
      cancelButton_ = AddButton(cancelImage_, -1, -1, kDialogButtonCancel, kExitCancel);
    if (!okButton_) okButton_ = AddButton(okImage_, -1, -1, kDialogButtonOk, kExitAccept);
  }

  // The size: every item's extent from its position.
  int W = 0, H = 0;
  for (const auto& owned : items_) {
    DialogItem* item = owned.get();
    int w, h;
    // Inputs and list boxes count with their box, whatever text they hold. Other items with text
    // count with the text, plus 17 when they also have an image: a text 100 wide with an image at
    // x = 10 reaches 127.
    if (item->GetType() == kItemTextInput || item->GetType() == kItemListBox) {
      w = item->GetBoxSize().GetW();
      h = item->GetBoxSize().GetH();
    } else if (!item->GetText().empty()) {
      w = item->GetTextSize().GetW() + (item->GetImage() ? 17 : 0);
      h = item->GetTextSize().GetH();
    } else if (item->GetType() == kItemButton && !buttonRowReserved_) {
      // The first button without text adds the row's height once and counts no extent of its own.
      // With items down to 200 and a button 30 high, H becomes 200 + 30 + 17 = 247.
      buttonRowReserved_ = true;
      H += item->GetFrameHeight() + 17;
      w = h = 0;
    } else {
      w = item->GetFrameWidth();
      h = item->GetFrameHeight();
    }
    W = std::max(W, item->GetX() + w);
    H = std::max(H, item->GetY() + h);
  }
  // The reserved row is already part of H, so 600 limits the height with it. The width gets its 20
  // pixels after the limit: items reaching to 900 give 800 and then 820.
  W = std::min(W, kMaxWidth);
  H = std::min(H, kMaxHeight);
  W += 20;

  // The button row, right to left.
  if (buttonRowReserved_) {
    bool first = true;
    int bx = 0, by = 0;
    for (const auto& owned : items_) {
      DialogItem* item = owned.get();
      if (item->GetType() != kItemButton) continue;
      const int fw = item->GetFrameWidth();
      const int fh = item->GetFrameHeight();
      W = std::max({W, fw + 14, 2 * fw + 21});
      if (first) {
        bx = W - fw - 15;
        by = H - fh;
        first = false;
      } else {
        // Each further button stands 7 pixels left of the one before. With W = 320 and two buttons
        // 80 wide, the first goes to 320 - 80 - 15 = 225 and the second to 225 - 80 - 7 = 138.
        bx = bx - fw - 7;
      }
      item->Move(bx, by);
    }
  }

  // A canvas from an earlier showing or an earlier CreateCanvas call keeps its size; the measured
  // size serves only a new one. InitCanvas runs either way, so that old contents are covered.
  if (!canvas_) CreateCanvas(W, H);
  InitCanvas();
  // The dialog attaches in the cast its manager shows, where the input comes.
  JoinManagerCast();
  // Attaching comes before FinishShow, so a refused dialog is neither moved nor made visible. Its
  // buttons and canvas remain for the next try.
  if (!AttachDialog(top)) return;
  FinishShow(x, y, top, true);
}

void CastMemberDialog::JoinManagerCast() {
  auto* manager = dynamic_cast<AnimationManager*>(manager_);
  if (manager && manager->GetCast() && manager->GetCast() != GetCast()) SetCast(manager->GetCast());
}

void CastMemberDialog::FinishShow(int x, int y, bool top, bool centre) {
  if (top) SetPriority(-1, true);
  if (x == -1 && y == -1) {
    if (centre) Center();
  } else {
    Move(x, y, true);
  }
  shown_ = true;
  if (GetW() > 0 && GetH() > 0 && GetCast()) CastMember::Show();
  if (fadeInTime_ > 0) {
    // Set before the fade starts, so that the dialog does not flash at its old alpha.
    SetAlpha(0);
    FadeIn(fadeInAlpha_, static_cast<uint32_t>(fadeInTime_), nullptr);
  } else {
    SetAlpha(255);
  }
  Repaint();
  moveOnShowPending_ = true;
}

void CastMemberDialog::Center() {
  const int SW = manager_ ? manager_->GetManagerWidth() : Fr::Rectangle::GetScreenW();
  const int SH = manager_ ? manager_->GetManagerHeight() : Fr::Rectangle::GetScreenH();
  const int w = GetW();
  const int h = GetH();
  int x = std::max(0, (SW - w) / 2 + g_centerOffset.x);
  // This limit comes after the one at 0 and wins. A dialog 900 wide in a picture of 800 first gets
  // x = 0 and then -100, which keeps its right edge in the picture; y works the same way.
  if (x + w >= SW) x = SW - w;
  int y = std::max(0, (SH - h) / 2 + g_centerOffset.y);
  if (y + h >= SH) y = SH - h;
  // The wide-screen offset is taken off after the limits, so the final coordinates may be
  // negative.
  if (SDL_VideoWrapper::IsWideScreen()) {
    x -= SDL_VideoWrapper::GetOffsetX();
    y -= SDL_VideoWrapper::GetOffsetY();
  }
  Move(x, y, true);
}

// --- attaching and closing ------------------------------------------------------------------

bool CastMemberDialog::AttachDialog(bool top) {
  Cast* cast = GetCast();
  if (!cast) return false;
  detaching_ = false;
  return cast->AttachDialog(this, modeless_, top);
}

void CastMemberDialog::DetachDialog() {
  // Input stops at once, so a dialog that is fading out takes no more clicks; PreShow turns it on
  // again.
  AllowInput(false);
  modelessAtDetach_ = modeless_;
  detaching_ = true;
  for (const auto& item : items_) item->HideTooltip();
  Repaint();
  // Without a fade the dialog only leaves its slot. It stays a member of its cast and shown_ stays
  // set, unlike at the end of a fade in Cue.
  if (fadeOutTime_ < 1) {
    // Out of whichever slot holds it: a main dialog beneath a top one leaves
    // as well, so that its slot is free for the next main dialog.
    if (Cast* cast = GetCast()) cast->LeaveDialogSlot(this);
    return;
  }
  CastMember::FadeOut(0, static_cast<uint32_t>(fadeOutTime_), this);
  // From here FadeIn, FadeOut, FadeShow and FadeHide do nothing, so no other fade can replace the
  // closing one before Cue sees its end.
  fadingOutToDetach_ = true;
}

void CastMemberDialog::Detach() {
  const int id = GetID();
  DialogDetached(id);
  DialogListener* external = listener_;
  // Forgotten before the call, so a listener that sets a new one from inside its report does not
  // lose it. No member is touched after the call.
  listener_ = nullptr;
  if (external) external->DialogDetached(id);
}

void CastMemberDialog::Cue(CastMember* /*member*/, int type, int /*data*/) {
  // A fade that ends above alpha 0, such as a fade-in, is not the closing one.
  if (type != kCueFadeEnded || GetAlpha() != 0) return;
  // With the time at 0, a DetachDialog reached while the slot is being left takes the direct way
  // and does not start a second fade.
  fadeOutTime_ = 0;
  fadingOutToDetach_ = false;
  // Out of whichever slot still holds it: the active one, or the main slot
  // beneath a top dialog that came while this one faded.
  if (Cast* cast = GetCast()) cast->LeaveDialogSlot(this);
  shown_ = false;
  // The dialog now has no cast at all, which is why PreShow and Release look for one through
  // manager_.
  SetCast(nullptr);
}

void CastMemberDialog::SetCast(Cast* cast) {
  Cast* old = GetCast();
  // The old cast empties its slots while the dialog still belongs to it.
  if (old && old != cast) old->LeaveDialogSlot(this);
  // A listener told of the detach may have moved the dialog meanwhile.
  if (GetCast() == cast) return;
  CastMember::SetCast(cast);
}

void CastMemberDialog::Release() {
  listener_ = nullptr;
  DeleteOnRemovedFromCast(true);
  Cast* cast = GetCast();
  if (!cast) {
    // Gone from its cast at the end of a fade-out: the deletion still waits
    // for the end of a frame, through the cast its manager shows.
    auto* manager = dynamic_cast<AnimationManager*>(manager_);
    cast = manager ? manager->GetCast() : nullptr;
    if (!cast) {
      delete this;
      return;
    }
    // The base version is enough, as a dialog without a cast has no slot to leave. The dialog
    // joins only so that this cast can delete it.
    CastMember::SetCast(cast);
  }
  cast->SafeDelete(this);
}

// --- fades --------------------------------------------------------------------------------

void CastMemberDialog::FadeIn(int alpha, uint32_t ms, CueListener* listener) {
  if (fadingOutToDetach_) return;
  // If the member's last step was at 1000 and the manager's clock is at 6000, a 500 ms fade
  // counted from 1000 would be over at its first step. The time is only ever moved forward, and
  // only for the first fade.
  if (firstFadePending_) {
    firstFadePending_ = false;
    // Built long before it is shown: the fade starts now on the manager's
    // clock, not at the member's last step.
    if (manager_ && manager_->GetCurTime() > _curTime) _curTime = manager_->GetCurTime();
  }
  CastMember::FadeIn(alpha, ms, listener);
}

void CastMemberDialog::FadeOut(int alpha, uint32_t ms, CueListener* listener) {
  if (fadingOutToDetach_) return;
  CastMember::FadeOut(alpha, ms, listener);
}

void CastMemberDialog::FadeShow(int alpha, uint32_t ms, CueListener* listener) {
  if (fadingOutToDetach_) return;
  if (!IsVisible()) {
    // A hidden dialog starts from alpha 0, so it does not flash before the fade; one already
    // visible keeps its present alpha.
    SetAlpha(0);
    CastMember::Show();
  }
  FadeIn(alpha, ms, listener);
}

void CastMemberDialog::FadeHide(uint32_t ms, CueListener* listener) {
  if (fadingOutToDetach_ || !IsVisible()) return;
  CastMember::FadeHide(ms, listener);
}

// --- reports of items ----------------------------------------------------------------------

void CastMemberDialog::ImmediateAction(DialogItem* item) {
  if (!item) return;
  const int id = GetID();
  DialogItemSet(id, item->GetID(), item->GetSubID(), item->GetState());
  // listener_ is read after the dialog's own part has run, so a Release from inside that part
  // silences the external report.
  if (listener_) listener_->DialogItemSet(id, item->GetID(), item->GetSubID(), item->GetState());
}

void CastMemberDialog::SliderSet(int itemId, int value) {
  const int id = GetID();
  // The slider's value travels in the place of the sub id, and the state is always false.
  DialogItemSet(id, itemId, value, false);
  RepaintAll(nullptr);
  if (listener_) listener_->DialogItemSet(id, itemId, value, false);
}

void CastMemberDialog::CheckArrows() {
  if (listBox_) {
    const int entries = static_cast<int>(listEntries_.size());
    const int visible = listBox_->GetListBoxNumLines();
    const int scroll = listBox_->GetListBoxScrollPos();
    const int range = entries - visible;
    // Three entries in five lines give range -2, and at scroll 0 nothing is shown. A scroll above
    // 0 keeps the controls visible even when the list has become short enough to fit.
    const bool show = scroll > 0 || scroll < range;
    upArrowShown_ = downArrowShown_ = sliderShown_ = show;
    if (show && range > 0 && sliderItem_) {
      // The value runs downwards, from 100 at the top of the list to 0 at its end. With 20 entries
      // and 5 lines the range is 15, and scroll 6 gives 100 - 600 / 15 = 60. The test for range >
      // 0 also prevents a division by zero.
      const int thumb = 100 - scroll * 100 / range;
      sliderItem_->SetSliderValue(thumb);
      sliderItem_->SetDirty();
      DebugVar2(LogAlways, u"Range: %d   pos: %d   thumbPos: %d", range, scroll, thumb);
    }
    for (DialogItem* item : {upArrow_, downArrow_, sliderItem_}) {
      if (item) item->SetDirty();
    }
  }
  RepaintAll(nullptr);
}

bool CastMemberDialog::IsHiddenControl(const DialogItem* item) const {
  // Without this test, null would equal a role that was never set and count as hidden.
  if (!item) return false;
  return (item == upArrow_ && !upArrowShown_) || (item == downArrow_ && !downArrowShown_) ||
         (item == sliderItem_ && !sliderShown_);
}

// --- repainting -----------------------------------------------------------------------------

void CastMemberDialog::SetMembersDirty() {
  for (const auto& item : items_) item->SetDirty();
}

void CastMemberDialog::RepaintAll(Fr::Rectangle* rect) {
  // Set for a partial repaint too: the next Paint redraws the whole background in the canvas,
  // while the rectangle only limits what the cast is told to refresh.
  backgroundDirty_ = true;
  if (!rect) {
    Repaint();
    return;
  }
  Cast* cast = GetCast();
  if (!cast) return;
  cast->AddDirtyRect(static_cast<int16_t>(rect->GetX() + GetX()),
                     static_cast<int16_t>(rect->GetY() + GetY()),
                     static_cast<int16_t>(rect->GetW()), static_cast<int16_t>(rect->GetH()), false);
}

// --- canvas and background ------------------------------------------------------------------

void CastMemberDialog::CreateCanvas(int w, int h) {
  canvas_.reset();
  // Paint and the size queries prefer the scaled surface when there is one, so a copy of the old
  // canvas must not survive it.
  if (_scaledSurface) {
    _scaledSurface.reset();
  }
  if (w == 0 && backImage_) w = backImage_->GetW();
  if (h == 0 && backImage_) h = backImage_->GetH();
  canvas_ = std::make_unique<Canvas>(
      w, h, s_bAlphaDialogBackgrounds_ ? Canvas::PerPixelFormat() : GetSWPixelFormat());
  canvas_->SetName(u"CastMemberDialog Canvas");
  _rotation = 0.0f;
  SetUnscaled();
  SetDimensions(w, h);
  ResetScaledRect();
}

void CastMemberDialog::InitCanvas() {
  if (!canvas_) return;
  if (HasTransparentBackground()) {
    // This fallback must match the one in DrawBackground; otherwise the area filled there would
    // show instead of being transparent.
    Color key = GetTransparentColor() ? *GetTransparentColor() : Color(254, 0, 254);
    canvas_->SetColorKey(key);
  }
  // The key colour is laid first, so that the background stays over it.
  UpdateBackground();
  SetMembersDirty();
}

void CastMemberDialog::DrawBackground(Canvas* canvas, const Fr::Rectangle* rect) {
  if (!canvas || !canvas->GetSurface()) return;
  const int W = canvas->GetW();
  const int H = canvas->GetH();
  const Fr::Rectangle area = rect ? *rect : Fr::Rectangle(0, 0, W, H);
  // Tiles, overlay and borders are drawn below at their places on the whole canvas, so the clip is
  // what keeps a partial redraw inside its rectangle.
  ClipGuard clip(canvas, area);
  if (HasTransparentBackground()) {
    const Color key = GetTransparentColor() ? *GetTransparentColor() : Color(254, 0, 254);
    canvas->FillRect(area, key);
  } else {
    canvas->FillRect(area, Color(0, 0, 0, 0));
  }
  // Both sizes must be above 0, because the loops advance by them and would never end with 0.
  if (backImage_ && backImage_->GetW() > 0 && backImage_->GetH() > 0) {
    const int bw = backImage_->GetW();
    const int bh = backImage_->GetH();
    for (int x = 0; x < W; x += bw) {
      // Skips tile columns outside the area. With tiles 64 wide and an area from 100 to 150, the
      // columns at 64 and 128 are drawn and those at 0 and 192 are not.
      if (x + bw <= area.GetX() || x >= area.GetRight()) continue;
      for (int y = 0; y < H; y += bh) {
        if (y + bh <= area.GetY() || y >= area.GetBottom()) continue;
        AlphaBackgroundBlitDispatcher(backImage_, canvas, x, y);
      }
    }
  }
  if (overlayImage_) overlayImage_->Blit(canvas, overlayPosition_.x, overlayPosition_.y);
  // One outline per pixel of width, then a single inner line. Width 3 gives outer lines at 0, 1
  // and 2 and the inner one at 3; width 0 leaves just the inner line, at the very edge.
  for (int i = 0; i < borderWidth_; ++i) {
    canvas->DrawRect(Fr::Rectangle(i, i, W - 2 * i, H - 2 * i), outerBorderColor_);
  }
  canvas->DrawRect(
      Fr::Rectangle(borderWidth_, borderWidth_, W - 2 * borderWidth_, H - 2 * borderWidth_),
      innerBorderColor_);
}

void CastMemberDialog::UpdateBackground() {
  if (!canvas_) return;
  // This covers whatever the items drew, so callers mark the items dirty afterwards.
  DrawBackground(canvas_.get(), nullptr);
  canvas_->AddDirtyRect(static_cast<short>(0), 0, static_cast<short>(canvas_->GetW()),
                        static_cast<short>(canvas_->GetH()));
  canvas_->UpdateRects();
}

void CastMemberDialog::RedrawBackground(Canvas* canvas, const Fr::Rectangle& rect) {
  DrawBackground(canvas, &rect);
}

void CastMemberDialog::UpdateAll() {
  if (!canvas_) return;
  UpdateBackground();
  SetMembersDirty();
  const bool active = IsActiveDialog();
  for (const auto& item : items_) item->Paint(canvas_.get(), 0, 0, active);
  Repaint();
}

void CastMemberDialog::CheckDropShadow() {
  if (!canvas_ || (_shadowX == 0 && _shadowY == 0)) return;
  // An existing shadow is kept as it is; RefactorDropShadow must delete it before a new alpha or
  // scale can show.
  if (!Application::DialogDropShadowsAllowed() || canvas_->GetDropShadow()) return;
  Color color = _shadowColor;
  // 255 stays 255: the alpha is taken modulo 256, as for image members.
  canvas_->CreateDropShadow(color, (_shadowAlpha * _alpha / 255) % 256);
}

void CastMemberDialog::RefactorDropShadow() {
  if (!canvas_) return;
  canvas_->DeleteDropShadow();
  canvas_->SetDropShadowSourceSurface(_scaledSurface.get());
}

// --- painting ----------------------------------------------------------------------------------

void CastMemberDialog::Paint(Canvas* target, Fr::Rectangle* clip) {
  // Done before the test of shown_, so the canvas is brought up to date even when nothing is drawn
  // to the target.
  if (backgroundDirty_) {
    backgroundDirty_ = false;
    UpdateBackground();
    SetMembersDirty();
  }
  if (!shown_ || !canvas_ || !target || !target->GetSurface()) return;
  const Fr::Rectangle savedClip = target->GetClipRect();
  if (clip) target->SetClipRect(*clip);
  CheckDropShadow();
  // Drawn before the dialog itself, so that it lies beneath; its offset grows and shrinks with the
  // scale.
  if (ShowDropShadow()) {
    if (SDL_Surface* shadow = canvas_->GetDropShadow()) {
      const Fr::Rectangle r = GetScaledRect();
      target->Blit(shadow, static_cast<int>(r.GetX() + _shadowX * _scaleX),
                   static_cast<int>(r.GetY() + _shadowY * _scaleY));
    }
  }
  canvas_->Lock();
  bool drew = false;
  const bool active = IsActiveDialog();
  for (const auto& owned : items_) {
    DialogItem* item = owned.get();
    if (!item->Paint(canvas_.get(), 0, 0, active)) continue;
    drew = true;
    canvas_->AddDirtyRect(item->GetPaintRect());
  }
  canvas_->Unlock();
  canvas_->UpdateRects();
  // The scaled surface is a copy, so it must be made again once the canvas has changed. Setting
  // the present scale anew does this, and without it a scaled dialog would go on showing its old
  // items.
  if ((drew || overlayChanged_) && !ScaleIsFullSize()) SetScale(_scaleX, 0.0f);
  overlayChanged_ = false;
  if (_scaledSurface) {
    target->Blit(_scaledSurface.get(), GetScaledX(), GetScaledY());
  } else {
    target->Blit(*canvas_, GetX(), GetY());
  }
  target->SetClipRect(savedClip);
}

// --- scaling, alpha, priority, hit test --------------------------------------------------------

int CastMemberDialog::GetScaledWidth() {
  if (_scaledSurface) return _scaledSurface->w;
  return canvas_ ? canvas_->GetW() : 0;
}

int CastMemberDialog::GetScaledHeight() {
  if (_scaledSurface) return _scaledSurface->h;
  return canvas_ ? canvas_->GetH() : 0;
}

int CastMemberDialog::GetScaledX() {
  const int w = canvas_ ? canvas_->GetW() : 0;
  // Keeps the scaled picture centred on the unscaled one: at x = 50, a canvas 200 wide scaled to
  // 100 starts at 50 + 50 = 100.
  return GetX() + (w - GetScaledWidth()) / 2;
}

int CastMemberDialog::GetScaledY() {
  const int h = canvas_ ? canvas_->GetH() : 0;
  return GetY() + (h - GetScaledHeight()) / 2;
}

Fr::Rectangle& CastMemberDialog::GetScaledRect() {
  if (ScaleIsFullSize()) return GetRect();
  // The returned reference is to one shared rectangle that the next call overwrites, so a caller
  // that needs the values longer must copy them.
  scaledRectCache_.Set(GetScaledX(), GetScaledY(), GetScaledWidth(), GetScaledHeight());
  return scaledRectCache_;
}

SDL_Surface* CastMemberDialog::CreateScaledSurface(float rotation, float sx, float sy,
                                                   bool smooth) {
  return canvas_ ? canvas_->SuperZoomSurface(rotation, sx, sy, smooth) : nullptr;
}

void CastMemberDialog::SetAlpha(int alpha) {
  if (alpha < 0) return;
  CastMember::SetAlpha(alpha);
  if (canvas_) canvas_->SetAlpha(GetAlpha());
  // The shadow's alpha depends on the dialog's, so the old shadow is dropped here and
  // CheckDropShadow makes another at the next Paint.
  RefactorDropShadow();
  Repaint();
}

void CastMemberDialog::SetPriority(int priority, bool /*force*/) {
  // Noted before the change, so that the earlier priority can be found again.
  SetPrevPri(GetPriority());
  CastMember::SetPriority(std::max(-1, priority), true);
  Repaint();
}

bool CastMemberDialog::OnPixel(int x, int y) {
  if (!canvas_) return false;
  SDL_Surface* surface = _scaledSurface ? _scaledSurface.get() : canvas_->GetSurface();
  if (!surface) return false;
  const int px = x - (_scaledSurface ? GetScaledX() : GetX());
  const int py = y - (_scaledSurface ? GetScaledY() : GetY());
  if (px < 0 || py < 0 || px >= surface->w || py >= surface->h) return false;
  // Without per-pixel accuracy the whole rectangle counts as hit, transparent parts included.
  if (!_perPixelAccuracy) return true;
  const Color c = Canvas::GetPixel(surface, px, py);
  if (surface->format->Amask) return c.GetA() != 0;
  if (surface->flags & SDL_SRCCOLORKEY) {
    // The surface stores its colour key as a pixel value, so the colour is mapped back to the
    // surface's format before the two are compared.
    return SDL_MapRGB(surface->format, c.GetR(), c.GetG(), c.GetB()) != surface->format->colorkey;
  }
  return true;
}

bool CastMemberDialog::Dragged(Receiver* receiver) {
  SetReceiver(receiver);
  ForceOnScreen(true);
  Repaint();
  // The dialog stays where it was dropped.
  return true;
}

void CastMemberDialog::MoveEnded() {
  // Brought back on screen first, so that the base class handles the end of the move with the
  // corrected position.
  ForceOnScreen(true);
  CastMember::MoveEnded();
}
