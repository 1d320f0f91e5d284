// Building a search screen and loading its scenery on one worker per picture, against the ideal parallel time: the slowest single picture decode of the same run (and the total decode work spread over the cores).
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "../tests/support/J2kWriter.h"
#include "framework/app/Framework.h"
#include "framework/cast/AnimationManager.h"
#include "framework/core/ConfigFile.h"
#include "framework/core/File.h"
#include "framework/media/Canvas.h"
#include "framework/media/ImageLoadHooks.h"
#include "game/flow/J2KImageLoader.h"
#include "game/screens/GameScreenServices.h"
#include "game/search/CSearchScreen.h"
#include "game/search/CSearchScreenProp.h"

namespace {

using Clock = std::chrono::steady_clock;

class J2kUriLoader : public ImageURILoader {
 public:
  SDL_Surface* LoadURIAsSDLSurface(const WString& name) override {
    return name.rfind(u"j2k://", 0) == 0 ? LoadJ2KAsSDLSurface(name) : nullptr;
  }
};

class Owner : public GameScreenServices {
 public:
  explicit Owner(Framework* fw) : fw(fw) {}
  Framework* GetFramework() override { return fw; }
  Cast* GetCast() override { return fw->GetMainManager()->GetCast(); }
  Framework* fw;
};

Framework* app = nullptr;
Owner* owner = nullptr;
J2kUriLoader j2k;

void StartApp() {
  if (app) return;
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  File::SetProgramFolder(wstr::FromUtf8(FW_GAME_DIR));
  ConfigFile::TurnEncryption(true);
  app = new Framework();
  app->OnInit(0, nullptr);
  owner = new Owner(app);
  imagehooks::SetURILoader(&j2k);
}

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// One build and load: construct, set the location, build the scene,
// activate, then frames until every prop shows its picture.
double BuildAndLoad(const WString& location, int* props) {
  const Clock::time_point start = Clock::now();
  auto* screen = new CSearchScreen(owner);
  screen->SetCast(nullptr);
  screen->SetLocation(location, 1, false);
  screen->LoadImageGroup();
  screen->LoadSearch(location, 1, false);
  screen->SetActive(true);
  for (;;) {
    app->DoIt();
    const auto& all = screen->GetProps();
    if (std::all_of(all.begin(), all.end(), [](CSearchScreenProp* p) { return p->IsLoaded(); }))
      break;
    std::this_thread::yield();
  }
  const double ms = Ms(Clock::now() - start);
  *props = static_cast<int>(screen->GetProps().size());
  screen->SetActive(false);
  app->DoIt();
  screen->DestroyObjects();
  screen->RemoveAllCastMembers();
  app->DoIt();
  delete screen;
  app->DoIt();
  return ms;
}

// Each picture of the scene decoded alone, one after another, as a worker
// does it (the background in the screen's format, the others in their own).
void DecodeAlone(CSearchScreen* screen, double* slowest, double* total) {
  *slowest = *total = 0;
  for (CSearchScreenProp* prop : screen->GetProps()) {
    const Clock::time_point start = Clock::now();
    Canvas canvas(prop->GetPath(), prop->GetElementName() == u"element_0"
                                       ? nullptr
                                       : Canvas::PerPixelFormat());
    const double ms = Ms(Clock::now() - start);
    *slowest = std::max(*slowest, ms);
    *total += ms;
  }
}

void Run(benchmark::State& state, const WString& location) {
  StartApp();
  double built = 0, slowest = 0, total = 0;
  int props = 0, runs = 0;
  for (auto _ : state) {
    built += BuildAndLoad(location, &props);
    state.PauseTiming();
    auto* screen = new CSearchScreen(owner);
    screen->SetCast(nullptr);
    screen->SetLocation(location, 1, false);
    screen->LoadSearch(location, 1, false);
    double s = 0, t = 0;
    DecodeAlone(screen, &s, &t);
    slowest += s;
    total += t;
    screen->DestroyObjects();
    screen->RemoveAllCastMembers();
    app->DoIt();
    delete screen;
    app->DoIt();
    ++runs;
    state.ResumeTiming();
  }
  const double cores = std::max(1u, std::thread::hardware_concurrency());
  const double ideal = std::max(slowest, total / cores);
  state.counters["props"] = props;
  state.counters["load_ms"] = built / runs;
  state.counters["slowest_ms"] = slowest / runs;
  state.counters["vs_slowest"] = built / std::max(slowest, 1e-9);
  state.counters["vs_ideal"] = built / std::max(ideal, 1e-9);
}

void BM_DemoPark(benchmark::State& state) { Run(state, u"Park"); }
BENCHMARK(BM_DemoPark)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

// A generated scene of 60 scenery pictures (a background and 59 elements
// of 160 x 120 to 400 x 300) in a folder of its own.
void BM_Generated60(benchmark::State& state) {
  StartApp();
  static bool written = false;
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "search_load_bench";
  const std::filesystem::path cfgDir = dir / "cfg/animations/Search/Big";
  const std::filesystem::path imgDir = dir / "images/Search/Big";
  if (!written) {
    std::filesystem::create_directories(cfgDir);
    std::filesystem::create_directories(imgDir);
    std::ofstream layout(cfgDir / "layout.cfg");
    layout << "[elements]\nelements=60\n";
    for (int i = 0; i < 60; ++i) {
      const int w = i == 0 ? 800 : 160 + (i * 37) % 240, h = i == 0 ? 600 : w * 3 / 4;
      testj2k::Picture p;
      p.width = w;
      p.height = h;
      p.comps.assign(i == 0 ? 3 : 4, testj2k::Component());
      if (i != 0) p.comps[3].alpha = true;
      p.Fill([&](int c, int x, int y) {
        double v = 60 + 120.0 * y / h + 40 * std::sin(x / (20.0 + c * 7 + i));
        if (c == 3) v = (x + y) % 50 < 40 ? 255 : 0;
        return static_cast<int32_t>(std::clamp(v, 0.0, 255.0));
      });
      const std::vector<uint8_t> bytes = testj2k::Encode(p, true);
      const std::string name = "p" + std::to_string(i);
      std::ofstream(imgDir / (name + ".jp2"), std::ios::binary)
          .write(reinterpret_cast<const char*>(bytes.data()),
                 static_cast<std::streamsize>(bytes.size()));
      layout << "[element_" << i << "]\nimg=" << name << ".png\npos=" << (i * 13) % 600 << ","
             << (i * 7) % 400 << "\n";
    }
    std::ofstream(dir / "cfg/searchscreen.cfg") << "[Defines]\nsearchscreen=Search\n";
    written = true;
  }
  File::SetProgramFolder(wstr::FromUtf8(dir.string()));
  Run(state, u"Big");
  File::SetProgramFolder(wstr::FromUtf8(FW_GAME_DIR));
}
BENCHMARK(BM_Generated60)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
