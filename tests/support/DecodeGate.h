// A gate for the tests' picture decodes: it counts the decodes begun and, while closed, holds each one before it reads its file (a slow decode that the test lets go on at will).
#ifndef TESTS_SUPPORT_DECODEGATE_H
#define TESTS_SUPPORT_DECODEGATE_H

#include <condition_variable>
#include <mutex>

#include "support/RealWork.h"

// Open when made. Any thread may call it: the decodes pass on the loading
// workers, the test opens, closes and waits on the main thread.
class DecodeGate {
 public:
  // A decode begins: counted, then held while the gate is closed.
  void Pass() {
    std::unique_lock<std::mutex> hold(lock_);
    ++begun_;
    changed_.notify_all();
    changed_.wait(hold, [&] { return !closed_; });
  }
  void Close() {
    std::lock_guard<std::mutex> hold(lock_);
    closed_ = true;
  }
  // Lets every held decode go on.
  void Open() {
    std::lock_guard<std::mutex> hold(lock_);
    closed_ = false;
    changed_.notify_all();
  }
  // Waits (bounded, real time) until n decodes have begun; false when they
  // did not.
  bool WaitBegun(int n) {
    std::unique_lock<std::mutex> hold(lock_);
    return changed_.wait_for(hold, realwork::kLimit, [&] { return begun_ >= n; });
  }
  int Begun() {
    std::lock_guard<std::mutex> hold(lock_);
    return begun_;
  }

 private:
  std::mutex lock_;
  std::condition_variable changed_;
  bool closed_ = false;
  int begun_ = 0;
};

#endif  // TESTS_SUPPORT_DECODEGATE_H
