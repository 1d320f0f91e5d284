// Time between the frames the real game shows under Xvfb, on classic SDL 1.2 and on sdl12-compat: during a hint's sparkle ring, during the splash's background cross-fade, and how often the idle main menu shows a frame (and how many of those change nothing).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "GameProcess.h"

namespace {

using benchproc::GameFolder;

// How long the hint's sparkles fly ("Hints"/"Lifetime" of the demo's
// cfg/searchscreen.cfg), and how long the idle menu is watched.
int hintMs = 3000;
int menuMs = 10000;
// Where screenshots of the screens and the shim's reports go (none without).
std::string shots, reports;

enum class Scene { kHint, kCrossFade, kMenu };

const char* SceneName(Scene s) {
  switch (s) {
    case Scene::kHint: return "hint";
    case Scene::kCrossFade: return "crossfade";
    case Scene::kMenu: return "menu";
  }
  return "";
}

// The scripted player's way (the steps of scripts/play): a new player named
// at the menu; for the hint PLAY, the intro's case pages to the map, the
// map's first search, a pause, the hint button and the sparkles' flight. The
// closing screenshot tells the benchmark that the scene is over.
std::string PlayScript(Scene scene, const std::string& shot) {
  std::string script =
      "wait menu/entername\ntype Bench\nkey return\nwait menu/playas\n"
      "clickwhile menu/playas @playas.ok\nexpect menu\nframes 30\n";
  if (scene == Scene::kHint) {
    script +=
        "click @menu.play\nclickuntil map/1 @case.continue\nframes 60\nclick @map.next\n"
        "waitfor @search.item\nframes 150\nclick @hud.102\nframes " +
        std::to_string(hintMs * 60 / 1000 + 60) + "\n";
  }
  return script + "shot " + shot + "\n";
}

struct Present {
  long long ns;
  long long pixels;
  bool changed;
  long long cpuNs;  // the showing thread's processor time so far
};

struct FrameEnd {
  long long ns;
  long long cpuNs;
};

struct Report {
  std::vector<Present> presents;
  std::vector<FrameEnd> frames;
  std::vector<long long> clicks;
};

Report ReadReport(const std::string& file) {
  Report r;
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream f(line);
    std::string kind;
    f >> kind;
    if (kind == "P") {
      Present p{};
      int rects = 0, changed = 0;
      if (f >> p.ns >> rects >> p.pixels >> changed >> p.cpuNs) {
        p.changed = changed != 0;
        r.presents.push_back(p);
      }
    } else if (kind == "F") {
      FrameEnd e{};
      if (f >> e.ns >> e.cpuNs) r.frames.push_back(e);
    } else if (kind == "C") {
      long long ns = 0;
      if (f >> ns) r.clicks.push_back(ns);
    }
  }
  return r;
}

// The entries of the window [from, to), with the last one before it (the
// wait for the window's first one counts).
template <class Entry>
std::vector<Entry> Window(const std::vector<Entry>& all, long long from, long long to) {
  std::vector<Entry> in;
  for (size_t i = 0; i < all.size(); ++i) {
    const bool next = i + 1 < all.size() && all[i + 1].ns >= from;
    if ((all[i].ns >= from || next) && all[i].ns < to) in.push_back(all[i]);
  }
  return in;
}

// The splash's cross-fade repaints the whole screen in every frame: the
// longest run of whole-screen frames, as [first, last].
std::pair<long long, long long> CrossFade(const Report& r, long long screenPixels) {
  std::pair<long long, long long> best{0, 0};
  size_t start = 0;
  for (size_t i = 0; i <= r.presents.size(); ++i) {
    const bool whole = i < r.presents.size() && r.presents[i].pixels >= screenPixels;
    if (whole) continue;
    if (i > start) {
      const long long first = r.presents[start].ns, last = r.presents[i - 1].ns;
      if (last - first > best.second - best.first) best = {first, last};
    }
    start = i + 1;
  }
  return best;
}

double Percentile(std::vector<double> v, double q) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t i = std::min(v.size() - 1, static_cast<size_t>(q * static_cast<double>(v.size() - 1) + 0.5));
  return v[i];
}

// One run: the game on its own X server in a private home, played to the
// scene by the scripted player with the shim preloaded; the frames of the
// scene's window are read from the shim's report.
void BM_Frames(benchmark::State& state, GameFolder folder, bool compat, Scene scene) {
  if (compat && benchproc::CompatLibrary().empty()) {
    state.SkipWithError("sdl12-compat is not installed");
    return;
  }
  if (!benchproc::OnPath("Xvfb")) {
    state.SkipWithError("Xvfb is not installed");
    return;
  }
  std::vector<double> intervals, work;
  double seconds = 0, presents = 0, unchanged = 0, load = 0;
  for (auto _ : state) {
    // The cross-fade is the splash's; the other scenes leave it out.
    std::vector<std::string> settings{"checkcpu=0"};
    if (scene != Scene::kCrossFade) settings.push_back("splashbypass=1");
    benchproc::PrivateHome home(folder.dir, settings);
    benchproc::XServer x;
    if (!home.Ok() || !x.Ready()) {
      state.SkipWithError("no private home or no X server");
      return;
    }
    const std::string ready = home.Path("ready.bmp");
    const std::string script = home.Path("frames.play");
    const std::string report = home.Path("presents.txt");
    std::ofstream(script) << PlayScript(scene, ready);
    std::string preload = FW_PRESENT_SHIM;
    // The shim first, so that the program's calls reach it before the SDL it hands them to.
    if (compat) preload += ":" + benchproc::CompatLibrary();
    std::vector<std::string> env = home.Environment();
    env.insert(env.end(), {"DISPLAY=" + x.Display(), "SDL_AUDIODRIVER=dummy", "SDL_VIDEODRIVER=x11",
                           "FW_PLAY_SCRIPT=" + script, "FW_PRESENT_REPORT=" + report,
                           "FW_PRESENT_PIXELS=" + std::string(scene == Scene::kMenu ? "1" : "0"),
                           "LD_PRELOAD=" + preload});
    const std::string log = home.Path("game.log");
    const pid_t pid = benchproc::Spawn(folder.dir + "/engine", {}, folder.dir,
                                       benchproc::Environment(env), log);
    if (pid <= 0) {
      state.SkipWithError("the game did not start");
      return;
    }
    bool there = false;
    for (int waited = 0; waited < 300000 && !there; waited += 100) {
      benchproc::SleepMs(100);
      there = benchproc::fs::exists(ready);
      if (benchproc::WaitFor(pid, 0) >= 0) break;
    }
    long long watchFrom = benchproc::MonotonicNs();
    if (there && scene == Scene::kMenu) benchproc::SleepMs(3000 + menuMs);
    load = benchproc::LoadAverage();
    if (!shots.empty()) {
      x.Shot(shots + "/frames-" + folder.label + (compat ? "-compat-" : "-classic-") +
             SceneName(scene) + ".png");
    }
    const int status = benchproc::Stop(pid);
    if (!reports.empty()) {
      std::error_code ignored;
      benchproc::fs::copy_file(report,
                               reports + "/presents-" + folder.label + (compat ? "-compat-" : "-classic-") +
                                   SceneName(scene) + ".txt",
                               benchproc::fs::copy_options::overwrite_existing, ignored);
    }
    const Report r = ReadReport(report);
    long long from = 0, to = 0;
    if (scene == Scene::kHint && !r.clicks.empty()) {
      from = r.clicks.back();
      to = from + static_cast<long long>(hintMs) * 1000000LL;
    } else if (scene == Scene::kCrossFade) {
      const auto run = CrossFade(r, 800LL * 600LL);
      from = run.first;
      to = run.second + 1;
    } else if (scene == Scene::kMenu) {
      from = watchFrom + 3000LL * 1000000LL;
      to = from + static_cast<long long>(menuMs) * 1000000LL;
    }
    if (!there || status != 0 || to <= from) {
      std::ifstream in(log);
      std::fprintf(stderr, "%s", std::string(std::istreambuf_iterator<char>(in), {}).c_str());
      state.SkipWithError(!there ? "the scripted player did not reach the scene"
                                 : (status != 0 ? "the game ended early or not with status 0"
                                                : "the scene's frames were not found"));
      return;
    }
    // The frames' ends, shown or not: a frame that changed nothing shows
    // nothing, and the time between shown frames would count it as a wait.
    const std::vector<FrameEnd> frames = Window(r.frames, from, to);
    intervals.clear();
    work.clear();
    for (size_t i = 1; i < frames.size(); ++i) {
      intervals.push_back(static_cast<double>(frames[i].ns - frames[i - 1].ns) / 1e6);
      work.push_back(static_cast<double>(frames[i].cpuNs - frames[i - 1].cpuNs) / 1e6);
    }
    seconds = static_cast<double>(to - from) / 1e9;
    presents = 0;
    for (const Present& p : r.presents) presents += p.ns >= from && p.ns < to;
    unchanged = 0;
    for (const Present& p : r.presents)
      if (p.ns >= from && p.ns < to && !p.changed) ++unchanged;
  }
  state.counters["frames"] = static_cast<double>(intervals.size());
  state.counters["shown"] = presents;
  state.counters["window_ms"] = seconds * 1000;
  state.counters["median_ms"] = Percentile(intervals, 0.5);
  state.counters["p99_ms"] = Percentile(intervals, 0.99);
  state.counters["max_ms"] = intervals.empty() ? 0 : *std::max_element(intervals.begin(), intervals.end());
  state.counters["over_33ms"] =
      static_cast<double>(std::count_if(intervals.begin(), intervals.end(), [](double v) { return v > 33.0; }));
  // The main thread's own work between two frames: what the interval would
  // be on an idle machine, the X server aside.
  state.counters["work_max_ms"] = work.empty() ? 0 : *std::max_element(work.begin(), work.end());
  state.counters["work_median_ms"] = Percentile(work, 0.5);
  if (scene == Scene::kMenu) {
    state.counters["per_s"] = seconds > 0 ? presents / seconds : 0;
    state.counters["unchanged_per_s"] = seconds > 0 ? unchanged / seconds : 0;
  }
  state.counters["load"] = load;
}

}  // namespace

// --game=[LABEL=]DIR (repeatable): the game folders to measure (default: this
// build's); --hint_ms, --menu_ms; --shots=DIR: a screenshot at each scene's end;
// --reports=DIR: the shim's report of each run (the last of each case).
int main(int argc, char** argv) {
  const std::vector<GameFolder> folders = benchproc::TakeGameFolders(&argc, argv, FW_GAME_DIR);
  hintMs = std::stoi(benchproc::TakeOption(&argc, argv, "hint_ms", "3000"));
  menuMs = std::stoi(benchproc::TakeOption(&argc, argv, "menu_ms", "10000"));
  shots = benchproc::TakeOption(&argc, argv, "shots", "");
  reports = benchproc::TakeOption(&argc, argv, "reports", "");
  // Scene, then implementation, then folder: the folders compared stand next
  // to each other in time, under the same load.
  for (Scene scene : {Scene::kHint, Scene::kCrossFade, Scene::kMenu}) {
    for (bool compat : {false, true}) {
      for (const GameFolder& f : folders) {
        const std::string name = std::string("BM_Frames/") + SceneName(scene) + "/" +
                                 (compat ? "compat" : "classic") + "/" + f.label;
        benchmark::RegisterBenchmark(name.c_str(), BM_Frames, f, compat, scene)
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
