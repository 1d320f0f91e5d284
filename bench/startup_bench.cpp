// Start-up to the first rendered frame of the demo game on the assembled game folder.
#include <benchmark/benchmark.h>

#include "framework/cast/AnimationManagerBinding.h"
#include "framework/core/ConfigFile.h"
#include "framework/core/File.h"
#include "game/DemoGame.h"

namespace {

// No event on the first pass (one frame runs), the window's close on the second.
int passes = 0;
int CloseAfterFirstFrame(SDL_Event* event) {
  static bool gave = false;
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
  AnimationManagerBinding::Install();
  Framework::SetWindowEventSource(&CloseAfterFirstFrame);
  for (auto _ : state) {
    passes = 0;
    DemoGame* app = new DemoGame();
    Application::Execute(0, nullptr);
    state.PauseTiming();
    if (app->GetFrames() != 1) state.SkipWithError("no frame rendered");
    delete app;
    state.ResumeTiming();
  }
  Framework::SetWindowEventSource(nullptr);
}
BENCHMARK(BM_StartupToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
