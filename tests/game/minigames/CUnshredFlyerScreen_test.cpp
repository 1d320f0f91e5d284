// Tests of the unshred-the-flyer mini-game: the deal and the row's geometry, lifting, dropping and swapping by SDL mouse events, joins, a one-strip flyer, the win and its arithmetic, the loss counter, time running out in the final glide, and the guards of the screen.
#include "game/minigames/CUnshredFlyerScreen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "framework/cast/StateNames.h"
#include "framework/cast/StateRequest.h"
#include "game/minigames/CFlyerStrip.h"
#include "game/minigames/CUtfConfigFile.h"
#include "game/screens/EndMatchDialog.h"
#include "game/minigames/MiniGameFixture.h"

namespace {

class UnshredFlyerTest : public MiniGameFixture {
 protected:
  void SetUp() override {
    MiniGameFixture::SetUp();
    WriteConfig(50);
  }
  void WriteConfig(int moveTime, int seconds = 60) {
    WriteProgramFile("cfg/unshredflyer.cfg",
                     "[UnshredFlyer]\nTimeRestriction=" + std::to_string(seconds) +
                         "\nDonationsPerSecond=5\n"
                     "[Strips]\nFlyerWidth=480\nPos=100,200\nOffset=10\nDeckPos=350,450\n"
                     "MoveTime=" + std::to_string(moveTime) +
                         "\nWholeFlyerPos=160,0\n[MessageBox]\nfont=" + TestFontPath() +
                         "\nfontsize=14\nPos=240,150\nIntroText=Put the flyer together.\n");
  }
  CUnshredFlyerScreen* Start(const std::vector<std::string>& found) {
    StartApp(found, 1);
    auto* screen = Enter<CUnshredFlyerScreen>(ScreenUnshredTheFlyer);
    Frames(1);  // UnshredStateEntry deals
    return screen;
  }
  // The screen's state by name, for checks and traces that read "Lost" rather than "5".
  static std::string Named(int state) {
    return statenames::Name(kUnshredFlyerScreenStateNames, state);
  }
  bool AtRest(CUnshredFlyerScreen* screen) {
    for (CFlyerStripsGroup* g : screen->GetGroups())
      for (CFlyerStrip* s : g->strips)
        if (s->IsMoving()) return false;
    return true;
  }
  void Settle(CUnshredFlyerScreen* screen) {
    ASSERT_TRUE(FramesUntil([&] { return AtRest(screen); }));
  }
  void DismissIntro(CUnshredFlyerScreen* screen) {
    script->screenType = ScreenUnshredTheFlyer;
    ASSERT_NO_FATAL_FAILURE(CloseIntro(screen));
    Settle(screen);
  }
  // The strip indices of the row, left to right.
  static std::vector<int> Row(CUnshredFlyerScreen* screen) {
    std::vector<int> row;
    for (CFlyerStripsGroup* g : screen->GetGroups())
      for (CFlyerStrip* s : g->strips) row.push_back(s->GetStripIndex());
    return row;
  }
  void ClickStrip(CUnshredFlyerScreen* screen, CFlyerStrip* strip) {
    ClickMember(strip);
    Settle(screen);
  }
  // One swap that brings the next missing strip into place; false when the
  // row is whole. Without settle, the second click's frames are the last.
  bool SwapOnce(CUnshredFlyerScreen* screen, bool settle = true) {
    const auto& groups = screen->GetGroups();
    if (groups.size() < 2) return false;
    int expected = 0;
    size_t i = 0;
    for (; i < groups.size(); ++i) {
      if (groups[i]->strips.front()->GetStripIndex() != expected) break;
      expected += static_cast<int>(groups[i]->strips.size());
    }
    if (i == groups.size()) return false;
    CFlyerStrip* target = groups[i]->strips.front();
    CFlyerStrip* wanted = nullptr;
    for (CFlyerStripsGroup* g : groups)
      if (g->strips.front()->GetStripIndex() == expected) wanted = g->strips.front();
    if (wanted == nullptr) return false;
    ClickStrip(screen, target);
    ClickMember(wanted);
    if (settle) Settle(screen);
    return true;
  }
  void SolveByMouse(CUnshredFlyerScreen* screen) {
    for (int guard = 0; guard < 20 && SwapOnce(screen); ++guard) {
    }
    ASSERT_EQ(1u, screen->GetGroups().size());
  }
  void LoseByTime(CUnshredFlyerScreen* screen) {
    Frames(1, 61000);
    ASSERT_TRUE(FramesUntil([&] { return screen->GetState() == UnshredStateLost; }, 5))
        << Named(screen->GetState());
    Frames(2);  // the state's own step
  }
};

TEST_F(UnshredFlyerTest, TheDealLaysSingleStripsOutInARow) {
  CUnshredFlyerScreen* screen = Start({"p2"});
  EXPECT_EQ(u"p2", screen->GetChosenPet());
  ASSERT_EQ(8, screen->GetStripCount());
  EXPECT_EQ(60, screen->GetStripWidth()) << "480 wide in 8 strips";
  Frames(2);
  CFlyerStrip* any = screen->GetGroups()[3]->strips.front();
  EXPECT_TRUE(any->IsMoving()) << "the strips glide in from the deck";
  DismissIntro(screen);
  std::vector<int> row = Row(screen);
  std::vector<int> sorted = row;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ((std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}), sorted);
  ASSERT_EQ(8u, screen->GetGroups().size()) << "nothing joins before a click";
  for (size_t i = 0; i < 8; ++i) {
    CFlyerStrip* strip = screen->GetGroups()[i]->strips.front();
    EXPECT_EQ(100 + static_cast<int>(i) * (10 + 60), strip->GetX()) << "group " << i;
    EXPECT_EQ(200, strip->GetY());
    EXPECT_EQ(strip->GetStripIndex(), strip->GetFrame());
    EXPECT_EQ(CFlyerStrip::kFirstId + strip->GetStripIndex(), strip->GetID());
  }
  EXPECT_EQ(240, screen->GetGroups()[2]->strips.front()->GetX()) << "100 + 2 x 10 + 2 x 60";
}

TEST_F(UnshredFlyerTest, AClickLiftsAndASecondDropsAndJoinsNeighboursThatContinue) {
  CUnshredFlyerScreen* screen = Start({"p2"});
  DismissIntro(screen);
  const std::vector<int> row = Row(screen);
  CFlyerStrip* strip = screen->GetGroups()[2]->strips.front();
  ClickMember(strip);
  EXPECT_EQ(170, strip->GetY()) << "lifted by 30 at once";
  EXPECT_TRUE(screen->GetGroups()[2]->IsSelected());
  ClickStrip(screen, strip);
  EXPECT_EQ(200, strip->GetY());
  EXPECT_NE(Named(UnshredStateSwapped), Named(screen->GetState())) << "a drop is no swap";
  // The drop runs the join pass: only left-to-right successors join.
  size_t joins = 0;
  for (size_t i = 0; i + 1 < row.size(); ++i) joins += row[i + 1] == row[i] + 1 ? 1 : 0;
  EXPECT_EQ(8 - joins, screen->GetGroups().size());
  EXPECT_EQ(row, Row(screen)) << "nothing moved in the row";
  for (CFlyerStripsGroup* g : screen->GetGroups())
    for (size_t k = 1; k < g->strips.size(); ++k)
      EXPECT_EQ(g->strips[k - 1]->GetStripIndex() + 1, g->strips[k]->GetStripIndex());

  // Ids outside the flyer's strips are not strips.
  screen->StripClicked(CFlyerStrip::kFirstId - 1, 1);
  screen->StripClicked(CFlyerStrip::kFirstId + 8, 1);
  for (CFlyerStripsGroup* g : screen->GetGroups()) EXPECT_FALSE(g->IsSelected());
}

TEST_F(UnshredFlyerTest, SwapsExchangeGroupsAndJoinWhenTheyContinueEachOther) {
  CUnshredFlyerScreen* screen = Start({"p2"});
  DismissIntro(screen);
  const std::vector<int> before = Row(screen);
  ASSERT_TRUE(SwapOnce(screen));
  const std::vector<int> after = Row(screen);
  EXPECT_NE(before, after);
  std::vector<int> a = before, b = after;
  std::sort(a.begin(), a.end());
  std::sort(b.begin(), b.end());
  EXPECT_EQ(a, b) << "the same strips";
  // Every group is a run of successors, whatever the order it was made in.
  for (CFlyerStripsGroup* g : screen->GetGroups())
    for (size_t k = 1; k < g->strips.size(); ++k)
      EXPECT_EQ(g->strips[k - 1]->GetStripIndex() + 1, g->strips[k]->GetStripIndex());
  // Groups move as one: the strips of a joined group lie edge to edge.
  for (CFlyerStripsGroup* g : screen->GetGroups())
    for (size_t k = 1; k < g->strips.size(); ++k)
      EXPECT_EQ(g->strips[k - 1]->GetX() + 60, g->strips[k]->GetX());
}

TEST_F(UnshredFlyerTest, SolvedByMouseTheFlyerSlidesIntoPlaceAndPays) {
  CUnshredFlyerScreen* screen = Start({"p1", "p2"});
  const WString pet = screen->GetChosenPet();
  DismissIntro(screen);
  SolveByMouse(screen);
  ASSERT_TRUE(FramesUntil([&] { return screen->GetState() == UnshredStateWon; }, 50))
      << Named(screen->GetState());
  Frames(20);
  EXPECT_TRUE(screen->IsSolved());
  CFlyerStripsGroup* whole = screen->GetGroups()[0];
  for (size_t k = 0; k < whole->strips.size(); ++k) {
    EXPECT_EQ(160 + static_cast<int>(k) * 60, whole->strips[k]->GetX());
    EXPECT_EQ(79, whole->strips[k]->GetY());
  }
  EXPECT_TRUE(screen->GetHeader()->IsVisible());
  EXPECT_EQ(9, screen->GetHeader()->GetY());
  EXPECT_EQ(486, screen->GetFooter()->GetY());
  ASSERT_FALSE(script->clock->resets.empty());
  const int left = script->clock->resets.back();
  EXPECT_GT(left, 1000);
  EXPECT_EQ(left / 1000 * 5, Pending()) << "5 for every whole second left";
  EXPECT_EQ(0, screen->GetClock()->GetRemaining());

  ClickDialogItem(screen->GetResultDialog(), EndMatchDialog::kOkItem);
  ASSERT_TRUE(FramesUntil([&] { return script->menuReturns == 1; }, 100));
  EXPECT_EQ(-1, script->state->FindFoundPet(pet)) << "the pet goes home";
  EXPECT_EQ(1, script->state->GetFoundPetCount());
  EXPECT_EQ(left / 1000 * 5, script->state->GetDonations()->GetValue());
}

// Deals of every kind end whole: a swap that makes two joins at once (as in
// 0-3 | 6 | 4 5 | 7 when 6 and 4 5 change places) leaves one group.
TEST_F(UnshredFlyerTest, EveryDealSolvedByMouseEndsInOneGroup) {
  CUnshredFlyerScreen* screen = Start({"p1"});
  for (int game = 0; game < 8; ++game) {
    DismissIntro(screen);
    SolveByMouse(screen);
    EXPECT_TRUE(screen->IsSolved()) << "game " << game;
    script->ShowUnshredTheFlyer(true);
    Frames(1);
  }
}

TEST_F(UnshredFlyerTest, TheFirstLossReplaysAndTheSecondEndsWhateverWonBetween) {
  CUnshredFlyerScreen* screen = Start({"p1", "p2", "p3"});
  script->state->GetDonations()->SetValue(1000);
  DismissIntro(screen);
  LoseByTime(screen);
  EXPECT_EQ(-50, Pending());
  ClickDialogItem(screen->GetResultDialog(), EndMatchDialog::kOkItem);
  ASSERT_TRUE(FramesUntil([&] { return script->switches[ScreenUnshredTheFlyer] == 2; }, 100))
      << "the mini-game step again";
  Frames(2);
  EXPECT_EQ(1, screen->GetLosses());
  EXPECT_EQ(950, script->state->GetDonations()->GetValue()) << "committed";
  EXPECT_EQ(3, script->state->GetFoundPetCount());

  // A win in between does not count the loss out.
  DismissIntro(screen);
  SolveByMouse(screen);
  // The win comes after the flyer's glide and shows its dialog.
  ASSERT_TRUE(FramesUntil(
      [&] {
        auto* d = dynamic_cast<EndMatchDialog*>(screen->GetResultDialog());
        return d != nullptr && d->GetKind() == kResultUnshredWon;
      },
      50));
  ClickDialogItem(screen->GetResultDialog(), EndMatchDialog::kOkItem);
  ASSERT_TRUE(FramesUntil([&] { return script->menuReturns == 1; }, 100));
  EXPECT_EQ(1, screen->GetLosses());
  EXPECT_EQ(2, script->state->GetFoundPetCount());

  script->state->SetLevel(1);
  script->state->SetLevelState(3);
  script->ShowUnshredTheFlyer(true);
  Frames(2);
  const WString pet = screen->GetChosenPet();
  DismissIntro(screen);
  LoseByTime(screen);
  ClickDialogItem(screen->GetResultDialog(), EndMatchDialog::kOkItem);
  ASSERT_TRUE(FramesUntil([&] { return script->menuReturns == 2; }, 100))
      << "the second loss ends the mini-game";
  EXPECT_EQ(0, screen->GetLosses());
  EXPECT_EQ(-1, script->state->FindFoundPet(pet)) << "the pet leaves the found pets all the same";
}

// Each loss says what it cost, and the donations fall by just that: $50, or
// what was left of them. Its OK plays the same flyer once more; the loss of
// that try has the last try's text, and its OK ends the game. Four games in
// a row, from $130: 50 and 50, then the 30 left and nothing, then nothing.
TEST_F(UnshredFlyerTest, ALossSaysWhatItCostAndItsRetryDealsTheSameFlyer) {
  CUnshredFlyerScreen* screen = Start({"p1", "p2", "p3", "p4", "p5", "p6"});
  script->state->GetDonations()->SetValue(130);
  const auto said = [&] {
    auto* dialog = dynamic_cast<EndMatchDialog*>(screen->GetResultDialog());
    return dialog != nullptr ? wstr::ToUtf8(dialog->GetText()) : std::string("no dialog");
  };
  const struct {
    int firstCost, lastCost;
  } games[] = {{50, 50}, {30, 0}, {0, 0}, {0, 0}};
  int donations = 130;
  for (int g = 0; g < 4; ++g) {
    SCOPED_TRACE("game " + std::to_string(g + 1));
    if (g > 0) {
      script->state->SetLevel(1);
      script->state->SetLevelState(3);
      script->ShowUnshredTheFlyer(true);
      Frames(2);
    }
    const WString pet = screen->GetChosenPet();
    ASSERT_FALSE(pet.empty());
    DismissIntro(screen);
    LoseByTime(screen);
    EXPECT_EQ("Lost $" + std::to_string(games[g].firstCost), said());
    const int replays = script->switches[ScreenUnshredTheFlyer];
    ClickDialogItem(screen->GetResultDialog(), EndMatchDialog::kOkItem);
    ASSERT_TRUE(FramesUntil([&] { return script->switches[ScreenUnshredTheFlyer] > replays; }, 100));
    Frames(2);
    donations -= games[g].firstCost;
    EXPECT_EQ(donations, script->state->GetDonations()->GetValue());
    EXPECT_EQ(wstr::ToUtf8(pet), wstr::ToUtf8(screen->GetChosenPet())) << "the same flyer again";

    DismissIntro(screen);
    LoseByTime(screen);
    EXPECT_EQ("Last $" + std::to_string(games[g].lastCost), said());
    const int ends = script->menuReturns;
    ClickDialogItem(screen->GetResultDialog(), EndMatchDialog::kOkItem);
    ASSERT_TRUE(FramesUntil([&] { return script->menuReturns > ends; }, 100));
    donations -= games[g].lastCost;
    EXPECT_EQ(donations, script->state->GetDonations()->GetValue());
    EXPECT_EQ(-1, script->state->FindFoundPet(pet)) << "its pet goes home all the same";
  }
}

TEST_F(UnshredFlyerTest, TheNextButtonEndsWithoutTakingThePet) {
  CUnshredFlyerScreen* screen = Start({"p1"});
  DismissIntro(screen);
  LoseByTime(screen);
  ClickDialogItem(screen->GetResultDialog(), EndMatchDialog::kNextItem);
  ASSERT_TRUE(FramesUntil([&] { return script->menuReturns == 1; }, 100));
  EXPECT_EQ(0, script->state->FindFoundPet(u"p1"));
  EXPECT_EQ(0, screen->GetLosses()) << "not a counted loss";
}

TEST_F(UnshredFlyerTest, TimeRunningOutInTheFinalGlideLoses) {
  // A glide of 500 ms: the win waits 1 s after the flyer is whole.
  WriteConfig(500);
  CUnshredFlyerScreen* screen = Start({"p14"});
  DismissIntro(screen);
  CFlyerStrip* strip = screen->GetGroups()[0]->strips.front();
  ClickStrip(screen, strip);
  // 0.4 s left when the flyer is whole.
  Frames(1, screen->GetClock()->GetRemaining() - 400);
  ClickMember(strip);
  ASSERT_TRUE(screen->IsSolved());
  EXPECT_EQ(Named(UnshredStateWon), Named(screen->GetNextState())) << "the win is asked for";
  ASSERT_TRUE(FramesUntil([&] { return screen->GetState() == UnshredStateLost; }, 60))
      << Named(screen->GetState());
  Frames(150);
  EXPECT_EQ(Named(UnshredStateLost), Named(screen->GetState())) << "the win never comes";
  EXPECT_EQ(-50, Pending());
  ASSERT_NE(nullptr, screen->GetResultDialog());
  EXPECT_EQ(kResultUnshredLost, static_cast<EndMatchDialog*>(screen->GetResultDialog())->GetKind());
}

// Once whole, the flyer is only shown while its strips close up and the win
// waits (twice the glide): a click on it meanwhile lifts nothing, and the
// win comes with the flyer in place.
TEST_F(UnshredFlyerTest, AClickDuringTheFinalGlideDoesNotLiftTheFinishedFlyer) {
  WriteConfig(500);
  CUnshredFlyerScreen* screen = Start({"p1", "p2"});
  DismissIntro(screen);
  for (int guard = 0; guard < 20 && SwapOnce(screen, false); ++guard) {
    if (screen->IsSolved()) break;
    Settle(screen);
  }
  ASSERT_TRUE(screen->IsSolved());
  ASSERT_TRUE(staterequest::Pending(*screen)) << "the win waits";
  CFlyerStripsGroup* whole = screen->GetGroups()[0];
  ClickMember(whole->strips.back());
  EXPECT_FALSE(whole->IsSelected()) << "the finished flyer was lifted";
  ASSERT_TRUE(FramesUntil([&] { return staterequest::Settled(*screen, UnshredStateWon); }, 150))
      << Named(screen->GetState());
  ClickMember(whole->strips.front());  // and while it slides to its place
  EXPECT_FALSE(whole->IsSelected()) << "the flyer was lifted as it slid";
  Settle(screen);
  for (size_t k = 0; k < whole->strips.size(); ++k) {
    EXPECT_EQ(160 + static_cast<int>(k) * 60, whole->strips[k]->GetX()) << "strip " << k;
    EXPECT_EQ(79, whole->strips[k]->GetY()) << "strip " << k;
  }
}

// The click that makes the flyer whole (the drop of a one-strip flyer)
// lands in the frame before the one in which the clock runs out, in that
// frame, or in the frame after, with either shape of clock (the countdown
// itself, or one drawn by a widget of its own as in the game): the clock
// runs on while the flyer glides into place, so the round is lost in every
// case, never won, and takes no more clicks.
TEST_F(UnshredFlyerTest, WhenTheTimeRunsOutTheRoundIsLostAndTakesNoMoreClicks) {
  WriteConfig(50, 2);
  for (bool widget : {false, true}) {
    for (int offset : {-1, 0, 1}) {
      StopApp();
      StartApp({"p14"}, 1);
      script->widgetClock = widget;
      auto* screen = Enter<CUnshredFlyerScreen>(ScreenUnshredTheFlyer);
      Frames(1);
      DismissIntro(screen);
      const std::string where =
          std::string(widget ? "widget clock" : "countdown") + ", release in frame " +
          std::to_string(offset) + " of the time's end";
      ASSERT_EQ(1u, screen->GetGroups().size()) << where;
      CFlyerStrip* strip = screen->GetGroups()[0]->strips.front();
      ClickStrip(screen, strip);
      ASSERT_TRUE(screen->GetGroups()[0]->IsSelected()) << where << ": lifted";
      MiniGameClock* clock = screen->GetClock();
      const int start = 30 - 10 * offset;
      ASSERT_TRUE(FramesUntil([&] { return clock->GetRemaining() <= start; }, 400)) << where;
      ASSERT_EQ(start, clock->GetRemaining()) << where;
      ClickMember(strip);
      ASSERT_TRUE(FramesUntil([&] { return screen->GetResultDialog() != nullptr; }, 100))
          << where << ": state " << Named(screen->GetState());
      Frames(60);
      EXPECT_EQ(Named(UnshredStateLost), Named(screen->GetState())) << where << ": lost, not won";
      EXPECT_EQ(kResultUnshredLost,
                static_cast<EndMatchDialog*>(screen->GetResultDialog())->GetKind())
          << where;
      EXPECT_EQ(-50, Pending()) << where << ": the loss costs 50, no time is paid";
      EXPECT_EQ(offset <= 0, screen->IsSolved()) << where << ": a drop after the time is not taken";
      const bool lifted = screen->GetGroups()[0]->IsSelected();
      screen->StripClicked(strip->GetID(), 1);
      Frames(30);
      EXPECT_EQ(lifted, screen->GetGroups()[0]->IsSelected())
          << where << ": no click after the time";
      EXPECT_EQ(Named(UnshredStateLost), Named(screen->GetState())) << where;
    }
  }
}

TEST_F(UnshredFlyerTest, AOneStripFlyerIsSolvedByItsDrop) {
  WriteConfig(0);
  CUnshredFlyerScreen* screen = Start({"p14"});
  DismissIntro(screen);
  ASSERT_EQ(1, screen->GetStripCount());
  CFlyerStrip* strip = screen->GetGroups()[0]->strips.front();
  EXPECT_EQ(480, screen->GetStripWidth());
  ClickStrip(screen, strip);
  EXPECT_FALSE(screen->IsSolved()) << "lifted";
  ClickStrip(screen, strip);
  EXPECT_TRUE(screen->IsSolved());
  EXPECT_TRUE(FramesUntil([&] { return screen->GetState() == UnshredStateWon; }, 10))
      << "with a glide of 0 ms the win still comes: " << Named(screen->GetState());
}

TEST_F(UnshredFlyerTest, AFlyerWithoutStripsCountsAsSolved) {
  CUnshredFlyerScreen* screen = Start({"p15"});
  EXPECT_EQ(0, screen->GetStripCount());
  EXPECT_EQ(0, screen->GetStripWidth());
  EXPECT_TRUE(screen->GetGroups().empty());
  ASSERT_TRUE(FramesUntil([&] { return script->menuReturns == 1; }, 20));
  EXPECT_EQ(-1, script->state->FindFoundPet(u"p15"));
  // Its teardown and a new game tear down and build whole.
  script->state->AddFoundPet(u"p3");
  script->ShowUnshredTheFlyer(true);
  Frames(1);
  EXPECT_EQ(8, screen->GetStripCount());
  EXPECT_EQ(1, std::count_if(screen->GetScreenCast()->GetCastMembers().begin(),
                             screen->GetScreenCast()->GetCastMembers().end(),
                             [](CastMember* m) { return m->GetH() == 40 && m->GetX() == 0 &&
                                                        m->GetPriority() == 100000; }))
      << "one background";
}

TEST_F(UnshredFlyerTest, WithoutFoundPetsALastNonStoryDrawIsTaken) {
  CUnshredFlyerScreen* screen = Start({});
  const WString pet = screen->GetChosenPet();
  if (!pet.empty()) {
    const int index = script->pets->GetPetIndex(pet);
    ASSERT_GE(index, 0);
    EXPECT_FALSE(script->pets->GetPetByIndex(index)->storyPet);
  }
  // A catalogue of story pets only leaves the pet unchosen.
  WriteProgramFile("cfg/Pets.cfg", "[Pets]\nCount=1\n[Pet0]\nId=p12\nFullImage=p12_full\nStoryPet=1\n");
  script->pets->Load(u"cfg/Pets.cfg");
  script->ShowUnshredTheFlyer(true);
  Frames(1);
  EXPECT_TRUE(screen->GetChosenPet().empty());
  EXPECT_EQ(0, screen->GetStripCount());
}

TEST_F(UnshredFlyerTest, TheScreenMayGoWhileBuilt) {
  CUnshredFlyerScreen* screen = Start({"p1"});
  Frames(5);
  screen->ShowMessageBox(u"Again");
  Frames(5);
  script->screen = nullptr;
  DeleteThroughCast(screen);
  Frames(2);
}

}  // namespace
