// Tests of the match-the-flyer mini-game: set-up counts and composition, the cage grid, the flyer stacks, matching and wrong picks, the clock and its arithmetic, games played by SDL mouse events to a win and a loss, and the guards of the screen.
#include "game/minigames/CMatchFlyerScreen.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <vector>

#include "framework/cast/StateNames.h"
#include "framework/media/CueListener.h"
#include "game/minigames/CCage.h"
#include "game/minigames/CFlyer.h"
#include "game/minigames/CMtfConfigFile.h"
#include "game/minigames/MiniGameFixture.h"
#include "game/screens/EndMatchDialog.h"
#include "support/PngWriter.h"

namespace {

class MatchFlyerTest : public MiniGameFixture {
 protected:
  void SetUp() override {
    MiniGameFixture::SetUp();
    WriteConfig("2");
    WriteProgramFile("cfg/animations/FlyerMatch/flyer.cfg",
                     "[State0]\nCuePoint=1\nChangeState=999,100\n"
                     "[State3]\nCuePoint=2\nChangeState=999,100\n"
                     "[State6]\nFadeTo=0\nFadeToTime=300\nChangeState=999,400\n");
    WriteProgramFile("cfg/animations/FlyerMatch/cage.cfg",
                     "[State0]\nHide=1\n[State2]\nShow=1\n[State4]\nHide=1\n[State10]\nHide=1\n");
    WriteProgramFile("cfg/animations/FlyerMatch/animal.cfg",
                     "[State0]\nShow=1\nScale=0.5\nScaleTo=1\nScaleToTime=100\n"
                     "ChangeState=999,150\n[State10]\nShow=1\n");
    WriteProgramFile("cfg/animations/FlyerMatch/matching_result.cfg",
                     "[Init]\nImage=img_matching_result\nMove=600,280\nPriority=2\n"
                     "[State0]\nShow=1\nChangeState=999,200\n");
    WriteProgramFile("cfg/animations/FlyerMatch/pins.cfg",
                     "[Init]\nImage=img_pin\nMove=180,30\n[Init1]\nMove=420,30\n"
                     "[Init2]\nMove=180,30\n[Init3]\nMove=420,30\n[State0]\nShow=1\n");
  }
  void WriteConfig(const std::string& rows, int seconds = 60) {
    const std::string font = "font=" + TestFontPath() + "\nfontsize=12\n";
    WriteProgramFile("cfg/matchtheflyer.cfg",
                     "[Flyers]\nLeftStackPos=100,40\nRightStackPos=400,40\nFlyersOffset=3,2\n"
                     "AnimalImageOffset=50,30\n[Cages]\nPos=100,330\nOffset=110,110\nRows=" +
                         rows + "\nAnimalOffset=15,15\n[Main]\nTimeRestriction=" +
                         std::to_string(seconds) + "\nDonationsPerSecond=10\n[FlyerTitle]\n" +
                         font + "PosY=110\n[FlyerText]\n" + font + "PosY=140\n[FlyerDesc]\n" +
                         font + "PosY=170\n[MessageBox]\n" + font +
                         "IntroText=Find the cage of each pet.\n");
  }
  CMatchFlyerScreen* Start(const std::vector<std::string>& found) {
    StartApp(found, 0);
    return Enter<CMatchFlyerScreen>(ScreenMatchTheFlyer);
  }
  // The screen's state by name, for checks and traces that read "WaitPick" rather than "3".
  static std::string Named(int state) {
    return statenames::Name(kMatchFlyerScreenStateNames, state);
  }
  // Past the intro: its OK clicked, the first flyer up.
  void DismissIntro(CMatchFlyerScreen* screen) {
    ASSERT_NO_FATAL_FAILURE(CloseIntro(screen));
    ASSERT_TRUE(FramesUntil([&] { return screen->GetState() == MatchStateWaitPick; }))
        << Named(screen->GetState());
  }
  // The next flyer waits for a pick, or the game is over.
  static bool PickSettled(CMatchFlyerScreen* screen) {
    return (screen->GetState() == MatchStateWaitPick && screen->GetSelectedCage() < 0) ||
           screen->GetState() >= MatchStateWon;
  }
  CFlyer* Current(CMatchFlyerScreen* screen) {
    const int i = screen->GetCurrentFlyer();
    return i >= 0 && i < static_cast<int>(screen->GetFlyers().size()) ? screen->GetFlyers()[i]
                                                                        : nullptr;
  }
  CCage* CageOf(CMatchFlyerScreen* screen, const WString& pet, bool matching) {
    for (CCage* cage : screen->GetCages()) {
      if ((cage->GetPetId() == pet) == matching && !cage->IsOpen()) return cage;
    }
    return nullptr;
  }
  // Clicks the cage of the current flyer (or a wrong one) and waits until
  // the next flyer waits for a pick or the game is over.
  void Pick(CMatchFlyerScreen* screen, bool right) {
    CFlyer* flyer = Current(screen);
    ASSERT_NE(nullptr, flyer);
    ClickMember(CageOf(screen, flyer->GetPetId(), right));
    ASSERT_TRUE(FramesUntil([&] { return PickSettled(screen); })) << Named(screen->GetState());
  }
  static std::vector<WString> Ids(const std::vector<std::pair<WString, bool>>& list) {
    std::vector<WString> ids;
    for (const auto& e : list) ids.push_back(e.first);
    return ids;
  }
};

TEST_F(MatchFlyerTest, TheLevelSetsTheFlyerCount) {
  struct Case {
    int level, flyers;
  } cases[] = {{1, 8}, {7, 8}, {8, 9}, {14, 9}, {15, 10}, {30, 10}};
  CMatchFlyerScreen* screen = Start({});
  for (const Case& c : cases) {
    script->state->SetLevel(c.level);
    screen->SetupGame();
    EXPECT_EQ(c.flyers, static_cast<int>(screen->GetFlyers().size())) << "level " << c.level;
    EXPECT_EQ(c.flyers, static_cast<int>(screen->GetCages().size())) << "level " << c.level;
  }
}

TEST_F(MatchFlyerTest, FoundPetsComeFirstAndRandomCataloguePetsFillTheStack) {
  Start({"p3", "p1", "p13"});
  MTF_GameStateData* record = script->state->GetMatchData();
  const std::vector<WString> flyers = Ids(record->flyers);
  ASSERT_EQ(8u, flyers.size());
  EXPECT_EQ(u"p3", flyers[0]);
  EXPECT_EQ(u"p1", flyers[1]);
  EXPECT_EQ(u"p13", flyers[2]) << "a found story pet is still a found pet";
  std::set<WString> rest(flyers.begin() + 3, flyers.end());
  EXPECT_EQ(5u, rest.size()) << "no pet twice";
  for (const WString& id : rest) {
    EXPECT_FALSE(id == u"p1" || id == u"p3") << "already chosen";
    const int index = script->pets->GetPetIndex(id);
    ASSERT_GE(index, 0);
    EXPECT_FALSE(script->pets->GetPetByIndex(index)->storyPet) << "story pets are not added";
  }
  std::vector<WString> cages = Ids(record->cages);
  std::vector<WString> sortedFlyers = flyers;
  std::sort(cages.begin(), cages.end());
  std::sort(sortedFlyers.begin(), sortedFlyers.end());
  EXPECT_EQ(sortedFlyers, cages) << "the cages hold the flyers' pets";
  for (const auto& f : record->flyers) EXPECT_FALSE(f.second);
  for (const auto& c : record->cages) EXPECT_FALSE(c.second);
  EXPECT_EQ(60, record->secondsLeft);
  EXPECT_EQ(2, record->state) << "built";
}

// A new game's board is built twice on entry (the set-up, then MatchStateEntry):
// the earlier board is deleted before the next is made, not left to the
// frame's end beside it.
TEST_F(MatchFlyerTest, ARebuiltBoardDeletesTheEarlierOneFirst) {
  CMatchFlyerScreen* screen = Start({});
  Frames(2);
  std::vector<CastMember*> earlier(screen->GetCages().begin(), screen->GetCages().end());
  earlier.insert(earlier.end(), screen->GetFlyers().begin(), screen->GetFlyers().end());
  ASSERT_EQ(16u, earlier.size());
  screen->SetupGame();
  ASSERT_EQ(8u, screen->GetCages().size());
  Cast* cast = screen->GetScreenCast();
  int waiting = 0;
  for (CastMember* member : earlier) waiting += cast->RemovedMembersContains(member) ? 1 : 0;
  EXPECT_EQ(0, waiting) << "members of the earlier board still waiting for the frame's end";
}

TEST_F(MatchFlyerTest, ShortCataloguesDealFewerFlyersAndNoneSkipsTheGame) {
  // Only p0, p1 and p2 can be dealt.
  std::string pets = "[Pets]\nCount=4\n";
  for (int i = 0; i < 4; ++i)
    pets += "[Pet" + std::to_string(i) + "]\nId=p" + std::to_string(i) + "\nNormalImage=p" +
            std::to_string(i) + "_normal\nStoryPet=" + (i == 3 ? "1" : "0") + "\n";
  WriteProgramFile("cfg/Pets.cfg", pets);
  CMatchFlyerScreen* screen = Start({"p1"});
  EXPECT_EQ(3u, screen->GetFlyers().size());
  EXPECT_EQ(3u, screen->GetCages().size());
  EXPECT_EQ(u"p1", screen->GetFlyers()[0]->GetPetId());

  // Nothing to deal: the mini-game ends and the story goes on.
  WriteProgramFile("cfg/Pets.cfg", "[Pets]\nCount=1\n[Pet0]\nId=p9\nStoryPet=1\n");
  script->pets->Load(u"cfg/Pets.cfg");
  script->state->RemoveFoundPet(u"p1");
  script->ShowMatchTheFlyer(true);
  EXPECT_TRUE(screen->GetFlyers().empty());
  EXPECT_TRUE(FramesUntil([&] { return script->menuReturns == 1; }, 20))
      << "the step after the mini-game is taken";
}

TEST_F(MatchFlyerTest, CagesFillRowsOfEqualLength) {
  struct Case {
    const char* rows;
    int cages;
    int perRow;
  } cases[] = {{"2", 9, 5}, {"2", 8, 4}, {"3", 10, 4}, {"1", 9, 9}, {"0", 9, 9}, {"-4", 8, 8}};
  for (const Case& c : cases) {
    WriteConfig(c.rows);
    CMatchFlyerScreen* screen = Start({});
    MTF_GameStateData* record = script->state->GetMatchData();
    record->cages.clear();
    for (int i = 0; i < c.cages; ++i) record->cages.emplace_back(u"p" + wstr::FromUtf8(std::to_string(i)), false);
    record->state = 2;
    screen->BuildFromGameState();
    ASSERT_EQ(static_cast<size_t>(c.cages), screen->GetCages().size());
    for (int i = 0; i < c.cages; ++i) {
      CCage* cage = screen->GetCages()[i];
      EXPECT_EQ(100 + (i % c.perRow) * 110, cage->GetX()) << "Rows " << c.rows << ", cage " << i;
      EXPECT_EQ(330 + (i / c.perRow) * 110, cage->GetY()) << "Rows " << c.rows << ", cage " << i;
      EXPECT_EQ(CMatchFlyerScreen::kFirstCageId + i, cage->GetID());
    }
    DropScreen();
    script.reset();
    fw->OnExit();
    fw.reset();
  }
}

TEST_F(MatchFlyerTest, StacksStepFourTimesAtMost) {
  CMatchFlyerScreen* screen = Start({});
  MTF_GameStateData* record = script->state->GetMatchData();
  // Six closed flyers, then three open ones.
  record->flyers.clear();
  for (int i = 0; i < 9; ++i) record->flyers.emplace_back(u"p" + wstr::FromUtf8(std::to_string(i)), i >= 6);
  record->state = 2;
  screen->BuildFromGameState();
  const int steps[] = {0, 1, 2, 3, 3, 3, 0, 1, 2};
  for (int i = 0; i < 9; ++i) {
    CFlyer* flyer = screen->GetFlyers()[i];
    const int base = i < 6 ? 100 : 400;
    EXPECT_EQ(base - 3 * steps[i], flyer->GetX()) << "flyer " << i;
    EXPECT_EQ(40 - 2 * steps[i], flyer->GetY()) << "flyer " << i;
    EXPECT_EQ(i < 6 ? 50 - i : 60 + i - 6, flyer->GetPriority()) << "flyer " << i;
    EXPECT_EQ(i >= 6, flyer->GetPicture()->IsVisible()) << "details of flyer " << i;
  }
  EXPECT_EQ(6, screen->GetCurrentFlyer()) << "the first open flyer";
  EXPECT_TRUE(screen->GetState() == MatchStateWaitPick ||
              screen->GetNextState() == MatchStateWaitPick)
      << "a record with an open flyer waits for a pick: " << Named(screen->GetState()) << ", next "
      << Named(screen->GetNextState());
  // The parts follow their card.
  CFlyer* flyer = screen->GetFlyers()[7];
  EXPECT_EQ(flyer->GetX() + 50, flyer->GetPicture()->GetX());
  EXPECT_EQ(flyer->GetY() + 110, flyer->GetNameText()->GetY());
  EXPECT_EQ(flyer->GetY() + 170, flyer->GetDescriptionText()->GetY());
}

TEST_F(MatchFlyerTest, AWrongPickCostsFiftyAndEveryFlyerComesUpInTurn) {
  CMatchFlyerScreen* screen = Start({});
  DismissIntro(screen);
  std::vector<int> order{screen->GetCurrentFlyer()};
  for (int i = 0; i < 8; ++i) {
    const int before = Pending();
    CFlyer* shown = Current(screen);
    Pick(screen, false);
    EXPECT_EQ(before - 50, Pending()) << "pick " << i;
    EXPECT_TRUE(shown->DetailsShown() || i == 7) << "the wrong pick's flyer stays open";
    EXPECT_TRUE(std::none_of(screen->GetCages().begin(), screen->GetCages().end(),
                             [](CCage* c) { return c->IsOpen(); }))
        << "the picked cage closes again";
    order.push_back(screen->GetCurrentFlyer());
  }
  EXPECT_EQ((std::vector<int>{7, 6, 5, 4, 3, 2, 1, 0, 0}), order)
      << "the closed flyers from the top, then all close and flyer 0 comes up again";
  EXPECT_EQ(8u, screen->GetFlyers().size());
}

// The second game variant gives twice the time.
TEST_F(MatchFlyerTest, TheSecondGameVariantDoublesTheTime) {
  struct Case {
    int variant, seconds;
  } const cases[] = {{0, 60}, {1, 60}, {2, 120}};
  for (const Case& c : cases) {
    StartApp({}, 0);
    script->variant = c.variant;
    CMatchFlyerScreen* screen = Enter<CMatchFlyerScreen>(ScreenMatchTheFlyer);
    EXPECT_EQ(c.seconds, script->state->GetMatchData()->secondsLeft) << "variant " << c.variant;
    Frames(5);
    EXPECT_EQ(c.seconds * 1000, screen->GetClock()->GetRemaining()) << "variant " << c.variant;
    StopApp();
  }
}

// A click on a cage already opened, or on another cage while a right pick's
// result still shows (the matched flyer has left, the next is not up), is
// no pick: nothing opens and nothing is paid or charged.
TEST_F(MatchFlyerTest, AnOpenCageOrAClickWhileAPicksResultShowsIsNoPick) {
  WriteProgramFile("cfg/animations/FlyerMatch/matching_result.cfg",
                   "[Init]\nImage=img_matching_result\nMove=600,280\nPriority=2\n"
                   "[State0]\nShow=1\nChangeState=999,1000\n");
  CMatchFlyerScreen* screen = Start({"p1", "p2"});
  DismissIntro(screen);
  CCage* matched = CageOf(screen, Current(screen)->GetPetId(), true);
  ClickMember(matched);
  ASSERT_TRUE(FramesUntil([&] {
    return screen->GetState() == MatchStateWaitPick && screen->GetSelectedCage() >= 0;
  })) << "the result still shows once the flyer has left: "
      << Named(screen->GetState());
  const int pending = Pending();
  CCage* other = CageOf(screen, WString(u"no pet"), false);
  ASSERT_NE(nullptr, other);
  ClickMember(other);
  Frames(5);
  EXPECT_FALSE(other->IsOpen()) << "clicked while the result showed";
  ASSERT_TRUE(FramesUntil([&] {
    return screen->GetState() == MatchStateWaitPick && screen->GetSelectedCage() < 0;
  })) << Named(screen->GetState());
  ASSERT_TRUE(matched->IsOpen());
  ClickMember(matched);
  Frames(50);
  EXPECT_EQ(Named(MatchStateWaitPick), Named(screen->GetState())) << "the open cage";
  EXPECT_EQ(-1, screen->GetSelectedCage());
  EXPECT_EQ(pending, Pending());
  EXPECT_EQ(1, std::count_if(screen->GetCages().begin(), screen->GetCages().end(),
                             [](CCage* c) { return c->IsOpen(); }));
}

TEST_F(MatchFlyerTest, TheClockStandsWhileTheIntroOrACageIsOpen) {
  CMatchFlyerScreen* screen = Start({});
  MiniGameClock* clock = screen->GetClock();
  Frames(50);
  EXPECT_EQ(60000, clock->GetRemaining()) << "not while the intro is open";
  DismissIntro(screen);
  const int running = clock->GetRemaining();
  EXPECT_LT(running, 60000);
  ClickMember(CageOf(screen, Current(screen)->GetPetId(), false));
  ASSERT_TRUE(FramesUntil([&] { return screen->GetState() == MatchStateCageOpens; }, 5))
      << Named(screen->GetState());
  const int opening = clock->GetRemaining();
  Frames(5);
  EXPECT_EQ(Named(MatchStateCageOpens), Named(screen->GetState()));
  EXPECT_EQ(opening, clock->GetRemaining()) << "not while the cage opens";
  ASSERT_TRUE(FramesUntil([&] { return screen->GetState() == MatchStateWaitPick; }))
      << Named(screen->GetState());
  Frames(10);
  EXPECT_LT(clock->GetRemaining(), opening) << "and again after the pick";
}

// A pick made in the frame in which the new flyer's opening ends: the
// flyer's end must not replace the pick's state change (the cage would stay
// picked and closed, and every later click be ignored).
TEST_F(MatchFlyerTest, APickInTheFrameTheFlyerFinishesOpeningIsKept) {
  CMatchFlyerScreen* screen = Start({"p1", "p2"});
  DismissIntro(screen);
  CFlyer* flyer = Current(screen);
  ASSERT_NE(nullptr, flyer);
  CCage* cage = CageOf(screen, flyer->GetPetId(), true);
  ASSERT_NE(nullptr, cage);
  screen->ButtonClicked(
      CMatchFlyerScreen::kFirstCageId +
          static_cast<int>(std::find(screen->GetCages().begin(), screen->GetCages().end(), cage) -
                           screen->GetCages().begin()),
      1);
  screen->Cue(flyer, kCueAnimationDone, 0);
  ASSERT_TRUE(FramesUntil([&] { return cage->IsOpen(); }, 50))
      << "state " << Named(screen->GetState());
  ASSERT_TRUE(FramesUntil([&] { return PickSettled(screen); }))
      << "state " << Named(screen->GetState()) << ", cage " << screen->GetSelectedCage();
}

// A quick second pick: the first matched flyer is still leaving when the
// second pick's animal comes up, and its leaving ends before the screen has
// taken the pick's state change. The end of the old flyer must not undo the
// new pick.
TEST_F(MatchFlyerTest, AQuickPickIsNotUndoneByTheLastMatchedFlyerLeaving) {
  CMatchFlyerScreen* screen = Start({"p1", "p2"});
  DismissIntro(screen);
  CFlyer* first = Current(screen);
  Pick(screen, true);
  ASSERT_EQ(Named(MatchStateWaitPick), Named(screen->GetState()));
  const size_t left = screen->GetFlyers().size();
  CFlyer* second = Current(screen);
  CCage* cage = CageOf(screen, second->GetPetId(), true);
  ClickMember(cage);
  ASSERT_EQ(Named(MatchStateCageOpens), Named(screen->GetState()));
  // The animal's end and the old flyer's end in one frame, in that order
  // (the animal's own end is taken over here).
  cage->GetAnimal()->ContinueAnimation(screen->GetAnimalAnimation(), nullptr, AnimalStateMatched,
                                       1);
  screen->Cue(cage->GetAnimal(), kCueAnimationDone, 0);
  screen->Cue(first, kCueAnimationDone, 0);
  ASSERT_TRUE(FramesUntil([&] { return PickSettled(screen); }))
      << "state " << Named(screen->GetState()) << ", cage " << screen->GetSelectedCage();
  EXPECT_EQ(left - 1, screen->GetFlyers().size()) << "the second match was counted";
}

// A pick whose click lands in exactly the frame in which the flyer that
// came up finishes opening (its script's last step runs 100 ms after it is
// asked for): the pick stands, the cage opens and the match counts, flyer
// after flyer to a win. Before, the flyer's end took the place of the
// pick's state change, and the cage left selected refused every later pick.
TEST_F(MatchFlyerTest, APickInTheFrameTheFlyerFinishesOpeningStands) {
  CMatchFlyerScreen* screen = Start({"p1", "p2"});
  DismissIntro(screen);
  // The first flyer opened behind the intro; each later one opens as the
  // player looks on.
  Pick(screen, true);
  for (int i = 1; i < 8 && screen->GetState() < MatchStateWon; ++i) {
    SCOPED_TRACE(i);
    CFlyer* flyer = Current(screen);
    ASSERT_NE(nullptr, flyer);
    CCage* cage = CageOf(screen, flyer->GetPetId(), true);
    ASSERT_NE(nullptr, cage);
    const size_t left = screen->GetFlyers().size();
    ASSERT_TRUE(FramesUntil([&] { return flyer->GetNextState() == 999; }, 20));
    const uint32_t asked = clock.clock().Now();
    const testmouse::Point at = testmouse::Centre(*cage);
    mouse.MoveTo(at);
    Frames(1);
    mouse.Press(at);
    Frames(1);
    while (clock.clock().Now() + 10 < asked + 100) Frames(1);
    ASSERT_EQ(999, flyer->GetNextState()) << "the flyer is still opening";
    mouse.Release(at);
    Frames(1);
    ASSERT_EQ(-1, flyer->GetNextState()) << "the flyer finished opening in the click's frame";
    ASSERT_TRUE(FramesUntil([&] { return PickSettled(screen); }))
        << "state " << Named(screen->GetState()) << ", cage " << screen->GetSelectedCage();
    EXPECT_EQ(left - 1, screen->GetFlyers().size()) << "the match was counted";
  }
  ASSERT_TRUE(FramesUntil([&] { return screen->GetState() == MatchStateWon; }))
      << Named(screen->GetState());
  EXPECT_TRUE(screen->GetFlyers().empty());
}

// A screen that counts the ends of its flyers' animations.
class FlyerCueCounter : public CMatchFlyerScreen {
 public:
  using CMatchFlyerScreen::CMatchFlyerScreen;
  void Cue(CastMember* member, int type, int data) override {
    if (type == kCueAnimationDone && member != nullptr && member->GetName() == u"flyer")
      ++flyerEnds;
    CMatchFlyerScreen::Cue(member, type, data);
  }
  int flyerEnds = 0;
};

// The first pick's press, by SDL mouse events, lands in each frame around
// the one in which the open flyer's opening animation ends (found by a run
// without a click). The end of the opening must not undo the pick: the cage
// opens, the match counts and the next flyer comes up.
TEST_F(MatchFlyerTest, ACageClickedAsTheFlyerFinishesOpeningIsPlayed) {
  auto begin = [&]() {
    StopApp();
    StartApp({"p1", "p2"}, 0);
    auto* screen = Enter<FlyerCueCounter>(ScreenMatchTheFlyer);
    DismissIntro(screen);
    // A wrong pick, and the wait until the next flyer starts to open.
    ClickMember(CageOf(screen, Current(screen)->GetPetId(), false));
    EXPECT_TRUE(FramesUntil([&] { return screen->GetState() == MatchStateNextFlyer; }))
        << Named(screen->GetState());
    Frames(1);
    return screen;
  };
  // After a wrong pick the next flyer opens: frames from then until the
  // frame in which its opening ends.
  int endFrame = 0;
  {
    FlyerCueCounter* screen = begin();
    const int before = screen->flyerEnds;
    for (int frame = 1; frame <= 100 && endFrame == 0; ++frame) {
      Frames(1);
      if (screen->flyerEnds > before) endFrame = frame;
    }
    ASSERT_GT(endFrame, 5) << "the opening ends a few frames after it began";
  }
  for (int frame = endFrame - 2; frame <= endFrame + 2; ++frame) {
    FlyerCueCounter* screen = begin();
    CFlyer* flyer = Current(screen);
    CCage* cage = CageOf(screen, flyer->GetPetId(), true);
    ASSERT_NE(nullptr, cage);
    const testmouse::Point at = testmouse::Centre(*cage);
    Frames(frame - 3);
    mouse.MoveTo(at);
    Frames(1);
    mouse.Press(at);
    Frames(1);
    const int ends = screen->flyerEnds;
    mouse.Release(at);
    Frames(1);
    ASSERT_GE(screen->GetSelectedCage(), 0) << "frame " << frame << ": the release picks the cage";
    if (frame == endFrame) {
      EXPECT_EQ(ends + 1, screen->flyerEnds) << "the release came in the frame the opening ended";
    }
    ASSERT_TRUE(FramesUntil([&] { return PickSettled(screen); }))
        << "press in frame " << frame << " (the opening ends in " << endFrame << "): state "
        << Named(screen->GetState()) << ", cage " << screen->GetSelectedCage();
    EXPECT_TRUE(cage->IsOpen()) << "frame " << frame;
    EXPECT_EQ(450, Pending()) << "frame " << frame << ": the match counted (after the wrong pick)";
  }
}

// A pick's click (its release, which picks) lands in the frame before the
// one in which the clock runs out, in that frame, or in the frame after, with
// either shape of clock (the countdown itself, or a clock drawn by a widget
// of its own as in the game). A pick made before the time ran out is played
// (the clock stands while its cage opens) and the round is lost once the
// last milliseconds have run; a pick after it is not played. Either way no
// later pick is taken.
TEST_F(MatchFlyerTest, WhenTheTimeRunsOutTheRoundIsLostAndTakesNoMorePicks) {
  WriteConfig("2", 2);
  for (bool widget : {false, true}) {
    for (int offset : {-1, 0, 1}) {
      StopApp();
      StartApp({"p1", "p2"}, 0);
      script->widgetClock = widget;
      auto* screen = Enter<CMatchFlyerScreen>(ScreenMatchTheFlyer);
      DismissIntro(screen);
      MiniGameClock* clock = screen->GetClock();
      CCage* cage = CageOf(screen, Current(screen)->GetPetId(), true);
      ASSERT_NE(nullptr, cage);
      const std::string where =
          std::string(widget ? "widget clock" : "countdown") + ", release in frame " +
          std::to_string(offset) + " of the time's end";
      // Three frames (move, press, release); the release's frame would take
      // the clock from 10 to 0 for offset 0.
      const int start = 30 - 10 * offset;
      ASSERT_TRUE(FramesUntil([&] { return clock->GetRemaining() <= start; }, 400)) << where;
      ASSERT_EQ(start, clock->GetRemaining()) << where;
      ClickMember(cage);
      ASSERT_TRUE(FramesUntil([&] { return screen->GetResultDialog() != nullptr; }, 200))
          << where << ": state " << Named(screen->GetState()) << ", " << clock->GetRemaining()
          << " ms left";
      Frames(60);
      EXPECT_EQ(Named(MatchStateLost), Named(screen->GetState())) << where;
      EXPECT_EQ(kResultMatchLost,
                static_cast<EndMatchDialog*>(screen->GetResultDialog())->GetKind())
          << where;
      EXPECT_EQ(0, clock->GetRemaining()) << where;
      const bool played = offset <= 0;
      EXPECT_EQ(played, cage->IsOpen()) << where;
      // 500 for a match, then 50 for each flyer left.
      const int donations = played ? 500 - 50 * 7 : -50 * 8;
      EXPECT_EQ(donations, Pending()) << where;
      CCage* other = CageOf(screen, Current(screen) ? Current(screen)->GetPetId() : u"", false);
      ASSERT_NE(nullptr, other) << where;
      screen->ButtonClicked(other->GetID(), 1);
      Frames(60);
      EXPECT_EQ(Named(MatchStateLost), Named(screen->GetState()))
          << where << ": no pick after the time";
      EXPECT_FALSE(other->IsOpen()) << where;
      EXPECT_EQ(donations, Pending()) << where;
    }
  }
}

// The colour on the screen at (x, y) as 0xRRGGBB.
uint32_t ScreenRgb(int x, int y) {
  SDL_Surface* s = SDL_GetVideoSurface();
  if (s == nullptr || x < 0 || y < 0 || x >= s->w || y >= s->h) return 0;
  SDL_LockSurface(s);
  Uint32 raw = 0;
  SDL_memcpy(&raw, static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel,
             s->format->BytesPerPixel);
  SDL_UnlockSurface(s);
  Uint8 r = 0, g = 0, b = 0;
  SDL_GetRGB(raw, s->format, &r, &g, &b);
  return (uint32_t(r) << 16) | (uint32_t(g) << 8) | b;
}

// The board lies from the window's left edge; every closed cage shows its
// pet between the cage's inside and its bars, so that the flyer's pet can be
// told from the others; a picked cage loses its
// bars and shows the pet alone, and a wrongly picked one closes over its pet
// again.
TEST_F(MatchFlyerTest, EveryCagedPetShowsBehindItsBarsAndComesOutWhenPicked) {
  // The cage sheet: a dark inside (frame 0) and a front of light bars, two
  // pixels every fifteen, over nothing (frame 1).
  std::vector<uint8_t> rgba;
  for (int y = 0; y < 90; ++y)
    for (int x = 0; x < 180; ++x) {
      const bool bar = x >= 90 && (x - 90) % 15 < 2;
      if (x < 90) {
        rgba.insert(rgba.end(), {30, 30, 40, 255});
      } else if (bar) {
        rgba.insert(rgba.end(), {220, 220, 230, 255});
      } else {
        rgba.insert(rgba.end(), {0, 0, 0, 0});
      }
    }
  ASSERT_TRUE(testpng::Write((program_ / "images/cage.png").string(), 180, 90, rgba, true));
  CMatchFlyerScreen* screen = Start({"p1", "p2"});
  DismissIntro(screen);
  Frames(5);
  EXPECT_EQ(0x5A5A5Au, ScreenRgb(5, 35)) << "the board starts at the window's left edge, under "
                                            "the heads-up panel: no dark gap beside the panel";
  const uint32_t pet = 0xC87828, bars = 0xDCDCE6;
  // The animal lies at the cage plus (15, 15); a bar at x 30, none at x 22.
  auto petShows = [&](CCage* cage) { return ScreenRgb(cage->GetX() + 22, cage->GetY() + 40) == pet; };
  auto barShows = [&](CCage* cage) { return ScreenRgb(cage->GetX() + 30, cage->GetY() + 40) == bars; };
  ASSERT_EQ(8u, screen->GetCages().size());
  for (CCage* cage : screen->GetCages()) {
    EXPECT_TRUE(petShows(cage)) << std::hex << "cage of " << wstr::ToUtf8(cage->GetPetId())
                                << ": 0x" << ScreenRgb(cage->GetX() + 22, cage->GetY() + 40);
    EXPECT_TRUE(barShows(cage)) << "the bars lie over the pet";
  }

  CCage* wrong = CageOf(screen, Current(screen)->GetPetId(), false);
  ASSERT_NE(nullptr, wrong);
  Pick(screen, false);
  Frames(40);
  EXPECT_FALSE(wrong->IsOpen());
  EXPECT_TRUE(petShows(wrong)) << "the pet stays in its closed cage";
  EXPECT_TRUE(barShows(wrong)) << "behind the bars again";

  CCage* right = CageOf(screen, Current(screen)->GetPetId(), true);
  ASSERT_NE(nullptr, right);
  ClickMember(right);
  ASSERT_TRUE(FramesUntil([&] {
    return right->IsOpen() && screen->GetState() >= MatchStateRightPick;
  })) << Named(screen->GetState());
  Frames(40);
  EXPECT_TRUE(petShows(right));
  EXPECT_EQ(pet, ScreenRgb(right->GetX() + 30, right->GetY() + 40)) << "no bars over the found pet";
}

TEST_F(MatchFlyerTest, AllFlyersMatchedByMouseWinsAndReturnsThePets) {
  CMatchFlyerScreen* screen = Start({"p1", "p2"});
  DismissIntro(screen);
  for (int i = 0; i < 8; ++i) {
    const int before = Pending();
    const size_t left = screen->GetFlyers().size();
    Pick(screen, true);
    if (screen->GetState() >= MatchStateWon) break;
    EXPECT_EQ(before + 500, Pending()) << "match " << i;
    EXPECT_EQ(left - 1, screen->GetFlyers().size());
  }
  ASSERT_TRUE(FramesUntil([&] { return screen->GetState() == MatchStateWon; }))
      << Named(screen->GetState());
  EXPECT_TRUE(screen->GetFlyers().empty());
  ASSERT_FALSE(script->clock->resets.empty());
  const int left = script->clock->resets.back();
  EXPECT_GT(left, 0);
  EXPECT_EQ(8 * 500 + left / 1000 * 10, Pending()) << "the seconds left pay 10 each";
  EXPECT_EQ(0, screen->GetClock()->GetRemaining());
  EXPECT_GE(script->musicStops, 1);
  // Every matched card goes from the screen, the last ones after the game is won.
  Frames(100);
  EXPECT_EQ(Named(MatchStateWon), Named(screen->GetState()));
  for (CastMember* m : screen->GetScreenCast()->GetCastMembers()) EXPECT_NE(u"flyer", m->GetName());
  for (int i = 0; i < 2; ++i) {
    ASSERT_NE(nullptr, screen->GetPin(i));
    EXPECT_FALSE(screen->GetPin(i)->IsVisible()) << "pin " << i << " with no flyer to pin";
  }

  script->screenType = ScreenMatchTheFlyer;
  CastMemberDialog* result = screen->GetResultDialog();
  ClickDialogItem(result, EndMatchDialog::kOkItem);
  ASSERT_TRUE(FramesUntil([&] { return script->menuReturns == 1; }, 100));
  EXPECT_EQ(0, script->state->GetFoundPetCount()) << "the matched found pets are returned";
  EXPECT_EQ(1, script->refreshes);
  EXPECT_EQ(8 * 500 + left / 1000 * 10, script->state->GetDonations()->GetValue()) << "committed";
}

TEST_F(MatchFlyerTest, TimeUpDeductsFiftyPerFlyerLeftAndReturnsOnlyMatchedPets) {
  CMatchFlyerScreen* screen = Start({"p1", "p2", "p3"});
  DismissIntro(screen);
  WString matched;
  while (screen->GetFlyers().size() > 4) {
    matched = Current(screen)->GetPetId();
    Pick(screen, true);
  }
  const int before = Pending();
  Frames(1, 61000);
  ASSERT_TRUE(FramesUntil([&] { return screen->GetState() == MatchStateLost; }, 5))
      << Named(screen->GetState());
  Frames(2);
  EXPECT_EQ(before - 200, Pending());
  EXPECT_EQ(0, screen->GetClock()->GetRemaining());
  int open = 0;
  for (CCage* cage : screen->GetCages()) open += cage->IsOpen() ? 1 : 0;
  EXPECT_GT(open, 0);
  auto* dialog = dynamic_cast<EndMatchDialog*>(screen->GetResultDialog());
  ASSERT_NE(nullptr, dialog);
  EXPECT_EQ("Left 4 at $50: $200 off, " + std::to_string(open) + " matched",
            wstr::ToUtf8(dialog->GetText()));

  script->screenType = ScreenMatchTheFlyer;
  ClickDialogItem(screen->GetResultDialog(), EndMatchDialog::kOkItem);
  ASSERT_TRUE(FramesUntil([&] { return script->menuReturns == 1; }, 100));
  for (const WString& pet : script->state->GetFoundPets()) {
    bool caged = false;
    for (CCage* cage : screen->GetCages()) caged = caged || (cage->GetPetId() == pet && cage->IsOpen());
    EXPECT_FALSE(caged) << "a returned pet stayed found";
  }
  EXPECT_EQ(before - 200, script->state->GetDonations()->GetValue());
}

// Time up before any match: the dialog says none was matched, and what the
// donations fell by is what was left of them, not the flyers' whole cost.
TEST_F(MatchFlyerTest, TimeUpWithNoMatchSaysSoAndTakesOnlyWhatWasLeft) {
  CMatchFlyerScreen* screen = Start({"p1"});
  script->state->GetDonations()->SetValue(120);
  DismissIntro(screen);
  const int flyers = static_cast<int>(screen->GetFlyers().size());
  ASSERT_GT(flyers * CMatchFlyerScreen::kMissCost, 120);
  Frames(1, 61000);
  ASSERT_TRUE(FramesUntil([&] { return screen->GetState() == MatchStateLost; }, 5));
  Frames(2);
  auto* dialog = dynamic_cast<EndMatchDialog*>(screen->GetResultDialog());
  ASSERT_NE(nullptr, dialog);
  EXPECT_EQ("Left " + std::to_string(flyers) + " at $50: $120 off, 0 matched",
            wstr::ToUtf8(dialog->GetText()));
  script->screenType = ScreenMatchTheFlyer;
  ClickDialogItem(dialog, EndMatchDialog::kOkItem);
  ASSERT_TRUE(FramesUntil([&] { return script->menuReturns == 1; }, 100));
  EXPECT_EQ(0, script->state->GetDonations()->GetValue());
  EXPECT_EQ(0, script->state->FindFoundPet(u"p1")) << "the pet not matched stays found";
}

// A round lost on its clock returns only the pets it matched: a found pet
// whose flyer was not matched stays found.
TEST_F(MatchFlyerTest, ALossOnTheClockKeepsTheFoundPetsItDidNotMatch) {
  CMatchFlyerScreen* screen = Start({"p1", "p2", "p3"});
  DismissIntro(screen);
  const WString matched = Current(screen)->GetPetId();
  Pick(screen, true);
  Frames(1, 61000);
  ASSERT_TRUE(FramesUntil([&] { return screen->GetState() == MatchStateLost; }, 5))
      << Named(screen->GetState());
  Frames(2);
  script->screenType = ScreenMatchTheFlyer;
  ClickDialogItem(screen->GetResultDialog(), EndMatchDialog::kOkItem);
  ASSERT_TRUE(FramesUntil([&] { return script->menuReturns == 1; }, 100));
  std::vector<WString> kept;
  for (const char16_t* pet : {u"p1", u"p2", u"p3"}) {
    if (matched != pet) kept.push_back(pet);
  }
  EXPECT_EQ(kept, script->state->GetFoundPets()) << "matched " << wstr::ToUtf8(matched);
}

TEST_F(MatchFlyerTest, ResultDialogOfAnotherScreenTypeDoesNothing) {
  CMatchFlyerScreen* screen = Start({});
  DismissIntro(screen);
  Frames(1, 61000);
  ASSERT_TRUE(FramesUntil([&] { return screen->GetState() == MatchStateLost; }, 5))
      << Named(screen->GetState());
  Frames(2);
  script->screenType = ScreenMap;
  ClickDialogItem(screen->GetResultDialog(), EndMatchDialog::kOkItem);
  Frames(80);
  EXPECT_EQ(Named(MatchStateLost), Named(screen->GetState()));
  EXPECT_EQ(0, script->menuReturns);
}

TEST_F(MatchFlyerTest, LeavingAndEnteringAgainKeepsTheGame) {
  CMatchFlyerScreen* screen = Start({});
  DismissIntro(screen);
  Pick(screen, true);
  Pick(screen, false);
  screen->StoreGameState();
  MTF_GameStateData* record = script->state->GetMatchData();
  EXPECT_EQ(2, record->state);
  EXPECT_EQ(7u, record->flyers.size());
  const int open = static_cast<int>(std::count_if(record->cages.begin(), record->cages.end(),
                                                  [](const auto& c) { return c.second; }));
  EXPECT_EQ(1, open) << "the matched cage";
  const int seconds = record->secondsLeft;
  EXPECT_EQ(screen->GetClock()->GetRemaining() / 1000, seconds) << "the whole seconds left";
  script->ShowMatchTheFlyer(false);
  ASSERT_TRUE(FramesUntil([&] { return screen->GetState() == MatchStateWaitPick; }, 20))
      << Named(screen->GetState());
  EXPECT_EQ(7u, screen->GetFlyers().size());
  EXPECT_EQ(seconds * 1000, screen->GetClock()->GetRemaining())
      << "the clock stands until the intro's end";
  EXPECT_EQ(1, std::count_if(screen->GetCages().begin(), screen->GetCages().end(),
                             [](CCage* c) { return c->IsOpen(); }));
}

TEST_F(MatchFlyerTest, MessageBoxesAndTheScreenGoWithoutLeftovers) {
  CMatchFlyerScreen* screen = Start({});
  CastMemberDialog* first = screen->GetMessageBox();
  ASSERT_NE(nullptr, first);
  Frames(5);
  EXPECT_TRUE(first->IsAttached());
  screen->ShowMessageBox(u"Again");
  EXPECT_NE(first, screen->GetMessageBox());
  EXPECT_FALSE(screen->GetScreenCast()->Contains(first)) << "the earlier box leaves";
  Frames(5);
  EXPECT_TRUE(screen->GetMessageBox()->IsAttached());
  // Deleted while built, its message box shown: the sanitizers see no leak.
  script->screen = nullptr;
  DeleteThroughCast(screen);
  Frames(2);
}

}  // namespace
