// Cost of one formatted log line through the 16-bit formatter.
#include <benchmark/benchmark.h>

#include "framework/core/Format.h"

static void BM_FormatLogLine(benchmark::State& state) {
  const WString name = u"Canvas";
  for (auto _ : state) {
    WString s = Format(u"%10d: (%s:::%d): blit %d, %d, %d, %d", 123456, name, 12, 10, 20, 300, 400);
    benchmark::DoNotOptimize(s);
  }
}
BENCHMARK(BM_FormatLogLine);

BENCHMARK_MAIN();
