// Frames of a search scene of the running game with its heads-up display (left panel, clock, donation box, buttons), idle, with the clock running, and with the clock running and hint sparkles showing, against raw SDL painting of the same rectangles.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <dlfcn.h>

#include <cstdlib>
#include <vector>

#include "GameDriver.h"
#include "framework/cast/CastMemberButton.h"
#include "game/flow/LeftPanel.h"
#include "game/screens/GameTimers.h"
#include "game/state/CDQGameStateData.h"

namespace {

using Clock = std::chrono::steady_clock;
using UpdateRectsFn = void (*)(SDL_Surface*, int, SDL_Rect*);
using UpperBlitFn = int (*)(SDL_Surface*, SDL_Rect*, SDL_Surface*, SDL_Rect*);

// What each frame hands to SDL while recording: the areas it shows, and the
// blits it makes (their count, the pixels they write, the time inside them).
bool recording = false;
// FW_BENCH_BLITS set: the blits of one frame with sparkles are listed.
bool listBlits = false;
std::vector<SDL_Rect> shownNow;
int blitsNow = 0;
double blitPixelsNow = 0, blitNsNow = 0, updateNsNow = 0;

template <class Fn>
Fn Real(const char* name) {
  return reinterpret_cast<Fn>(dlsym(RTLD_NEXT, name));
}
UpdateRectsFn RealUpdateRects() {
  static UpdateRectsFn real = Real<UpdateRectsFn>("SDL_UpdateRects");
  return real;
}
UpperBlitFn RealUpperBlit() {
  static UpperBlitFn real = Real<UpperBlitFn>("SDL_UpperBlit");
  return real;
}

}  // namespace

// These stand in for SDL's own (the game's calls resolve here first): they
// note what the frame does while recording and hand the call on.
extern "C" DECLSPEC void SDLCALL SDL_UpdateRects(SDL_Surface* screen, int numrects,
                                                 SDL_Rect* rects) {
  if (recording) shownNow.insert(shownNow.end(), rects, rects + numrects);
  for (int i = 0; listBlits && i < numrects; ++i)
    std::fprintf(stderr, "update %d,%d: %dx%d\n", rects[i].x, rects[i].y, rects[i].w, rects[i].h);
  const Clock::time_point start = Clock::now();
  RealUpdateRects()(screen, numrects, rects);
  if (recording)
    updateNsNow += std::chrono::duration<double, std::nano>(Clock::now() - start).count();
}
extern "C" DECLSPEC int SDLCALL SDL_UpperBlit(SDL_Surface* src, SDL_Rect* srcrect,
                                              SDL_Surface* dst, SDL_Rect* dstrect) {
  if (!recording) return RealUpperBlit()(src, srcrect, dst, dstrect);
  SDL_Rect local{0, 0, 0, 0};
  SDL_Rect* out = dstrect != nullptr ? dstrect : &local;
  const Clock::time_point start = Clock::now();
  const int result = RealUpperBlit()(src, srcrect, dst, out);
  const double ns = std::chrono::duration<double, std::nano>(Clock::now() - start).count();
  blitNsNow += ns;
  ++blitsNow;
  if (listBlits) {
    std::fprintf(stderr, "blit %dx%d%s (alpha %d%s) onto %dx%d at %d,%d: %dx%d, %.0f ns\n", src->w,
                 src->h, src->format->Amask != 0 ? " per-pixel" : "", src->format->alpha,
                 (src->flags & SDL_SRCALPHA) != 0 ? " on" : " off", dst->w, dst->h, out->x, out->y,
                 out->w, out->h, ns);
  }
  blitPixelsNow += dstrect != nullptr ? static_cast<double>(out->w) * out->h
                                      : static_cast<double>(dst->w) * dst->h;
  return result;
}

namespace {

using benchgame::Ms;
using benchgame::Quantile;

constexpr uint32_t kStepMs = 16;

// FW_BENCH_FRAMES sets another count of frames per scene (a long run to
// profile).
int FrameCount(int otherwise) {
  const char* n = std::getenv("FW_BENCH_FRAMES");
  return n != nullptr && std::atoi(n) > 0 ? std::atoi(n) : otherwise;
}

CastMemberButton* HintButton(TheScript* script) {
  LeftPanel* panel = script->GetLeftPanel();
  if (panel == nullptr) return nullptr;
  for (CastMemberImage* member : panel->GetMembers()) {
    auto* button = dynamic_cast<CastMemberButton*>(member);
    if (button != nullptr && button->GetID() == kHudHintButton) return button;
  }
  return nullptr;
}

// The one game of this program, in play on the park's first search, with
// hints and time enough for every run.
benchgame::Driver* game = nullptr;
benchgame::TimedSearchScreen* search = nullptr;
CastMemberButton* hint = nullptr;
bool GameInPlay() {
  if (game != nullptr) return search != nullptr && hint != nullptr;
  game = new benchgame::Driver(FW_GAME_DIR);
  if (!game->Start() || !game->MenuToMap()) return false;
  search = game->EnterSearch(u"Park", 1, kStepMs);
  hint = HintButton(game->script);
  CDQGameStateData* state = game->script->GetGameState();
  if (search == nullptr || hint == nullptr || state == nullptr) {
    std::fprintf(stderr, "no search in play (%p), hint button (%p) or game state (%p)\n",
                 static_cast<void*>(search), static_cast<void*>(hint), static_cast<void*>(state));
    return false;
  }
  state->GetHints()->SetValue(1000000);
  // The demo's first level: 15 minutes.
  state->GetClock()->SetValue(900 * 1000);
  for (int i = 0; i < 30; ++i) game->Frame(kStepMs);
  // The pointer rests on the hint button.
  game->manager->MouseMove(hint->GetX() + hint->GetW() / 2, hint->GetY() + hint->GetH() / 2);
  for (int i = 0; i < 5; ++i) game->Frame(kStepMs);
  return true;
}

struct Scene {
  bool clock = false;
  bool sparkles = false;
};

// Frames of 16 ms of game time (the 1 ms pause of the settings skipped),
// each DoIt and Render of the game timed; with sparkles, the hint button
// is pressed (in one frame, released in the next) whenever it is back: a
// burst of 12 sparkles for 900 ms. Then the same rectangles painted raw
// from a copy of the last frame: one SDL_BlitSurface per rectangle and one
// SDL_UpdateRects of them all.
void Run(benchmark::State& state, const Scene& scene, int frames) {
  if (!GameInPlay()) {
    state.SkipWithError("the game did not reach play on a search");
    return;
  }
  CCommonGameTimer* clock = search->GetClockView();
  if (clock == nullptr) {
    state.SkipWithError("no clock");
    return;
  }
  if (scene.clock) {
    clock->Start();
  } else {
    clock->Stop();
  }
  // The sparkles of a previous scene gone.
  game->RunUntil([&] { return search->GetSparkles().empty() && search->InPlay(); }, 500, kStepMs);
  for (int i = 0; i < 10; ++i) game->Frame(kStepMs);

  const int hx = hint->GetX() + hint->GetW() / 2, hy = hint->GetY() + hint->GetH() / 2;
  std::vector<double> times, withSparkles, raw, rects, pixels, blits, blitPixels, blitUs, updateUs;
  // The frames that take the hint (its release) and those whose clock shows
  // another second.
  std::vector<double> hintFrames, secondFrames;
  std::vector<std::vector<SDL_Rect>> shown;
  int bursts = 0, clockChanges = 0;
  bool pressed = false;
  // The settings' pause after each frame is skipped without a system call.
  game->clock.SetYielding(false);
  for (auto _ : state) {
    int lastClock = clock->GetDisplayedTime();
    for (int i = 0; i < frames; ++i) {
      const bool released = pressed;
      if (pressed) {
        game->manager->MouseUp(hx, hy, 1);
        pressed = false;
      } else if (scene.sparkles && search->InPlay() && search->GetSparkles().empty() &&
                 hint->IsVisible() && hint->GetEnabled()) {
        game->manager->MouseDown(hx, hy, 1);
        pressed = true;
        ++bursts;
      }
      shownNow.clear();
      blitsNow = 0;
      blitPixelsNow = blitNsNow = updateNsNow = 0;
      game->clock.Skip(kStepMs);
      listBlits = scene.sparkles && i == frames / 2 && std::getenv("FW_BENCH_BLITS") != nullptr;
      recording = true;
      const Clock::time_point start = Clock::now();
      game->game->DoIt();
      const double us = Ms(Clock::now() - start) * 1000.0;
      recording = false;
      listBlits = false;
      times.push_back(us);
      if (!search->GetSparkles().empty()) withSparkles.push_back(us);
      shown.push_back(shownNow);
      blits.push_back(blitsNow);
      blitPixels.push_back(blitPixelsNow);
      blitUs.push_back(blitNsNow / 1000.0);
      updateUs.push_back(updateNsNow / 1000.0);
      const int now = clock->GetDisplayedTime();
      if (now != lastClock) ++clockChanges;
      if (released) hintFrames.push_back(us);
      if (now / 1000 != lastClock / 1000) secondFrames.push_back(us);
      lastClock = now;
    }
    state.SetIterationTime(Quantile(times, 0.5) / 1e6);
  }
  game->clock.SetYielding(true);

  SDL_Surface* screen = SDL_GetVideoSurface();
  SDL_Surface* copy = SDL_ConvertSurface(screen, screen->format, SDL_SWSURFACE);
  SDL_SetAlpha(copy, 0, 255);
  SDL_SetColorKey(copy, 0, 0);
  for (int pass = 0; pass < 3; ++pass) {
    for (std::vector<SDL_Rect>& list : shown) {
      const Clock::time_point start = Clock::now();
      for (SDL_Rect r : list) {
        SDL_Rect dst = r;
        RealUpperBlit()(copy, &r, screen, &dst);
      }
      if (!list.empty()) RealUpdateRects()(screen, static_cast<int>(list.size()), list.data());
      if (pass == 2) raw.push_back(Ms(Clock::now() - start) * 1000.0);
    }
  }
  SDL_FreeSurface(copy);
  int shownFrames = 0;
  for (const std::vector<SDL_Rect>& list : shown) {
    if (!list.empty()) ++shownFrames;
    double px = 0;
    for (const SDL_Rect& r : list) px += static_cast<double>(r.w) * r.h;
    rects.push_back(static_cast<double>(list.size()));
    pixels.push_back(px);
  }

  const double median = Quantile(times, 0.5), p99 = Quantile(times, 0.99);
  const double rawMedian = Quantile(raw, 0.5), rawP99 = Quantile(raw, 0.99);
  state.counters["median_us"] = median;
  state.counters["p99_us"] = p99;
  state.counters["raw_us"] = rawMedian;
  state.counters["raw_p99_us"] = rawP99;
  state.counters["overhead"] = median / std::max(rawMedian, 1e-9);
  state.counters["overhead_p99"] = p99 / std::max(rawP99, 1e-9);
  state.counters["rects"] = Quantile(rects, 0.5);
  state.counters["pixels"] = Quantile(pixels, 0.5);
  state.counters["blits"] = Quantile(blits, 0.5);
  state.counters["blit_px"] = Quantile(blitPixels, 0.5);
  state.counters["blit_us"] = Quantile(blitUs, 0.5);
  state.counters["update_us"] = Quantile(updateUs, 0.5);
  state.counters["clock_ticks"] = clockChanges;
  state.counters["shown_frames"] = shownFrames;
  if (scene.clock) state.counters["second_us"] = Quantile(secondFrames, 0.5);
  if (scene.sparkles) {
    state.counters["bursts"] = bursts;
    state.counters["hint_frame_us"] = Quantile(hintFrames, 0.5);
    state.counters["sparkle_frames"] = static_cast<double>(withSparkles.size());
    state.counters["sparkle_median_us"] = Quantile(withSparkles, 0.5);
    state.counters["sparkle_p99_us"] = Quantile(withSparkles, 0.99);
  }
}

void BM_SearchIdle(benchmark::State& state) { Run(state, Scene{false, false}, FrameCount(300)); }
BENCHMARK(BM_SearchIdle)->Unit(benchmark::kMicrosecond)->Iterations(1)->UseManualTime();
void BM_SearchClock(benchmark::State& state) { Run(state, Scene{true, false}, FrameCount(600)); }
BENCHMARK(BM_SearchClock)->Unit(benchmark::kMicrosecond)->Iterations(1)->UseManualTime();
void BM_SearchClockAndSparkles(benchmark::State& state) {
  Run(state, Scene{true, true}, FrameCount(900));
}
BENCHMARK(BM_SearchClockAndSparkles)->Unit(benchmark::kMicrosecond)->Iterations(1)->UseManualTime();

}  // namespace

int main(int argc, char** argv) {
  benchgame::UsePrivateHome();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  delete game;
  game = nullptr;
  benchmark::Shutdown();
  return 0;
}
