// Shared set-up of the search screen tests: an application object, a script owner with its cast, the search configuration, location data files and pictures, and frames on the fake clock.
#ifndef TESTS_GAME_SEARCH_SEARCHSCREENTESTSCENE_H
#define TESTS_GAME_SEARCH_SEARCHSCREENTESTSCENE_H

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/app/Framework.h"
#include "framework/cast/AnimationManager.h"
#include "framework/cast/Cast.h"
#include "framework/media/ImageLoadHooks.h"
#include "framework/media/ImageResources.h"
#include "game/flow/J2KImageLoader.h"
#include "game/screens/GameScreenServices.h"
#include "game/search/CMClueText.h"
#include "game/search/CSearchScreen.h"
#include "game/search/CSearchScreenItem.h"
#include "game/search/CSearchScreenProp.h"
#include "game/search/CSearchScreenLoadThread.h"
#include "game/search/SceneryLoadPool.h"
#include "support/DecodeGate.h"
#include "support/GameFixture.h"
#include "support/J2kWriter.h"
#include "support/RealWork.h"
#include "support/ScreenOwner.h"

// The game script as a search screen sees it.
class SearchOwner : public ScreenOwner {
 public:
  using ScreenOwner::ScreenOwner;
  bool ClueDebugging() override { return clueDebugging; }
  WString GetForcedSearchLocation() override { return forcedLocation; }
  int GetForcedSearchNumber() override { return forcedNumber; }
  bool clueDebugging = false;
  WString forcedLocation;
  int forcedNumber = 1;
};

// A search screen that writes down the states it runs.
class RecordingSearchScreen : public CSearchScreen {
 public:
  using CSearchScreen::CSearchScreen;
  void DoState(int n) override {
    states.push_back(n);
    CSearchScreen::DoState(n);
  }
  // The names of the first `count` states run (all by default), joined by " ".
  std::string Trace(size_t count = std::string::npos) const {
    std::string s;
    for (size_t i = 0; i < states.size() && i < count; ++i)
      s += (s.empty() ? "" : " ") + statenames::Name(kSearchScreenStateNames, states[i]);
    return s;
  }
  std::vector<int> states;
};

// A built screen torn down as the game script does it: deactivated, its
// objects destroyed and deleted, with a frame after each step so that no
// cast remembers it. Nothing without a screen.
template <class Screen, class Frame>
void TearDownSearchScreen(std::unique_ptr<Screen>& screen, Frame frame) {
  if (!screen) return;
  screen->SetActive(false);
  frame();
  screen->DestroyObjects();
  frame();
  screen.reset();
  frame();
}

// The game's "j2k://" pictures, as the game's application object loads them,
// each decode through the gate.
class J2kUriLoader : public ImageURILoader, public DecodeGate {
 public:
  SDL_Surface* LoadURIAsSDLSurface(const WString& name) override {
    const J2KImageName parts = SplitJ2KImageName(name);
    if (!parts.scheme) return nullptr;
    Pass();
    return LoadJ2KAsSDLSurface(parts);
  }
};

class SearchScreenTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    WriteProgramFile("cfg/globals.cfg", "[globals]\ndemo=1\n[Defines]\nsearchscreen=Search\n");
    WritePicture("images/unloaded.png", 4, 4, 90, 90, 90);
    WriteProgramFile("cfg/images.cfg", "[images]\nunloaded_visual=images/unloaded.png\n"
                                       "[Garden]\ngarden_key=images/unloaded.png\n"
                                       "[GardenPics]\npics_key=images/unloaded.png\n");
    WriteSearchConfig("");
    fw = std::make_unique<Framework>();
    ASSERT_TRUE(fw->OnInit(0, nullptr));
    owner = std::make_unique<SearchOwner>(fw.get());
    imagehooks::SetURILoader(&j2k);
  }
  void TearDown() override {
    // No decode is left held, and the pool is as the next test expects it.
    j2k.Open();
    SceneryLoadPool::Shared().Hold(false);
    SceneryLoadPool::Shared().SetWorkerLimit(0);
    DropScreen();
    CMClueText::ForgetClueTextAnimations();
    CSearchScreenItem::ForgetClickAndGoAway();
    owner.reset();
    imagehooks::SetURILoader(nullptr);
    fw->OnExit();
    fw.reset();
    GameFixture::TearDown();
  }

  // "cfg/searchscreen.cfg" with the clue list keys and extra lines.
  void WriteSearchConfig(const std::string& extra) {
    WriteProgramFile("cfg/searchscreen.cfg",
                     "[SearchScreen]\nTimeRestriction=0\nDonationsPerSecond=2\n"
                     "[ClueList]\nfont=" + TestFontPath() + "\nfontsize=12\nTextColor=10,20,30\n"
                     "BasePos=600,100\nLineSpacing=20\nClueLines=6\nMoveUpInitialDelay=100\n"
                     "MoveUpDeltaDelay=50\nMoveUpTime=200\n" + extra);
  }
  // A data file of the location's script folder.
  void WriteLocation(const std::string& location, const std::string& file,
                     const std::string& text) {
    WriteProgramFile("cfg/animations/Search/" + location + "/" + file, text);
  }
  // A one-colour JPEG 2000 picture (JP2, red, green, blue and alpha).
  void WriteJp2(const std::string& rel, int w, int h, int r, int g, int b, int a = 255) {
    testj2k::Picture pic;
    pic.width = w;
    pic.height = h;
    pic.comps.resize(4);
    pic.comps[3].alpha = true;
    const int v[4] = {r, g, b, a};
    pic.Fill([&](int c, int, int) { return v[c]; });
    const std::vector<uint8_t> bytes = testj2k::Encode(pic, true);
    ASSERT_FALSE(bytes.empty());
    WriteProgramFile(rel, std::string(bytes.begin(), bytes.end()));
  }
  // A new screen (owned by the test) on the location and search, built.
  RecordingSearchScreen* Build(const std::string& location, int number, bool replay = false) {
    NewScreen();
    screen->SetLocation(wstr::FromUtf8(location), number, replay);
    screen->LoadImageGroup();
    screen->LoadSearch(wstr::FromUtf8(location), number, replay);
    return screen.get();
  }
  // A new screen out of every cast (the previous one deleted first).
  RecordingSearchScreen* NewScreen() {
    DropScreen();
    screen = std::make_unique<RecordingSearchScreen>(owner.get());
    screen->SetCast(nullptr);
    // The script's cast forgets the screen it was made in.
    Frames(1);
    return screen.get();
  }
  // Deactivated and deleted as the game script does, with a frame on each
  // side so that no cast remembers it.
  void DropScreen() {
    if (!screen) return;
    screen->SetActive(false);
    Frames(1);
    screen.reset();
    Frames(1);
  }
  void Frames(int n, uint32_t step = 10) {
    for (int i = 0; i < n; ++i) {
      clock.Advance(step);
      fw->DoIt();
    }
  }
  // Waits (bounded) for every running worker to finish its picture.
  void WaitForWorkers() {
    for (CSearchScreenProp* prop : screen->GetProps()) {
      if (CSearchScreenLoadThread* t = prop->GetLoadThread()) {
        ASSERT_TRUE(t->WaitFinished(realwork::kLimitMs));
      }
    }
  }
  // The scene ids of the items, in order, joined by " ".
  std::string ItemIds() {
    std::string s;
    for (CSearchScreenItem* item : screen->GetItems())
      s += (s.empty() ? "" : " ") + wstr::ToUtf8(item->GetSceneId());
    return s;
  }
  Cast* ScriptCast() { return owner->GetCast(); }

  std::unique_ptr<Framework> fw;
  std::unique_ptr<SearchOwner> owner;
  std::unique_ptr<RecordingSearchScreen> screen;
  J2kUriLoader j2k;
};

#endif  // TESTS_GAME_SEARCH_SEARCHSCREENTESTSCENE_H
