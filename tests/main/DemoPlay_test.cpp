// The demo game in this process on the assembled game folder, played as a person plays it on the real clock: every click lands where its control is drawn (the scripted player's targets); the heads-up buttons of each screen, a resumed game's hint button, and the first level played through to a match-the-flyer game that is won flyer by flyer.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/cast/Cast.h"
#include "framework/cast/CastMemberButton.h"
#include "framework/cast/StateNames.h"
#include "framework/core/Application.h"
#include "framework/core/ConfigFile.h"
#include "framework/core/Debug.h"
#include "framework/core/File.h"
#include "framework/dialogs/CastMemberDialog.h"
#include "framework/dialogs/DialogItem.h"
#include "game/flow/LeftPanel.h"
#include "game/flow/TheGame.h"
#include "game/flow/TheScript.h"
#include "game/minigames/CCage.h"
#include "game/minigames/CFlyer.h"
#include "game/minigames/CMatchFlyerScreen.h"
#include "game/minigames/CUnshredFlyerScreen.h"
#include "game/minigames/MiniGameServices.h"
#include "game/play/PlayWorld.h"
#include "game/screens/CMDorsaScreen.h"
#include "game/state/CDQGameStateData.h"
#include "support/TestEnv.h"
#include "support/TestMouse.h"

namespace {

// A frame's pause: the game runs on the real clock, as the program does,
// at about the program's rate.
constexpr int kFrameMs = 5;
// A target is clicked again only after this many frames.
constexpr int kSameTargetFrames = 90;

// The game and what a person does with it: clicks on the scripted player's
// targets where they are drawn, typed keys, frames on the real clock.
class DemoPlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    File::ResetForTesting();
    // A fresh per-user folder for each test.
    File::SetAppNameForTesting(wstr::FromUtf8(std::string("DemoPlay_") + info->name()));
    File::SetProgramFolder(wstr::FromUtf8(FW_GAME_DIR));
    ConfigFile::TurnEncryption(true);
    Application::quit = false;
    game = std::make_unique<TheGame>();
  }
  void TearDown() override {
    if (game) {
      game->OnExit();
      game.reset();
    }
    Application::quit = false;
    File::ResetForTesting();
  }
  // A game object of its own after the last one has gone, with a fresh
  // per-user folder of that name.
  void NewGameObject(const std::string& name) {
    File::ResetForTesting();
    File::SetAppNameForTesting(wstr::FromUtf8(name));
    File::SetProgramFolder(wstr::FromUtf8(FW_GAME_DIR));
    ConfigFile::TurnEncryption(true);
    game = std::make_unique<TheGame>();
  }
  // A per-user file as the game keeps it, enciphered (the framework's
  // construction has set the folder).
  void WriteUserConfig(const std::string& name, const std::string& text) {
    const std::filesystem::path plain = TestHome() / ("plain-" + name);
    std::ofstream(plain) << text;
    ASSERT_TRUE(ConfigFile::Encrypt(wstr::FromUtf8(plain.string()), wstr::FromUtf8(name + "e")));
  }
  TheScript* Start() {
    EXPECT_TRUE(game->OnInit(0, nullptr));
    world = std::make_unique<GamePlayWorld>(game.get());
    return game->GetGameScript();
  }
  void Frame() {
    SDL_Delay(kFrameMs);
    game->DoIt();
    if (everyFrame) everyFrame();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  std::string State() { return world->State(); }
  bool In(const std::string& prefix) { return State().compare(0, prefix.size(), prefix) == 0; }
  // A move, a press and a release through the game's handlers, a frame
  // after each.
  void ClickAt(int x, int y) {
    testmouse::Mouse mouse(testmouse::AppCalls(game.get()), [this] { Frame(); });
    mouse.Click(x, y, testmouse::Clicking().MovingFirst(1));
  }
  void Key(SDLKey sym, unsigned short unicode) {
    game->OnKeyDown(sym, KMOD_NONE, unicode);
    Frame();
    game->OnKeyUp(sym, KMOD_NONE, unicode);
    Frame();
  }
  bool WaitFor(const std::string& prefix, int frames = 20000) {
    for (int i = 0; i < frames && !In(prefix); ++i) Frame();
    return In(prefix);
  }
  // Clicks the target once it is there.
  bool Click(const std::string& target, int frames = 20000) {
    int x = 0, y = 0;
    const void* id = nullptr;
    for (int i = 0; i < frames; ++i) {
      if (world->Locate(target, &x, &y, &id)) {
        ClickAt(x, y);
        return true;
      }
      Frame();
    }
    return false;
  }
  // Clicks the target whenever it is there until the state is reached;
  // `clicked` hears each click before it is made.
  bool ClickUntil(const std::string& prefix, const std::string& target,
                  const std::function<void(const void*)>& clicked = nullptr, int frames = 40000) {
    int x = 0, y = 0;
    const void* id = nullptr;
    const void* last = nullptr;
    int same = 0;
    for (int i = 0; i < frames; ++i) {
      if (In(prefix)) return true;
      // As the scripted player: the same target again only once its first
      // click has had time to take effect.
      if (world->Locate(target, &x, &y, &id) && (id != last || ++same >= kSameTargetFrames)) {
        last = id;
        same = 0;
        if (clicked) clicked(id);
        ClickAt(x, y);
        Frames(8);
      } else {
        Frame();
      }
    }
    return In(prefix);
  }
  // Clicks the target whenever it is there while the state lasts.
  bool ClickWhile(const std::string& prefix, const std::string& target, int frames = 20000) {
    int x = 0, y = 0;
    const void* id = nullptr;
    const void* last = nullptr;
    int same = 0;
    for (int i = 0; i < frames && In(prefix); ++i) {
      if (world->Locate(target, &x, &y, &id) && (id != last || ++same >= kSameTargetFrames)) {
        last = id;
        same = 0;
        ClickAt(x, y);
        Frames(8);
      } else {
        Frame();
      }
    }
    return !In(prefix);
  }
  // The new player Tester, chosen in the play-as dialog, then PLAY.
  void NewPlayerAndPlay() {
    ASSERT_TRUE(WaitFor("menu/entername")) << State();
    Frames(20);
    for (char c : std::string("Tester")) {
      const char lower = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
      Key(static_cast<SDLKey>(lower), static_cast<unsigned short>(c));
    }
    Key(SDLK_RETURN, 13);
    ASSERT_TRUE(WaitFor("menu/playas")) << State();
    ASSERT_TRUE(ClickWhile("menu/playas", "playas.ok")) << State();
    ASSERT_TRUE(WaitFor("menu"));
    Frames(20);
    ASSERT_TRUE(Click("menu.play")) << State();
  }
  // The left panel's buttons: "m" map, "j" journal, "h" hint when enabled, "-" not.
  std::string Hud(TheScript* script) {
    std::string s;
    for (int id : {103, 101, 102}) {
      CastMemberButton* found = nullptr;
      for (CastMemberImage* m : script->GetLeftPanel()->GetMembers()) {
        auto* button = dynamic_cast<CastMemberButton*>(m);
        if (button != nullptr && button->GetID() == id) found = button;
      }
      if (found == nullptr) return "no button " + std::to_string(id);
      s += found->GetEnabled() ? (id == 103 ? "m" : id == 101 ? "j" : "h") : "-";
    }
    return s;
  }
  CastMemberButton* HudButton(TheScript* script, int id) {
    for (CastMemberImage* m : script->GetLeftPanel()->GetMembers()) {
      auto* button = dynamic_cast<CastMemberButton*>(m);
      if (button != nullptr && button->GetID() == id) return button;
    }
    return nullptr;
  }

  std::function<void()> everyFrame;
  std::unique_ptr<TheGame> game;
  std::unique_ptr<GamePlayWorld> world;
};

// The first level played as a person plays it, both searches won in order,
// then its match-the-flyer game: the heads-up buttons follow each screen,
// MAP does nothing during the mini-game, and a person who picks the cage of
// the pet on the flyer drawn on top of the open pile matches every flyer:
// that flyer's pet always has a cage, and each card that leaves is the
// matched pet's.
TEST_F(DemoPlayTest, TheFirstLevelEndsInAMatchWonFlyerByFlyer) {
  TheScript* script = Start();
  NewPlayerAndPlay();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(ClickUntil("map/1", "case.continue")) << State();
  Frames(30);
  EXPECT_EQ("-j-", Hud(script)) << "the map: its journal button";
  ASSERT_TRUE(Click("map.next"));
  ASSERT_TRUE(WaitFor("search/1"));
  ASSERT_TRUE(ClickUntil("search/1/result", "search.item", [&](const void*) {
    if (Hud(script) != "m-h") ADD_FAILURE() << "a search in play: " << Hud(script);
  }));
  ASSERT_TRUE(In("search/1/result:1")) << State();
  ASSERT_TRUE(Click("dialog.1"));
  ASSERT_TRUE(WaitFor("map/1"));
  ASSERT_TRUE(Click("map.next"));
  ASSERT_TRUE(WaitFor("search/1"));
  ASSERT_TRUE(ClickUntil("search/1/result", "search.item"));
  ASSERT_TRUE(In("search/1/result:1")) << State();
  ASSERT_TRUE(Click("dialog.1"));

  ASSERT_TRUE(ClickUntil("match/1", "case.continue")) << State();
  ASSERT_TRUE(WaitFor("match/1/dialog")) << State();
  auto* match = dynamic_cast<CMatchFlyerScreen*>(script->GetScreen(ScreenMatchTheFlyer));
  ASSERT_NE(nullptr, match);
  EXPECT_EQ("---", Hud(script)) << "no heads-up button leads out of the mini-game";
  // A click on MAP where it is drawn leaves the player in the game.
  CastMemberButton* map = HudButton(script, 103);
  ASSERT_NE(nullptr, map);
  ClickAt(map->GetX() + map->GetW() / 2, map->GetY() + map->GetH() / 2);
  Frames(20);
  EXPECT_TRUE(In("match/1/dialog")) << State();
  ASSERT_TRUE(Click("dialog.1"));

  // The found pets first, then others of the catalogue; a cage for each.
  const CDQGameStateData* state = script->GetGameState();
  ASSERT_EQ(2, state->GetFoundPetCount());
  ASSERT_EQ(8u, match->GetFlyers().size());
  EXPECT_EQ(state->GetFoundPet(0), match->GetFlyers()[0]->GetPetId());
  EXPECT_EQ(state->GetFoundPet(1), match->GetFlyers()[1]->GetPetId());

  // The cards that leave the game: flyers still in the screen's cast but no
  // longer in the game's list.
  std::vector<WString> left;
  std::vector<const CastMember*> seen;
  everyFrame = [&] {
    Cast* cast = match->GetScreenCast();
    if (cast == nullptr) return;
    for (CastMember* member : cast->GetCastMembers()) {
      auto* flyer = dynamic_cast<CFlyer*>(member);
      if (flyer == nullptr) continue;
      const auto& listed = match->GetFlyers();
      if (std::find(listed.begin(), listed.end(), flyer) != listed.end()) continue;
      if (std::find(seen.begin(), seen.end(), flyer) != seen.end()) continue;
      seen.push_back(flyer);
      left.push_back(flyer->GetPetId());
    }
  };
  std::vector<WString> picked;
  ASSERT_TRUE(ClickUntil("match/1/result", "match.cage", [&](const void* cage) {
    picked.push_back(static_cast<const CCage*>(cage)->GetPetId());
  })) << State() << " after " << picked.size() << " picks";
  everyFrame = nullptr;
  EXPECT_TRUE(In("match/1/result:3")) << "won: " << State();
  EXPECT_EQ(8u, picked.size()) << "one pick a flyer, every one right";
  EXPECT_EQ(picked, left) << "each card that leaves is the matched pet's";
  std::vector<WString> sorted = picked;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted.end(), std::unique(sorted.begin(), sorted.end())) << "each pet matched once";
  EXPECT_TRUE(match->GetFlyers().empty());
}

// The match-the-flyer clock running out in the game (its heads-up timer
// sends the time-up): the game is lost and its result comes up; the time
// left is set to two seconds, which run out on the real clock.
TEST_F(DemoPlayTest, AMatchWhoseClockRunsOutIsLost) {
  WriteUserConfig("players.cfg", "[info]\nn=2\ncurplayer=Tester\n[players]\nTester=1\n");
  WriteUserConfig("Tester.cfg",
                  "[Main]\nDonations=100\nTime=600\nHints=2\nLevel=1\n"
                  "LevelState=3\n[FoundPets]\nCount=2\nPet0=biscuit\nPet1=whiskers\n"
                  "[SearchLocations]\nCount=0\n[Journal]\nCount=0\n");
  TheScript* script = Start();
  ASSERT_TRUE(WaitFor("menu")) << State();
  Frames(20);
  ASSERT_TRUE(Click("menu.play")) << State();
  ASSERT_TRUE(WaitFor("match/1/dialog")) << State();
  ASSERT_TRUE(Click("dialog.1"));
  auto* match = dynamic_cast<CMatchFlyerScreen*>(script->GetScreen(ScreenMatchTheFlyer));
  ASSERT_NE(nullptr, match);
  ASSERT_NE(nullptr, match->GetClock());
  ASSERT_TRUE(WaitFor("match/1", 200)) << State();
  Frames(20);
  ASSERT_FALSE(match->GetClock()->IsStopped()) << "the clock runs once the intro is gone";
  match->GetClock()->SetSeconds(2);
  const int flyers = static_cast<int>(match->GetFlyers().size());
  ASSERT_TRUE(WaitFor("match/1/result:4", 4000))
      << State() << ", screen state "
      << statenames::Name(kMatchFlyerScreenStateNames, match->GetState()) << ", clock "
      << match->GetClock()->GetRemaining() << " ms";
  // The result says how many flyers were left, what they cost (the $100
  // there were, when they cost more) and that no pet was matched; the
  // donations fall by that. Its text is laid out whole (no word alone on a
  // line, nothing out of the dialog).
  EXPECT_EQ(-CMatchFlyerScreen::kMissCost * flyers, match->GetDonationBox()->GetPending());
  const int fall = std::min(100, CMatchFlyerScreen::kMissCost * flyers);
  EXPECT_EQ(100 - fall, match->GetDonationBox()->GetDisplayedDonations());
  CastMemberDialog* result = match->GetResultDialog();
  ASSERT_NE(nullptr, result);
  std::string said;
  for (const auto& item : result->GetItems())
    if (item != nullptr && item->GetVisible()) said += wstr::ToUtf8(item->GetText()) + " ";
  for (const std::string& part :
       {"Flyers still to match: " + std::to_string(flyers) + ".", std::string("At $50 each,"),
        "fall by $" + std::to_string(fall) + ".", std::string("Matched pets who go home: 0.")})
    EXPECT_NE(std::string::npos, said.find(part)) << part << " in: " << said;
  Frames(60);
  EXPECT_EQ("", world->LayoutFaults());
}

// A game resumed from a saved game with no hints left: HINT stays off on
// the map and in the search, as the saved game says.
TEST_F(DemoPlayTest, AResumedGameWithoutHintsKeepsHintOff) {
  WriteUserConfig("players.cfg", "[info]\nn=2\ncurplayer=Tester\n[players]\nTester=1\n");
  WriteUserConfig("Tester.cfg",
                  "[Main]\nDonations=100\nTime=600\nHints=0\nLevel=1\nLevelState=1\n"
                  "[FoundPets]\nCount=0\n[SearchLocations]\nCount=2\nLoc0=Park,1\n"
                  "Loc1=Harbour,1\n[Journal]\nCount=0\n");
  TheScript* script = Start();
  ASSERT_TRUE(WaitFor("menu")) << State();
  Frames(20);
  ASSERT_TRUE(Click("menu.play")) << State();
  ASSERT_TRUE(WaitFor("map/1")) << State();
  Frames(30);
  EXPECT_EQ(0, script->GetGameState()->GetHints()->GetValue());
  EXPECT_EQ("-j-", Hud(script)) << "the map: no hint button";
  ASSERT_TRUE(Click("map.next"));
  int x = 0, y = 0;
  const void* id = nullptr;
  for (int i = 0; i < 20000 && !world->Locate("search.item", &x, &y, &id); ++i) Frame();
  ASSERT_TRUE(In("search/1")) << State();
  EXPECT_EQ("m--", Hud(script)) << "a search without hints left";
}

// The program closed while the unshred-the-flyer result is up (the screen
// in its state Won after a win, Lost after the clock ran out): the teardown
// deletes every member once (the sanitizers watch) and saves the game.
TEST_F(DemoPlayTest, ClosingOnAnUnshredResultTearsTheGameDown) {
  for (const bool won : {true, false}) {
    SCOPED_TRACE(won ? "won" : "lost");
    if (!game) NewGameObject(std::string("DemoPlay_unshred_") + (won ? "won" : "lost"));
    WriteUserConfig("players.cfg", "[info]\nn=2\ncurplayer=Tester\n[players]\nTester=1\n");
    WriteUserConfig("Tester.cfg",
                    "[Main]\nDonations=100\nTime=600\nHints=2\nLevel=2\n"
                    "LevelState=3\n[FoundPets]\nCount=1\nPet0=pepper\n"
                    "[SearchLocations]\nCount=0\n[Journal]\nCount=0\n");
    TheScript* script = Start();
    ASSERT_TRUE(WaitFor("menu")) << State();
    Frames(20);
    ASSERT_TRUE(Click("menu.play")) << State();
    ASSERT_TRUE(WaitFor("unshred/2/dialog")) << State();
    ASSERT_TRUE(Click("dialog.1"));
    CMDorsaScreen* unshred = script->GetScreen(ScreenUnshredTheFlyer);
    ASSERT_NE(nullptr, unshred);
    if (won) {
      ASSERT_TRUE(ClickUntil("unshred/2/result", "unshred.strip")) << State();
    } else {
      // Two seconds left on the clock, run out in real time.
      auto* screen = dynamic_cast<CUnshredFlyerScreen*>(unshred);
      ASSERT_NE(nullptr, screen);
      ASSERT_NE(nullptr, screen->GetClock());
      screen->GetClock()->SetSeconds(2);
      ASSERT_TRUE(WaitFor("unshred/2/result", 4000))
          << State() << ", screen state "
          << statenames::Name(kUnshredFlyerScreenStateNames, unshred->GetState()) << ", clock "
          << screen->GetClock()->GetRemaining() << " ms";
    }
    Frames(10);
    EXPECT_EQ(
        statenames::Name(kUnshredFlyerScreenStateNames, won ? UnshredStateWon : UnshredStateLost),
        statenames::Name(kUnshredFlyerScreenStateNames, unshred->GetState()));
    game->OnExit();
    game.reset();
    EXPECT_TRUE(std::filesystem::exists(File::GetAppDataFolderAsString() + "Tester.cfge"));
  }
}

// A saved level the story does not have: above its two levels or at the top
// of the int range, PLAY resumes on its last level's map with the file's
// found pets; below the game's end mark -1 it resumes on the first level's
// map with them, neither a new game nor the game's end. The damaged value
// is logged.
TEST_F(DemoPlayTest, ASavedLevelTheStoryLacksIsItsNearestLevel) {
  const struct {
    const char* level;
    const char* shown;
    int played;
    int pets;
  } cases[] = {{"9", "map/2", 2, 1}, {"2147483647", "map/2", 2, 1}, {"-5", "map/1", 1, 1}};
  for (const auto& c : cases) {
    const std::string level = c.level;
    SCOPED_TRACE("Level=" + level);
    if (!game) NewGameObject("DemoPlay_level_" + level);
    WriteUserConfig("players.cfg", "[info]\nn=2\ncurplayer=Tester\n[players]\nTester=1\n");
    WriteUserConfig("Tester.cfg", "[Main]\nDonations=100\nTime=600\nHints=2\nLevel=" + level +
                                      "\nLevelState=1\n[FoundPets]\nCount=1\nPet0=pepper\n"
                                      "[SearchLocations]\nCount=1\nLoc0=Park,1\n"
                                      "[Journal]\nCount=0\n");
    std::vector<std::string> errors;
    Debug::SetErrorSink([&errors](const std::string& line) { errors.push_back(line); });
    TheScript* script = Start();
    ASSERT_TRUE(WaitFor("menu")) << State();
    Frames(20);
    ASSERT_TRUE(Click("menu.play")) << State();
    // Out of the menu into the game, or back to the menu.
    bool left = false;
    for (int i = 0; i < 4000; ++i) {
      Frame();
      if (!In("menu")) left = true;
      if (In("case/") || In("map/") || In("search/") || (left && In("menu"))) break;
    }
    Frames(20);
    Debug::SetErrorSink(nullptr);
    EXPECT_TRUE(In(c.shown)) << c.shown << ", not " << State();
    ASSERT_NE(nullptr, script->GetGameState());
    EXPECT_EQ(c.played, script->GetGameState()->GetLevel());
    EXPECT_EQ(c.pets, script->GetGameState()->GetFoundPetCount());
    EXPECT_TRUE(std::any_of(errors.begin(), errors.end(), [&](const std::string& line) {
      return line.find("Level") != std::string::npos && line.find(level) != std::string::npos;
    })) << "no log line names the saved level";
    game->OnExit();
    game.reset();
  }
}

}  // namespace
