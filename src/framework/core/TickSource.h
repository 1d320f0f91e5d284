// The one source of the millisecond tick count, which tests replace with a fake clock.
#ifndef FRAMEWORK_CORE_TICKSOURCE_H
#define FRAMEWORK_CORE_TICKSOURCE_H

#include <atomic>
#include <cstdint>

// Where every read of the tick count and every framework sleep goes. The
// default source is SDL's tick count and SDL_Delay.
class TickSource {
 public:
  virtual ~TickSource() = default;
  virtual uint32_t Now() = 0;
  virtual void Delay(uint32_t ms) = 0;
};

namespace ticks {

// Milliseconds from the current source. Any thread may call.
uint32_t Now();

// Sleeps through the current source (a fake source advances instead).
void Delay(uint32_t ms);

// Replaces the source; null restores SDL's. The caller keeps ownership and
// must restore the default before the source dies. Main thread, while no
// other thread reads the clock.
void SetSource(TickSource* source);

}  // namespace ticks

// A frame-stepping clock for tests: time moves only when told to, and a
// delay advances it by the delay.
class FakeTickSource : public TickSource {
 public:
  explicit FakeTickSource(uint32_t start = 1000) : now_(start) {}
  uint32_t Now() override { return now_.load(); }
  void Delay(uint32_t ms) override { now_ += ms; }
  void Advance(uint32_t ms) { now_ += ms; }
  void Set(uint32_t ms) { now_ = ms; }

 private:
  std::atomic<uint32_t> now_;
};

// Installs a fake clock for the life of a scope.
class ScopedFakeTicks {
 public:
  explicit ScopedFakeTicks(uint32_t start = 1000) : clock_(start) { ticks::SetSource(&clock_); }
  ~ScopedFakeTicks() { ticks::SetSource(nullptr); }
  ScopedFakeTicks(const ScopedFakeTicks&) = delete;
  ScopedFakeTicks& operator=(const ScopedFakeTicks&) = delete;
  FakeTickSource& clock() { return clock_; }
  void Advance(uint32_t ms) { clock_.Advance(ms); }

 private:
  FakeTickSource clock_;
};

#endif  // FRAMEWORK_CORE_TICKSOURCE_H
