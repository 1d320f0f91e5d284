// The pausable millisecond clock of the animation managers.
#include "framework/core/GameTime.h"

#include "framework/core/TickSource.h"

// Measures running time as an accumulated total plus the span since the last start, so a stopped
// clock resumes without a jump. All clocks share the test-slow factor and fake tick count.
int GameTime::testSlow_ = 0;
uint32_t GameTime::fakeTicks_ = 0;

GameTime::GameTime(int testSlow) { SetTestSlow(testSlow); }

GameTime::~GameTime() = default;

void GameTime::SetTestSlow(int factor) {
  testSlow_ = factor;
  if (factor != 0) fakeTicks_ = ticks::Now();
}

uint32_t GameTime::Now() {
  if (testSlow_ == 0) return ticks::Now();
  // Factor 3 sleeps 21 ms per reading; a negative factor skips the sleep but still counts fake
  // ticks.
  int sleep = testSlow_ * 10 - 9;
  if (sleep > 0) ticks::Delay(static_cast<uint32_t>(sleep));
  fakeTicks_ += 1;
  return fakeTicks_;
}

void GameTime::Start() {
  if (running_) return;
  start_ = Now();
  running_ = true;
}

void GameTime::Stop() {
  if (!running_ || !pauseable_) return;
  // Unsigned subtraction keeps the span right when the tick count wraps past its 32-bit end.
  accumulated_ += static_cast<int32_t>(Now() - start_);
  running_ = false;
}

bool GameTime::Stopped() { return !running_; }

int GameTime::Time() {
  if (!running_) return accumulated_;
  return accumulated_ + static_cast<int32_t>(Now() - start_);
}
