// Countdown timers on an animation manager's frame clock.
#include "framework/core/Timer.h"

// Empty bodies let a listener override just the reports it needs.
void TimerListener::TimerStarted(int32_t, int32_t) {}
void TimerListener::TimerAdjusted(int32_t, int32_t) {}
void TimerListener::TimerPause(int32_t, int32_t) {}
void TimerListener::TimerUnpause(int32_t, int32_t) {}
void TimerListener::TimerStopped(int32_t, int32_t) {}
void TimerListener::TimerTicked(int32_t, int32_t, uint32_t) {}
void TimerListener::TimerExpired(int32_t) {}

Timer::Timer(GameTime* gameTime, int32_t id, TimerHost* host, TimerListener* listener)
    : Debug(u"Timer"), gameTime_(gameTime), id_(id), listener_(listener), host_(host) {
  (void)gameTime_;
}

Timer::~Timer() {
  // Not quiet, so a timer deleted while started still reports TimerStopped; its listener must
  // still exist then.
  if (started_) Stop(false);
  if (host_) host_->DetachTimer(this);
}

uint32_t Timer::FrameTime() const { return host_ ? host_->GetCurTime() : 0; }

void Timer::Start(int32_t duration, uint32_t interval) {
  if (started_) return;
  remaining_ = duration_ = duration;
  interval_ = interval == 0 ? 1 : interval;
  // Withdraws a detach left pending by an earlier Stop, so the host does not drop the restarted
  // timer.
  mayDetach_ = false;
  if (host_) host_->AttachTimer(this);
  started_ = true;
  paused_ = false;
  if (listener_) listener_->TimerStarted(id_, remaining_);
}

void Timer::Restart() {
  Stop(true);
  Start(duration_, interval_);
}

void Timer::Add(int32_t ms, bool clamp) {
  const int32_t before = remaining_;
  remaining_ += ms;
  if (clamp && remaining_ > duration_) remaining_ = duration_;
  // DoIt recomputes remaining_ from startTime_, so the change must move startTime_ too: raising
  // 3000 to 4000 moves it 1000 ms later. The difference is taken after clamping.
  if (counting_) startTime_ += static_cast<uint32_t>(remaining_ - before);
  if (listener_) listener_->TimerAdjusted(id_, remaining_);
}

void Timer::Subtract(int32_t ms, bool clamp) {
  const int32_t before = remaining_;
  remaining_ -= ms;
  if (clamp && remaining_ < 0) remaining_ = 0;
  if (counting_) startTime_ += static_cast<uint32_t>(remaining_ - before);
  if (listener_) listener_->TimerAdjusted(id_, remaining_);
}

void Timer::Stop(bool quiet) {
  if (!started_) return;
  started_ = false;
  paused_ = true;
  startTime_ = 0;
  counting_ = false;
  if (!quiet) {
    // Set before the listener is told, so that a Start made inside TimerStopped can clear it
    // again.
    mayDetach_ = true;
    if (listener_) listener_->TimerStopped(id_, remaining_);
  }
}

void Timer::Pause() {
  if (!started_ || paused_) return;
  pauseStart_ = FrameTime();
  paused_ = true;
  if (listener_) listener_->TimerPause(id_, remaining_);
}

void Timer::Unpause() {
  if (!started_ || !paused_) return;
  // DoIt subtracts this total from the frame time: a pause from 4000 to 4600 adds 600, and the
  // countdown goes on as if it were still 4000.
  pausedTotal_ += FrameTime() - pauseStart_;
  paused_ = false;
  if (listener_) listener_->TimerUnpause(id_, remaining_);
}

uint32_t Timer::GetTicksRemaining() const {
  return static_cast<uint32_t>(remaining_) / (interval_ == 0 ? 1 : interval_);
}

void Timer::DoIt() {
  const uint32_t now = FrameTime() - pausedTotal_;
  if (!Running()) return;
  if (!counting_) {
    counting_ = true;
    startTime_ = now;
    lastTick_ = now;
  }
  // Duration 5000, started at 2000, now 3500 leaves 3500. Unsigned arithmetic keeps this right
  // when the clock wraps.
  remaining_ = static_cast<int32_t>(static_cast<uint32_t>(duration_) + startTime_ - now);
  if (now - lastTick_ > interval_) {
    const uint32_t ticks = (now - lastTick_) / interval_;
    lastTick_ = now;
    if (listener_) listener_->TimerTicked(id_, remaining_, ticks);
  }
  // The listener may have paused, stopped or adjusted the timer inside TimerTicked, so the state
  // is read again. Stop sets paused_, which keeps a timer stopped there from expiring here.
  if (remaining_ <= 0 && !paused_) {
    Stop(false);
    if (listener_) listener_->TimerExpired(id_);
  }
}
