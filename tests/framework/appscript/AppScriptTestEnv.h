// Shared set-up of the application script tests: a fake clock, a main animation manager on a software screen, fake application services, test loading threads and data files.
#ifndef TESTS_FRAMEWORK_APPSCRIPT_APPSCRIPTTESTENV_H
#define TESTS_FRAMEWORK_APPSCRIPT_APPSCRIPTTESTENV_H

#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/appscript/AppScriptFrameworkServices.h"
#include "framework/cast/AnimationManager.h"
#include "framework/cast/Cast.h"
#include "framework/cast/Script.h"
#include "framework/core/Application.h"
#include "framework/core/ConfigFileGame.h"
#include "framework/core/SDL_VideoWrapper.h"
#include "framework/core/Thread.h"
#include "framework/core/TickSource.h"
#include "framework/media/Audio.h"
#include "framework/media/Channel.h"
#include "framework/media/Music.h"
#include "framework/media/Sound.h"
#include "support/ConfigFixture.h"
#include "support/PngWriter.h"
#include "support/RealWork.h"
#include "support/TestFonts.h"
#include "support/TestMouse.h"

// A loading thread of the tests: it runs the application's load of its
// type, or, with fail set, ends at once with -1 without loading; with hold
// set it waits until the test lets it go (bounded). running counts the
// threads between their making and the end of their work.
class TestLoadingThread : public Thread {
 public:
  TestLoadingThread(AppScriptFrameworkServices* app, int type, bool fail,
                    std::atomic<bool>* hold, std::atomic<int>* running)
      : app_(app), type_(type), fail_(fail), hold_(hold), running_(running) {
    ++*running_;
    Start();
  }
  ~TestLoadingThread() override { WaitFinished(realwork::kLimitMs); }
  int GetLoadType() const { return type_; }

 protected:
  int OnExecute() override {
    const realwork::Deadline deadline;
    while (hold_ != nullptr && hold_->load() && !deadline.Passed()) SDL_Delay(1);
    int result = -1;
    if (!fail_)
      result = type_ == kLoadMenu ? app_->LoadMenuResources(true) : app_->LoadGameResources(true);
    --*running_;
    return result;
  }

 private:
  AppScriptFrameworkServices* app_;
  int type_;
  bool fail_;
  std::atomic<bool>* hold_;
  std::atomic<int>* running_;
};

// The application object as the script sees it: a real main manager on a
// software screen, the settings of the test's "game.cfg", and notes of what
// the script asked for.
class FakeAppFramework : public AppScriptFrameworkServices {
 public:
  static constexpr int kW = 160;
  static constexpr int kH = 120;

  FakeAppFramework()
      : game(std::make_unique<ConfigFileGame>(u"game.cfg")),
        manager(std::make_unique<AnimationManager>(this, SurfacePtr(NewScreen()), false, true)) {
    game->windowsdelay = 0;
  }
  static SDL_Surface* NewScreen() {
    return SDL_CreateRGBSurface(SDL_SWSURFACE, kW, kH, 32, 0xFF0000, 0xFF00, 0xFF, 0);
  }

  AnimationManager* GetMainManager() override { return manager.get(); }
  ConfigFileGame* GetGameConfig() override { return game.get(); }
  void SetScript(Script* s) override { script = s; }
  void ShowFPS(bool on) override { fps = on; }
  void SetHighDetail(bool on) override { highDetail = on; }
  int SetVolumeMusic(int v) override { musicVolume = v; return 0; }
  int SetVolumeSounds(int v) override { soundsVolume = v; return 0; }
  void SetDefaultFontName(const WString& name) override { defaultFont = name; }
  void CreateCursors(ConfigFileSplash*, Cast* cast) override { cursorCast = cast; }
  void ShowCursor() override { ++cursorShown; }
  bool AllowLoadingThread() override { return threads; }
  Thread* NewLoadingThread(int type) override {
    ++threadsMade[type == kLoadMenu ? 0 : 1];
    return new TestLoadingThread(this, type, type == kLoadMenu && failMenuThread, &holdThreads,
                                 &runningThreads);
  }
  int LoadMenuResources(bool threaded) override {
    ++menuLoads;
    Script* s = script;
    menuLoadSawScript = s != nullptr;
    return s ? s->LoadMenuResources(threaded) : 0;
  }
  int LoadGameResources(bool threaded) override {
    gameLoadThreaded.push_back(threaded);
    return 1;
  }
  bool MultiplayerGame() override { return false; }
  int GetCPUThreshold() override { return threshold; }

  std::unique_ptr<ConfigFileGame> game;
  std::unique_ptr<AnimationManager> manager;
  Script* script = nullptr;
  bool menuLoadSawScript = false;  // the script was there when the last menu load ran
  bool fps = false;
  bool highDetail = true;
  int musicVolume = -1;
  int soundsVolume = -1;
  WString defaultFont;
  Cast* cursorCast = nullptr;
  int cursorShown = 0;
  bool threads = false;
  bool failMenuThread = false;
  std::atomic<bool> holdThreads{false};
  std::atomic<int> runningThreads{0};  // loading threads whose work has not ended
  int threadsMade[2] = {0, 0};
  std::atomic<int> menuLoads{0};
  std::vector<bool> gameLoadThreaded;
  int threshold = 800;
};

// The fake application on a screen of its own size (kW x kH).
class ScreenApp : public FakeAppFramework {
 public:
  int GetAppWidth() override { return kW; }
  int GetAppHeight() override { return kH; }
};

// A program folder with the script's files, SDL video and audio on their
// dummy drivers, the fake clock and the fake application.
class AppScriptTest : public ConfigFixture {
 protected:
  void SetUp() override {
    ConfigFixture::SetUp();
    // Plain files: a test may write a file again, and a per-user enciphered
    // twin made from the first version would hide the second.
    ConfigFile::TurnEncryption(false);
    ASSERT_EQ(0, SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO)) << SDL_GetError();
    ASSERT_EQ(0, TTF_Init());
    Fr::Rectangle::SetScreenWH(FakeAppFramework::kW, FakeAppFramework::kH);
    audio = Audio::Open(1024);
    if (audio) Channel::Allocate(8);
    Application::quit = false;
    Application::quitCode = 0;
  }
  void TearDown() override {
    FrameworkServices::SetApp(nullptr);
    app.reset();
    Channel::StopAll();
    Music::Stop();
    Channel::Allocate(0);
    Channel::DeleteGlobals();
    Sound::ResetForTesting();
    Music::SetMusicOnForTesting();
    Audio::Close();
    TTF_Quit();
    SDL_VideoWrapper::SDL_Quit();
    Application::quit = false;
    ConfigFixture::TearDown();
  }

  // The application, made after the test wrote its "game.cfg".
  FakeAppFramework& App() {
    if (!app) {
      app = std::make_unique<FakeAppFramework>();
      FrameworkServices::SetApp(app.get());
    }
    return *app;
  }

  // One frame of the main manager, ms after the last one.
  void Frame(uint32_t ms = 10) {
    clock.Advance(ms);
    App().manager->DoIt();
    App().manager->Render();
  }
  // Frames of 10 ms until done() holds; true when it held. Fake time counts
  // towards limitMs only in the frames in which no loading thread works: the
  // script's own course is on the fake clock, a load on a thread is bounded
  // by real time (realwork::kLimit). While one works, each frame leaves it a
  // millisecond, as the frames of a real game would.
  bool RunUntil(const std::function<bool()>& done, uint32_t limitMs = 60000) {
    const realwork::Deadline deadline;
    uint32_t counted = 0;
    while (!done()) {
      if (deadline.Passed()) return done();
      if (App().runningThreads > 0) {
        SDL_Delay(1);
      } else if (counted > limitMs) {
        return done();
      } else {
        counted += 10;
      }
      Frame(10);
    }
    return true;
  }
  uint32_t Now() { return clock.clock().Now(); }

  // The mouse on the main manager, a frame a step.
  testmouse::Mouse ManagerMouse() {
    return testmouse::Mouse(testmouse::Calls(App().manager.get()), [this] { Frame(); });
  }
  // A move and a press at the point, a frame, the release, a frame.
  void Click(int x, int y) { ManagerMouse().Click(x, y, testmouse::Clicking().MovingFirst()); }
  void Click(testmouse::Point p) { Click(p.x, p.y); }
  // A click at the centre of the member's frame.
  template <class Member>
  void ClickMember(Member* member) {
    ASSERT_NE(nullptr, member);
    Click(testmouse::Centre(*member));
  }
  // A click at the centre of where the item is drawn, once its dialog takes
  // presses (an attach ignores presses for 350 ms).
  template <class Item>
  void ClickItem(Item* item) {
    ASSERT_NE(nullptr, item);
    for (int i = 0; i < 40; ++i) Frame();
    Click(testmouse::ItemCentre(item));
  }
  // Hands the dialog (the cast's) to its cast, which deletes it at the end
  // of the frame, and forgets it; nothing for none.
  template <class Dialog>
  void ReleaseDialog(Dialog*& dialog) {
    if (dialog == nullptr) return;
    dialog->Release();
    Frame();
    dialog = nullptr;
  }
  // The mouse on a dialog (not owned), as its cast hands presses and
  // releases to the dialog under the pointer; a frame a step.
  template <class Dialog>
  testmouse::Mouse DialogMouse(Dialog* dialog) {
    return testmouse::Mouse(testmouse::Calls(dialog), [this] { Frame(); });
  }

  void WriteGame(const std::string& extra) {
    WriteProgramFile("game.cfg", "[game]\nfullscreen=0\ncheckcpu=0\nwindowsdelay=0\n" + extra);
  }
  void WriteSplash(const std::string& extra) {
    WriteProgramFile("cfg/splash.cfg",
                     "[background]\nimg=images/bg.png\nfadetime=100\ndefaultfont=" +
                         TestFontPath() + "\n" + extra);
  }
  // A one-colour PNG in the program folder.
  void WritePicture(const std::string& rel, int w, int h, uint8_t r, uint8_t g, uint8_t b,
                    uint8_t a = 255) {
    std::vector<uint8_t> rgba;
    for (int i = 0; i < w * h; ++i) rgba.insert(rgba.end(), {r, g, b, a});
    std::filesystem::create_directories((program_ / rel).parent_path());
    ASSERT_TRUE(testpng::Write((program_ / rel).string(), w, h, rgba, true));
  }
  // A strip of four w x h looks of one colour, each inside a one-pixel
  // border of the key colour (its top-left pixel), as button strips are.
  void WriteStrip(const std::string& rel, int w, int h, uint8_t r, uint8_t g, uint8_t b) {
    std::vector<uint8_t> rgba;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < 4 * w; ++x) {
        const bool border = x % w == 0 || x % w == w - 1 || y == 0 || y == h - 1;
        if (border) {
          rgba.insert(rgba.end(), {254, 0, 254, 255});
        } else {
          rgba.insert(rgba.end(), {r, g, b, 255});
        }
      }
    }
    std::filesystem::create_directories((program_ / rel).parent_path());
    ASSERT_TRUE(testpng::Write((program_ / rel).string(), 4 * w, h, rgba, true));
  }
  // "players.cfg": the current player and the names, numbered from 1.
  void WritePlayers(const std::string& current, const std::vector<std::string>& names) {
    std::string text = "[info]\nn=" + std::to_string(names.size() + 1) + "\ncurplayer=" + current +
                       "\n[players]\n";
    for (size_t i = 0; i < names.size(); ++i) text += names[i] + "=" + std::to_string(i + 1) + "\n";
    WriteProgramFile("players.cfg", text);
  }
  Color Pixel(int x, int y) { return App().manager->GetPixel(x, y); }

  ScopedFakeTicks clock;
  std::unique_ptr<FakeAppFramework> app;
  bool audio = false;
};

// Notes every state whose work runs, in order.
template <class Base>
class Recorded : public Base {
 public:
  using Base::Base;
  void DoState(int state) override {
    states.push_back(state);
    times.push_back(ticks::Now());
    Base::DoState(state);
  }
  // The time the state's work last ran (0 when it never ran).
  uint32_t TimeOf(int state) const {
    for (size_t i = states.size(); i-- > 0;)
      if (states[i] == state) return times[i];
    return 0;
  }
  bool Reached(int state) const {
    for (int s : states)
      if (s == state) return true;
    return false;
  }
  std::vector<int> states;
  std::vector<uint32_t> times;
};

inline std::string Rgb(const Color& c) {
  return std::to_string(c.GetR()) + "," + std::to_string(c.GetG()) + "," + std::to_string(c.GetB());
}

#endif  // TESTS_FRAMEWORK_APPSCRIPT_APPSCRIPTTESTENV_H
