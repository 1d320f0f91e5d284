// The MT19937 generator (the same numbers as std::mt19937) and its process-wide instance.
#ifndef FRAMEWORK_CORE_MERSENNETWISTER_H
#define FRAMEWORK_CORE_MERSENNETWISTER_H

#include <cstdint>

// One generator; not locked, so one thread at a time (the main thread for the
// process-wide instance).
class MersenneTwister {
 public:
  static constexpr int kStateSize = 624;

  // Seeded as MT19937 with 5489 (its reference seed).
  MersenneTwister();
  explicit MersenneTwister(uint32_t seed);

  // The standard MT19937 initialisation of the state from a 32-bit seed.
  void Seed(uint32_t seed);
  // The next tempered 32-bit number.
  uint32_t NextUInt32();
  // The next number divided by 2^32: [0, 1), never 1.0.
  double NextFraction();

  // The process-wide generator: not owned here. The application's set-up
  // creates and installs it; null until then. Main thread.
  static MersenneTwister* Instance();
  static void SetInstance(MersenneTwister* generator);

  // An integer from the closed range [low, high], drawn from the process-wide
  // generator (one fraction per call; when no generator is installed, one is
  // created with the reference seed and kept for the rest of the process).
  // A range whose high bound is below its low bound yields INT32_MIN. Main
  // thread.
  static int32_t RandRange(int32_t low, int32_t high);
  // The same rule over a given fraction in [0, 1).
  static int32_t RangeFromFraction(double fraction, int32_t low, int32_t high);

 private:
  void Regenerate();

  uint32_t state_[kStateSize];
  int index_ = kStateSize;
  int conversionMode_ = 0;
};

#endif  // FRAMEWORK_CORE_MERSENNETWISTER_H
