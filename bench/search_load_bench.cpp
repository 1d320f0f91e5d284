// A search screen's entry in the running game, from its activation to play (state 6) on the real clock, for the demo's searches and generated scenes of 8, 60 and 120 pictures, against the slowest single picture decode and the decode work spread over the cores, of the same run.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "../tests/support/J2kWriter.h"
#include "GameDriver.h"
#include "PrivateFolder.h"
#include "framework/media/Canvas.h"
#include "platform/System.h"
// Also built against the sources from before the scenery pool, for figures
// before and after from one run.
#if __has_include("game/search/SceneryLoadPool.h")
#include "game/search/SceneryLoadPool.h"
#define FW_SCENERY_POOL 1
#endif

namespace {

using benchgame::Clock;
using benchgame::Ms;
namespace fs = std::filesystem;

// The generated scenes: an 800 x 600 background and pictures - 1 scenery
// pictures of 160 x 120 to 400 x 300 (lossless, with alpha), and three items
// to find, in the location "Big<pictures>".
constexpr int kGeneratedSizes[] = {8, 60, 120};

void WriteGeneratedLocation(const fs::path& dir, int pictures) {
  const std::string location = "Big" + std::to_string(pictures);
  const fs::path cfgDir = dir / "cfg/animations/Search" / location;
  const fs::path imgDir = dir / "images/Search" / location;
  fs::create_directories(cfgDir);
  fs::create_directories(imgDir);
  auto write = [&](const std::string& name, const testj2k::Picture& p) {
    const std::vector<uint8_t> bytes = testj2k::Encode(p, true);
    std::ofstream(imgDir / (name + ".jp2"), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  };
  constexpr int kItems = 3;
  std::ofstream layout(cfgDir / "layout.cfg");
  layout << "[elements]\nelements=" << pictures + kItems << "\n";
  for (int i = 0; i < pictures; ++i) {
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
    write("p" + std::to_string(i), p);
    layout << "[element_" << i << "]\n";
    if (i > 0) layout << "id=scenery_" << i << "\ntype=scenery\n";
    layout << "img=p" << i << ".png\npos=" << (i == 0 ? 0 : (i * 13) % 600) << ","
           << (i == 0 ? 0 : (i * 7) % 400) << "\n";
  }
  testj2k::Picture thing;
  thing.width = thing.height = 40;
  thing.comps.assign(4, testj2k::Component());
  thing.comps[3].alpha = true;
  thing.Fill([](int c, int x, int y) { return c == 3 ? ((x - 20) * (x - 20) + (y - 20) * (y - 20) < 400 ? 255 : 0) : 40 * c + x; });
  write("thing", thing);
  std::ofstream items(cfgDir / "items.cfg"), names(cfgDir / "names.cfg"),
      searches(cfgDir / "searches.cfg");
  names << "[names]\n";
  searches << "[searches]\nsearches=1\n[search_1_required]\n";
  for (int k = 1; k <= kItems; ++k) {
    const std::string id = "item_00" + std::to_string(k);
    layout << "[element_" << pictures + k - 1 << "]\nid=" << id << "\ntype=item\nimg=thing.png\npos="
           << 200 + 120 * k << ",450\n";
    items << "[" << id << "]\n";
    names << id << "=Thing " << k << "\n";
    searches << id << "\n";
  }
}

// The run's own folder, which holds the copy of the game folder.
fs::path own;

// A copy of the assembled game folder with the generated locations, in the
// run's own folder.
std::string GameWithGeneratedScenes() {
  static std::string folder;
  if (!folder.empty()) return folder;
  own = benchfolder::Make("search_load_bench");
  if (own.empty()) return folder;
  const fs::path dir = own / "game";
  fs::copy(FW_GAME_DIR, dir, fs::copy_options::recursive);
  for (int pictures : kGeneratedSizes) WriteGeneratedLocation(dir, pictures);
  folder = dir.string();
  return folder;
}

// The one game of this program, on the level-1 map (reached skipping time).
benchgame::Driver* game = nullptr;
bool GameOnMap() {
  if (game == nullptr) {
    game = new benchgame::Driver(GameWithGeneratedScenes());
    if (!game->Start() || !game->MenuToMap()) return false;
  }
  return true;
}

// Each scenery picture of the screen decoded alone, one after another, as
// its worker does it (the background in the screen's format, the others in
// their own).
void DecodeAlone(CSearchScreen* screen, double* slowest, double* total) {
  *slowest = *total = 0;
  for (CSearchScreenProp* prop : screen->GetProps()) {
    const Clock::time_point start = Clock::now();
    Canvas canvas(prop->GetPath(),
                  prop->GetElementName() == u"element_0" ? nullptr : Canvas::PerPixelFormat());
    const double ms = Ms(Clock::now() - start);
    *slowest = std::max(*slowest, ms);
    *total += ms;
  }
}

// The same pictures decoded all at once, outside the game, by as many
// plain threads as there are usable cores, each taking the next picture as
// it is free: what the machine gives at this moment, the floor under the
// pool's figure. Milliseconds from the first start to the last end.
double DecodeSideBySide(CSearchScreen* screen, int cores) {
  std::vector<CSearchScreenProp*> props = screen->GetProps();
  std::atomic<size_t> next{0};
  const Clock::time_point start = Clock::now();
  std::vector<std::thread> threads;
  for (int t = 0; t < cores; ++t) {
    threads.emplace_back([&] {
      for (size_t i; (i = next++) < props.size();) {
        Canvas canvas(props[i]->GetPath(), props[i]->GetElementName() == u"element_0"
                                               ? nullptr
                                               : Canvas::PerPixelFormat());
      }
    });
  }
  for (std::thread& t : threads) t.join();
  return Ms(Clock::now() - start);
}

// Entries from the map into the search, each timed on the real clock from
// the screen's activation to its first state 6; the first entry (which also
// builds the screen) is not counted. Then the lone decodes.
void Run(benchmark::State& state, const WString& location, int number) {
  if (!GameOnMap()) {
    state.SkipWithError("the game did not reach the map");
    return;
  }
  // The screen built and entered once before the timed entries.
  benchgame::TimedSearchScreen* screen = game->EnterSearch(location, number, 16);
  if (screen == nullptr || !game->BackToMap(16)) {
    state.SkipWithError("no first entry");
    return;
  }
  std::vector<double> entries, scenery, decoded;
  for (auto _ : state) {
    game->clock.SetSkipping(false);
    screen = game->EnterSearch(location, number, 0);
    game->clock.SetSkipping(true);
    if (screen == nullptr) {
      state.SkipWithError("the search did not reach play");
      return;
    }
    state.SetIterationTime(Ms(screen->played - screen->activated) / 1000.0);
    entries.push_back(Ms(screen->played - screen->activated));
    if (screen->loaded != Clock::time_point())
      scenery.push_back(Ms(screen->loaded - screen->activated));
    decoded.push_back(Ms(benchgame::BenchGame::LastDecodeEnd() - screen->activated));
    if (!game->BackToMap(16)) {
      state.SkipWithError("no way back to the map");
      return;
    }
  }
  double slowest = 0, total = 0;
  std::vector<double> slowests;
  for (int i = 0; i < 3; ++i) {
    DecodeAlone(screen, &slowest, &total);
    slowests.push_back(slowest);
  }
  std::vector<double> sideBySide;
  for (int i = 0; i < 3; ++i)
    sideBySide.push_back(DecodeSideBySide(screen, platform::UsableCores()));
  const double entry = benchgame::Quantile(entries, 0.5);
  const double lone = benchgame::Quantile(slowests, 0.5);
  const double cores = platform::UsableCores();
  const double ideal = std::max(lone, total / cores);
  // The designed wait between the last picture and play.
  const double target = 1.3 * ideal + 100;
  state.counters["props"] = static_cast<double>(screen->GetProps().size());
  state.counters["cores"] = cores;
#ifdef FW_SCENERY_POOL
  state.counters["workers"] = SceneryLoadPool::Shared().GetWorkerLimit();
#else
  state.counters["workers"] = static_cast<double>(screen->GetProps().size());
#endif
  state.counters["entry_ms"] = entry;
  state.counters["scenery_ms"] = benchgame::Quantile(scenery, 0.5);
  state.counters["decoded_ms"] = benchgame::Quantile(decoded, 0.5);
  state.counters["slowest_ms"] = lone;
  state.counters["total_decode_ms"] = total;
  state.counters["vs_slowest"] = entry / std::max(lone, 1e-9);
  state.counters["vs_ideal"] = entry / std::max(ideal, 1e-9);
  state.counters["side_by_side_ms"] = benchgame::Quantile(sideBySide, 0.5);
  state.counters["target_ms"] = target;
  state.counters["vs_target"] = entry / target;
}

void BM_DemoPark(benchmark::State& state) { Run(state, u"Park", 1); }
BENCHMARK(BM_DemoPark)->Unit(benchmark::kMillisecond)->Iterations(8)->UseManualTime();
void BM_DemoHarbour(benchmark::State& state) { Run(state, u"Harbour", 1); }
BENCHMARK(BM_DemoHarbour)->Unit(benchmark::kMillisecond)->Iterations(8)->UseManualTime();
void BM_DemoMarket(benchmark::State& state) { Run(state, u"Market", 1); }
BENCHMARK(BM_DemoMarket)->Unit(benchmark::kMillisecond)->Iterations(8)->UseManualTime();
// The generated location of state.range(0) pictures.
void BM_Generated(benchmark::State& state) {
  Run(state, u"Big" + wstr::FromUtf8(std::to_string(state.range(0))), 1);
}
BENCHMARK(BM_Generated)
    ->Arg(8)
    ->Arg(60)
    ->Arg(120)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->UseManualTime();

}  // namespace

int main(int argc, char** argv) {
  benchgame::UsePrivateHome();
#ifdef FW_SCENERY_POOL
  // FW_BENCH_WORKERS=n: a pool of n workers (default: one per usable core).
  if (const char* workers = std::getenv("FW_BENCH_WORKERS"))
    SceneryLoadPool::Shared().SetWorkerLimit(std::atoi(workers));
#endif
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  // The game ends before the statics go, then its folder copy goes.
  delete game;
  game = nullptr;
  std::error_code ignored;
  if (!own.empty()) fs::remove_all(own, ignored);
  benchmark::Shutdown();
  return 0;
}
