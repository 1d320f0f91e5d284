// The donation box of the heads-up display: a view of the game state's donations that shows "$" and the grouped number, counts up with an effect when donations come in, and keeps what was won or lost on its screen until committed.
#ifndef GAME_SCREENS_CCOMMONDONATIONBOX_H
#define GAME_SCREENS_CCOMMONDONATIONBOX_H

#include <cstdint>
#include <memory>

#include "framework/cast/CastMember.h"
#include "framework/core/ConfigFile.h"
#include "game/screens/HudGlyphRow.h"
#include "game/state/GameCounters.h"

class CastMemberImage;
class CMDorsaScreen;

// Section "DonationBox" of "cfg/commonobjects.cfg": "Pos" (default 0,0) and
// "AnimationTime" (ms, default 1000), read at construction.
class CDonationBoxConfigFile : public ConfigFile {
 public:
  CDonationBoxConfigFile();
  FrPoint pos;
  int animationTime = 1000;
};

// The box shows the counter's displayed donations as glyphs of
// "img_donation_font" centred on "Pos" (the glyphs are in the box's group);
// a change runs over "AnimationTime" from the value shown before it.
//
// Ownership: a member of the owner's script cast (priority 5), which
// deletes it; owns its layout and its effect animation; the glyphs and the
// effect picture belong to the cast. The counter is borrowed: Detach before
// it goes, or its end clears the link. Main thread only.
class CCommonDonationBox : public CastMember, public GameCounterView {
 public:
  CCommonDonationBox(CMDorsaScreen* owner, CGameDonations* counter);
  ~CCommonDonationBox() override;

  void OnResume() override { rebase_ = true; }
  void Show() override;
  void Hide() override;
  using CastMember::Show;
  void OnMove(int x, int y, bool ended) override;
  void Animate(uint32_t frameTime) override;
  int PendingAmount() const override { return pending_; }

  // The counter's displayed donations; 0 without a counter.
  int GetDisplayedDonations() const;
  // Donations won: the effect and the score sound, and the count runs up
  // from the value shown before.
  void AddDonations(int n);
  // Donations lost: the count runs down.
  void DeductDonations(int n);
  // The pending donations reach the counter (never taking it below 0).
  void CommitPending();
  void StartChangeAnimation();
  void UpdateText() { Redraw(); }
  // Leaves the counter (the pending donations are dropped) and removes
  // the glyphs and the effect; the box shows nothing afterwards.
  void Detach();

  int GetPending() const { return pending_; }
  // The pending donations become n (shown at once; committed later).
  void SetPending(int n) {
    pending_ = n;
    Redraw();
  }
  int GetChangeRemaining() const { return changeRemaining_; }
  int GetChangeShown() const { return changeShown_; }
  const HudGlyphRow& GetGlyphs() const { return glyphs_; }
  CastMemberImage* GetEffect() const { return effect_; }
  CDonationBoxConfigFile* GetLayout() const { return layout_.get(); }

 private:
  void Redraw();

  CMDorsaScreen* owner_;
  std::unique_ptr<CDonationBoxConfigFile> layout_;
  std::unique_ptr<ConfigFile> effectAnimation_;
  CastMemberImage* effect_ = nullptr;
  HudGlyphRow glyphs_;
  bool detached_ = false;
  bool rebase_ = false;
  uint32_t lastTime_ = 0;
  int pending_ = 0;
  int changeRemaining_ = 0;
  int changeShown_ = 0;
};

#endif  // GAME_SCREENS_CCOMMONDONATIONBOX_H
