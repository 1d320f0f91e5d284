// Start-up on the assembled game folder: the demo scene to its first frame; the game to its first splash frame and to its interactive main menu (real clock); a second process's start to its instance lock; the real program from exec to its first splash frame and to its menu taking input.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <unistd.h>

#include <ctime>
#include <fstream>
#include <string>
#include <vector>

#include "../tests/support/PacedFrames.h"
#include "GameDriver.h"
#include "GameProcess.h"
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

// The processor time of all the process's threads so far, in milliseconds.
double ProcessCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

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
  std::unique_ptr<TheScript> NewScript(GameTime* gameTime) override {
    return std::make_unique<SplashScript>(this, gameTime);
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
// set times or (bypass, the "splashbypass" setting) left out; the frames
// paced to "framerate" as the game program paces them (PacedFrames, for
// the whole function). Counters: menu_ms (the time to the menu), frames,
// slept_ms (the main thread's sleeps through the framework's clock: each
// frame's pacing sleep and any other wait), work_ms (the rest: the
// start-up's own work on the main thread, beside what the loading threads
// do in parallel) and cpu_ms (the processor time of all the benchmark's
// threads meanwhile).
// FW_BENCH_TRACE=1 prints the frames on the way.
void GameStartupToMenu(benchmark::State& state, bool bypass) {
  benchgame::UsePrivateHome();
  benchgame::BenchScript::bypassSplash = bypass;
  const PacedFrames paced;
  double frames = 0, total = 0, slept = 0, cpu = 0;
  int runs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto driver = std::make_unique<benchgame::Driver>(FW_GAME_DIR);
    driver->clock.SetSkipping(false);
    state.ResumeTiming();
    const Clock::time_point start = Clock::now();
    const double cpuStart = ProcessCpuMs();
    if (!driver->Start()) {
      state.SkipWithError("OnInit failed");
      break;
    }
    int n = 0;
    // FW_BENCH_TRACE: each state change and each frame over 20 ms, with the
    // time since the start and the master alpha.
    const bool trace = std::getenv("FW_BENCH_TRACE") != nullptr;
    Clock::time_point last = Clock::now();
    int lastState = -1;
    const bool ok = driver->RunUntil(
        [&] {
          ++n;
          const Clock::time_point now = Clock::now();
          const int scriptState = driver->script->GetState();
          if (trace && (scriptState != lastState || Ms(now - last) > 20)) {
            std::printf("trace %8.1f ms: frame %6.1f ms, state %d, master alpha %d\n",
                        Ms(now - start), Ms(now - last), scriptState,
                        driver->manager->GetMasterAlpha());
          }
          last = now;
          lastState = scriptState;
          return driver->MenuInteractive();
        },
        100000, 0);
    const double ms = Ms(Clock::now() - start);
    const double cpuMs = ProcessCpuMs() - cpuStart;
    state.PauseTiming();
    slept += driver->clock.MainSleptMs();
    if (!ok) {
      state.SkipWithError("the menu was not reached");
      break;
    }
    total += ms;
    cpu += cpuMs;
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
  state.counters["cpu_ms"] = cpu / runs;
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

// The real program from exec to the first frames it shows, on SDL's dummy
// video driver or on an X server of its own (Xvfb), each start in a fresh
// private home: the first-frame shim (preloaded) notes the first screen
// update and ends the program at the second, the first splash frame (the
// first frame runs the script's start state, the second its splash start).
// Counters, medians of the runs: first_ms (exec to the first frame),
// splash_ms (to the first splash frame), cpu_ms (the processor time the
// process used by then, all threads), libraries (shared libraries mapped by
// then); splash_best_ms is the fastest run (on a busy machine the nearest to
// an idle one). --list_libraries=1 prints the libraries once. A first start
// ("first": the game folder's settings alone) measures the processor speed
// in its first frame, a 50 ms busy-wait, and keeps the detail it chose with
// "checkcpu" 0 in the player's game.cfg; a later start ("later": with that
// setting, and the cache folder of the earlier starts) does not.
bool listLibraries = false;
void BM_ExecToFirstSplashFrame(benchmark::State& state, benchproc::GameFolder folder, bool compat,
                               bool x11, bool later) {
  if (compat && benchproc::CompatLibrary().empty()) {
    state.SkipWithError("sdl12-compat is not installed");
    return;
  }
  std::unique_ptr<benchproc::XServer> x;
  if (x11) {
    if (!benchproc::OnPath("Xvfb")) {
      state.SkipWithError("Xvfb is not installed");
      return;
    }
    x = std::make_unique<benchproc::XServer>();
    if (!x->Ready()) {
      state.SkipWithError("no X server");
      return;
    }
  }
  std::vector<double> first, splash, cpu, libraries;
  std::vector<std::string> mapped;
  // The later starts share one cache folder, as a returning player's
  // starts do (the X library's compose cache is kept there).
  benchproc::PrivateHome shared(folder.dir, {});
  for (auto _ : state) {
    state.PauseTiming();
    benchproc::PrivateHome home(folder.dir, later ? std::vector<std::string>{"checkcpu=0"}
                                                  : std::vector<std::string>{});
    const std::string report = home.Path("first-frame.txt");
    std::vector<std::string> env = home.Environment();
    env.insert(env.end(), {"SDL_AUDIODRIVER=dummy", "FW_FIRST_FRAME_REPORT=" + report,
                           "FW_FIRST_FRAME_COUNT=2"});
    env.push_back(x11 ? "SDL_VIDEODRIVER=x11" : "SDL_VIDEODRIVER=dummy");
    env.push_back("XDG_CACHE_HOME=" + (later ? shared : home).Path("cache"));
    env.push_back("DISPLAY=" + (x11 ? x->Display() : std::string()));
    std::string preload = FW_FIRST_FRAME_SHIM;
    if (compat) preload += " " + benchproc::CompatLibrary();
    env.push_back("LD_PRELOAD=" + preload);
    const std::vector<std::string> full = benchproc::Environment(env);
    state.ResumeTiming();
    const long long start = benchproc::MonotonicNs();
    const pid_t pid = benchproc::Spawn(folder.dir + "/engine", {}, folder.dir, full, "/dev/null");
    const int status = pid > 0 ? benchproc::WaitFor(pid, 30000) : -1;
    state.PauseTiming();
    std::ifstream in(report);
    long long firstNs = 0, frameNs = 0, cpuNs = 0;
    size_t count = 0;
    if (status != 0 || !(in >> firstNs >> frameNs >> cpuNs >> count)) {
      if (status < 0 && pid > 0) benchproc::Stop(pid);
      std::fprintf(stderr, "exec run: status %d, report %s\n", status, report.c_str());
      state.SkipWithError("the program did not show two frames");
      return;
    }
    first.push_back(static_cast<double>(firstNs - start) / 1e6);
    splash.push_back(static_cast<double>(frameNs - start) / 1e6);
    cpu.push_back(static_cast<double>(cpuNs) / 1e6);
    libraries.push_back(static_cast<double>(count));
    if (mapped.empty()) {
      std::string line;
      std::getline(in, line);
      while (std::getline(in, line)) mapped.push_back(line);
    }
    state.ResumeTiming();
  }
  state.counters["first_ms"] = benchgame::Quantile(first, 0.5);
  state.counters["splash_ms"] = benchgame::Quantile(splash, 0.5);
  state.counters["splash_best_ms"] = benchgame::Quantile(splash, 0.0);
  state.counters["cpu_ms"] = benchgame::Quantile(cpu, 0.5);
  state.counters["libraries"] = benchgame::Quantile(libraries, 0.5);
  state.counters["load"] = benchproc::LoadAverage();
  if (listLibraries && !later) {
    std::printf("%s%s/%s: %zu shared libraries mapped at the first splash frame:\n",
                x11 ? "x11/" : "dummy/", compat ? "compat" : "classic", folder.label.c_str(),
                mapped.size());
    for (const std::string& l : mapped) std::printf("  %s\n", l.c_str());
  }
}

// The real program from exec until its menu takes input, as shipped (the
// splash as set), on SDL's dummy video driver or an X server of its own, a
// later start (the processor-speed check made) in a fresh private home: the
// scripted player (FW_PLAY_SCRIPT, "wait menu" then "quit") prints "play:
// state menu" in the first frame in which the menu is idle with its input
// on (a first player's name dialog over it), read as it comes from a pipe.
// Counters, medians of the runs: menu_ms (exec to that line), cpu_ms (the
// processor time of all the program's threads by then, read as the line
// comes), load.
void BM_ExecToMenu(benchmark::State& state, benchproc::GameFolder folder, bool compat, bool x11) {
  if (compat && benchproc::CompatLibrary().empty()) {
    state.SkipWithError("sdl12-compat is not installed");
    return;
  }
  std::unique_ptr<benchproc::XServer> x;
  if (x11) {
    x = std::make_unique<benchproc::XServer>();
    if (!x->Ready()) {
      state.SkipWithError("no X server");
      return;
    }
  }
  std::vector<double> menu, cpu;
  for (auto _ : state) {
    state.PauseTiming();
    benchproc::PrivateHome home(folder.dir, {"checkcpu=0"});
    const std::string script = home.Path("menu.play");
    std::ofstream(script) << "wait menu\nquit\n";
    std::vector<std::string> env = home.Environment();
    env.insert(env.end(), {"SDL_AUDIODRIVER=dummy", "FW_PLAY_SCRIPT=" + script,
                           "XDG_CACHE_HOME=" + home.Path("cache"),
                           x11 ? "SDL_VIDEODRIVER=x11" : "SDL_VIDEODRIVER=dummy",
                           "DISPLAY=" + (x11 ? x->Display() : std::string())});
    if (compat) env.push_back("LD_PRELOAD=" + benchproc::CompatLibrary());
    const std::vector<std::string> full = benchproc::Environment(env);
    int out[2];
    if (pipe(out) != 0) {
      state.SkipWithError("no pipe");
      return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, out[1]);
    posix_spawn_file_actions_addchdir_np(&actions, folder.dir.c_str());
    const std::string program = folder.dir + "/engine";
    std::vector<char*> argv{const_cast<char*>(program.c_str()), nullptr};
    std::vector<char*> envp;
    for (const std::string& e : full) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    state.ResumeTiming();
    const long long start = benchproc::MonotonicNs();
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    // The output as it comes, until the menu's line (30 s at most).
    long long menuNs = 0;
    double menuCpu = -1;
    std::string pending;
    while (rc == 0 && menuNs == 0 && benchproc::MonotonicNs() - start < 30000000000LL) {
      pollfd wait{out[0], POLLIN, 0};
      if (poll(&wait, 1, 100) <= 0) continue;
      char chunk[4096];
      const ssize_t got = read(out[0], chunk, sizeof chunk);
      if (got <= 0) break;
      const long long at = benchproc::MonotonicNs();
      pending.append(chunk, static_cast<size_t>(got));
      if (pending.find("play: state menu") != std::string::npos) {
        menuNs = at;
        menuCpu = benchproc::CpuSeconds(pid);
      }
    }
    state.PauseTiming();
    close(out[0]);
    const int status = rc == 0 ? benchproc::WaitFor(pid, 30000) : -1;
    if (status < 0 && pid > 0) benchproc::Stop(pid);
    if (menuNs == 0) {
      state.SkipWithError("the menu was not reached");
      return;
    }
    menu.push_back(static_cast<double>(menuNs - start) / 1e6);
    if (menuCpu >= 0) cpu.push_back(menuCpu * 1e3);
    state.ResumeTiming();
  }
  state.counters["menu_ms"] = benchgame::Quantile(menu, 0.5);
  if (!cpu.empty()) state.counters["cpu_ms"] = benchgame::Quantile(cpu, 0.5);
  state.counters["menu_best_ms"] = benchgame::Quantile(menu, 0.0);
  state.counters["load"] = benchproc::LoadAverage();
}

}  // namespace

// --game=[LABEL=]DIR (repeatable): the game folders the exec runs start
// (default: this build's); --list_libraries=1.
int main(int argc, char** argv) {
  const std::vector<benchproc::GameFolder> folders =
      benchproc::TakeGameFolders(&argc, argv, FW_GAME_DIR);
  listLibraries = benchproc::TakeOption(&argc, argv, "list_libraries", "0") == "1";
  for (bool x11 : {false, true}) {
    for (bool compat : {false, true}) {
      for (bool later : {false, true}) {
        for (const benchproc::GameFolder& f : folders) {
          const std::string name = std::string("BM_ExecToFirstSplashFrame/") +
                                   (x11 ? "x11" : "dummy") + "/" +
                                   (compat ? "compat" : "classic") + "/" +
                                   (later ? "later" : "first") + "/" + f.label;
          benchmark::RegisterBenchmark(name.c_str(), BM_ExecToFirstSplashFrame, f, compat, x11,
                                       later)
              ->Iterations(10)
              ->Unit(benchmark::kMillisecond)
              ->UseRealTime();
        }
      }
    }
  }
  for (bool x11 : {false, true}) {
    for (bool compat : {false, true}) {
      for (const benchproc::GameFolder& f : folders) {
        const std::string name = std::string("BM_ExecToMenu/") + (x11 ? "x11" : "dummy") + "/" +
                                 (compat ? "compat" : "classic") + "/" + f.label;
        benchmark::RegisterBenchmark(name.c_str(), BM_ExecToMenu, f, compat, x11)
            ->Iterations(5)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
      }
    }
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
