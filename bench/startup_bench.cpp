// Start-up to the first rendered frame of the demo game, and of the game to its first splash frame, on the assembled game folder.
#include <benchmark/benchmark.h>

#include "framework/core/ConfigFile.h"
#include "framework/core/File.h"
#include "demo/DemoGame.h"
#include "game/flow/TheGame.h"
#include "game/flow/TheScript.h"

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

// The game whose script notes the frame in which the splash begins (state 1:
// the animation built, its background set, the fade-in started).
bool splashShown = false;
class SplashScript : public TheScript {
 public:
  using TheScript::TheScript;
  void DoState(int state) override {
    TheScript::DoState(state);
    if (state == AppStateSplashStart) splashShown = true;
  }
};
class BenchGame : public TheGame {
 protected:
  TheScript* NewScript(GameTime* gameTime) override {
    return new SplashScript(this, gameTime);
  }
};

// The window's close at the start of the pass after the splash frame was drawn.
int CloseAfterSplashFrame(SDL_Event* event) {
  if (gave) {
    gave = false;
    return 0;
  }
  if (!splashShown) return 0;
  SDL_memset(event, 0, sizeof *event);
  event->type = SDL_QUIT;
  gave = true;
  return 1;
}

// Construction, OnInit (the framework's start-up, the game script, the
// registry values) and the frames up to the first splash frame: the splash
// settings, cursors, the animation file, its pictures and sprites, and the
// frame that draws them. Shutdown is outside the timing.
void BM_GameStartupToFirstSplashFrame(benchmark::State& state) {
  File::SetProgramFolder(wstr::FromUtf8(FW_GAME_DIR));
  ConfigFile::TurnEncryption(true);
  Debug::AllowDebugDotText(false);
  Framework::SetWindowEventSource(&CloseAfterSplashFrame);
  for (auto _ : state) {
    splashShown = false;
    gave = false;
    BenchGame* game = new BenchGame();
    Application::Execute(0, nullptr);
    state.PauseTiming();
    delete game;
    state.ResumeTiming();
  }
  Framework::SetWindowEventSource(nullptr);
}
BENCHMARK(BM_GameStartupToFirstSplashFrame)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
