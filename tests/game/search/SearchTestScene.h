// Shared set-up of the scene-object tests: a fake search screen with its two casts, pictures in the image cache, a frame-stepping clock and a listening member.
#ifndef TESTS_GAME_SEARCH_SEARCHTESTSCENE_H
#define TESTS_GAME_SEARCH_SEARCHTESTSCENE_H

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/app/Framework.h"
#include "framework/cast/Cast.h"
#include "framework/cast/CastDoubles.h"
#include "framework/core/SDL_VideoWrapper.h"
#include "framework/core/TickSource.h"
#include "framework/media/CueListener.h"
#include "game/search/CSearchCastMemberBase.h"
#include "game/search/CSearchScreenItem.h"
#include "game/search/SearchScreenServices.h"
#include "support/ConfigFixture.h"
#include "support/PngWriter.h"
#include "support/TestMouse.h"

// A search screen reduced to what scene objects ask of it; it records the
// requests and the cues it is told.
class FakeSearchScreen : public SearchScreenServices, public CueListener {
 public:
  Cast* GetScreenCast() override { return screenCast; }
  Cast* GetScreenHostCast() override { return hostCast; }
  int GetScreenState() override { return state; }
  void ChangeScreenState(int s) override {
    state = s;
    log.push_back("screen " + statenames::Name(kSearchScreenStateNames, s));
  }
  int GetRemovedCount() override { return removed; }
  void ResetPenalizer() override { ++penalizerResets; }
  CueListener* GetScreenCueListener() override { return this; }
  void RegisterPriority(const WString& id, int priority) override { priorities[id] = priority; }
  void AddAboveRelation(CSearchCastMemberBase* m, const WString& id) override {
    log.push_back(wstr::ToUtf8(m->GetSceneId()) + " above " + wstr::ToUtf8(id));
  }
  void AddBelowRelation(CSearchCastMemberBase* m, const WString& id) override {
    log.push_back(wstr::ToUtf8(m->GetSceneId()) + " below " + wstr::ToUtf8(id));
  }
  void ApplyZOrder() override { log.push_back("apply"); }
  void Cue(CastMember* member, int type, int data) override {
    log.push_back("cue " + std::to_string(type) + " " + std::to_string(data) + " from " +
                  wstr::ToUtf8(member ? member->GetName() : WString(u"nobody")));
  }

  Cast* screenCast = nullptr;
  Cast* hostCast = nullptr;
  int state = SearchStatePlay;
  int removed = 0;
  int penalizerResets = 0;
  std::map<WString, int> priorities;
  std::vector<std::string> log;
};

// A member of the screen's cast that writes down every text it hears.
class Listener : public CastMember {
 public:
  explicit Listener(Cast* cast) : CastMember(cast, 0, 0, 30000) {}
  void OnBroadcast(CastMember* sender, const WString& text, const BroadcastArgs&) override {
    heard.push_back(wstr::ToUtf8(text));
    senders.push_back(sender);
  }
  std::vector<std::string> heard;
  std::vector<CastMember*> senders;
};

class SearchSceneTest : public ConfigFixture {
 protected:
  void SetUp() override {
    ConfigFixture::SetUp();
    ticks::SetSource(&clock);
    ASSERT_EQ(0, SDL_Init(SDL_INIT_VIDEO));
    Fr::Rectangle::SetScreenWH(800, 600);
    // "item": 20 x 20, its left 5 columns transparent. "sparkle": 4 frames.
    WritePicture("images/item.png", 20, 20, [](int x, int) { return x < 5 ? 0 : 255; });
    WritePicture("images/sparkle.png", 32, 8, [](int, int) { return 255; });
    WriteProgramFile("cfg/images.cfg",
                     "[images]\nitem=images/item.png,1,1,perpixel\n"
                     "found_sparkle=images/sparkle.png,4,1,perpixel\n");
    WriteProgramFile("cfg/globals.cfg", "[globals]\ndemo=1\n[Defines]\nsearchscreen=Search\n");
    ConfigFile::LoadGlobals();
    WriteProgramFile("cfg/animations/Search/ClickAndGoAway.cfg",
                     "[State0]\nFadeTo=0\nFadeToTime=300\nFadeToCue=1\n[State1]\nDone=1\n");
    app.reset(new Framework());
    screenManager.curTime = hostManager.curTime = now;
    screenCast.reset(new Cast(&screenManager, nullptr));
    hostCast.reset(new Cast(&hostManager, nullptr));
    screen.screenCast = screenCast.get();
    screen.hostCast = hostCast.get();
    listener = new Listener(screenCast.get());
  }
  void TearDown() override {
    screenCast.reset();
    hostCast.reset();
    files.clear();
    CSearchScreenItem::ForgetClickAndGoAway();
    app.reset();
    SDL_VideoWrapper::SDL_Quit();
    ticks::SetSource(nullptr);
    ConfigFixture::TearDown();
  }

  template <typename Alpha>
  void WritePicture(const std::string& rel, int w, int h, Alpha alpha) {
    std::vector<uint8_t> rgba;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        rgba.insert(rgba.end(), {200, 120, 40, static_cast<uint8_t>(alpha(x, y))});
      }
    std::filesystem::create_directories((program_ / rel).parent_path());
    ASSERT_TRUE(testpng::Write((program_ / rel).string(), w, h, rgba, true));
  }

  // A configuration file of the program folder (owned by the test).
  ConfigFile* Items(const std::string& text) {
    WriteProgramFile("cfg/items" + std::to_string(files.size()) + ".cfg", text);
    files.emplace_back(new ConfigFile(
        wstr::FromUtf8("cfg/items" + std::to_string(files.size()) + ".cfg")));
    return files.back().get();
  }

  // Frames of both casts up to ms from now, step ms apart.
  void Run(uint32_t ms, uint32_t step = 10) {
    for (uint32_t t = 0; t < ms; t += step) {
      now += step;
      clock.Advance(step);
      screenManager.curTime = hostManager.curTime = now;
      screenCast->Animate(now, false, 0);
      hostCast->Animate(now, false, 0);
      screenCast->EndAnimationCycle();
      hostCast->EndAnimationCycle();
    }
  }
  // A press and a quick release (50 ms of the clock, no frame) at (x, y)
  // in the screen's cast.
  void Click(int x, int y) {
    testmouse::Mouse mouse(testmouse::Calls(screenCast.get()), [this] { clock.Advance(50); });
    mouse.Click(x, y, testmouse::Clicking().ThenFrames(0));
  }
  // The texts the listener heard since the last call, joined by " | ".
  std::string Heard() {
    std::string s;
    for (const std::string& t : listener->heard) s += (s.empty() ? "" : " | ") + t;
    listener->heard.clear();
    listener->senders.clear();
    return s;
  }
  std::string Log() {
    std::string s;
    for (const std::string& t : screen.log) s += (s.empty() ? "" : " | ") + t;
    screen.log.clear();
    return s;
  }

  FakeTickSource clock{1000};
  uint32_t now = 1000;
  std::unique_ptr<Framework> app;
  FakeCastManager screenManager;
  FakeCastManager hostManager;
  std::unique_ptr<Cast> screenCast;
  std::unique_ptr<Cast> hostCast;
  FakeSearchScreen screen;
  Listener* listener = nullptr;
  std::vector<std::unique_ptr<ConfigFile>> files;
};

#endif  // TESTS_GAME_SEARCH_SEARCHTESTSCENE_H
