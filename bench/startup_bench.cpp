// Start-up on the assembled game folder: the demo scene to its first frame; the game to its first splash frame and to its interactive main menu (real clock); a second process's start to its instance lock.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "GameDriver.h"
#include "demo/DemoGame.h"
#include "framework/core/ConfigFile.h"
#include "framework/core/File.h"
#include "game/flow/TheGame.h"
#include "game/flow/TheScript.h"
#include "platform/NamedMutex.h"
#include "platform/Process.h"

namespace {

using benchgame::Clock;
using benchgame::Ms;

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
  benchgame::UsePrivateHome();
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
  benchgame::UsePrivateHome();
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

// Construction, OnInit and frames on the real clock until the menu is idle
// with its PLAY button visible, enabled and taking clicks (no dialog over
// it: a returning player), the splash animation and pages shown for their
// set times or (bypass, the "splashbypass" setting) left out. Counters:
// menu_ms (the time to the menu), frames, slept_ms (the main thread's
// sleeps through the framework's clock: the 1 ms pause of each frame's
// render and any other wait) and work_ms (the rest: the start-up's own work
// on the main thread, beside what the loading threads do in parallel).
void GameStartupToMenu(benchmark::State& state, bool bypass) {
  benchgame::UsePrivateHome();
  benchgame::BenchScript::bypassSplash = bypass;
  double frames = 0, total = 0, slept = 0;
  int runs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto driver = std::make_unique<benchgame::Driver>(FW_GAME_DIR);
    driver->clock.SetSkipping(false);
    state.ResumeTiming();
    const Clock::time_point start = Clock::now();
    if (!driver->Start()) {
      state.SkipWithError("OnInit failed");
      break;
    }
    int n = 0;
    const bool ok = driver->RunUntil(
        [&] {
          ++n;
          return driver->MenuInteractive();
        },
        100000, 0);
    const double ms = Ms(Clock::now() - start);
    state.PauseTiming();
    slept += driver->clock.MainSleptMs();
    if (!ok) {
      state.SkipWithError("the menu was not reached");
      break;
    }
    total += ms;
    frames += n;
    ++runs;
    driver.reset();
    state.ResumeTiming();
  }
  benchgame::BenchScript::bypassSplash = false;
  if (runs == 0) return;
  state.counters["menu_ms"] = total / runs;
  state.counters["frames"] = frames / runs;
  state.counters["slept_ms"] = slept / runs;
  state.counters["work_ms"] = (total - slept) / runs;
}
void BM_GameStartupToMenu(benchmark::State& state) { GameStartupToMenu(state, false); }
BENCHMARK(BM_GameStartupToMenu)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
void BM_GameStartupToMenuSplashBypassed(benchmark::State& state) { GameStartupToMenu(state, true); }
BENCHMARK(BM_GameStartupToMenuSplashBypassed)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->UseRealTime();

// A second copy of the optimised game started while this process holds the
// game's instance lock: it loads its libraries, runs its static objects,
// finds the lock and ends. Its run time is what a process adds before the
// in-process start-up above begins. Reported: the median of 10.
void BM_ProcessStartToLock(benchmark::State& state) {
  benchgame::UsePrivateHome();
  const std::string lock =
      wstr::ToUtf8(Framework::createExclusionName(wstr::FromUtf8("engine"), 3));
  if (platform::NamedMutex().Create(lock) != platform::MutexResult::kCreated) {
    state.SkipWithError("the instance lock is taken");
    return;
  }
  platform::RunOptions options;
  options.outputFile = options.errorFile = "/dev/null";
  options.timeoutMs = 20000;
  std::vector<double> runs;
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    const platform::RunResult r =
        platform::RunAndWait(std::string(FW_GAME_DIR) + "/engine", {}, options);
    runs.push_back(Ms(Clock::now() - start));
    if (!r.started || r.timedOut || r.exitCode != 0) {
      state.SkipWithError("the second copy did not end at its lock");
      break;
    }
  }
  platform::NamedMutex().ReleaseAll();
  state.counters["median_ms"] = benchgame::Quantile(runs, 0.5);
}
BENCHMARK(BM_ProcessStartToLock)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
