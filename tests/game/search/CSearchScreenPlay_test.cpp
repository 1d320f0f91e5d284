// Tests of the search screen in play: entry to play, collections and the win, the loss, the win's arithmetic, re-entry, the developer setting, the hints and their sparkles, the wrong-click rules on real clicks, and the clue debugging click.
#include <cmath>

#include "framework/cast/CastMemberText.h"
#include "framework/core/ConfigFileGame.h"
#include "game/screens/CCommonDonationBox.h"
#include "game/screens/CGameHintsAgent.h"
#include "game/screens/GameTimers.h"
#include "game/search/CMClueText.h"
#include "game/search/CPenalizer.h"
#include "game/search/CSearchConfigFile.h"
#include "game/search/SearchScreenTestScene.h"
#include "game/search/SearchScriptServices.h"
#include "game/state/CDQGameStateData.h"
#include "game/state/DeveloperSettings.h"
#include "game/state/GameScriptState.h"
#include "support/TestMouse.h"

namespace {

// The script with a game state and heads-up buttons.
class PlayOwner : public SearchOwner, public SearchScriptServices {
 public:
  using SearchOwner::SearchOwner;
  CDQGameStateData* GetGameState() override { return state.get(); }
  int GetScreenType() override { return ScreenSearch; }
  bool HasHudButton(int) override { return true; }
  void EnableHudButton(int id, bool on) override { enabled[id] = on; }
  void AddFoundPet(const WString& id) override { shownPets.push_back(wstr::ToUtf8(id)); }
  void HudButtonClicked(int id, int) override { passedOn.push_back(id); }
  void ChangeScriptState(int state, int) override { scriptState = state; }
  void RunDebugSearchOrder() override { ++debugRuns; }
  std::unique_ptr<CDQGameStateData> state;
  int debugRuns = 0;
  std::map<int, bool> enabled;
  std::vector<std::string> shownPets;
  std::vector<int> passedOn;
  int scriptState = 0;
};

// Records the result dialogs in place of showing them.
class PlayScreen : public RecordingSearchScreen {
 public:
  using RecordingSearchScreen::RecordingSearchScreen;
  void ShowResultDialog(int kind) override { dialogs.push_back(kind); }
  std::vector<int> dialogs;
};

class PlayTest : public SearchScreenTest {
 protected:
  void SetUp() override {
    SearchScreenTest::SetUp();
    play = std::make_unique<PlayOwner>(fw.get());
    play->state = std::make_unique<CDQGameStateData>(play.get(), u"");
    WriteJp2("images/Search/Garden/back.jp2", 40, 30, 0, 0, 200);
    WriteJp2("images/Search/Garden/key.jp2", 20, 20, 200, 0, 0);
  }
  void TearDown() override {
    DropScreen();
    SearchScreenTest::TearDown();
  }
  void DropScreen() { TearDownSearchScreen(screen, [this] { Frames(1); }); }
  // A garden of n items (item_001.. at x = 200 + 60 i, y 100, 20 x 20),
  // clue items unless listed in nonClues, item_002 with the pet "cat";
  // firstItem: more lines of item_001's section in "items.cfg".
  // Without scenery the layout has the items alone.
  PlayScreen* Enter(int n, const std::string& nonClues = "", int clockMs = 60000,
                    const std::string& firstItem = "", bool scenery = true) {
    const int first = scenery ? 1 : 0;
    std::string layout = "[elements]\nelements=" + std::to_string(n + first) + "\n" +
                         (scenery ? "[element_0]\nimg=back.png\n" : "");
    std::string items, required = "[search_1_required]\n";
    for (int i = 1; i <= n; ++i) {
      const std::string id = "item_00" + std::to_string(i);
      layout += "[element_" + std::to_string(i - 1 + first) + "]\nid=" + id +
                "\ntype=item\nimg=key.png\npos=" +
                std::to_string(200 + 60 * i) + ",100\n";
      const bool clue = nonClues.find(id) == std::string::npos;
      items += "[" + id + "]\nclue=" + (clue ? "1" : "0") + (i == 2 ? "\npet_id=cat\n" : "\n") +
               (i == 1 ? firstItem : "");
      required += id + "\n";
    }
    WriteLocation("Garden", "layout.cfg", layout);
    WriteLocation("Garden", "items.cfg", items);
    WriteLocation("Garden", "names.cfg", "[names]\n");
    WriteLocation("Garden", "searches.cfg", required);
    play->state->GetClock()->SetValue(clockMs);
    play->state->GetMapData()->locations = {{u"Garden", 1}, {u"Pond", 1}};
    screen.reset(new PlayScreen(play.get()));
    screen->SetCast(nullptr);
    Frames(1);
    screen->SetLocation(u"Garden", 1, false);
    screen->LoadImageGroup();
    screen->LoadSearch(u"Garden", 1, false);
    screen->SetCast(ScriptCast());
    screen->ChangeState(SearchStateEntry);
    screen->SetActive(true);
    RunToPlay();
    Frames(2);
    return Screen();
  }
  // Frames until play (bounded), the workers waited for on the way.
  void RunToPlay() {
    for (int i = 0; i < 200 && screen->GetState() != SearchStatePlay; ++i) {
      WaitForWorkers();
      Frames(1);
    }
  }
  PlayScreen* Screen() { return static_cast<PlayScreen*>(screen.get()); }
  // The names of the first `count` states the screen ran (all by default).
  std::string States(size_t count = std::string::npos) { return screen->Trace(count); }
  CSearchScreenItem* Item(int i) { return screen->GetItems()[i]; }
  // A press and a quick release at (x, y) in the script's cast, as its
  // manager hands them on, with a frame after each.
  void MouseClick(int x, int y) {
    // A screen that has just come ignores presses for a moment.
    ASSERT_TRUE(testmouse::UntilItTakesPresses(screen->GetScreenCast(), [&] { Frames(1); }));
    testmouse::Mouse(testmouse::Calls(ScriptCast()), [&] { Frames(1); }).Click(x, y);
  }
  // A press and a quick release of the left button at the point, as the
  // application object hands them to the screens, with a frame after each.
  void AppClick(testmouse::Point at) {
    // A screen that has just come ignores presses for a moment.
    ASSERT_TRUE(testmouse::UntilItTakesPresses(screen->GetScreenCast(), [&] { Frames(1); }));
    AppMouse().Click(at);
  }
  // The application object's handlers, a frame each step.
  testmouse::Mouse AppMouse() {
    return testmouse::Mouse(testmouse::AppCalls(fw.get()), [this] { Frames(1); });
  }
  int ClockMs() { return play->state->GetClock()->GetValue(); }
  // The picture of the image key "garden_key" of an animated item (the key
  // shares the placeholder's file): 20 x 20, its corner of another colour,
  // as the image cache keys the first pixel.
  void WriteBellPicture() {
    std::vector<uint8_t> rgba;
    for (int i = 0; i < 20 * 20; ++i) rgba.insert(rgba.end(), {uint8_t(i == 0 ? 255 : 200), 200, 0, 255});
    ASSERT_TRUE(testpng::Write((program_ / "images/unloaded.png").string(), 20, 20, rgba, true));
  }
  // Frames until the condition holds (at most limit frames).
  template <class Condition>
  bool FramesUntil(Condition done, int limit = 300) {
    for (int i = 0; i < limit && !done(); ++i) Frames(1);
    return done();
  }

  std::unique_ptr<PlayOwner> play;
};

TEST_F(PlayTest, EntryRunsToPlayAndTheLastClueWinsWithNonCluesLeft) {
  Enter(3, "item_003");
  EXPECT_EQ("Entry WaitScenery PlayStarts Play", States());
  ASSERT_TRUE(screen->IsCreated());
  EXPECT_FALSE(screen->GetClockView()->IsStopped()) << "counting from the start of play";
  EXPECT_TRUE(screen->GetPenalizer()->IsEnabled());
  EXPECT_EQ("2", wstr::ToUtf8(screen->GetRemainingNumber()->GetText()));
  EXPECT_TRUE(play->enabled[kHudMapButton]);
  EXPECT_FALSE(play->enabled[kHudJournalButton]);

  screen->states.clear();
  CSearchScreenItem* withPet = Item(1);
  screen->RemoveItem(withPet);
  Frames(1);
  EXPECT_EQ(1, screen->GetFoundClueCount());
  EXPECT_EQ(std::vector<std::string>{"cat"}, play->shownPets);
  EXPECT_EQ("1", wstr::ToUtf8(screen->GetRemainingNumber()->GetText()));
  EXPECT_EQ("Play", States());
  screen->RemoveItem(Item(0));
  Frames(2);
  EXPECT_EQ(std::vector<int>{kResultSearchWon}, Screen()->dialogs);
  Screen()->ResultDialogClosed(kResultSearchWon, true);
  Frames(60);
  EXPECT_EQ("Play Won WinOk WinLeave", States()) << "the last clue wins; item_003 is no clue";
  EXPECT_EQ(1u, screen->GetItems().size());
  EXPECT_FALSE(play->enabled[kHudHintButton]);
  ASSERT_EQ(1u, play->state->GetMapData()->locations.size()) << "the won search is removed";
  EXPECT_EQ("Pond", wstr::ToUtf8(play->state->GetMapData()->locations[0].first));
  EXPECT_EQ(1, play->state->GetFoundPetCount());
  EXPECT_TRUE(screen->GetFoundPets().empty());
}

// The win is saved at once: the player's file, read again, has the search
// off the map and its pet found (in a level: a new game keeps no pets).
TEST_F(PlayTest, AWonSearchIsInThePlayersSavedGameAtOnce) {
  play->state = std::make_unique<CDQGameStateData>(play.get(), u"winner.cfg");
  play->state->SetLevel(1);
  Enter(2);
  screen->RemoveItem(Item(1));
  screen->RemoveItem(Item(0));
  Frames(2);
  ASSERT_EQ(std::vector<int>{kResultSearchWon}, Screen()->dialogs);
  CDQGameStateData saved(play.get(), u"winner.cfg");
  saved.Load(u"winner.cfg");
  ASSERT_EQ(1u, saved.GetMapData()->locations.size());
  EXPECT_EQ("Pond", wstr::ToUtf8(saved.GetMapData()->locations[0].first));
  EXPECT_EQ(std::vector<WString>{u"cat"}, saved.GetFoundPets());
}

// A scene with no scenery to load: play starts after the entry's own work
// (heads-up objects, clock, penalty, hints), not in its place.
TEST_F(PlayTest, ASceneWithoutSceneryRunsItsEntryThenPlays) {
  Enter(2, "", 60000, "", false);
  EXPECT_TRUE(screen->GetProps().empty());
  EXPECT_EQ("Entry WaitScenery PlayStarts Play", States());
  ASSERT_TRUE(screen->IsCreated());
  ASSERT_NE(nullptr, screen->GetClockView());
  EXPECT_FALSE(screen->GetClockView()->IsStopped()) << "the clock counts";
  EXPECT_TRUE(screen->GetPenalizer()->IsEnabled());
  EXPECT_NE(nullptr, screen->GetHintsAgent());
  const int before = screen->GetClockView()->GetDisplayedTime();
  Frames(10);
  EXPECT_EQ(before - 100, screen->GetClockView()->GetDisplayedTime());
}

// The result dialog stops the list's animations: the lines of the things
// found last must not stay half faded beside it.
TEST_F(PlayTest, TheLinesStillLeavingAreHiddenWhenTheSearchIsWon) {
  Enter(2);
  screen->RemoveItem(Item(1));
  Frames(2);
  std::vector<CMClueText*> leaving;
  for (CastMember* m : ScriptCast()->GetCastMembers()) {
    if (auto* line = dynamic_cast<CMClueText*>(m)) leaving.push_back(line);
  }
  ASSERT_EQ(2u, leaving.size());
  screen->RemoveItem(Item(0));
  Frames(2);
  ASSERT_EQ(std::vector<int>{kResultSearchWon}, Screen()->dialogs);
  for (CMClueText* line : leaving) {
    EXPECT_FALSE(line->IsVisible()) << wstr::ToUtf8(line->GetText()) << " beside the result";
  }
}

TEST_F(PlayTest, ASearchWithoutCluesIsWonByItsFirstRemoval) {
  Enter(2, "item_001 item_002");
  screen->states.clear();
  screen->RemoveItem(Item(0));
  Frames(2);
  EXPECT_EQ("Won", States(1));
}

TEST_F(PlayTest, AClockRunningOutInTheCollectionPauseLosesAndALaterRemovalDoesNotUndoIt) {
  Enter(1, "", 200);
  play->state->GetDonations()->SetValue(80);
  screen->ChangeState(SearchStateCollected);
  Frames(40);
  ASSERT_EQ(std::vector<int>{kResultSearchLost}, Screen()->dialogs) << States();
  EXPECT_EQ(0, ClockMs());
  EXPECT_EQ(30, play->state->GetDonations()->GetValue()) << "50 deducted";
  EXPECT_FALSE(screen->GetPenalizer()->IsEnabled());
  screen->states.clear();
  screen->RemoveItem(Item(0));
  Frames(60);
  EXPECT_EQ("", States()) << "no win after the loss";
  EXPECT_EQ(2u, play->state->GetMapData()->locations.size()) << "nothing is saved as won";
  Screen()->ResultDialogClosed(kResultSearchLost, false);
  Frames(60);
  EXPECT_EQ(AppStateGameToMenu, play->scriptState) << "Cancel: back to the menu";
}

// Two things found in a row: the second click comes in the pause after the
// first find (the demo's 500 ms), from the very frame of that find to just
// before play resumes, or in the pause after a hint. It is kept and counts
// as play resumes: the second thing is collected too, its click is no wrong
// one, and a thing clicked twice in the pause is collected once.
TEST_F(PlayTest, AClickInThePauseAfterAFindCountsWhenPlayResumes) {
  WriteSearchConfig("[SearchScreen]\nDelayBeforeCollectionCanResume=500\n"
                    "[Hints]\nSparklesCount=2\nRadius=10\nLifetime=300\n");
  fw->GetImageCache()->GetAssetList()->Write(u"images", u"img_sparkle", u"images/unloaded.png");
  const auto quick = testmouse::Clicking().HeldFor(0).ThenFrames(0);
  struct Case {
    bool afterHint;  // the pause follows a hint, not a find
    int gapMs;       // from the frame the pause begins to the second click
    int clicks;      // how often the second thing is clicked
  };
  for (const Case& c : {Case{false, 0, 1}, Case{false, 250, 1}, Case{false, 480, 1},
                        Case{false, 250, 2}, Case{true, 250, 1}}) {
    const std::string what = std::string(c.afterHint ? "after a hint" : "after a find") + ", " +
                             std::to_string(c.gapMs) + " ms, " + std::to_string(c.clicks) +
                             " click(s)";
    Enter(3);
    play->state->GetHints()->SetValue(2);
    CSearchScreenItem* first = Item(0);
    CSearchScreenItem* second = Item(1);
    if (c.afterHint) {
      screen->ButtonClicked(kHudHintButton, 0);
      ASSERT_FALSE(screen->InPlay()) << what;
    } else {
      AppClick(testmouse::Centre(*first));
      // The frame of the find: the item is collected and the pause begins.
      ASSERT_TRUE(FramesUntil([&] { return first->GetName() == u"Search.Item:item_001"; }, 5))
          << what;
    }
    ASSERT_TRUE(FramesUntil([&] { return !screen->InPlay(); }, 2)) << what;
    Frames(c.gapMs / 10);
    ASSERT_FALSE(screen->InPlay()) << what << ": the click falls in the pause";
    for (int i = 0; i < c.clicks; ++i) AppMouse().Click(testmouse::Centre(*second), quick);
    EXPECT_NE(u"Search.Item:item_002", second->GetName()) << what << ": not before play resumes";
    EXPECT_TRUE(FramesUntil([&] { return second->GetName() == u"Search.Item:item_002"; }, 60))
        << what << ": the second thing is collected";
    EXPECT_EQ(1, second->GetClickCount()) << what;
    EXPECT_EQ(CPenalizerCfgFile::kEveryNthWrongClick, screen->GetWrongClickCountdown())
        << what << ": no wrong click";
    Frames(60);
    EXPECT_TRUE(screen->GetKeptClicks().empty()) << what;
    DropScreen();
  }
}

// An item whose script collects it 650 ms after its click (as the market's
// bell does): a clock that runs out before the collection, or in its very
// frame, loses the search, and the collection that follows wins nothing.
TEST_F(PlayTest, ACollectionAfterTheClockRanOutWinsNothing) {
  WriteLocation("Garden", "ring.cfg",
                "[State10]\nChangeState=11,650\n[State11]\nBroadcast=event:ready_for_collection\n");
  WriteBellPicture();
  // A found item goes 200 ms after its collection; its end removes it.
  WriteProgramFile("cfg/animations/Search/ClickAndGoAway.cfg",
                   "[State0]\nChangeState=1,200\n[State1]\nDone=1\n");
  for (int lead : {30, 20, 10, 0}) {  // ms by which the clock runs out first
    Enter(1, "", 600000,
          "animation=cfg/animations/Search/Garden/ring.cfg\nimg=garden_key\nevents=ring_events\n"
          "[ring_events]\nevent:item_001_clicked=state:10\n");
    CSearchScreenItem* bell = Item(0);
    AppClick(testmouse::Centre(*bell));
    ASSERT_EQ(1, bell->GetClickCount()) << lead;
    ASSERT_TRUE(FramesUntil([&] { return bell->GetState() == 11; })) << lead;
    // The request for 11 was made in this frame: 11 runs 650 ms on, and asks
    // for the collection, which runs in the frame after (660 ms on).
    CCommonGameTimer* view = screen->GetClockView();
    play->state->GetClock()->SetValue(view->GetElapsed() + 660 - lead);
    screen->states.clear();
    Frames(150);
    EXPECT_EQ(std::vector<int>{kResultSearchLost}, Screen()->dialogs)
        << lead << " ms: " << States();
    EXPECT_EQ(std::string::npos, (" " + States() + " ").find(" Won "))
        << lead << " ms: " << States();
    EXPECT_TRUE(screen->GetItems().empty()) << lead << " ms: the bell was collected and removed";
    EXPECT_EQ(2u, play->state->GetMapData()->locations.size()) << lead << " ms: nothing won";
    DropScreen();
  }
}

// An item whose script hands it over for collection (1001) is collected
// even when, in the very frame of that request, a click on another item
// asks it for another state through its events.
TEST_F(PlayTest, AnItemAskedToCollectIsCollectedWhateverAnEventAsksInThatFrame) {
  WriteLocation("Garden", "ring.cfg",
                "[State10]\nBroadcast=event:ready_for_collection\n[State20]\nShow=1\n");
  WriteBellPicture();
  Enter(2, "", 600000,
        "animation=cfg/animations/Search/Garden/ring.cfg\nimg=garden_key\nevents=ring_events\n"
        "[ring_events]\nevent:item_001_clicked=state:10\nevent:item_002_clicked=state:20\n");
  CSearchScreenItem* bell = Item(0);
  CSearchScreenItem* other = Item(1);
  AppClick(testmouse::Centre(*bell));
  ASSERT_TRUE(FramesUntil([&] {
    return bell->GetState() == ItemStateCollect && bell->GetStateDelay() > 0;
  })) << "its collection is asked for, to run in the next frame";
  // The other item's press and release, taken in that next frame.
  AppMouse().Click(testmouse::Centre(*other), testmouse::Clicking().HeldFor(0));
  EXPECT_EQ(1, other->GetClickCount()) << "the other item's click came in that frame";
  EXPECT_EQ(u"Search.Item:item_001", bell->GetName()) << "collected";
  EXPECT_FALSE(screen->GetScreenCast()->Contains(bell)) << "it went to the cast holding the screen";
}

// The last clue's collection ends (its item removed) while the player has
// left the search and entered it again: the entry's own work runs, and the
// search is won when play starts.
TEST_F(PlayTest, ALastClueRemovedAsTheSearchIsEnteredAgainWinsAfterTheEntry) {
  WriteSearchConfig("[SearchScreen]\nDelayBeforeCollectionCanResume=1\n");
  WriteProgramFile("cfg/animations/Search/ClickAndGoAway.cfg",
                   "[State0]\nChangeState=1,200\n[State1]\nDone=1\n");
  Enter(1);
  CSearchScreenItem* item = Item(0);
  AppClick(testmouse::Centre(*item));
  ASSERT_TRUE(FramesUntil([&] { return item->GetState() == 1 && item->GetStateDelay() == 200; }));
  ASSERT_TRUE(FramesUntil([&] { return screen->GetState() == SearchStatePlay; }))
      << "in play again";
  ASSERT_EQ(1u, screen->GetItems().size()) << "not removed yet";
  // Left, and entered again as the game script does it; the item's last
  // moments end in the frame that follows, the frame of the entry.
  screen->SetActive(false);
  screen->states.clear();
  screen->ChangeState(SearchStateEntry);
  screen->SetActive(true);
  item->ChangeState(999);  // its script's end, whose cue removes it
  Frames(1);
  EXPECT_TRUE(screen->GetItems().empty()) << "removed in the frame of the entry";
  RunToPlay();
  Frames(5);
  ASSERT_LE(5u, screen->states.size()) << States();
  EXPECT_EQ("Entry WaitScenery PlayStarts Play Won", States(5)) << "the entry first, then the win";
  EXPECT_EQ(std::vector<int>{kResultSearchWon}, Screen()->dialogs);
}

TEST_F(PlayTest, ASearchEnteredWithNoTimeLeftIsLost) {
  Enter(1, "", 0);
  Frames(5);
  EXPECT_EQ(std::vector<int>{kResultSearchLost}, Screen()->dialogs) << States();
}

TEST_F(PlayTest, TheLevelsLastSearchTurnsTheTimeLeftIntoDonations) {
  WriteSearchConfig("[SearchScreen]\nDonationsPerSecond=10\n");
  Enter(1, "", 42500);
  play->state->GetMapData()->locations = {{u"Garden", 1}};
  screen->GetClockView()->Stop();  // no time runs off before the win
  screen->RemoveItem(Item(0));
  Frames(2);
  EXPECT_EQ(0, ClockMs());
  EXPECT_EQ(420, play->state->GetDonations()->GetValue());
}

TEST_F(PlayTest, ReEnteringAWonScreenKeepsItsHeadsUpObjects) {
  Enter(1);
  CastMemberText* header = screen->GetHeaderText();
  CCommonGameTimer* clock = screen->GetClockView();
  screen->RemoveItem(Item(0));
  Frames(60);
  screen->SetActive(false);
  Frames(1);
  screen->states.clear();
  play->state->GetClock()->SetValue(60000);
  screen->ChangeState(SearchStateEntry);
  screen->SetActive(true);
  RunToPlay();
  Frames(2);
  EXPECT_EQ("Entry WaitScenery PlayStarts Play", States());
  EXPECT_EQ(header, screen->GetHeaderText());
  EXPECT_EQ(clock, screen->GetClockView());
}

TEST_F(PlayTest, TheDiagnosticsRunIgnoresTheClockAndStartsPlayLater) {
  fw->GetGameConfig()->Write(u"game", u"quib_hack", developer::kQuibDiagnostics);
  Enter(1, "", 0);
  Frames(80);
  EXPECT_TRUE(Screen()->dialogs.empty()) << States();
  EXPECT_EQ(SearchStatePlay, screen->GetState());
  // In play, the diagnostics run records the search and asks for the next one.
  EXPECT_EQ(1, play->debugRuns);
  EXPECT_NE(std::string::npos, ReadUserFile("wip_diagnostics.txt").find("Pets found in"))
      << "the work-in-progress report is written: " << ReadUserFile("wip_diagnostics.txt");
}

// The developer's clue debugging: a right click on a clue line collects the
// thing it names, but not one the scene has turned off (as a cover does
// with what lies under it).
TEST_F(PlayTest, AClueDebuggingRightClickCollectsOnlyAThingTheSceneHasOn) {
  play->clueDebugging = true;
  Enter(2);
  CSearchScreenItem* off = Item(0);
  CSearchScreenItem* on = Item(1);
  off->BroadcastToSiblings(off, u"event:not_enable", BroadcastArgs());
  ASSERT_FALSE(off->IsEnabled());
  for (CSearchScreenItem* item : {off, on}) {
    for (const auto& line : screen->GetClueLines()) {
      if (line.first != item->GetShownName()) continue;
      const Fr::Rectangle& r = line.second->GetTotalScreenRect();
      screen->OnMouseUp(r.GetX() + 1, r.GetY() + 1, 3);
    }
  }
  Frames(2);
  EXPECT_EQ(u"Search.Item:item_002", on->GetName()) << "collected";
  EXPECT_NE(u"Search.Item:item_001", off->GetName()) << "turned off by the scene";
}

// --- hints ---------------------------------------------------------------------------

TEST_F(PlayTest, AHintFallsOnAnUnhintedClueAndEndsWithItsSparkles) {
  WriteSearchConfig("[Hints]\nSparklesCount=8\nRadius=100\nLifetime=300\n");
  fw->GetImageCache()->GetAssetList()->Write(u"images", u"img_sparkle", u"images/unloaded.png");
  Enter(5, "");
  play->state->GetHints()->SetValue(2);
  for (int i = 0; i < 3; ++i) Item(i)->SetHinted(true);
  for (int round = 0; round < 10; ++round) {
    Item(3)->SetHinted(false);
    Item(4)->SetHinted(false);
    ASSERT_TRUE(screen->ShowHint());
    EXPECT_TRUE(Item(3)->IsHinted() != Item(4)->IsHinted()) << "one of the two unhinted";
    screen->RemoveHintSparkles();
  }
  // Both unhinted again, so the button's hint is the one hinted afterwards.
  Item(3)->SetHinted(false);
  Item(4)->SetHinted(false);
  Frames(60);
  screen->ButtonClicked(kHudHintButton, 0);
  ASSERT_EQ(8u, screen->GetSparkles().size());
  EXPECT_EQ(1, screen->GetHintsAgent()->GetUsedHints());
  EXPECT_FALSE(play->enabled[kHudHintButton]) << "off while the hint shows";
  // The hinted item's centre and the two halves of the ring.
  CSearchScreenItem* target = Item(3)->IsHinted() ? Item(3) : Item(4);
  const int cx = target->GetX() + target->GetW() / 2, cy = target->GetY() + target->GetH() / 2;
  EXPECT_EQ(cx, screen->GetSparkles()[0]->GetX()) << "from the centre";
  EXPECT_EQ(cy, screen->GetSparkles()[0]->GetY());
  Frames(25);
  EXPECT_EQ(8u, screen->GetSparkles().size()) << "still flying";
  EXPECT_GT(screen->GetSparkles()[0]->GetY(), cy + 50) << "angle 0 flies straight down";
  EXPECT_LT(screen->GetSparkles()[4]->GetY(), cy - 50) << "the second half flies up";
  Frames(10);
  EXPECT_TRUE(screen->GetSparkles().empty()) << "the first sparkle's fade ended the hint";
  EXPECT_TRUE(play->enabled[kHudHintButton]) << "one hint left";
  EXPECT_EQ(SearchStatePlay, screen->GetState());
}

// The hint button is offered while the search is shown with hints left, and
// taken back when the search is left (the map and the mini-games give none).
TEST_F(PlayTest, TheHintButtonGoesWithTheSearch) {
  play->state->GetHints()->SetValue(2);
  Enter(2);
  EXPECT_TRUE(play->enabled[kHudHintButton]) << "offered in play";
  screen->SetActive(false);
  Frames(1);
  EXPECT_FALSE(play->enabled[kHudHintButton]) << "not offered once the search is left";
  screen->SetActive(true);
  Frames(1);
  EXPECT_TRUE(play->enabled[kHudHintButton]) << "offered again on the way back";
}

// With its last hint used the button is not offered again, and a won search
// keeps the hints it used: the level has none left after it.
TEST_F(PlayTest, TheLastHintTakesTheButtonAwayAndAWinKeepsItUsed) {
  WriteSearchConfig("[Hints]\nSparklesCount=0\nLifetime=100\n");
  play->state->GetHints()->SetValue(1);
  Enter(2);
  EXPECT_TRUE(play->enabled[kHudHintButton]) << "one hint left";
  screen->ButtonClicked(kHudHintButton, 0);
  EXPECT_EQ(1, screen->GetHintsAgent()->GetUsedHints());
  Frames(30);
  EXPECT_EQ(SearchStatePlay, screen->GetState()) << "the hint has ended";
  EXPECT_FALSE(play->enabled[kHudHintButton]) << "no hint left";
  screen->RemoveItem(Item(1));
  screen->RemoveItem(Item(0));
  Frames(2);
  ASSERT_EQ(std::vector<int>{kResultSearchWon}, Screen()->dialogs);
  EXPECT_EQ(0, play->state->GetHints()->GetValue()) << "the used hint stays used";
}

TEST_F(PlayTest, SparkleTargetsTable) {
  struct Case {
    int i, k, x, y;
  } cases[] = {
      // K = 8: angles 0, 22, 44, 66 (x 3.14 / 90) in each half.
      {0, 8, 100, 200}, {1, 8, 169, 171}, {3, 8, 174, 33}, {4, 8, 100, 0}, {5, 8, 30, 28},
      // K = 1: the only sparkle is in the second half and flies straight up.
      {0, 1, 100, 0},
      // K = 7: 180 / 7 = 25; sparkles 0..2 below, 3..6 above.
      {2, 7, 198, 82}, {3, 7, 100, 0}, {6, 7, 49, 186},
  };
  for (const Case& c : cases) {
    const FrPoint p = CSearchScreen::HintSparkleTarget(c.i, c.k, 100, 100, 100);
    EXPECT_EQ(c.x, p.x) << "sparkle " << c.i << " of " << c.k;
    EXPECT_EQ(c.y, p.y) << "sparkle " << c.i << " of " << c.k;
  }
}

TEST_F(PlayTest, HintGuardsTable) {
  struct Case {
    const char* config;
    const char* nonClues;
    bool shown;
  } cases[] = {
      {"[Hints]\nSparklesCount=0\nLifetime=100\n", "", true},   // no sparkle: still ends
      {"[Hints]\nSparklesCount=3\nLifetime=100\n", "", true},   // no "img_sparkle"
      {"[ClueList]\nClueLines=0\n[Hints]\nLifetime=100\n", "", true},
      {"[Hints]\nLifetime=100\n", "item_001 item_002", false},  // no clue items
  };
  for (const Case& c : cases) {
    WriteSearchConfig(c.config);
    Enter(2, c.nonClues);
    play->state->GetHints()->SetValue(3);
    screen->ButtonClicked(kHudHintButton, 0);
    EXPECT_EQ(c.shown ? 1 : 0, screen->GetHintsAgent()->GetUsedHints()) << c.config;
    Frames(40);
    EXPECT_TRUE(screen->GetSparkles().empty()) << c.config;
    if (c.shown) {
      EXPECT_TRUE(play->enabled[kHudHintButton]) << "back after the hint: " << c.config;
    }
    EXPECT_EQ(SearchStatePlay, screen->GetState()) << c.config;
    DropScreen();
  }
}

TEST_F(PlayTest, HintCounterReadsTheNumberAndTheHintText) {
  WriteProgramFile("cfg/strings.cfg", "[text]\nHint=Hint\nHints=Hints\n");
  ConfigFile::DeleteGlobalConfigs();
  ConfigFile::LoadGlobals();
  Enter(1);
  for (int left : {1, 0, 2}) {
    play->state->GetHints()->SetValue(left);
    screen->UpdateHintCounter();
    EXPECT_EQ(std::to_string(left) + (left == 1 ? "Hint" : "Hints"),
              wstr::ToUtf8(screen->GetHintCounterText()->GetText()));
  }
}

// --- wrong clicks ---------------------------------------------------------------------

TEST_F(PlayTest, WrongClickTimeline) {
  struct Case {
    int clicks;
    int gapMs;
    int x;
    int lostMs;  // off the clock
  } cases[] = {
      {6, 1000, 400, 30000},           // six: only the countdown's 30 s
      {7, 1000, 400, 30000 + 60000},   // the seventh of the run costs 60 s
      {10, 2500, 400, 2 * 30000},      // too slow for a run: every fifth
      {5, 1000, 150, 0},               // presses at x 150 or less count for nothing
  };
  for (const Case& c : cases) {
    Enter(1, "", 600000);
    screen->GetClockView()->SetCountingEnabled(false);
    const int start = screen->GetClockView()->GetDisplayedTime();
    for (int i = 0; i < c.clicks; ++i) {
      MouseClick(c.x, 500);
      Frames(c.gapMs / 10 - 2);
    }
    EXPECT_EQ(start - c.lostMs, screen->GetClockView()->GetDisplayedTime())
        << c.clicks << " clicks " << c.gapMs << " ms apart at x " << c.x;
    DropScreen();
  }
}

TEST_F(PlayTest, WrongClicksOutsidePlayCountForNeither) {
  Enter(1, "", 600000);
  screen->GetClockView()->SetCountingEnabled(false);
  screen->ChangeStateLock(false);
  for (int i = 0; i < 7; ++i) {
    screen->ChangeState(SearchStateHint, 1);
    Frames(1);
    MouseClick(400, 500);
  }
  EXPECT_EQ(5, screen->GetWrongClickCountdown());
  EXPECT_EQ(0, screen->GetPenalizer()->GetCount());
}

}  // namespace
