// The mini-games' countdown and donation view as the game shows them: the heads-up clock and donation box widgets behind the mini-games' interfaces.
#ifndef GAME_FLOW_MINIGAMEWIDGETS_H
#define GAME_FLOW_MINIGAMEWIDGETS_H

#include "game/minigames/MiniGameServices.h"

class CCommonDonationBox;
class CGameTimer;

// A mini-game's countdown drawn by the heads-up clock widget (a CGameTimer
// in the game script's cast, cueing the screen at time-up). The screen owns
// this object; Release hands the widget to its cast and deletes this
// object. Main thread only.
class HudMiniGameClock : public MiniGameClock {
 public:
  explicit HudMiniGameClock(CMDorsaScreen* screen);
  void SetSeconds(int seconds) override;
  void Reset() override;
  void StartChangeAnimation() override;
  void Detach() override;
  int GetRemaining() override;
  bool IsStopped() override;
  void SetStopped(bool stopped) override;
  bool IsCountingEnabled() override;
  void SetCountingEnabled(bool on) override;
  void Rebase() override;
  void ShowWidget(bool on) override;
  // The heads-up timer sends the time-up cue.
  bool SendsCuesAs(const CastMember* member) override;
  void Release() override;
  CGameTimer* GetWidget() const { return timer_; }

 private:
  CGameTimer* timer_;
};

// A mini-game's donations drawn by the heads-up donation box (a view of the
// game state's counter). Ownership as for HudMiniGameClock.
class HudMiniGameDonations : public MiniGameDonations {
 public:
  HudMiniGameDonations(CMDorsaScreen* screen, CGameDonations* counter);
  void AddDonations(int n) override;
  void DeductDonations(int n) override;
  void CommitPending() override;
  int GetPending() override;
  void SetPending(int n) override;
  int GetDisplayedDonations() override;
  void UpdateText() override;
  void Detach() override;
  void ShowWidget(bool on) override;
  void Release() override;
  CCommonDonationBox* GetWidget() const { return box_; }

 private:
  CCommonDonationBox* box_;
};

#endif  // GAME_FLOW_MINIGAMEWIDGETS_H
