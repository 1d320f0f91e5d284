// The two clocks of the heads-up display: the level clock, a view of the game state's time counter, and the stand-alone countdown of the mini-games; both read their place from "cfg/commonobjects.cfg".
#ifndef GAME_SCREENS_GAMETIMERS_H
#define GAME_SCREENS_GAMETIMERS_H

#include <cstdint>

#include "game/screens/HudWidget.h"
#include "game/state/GameCounters.h"

class CMDorsaScreen;

// The level clock: the time left of the level, the counter's committed
// time less what has run on the owner's screen (the elapsed time it keeps
// until the screen commits it with CGameTime::Subtract). Shown as
// "mm:ss" glyphs of "img_timer_font" centred on "Pos" of section
// "GameTimer". It counts while counting is enabled and it is started; when
// the displayed time reaches 0 it stops, still showing 0, and cues its
// owner screen (kCueTimeCue, data 0).
//
// Ownership as for every heads-up widget (HudWidget); the counter is
// borrowed (HudCounterWidget). Main thread only.
class CCommonGameTimer : public HudCounterWidget {
 public:
  CCommonGameTimer(CMDorsaScreen* owner, CGameTime* counter);
  ~CCommonGameTimer() override;

  void Animate(uint32_t frameTime) override;
  int PendingAmount() const override { return elapsed_; }

  // The counter's displayed time in ms; 0 without a counter.
  int GetDisplayedTime() const { return GetCounterDisplayedValue(); }
  // Counting starts from now with nothing elapsed.
  void Start();
  // Stops and drops the elapsed time (a screen that keeps it subtracts it
  // from the counter first).
  void Stop();
  // A penalty of seconds, shown at once with the time-deduction effect and
  // sound; nothing when stopped or when no time is left.
  void DeductTime(int seconds);
  // Stops, leaves the counter and removes the glyphs and the effect; the
  // widget shows nothing afterwards.
  void Detach() override;

  void SetCountingEnabled(bool on) { countingEnabled_ = on; }
  bool IsCountingEnabled() const { return countingEnabled_; }
  bool IsStopped() const { return stopped_; }
  int GetElapsed() const { return elapsed_; }

 protected:
  int TargetValue() const override { return GetDisplayedTime(); }

 private:
  bool countingEnabled_ = true;
  bool stopped_ = true;
  uint32_t now_ = 0;
  int elapsed_ = 0;
};

// The countdown of the mini-games, tied to no counter: SetSeconds starts
// it, it counts down while counting is enabled and stops at 0, cueing its
// owner screen (kCueTimeCue, data 0) once. Shown like the level clock.
// Ownership as for every heads-up widget (HudWidget). Main thread only.
class CGameTimer : public HudWidget {
 public:
  explicit CGameTimer(CMDorsaScreen* owner);
  ~CGameTimer() override;

  void Animate(uint32_t frameTime) override;

  // Starts counting down from seconds.
  void SetSeconds(int seconds);
  // No time left, counting from now.
  void Reset();
  // Resets and removes the glyphs; the widget shows nothing afterwards.
  void Detach() override;

  // The time left in ms.
  int GetRemaining() const { return remaining_; }
  void SetCountingEnabled(bool on) { countingEnabled_ = on; }
  bool IsCountingEnabled() const { return countingEnabled_; }
  bool IsStopped() const { return stopped_; }
  // A stopped countdown keeps its time and counts no more until started again.
  void SetStopped(bool stopped) { stopped_ = stopped; }

 protected:
  int TargetValue() const override { return remaining_; }

 private:
  bool countingEnabled_ = true;
  bool stopped_ = true;
  uint32_t now_ = 0;
  int remaining_ = 0;
};

#endif  // GAME_SCREENS_GAMETIMERS_H
