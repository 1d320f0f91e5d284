// The two clocks of the heads-up display: the level clock, a view of the game state's time counter, and the stand-alone countdown of the mini-games; both read their place from "cfg/commonobjects.cfg".
#ifndef GAME_SCREENS_GAMETIMERS_H
#define GAME_SCREENS_GAMETIMERS_H

#include <cstdint>
#include <memory>

#include "framework/cast/CastMember.h"
#include "framework/core/ConfigFile.h"
#include "game/screens/HudGlyphRow.h"
#include "game/state/GameCounters.h"

class CastMemberImage;
class CMDorsaScreen;

// Section "GameTimer" of "cfg/commonobjects.cfg": "Pos" (default 0,0) and
// "AnimationTime" (ms, default 1000), read at construction.
class CGameTimerConfigFile : public ConfigFile {
 public:
  CGameTimerConfigFile();
  FrPoint pos;
  int animationTime = 1000;
};

// The level clock: the time left of the level, the counter's committed
// time less what has run on the owner's screen (the elapsed time it keeps
// until the screen commits it with CGameTime::Subtract). Shown as
// "mm:ss" glyphs of "img_timer_font" centred on "Pos". It counts while
// counting is enabled and it is started; when the displayed time reaches 0
// it stops, still showing 0, and cues its owner screen (type 2, data 0).
//
// Ownership: a member of the owner's script cast (priority 5), which
// deletes it; owns its layout and its effect animation; the glyphs and the
// effect picture belong to the cast. The owner and the counter are
// borrowed: Detach before the counter goes, or the counter's end clears
// the link. Main thread only.
class CCommonGameTimer : public CastMember, public GameCounterView {
 public:
  CCommonGameTimer(CMDorsaScreen* owner, CGameTime* counter);
  ~CCommonGameTimer() override;

  void OnResume() override { rebase_ = true; }
  void Show() override;
  void Hide() override;
  using CastMember::Show;
  void OnMove(int x, int y, bool ended) override;
  void Animate(uint32_t frameTime) override;
  int PendingAmount() const override { return elapsed_; }

  // The counter's displayed time in ms; 0 without a counter.
  int GetDisplayedTime() const;
  // Counting starts from now with nothing elapsed.
  void Start();
  // Stops and drops the elapsed time (a screen that keeps it subtracts it
  // from the counter first).
  void Stop();
  // A penalty of seconds, shown at once with the time-deduction effect and
  // sound; nothing when stopped or when no time is left.
  void DeductTime(int seconds);
  // The shown time runs from the displayed time to its target over
  // "AnimationTime".
  void StartChangeAnimation();
  // Stops, leaves the counter and removes the glyphs and the effect; the
  // widget shows nothing afterwards.
  void Detach();

  void SetCountingEnabled(bool on) { countingEnabled_ = on; }
  bool IsCountingEnabled() const { return countingEnabled_; }
  // The next frame takes its time as the reference without counting the gap.
  void SetRebase() { rebase_ = true; }
  bool IsStopped() const { return stopped_; }
  int GetElapsed() const { return elapsed_; }
  int GetChangeRemaining() const { return changeRemaining_; }
  int GetChangeShown() const { return changeShown_; }
  const HudGlyphRow& GetGlyphs() const { return glyphs_; }
  CastMemberImage* GetEffect() const { return effect_; }
  CGameTimerConfigFile* GetLayout() const { return layout_.get(); }

 private:
  void Redraw();
  CGameTime* Counter() const { return static_cast<CGameTime*>(GetCounter()); }

  CMDorsaScreen* owner_;
  std::unique_ptr<CGameTimerConfigFile> layout_;
  std::unique_ptr<ConfigFile> effectAnimation_;
  CastMemberImage* effect_ = nullptr;
  HudGlyphRow glyphs_;
  bool detached_ = false;
  bool rebase_ = false;
  bool countingEnabled_ = true;
  bool stopped_ = true;
  uint32_t now_ = 0;
  uint32_t lastTime_ = 0;
  int elapsed_ = 0;
  int changeRemaining_ = 0;
  int changeShown_ = 0;
};

// The countdown of the mini-games, tied to no counter: SetSeconds starts
// it, it counts down while counting is enabled and stops at 0, cueing its
// owner screen (type 2, data 0) once. Shown like the level clock.
// Ownership as for CCommonGameTimer. Main thread only.
class CGameTimer : public CastMember {
 public:
  explicit CGameTimer(CMDorsaScreen* owner);
  ~CGameTimer() override;

  void OnResume() override { rebase_ = true; }
  void Show() override;
  void Hide() override;
  using CastMember::Show;
  void OnMove(int x, int y, bool ended) override;
  void Animate(uint32_t frameTime) override;

  // Starts counting down from seconds.
  void SetSeconds(int seconds);
  // No time left, counting from now.
  void Reset();
  // The shown time runs to the remaining time over "AnimationTime".
  void StartChangeAnimation();
  // Resets and removes the glyphs; the widget shows nothing afterwards.
  void Detach();

  // The time left in ms.
  int GetRemaining() const { return remaining_; }
  void SetCountingEnabled(bool on) { countingEnabled_ = on; }
  bool IsCountingEnabled() const { return countingEnabled_; }
  void SetRebase() { rebase_ = true; }
  bool IsStopped() const { return stopped_; }
  // A stopped countdown keeps its time and counts no more until started again.
  void SetStopped(bool stopped) { stopped_ = stopped; }
  int GetChangeRemaining() const { return changeRemaining_; }
  int GetChangeShown() const { return changeShown_; }
  const HudGlyphRow& GetGlyphs() const { return glyphs_; }
  CGameTimerConfigFile* GetLayout() const { return layout_.get(); }

 private:
  void Redraw();

  CMDorsaScreen* owner_;
  std::unique_ptr<CGameTimerConfigFile> layout_;
  HudGlyphRow glyphs_;
  bool detached_ = false;
  bool rebase_ = false;
  bool countingEnabled_ = true;
  bool stopped_ = true;
  uint32_t now_ = 0;
  uint32_t lastTime_ = 0;
  int remaining_ = 0;
  int changeRemaining_ = 0;
  int changeShown_ = 0;
};

#endif  // GAME_SCREENS_GAMETIMERS_H
