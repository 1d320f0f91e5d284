// The pop-up dialog: an image dialog that shows up small, grows past its full size, may wait there, and settles at full size.
#ifndef FRAMEWORK_DIALOGS_CASTMEMBERPOPUPDIALOG_H
#define FRAMEWORK_DIALOGS_CASTMEMBERPOPUPDIALOG_H

#include "framework/dialogs/CastMemberDialogImage.h"

// The pop-up's own states, next to the dialog's (DialogState).
enum PopupDialogState {
  PopupStateOpen = 750,  // the opening: waits the start delay
  PopupStateGrow = 751,  // grows to the overshoot scale; the countdown starts
};

// Show shrinks the dialog to the start scale; the next frame starts the
// opening, which waits the start delay, grows to the overshoot scale over
// the grow time, holds there for the hold time when it is above 1 ms, and
// settles at full size over the settle time; the settle step ends exactly
// at full size, after which the dialog's cues no longer touch its scale.
// The dialog is not drawn while either scale is below 0.3. An auto-close
// countdown starts when the growing starts. Ownership and threads as for
// the image dialog.
class CastMemberPopupDialog : public CastMemberDialogImage {
 public:
  // No dialog attributes; fades of 200 ms to alpha 255, a drop shadow
  // (7, 7, black, 64) and dragging allowed.
  CastMemberPopupDialog(Cast* cast, int id, DialogListener* listener);
  ~CastMemberPopupDialog() override;

  // The image dialog's Show with an opening time of 200 ms, then the start
  // scale and the opening requested.
  void Show(int buttons, int autoClose, int x = -1, int y = -1, bool top = false) override;
  // The same (the opening time is always 200 ms).
  void Show(int buttons, int autoClose, int x, int y, bool top, int unused) override;
  void Animate(uint32_t frameTime) override;
  // Nothing while either scale factor is below 0.3.
  void Paint(Canvas* canvas, Fr::Rectangle* clip) override;
  // The dialog's states, then the pop-up's (PopupDialogState).
  void DoState(int state) override;
  // The grow, hold and settle steps; then the dialog's own cue handling.
  void Cue(CastMember* member, int type, int data) override;
  using CastMemberDialogImage::Cue;

  // Stores the opening, within these limits: grow and settle times of 0 or
  // less become 1, a hold time above 1000 becomes 1000, the start delay is
  // kept within 1 to 500.
  void InitScaleToOnShow(float startScale, float overshootScale, int growMs, int holdMs,
                         int settleMs, int startDelayMs);

  bool ScaleInRequested() const { return scaleInRequested_ != 0; }
  float GetStartScale() const { return startScale_; }
  float GetOvershootScale() const { return overshootScale_; }
  int GetGrowTime() const { return growMs_; }
  int GetHoldTime() const { return holdMs_; }
  int GetSettleTime() const { return settleMs_; }
  int GetStartDelay() const { return startDelayMs_; }

 private:
  // Which step of the opening runs: the scale-ended cue of the settle step
  // snaps the dialog onto full size and ends the opening.
  enum class Step { kNone, kGrowing, kHolding, kSettling };

  void Settle(CueListener* listener);

  int scaleInRequested_ = 0;
  float startScale_ = 0.1f;
  float overshootScale_ = 1.1f;
  int growMs_ = 200;
  int holdMs_ = 0;
  int settleMs_ = 150;
  int startDelayMs_ = 1;
  Step step_ = Step::kNone;
};

#endif  // FRAMEWORK_DIALOGS_CASTMEMBERPOPUPDIALOG_H
