// The mini-games' own countdown and donation view, used where the game offers no widgets of its heads-up display.
#ifndef GAME_MINIGAMES_MINIGAMEWIDGETS_H
#define GAME_MINIGAMES_MINIGAMEWIDGETS_H

#include <cstdint>

#include "framework/cast/CastMember.h"
#include "game/minigames/MiniGameServices.h"
#include "game/state/GameCounters.h"

class CMDorsaScreen;

// A countdown member of the game script's cast that draws nothing: it
// counts on its cast's frame clock and cues the owner screen when the time
// runs out. The owner screen is borrowed and outlives the widget.
class MiniGameCountdown : public CastMember, public MiniGameClock {
 public:
  explicit MiniGameCountdown(CMDorsaScreen* owner);

  // The count of one frame (see MiniGameClock), then the member's own step.
  void Animate(uint32_t frameTime) override;

  void SetSeconds(int seconds) override;
  void Reset() override;
  void StartChangeAnimation() override {}
  void Detach() override { Reset(); }
  int GetRemaining() override { return remaining_; }
  bool IsStopped() override { return stopped_; }
  void SetStopped(bool stopped) override { stopped_ = stopped; }
  bool IsCountingEnabled() override { return countingEnabled_; }
  void SetCountingEnabled(bool on) override { countingEnabled_ = on; }
  void Rebase() override { rebase_ = true; }
  void ShowWidget(bool on) override { Show(on); }
  bool SendsCuesAs(const CastMember* member) override { return member == this; }
  void Release() override;

 private:
  CMDorsaScreen* owner_;
  int remaining_ = 0;
  bool countingEnabled_ = true;
  bool stopped_ = true;
  bool rebase_ = true;
  uint32_t lastTime_ = 0;
};

// A donation view that draws nothing: it keeps the screen's pending
// donations on the counter it is attached to.
class MiniGameDonationView : public GameCounterView, public MiniGameDonations {
 public:
  explicit MiniGameDonationView(CGameDonations* counter);
  ~MiniGameDonationView() override;

  int PendingAmount() const override { return pending_; }

  void AddDonations(int n) override { pending_ += n; }
  void DeductDonations(int n) override { pending_ -= n; }
  void CommitPending() override;
  int GetPending() override { return pending_; }
  void SetPending(int n) override { pending_ = n; }
  int GetDisplayedDonations() override;
  void UpdateText() override {}
  void Detach() override;
  void ShowWidget(bool /*on*/) override {}
  void Release() override { delete this; }

 private:
  int pending_ = 0;
};

#endif  // GAME_MINIGAMES_MINIGAMEWIDGETS_H
