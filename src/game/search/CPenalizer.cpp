// The wrong-click penalty: its configuration and its counting member.
#include "game/search/CPenalizer.h"

#include <cmath>

#include "framework/media/Sound.h"
#include "game/screens/GameTimers.h"
#include "game/search/CSearchScreen.h"

namespace {

// A number of the file cut toward zero to an int (the default when it
// cannot be an int).
int Whole(ConfigFile* cfg, const WString& key, int def) {
  const double v = cfg->Value(u"Main", key, def).ToDouble();
  // The range is checked before the cast because converting a double that does not fit an int is
  // undefined in C++. A value of 2.9 passes and becomes 2.
  if (!std::isfinite(v) || v > 2147483647.0 || v < -2147483648.0) return def;
  return static_cast<int>(v);
}

}  // namespace

CPenalizerCfgFile::CPenalizerCfgFile(const WString& fileName) : ConfigFile(fileName) {
  SetName(u"CPenalizerCfgFile");
  period = Whole(this, u"AcceptableWrongClickPeriod", 2);
  // The period is counted in milliseconds: it stays within the hour.
  if (period < 0 || period > kMaxPeriodSeconds) {
    const int bound = period < 0 ? 0 : kMaxPeriodSeconds;
    DebugVar2(LogError, u"%s: [Main]AcceptableWrongClickPeriod=%d lies outside 0 to %d - %d used",
              fileName, period, kMaxPeriodSeconds, bound);
    period = bound;
  }
  acceptableCount = Whole(this, u"AcceptableWrongClicksCount", 5);
  penaltyTime = Whole(this, u"PenaltyTimeValue", 60);
}

CPenalizer::CPenalizer(CSearchScreen* screen)
    : CastMember(screen ? screen->GetScreenCast() : nullptr, 0, 0, 0),
      screen_(screen),
      config_(std::make_unique<CPenalizerCfgFile>()) {
  SetName(u"CPenalizer");
  // Needs config_, which the initialiser list has already made. Without this call elapsed_ would
  // start at 0 and the very first wrong click would count as a quick one.
  Reset();
}

CPenalizer::~CPenalizer() = default;

void CPenalizer::Reset() {
  elapsed_ = GetPeriodMs();
  count_ = 0;
}

void CPenalizer::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  if (enabled) {
    // Animate does not follow the clock while disabled, so lastTime_ is stale here; the rebase
    // keeps the time spent disabled out of elapsed_.
    rebase_ = true;
    Reset();
  }
}

void CPenalizer::OnWrongClick() {
  if (!enabled_) return;
  // With a period of 2 s, a click 1500 ms after the last one counts and one after 2000 ms does
  // not. Reset leaves elapsed_ at the full period, so the first click of a run is free: with 5
  // acceptable clicks, the seventh quick one brings count_ to 6 and costs the penalty.
  if (elapsed_ < GetPeriodMs()) ++count_;
  elapsed_ = 0;
  if (count_ > config_->acceptableCount) {
    Penalize();
  } else {
    Sound::Play(u"AU_WRONG_ITEM", nullptr, -1, 1);
  }
}

void CPenalizer::Penalize() {
  if (screen_ != nullptr) {
    if (CCommonGameTimer* clock = screen_->GetClockView()) clock->DeductTime(config_->penaltyTime);
  }
  // The run is cleared even when there is no screen or clock to take time from.
  Reset();
}

void CPenalizer::Animate(uint32_t frameTime) {
  CastMember::Animate(frameTime);
  if (!enabled_) return;
  if (rebase_) {
    lastTime_ = frameTime;
    rebase_ = false;
  }
  if (elapsed_ < GetPeriodMs()) {
    // The unsigned difference stays right when the frame clock wraps past its 32-bit end.
    elapsed_ += static_cast<int>(frameTime - lastTime_);
    lastTime_ = frameTime;
    return;
  }
  // Reached once a full period has passed without a wrong click, which ends the run. lastTime_
  // still follows the clock below; otherwise the idle time would be added right after the next
  // click and end its run at once.
  if (count_ > 0) Reset();
  lastTime_ = frameTime;
}
