// The pausable millisecond clock that every animation manager owns.
#ifndef FRAMEWORK_CORE_GAMETIME_H
#define FRAMEWORK_CORE_GAMETIME_H

#include <cstdint>

// A clock on the tick source: a fresh clock counts from the tick source's
// start; stopping freezes the value and starting again continues from it, so
// the stopped span is skipped. In test-slow mode (a process-wide factor not
// 0) every reading of any clock first sleeps factor * 10 - 9 ms and then
// advances a shared fake tick count by exactly 1 ms. Main thread only.
class GameTime {
 public:
  // Sets the process-wide test-slow factor to testSlow (the "testslow" game
  // setting).
  explicit GameTime(int testSlow = 0);
  virtual ~GameTime();

  // When not running: restart counting from now.
  virtual void Start();
  // When running and pauseable: add the running span and freeze.
  virtual void Stop();
  virtual bool Stopped();
  // Milliseconds: accumulated + (now - start) while running, accumulated
  // while stopped.
  virtual int Time();

  void SetPauseable(bool pauseable) { pauseable_ = pauseable; }
  bool IsPauseable() const { return pauseable_; }

  // Sets the factor; when not 0 the fake tick count starts at the current
  // tick count.
  static void SetTestSlow(int factor);
  static int GetTestSlow() { return testSlow_; }

 private:
  // The "now" of one reading, following the test-slow rule.
  static uint32_t Now();

  uint32_t start_ = 0;
  int32_t accumulated_ = 0;
  bool pauseable_ = true;
  bool running_ = true;

  static int testSlow_;
  static uint32_t fakeTicks_;
};

#endif  // FRAMEWORK_CORE_GAMETIME_H
