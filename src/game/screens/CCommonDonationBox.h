// The donation box of the heads-up display: a view of the game state's donations that shows "$" and the grouped number, counts up with an effect when donations come in, and keeps what was won or lost on its screen until committed.
#ifndef GAME_SCREENS_CCOMMONDONATIONBOX_H
#define GAME_SCREENS_CCOMMONDONATIONBOX_H

#include <cstdint>

#include "game/screens/HudWidget.h"
#include "game/state/GameCounters.h"

class CMDorsaScreen;

// The box shows the counter's displayed donations as glyphs of
// "img_donation_font" centred on "Pos" of section "DonationBox" (the glyphs
// are in the box's group); a change runs over "AnimationTime" from the value
// shown before it.
//
// Ownership as for every heads-up widget (HudWidget); the counter is
// borrowed (HudCounterWidget). Main thread only.
class CCommonDonationBox : public HudCounterWidget {
 public:
  CCommonDonationBox(CMDorsaScreen* owner, CGameDonations* counter);
  ~CCommonDonationBox() override;

  void Animate(uint32_t frameTime) override;
  int PendingAmount() const override { return pending_; }

  // The counter's displayed donations; 0 without a counter.
  int GetDisplayedDonations() const { return GetCounterDisplayedValue(); }
  // Donations won: the effect and the score sound, and the count runs up
  // from the value shown before.
  void AddDonations(int n);
  // Donations lost: the count runs down.
  void DeductDonations(int n);
  // The pending donations reach the counter (never taking it below 0).
  void CommitPending();
  // The next frame of the count starts from its own time.
  void StartChangeAnimation() override;
  void UpdateText() { Redraw(); }
  // Leaves the counter (the pending donations are dropped) and removes
  // the glyphs and the effect; the box shows nothing afterwards.
  void Detach() override;

  int GetPending() const { return pending_; }
  // The pending donations become n (shown at once; committed later).
  void SetPending(int n) {
    pending_ = n;
    Redraw();
  }

 protected:
  int TargetValue() const override { return GetDisplayedDonations(); }

 private:
  int pending_ = 0;
};

#endif  // GAME_SCREENS_CCOMMONDONATIONBOX_H
