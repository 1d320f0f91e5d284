// The hints agent of a search screen: a view of the game state's hints that keeps the hints used on its screen until committed.
#ifndef GAME_SCREENS_CGAMEHINTSAGENT_H
#define GAME_SCREENS_CGAMEHINTSAGENT_H

#include "game/state/GameCounters.h"

class CSearchScreen;

// Attached to the counter at construction (none when it is null), detached
// at destruction. The screen and the counter are borrowed; the counter's
// end clears the link. Main thread only.
class CGameHintsAgent : public GameCounterView {
 public:
  CGameHintsAgent(CSearchScreen* screen, CGameHints* counter);
  ~CGameHintsAgent() override;
  CGameHintsAgent(const CGameHintsAgent&) = delete;
  CGameHintsAgent& operator=(const CGameHintsAgent&) = delete;

  int PendingAmount() const override { return used_; }
  void UseHint();
  // The counter's displayed hints; 0 without a counter.
  int GetHintsLeft() const;
  // The used hints are taken off the counter (never below 0).
  void CommitUsedHints();
  int GetUsedHints() const { return used_; }
  CSearchScreen* GetScreen() const { return screen_; }

 private:
  CSearchScreen* screen_;
  int used_ = 0;
};

#endif  // GAME_SCREENS_CGAMEHINTSAGENT_H
