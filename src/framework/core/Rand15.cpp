// State and step of the 15-bit generator.
#include "framework/core/Rand15.h"

#include <atomic>

namespace {
std::atomic<uint32_t> g_state{1};
}

namespace rand15 {

void Seed(uint32_t seed) { g_state.store(seed); }

int Next() {
  uint32_t old = g_state.load();
  uint32_t next;
  do {
    next = old * 214013u + 2531011u;
  } while (!g_state.compare_exchange_weak(old, next));
  return static_cast<int>((next >> 16) & 0x7FFF);
}

}  // namespace rand15
