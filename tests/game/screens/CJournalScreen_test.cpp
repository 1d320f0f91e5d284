// Tests of the journal screen on a real application object: the spread table, paging with the two buttons, the close button through state 3, entry at the last spread with the left panel hidden, and teardown.
#include "game/screens/CJournalScreen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/app/Framework.h"
#include "framework/cast/AnimationManager.h"
#include "framework/cast/Cast.h"
#include "framework/cast/CastMemberButton.h"
#include "framework/cast/CastMemberTextImage.h"
#include "framework/core/Format.h"
#include "game/state/CDQGameStateData.h"
#include "support/GameFixture.h"
#include "support/ScreenOwner.h"

namespace {

class Owner : public ScreenOwner {
 public:
  explicit Owner(Framework* fw) : ScreenOwner(fw) {
    state = std::make_unique<CDQGameStateData>(this, u"", u"cfg/nostory.cfg", u"cfg/nojournal.cfg");
  }
  CDQGameStateData* GetGameState() override { return state.get(); }
  void ShowMap(bool refresh) override { calls.push_back(Format(u"map %d", refresh ? 1 : 0)); }
  void ShowLeftPanel(bool show) override {
    calls.push_back(Format(u"left panel %d", show ? 1 : 0));
  }
  void ShowLoadingSplash(bool show) override {
    calls.push_back(Format(u"splash %d", show ? 1 : 0));
  }
  void SetRecords(int n) {
    auto& records = state->GetJournalData()->records;
    records.clear();
    for (int i = 0; i < n; ++i)
      records.push_back(JournalRecord{Format(u"r%d", i), Format(u"Caption %d", i),
                                      Format(u"Text of record %d, long enough to wrap", i)});
  }

  std::unique_ptr<CDQGameStateData> state;
  std::vector<WString> calls;
};

class JournalTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    WritePicture("images/bg.png", 800, 600, 120, 90, 40);
    WritePicture("images/btn.png", 160, 40, 255, 255, 255);
    WriteProgramFile(
        "cfg/images.cfg",
        "[images]\njournalscreen_bg=images/bg.png,1,1,opaque\njournal_prev=images/btn.png,4,1\n"
        "journal_next=images/btn.png,4,1\njournal_close=images/btn.png,4,1\n");
    const std::string font = "font=" + TestFontPath() + "\nfontsize=14\n";
    WriteProgramFile("cfg/journal.cfg",
                     "[Main]\nRecordsWidth=200\nLeftCaptionPos=380,80\nRightCaptionPos=420,80\n"
                     "LeftRecordPos=100,120\nRightRecordPos=420,120\nLeftRecordNumberPos=240,540\n"
                     "RightRecordNumberPos=560,540\nTextColor=20,20,20,255\nPrevBtnPos=40,540\n"
                     "NextBtnPos=720,540\nCloseBtnPos=700,20\n"
                     "[TextFont]\n" +
                         font + "[CaptionFont]\n" + font + "[RecordNumbersFont]\n" + font);
    fw = std::make_unique<Framework>();
    ASSERT_TRUE(fw->OnInit(0, nullptr));
    owner = std::make_unique<Owner>(fw.get());
    journal = new CJournalScreen(owner.get());
    journal->CreateObjects();
    journal->SetCast(nullptr);
  }
  void TearDown() override {
    journal->SetActive(false);
    journal->DestroyObjects();
    journal->RemoveAllCastMembers();
    Frames(1);
    delete journal;
    owner.reset();
    fw->OnExit();
    fw.reset();
    GameFixture::TearDown();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      clock.Advance(10);
      fw->DoIt();
    }
  }
  WString Text(CastMemberTextImage* t) { return t->GetText() == u" " ? WString() : t->GetText(); }

  std::unique_ptr<Framework> fw;
  std::unique_ptr<Owner> owner;
  CJournalScreen* journal = nullptr;
};

TEST_F(JournalTest, BuildsItsMembersFromTheLayout) {
  ASSERT_TRUE(journal->IsBuilt());
  EXPECT_EQ(402, journal->GetPrevButton()->GetID());
  EXPECT_EQ(403, journal->GetNextButton()->GetID());
  EXPECT_EQ(404, journal->GetCloseButton()->GetID());
  EXPECT_EQ(40, journal->GetPrevButton()->GetX());
  EXPECT_EQ(journal, journal->GetCloseButton()->GetButtonListener());
  EXPECT_EQ(-1, journal->GetFirstRecord());
  EXPECT_EQ(200, journal->GetText(0)->GetLayoutWidth());
  EXPECT_EQ(journal->GetScreenCast(), journal->GetText(1)->GetCast());
}

TEST_F(JournalTest, SpreadTable) {
  struct Case {
    int records;
    int asked;  // -100: the last spread
    int first;
    std::vector<WString> texts;  // left caption, left text's start, right caption
    int leftNumber;
    bool prev, next;
  };
  const std::vector<Case> cases = {
      {0, -100, -1, {u"", u"", u""}, 1, false, false},
      {5, -100, 4, {u"Caption 4", u"Text of record 4", u""}, 5, true, false},
      {4, -100, 2, {u"Caption 2", u"Text of record 2", u"Caption 3"}, 3, true, false},
      {1, -100, 0, {u"Caption 0", u"Text of record 0", u""}, 1, false, false},
      {5, 0, 0, {u"Caption 0", u"Text of record 0", u"Caption 1"}, 1, false, true},
      {5, 2, 2, {u"Caption 2", u"Text of record 2", u"Caption 3"}, 3, true, true},
      {5, 9, 0, {u"Caption 0", u"Text of record 0", u"Caption 1"}, 1, false, true},
      {5, -3, 0, {u"Caption 0", u"Text of record 0", u"Caption 1"}, 1, false, true},
  };
  for (const Case& c : cases) {
    owner->SetRecords(c.records);
    if (c.asked == -100) {
      journal->ShowLastSpread();
    } else {
      journal->ShowSpread(c.asked);
    }
    const std::string what =
        "records " + std::to_string(c.records) + ", asked " + std::to_string(c.asked);
    EXPECT_EQ(c.first, journal->GetFirstRecord()) << what;
    EXPECT_EQ(c.texts[0], Text(journal->GetCaption(0))) << what;
    EXPECT_EQ(0u, journal->GetText(0)->GetText().find(c.texts[1])) << what;
    if (c.texts[1].empty()) {
      EXPECT_EQ(WString(), Text(journal->GetText(0))) << what;
    }
    EXPECT_EQ(c.texts[2], Text(journal->GetCaption(1))) << what;
    if (c.texts[2].empty()) {
      EXPECT_EQ(WString(), Text(journal->GetText(1))) << what;
    }
    EXPECT_EQ(Format(u"%d", c.leftNumber), journal->GetNumber(0)->GetText()) << what;
    EXPECT_EQ(Format(u"%d", c.leftNumber + 1), journal->GetNumber(1)->GetText()) << what;
    EXPECT_EQ(c.prev, journal->GetPrevButton()->GetEnabled()) << what;
    EXPECT_EQ(c.next, journal->GetNextButton()->GetEnabled()) << what;
  }
  // The numbers are centred on their points; the left caption ends at its point.
  CastMemberTextImage* left = journal->GetNumber(0);
  EXPECT_EQ(240, left->GetX() + left->GetTextW() / 2);
  EXPECT_EQ(540, left->GetY());
  CastMemberTextImage* caption = journal->GetCaption(0);
  EXPECT_EQ(380, caption->GetX() + caption->GetW());
  EXPECT_EQ(3, caption->GetJustification());
}

TEST_F(JournalTest, PagingBackAndForthWithTheButtons) {
  owner->SetRecords(5);
  journal->ChangeState(JournalStateEntry);
  journal->SetActive(true);
  Frames(4);
  ASSERT_EQ(4, journal->GetFirstRecord()) << "opens at the newest record";
  EXPECT_EQ(JournalStateOpen, journal->GetState()) << "then waits for clicks";
  const std::vector<std::pair<int, int>> clicks = {{402, 2}, {402, 0}, {402, 0}, {403, 2},
                                                   {403, 4}, {403, 4}, {405, 4}};
  for (const auto& click : clicks) {
    journal->ButtonClicked(click.first, 0);
    EXPECT_EQ(click.second, journal->GetFirstRecord()) << "after id " << click.first;
  }
  EXPECT_EQ(u"Caption 4", journal->GetCaption(0)->GetText());
  // A record added while away is on the last spread next time.
  owner->SetRecords(6);
  journal->SetActive(false);
  journal->ChangeState(JournalStateEntry);
  journal->SetActive(true);
  Frames(3);
  EXPECT_EQ(4, journal->GetFirstRecord());
  EXPECT_EQ(u"Caption 5", journal->GetCaption(1)->GetText());
}

TEST_F(JournalTest, TheLeftPanelHidesWhileTheJournalIsShownAndCloseGoesToTheMap) {
  owner->SetRecords(0);
  journal->ChangeState(JournalStateEntry);
  journal->SetActive(true);
  Frames(4);
  EXPECT_EQ((std::vector<WString>{u"left panel 0", u"splash 0"}), owner->calls);
  EXPECT_EQ(120, fw->GetMainManager()->GetPixel(400, 300).GetR()) << "the book is painted";
  owner->calls.clear();
  journal->ButtonClicked(404, 0);
  Frames(3);
  EXPECT_EQ((std::vector<WString>{u"map 1"}), owner->calls);
  owner->calls.clear();
  journal->SetActive(false);
  EXPECT_EQ((std::vector<WString>{u"left panel 1"}), owner->calls);
}

TEST_F(JournalTest, TeardownReleasesEveryMember) {
  Cast* cast = journal->GetScreenCast();
  EXPECT_EQ(10u, cast->GetCastMembers().size());
  journal->DestroyObjects();
  cast->EndAnimationCycle();
  EXPECT_TRUE(cast->GetCastMembers().empty());
  EXPECT_FALSE(journal->IsBuilt());
  EXPECT_EQ(nullptr, journal->GetLayout());
  journal->CreateObjects();
  EXPECT_TRUE(journal->IsBuilt());
}

}  // namespace
