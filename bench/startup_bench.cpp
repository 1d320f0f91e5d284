// Start-up to the first rendered frame of the demo game on the assembled game folder.
#include <benchmark/benchmark.h>

#include "framework/core/ConfigFile.h"
#include "framework/core/File.h"
#include "demo/DemoGame.h"

namespace {

// No event on the first pass (one frame runs), the window's close on the second.
int passes = 0;
bool gave = false;
int CloseAfterFirstFrame(SDL_Event* event) {
  if (gave) {
    gave = false;
    return 0;
  }
  if (++passes < 2) return 0;
  SDL_memset(event, 0, sizeof *event);
  event->type = SDL_QUIT;
  gave = true;
  return 1;
}

// Construction (settings, distributor, image list, registry), OnInit (video
// mode, audio, fonts) and the first frame; shutdown is outside the timing.
void BM_StartupToFirstFrame(benchmark::State& state) {
  File::SetProgramFolder(wstr::FromUtf8(FW_GAME_DIR));
  ConfigFile::TurnEncryption(true);
  Debug::AllowDebugDotText(false);
  Framework::SetWindowEventSource(&CloseAfterFirstFrame);
  unsigned frames = 0;
  for (auto _ : state) {
    passes = 0;
    gave = false;
    DemoGame* app = new DemoGame();
    Application::Execute(0, nullptr);
    state.PauseTiming();
    frames += app->GetFrames();
    delete app;
    state.ResumeTiming();
  }
  Framework::SetWindowEventSource(nullptr);
  state.counters["frames"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_StartupToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
