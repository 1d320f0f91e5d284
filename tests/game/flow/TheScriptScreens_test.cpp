// Tests of the game script with its own map and journal screens: the "demo_player" switch into a new game that reaches the map, the journal and back, a screen's pictures loaded at its entry and freed once no screen holds them, the next case page made while one is read and shown without the loading picture, the heads-up journal button following the map, a search left while its scenery loads, and a demo name that breaks the name rule.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "framework/appscript/ConfigFilePlayers.h"
#include "framework/cast/AnimationManager.h"
#include "framework/cast/Cast.h"
#include "framework/cast/CastMemberButton.h"
#include "framework/core/TickSource.h"
#include "framework/media/Image.h"
#include "framework/media/ImageResources.h"
#include "game/flow/TheGame.h"
#include "game/flow/TheScript.h"
#include "game/screens/CCutsceneScreen.h"
#include "game/screens/CJournalScreen.h"
#include "game/screens/CMapScreen.h"
#include "game/search/CSearchScreen.h"
#include "game/search/CSearchScreenLoadThread.h"
#include "game/search/CSearchScreenProp.h"
#include "game/search/SceneryLoadPool.h"
#include "game/state/CDQGameStateData.h"
#include "game/state/CPetsInfo.h"
#include "support/DecodeGate.h"
#include "support/GameFixture.h"
#include "support/RealWork.h"
#include "support/TestMouse.h"

namespace {

// The game whose scenery decodes give a small blue picture, each decode
// through the gate.
class GatedGame : public TheGame, public DecodeGate {
 protected:
  // No picture file is needed, since the surface is made here. The masks put alpha in the top byte
  // and blue in the lowest, so 0xFF0000FF fills it with opaque blue. A surface that could not be
  // made is returned as null.
  SDL_Surface* LoadJ2kSurface(const J2KImageName&, imagehooks::PictureFailure*) override {
    // The gate comes first, so a worker held there has begun its decode but has no surface yet.
    Pass();
    SDL_Surface* s = SDL_CreateRGBSurface(0, 20, 20, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000);
    if (s != nullptr) SDL_FillRect(s, nullptr, 0xFF0000FF);
    return s;
  }
};

// Runs a whole game on a tiny set of settings: one map page, one location, one level and one
// journal record. A test writes its own files, calls Start, and then drives the game with Frame or
// RunUntil. The large pictures have colours of their own (map page green, book brown, loading
// picture grey), so a single pixel of the frame tells which screen is drawn.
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
                     "journal_close=images/btn.png,4,1\n"
                     "[Pet_rex]\nrex_full=images/rex.png,3,1\n");
    WritePicture("images/rex.png", 60, 20, 10, 20, 30);
    WriteProgramFile("cfg/Pets.cfg", "[Pets]\nCount=1\n[Pet0]\nId=rex\nFullImage=rex_full\n");
    // The page picture is 640 by 560 and placed at 160,40, so the point 400,300 that the tests
    // read lies inside it, as it does inside the 800 by 600 book.
    WriteProgramFile("cfg/map.cfg",
                     "[Map]\nPagePos=160,40\n[ClueList]\nCluesText1=a\nCluesText2=b\n"
                     "CluesRemainingText=c\n[Pages]\nCount=1\n"
                     "[Page0]\nTabImg=tab\nMapImg=page\nLocations=1\n"
                     "[Page0_Loc0]\nImg=loc\nPos=300,300\nLocCount=1\nLoc0_Id=Park\nLoc0_Sets=1\n");
    // The place and number "Park,1" are those the tests pass to StartSearch and use in the search
    // cache's key.
    WriteProgramFile("cfg/storyline.cfg",
                     "[Main]\nLevelsCount=1\n[Level1]\nSearchLocations=1\nSearchLocation0=Park,1\n"
                     "JournalRecordsCount=1\nJournalRecord0=rec1\n");
    WriteProgramFile("cfg/journal.cfg", "[Records]\nrec1=Case|Text\n[Main]\nPrevBtnPos=10,550\n");
  }
  void TearDown() override {
    // Must come first: if a test stops early, workers may still be held at the closed gate, and
    // the game should not be shut down while they wait there.
    if (gated != nullptr) gated->Open();
    // The pool is shared by the whole program, so a limit set by one test would otherwise reach
    // the next.
    SceneryLoadPool::Shared().SetWorkerLimit(0);
    // There is no game when a test stopped before Start. Otherwise it exits and goes before the
    // base fixture clears up beneath it.
    if (game) {
      game->OnExit();
      game.reset();
    }
    GameFixture::TearDown();
  }
  // The settings must be written before this call, because OnInit starts the game from them. The
  // returned script belongs to the game and is not to be deleted.
  TheScript* Start(bool gatedDecodes = false) {
    if (gatedDecodes) {
      auto made = std::make_unique<GatedGame>();
      // A second, plain pointer to the same object, since game knows it only as TheGame and the
      // gate's methods would be out of reach. It owns nothing.
      gated = made.get();
      game = std::move(made);
    } else {
      game = std::make_unique<TheGame>();
    }
    // A check that does not return on failure, because the ASSERT forms cannot be used in a
    // function that returns a value.
    EXPECT_TRUE(game->OnInit(0, nullptr));
    return static_cast<TheScript*>(game->GetGameScript());
  }
  void Frame() {
    // Game time moves only here, 10 ms a frame, and before DoIt so that the frame sees the new
    // time. A fade of 250 ms therefore takes 25 frames, however long they really last.
    clock.Advance(10);
    game->DoIt();
  }
  // Frames until done() holds; false when it did not. The scenery decodes
  // on the pool's workers, so the wait is bounded by real time.
  bool RunUntil(const std::function<bool()>& done) {
    // Each step is a full Frame, so game time goes on by 10 ms for every check, while the limit on
    // the wait is in real time.
    return realwork::StepUntil(done, [&] { Frame(); });
  }
  // The search of the park: its settings and a scene of the given number of
  // scenery pictures, no items.
  void WriteSearchOfTheLevel(int pictures) {
    // The name given to searchscreen is also the folder under cfg/animations into which the files
    // below are written.
    WriteProgramFile("cfg/globals.cfg", "[globals]\ndemo=1\n[Defines]\nsearchscreen=Search\n");
    WriteProgramFile("cfg/searchscreen.cfg",
                     "[SearchScreen]\nTimeRestriction=0\nDonationsPerSecond=2\n[ClueList]\nfont=" +
                         TestFontPath() + "\nfontsize=12\nTextColor=10,20,30\nBasePos=600,100\n"
                         "LineSpacing=20\nClueLines=6\n");
    // For two pictures this lists p0.png at 0,0 and p1.png at 20,0, side by side as each decoded
    // picture is 20 wide. The picture files themselves are not written, so a number above 0 needs
    // the gated game. With 0 the scene is valid but has nothing to decode.
    std::string layout = "[elements]\nelements=" + std::to_string(pictures) + "\n";
    for (int i = 0; i < pictures; ++i) {
      layout += "[element_" + std::to_string(i) + "]\nimg=p" + std::to_string(i) + ".png\npos=" +
                std::to_string(20 * i) + ",0\n";
    }
    WriteProgramFile("cfg/animations/Search/Park/layout.cfg", layout);
    WriteProgramFile("cfg/animations/Search/Park/searches.cfg", "[searches]\nsearches=1\n");
    WriteProgramFile("cfg/animations/Search/Park/items.cfg", "");
    WriteProgramFile("cfg/animations/Search/Park/names.cfg", "[names]\n");
  }
  // All three conditions are needed: the script can already name a screen that is not yet active,
  // and a screen that has not been made, or has been dropped, is null.
  bool Active(TheScript* script, int type) {
    return script->GetScreenType() == type && script->GetScreen(type) != nullptr &&
           script->GetScreen(type)->IsActive();
  }

  std::unique_ptr<TheGame> game;
  GatedGame* gated = nullptr;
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
  // The cast picks out the map's MapLocations part, whose address may differ from that of the
  // screen as a whole.
  EXPECT_EQ(script->GetMapLocations(), static_cast<MapLocations*>(map));

  // The heads-up journal button follows the map.
  auto* button = new CastMemberButton(script->GetCast(), u"tab", 101, 0, 0, 5);
  script->ShowJournal(true);
  ASSERT_TRUE(RunUntil([&] { return Active(script, ScreenJournal); }));
  EXPECT_FALSE(button->GetEnabled()) << "disabled when the map is left";
  auto* journal = dynamic_cast<CJournalScreen*>(script->GetScreen(ScreenJournal));
  ASSERT_NE(nullptr, journal);
  // The journal is active before it has finished opening, so the test waits for the open state as
  // well before it uses the buttons.
  ASSERT_TRUE(RunUntil([&] { return journal->GetState() == JournalStateOpen; }));
  // The 10 is the x of PrevBtnPos in journal.cfg, which shows that the setting reached the button.
  EXPECT_EQ(10, journal->GetPrevButton()->GetX());

  journal->ButtonClicked(CJournalScreen::kCloseId, 0);
  ASSERT_TRUE(RunUntil([&] { return Active(script, ScreenMap); }));
  EXPECT_TRUE(button->GetEnabled()) << "enabled again with the map";
  EXPECT_EQ(ScreenJournal, script->GetPreviousScreenType());
  // The flag has to be set first, as leaving the cast is what then deletes the button. The pointer
  // must not be used after the next line.
  button->DeleteOnRemovedFromCast(true);
  button->SetCast(nullptr);
}

TEST_F(ScriptScreensTest, AScreensPicturesComeWithItsEntryAndGoOnceNoScreenHoldsThem) {
  WriteGame("demo_player=Demo\nmap_debugging=1\n");
  TheScript* script = Start();
  ASSERT_TRUE(RunUntil([&] { return Active(script, ScreenMap); }));
  // Looks without loading: a picture that is not in memory gives null and stays out, so the check
  // does not disturb what it measures.
  auto cached = [](const char16_t* key) { return ImageResources::_self->GetAsset(key) != nullptr; };
  EXPECT_TRUE(cached(u"page")) << "the map's pictures come with the game";
  EXPECT_FALSE(cached(u"journalscreen_bg")) << "the journal's wait for its first entry";
  EXPECT_FALSE(cached(u"rex_full")) << "a pet's picture waits until it is shown";
  // A pet's picture asked for (as a page that shows it does) is decoded
  // then; nothing holds it once it is no longer shown.
  EXPECT_EQ(u"rex_full", script->GetPetsInfo()->GetPetFullImageById(u"rex"));
  EXPECT_TRUE(cached(u"rex_full"));

  // The second round shows that pictures freed after the first visit are loaded again, and freed
  // again.
  for (int entry = 1; entry <= 2; ++entry) {
    SCOPED_TRACE("journal entry " + std::to_string(entry));
    script->ShowJournal(true);
    ASSERT_TRUE(RunUntil([&] {
      return Active(script, ScreenJournal) &&
             script->GetScreen(ScreenJournal)->GetState() == JournalStateOpen;
    }));
    EXPECT_TRUE(cached(u"journalscreen_bg"));
    EXPECT_GT(ImageResources::ReferenceCount(u"journalscreen_bg"), 0) << "held by its screen";
    EXPECT_FALSE(cached(u"rex_full")) << "released at the switch: nothing held it";
    // The book's colour is 120,90,40 and the map page's 0,200,0, so red and green are enough to
    // tell them apart.
    const Color book = game->GetMainManager()->GetPixel(400, 300);
    EXPECT_EQ(120, book.GetR()) << "the journal's page is drawn";
    EXPECT_EQ(90, book.GetG());

    auto* journal = dynamic_cast<CJournalScreen*>(script->GetScreen(ScreenJournal));
    ASSERT_NE(nullptr, journal);
    journal->ButtonClicked(CJournalScreen::kCloseId, 0);
    ASSERT_TRUE(RunUntil([&] { return Active(script, ScreenMap); }));
    // The map is active before the journal left behind has been dropped, so two more frames are
    // run before looking for its screen and pictures.
    Frame();
    Frame();
    EXPECT_EQ(nullptr, script->GetScreen(ScreenJournal)) << "made anew on its next entry";
    EXPECT_FALSE(cached(u"journalscreen_bg")) << "no screen holds the journal's pictures";
    EXPECT_TRUE(cached(u"page")) << "the map's stay";
    const Color page = game->GetMainManager()->GetPixel(400, 300);
    EXPECT_EQ(200, page.GetG()) << "the map page is drawn";
  }
}

// The game's intro page, then the first level's: the level's search and the
// next page's flyer are made while the intro page is read, and NEXT turns
// to the level's page within the button's fade time with no loading
// picture in any frame between them.
TEST_F(ScriptScreensTest, TheNextPageIsMadeWhileThePageIsReadAndFollowsWithoutTheLoadingPicture) {
  // Map debugging is left out here, unlike in the tests above, so the level needs a real search.
  // It has no scenery pictures, and the ordinary game will do.
  WriteGame("demo_player=Demo\n");
  WriteSearchOfTheLevel(0);
  WritePicture("images/case.png", 800, 600, 30, 60, 90);
  WritePicture("images/part.png", 20, 20, 200, 40, 40);
  WritePicture("images/kit.png", 60, 20, 40, 200, 40);
  // This replaces the whole images.cfg written by SetUp, so the map's and the loading picture's
  // entries must be repeated.
  std::string images =
      "[images]\nimg_loading_splash=images/loading.png\n"
      "[mapscreen]\ntabs_mask=images/tab.png,3,1\ntab=images/tab.png,3,1\n"
      "page=images/page.png,1,1,opaque\nloc=images/loc.png,4,1\n"
      "[Pet_rex]\nrex_full=images/rex.png,3,1\n[Pet_kit]\nkit_full=images/kit.png,3,1\n"
      "[cutscenescreen]\ncase_open_closed_background=images/case.png,1,1,opaque\n";
  for (const char* part : {"cs_prev_button", "cs_next_button", "missing_header", "found_header",
                           "found_footer", "tack01", "tack02", "tack03", "tack04"})
    images += std::string(part) + "=images/part.png,1,1,opaque\n";
  WriteProgramFile("cfg/images.cfg", images);
  WriteProgramFile("cfg/cutscenescreen.cfg", "[next_button]\npos=700,540\n");
  WriteProgramFile("cfg/Pets.cfg",
                   "[Pets]\nCount=2\n[Pet0]\nId=rex\nFullImage=rex_full\n"
                   "[Pet1]\nId=kit\nFullImage=kit_full\n");
  // The game's intro page shows rex and the level's page kit, so the flyer's picture tells which
  // of the two pages is up.
  WriteProgramFile("cfg/storyline.cfg",
                   "[Main]\nLevelsCount=1\nIntroCutscene=case_opened=rex\n"
                   "[Level1]\nSearchLocations=1\nSearchLocation0=Park,1\n"
                   "IntroCutscene=case_opened=kit\n");
  TheScript* script = Start();
  // Gives the cut-scene screen only when it is current, active, visible and has its button, and
  // null otherwise. It looks the screen up anew on each call, so callers in a loop must test the
  // result every time.
  auto page = [&]() -> CCutsceneScreen* {
    auto* cutscene = dynamic_cast<CCutsceneScreen*>(script->GetScreen(ScreenCutscene));
    return Active(script, ScreenCutscene) && cutscene != nullptr && cutscene->IsVisible() &&
                   cutscene->GetContinueButton() != nullptr
               ? cutscene
               : nullptr;
  };
  // The button can come up later than the page, and it can be clicked only once it is visible.
  ASSERT_TRUE(RunUntil([&] { return page() != nullptr && page()->GetContinueButton()->IsVisible(); }));
  CCutsceneScreen* cutscene = page();
  const SearchLocationKey park(u"Park", 1, false);
  // Counted before the lookup below, because at() throws when the key is absent.
  ASSERT_EQ(1u, script->GetSearchCache().count(park)) << "the level's search, made while read";
  // Kept for the last check: the same pointer after the page has turned means that the search was
  // not made a second time.
  CMDorsaScreen* search = script->GetSearchCache().at(park);
  EXPECT_NE(nullptr, ImageResources::_self->GetAsset(u"kit_full")) << "the next page's flyer";

  CastMemberButton* go = cutscene->GetContinueButton();
  AnimationManager* scene = cutscene->GetSecondaryAnim();
  // The mouse acts on the cut-scene's secondary animation manager, which holds the button, and any
  // frames it needs go through Frame.
  testmouse::Mouse mouse(testmouse::Calls(scene), [&] { Frame(); });
  // No frames are run after the click, so the loop below sees the very first one.
  mouse.Click(testmouse::Centre(*go), testmouse::Clicking().MovingFirst().ThenFrames(0));
  const uint32_t clicked = ticks::Now();
  bool turned = false;
  // At most 100 frames, or 1000 ms of game time: well past the allowed 280 ms, so a page that
  // never turns ends in the message below and not in an endless loop.
  for (int frame = 0; frame < 100 && !turned; ++frame) {
    clock.Advance(10);
    game->DoIt();
    EXPECT_FALSE(script->GetLoadingPicture()->IsVisible()) << "frame " << frame;
    EXPECT_TRUE(cutscene->IsVisible()) << "frame " << frame;
    // The loading picture is 90,90,90 while the case background has a red of 30, so a red of 90 in
    // the corner gives the loading picture away.
    const Color corner = game->GetMainManager()->GetPixel(5, 5);
    EXPECT_NE(90, corner.GetR()) << "frame " << frame << ": the loading picture is drawn";
    // Both pages lie on the case background: no frame shows anything else.
    const Color background = game->GetMainManager()->GetPixel(400, 590);
    EXPECT_EQ(30, background.GetR()) << "frame " << frame;
    EXPECT_EQ(60, background.GetG()) << "frame " << frame;
    // The same screen object may show both pages, so being up is not enough: the button must be
    // hidden again and the first flyer must have kit's picture.
    turned = page() != nullptr && !page()->GetContinueButton()->IsVisible() &&
             !page()->GetFlyerMembers().empty() &&
             page()->GetFlyerMembers().front()->GetImage()->GetImageResource() ==
                 ImageResources::Get(u"kit_full");
  }
  ASSERT_TRUE(turned) << "the level's page; cut-scene state "
                      << statenames::Name(kCutsceneStateNames, cutscene->GetState())
                      << ", script state "
                      << statenames::Name(kGameScriptStateNames, script->GetState()) << ", screen "
                      << script->GetScreenType() << ", level " << script->GetGameState()->GetLevel()
                      << ", flyers " << cutscene->GetFlyerMembers().size();
  // The 250 ms are the button's fade and the 30 ms allow three more frames of 10 ms.
  EXPECT_LE(ticks::Now() - clicked, 250u + 30u) << "the button's fade, then the page";
  EXPECT_EQ(search, script->GetSearchCache().at(park)) << "the search made while read is kept";
}

TEST_F(ScriptScreensTest, LeavingASearchWhileItsSceneryLoadsReachesTheMapAtOnceAndDecodesNoMore) {
  WriteGame("demo_player=Demo\nmap_debugging=1\n");
  // Far more than the two workers can take at once, so ten pictures are still queued when the
  // search is left.
  constexpr int kPictures = 12;
  WriteSearchOfTheLevel(kPictures);
  TheScript* script = Start(true);
  ASSERT_TRUE(RunUntil([&] { return Active(script, ScreenMap); }));
  // Ten minutes on the level clock, so that the search plays.
  ASSERT_NE(nullptr, script->GetGameState());
  script->GetGameState()->GetClock()->SetValue(600000);

  // Two workers, both held at their first picture.
  SceneryLoadPool::Shared().SetWorkerLimit(2);
  // Closed before the search starts; otherwise the workers could finish some pictures before being
  // held, and the counts below would vary.
  gated->Close();
  script->StartSearch(u"Park", 1, false);
  ASSERT_TRUE(RunUntil([&] {
    return script->GetScreenType() == ScreenSearch && script->GetCurrentSearchScreen() != nullptr &&
           script->GetCurrentSearchScreen()->IsActive();
  }));
  auto* search = dynamic_cast<CSearchScreen*>(script->GetCurrentSearchScreen());
  ASSERT_NE(nullptr, search);
  ASSERT_EQ(static_cast<size_t>(kPictures), search->GetProps().size());
  // Waiting for this state shows that the search has asked for its scenery and is held up by it.
  ASSERT_TRUE(RunUntil([&] { return search->GetState() == SearchStateWaitScenery; }));
  // The state says nothing about how far the workers are. Once both have begun, the numbers are
  // fixed: two under way and ten queued.
  ASSERT_TRUE(gated->WaitBegun(2));

  script->ShowMap(true);
  // The map is the screen at once, and shown in the next frame, while the
  // two pictures under way still decode.
  EXPECT_TRUE(Active(script, ScreenMap));
  EXPECT_FALSE(search->IsActive());
  Frame();
  const Color page = game->GetMainManager()->GetPixel(400, 300);
  EXPECT_EQ(0, page.GetR());
  EXPECT_EQ(200, page.GetG()) << "the map page is drawn";
  // Of the twelve, the two held at the gate still count as loading. The ten that no worker had
  // taken must have left both the props and the pool's queue.
  int underWay = 0;
  for (CSearchScreenProp* prop : search->GetProps()) underWay += prop->IsLoading() ? 1 : 0;
  EXPECT_EQ(2, underWay) << "the pictures not begun are cancelled";
  EXPECT_EQ(2u, search->GetPendingLoads().size());
  EXPECT_EQ(0, SceneryLoadPool::Shared().Queued());

  gated->Open();
  for (CSearchScreenProp* prop : search->GetProps()) {
    // Props whose load was cancelled may have none to wait for, so only those that still have one
    // are waited on.
    if (CSearchScreenLoadThread* load = prop->GetLoadThread()) {
      ASSERT_TRUE(load->WaitFinished(realwork::kLimitMs));
    }
  }
  // These frames give the search left behind every chance to take up its loading or start playing,
  // which it must not do.
  for (int i = 0; i < 20; ++i) Frame();
  EXPECT_EQ(2, gated->Begun()) << "nothing more decoded for the search that was left";
  EXPECT_TRUE(Active(script, ScreenMap));
  EXPECT_EQ(SearchStateWaitScenery, search->GetState()) << "no play behind the map";

  // Entering again loads the rest and plays.
  script->StartSearch(u"Park", 1, false);
  ASSERT_TRUE(RunUntil([&] { return search->IsActive() && search->GetState() == SearchStatePlay; }))
      << "state " << statenames::Name(kSearchScreenStateNames, search->GetState()) << ", "
      << search->GetPendingLoads().size() << " pending";
  for (CSearchScreenProp* prop : search->GetProps()) EXPECT_TRUE(prop->IsLoaded());
  // Two decodes before leaving and ten after make twelve. A higher count would mean that the first
  // two pictures were thrown away and decoded again.
  EXPECT_EQ(kPictures, gated->Begun());
}

TEST_F(ScriptScreensTest, ADemoPlayerNameThatBreaksTheNameRuleLeavesTheMenuWaiting) {
  // The name holds a path step, "../", which would lead out of a folder if it were used in a file
  // name.
  WriteGame("demo_player=../Demo\n");
  TheScript* script = Start();
  // The menu must be reached first. The 100 frames after it are 1000 ms of game time in which a
  // new game could still start by mistake.
  ASSERT_TRUE(RunUntil([&] { return script->GetState() == AppStateMenuIdle; }));
  for (int i = 0; i < 100; ++i) Frame();
  // This relies on the order of the state values: those that come before a game is started are the
  // smaller ones.
  EXPECT_LT(script->GetState(), AppStateStartGame);
  EXPECT_TRUE(script->GetPlayers()->ContainsPlayer(u"../Demo").empty());
  EXPECT_EQ(nullptr, script->GetGameState());
}

}  // namespace
