// Speed counters for tests: a processor of a given clock whose high-resolution counter advances a fixed step per read.
#ifndef TESTS_SUPPORT_FAKECPUCOUNTERS_H
#define TESTS_SUPPORT_FAKECPUCOUNTERS_H

#include <cstdint>

#include "platform/CpuSpeed.h"

// Time moves only when the counter is read: stepNs nanoseconds per read.
// The time-stamp counter reads mhz cycles per microsecond of that time.
class FakeCpuCounters : public platform::CpuCounters {
 public:
  FakeCpuCounters(int64_t mhz, int64_t stepNs) : mhz_(mhz), step_(stepNs) {}
  bool HasTimeStampCounter() override { return hasTsc; }
  uint64_t TimeStamp() override {
    ++stampReads;
    return static_cast<uint64_t>(1000000 + nanos_ * mhz_ / 1000);
  }
  int64_t CounterFrequency() override { return frequency; }
  int64_t Counter() override {
    ++counterReads;
    nanos_ += step_;
    return nanos_;
  }

  bool hasTsc = true;
  int64_t frequency = 1000000000;
  int stampReads = 0;
  int64_t counterReads = 0;

 private:
  int64_t mhz_;
  int64_t step_;
  int64_t nanos_ = 0;
};

// Installs counters for the life of a scope.
class ScopedCpuCounters {
 public:
  explicit ScopedCpuCounters(platform::CpuCounters* counters) { platform::SetCpuCounters(counters); }
  ~ScopedCpuCounters() { platform::SetCpuCounters(nullptr); }
  ScopedCpuCounters(const ScopedCpuCounters&) = delete;
  ScopedCpuCounters& operator=(const ScopedCpuCounters&) = delete;
};

#endif  // TESTS_SUPPORT_FAKECPUCOUNTERS_H
