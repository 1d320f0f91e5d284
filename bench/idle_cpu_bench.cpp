// Processor time of the real game sitting idle under Xvfb, on the main menu and in a search, with the X server's share, on classic SDL 1.2 and on sdl12-compat.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "GameProcess.h"

namespace {

using benchproc::CpuSeconds;

using benchproc::GameFolder;

// How long the game is left alone once it is there, and how long it is
// measured.
int settleMs = 3000;
int measureMs = 20000;
// Where screenshots of the measured screens go (none without).
std::string shots;

// The scripted player's way to the screen (the steps of scripts/play): a
// new player named at the menu, and for the search PLAY, the intro's case
// pages to the map and the map's first search. It ends with a screenshot,
// which tells the benchmark that the game is there.
std::string PlayScript(bool search, const std::string& shot) {
  std::string script =
      "wait menu/entername\ntype Bench\nkey return\nwait menu/playas\n"
      "clickwhile menu/playas @playas.ok\nexpect menu\nframes 30\n";
  if (search) {
    script +=
        "click @menu.play\nclickuntil map/1 @case.continue\nframes 60\nclick @map.next\n"
        "waitfor @search.item\nframes 150\n";
  }
  return script + "shot " + shot + "\n";
}

// The game's own frame counts (FW_FRAME_COUNTS, written by the scripted
// player about once a second): when they were written (monotonic ms), then
// frames, painted frames, rectangles and pixels, shown frames, rectangles
// and pixels. False when there are none (a build without them).
struct FrameCounts {
  double ms = 0;
  double v[7] = {0, 0, 0, 0, 0, 0, 0};
};

bool ReadFrameCounts(const std::string& file, FrameCounts* out) {
  std::ifstream in(file);
  FrameCounts c;
  if (!(in >> c.ms)) return false;
  for (double& v : c.v)
    if (!(in >> v)) return false;
  *out = c;
  return true;
}

// One run: the game started on its own X server with a private home and
// played to the screen by the scripted player (the splash left out), left
// alone for settleMs, then the processor time of the game and of the X
// server over measureMs.
void BM_Idle(benchmark::State& state, GameFolder folder, bool compat, bool search) {
  if (compat && benchproc::CompatLibrary().empty()) {
    state.SkipWithError("sdl12-compat is not installed");
    return;
  }
  if (!benchproc::OnPath("Xvfb")) {
    state.SkipWithError("Xvfb is not installed");
    return;
  }
  double game = 0, xserver = 0, load = 0;
  // Per second over the measured time: frames, painted frames and pixels,
  // shown frames and pixels (none without the game's counts).
  bool counted = false;
  double rate[7] = {0, 0, 0, 0, 0, 0, 0};
  for (auto _ : state) {
    benchproc::PrivateHome home(folder.dir, {"splashbypass=1"});
    benchproc::XServer x;
    if (!home.Ok() || !x.Ready()) {
      state.SkipWithError("no private home or no X server");
      return;
    }
    const std::string ready = home.Path("ready.bmp");
    const std::string script = home.Path("idle.play");
    std::ofstream(script) << PlayScript(search, ready);
    std::vector<std::string> env = home.Environment();
    env.insert(env.end(), {"DISPLAY=" + x.Display(), "SDL_AUDIODRIVER=dummy", "SDL_VIDEODRIVER=x11",
                           "FW_PLAY_SCRIPT=" + script});
    env.push_back("LD_PRELOAD=" + (compat ? benchproc::CompatLibrary() : std::string()));
    const std::string counts = home.Path("counts.txt");
    env.push_back("FW_FRAME_COUNTS=" + counts);
    const std::string log = home.Path("game.log");
    const pid_t pid = benchproc::Spawn(folder.dir + "/engine", {}, folder.dir,
                                       benchproc::Environment(env), log);
    if (pid <= 0) {
      state.SkipWithError("the game did not start");
      return;
    }
    bool there = false;
    for (int waited = 0; waited < 180000 && !there; waited += 100) {
      benchproc::SleepMs(100);
      there = benchproc::fs::exists(ready);
      if (benchproc::WaitFor(pid, 0) >= 0) break;
    }
    if (there) benchproc::SleepMs(settleMs);
    const double g0 = CpuSeconds(pid), x0 = CpuSeconds(x.Pid());
    const long long t0 = benchproc::MonotonicNs();
    FrameCounts c0, c1;
    const bool before = ReadFrameCounts(counts, &c0);
    if (there) benchproc::SleepMs(measureMs);
    const double g1 = CpuSeconds(pid), x1 = CpuSeconds(x.Pid());
    counted = before && ReadFrameCounts(counts, &c1) && c1.ms > c0.ms;
    for (int i = 0; counted && i < 7; ++i) rate[i] = (c1.v[i] - c0.v[i]) * 1000.0 / (c1.ms - c0.ms);
    const double seconds = static_cast<double>(benchproc::MonotonicNs() - t0) / 1e9;
    load = benchproc::LoadAverage();
    if (!shots.empty()) {
      x.Shot(shots + "/idle-" + folder.label + (compat ? "-compat" : "-classic") +
             (search ? "-search" : "-menu") + ".png");
    }
    const int status = benchproc::Stop(pid);
    if (!there || g0 < 0 || g1 < 0 || status != 0) {
      std::ifstream in(log);
      std::fprintf(stderr, "%s", std::string(std::istreambuf_iterator<char>(in), {}).c_str());
      state.SkipWithError(there ? "the game ended early or not with status 0"
                                : "the scripted player did not reach the screen");
      return;
    }
    game = 100.0 * (g1 - g0) / seconds;
    xserver = 100.0 * (x1 - x0) / seconds;
  }
  state.counters["game_pct"] = game;
  state.counters["xserver_pct"] = xserver;
  state.counters["total_pct"] = game + xserver;
  state.counters["load"] = load;
  if (counted) {
    state.counters["frames_s"] = rate[0];
    state.counters["painted_s"] = rate[1];
    state.counters["painted_kpx_s"] = rate[3] / 1000.0;
    state.counters["shown_s"] = rate[4];
    state.counters["shown_kpx_s"] = rate[6] / 1000.0;
  }
}

}  // namespace

// --game=[LABEL=]DIR (repeatable): the game folders to measure (default: this
// build's); --settle_ms, --measure_ms; --shots=DIR: a screenshot of each
// measured screen.
int main(int argc, char** argv) {
  const std::vector<GameFolder> folders = benchproc::TakeGameFolders(&argc, argv, FW_GAME_DIR);
  settleMs = std::stoi(benchproc::TakeOption(&argc, argv, "settle_ms", "3000"));
  measureMs = std::stoi(benchproc::TakeOption(&argc, argv, "measure_ms", "20000"));
  shots = benchproc::TakeOption(&argc, argv, "shots", "");
  // Scene, then implementation, then folder: the folders compared stand next
  // to each other in time, under the same load.
  for (bool search : {false, true}) {
    for (bool compat : {false, true}) {
      for (const GameFolder& f : folders) {
        const std::string name = std::string("BM_Idle/") + (search ? "search" : "menu") + "/" +
                                 (compat ? "compat" : "classic") + "/" + f.label;
        benchmark::RegisterBenchmark(name.c_str(), BM_Idle, f, compat, search)
            ->Iterations(1)
            ->Unit(benchmark::kSecond)
            ->UseRealTime();
      }
    }
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
