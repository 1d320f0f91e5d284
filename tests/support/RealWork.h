// The bound of the tests' waits on real work (a thread, a process, a worker pool): real time, never a count of frames of a fake clock, and generous enough that only a hang reaches it on a busy machine.
#ifndef TESTS_SUPPORT_REALWORK_H
#define TESTS_SUPPORT_REALWORK_H

#include <chrono>
#include <cstdint>

namespace realwork {

// How long a test waits for real work before it calls it hung.
constexpr uint32_t kLimitMs = 120 * 1000;
constexpr std::chrono::milliseconds kLimit{kLimitMs};

// The end of one wait, kLimit (or the given time) of real time from its
// making.
class Deadline {
 public:
  explicit Deadline(std::chrono::milliseconds limit = kLimit)
      : end_(std::chrono::steady_clock::now() + limit) {}
  bool Passed() const { return std::chrono::steady_clock::now() >= end_; }

 private:
  std::chrono::steady_clock::time_point end_;
};

// Calls step() (a frame of the test's fake clock, a poll) until done()
// holds, or until the limit of real time has passed; true when done() held.
template <class Done, class Step>
bool StepUntil(const Done& done, const Step& step, std::chrono::milliseconds limit = kLimit) {
  const Deadline deadline(limit);
  while (!done()) {
    if (deadline.Passed()) return done();
    step();
  }
  return true;
}

}  // namespace realwork

#endif  // TESTS_SUPPORT_REALWORK_H
