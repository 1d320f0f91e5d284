// Tests of the game script with its own map and journal screens: the "demo_player" switch into a new game that reaches the map, the journal and back, the heads-up journal button following the map, and a demo name that breaks the name rule.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "framework/appscript/ConfigFilePlayers.h"
#include "framework/cast/Cast.h"
#include "framework/cast/CastMemberButton.h"
#include "game/flow/TheGame.h"
#include "game/flow/TheScript.h"
#include "game/screens/CJournalScreen.h"
#include "game/screens/CMapScreen.h"
#include "game/state/CDQGameStateData.h"
#include "support/GameFixture.h"

namespace {

class ScriptScreensTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    WritePicture("images/loading.png", 40, 30, 90, 90, 90);
    WritePicture("images/page.png", 640, 560, 0, 200, 0);
    WritePicture("images/tab.png", 480, 40, 200, 200, 0);
    WritePicture("images/loc.png", 520, 40, 200, 0, 0);
    WritePicture("images/book.png", 800, 600, 120, 90, 40);
    WritePicture("images/btn.png", 400, 36, 255, 255, 255);
    WriteProgramFile("cfg/images.cfg",
                     "[images]\nimg_loading_splash=images/loading.png\n"
                     "[mapscreen]\ntabs_mask=images/tab.png,3,1\ntab=images/tab.png,3,1\n"
                     "page=images/page.png,1,1,opaque\nloc=images/loc.png,4,1\n"
                     "[journalscreen]\njournalscreen_bg=images/book.png,1,1,opaque\n"
                     "journal_prev=images/btn.png,4,1\njournal_next=images/btn.png,4,1\n"
                     "journal_close=images/btn.png,4,1\n");
    WriteProgramFile("cfg/map.cfg",
                     "[Map]\nPagePos=160,40\n[ClueList]\nCluesText1=a\nCluesText2=b\n"
                     "CluesRemainingText=c\n[Pages]\nCount=1\n"
                     "[Page0]\nTabImg=tab\nMapImg=page\nLocations=1\n"
                     "[Page0_Loc0]\nImg=loc\nPos=300,300\nLocCount=1\nLoc0_Id=Park\nLoc0_Sets=1\n");
    WriteProgramFile("cfg/storyline.cfg",
                     "[Main]\nLevelsCount=1\n[Level1]\nSearchLocations=1\nSearchLocation0=Park,1\n"
                     "JournalRecordsCount=1\nJournalRecord0=rec1\n");
    WriteProgramFile("cfg/journal.cfg", "[Records]\nrec1=Case|Text\n[Main]\nPrevBtnPos=10,550\n");
  }
  void TearDown() override {
    if (game) {
      game->OnExit();
      game.reset();
    }
    GameFixture::TearDown();
  }
  TheScript* Start() {
    game = std::make_unique<TheGame>();
    EXPECT_TRUE(game->OnInit(0, nullptr));
    return static_cast<TheScript*>(game->GetGameScript());
  }
  bool RunUntil(const std::function<bool()>& done, int frames = 3000) {
    for (int i = 0; i < frames; ++i) {
      if (done()) return true;
      clock.Advance(10);
      game->DoIt();
    }
    return done();
  }
  bool Active(TheScript* script, int type) {
    return script->GetScreenType() == type && script->GetScreen(type) != nullptr &&
           script->GetScreen(type)->IsActive();
  }

  std::unique_ptr<TheGame> game;
};

TEST_F(ScriptScreensTest, TheDemoPlayerStartsANewGameThatReachesTheMapAndTheJournal) {
  // Map debugging keeps the level open: there are no search screens here.
  WriteGame("demo_player=Demo\nmap_debugging=1\n");
  TheScript* script = Start();
  ASSERT_TRUE(RunUntil([&] { return Active(script, ScreenMap); }));
  EXPECT_EQ(u"Demo", script->GetPlayers()->currentPlayer) << "the player is made and chosen";
  auto* map = dynamic_cast<CMapScreen*>(script->GetScreen(ScreenMap));
  ASSERT_NE(nullptr, map);
  ASSERT_TRUE(map->IsBuilt());
  ASSERT_EQ(1u, map->GetButtons().size());
  EXPECT_TRUE(map->GetButtons()[0]->GetEnabled()) << "map debugging opens every search";
  EXPECT_EQ(script, map->GetScript());
  EXPECT_EQ(script->GetMapLocations(), static_cast<MapLocations*>(map));

  // The heads-up journal button follows the map.
  auto* button = new CastMemberButton(script->GetCast(), u"tab", 101, 0, 0, 5);
  script->ShowJournal(true);
  ASSERT_TRUE(RunUntil([&] { return Active(script, ScreenJournal); }));
  EXPECT_FALSE(button->GetEnabled()) << "disabled when the map is left";
  auto* journal = dynamic_cast<CJournalScreen*>(script->GetScreen(ScreenJournal));
  ASSERT_NE(nullptr, journal);
  ASSERT_TRUE(RunUntil([&] { return journal->GetState() == 2; }));
  EXPECT_EQ(10, journal->GetPrevButton()->GetX());

  journal->ButtonClicked(CJournalScreen::kCloseId, 0);
  ASSERT_TRUE(RunUntil([&] { return Active(script, ScreenMap); }));
  EXPECT_TRUE(button->GetEnabled()) << "enabled again with the map";
  EXPECT_EQ(ScreenJournal, script->GetPreviousScreenType());
  button->DeleteOnRemovedFromCast(true);
  button->SetCast(nullptr);
}

TEST_F(ScriptScreensTest, ADemoPlayerNameThatBreaksTheNameRuleLeavesTheMenuWaiting) {
  WriteGame("demo_player=../Demo\n");
  TheScript* script = Start();
  ASSERT_TRUE(RunUntil([&] { return script->GetState() == AppStateMenuIdle; }));
  for (int i = 0; i < 100; ++i) {
    clock.Advance(10);
    game->DoIt();
  }
  EXPECT_LT(script->GetState(), AppStateStartGame);
  EXPECT_TRUE(script->GetPlayers()->ContainsPlayer(u"../Demo").empty());
  EXPECT_EQ(nullptr, script->GetGameState());
}

}  // namespace
