// One frame (DoIt + Render) of typical scenes on the dummy video driver, against raw SDL blits of the same areas.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#endif

#include "framework/cast/AnimationManager.h"
#include "framework/cast/Cast.h"
#include "framework/cast/CastMemberImage.h"
#include "framework/cast/FrameworkServices.h"
#include "framework/core/ConfigFileGame.h"
#include "framework/core/SDL_VideoWrapper.h"
#include "framework/core/TickSource.h"
#include "framework/media/Canvas.h"
#include "framework/media/Image.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kW = 800;
constexpr int kH = 600;
constexpr int kSprite = 64;

// The settings of a plain windowed game with no sleep in Render.
class BenchFramework : public FrameworkServices {
 public:
  BenchFramework() : game(u"no-such-game.cfg") { game.windowsdelay = 0; }
  ConfigFileGame* GetGameConfig() override { return &game; }
  ConfigFileGame game;
};

// Notes the merged areas of each frame as they are shown.
class BenchManager : public AnimationManager {
 public:
  using AnimationManager::AnimationManager;
  void UpdateRects() override {
    shown.clear();
    for (const Fr::Rectangle& r : GetDirtyRects()) {
      shown.push_back(SDL_Rect{r.x, r.y, static_cast<Uint16>(r.w), static_cast<Uint16>(r.h)});
    }
    AnimationManager::UpdateRects();
  }
  std::vector<SDL_Rect> shown;
};

struct Scene {
  int members = 200;
  int moving = 0;
  bool fullRepaint = false;
  bool fade = false;
  int scattered = 0;
  // The caches are emptied before the frame and before the raw painting
  // (outside the timing), so that neither finds the pixels the other has
  // just touched.
  bool cold = false;
};

// Writes a buffer of several times the size of a core's own caches, so
// that what was touched before is no longer in them.
void EmptyCaches() {
  static std::vector<char> buffer(8 << 20);
  for (size_t i = 0; i < buffer.size(); i += 64) buffer[i] = static_cast<char>(buffer[i] + 1);
  benchmark::DoNotOptimize(buffer.data());
}

SDL_Surface* MakeBackground(SDL_Surface* screen) {
  SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, kW, kH, 32, 0xFF0000, 0xFF00, 0xFF, 0);
  for (int y = 0; y < kH; y += 20) {
    for (int x = 0; x < kW; x += 20) {
      SDL_Rect r{static_cast<Sint16>(x), static_cast<Sint16>(y), 20, 20};
      SDL_FillRect(s, &r, SDL_MapRGB(s->format, x % 256, y % 256, (x + y) % 256));
    }
  }
  SDL_Surface* converted = SDL_ConvertSurface(s, screen->format, SDL_SWSURFACE);
  SDL_FreeSurface(s);
  return converted;
}

SDL_Surface* MakeSprite() {
  SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE | SDL_SRCALPHA, kSprite, kSprite, 32, 0xFF0000,
                                        0xFF00, 0xFF, 0xFF000000);
  SDL_LockSurface(s);
  for (int y = 0; y < kSprite; ++y) {
    Uint32* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < kSprite; ++x) {
      const double d = std::hypot(x - 31.5, y - 31.5) / 32.0;
      const int a = d >= 1.0 ? 0 : static_cast<int>(255 * (1.0 - d));
      row[x] = (static_cast<Uint32>(a) << 24) | (static_cast<Uint32>(x * 4) << 16) |
               (static_cast<Uint32>(y * 4) << 8) | 0x80u;
    }
  }
  SDL_UnlockSurface(s);
  return s;
}

// The pixels of the union of the areas, clipped to the screen.
double UnionPixels(const std::vector<Fr::Rectangle>& areas, std::vector<uint8_t>& mask) {
  mask.assign(static_cast<size_t>(kW) * kH, 0);
  for (const Fr::Rectangle& r : areas) {
    const int x0 = std::max(0, static_cast<int>(r.x)), x1 = std::min(kW, r.x + r.w);
    const int y0 = std::max(0, static_cast<int>(r.y)), y1 = std::min(kH, r.y + r.h);
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) mask[static_cast<size_t>(y) * kW + x] = 1;
  }
  double n = 0;
  for (uint8_t b : mask) n += b;
  return n;
}

// Under callgrind (valgrind --tool=callgrind --collect-atstart=no) only the
// timed frames are counted: their per-call costs of AnimationManager::DoIt,
// AnimationManager::Render and PaintRaw are the frame's and the raw column's
// instructions, repeatable on a busy machine. Elsewhere it does nothing.
void CountFrames(bool on) {
#if __has_include(<valgrind/callgrind.h>)
  static bool counting = false;
  if (counting != on) CALLGRIND_TOGGLE_COLLECT;
  counting = on;
#else
  (void)on;
#endif
}

// The raw column: for each shown area, the background blit and the blits of
// the members that meet it, then one SDL_UpdateRects of them all. A function
// of its own, so that a profile can count it apart
// (valgrind --tool=callgrind --toggle-collect=*PaintRaw*).
[[gnu::noinline]] void PaintRaw(const std::vector<SDL_Rect>& shown, SDL_Surface* screen,
                                SDL_Surface* background, SDL_Surface* sprite,
                                const std::vector<CastMemberImage*>& members) {
  for (const SDL_Rect& area : shown) {
    SDL_Rect clip = area;
    SDL_SetClipRect(screen, &clip);
    SDL_Rect src = area, dst = area;
    SDL_UpperBlit(background, &src, screen, &dst);
    for (auto it = members.rbegin(); it != members.rend(); ++it) {
      CastMemberImage* m = *it;
      const int mx = m->GetX(), my = m->GetY();
      if (mx >= area.x + area.w || my >= area.y + area.h || mx + kSprite <= area.x ||
          my + kSprite <= area.y)
        continue;
      SDL_Rect d{static_cast<Sint16>(mx), static_cast<Sint16>(my), 0, 0};
      SDL_UpperBlit(sprite, nullptr, screen, &d);
    }
  }
  SDL_SetClipRect(screen, nullptr);
  // The screen update, as the engine makes it.
  if (!shown.empty()) {
    SDL_UpdateRects(screen, static_cast<int>(shown.size()), const_cast<SDL_Rect*>(shown.data()));
  }
}

double Median(std::vector<double> v) {
  if (v.empty()) return 0.0;
  std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
  return v[v.size() / 2];
}

void RunScene(benchmark::State& state, const Scene& scene) {
  SDL_Init(SDL_INIT_VIDEO);
  Fr::Rectangle::SetScreenWH(kW, kH);
  ScopedFakeTicks clock;
  BenchFramework fw;
  SDL_Surface* screen = SDL_VideoWrapper::SDL_SetVideoModeWrapper(false, kW, kH, 32, 0);
  if (!screen) {
    state.SkipWithError("no video mode");
    return;
  }
  Canvas::SetDefaultPixelFormat(screen->format);
  SDL_Surface* background = MakeBackground(screen);
  SDL_Surface* sprite = MakeSprite();
  {
    BenchManager manager(&fw, screen, false, true);
    Cast* cast = manager.GetCast();
    Canvas backgroundCanvas(background);  // owns the surface
    Image backgroundImage(&backgroundCanvas);
    cast->SetBackground(&backgroundImage);

    std::mt19937 gen(42);
    std::uniform_int_distribution<int> px(0, kW - kSprite), py(0, kH - kSprite);
    Canvas spriteCanvas(sprite);  // owns the surface; each member's view borrows it
    std::vector<CastMemberImage*> members;
    for (int i = 0; i < scene.members; ++i) {
      auto* m = new CastMemberImage(cast, std::make_unique<Image>(&spriteCanvas), px(gen), py(gen),
                                    10 + i);
      m->Show();
      members.push_back(m);
    }
    // Settle the start-up repaints.
    for (int i = 0; i < 5; ++i) {
      clock.Advance(16);
      manager.DoIt();
      manager.Render();
    }

    std::vector<double> frames, raw;
    std::vector<Fr::Rectangle> areas;
    std::vector<uint8_t> mask;
    double rects = 0, pixels = 0, unionPixels = 0, unionPixelsSampled = 0;
    int frame = 0;
    std::uniform_int_distribution<int> sx(0, kW / 8 - 1), sy(0, kH / 8 - 1);
    for (auto _ : state) {
      ++frame;
      if (scene.cold) EmptyCaches();
      CountFrames(true);
      const auto t0 = Clock::now();
      clock.Advance(16);
      for (int i = 0; i < scene.moving; ++i) {
        CastMemberImage* m = members[static_cast<size_t>(i)];
        m->Move((m->GetX() + 3 + i % 3) % (kW - kSprite), (m->GetY() + 2) % (kH - kSprite), false);
      }
      if (scene.fullRepaint) manager.RepaintAll();
      if (scene.fade && !manager.FadingIn() && !manager.FadingOut()) {
        if (manager.GetMasterAlpha() > 0) {
          manager.FadeOut(1000, nullptr);
        } else {
          manager.FadeIn(1000, nullptr);
        }
      }
      // Scattered: 4 x 4 areas on an 8-pixel grid, so none touch.
      for (int i = 0; i < scene.scattered; ++i) {
        cast->AddDirtyRect(static_cast<int16_t>(sx(gen) * 8), static_cast<int16_t>(sy(gen) * 8), 4, 4, false);
      }
      manager.DoIt();
      const auto t1 = Clock::now();
      // The dirty areas as the frame hands them over, before the merge: the
      // cast's list and the areas of the dirty members (outside the timing).
      areas.assign(cast->GetDirtyRects().begin(), cast->GetDirtyRects().end());
      for (CastMember* m : cast->GetCastMembers()) {
        if (m->IsDirty() && !m->IsDirtyCollected()) areas.push_back(m->GetDirtyRect());
      }
      const auto t2 = Clock::now();
      manager.Render();
      const auto t3 = Clock::now();
      const double seconds = std::chrono::duration<double>((t1 - t0) + (t3 - t2)).count();
      state.SetIterationTime(seconds);
      frames.push_back(seconds * 1e6);

      // The same areas painted by raw SDL: the background, then the members
      // that meet each area.
      if (scene.cold) EmptyCaches();
      const auto r0 = Clock::now();
      PaintRaw(manager.shown, screen, background, sprite, members);
      raw.push_back(std::chrono::duration<double>(Clock::now() - r0).count() * 1e6);
      CountFrames(false);

      rects += static_cast<double>(manager.shown.size());
      double pixelsThisFrame = 0;
      for (const SDL_Rect& area : manager.shown) pixelsThisFrame += static_cast<double>(area.w) * area.h;
      pixels += pixelsThisFrame;
      // The union is counted on every 16th frame (a full-screen mask would
      // crowd the frame's own data out of the caches).
      if (frame % 16 == 0) {
        unionPixels += UnionPixels(areas, mask);
        unionPixelsSampled += pixelsThisFrame;
      }
    }
    const double median = Median(frames);
    const double rawMedian = Median(raw);
    state.counters["median_us"] = median;
    state.counters["raw_us"] = rawMedian;
    state.counters["overhead"] = rawMedian > 0 ? median / rawMedian : 0.0;
    state.counters["rects"] = frame ? rects / frame : 0.0;
    state.counters["pixels"] = frame ? pixels / frame : 0.0;
    const double sampled = frame / 16;
    state.counters["union_px"] = sampled > 0 ? unionPixels / sampled : 0.0;
    state.counters["area_ratio"] = unionPixels > 0 ? unionPixelsSampled / unionPixels : 0.0;
    cast->SetBackground(static_cast<Image*>(nullptr));
    cast->DestroyCastMembers(nullptr);  // before the sprite canvas they borrow
  }
  SDL_VideoWrapper::SDL_Quit();
}

void BM_Idle200(benchmark::State& s) { RunScene(s, Scene{}); }
void BM_Moving1(benchmark::State& s) { RunScene(s, Scene{200, 1}); }
void BM_Moving20(benchmark::State& s) { RunScene(s, Scene{200, 20}); }
void BM_Moving200(benchmark::State& s) { RunScene(s, Scene{200, 200}); }
void BM_FullRepaint(benchmark::State& s) { RunScene(s, Scene{200, 0, true}); }
void BM_MasterFade(benchmark::State& s) { RunScene(s, Scene{200, 0, false, true}); }
void BM_Scattered500(benchmark::State& s) { RunScene(s, Scene{0, 0, false, false, 500}); }
void BM_Moving1Cold(benchmark::State& s) { RunScene(s, Scene{200, 1, false, false, 0, true}); }
void BM_Scattered500Cold(benchmark::State& s) { RunScene(s, Scene{0, 0, false, false, 500, true}); }

// The merge alone on n scattered 4 x 4 areas that never touch: the time per
// rectangle should stay flat as n grows.
void BM_MergeScattered(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::mt19937 gen(3);
  std::vector<Fr::Rectangle> areas;
  std::uniform_int_distribution<int> cx(0, 4095), cy(0, 4095);
  for (int i = 0; i < n; ++i) areas.emplace_back(cx(gen) * 8 % 30000, cy(gen) * 8 % 30000, 4, 4);
  std::vector<Fr::Rectangle> rects;
  for (auto _ : state) {
    rects.assign(areas.begin(), areas.end());
    AnimationManager::MergeDirtyRects(rects);
    benchmark::DoNotOptimize(rects.size());
  }
  state.SetComplexityN(n);
  state.counters["per_rect_ns"] = benchmark::Counter(
      static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(BM_MergeScattered)->RangeMultiplier(4)->Range(125, 16000)->Complexity(benchmark::oN);
BENCHMARK(BM_Idle200)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Moving1)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Moving20)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Moving200)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FullRepaint)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MasterFade)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Scattered500)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Moving1Cold)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(3000);
BENCHMARK(BM_Scattered500Cold)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(3000);

BENCHMARK_MAIN();
