// The game driven in-process for the benchmarks: a private home, a clock of real time that can skip ahead, the game with a script that times its search screens, and the steps of a play (menu, new game, the map, a search to play).
#ifndef BENCH_GAMEDRIVER_H
#define BENCH_GAMEDRIVER_H

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "framework/app/Framework.h"
#include "framework/appscript/ConfigFilePlayers.h"
#include "framework/cast/AnimationManager.h"
#include "framework/cast/Cast.h"
#include "framework/cast/CastMemberButton.h"
#include "framework/core/Application.h"
#include "framework/core/ConfigFile.h"
#include "framework/core/ConfigFileGame.h"
#include "framework/core/File.h"
#include "framework/core/Thread.h"
#include "framework/core/TickSource.h"
#include "framework/media/ImageResource.h"
#include "framework/media/ImageResources.h"
#include "game/flow/TheGame.h"
#include "game/flow/TheScript.h"
#include "game/screens/CCutsceneScreen.h"
#include "game/screens/CMDorsaScreen.h"
#include "game/search/CSearchScreen.h"
#include "game/search/CSearchScreenProp.h"
#include "game/search/SearchScriptServices.h"

namespace benchgame {

using Clock = std::chrono::steady_clock;

inline double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The value at fraction q (0 to 1) of the sorted figures.
inline double Quantile(std::vector<double> v, double q) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  const size_t i = std::min(v.size() - 1, static_cast<size_t>(q * static_cast<double>(v.size())));
  return v[i];
}

// HOME and the XDG folders in a fresh temporary folder, so that the player
// files, the registry and the instance lock of a run touch nothing of the
// user's. Removed at exit.
inline void UsePrivateHome() {
  static std::filesystem::path home;
  if (!home.empty()) return;
  char pattern[] = "/tmp/fw-bench-home-XXXXXX";
  if (mkdtemp(pattern) == nullptr) return;
  home = pattern;
  for (const char* sub : {"data", "config", "run"}) std::filesystem::create_directories(home / sub);
  setenv("HOME", home.c_str(), 1);
  setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
  setenv("XDG_RUNTIME_DIR", (home / "run").c_str(), 1);
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  std::atexit([] {
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
  });
}

// The main of a benchmark program that needs nothing else: the private home,
// then the benchmarks the command line names.
inline int RunBenchmarksInPrivateHome(int argc, char** argv) {
  UsePrivateHome();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

// The private home's per-user data (players, saved games, settings) gone,
// so that the next game starts as on a first start.
inline void FreshPlayerData() {
  UsePrivateHome();
  const char* data = std::getenv("XDG_DATA_HOME");
  if (data == nullptr) return;
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(data, ignored))
    std::filesystem::remove_all(entry.path(), ignored);
}

// Real milliseconds plus the time skipped. Skip moves the game on at once
// (the splash, the cut-scenes); a sleep of the main thread is skipped too
// while skipping is on, other threads always sleep for real.
class SkipClock : public TickSource {
 public:
  SkipClock() : start_(Clock::now()), main_(std::this_thread::get_id()) {}
  uint32_t Now() override {
    return 1000u + static_cast<uint32_t>(Ms(Clock::now() - start_)) + skipped_.load();
  }
  void Delay(uint32_t ms) override {
    if (skipping_ && std::this_thread::get_id() == main_) {
      skipped_ += ms;
      if (yielding_) std::this_thread::yield();
    } else {
      const Clock::time_point start = Clock::now();
      std::this_thread::sleep_for(std::chrono::milliseconds(ms));
      if (std::this_thread::get_id() == main_) mainSleptMs_ += Ms(Clock::now() - start);
    }
  }
  // The real time the main thread has slept through Delay.
  double MainSleptMs() const { return mainSleptMs_; }
  void Skip(uint32_t ms) { skipped_ += ms; }
  void SetSkipping(bool on) { skipping_ = on; }
  // Off: a skipped sleep returns at once, without yielding the core, so that
  // a timed frame holds no system call for the pause it skips.
  void SetYielding(bool on) { yielding_ = on; }

 private:
  Clock::time_point start_;
  std::thread::id main_;
  std::atomic<uint32_t> skipped_{0};
  std::atomic<bool> skipping_{true};
  bool yielding_ = true;
  double mainSleptMs_ = 0;
};

// A search screen that notes, on the real clock, its last activation, the
// arrival of its last scenery picture and the first run of play after it.
class TimedSearchScreen : public CSearchScreen {
 public:
  using CSearchScreen::CSearchScreen;
  void OnActivate(bool active) override {
    if (active) {
      activated = Clock::now();
      loaded = played = Clock::time_point();
    }
    CSearchScreen::OnActivate(active);
  }
  void PropLoaded(CSearchScreenProp* prop) override {
    CSearchScreen::PropLoaded(prop);
    if (GetPendingLoads().empty() && loaded == Clock::time_point()) loaded = Clock::now();
  }
  void DoState(int state) override {
    CSearchScreen::DoState(state);
    if (state == SearchStatePlay && played == Clock::time_point()) played = Clock::now();
  }
  bool Played() const { return played != Clock::time_point(); }
  Clock::time_point activated, loaded, played;
};

// The game's script with timed search screens; a returning player (one
// named "Bench" is chosen when the menu is ready and has none, unless
// choosePlayer is off), so that the menu does not open the play-as dialog;
// optionally without the splash pages.
class BenchScript : public TheScript {
 public:
  using TheScript::TheScript;
  static inline bool bypassSplash = false;
  static inline bool choosePlayer = true;
  void DoState(int state) override {
    if (state == AppStateInit && bypassSplash) {
      if (ConfigFileGame* game = GameConfig()) game->splashbypass = true;
    }
    if (state == AppStateMenuReady && choosePlayer) {
      // As the play-as dialog's OK would choose it.
      ConfigFilePlayers* players = GetPlayers();
      if (players != nullptr && players->currentPlayer.empty()) {
        if (players->ContainsPlayer(u"Bench").empty()) players->AddPlayer(u"Bench");
        PlayAsDialogClosed(true, u"Bench");
      }
    }
    TheScript::DoState(state);
  }

 protected:
  CMDorsaScreen* NewSearchScreen() override { return new TimedSearchScreen(this); }
};

class BenchGame : public TheGame {
 public:
  // When the latest "j2k://" decode ended (any thread), on the real clock.
  static Clock::time_point LastDecodeEnd() {
    return Clock::time_point(Clock::duration(lastDecodeEnd_.load()));
  }

 protected:
  std::unique_ptr<TheScript> NewScript(GameTime* gameTime) override {
    return std::make_unique<BenchScript>(this, gameTime);
  }
  SDL_Surface* LoadJ2kSurface(const J2KImageName& name,
                              imagehooks::PictureFailure* failure) override {
    SDL_Surface* s = TheGame::LoadJ2kSurface(name, failure);
    const Clock::rep now = Clock::now().time_since_epoch().count();
    Clock::rep seen = lastDecodeEnd_.load();
    while (seen < now && !lastDecodeEnd_.compare_exchange_weak(seen, now)) {
    }
    return s;
  }

 private:
  static inline std::atomic<Clock::rep> lastDecodeEnd_{0};
};

// The sum of width x height x bytes per pixel of every surface the image
// cache holds (each sheet once).
inline double CachedPictureBytes() {
  ImageResources* cache = ImageResources::_self;
  if (cache == nullptr) return 0;
  std::vector<SDL_Surface*> seen;
  double bytes = 0;
  for (const WString& key : cache->CachedKeys()) {
    Asset* asset = cache->GetAsset(key);
    auto* sheet = asset != nullptr ? static_cast<ImageResource*>(asset->data) : nullptr;
    SDL_Surface* s = sheet != nullptr ? sheet->GetSurface() : nullptr;
    if (s == nullptr || std::find(seen.begin(), seen.end(), s) != seen.end()) continue;
    seen.push_back(s);
    bytes += static_cast<double>(s->w) * s->h * s->format->BytesPerPixel;
  }
  return bytes;
}

// One game in this process, from OnInit to OnExit.
class Driver {
 public:
  explicit Driver(const std::string& folder) {
    UsePrivateHome();
    ticks::SetSource(&clock);
    File::SetProgramFolder(wstr::FromUtf8(folder));
    ConfigFile::TurnEncryption(true);
    Application::quit = false;
  }
  ~Driver() {
    if (game) {
      game->OnExit();
      game.reset();
    }
    Application::quit = false;
    ticks::SetSource(nullptr);
  }
  Driver(const Driver&) = delete;
  Driver& operator=(const Driver&) = delete;

  bool Start() {
    game = std::make_unique<BenchGame>();
    if (!game->OnInit(0, nullptr)) return false;
    script = static_cast<BenchScript*>(game->GetGameScript());
    manager = game->GetMainManager();
    return script != nullptr && manager != nullptr;
  }
  // One frame, the clock moved on by skip milliseconds first.
  void Frame(uint32_t skip) {
    if (skip > 0) clock.Skip(skip);
    game->DoIt();
  }
  // SDL's queued events handed to the game as the program's loop hands
  // them (only the last motion of a pass kept); false at a quit event.
  bool TakeEvents() {
    bool haveMotion = false;
    SDL_Event motion;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
      if (event.type == SDL_QUIT) return false;
      if (event.type == SDL_MOUSEMOTION) {
        motion = event;
        haveMotion = true;
      } else {
        game->OnEvent(&event);
      }
    }
    if (haveMotion) game->OnEvent(&motion);
    return true;
  }
  template <class Done>
  bool RunUntil(const Done& done, int maxFrames, uint32_t skip) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      Frame(skip);
    }
    return done();
  }

  // The menu is idle with PLAY visible, enabled and taking clicks.
  bool MenuInteractive() {
    if (script->GetState() != AppStateMenuIdle || !manager->MasterInput()) return false;
    if (manager->GetCast() == nullptr || manager->GetCast()->GetDialog() != nullptr) return false;
    CastMemberButton* play = script->GetMenuButton(1);
    return play != nullptr && play->IsVisible() && play->GetEnabled() && play->AllowClicks();
  }

  // A press and release in the middle of the member through the manager.
  void Click(AnimationManager* at, CastMember* member, uint32_t skip) {
    const int x = member->GetX() + member->GetW() / 2, y = member->GetY() + member->GetH() / 2;
    at->MouseMove(x, y);
    at->MouseDown(x, y, 1);
    Frame(skip);
    at->MouseUp(x, y, 1);
    Frame(skip);
  }

  // From the menu through PLAY, the intro's case pages (their continue
  // buttons clicked) to the level-1 map.
  bool MenuToMap() {
    if (!RunUntil([&] { return MenuInteractive(); }, 5000, 40)) return Fail("no menu");
    Click(manager, script->GetMenuButton(1), 40);
    if (!RunUntil([&] { return script->GetState() >= AppStateGameBegin; }, 1000, 40))
      return Fail("PLAY did not start the game");
    if (Thread* loading = script->GetGameLoadingThread()) loading->WaitFinished(60000);
    const bool map = RunUntil(
        [&] {
          auto* cutscene = dynamic_cast<CCutsceneScreen*>(script->GetScreen(ScreenCutscene));
          CastMemberButton* go = cutscene != nullptr ? cutscene->GetContinueButton() : nullptr;
          if (go != nullptr && cutscene->IsActive() && go->IsVisible() && go->AllowClicks())
            Click(cutscene->GetSecondaryAnim(), go, 40);
          CMDorsaScreen* shown = script->GetScreen(ScreenMap);
          return script->GetScreenType() == ScreenMap && shown != nullptr && shown->IsActive();
        },
        5000, 40);
    return map || Fail("no map");
  }

  // StartSearch, then frames (skip ms each) until the screen plays, for at
  // most 60 s of real time (the scenery decodes in real time).
  TimedSearchScreen* EnterSearch(const WString& location, int number, uint32_t skip) {
    script->StartSearch(location, number, false);
    TimedSearchScreen* screen = nullptr;
    auto playing = [&] {
      screen = dynamic_cast<TimedSearchScreen*>(script->GetCurrentSearchScreen());
      return screen != nullptr && screen->IsActive() && screen->Played() && screen->InPlay();
    };
    const Clock::time_point start = Clock::now();
    bool played = false;
    while (!(played = playing()) && Clock::now() - start < std::chrono::seconds(60)) Frame(skip);
    if (!played) {
      Fail("a search did not reach play");
      return nullptr;
    }
    return screen;
  }

  bool BackToMap(uint32_t skip) {
    script->ShowMap(false);
    return RunUntil(
        [&] {
          CMDorsaScreen* shown = script->GetScreen(ScreenMap);
          return script->GetScreenType() == ScreenMap && shown != nullptr && shown->IsActive();
        },
        5000, skip);
  }

  bool Fail(const char* what) {
    CastMemberButton* play = script ? script->GetMenuButton(1) : nullptr;
    std::fprintf(stderr,
                 "game driver: %s (script state %d, screen %d; input %d, dialog %d, PLAY %s%s%s)\n",
                 what, script ? script->GetState() : -1, script ? script->GetScreenType() : -1,
                 manager ? manager->MasterInput() : -1,
                 manager && manager->GetCast() ? manager->GetCast()->GetDialog() != nullptr : -1,
                 play == nullptr ? "missing" : play->IsVisible() ? "shown" : "hidden",
                 play && play->GetEnabled() ? ", enabled" : "",
                 play && play->AllowClicks() ? ", taking clicks" : "");
    if (manager && manager->GetCast() && manager->GetCast()->GetDialog())
      std::fprintf(stderr, "game driver: the dialog on show is %s\n",
                   wstr::ToUtf8(manager->GetCast()->GetDialog()->GetName()).c_str());
    return false;
  }

  SkipClock clock;
  std::unique_ptr<BenchGame> game;
  BenchScript* script = nullptr;
  AnimationManager* manager = nullptr;
};

}  // namespace benchgame

#endif  // BENCH_GAMEDRIVER_H
