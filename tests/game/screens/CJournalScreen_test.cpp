// Tests of the journal screen on a real application object: the spread table, paging with the two buttons, the demo's records on its book's ruled lines, the close button through state 3, entry at the last spread with the left panel hidden, and teardown.
#include "game/screens/CJournalScreen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "framework/app/Framework.h"
#include "framework/cast/AnimationManager.h"
#include "framework/cast/Cast.h"
#include "framework/cast/CastMemberButton.h"
#include "framework/cast/CastMemberTextImage.h"
#include "framework/core/Format.h"
#include "framework/core/StringUtils.h"
#include "framework/media/Font.h"
#include "framework/media/ImageResources.h"
#include "game/state/CDQGameStateData.h"
#include "support/ErrorLines.h"
#include "support/GameFixture.h"
#include "support/ScreenOwner.h"

namespace {

// Minimal owner for the journal screen. It hands out a real game state and writes the three calls
// it overrides into one list of strings, so a test can compare both which calls came and in what
// order.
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
  // Replaces all records; the number in each caption is the record's index, which lets a test read
  // off the caption which record a page shows. Only the data changes here: the journal picks it up
  // at the next ShowSpread, ShowLastSpread or entry.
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
  // The pictures and both config files have to exist before Make, because CreateObjects reads the
  // layout while it builds the members.
  void SetUp() override {
    GameFixture::SetUp();
    // The red value 120 is what a later test looks for in the middle of the window to tell that
    // the book was painted.
    WritePicture("images/bg.png", 800, 600, 120, 90, 40);
    WritePicture("images/btn.png", 160, 40, 255, 255, 255);
    WriteProgramFile(
        "cfg/images.cfg",
        "[images]\njournalscreen_bg=images/bg.png,1,1,opaque\njournal_prev=images/btn.png,4,1\n"
        "journal_next=images/btn.png,4,1\njournal_close=images/btn.png,4,1\n");
    WriteLayout("");
    Make();
  }
  // The layout, with more lines of its section "Main".
  void WriteLayout(const std::string& more) {
    const std::string font = "font=" + TestFontPath() + "\nfontsize=14\n";
    // The extra lines go in before the first font section, so they still belong to "Main";
    // appended at the end they would fall into "RecordNumbersFont".
    WriteProgramFile("cfg/journal.cfg",
                     "[Main]\nRecordsWidth=200\nLeftCaptionPos=380,80\nRightCaptionPos=420,80\n"
                     "LeftRecordPos=100,120\nRightRecordPos=420,120\nLeftRecordNumberPos=240,540\n"
                     "RightRecordNumberPos=560,540\nTextColor=20,20,20,255\nPrevBtnPos=40,540\n"
                     "NextBtnPos=720,540\nCloseBtnPos=700,20\n" +
                         more + "[TextFont]\n" + font + "[CaptionFont]\n" + font +
                         "[RecordNumbersFont]\n" + font);
  }
  // The application object (the pictures of the image group `pictures`
  // loaded, when given), the owner and the journal built in its cast.
  void Make(const char16_t* pictures = nullptr) {
    fw = std::make_unique<Framework>();
    ASSERT_TRUE(fw->OnInit(0, nullptr));
    // Comes after OnInit and before CreateObjects, so the group's pictures are there when the
    // members are built. JournalTest passes nothing and relies on the small pictures it wrote
    // itself.
    if (pictures != nullptr) ImageResources::Load(pictures);
    owner = std::make_unique<Owner>(fw.get());
    journal = new CJournalScreen(owner.get());
    journal->CreateObjects();
    journal->SetCast(nullptr);
  }
  // Takes things down in the reverse of Make: the journal goes first, since it was built on the
  // owner, then the owner, then the application object both depend on. The one frame runs after
  // the members are removed and while the journal still exists.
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
  // Moves the clock by 10 before each pass of the application, so Frames(4) covers 40 in four
  // passes.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      clock.Advance(10);
      fw->DoIt();
    }
  }
  // Reads a lone space as empty, so the expected values can simply say u"" for a page without
  // text.
  WString Text(CastMemberTextImage* t) { return t->GetText() == u" " ? WString() : t->GetText(); }

  std::unique_ptr<Framework> fw;
  std::unique_ptr<Owner> owner;
  // Owned by the fixture although it is a raw pointer: TearDown deletes it, ahead of the owner.
  CJournalScreen* journal = nullptr;
};

// The demo's journal on the assembled game folder, with the story's records.
class DemoJournalTest : public JournalTest {
 protected:
  // Calls the base fixture's SetUp directly and skips JournalTest's, so no test pictures or layout
  // are written. The folder and the encryption switch are set before Make, which already reads
  // config files.
  void SetUp() override {
    GameFixture::SetUp();
    File::SetProgramFolder(wstr::FromUtf8(FW_GAME_DIR));
    ConfigFile::TurnEncryption(true);
    Make(CJournalScreen::kImageGroup);
  }
};

// The rows of the painted window between top and bottom at column x that
// are darker than the rows above and below them: the book's ruled lines.
std::vector<int> RuledRows(Framework* fw, int x, int top, int bottom) {
  std::vector<int> rows;
  auto red = [&](int y) { return fw->GetMainManager()->GetPixel(x, y).GetR(); };
  // Starts at row 1 at the lowest, because each row is compared with the one above it. Both
  // neighbours must be lighter by more than 10: red values 200, 180, 200 give a rule, 200, 190,
  // 200 do not. Only rules one row thick are found, as two equally dark rows hide each other.
  for (int y = std::max(1, top); y < bottom; ++y)
    if (red(y) + 10 < red(y - 1) && red(y) + 10 < red(y + 1)) rows.push_back(y);
  return rows;
}

// The records' lines stand on the book's ruled lines, one line a rule: each
// line's letters, and the caption's, sit on a rule (its base line 0 to 2
// rows above it) with no rule through them; the captions start where their
// pages' texts do.
TEST_F(DemoJournalTest, TheRecordsLinesStandOnTheRuledLines) {
  ConfigFile story(u"cfg/journal.cfg");
  auto& records = owner->state->GetJournalData()->records;
  // Two records fill exactly one spread, record 0 on the left page and record 1 on the right, so
  // the checks below have text on both sides.
  for (const char16_t* id : {u"level1_start", u"level1_harbour"}) {
    std::vector<WString> parts;
    // Each entry holds the caption and the text with one "|" between them; a second "|" in the
    // text would make three parts and stop the test.
    StringUtils::SplitString(static_cast<WString>(story.Value(u"Records", id, u"")), u"|", parts);
    ASSERT_EQ(2u, parts.size()) << wstr::ToUtf8(id);
    records.push_back(JournalRecord{id, parts[0], parts[1]});
  }
  journal->ChangeState(JournalStateEntry);
  journal->SetActive(true);
  // The frames have to run first, because the rules are searched in the painted window and not in
  // the picture.
  Frames(4);
  CJournalConfigFile* layout = journal->GetLayout();
  ASSERT_TRUE(layout->textFont != nullptr && layout->captionFont != nullptr);
  for (int side : {0, 1}) {
    SCOPED_TRACE(side == 0 ? "left page" : "right page");
    CastMemberTextImage* text = journal->GetText(side);
    CastMemberTextImage* caption = journal->GetCaption(side);
    const std::vector<WString>& lines = text->GetLines();
    // Also keeps the division below from dividing by zero.
    ASSERT_GE(lines.size(), 3u);
    const int pitch = text->GetTextH() / static_cast<int>(lines.size());
    // The lines: the caption's, then the text's (their tops and base lines).
    std::vector<std::pair<int, int>> letters = {
        {caption->GetY(), caption->GetY() + layout->captionFont->Ascent()}};
    for (size_t i = 0; i < lines.size(); ++i) {
      const int top = text->GetY() + static_cast<int>(i) * pitch;
      letters.push_back({top, top + layout->textFont->Ascent()});
    }
    // The rules in the page's margin beside the text (the left page's outer
    // margin, the right page's), where no letter lies.
    const int column =
        side == 0 ? text->GetX() - 12 : text->GetX() + text->GetLayoutWidth() + 12;
    // The search runs one line beyond the text's end, so that the rule under the last line is
    // still found.
    const std::vector<int> rules = RuledRows(fw.get(), column, caption->GetY(),
                                             text->GetY() + text->GetTextH() + pitch);
    for (size_t i = 0; i < letters.size(); ++i) {
      const int top = letters[i].first, base = letters[i].second;
      int under = 0, through = 0;
      for (int rule : rules) {
        // With a top of 120 and a base line of 134, a rule at 134, 135 or 136 carries the letters
        // and one from 123 to 133 cuts through them. Rules at 120 to 122 count as neither, since
        // they may belong to the line above.
        if (rule >= base && rule <= base + 2) ++under;
        if (rule > top + 2 && rule < base) ++through;
      }
      const std::string what = i == 0 ? "the caption" : "line " + std::to_string(i);
      EXPECT_EQ(1, under) << "a rule under " << what << " (letters " << top << " to " << base
                          << ", rules " << ::testing::PrintToString(rules) << ")";
      EXPECT_EQ(0, through) << "a rule through " << what;
    }
    // A right-justified caption starts after the free width of its box: a text 80 wide in a box of
    // 200 adds 120.
    EXPECT_EQ(text->GetX(), caption->GetX() + caption->JustifyXOffset() +
                                (caption->GetJustification() == kJustifyRight
                                     ? caption->GetW() - caption->GetTextW()
                                     : 0))
        << "the caption starts where its page's text does";
  }
}

TEST_F(JournalTest, BuildsItsMembersFromTheLayout) {
  ASSERT_TRUE(journal->IsBuilt());
  EXPECT_EQ(402, journal->GetPrevButton()->GetID());
  EXPECT_EQ(403, journal->GetNextButton()->GetID());
  EXPECT_EQ(404, journal->GetCloseButton()->GetID());
  EXPECT_EQ(40, journal->GetPrevButton()->GetX());
  EXPECT_EQ(journal, journal->GetCloseButton()->GetButtonListener());
  // No spread has been shown yet, and -1 stands for no record.
  EXPECT_EQ(-1, journal->GetFirstRecord());
  EXPECT_EQ(200, journal->GetText(0)->GetLayoutWidth());
  EXPECT_EQ(journal->GetScreenCast(), journal->GetText(1)->GetCast());
}

// A spread starts at an even record, so the last one for 5 records starts at 4 and for 4 records
// at 2. A start outside the records, such as 9 or -3 with 5 of them, falls back to 0.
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
  // All rows use the same journal, so each also checks that the texts of the row before are
  // replaced or emptied.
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
    // Position 0 means the text starts with the expected words. An empty expectation is found at 0
    // in any text, which is why the next check asks for emptiness separately.
    EXPECT_EQ(0u, journal->GetText(0)->GetText().find(c.texts[1])) << what;
    if (c.texts[1].empty()) {
      EXPECT_EQ(WString(), Text(journal->GetText(0))) << what;
    }
    EXPECT_EQ(c.texts[2], Text(journal->GetCaption(1))) << what;
    if (c.texts[2].empty()) {
      EXPECT_EQ(WString(), Text(journal->GetText(1))) << what;
    }
    // Page numbers count from 1, so first record 4 gives 5 and 6; an empty journal still shows 1
    // and 2.
    EXPECT_EQ(Format(u"%d", c.leftNumber), journal->GetNumber(0)->GetText()) << what;
    EXPECT_EQ(Format(u"%d", c.leftNumber + 1), journal->GetNumber(1)->GetText()) << what;
    EXPECT_EQ(c.prev, journal->GetPrevButton()->GetEnabled()) << what;
    // Next is on only while a record lies beyond the two shown: with 5 records, start 2 leaves
    // record 4, while start 4 leaves nothing.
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

// "LeftCaptionJustify" stands the left caption on its point: ending there
// (3, the usual), starting there (1) or centred on it (2); another value is
// an error line naming the file, and 3 stands.
TEST_F(JournalTest, TheLeftCaptionStandsOnItsPointAsTheLayoutSays) {
  const struct Case {
    const char* line;
    int justify;
    bool error;
  } cases[] = {{"", 3, false},
               {"LeftCaptionJustify=1\n", 1, false},
               {"LeftCaptionJustify=2\n", 2, false},
               {"LeftCaptionJustify=7\n", 3, true},
               {"LeftCaptionJustify=0\n", 3, true}};
  owner->SetRecords(2);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    WriteLayout(c.line);
    // Has to be listening before CreateObjects, which is where the layout is read and the error
    // line arises.
    ErrorLines caught;
    journal->DestroyObjects();
    // Ends the cycle between the two builds so that the old members have left the cast before the
    // new ones join it.
    journal->GetScreenCast()->EndAnimationCycle();
    journal->CreateObjects();
    const std::vector<std::string> errors = caught.Take();
    journal->ShowSpread(0);
    CastMemberTextImage* caption = journal->GetCaption(0);
    const int start = caption->GetX() + (c.justify == 3   ? caption->GetW() - caption->GetTextW()
                                         : c.justify == 2 ? caption->JustifyXOffset()
                                                          : 0);
    // For a caption 80 wide on the point 380, the text starts at 300, 340 or 380 for the values 3,
    // 2 and 1. The check allows a difference of 1 for the rounding when a width is halved.
    const int expected = c.justify == 3   ? 380 - caption->GetTextW()
                         : c.justify == 2 ? 380 - caption->GetTextW() / 2
                                          : 380;
    EXPECT_EQ(c.justify, caption->GetJustification());
    EXPECT_NEAR(expected, start, 1) << "where the caption's text starts";
    ASSERT_EQ(c.error ? 1u : 0u, errors.size());
    if (c.error) {
      EXPECT_NE(std::string::npos, errors[0].find("cfg/journal.cfg")) << errors[0];
    }
  }
}

TEST_F(JournalTest, PagingBackAndForthWithTheButtons) {
  owner->SetRecords(5);
  journal->ChangeState(JournalStateEntry);
  journal->SetActive(true);
  Frames(4);
  ASSERT_EQ(4, journal->GetFirstRecord()) << "opens at the newest record";
  EXPECT_EQ(JournalStateOpen, journal->GetState()) << "then waits for clicks";
  // Each pair is a button id and the first record expected after it. Previous at 0 and next at 4
  // stay where they are, and 405, which is none of the three buttons, changes nothing.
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
  // The whole list is compared, so each call comes once in the four frames, with the panel hidden
  // before the splash goes.
  EXPECT_EQ((std::vector<WString>{u"left panel 0", u"splash 0"}), owner->calls);
  EXPECT_EQ(120, fw->GetMainManager()->GetPixel(400, 300).GetR()) << "the book is painted";
  owner->calls.clear();
  journal->ButtonClicked(404, 0);
  Frames(3);
  // Closing alone asks only for the map; the left panel comes back when the journal is made
  // inactive below.
  EXPECT_EQ((std::vector<WString>{u"map 1"}), owner->calls);
  owner->calls.clear();
  journal->SetActive(false);
  EXPECT_EQ((std::vector<WString>{u"left panel 1"}), owner->calls);
}

TEST_F(JournalTest, TeardownReleasesEveryMember) {
  Cast* cast = journal->GetScreenCast();
  // The three buttons and the caption, text and number of each page make nine of the ten.
  EXPECT_EQ(10u, cast->GetCastMembers().size());
  journal->DestroyObjects();
  // The cast is checked only after its cycle has ended, the same order the layout test uses before
  // it builds again.
  cast->EndAnimationCycle();
  EXPECT_TRUE(cast->GetCastMembers().empty());
  EXPECT_FALSE(journal->IsBuilt());
  EXPECT_EQ(nullptr, journal->GetLayout());
  // The same journal can be built again after its teardown, and it is left built for TearDown to
  // destroy.
  journal->CreateObjects();
  EXPECT_TRUE(journal->IsBuilt());
}

}  // namespace
