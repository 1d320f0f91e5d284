// Peak resident memory (VmHWM) of plays of the game on the demo data, against the decoded size of the pictures the image cache holds: a short play (menu, new game, the level-1 map, each search of the demo in play) and the whole game played through by the scripted player.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cctype>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "GameDriver.h"
#include "framework/cast/AnimationManager.h"
#include "framework/core/Application.h"
#include "framework/media/Image.h"
#include "game/play/PlayWorld.h"
#include "game/search/CSearchScreenItem.h"

namespace {

constexpr double kMB = 1024.0 * 1024.0;

// A line of /proc/self/status in bytes ("VmHWM", "VmRSS"); 0 when missing.
double StatusBytes(const std::string& key) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.compare(0, key.size() + 1, key + ":") == 0)
      return std::stod(line.substr(key.size() + 1)) * 1024.0;
  }
  return 0;
}

double SurfaceBytes(const SDL_Surface* s) {
  return s != nullptr ? static_cast<double>(s->w) * s->h * s->format->BytesPerPixel : 0;
}

// The pictures a member holds of its own (a view of a cached sheet counts
// with the cache).
void AddOwnPicture(CastMemberImage* member, std::set<SDL_Surface*>& seen, double* bytes) {
  Image* image = member != nullptr ? member->GetImage() : nullptr;
  if (image == nullptr || image->GetImageResource() != nullptr || image->GetCanvas() == nullptr)
    return;
  SDL_Surface* s = image->GetCanvas()->GetSurface();
  if (s != nullptr && seen.insert(s).second) *bytes += SurfaceBytes(s);
}

struct Pictures {
  double cache = 0;    // the image cache's sheets
  double search = 0;   // the scenery and items of the cached search screens
  double screens = 0;  // the scene buffers of the screens
};

Pictures Measure(benchgame::Driver& game) {
  Pictures p;
  p.cache = benchgame::CachedPictureBytes();
  std::set<SDL_Surface*> seen;
  std::vector<CMDorsaScreen*> screens;
  for (int type = 0; type < 7; ++type)
    if (CMDorsaScreen* s = game.script->GetScreen(type)) screens.push_back(s);
  for (const auto& cached : game.script->GetSearchCache()) {
    screens.push_back(cached.second);
    auto* search = dynamic_cast<CSearchScreen*>(cached.second);
    if (search == nullptr) continue;
    for (CSearchScreenProp* prop : search->GetProps()) AddOwnPicture(prop, seen, &p.search);
    for (CSearchScreenItem* item : search->GetItems()) AddOwnPicture(item, seen, &p.search);
  }
  for (CMDorsaScreen* screen : screens) {
    AnimationManager* scene = screen->GetSecondaryAnim();
    SDL_Surface* buffer = scene != nullptr ? scene->GetSurface() : nullptr;
    if (buffer != nullptr && seen.insert(buffer).second) p.screens += SurfaceBytes(buffer);
    AddOwnPicture(screen, seen, &p.screens);
  }
  return p;
}

struct Stage {
  std::string name;
  double rss, hwm;
  Pictures pictures;
  // The C heap over all arenas: in use (small blocks and mapped ones) and
  // free but kept.
  double heapUsed = 0, heapFree = 0;
};

Stage Note(const std::string& name, const Pictures& pictures) {
  const struct mallinfo2 m = mallinfo2();
  return Stage{name, StatusBytes("VmRSS"), StatusBytes("VmHWM"), pictures,
               static_cast<double>(m.uordblks + m.hblkhd), static_cast<double>(m.fordblks)};
}

// Where the resident memory lies now, by mapping: the heap, anonymous
// mappings (thread heaps, large blocks, stacks), the program, its libraries.
std::map<std::string, double> ResidentByKind() {
  std::ifstream in("/proc/self/smaps");
  std::map<std::string, double> kinds;
  std::string line, kind = "anonymous";
  while (std::getline(in, line)) {
    const size_t dash = line.find('-');
    if (dash != std::string::npos && dash < 17 && std::isxdigit(static_cast<unsigned char>(line[0]))) {
      std::istringstream fields(line);
      std::string range, perms, offset, device, inode, path;
      fields >> range >> perms >> offset >> device >> inode >> path;
      kind = path.empty()                               ? "anonymous"
             : path == "[heap]"                        ? "heap"
             : path.find(".so") != std::string::npos   ? "libraries"
             : path[0] == '/'                          ? "program and files"
                                                       : path;
    } else if (line.rfind("Rss:", 0) == 0) {
      kinds[kind] += std::stod(line.substr(4)) * 1024.0;
    }
  }
  return kinds;
}

// FW_BENCH_TRACE: each frame that raises the peak by a quarter of a MB or
// more, with the player's state and where the resident memory lies.
void TracePeak(int frame, const std::string& state, benchgame::Driver& game, double* traced) {
  const double hwm = StatusBytes("VmHWM");
  if (hwm < *traced + 256 * 1024) return;
  *traced = hwm;
  std::printf("trace frame %d, %s (script state %d, screen %d): peak %.1f MB;", frame,
              state.c_str(), game.script->GetState(), game.script->GetScreenType(), hwm / kMB);
  for (const auto& kind : ResidentByKind()) {
    if (kind.second >= 0.1 * kMB) std::printf(" %s %.1f", kind.first.c_str(), kind.second / kMB);
  }
  std::printf("\n");
}

// Prints the stages and sets the counters: the peak (VmHWM) against the most
// the pictures took.
void Report(benchmark::State& state, const std::vector<Stage>& stages, double peakCache,
            double peakAll) {
  for (const Stage& s : stages) {
    peakCache = std::max(peakCache, s.pictures.cache);
    peakAll = std::max(peakAll, s.pictures.cache + s.pictures.search + s.pictures.screens);
    std::printf("%-26s RSS %5.1f  peak %5.1f  heap used %5.1f free %5.1f  pictures: cache %4.1f "
                "searches %4.1f screens %4.1f (MB)\n",
                s.name.c_str(), s.rss / kMB, s.hwm / kMB, s.heapUsed / kMB, s.heapFree / kMB,
                s.pictures.cache / kMB, s.pictures.search / kMB, s.pictures.screens / kMB);
  }
  const double hwm = StatusBytes("VmHWM");
  state.counters["peak_MB"] = hwm / kMB;
  state.counters["cache_pictures_MB"] = peakCache / kMB;
  state.counters["all_pictures_MB"] = peakAll / kMB;
  state.counters["over_cache_MB"] = (hwm - peakCache) / kMB;
  state.counters["over_all_pictures_MB"] = (hwm - peakAll) / kMB;
  state.counters["start_MB"] = stages.empty() ? 0 : stages.front().rss / kMB;
}

// The play: start-up, the menu, PLAY and the intro's case pages, the
// level-1 map, then each of the demo's searches entered from the map and
// played for 3 s (its clock running), back to the map after each. The
// memory and the pictures are noted after each step and every 10 frames.
void BM_PlayPeakMemory(benchmark::State& state) {
  std::vector<Stage> stages;
  double peakCache = 0, peakAll = 0;
  for (auto _ : state) {
    const double startRss = StatusBytes("VmRSS");
    benchgame::Driver game(FW_GAME_DIR);
    auto note = [&](const std::string& name) {
      const Pictures p = Measure(game);
      stages.push_back(Note(name, p));
    };
    auto frames = [&](int n) {
      for (int i = 0; i < n; ++i) {
        game.Frame(16);
        if (i % 10 == 0) {
          const Pictures p = Measure(game);
          peakCache = std::max(peakCache, p.cache);
          peakAll = std::max(peakAll, p.cache + p.search + p.screens);
        }
      }
    };
    stages.push_back(Note("process, before the game", {}));
    stages.back().rss = startRss;
    if (!game.Start()) {
      state.SkipWithError("OnInit failed");
      return;
    }
    note("after OnInit");
    if (!game.RunUntil([&] { return game.MenuInteractive(); }, 5000, 40)) {
      state.SkipWithError("no menu");
      return;
    }
    frames(25);
    note("main menu");
    if (!game.MenuToMap()) {
      state.SkipWithError("no map");
      return;
    }
    frames(25);
    note("level-1 map");
    const std::pair<const char16_t*, int> searches[] = {
        {u"Park", 1}, {u"Harbour", 1}, {u"Market", 1}, {u"Park", 2}};
    for (const auto& search : searches) {
      const std::string name =
          wstr::ToUtf8(search.first) + " " + std::to_string(search.second) + " in play";
      if (game.EnterSearch(search.first, search.second, 16) == nullptr) {
        state.SkipWithError("a search did not reach play");
        return;
      }
      frames(190);
      note(name);
      if (!game.BackToMap(16)) {
        state.SkipWithError("no way back to the map");
        return;
      }
      frames(25);
      note("map after " + name.substr(0, name.size() - 8));
    }
  }
  Report(state, stages, peakCache, peakAll);
}
BENCHMARK(BM_PlayPeakMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

// The whole game in one start, played by the scripted player on
// "playthrough.play" (a new player, both levels with their searches and
// mini-games, the case pages, the game's last page, back to the menu), the
// splash as set, 16 ms of game time a frame beside the frame's own time and
// its sleeps, which are real, as in the program: the script's waits count
// frames, so they must not run out while the scenery decodes. Its events
// are taken as the program's loop takes them. The memory is noted at each state the player
// names and the pictures every 10 frames. A play that does not reach its
// end within 10 minutes, or whose script fails, is an error.
// FW_BENCH_TRACE=1 prints each frame that raises the peak (TracePeak).
void BM_PlayThroughPeakMemory(benchmark::State& state) {
  std::vector<Stage> stages;
  double peakCache = 0, peakAll = 0;
  for (auto _ : state) {
    const double startRss = StatusBytes("VmRSS");
    benchgame::FreshPlayerData();
    benchgame::BenchScript::choosePlayer = false;
    setenv("FW_PLAY_SCRIPT", FW_PLAY_THROUGH_SCRIPT, 1);
    TheGame::SetDriverMaker(&ScriptedPlayer::FromFile);
    benchgame::Driver game(FW_GAME_DIR);
    stages.push_back(Note("process, before the game", {}));
    stages.back().rss = startRss;
    game.clock.SetSkipping(false);
    const bool started = game.Start();
    unsetenv("FW_PLAY_SCRIPT");
    if (!started) {
      state.SkipWithError("OnInit failed");
      return;
    }
    GamePlayWorld world(game.game.get());
    std::string shown;
    const bool trace = std::getenv("FW_BENCH_TRACE") != nullptr;
    double tracedPeak = 0;
    const benchgame::Clock::time_point start = benchgame::Clock::now();
    for (int frame = 0; !Application::quit; ++frame) {
      if (benchgame::Clock::now() - start > std::chrono::minutes(10)) {
        state.SkipWithError("the play did not end within 10 minutes");
        return;
      }
      if (!game.TakeEvents()) break;
      game.Frame(16);
      if (frame % 10 == 0) {
        const Pictures p = Measure(game);
        peakCache = std::max(peakCache, p.cache);
        peakAll = std::max(peakAll, p.cache + p.search + p.screens);
      }
      const std::string now = world.State();
      if (trace) TracePeak(frame, now, game, &tracedPeak);
      if (now != shown) {
        shown = now;
        stages.push_back(Note(now, Measure(game)));
      }
    }
    if (Application::quitCode == TheGame::kPlayScriptFailedCode) {
      state.SkipWithError("the play script failed");
      return;
    }
  }
  Report(state, stages, peakCache, peakAll);
}
BENCHMARK(BM_PlayThroughPeakMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) { return benchgame::RunBenchmarksInPrivateHome(argc, argv); }
