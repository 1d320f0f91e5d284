// The wrong-click penalty of a search screen: its configuration "cfg/penalty.cfg" and the invisible member that counts runs of clicks beside the items.
#ifndef GAME_SEARCH_CPENALIZER_H
#define GAME_SEARCH_CPENALIZER_H

#include <cstdint>
#include <memory>

#include "framework/cast/CastMember.h"
#include "framework/core/ConfigFile.h"

class CSearchScreen;

// Section "Main" of "cfg/penalty.cfg", each value a number cut to an int:
// "AcceptableWrongClickPeriod" (seconds, default 2),
// "AcceptableWrongClicksCount" (default 5), "PenaltyTimeValue" (seconds,
// default 60). A missing file gives the defaults. A period outside 0 to
// kMaxPeriodSeconds is read as the nearer end, with an error line.
//
// Wrong clicks cost time by two rules: a quick run of them costs
// "PenaltyTimeValue" (CPenalizer), and, whatever their pace, every
// kEveryNthWrongClick-th one of a search costs kEveryNthWrongClickSeconds
// (CSearchScreen::Clicked counts them); the file does not change the second.
class CPenalizerCfgFile : public ConfigFile {
 public:
  explicit CPenalizerCfgFile(const WString& fileName = u"cfg/penalty.cfg");
  static constexpr int kMaxPeriodSeconds = 3600;
  static constexpr int kEveryNthWrongClick = 5;
  static constexpr int kEveryNthWrongClickSeconds = 30;
  int period = 2;
  int acceptableCount = 5;
  int penaltyTime = 60;
};

// A run of wrong clicks is a sequence of clicks each less than the period
// after the previous one; its first click is not counted, and a count
// above "AcceptableWrongClicksCount" costs "PenaltyTimeValue" seconds off
// the screen's clock view and starts a new run. A pause of the period ends
// a run. Counts only while enabled.
//
// Ownership: a member of the screen's own cast (at 0,0, priority 0, no
// picture), which deletes it; owns its configuration; the screen is
// borrowed and outlives it. Main thread only.
class CPenalizer : public CastMember {
 public:
  explicit CPenalizer(CSearchScreen* screen);
  ~CPenalizer() override;

  // Nothing elapsed is short of the period any more; the count is 0.
  void Reset();
  // Only a change counts; turning on takes the next frame's time as the
  // reference and resets.
  void SetEnabled(bool enabled);
  void OnWrongClick();
  void Penalize();
  void Animate(uint32_t frameTime) override;

  bool IsEnabled() const { return enabled_; }
  int GetCount() const { return count_; }
  int GetElapsed() const { return elapsed_; }
  int GetPeriodMs() const { return config_->period * 1000; }
  CPenalizerCfgFile* GetConfig() const { return config_.get(); }

 private:
  CSearchScreen* screen_;
  std::unique_ptr<CPenalizerCfgFile> config_;
  bool enabled_ = false;
  bool rebase_ = false;
  uint32_t lastTime_ = 0;
  int elapsed_ = 0;
  int count_ = 0;
};

#endif  // GAME_SEARCH_CPENALIZER_H
