// MT19937 state update, tempering and the closed-range draw.
#include "framework/core/MersenneTwister.h"

#include <climits>

namespace {

MersenneTwister* g_instance = nullptr;

constexpr uint32_t kMatrixA = 0x9908b0dfu;
constexpr uint32_t kUpperMask = 0x80000000u;
constexpr uint32_t kLowerMask = 0x7fffffffu;
constexpr int kShift = 397;

}  // namespace

MersenneTwister::MersenneTwister() { Seed(5489u); }

MersenneTwister::MersenneTwister(uint32_t seed) { Seed(seed); }

void MersenneTwister::Seed(uint32_t seed) {
  state_[0] = seed;
  for (int i = 1; i < kStateSize; ++i) {
    const uint32_t prev = state_[i - 1];
    state_[i] = 1812433253u * (prev ^ (prev >> 30)) + static_cast<uint32_t>(i);
  }
  index_ = kStateSize;
  conversionMode_ = 0;
}

void MersenneTwister::Regenerate() {
  for (int i = 0; i < kStateSize; ++i) {
    const uint32_t y = (state_[i] & kUpperMask) | (state_[(i + 1) % kStateSize] & kLowerMask);
    uint32_t next = state_[(i + kShift) % kStateSize] ^ (y >> 1);
    if (y & 1u) next ^= kMatrixA;
    state_[i] = next;
  }
  index_ = 0;
}

uint32_t MersenneTwister::NextUInt32() {
  if (index_ >= kStateSize) Regenerate();
  uint32_t y = state_[index_++];
  y ^= y >> 11;
  y ^= (y << 7) & 0x9d2c5680u;
  y ^= (y << 15) & 0xefc60000u;
  y ^= y >> 18;
  return y;
}

double MersenneTwister::NextFraction() {
  // Every conversion mode yields this same fraction.
  return static_cast<double>(NextUInt32()) / 4294967296.0;
}

MersenneTwister* MersenneTwister::Instance() { return g_instance; }

void MersenneTwister::SetInstance(MersenneTwister* generator) { g_instance = generator; }

int32_t MersenneTwister::RandRange(int32_t low, int32_t high) {
  if (g_instance == nullptr) {
    // Drawing before set-up must not crash; this generator lives to exit.
    static MersenneTwister fallback;
    g_instance = &fallback;
  }
  return RangeFromFraction(g_instance->NextFraction(), low, high);
}

int32_t MersenneTwister::RangeFromFraction(double fraction, int32_t low, int32_t high) {
  // Bounds compare as signed numbers, so (-5, 5) is the range it reads as;
  // the span is 64-bit so the full 32-bit range spans 2^32 values.
  if (high < low) return INT32_MIN;
  const int64_t span = static_cast<int64_t>(high) - static_cast<int64_t>(low) + 1;
  int64_t result = static_cast<int64_t>(low) + static_cast<int64_t>(fraction * static_cast<double>(span));
  if (result > high) result = high;
  if (result < low) result = low;
  return static_cast<int32_t>(result);
}
