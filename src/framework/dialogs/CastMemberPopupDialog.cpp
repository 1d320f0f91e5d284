// The pop-up dialog's opening: shown small, grown past full size, held, settled.
#include "framework/dialogs/CastMemberPopupDialog.h"

#include <algorithm>

namespace {
constexpr int kOpeningMs = 200;
// Paint draws nothing while either axis is below this scale.
constexpr float kSmallestDrawnScale = 0.3f;
}  // namespace

CastMemberPopupDialog::CastMemberPopupDialog(Cast* cast, int id, DialogListener* listener)
    : CastMemberDialogImage(cast, id, nullptr, listener) {
  SetName(u"CastMemberPopupDialog");
  InitFade(200, 200, 255);
  SetDropShadow(7, 7, Color(0, 0, 0, 255), 64);
  AllowDragging(true);
}

CastMemberPopupDialog::~CastMemberPopupDialog() = default;

// Stores the timings for the next opening, with growth and settling kept to at least 1 ms. The
// hold has only an upper limit: 5000 becomes 1000, while 0 stays 0 and makes Cue skip the hold. A
// start delay of 0 becomes 1, and 900 becomes 500.
void CastMemberPopupDialog::InitScaleToOnShow(float startScale, float overshootScale, int growMs,
                                              int holdMs, int settleMs, int startDelayMs) {
  startScale_ = startScale;
  overshootScale_ = overshootScale;
  growMs_ = growMs <= 0 ? 1 : growMs;
  holdMs_ = std::min(holdMs, 1000);
  settleMs_ = settleMs <= 0 ? 1 : settleMs;
  startDelayMs_ = std::clamp(startDelayMs, 1, 500);
}

void CastMemberPopupDialog::Show(int buttons, int autoClose, int x, int y, bool top) {
  Show(buttons, autoClose, x, y, top, kOpeningMs);
}

// The last argument is ignored; both overloads pass kOpeningMs to the base.
void CastMemberPopupDialog::Show(int buttons, int autoClose, int x, int y, bool top,
                                 int /*unused*/) {
  CastMemberDialogImage::Show(buttons, autoClose, x, y, top, kOpeningMs);
  SetScale(startScale_, 0.0f);
  // The opening waits for the next Animate, which clears this request so that it starts once per
  // Show.
  scaleInRequested_ = 1;
  step_ = Step::kNone;
}

void CastMemberPopupDialog::Animate(uint32_t frameTime) {
  CastMemberDialogImage::Animate(frameTime);
  if (scaleInRequested_ == 0) return;
  scaleInRequested_ = 0;
  ChangeState(PopupStateOpen);
}

void CastMemberPopupDialog::Paint(Canvas* canvas, Fr::Rectangle* clip) {
  if (GetScaleX() < kSmallestDrawnScale || GetScaleY() < kSmallestDrawnScale) return;
  CastMemberDialogImage::Paint(canvas, clip);
}

// Open leads to Grow after the start delay. Grow passes this dialog as the scale's listener, so
// the end of the growth arrives in Cue.
void CastMemberPopupDialog::DoState(int state) {
  CastMemberDialogImage::DoState(state);
  if (state == PopupStateOpen) {
    ChangeState(PopupStateGrow, startDelayMs_);
  } else if (state == PopupStateGrow) {
    step_ = Step::kGrowing;
    ScaleTo(overshootScale_, growMs_, this, 0.0f);
    // An auto-closing dialog enters its countdown as growth begins, without waiting for the hold
    // or settle.
    if (GetAutoClose() != 0) ChangeState(DialogStateCountdown);
  }
}

void CastMemberPopupDialog::Settle(CueListener* listener) {
  step_ = Step::kSettling;
  ScaleTo(1.0f, settleMs_, listener, 0.0f);
}

// Moves the opening on by pairing the cue type with step_, so a cue that doesn't fit the current
// step changes nothing here. At full size these steps are skipped altogether.
void CastMemberPopupDialog::Cue(CastMember* member, int type, int data) {
  if (!ScaleIsFullSize()) {
    if (type == kCueTimeCue && step_ == Step::kHolding) {
      Settle(this);
    } else if (type == kCueScaleEnded && step_ == Step::kSettling) {
      // The settle step ends on full size exactly, whatever the last
      // frame's arithmetic gave, and the opening is over.
      SetScale(1.0f, 1.0f);
      step_ = Step::kNone;
    } else if (type == kCueScaleEnded && step_ == Step::kGrowing) {
      if (holdMs_ > 1) {
        // Set before the time cue is requested, because the settle starts only if that cue finds
        // kHolding.
        step_ = Step::kHolding;
        SetCueListener(this);
        SetTimeCue(holdMs_);
      } else {
        Settle(nullptr);
      }
    }
  }
  // The base receives every cue, including those handled above.
  CastMemberDialogImage::Cue(member, type, data);
}
