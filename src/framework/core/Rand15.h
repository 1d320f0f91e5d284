// The 15-bit rand()-style generator that the system's random formulas expect.
#ifndef FRAMEWORK_CORE_RAND15_H
#define FRAMEWORK_CORE_RAND15_H

#include <cstdint>

// The classic linear congruential rule (state * 214013 + 2531011, bits 16-30):
// numbers 0..32767, the same sequence for the same seed on every platform.
// Process-wide state like the C library's; main thread unless noted by caller.
namespace rand15 {

constexpr int kMax = 32767;

void Seed(uint32_t seed);
int Next();

}  // namespace rand15

#endif  // FRAMEWORK_CORE_RAND15_H
