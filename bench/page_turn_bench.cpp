// The story's page turns as a player makes them, on the real clock: PLAY to the first case page, each case page's NEXT to what follows it, to the level-1 map, with the time the full-screen loading picture shows.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "GameDriver.h"
#include "framework/cast/CastMemberImage.h"

namespace {

using benchgame::Clock;
using benchgame::Ms;

// One wait of the play: from a click to the next screen shown.
struct Turn {
  std::string what;
  double shownMs = 0;    // the click to the first frame of what follows
  double loadingMs = 0;  // the time of the frames with the loading picture in between
  int frames = 0;
};

bool LoadingShown(benchgame::Driver& game) {
  CastMemberImage* loading = game.script->GetLoadingPicture();
  return loading != nullptr && loading->IsVisible() && loading->GetCast() != nullptr;
}

CCutsceneScreen* Cutscene(benchgame::Driver& game) {
  return dynamic_cast<CCutsceneScreen*>(game.script->GetScreen(ScreenCutscene));
}

// A new case page is on show: its screen active, the loading picture gone,
// its pins still coming (the page read before showed its continue button).
bool NewPageShown(benchgame::Driver& game) {
  CCutsceneScreen* cutscene = Cutscene(game);
  if (game.script->GetScreenType() != ScreenCutscene || cutscene == nullptr ||
      !cutscene->IsActive() || !cutscene->IsVisible() || LoadingShown(game))
    return false;
  CastMemberButton* go = cutscene->GetContinueButton();
  return go != nullptr && !go->IsVisible() && !cutscene->GetPageMembers().empty();
}

bool MapShown(benchgame::Driver& game) {
  CMDorsaScreen* map = game.script->GetScreen(ScreenMap);
  return game.script->GetScreenType() == ScreenMap && map != nullptr && map->IsActive() &&
         !LoadingShown(game);
}

// Frames on the real clock until shown() (at most 60 s), noting the time
// and the frames with the loading picture.
template <class Shown>
bool Until(benchgame::Driver& game, const Shown& shown, Turn* turn) {
  const Clock::time_point start = Clock::now();
  Clock::time_point frameStart = start;
  while (!shown()) {
    if (Clock::now() - start > std::chrono::seconds(60)) return false;
    const bool loading = LoadingShown(game);
    game.Frame(0);
    const Clock::time_point end = Clock::now();
    if (std::getenv("FW_BENCH_TRACE") != nullptr) {
      CMDorsaScreen* screen = game.script->GetScreen(game.script->GetScreenType());
      std::printf("trace %8.1f ms: frame %6.1f ms, script %d, screen %d state %d, loading %d\n",
                  Ms(end - start), Ms(end - frameStart), game.script->GetState(),
                  game.script->GetScreenType(), screen != nullptr ? screen->GetState() : -1,
                  LoadingShown(game));
    }
    if (loading || LoadingShown(game)) turn->loadingMs += Ms(end - frameStart);
    frameStart = end;
    ++turn->frames;
  }
  turn->shownMs = Ms(Clock::now() - start);
  return true;
}

// From the menu (a returning player, the game resources loaded) through
// PLAY, the intro's case pages and the level's first page to the level-1
// map. NEXT is clicked as soon as the page takes it; the time a page's
// pictures take to land (its set times) is not counted as a turn.
void BM_StoryPageTurns(benchmark::State& state) {
  std::vector<Turn> turns;
  double playToMapMs = 0;
  for (auto _ : state) {
    turns.clear();
    benchgame::FreshPlayerData();
    benchgame::Driver game(FW_GAME_DIR);
    if (!game.Start() || !game.RunUntil([&] { return game.MenuInteractive(); }, 5000, 40)) {
      state.SkipWithError("no menu");
      return;
    }
    if (Thread* loading = game.script->GetGameLoadingThread()) loading->WaitFinished(60000);
    game.RunUntil([] { return false; }, 20, 16);
    game.clock.SetSkipping(false);
    const Clock::time_point play = Clock::now();
    game.Click(game.manager, game.script->GetMenuButton(1), 0);
    Turn first{"PLAY to the first case page"};
    if (!Until(game, [&] { return NewPageShown(game); }, &first)) {
      state.SkipWithError("no case page after PLAY");
      return;
    }
    turns.push_back(first);
    for (int page = 1; page < 20; ++page) {
      CCutsceneScreen* cutscene = Cutscene(game);
      CastMemberButton* go = cutscene->GetContinueButton();
      Turn landing;
      if (!Until(game, [&] { return go->IsVisible() && go->AllowClicks(); }, &landing)) {
        state.SkipWithError("a case page never took NEXT");
        return;
      }
      game.Click(cutscene->GetSecondaryAnim(), go, 0);
      Turn turn{"case page " + std::to_string(page) + " to the next"};
      bool map = false;
      if (!Until(game, [&] { return (map = MapShown(game)) || NewPageShown(game); }, &turn)) {
        state.SkipWithError("nothing followed a case page");
        return;
      }
      if (map) turn.what = "case page " + std::to_string(page) + " to the map";
      turns.push_back(turn);
      if (map) break;
    }
    playToMapMs = Ms(Clock::now() - play);
  }
  double worstPage = 0, loading = 0;
  for (const Turn& t : turns) {
    std::printf("%-32s %7.1f ms, loading picture %6.1f ms, %d frames\n", t.what.c_str(), t.shownMs,
                t.loadingMs, t.frames);
    if (t.what.find("to the next") != std::string::npos) worstPage = std::max(worstPage, t.shownMs);
    loading += t.loadingMs;
  }
  state.counters["first_page_ms"] = turns.empty() ? 0 : turns.front().shownMs;
  state.counters["worst_page_turn_ms"] = worstPage;
  state.counters["to_map_ms"] = turns.empty() ? 0 : turns.back().shownMs;
  state.counters["loading_ms"] = loading;
  state.counters["play_to_map_ms"] = playToMapMs;
}
BENCHMARK(BM_StoryPageTurns)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) { return benchgame::RunBenchmarksInPrivateHome(argc, argv); }
