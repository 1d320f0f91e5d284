// Tests of the search diagnostics: entry parsing, the runner's queue and hacked order, recording and the report's exact text.
#include "game/search/SearchDiagnostics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/core/ConfigFile.h"
#include "framework/core/WString.h"
#include "game/screens/GameScreenServices.h"
#include "game/state/CPetsInfo.h"
#include "game/search/SearchScreenTestScene.h"
#include "game/state/DeveloperSettings.h"
#include "support/ConfigFixture.h"

namespace {

// Checks the runner that hands out debug searches one at a time, and the report of which pets were
// recorded at which location. NextSearch works through a queue read from the order file when asked
// with the diagnostics quib, marks one step for the final report, and afterwards follows the
// hacked order. Record collects item pets and WriteDiagnosticsReport turns them into text in the
// per-user folder. Queue position, hacked position and records all live in one shared instance, so
// the fixtures reset it before and after each test; within a test, the order of calls decides
// every result.
class SearchDiagnosticsTest : public ConfigFixture {
 protected:
  void SetUp() override {
    ConfigFixture::SetUp();
    SearchDiagnostics::ResetForTesting();
  }
  void TearDown() override {
    SearchDiagnostics::ResetForTesting();
    ConfigFixture::TearDown();
  }
  // The order file as the runner opens it, with the given text.
  std::unique_ptr<ConfigFile> Order(const std::string& text) {
    // The file is written in lower case and opened in mixed case, so these tests also rely on the
    // lookup accepting either spelling.
    WriteProgramFile("cfg/searchscreen.cfg", text);
    return std::make_unique<ConfigFile>(u"cfg/SearchScreen.cfg");
  }
  // Joins count steps into one string, such as "Park:2 " for a plain step and "Harbour:1! " for
  // one that asks for the final report. The position stays in d, so a second call carries on where
  // the first stopped.
  static std::string Steps(SearchDiagnostics& d, int quib, ConfigFile& order, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) {
      const DebugSearchStep step = d.NextSearch(quib, order);
      out += wstr::ToUtf8(step.location) + ":" + std::to_string(step.number) +
             (step.writeFinalReport ? "!" : "") + " ";
    }
    return out;
  }
};

// A script whose pets catalogue is the test's.
class PetsScript : public GameScreenServices {
 public:
  explicit PetsScript(CPetsInfo* pets) : pets_(pets) {}
  CPetsInfo* GetPetsInfo() override { return pets_; }

 private:
  // Borrowed: the catalogue has to outlive the script.
  CPetsInfo* pets_;
};

// The default of 7 is used only when the entry has no colon. After a colon, text without digits
// gives 0, trailing characters are dropped, and a number too large for an int stops at 2147483647.
TEST(SearchDiagnosticsSplit, EntryParsing) {
  struct Case {
    WString entry;
    std::string location;
    int number;
    bool hasNumber;
  } cases[] = {
      {u"Park", "Park", 7, false},
      {u"Park:2", "Park", 2, true},
      {u"Park: 3", "Park", 3, true},
      {u"Park:+4x", "Park", 4, true},
      {u"Park:-2", "Park", -2, true},
      {u"Park:", "Park", 0, true},
      {u"Park:abc", "Park", 0, true},
      {u"Park:2:5", "Park", 2, true},
      {u":5", "", 5, true},
      {u"Park:99999999999", "Park", 2147483647, true},
  };
  for (const Case& c : cases) {
    // Starts as the opposite of the expected flag, so a SplitEntry that leaves it untouched fails
    // the check.
    bool hasNumber = !c.hasNumber;
    const DiagnosticsSearch s = SearchDiagnostics::SplitEntry(c.entry, 7, &hasNumber);
    EXPECT_EQ(c.location, wstr::ToUtf8(s.first)) << wstr::ToUtf8(c.entry);
    EXPECT_EQ(c.number, s.second) << wstr::ToUtf8(c.entry);
    EXPECT_EQ(c.hasNumber, hasNumber) << wstr::ToUtf8(c.entry);
  }
}

// count is the number of the last entry, not how many there are: 3 to 5 is three entries, and with
// repeat=2 that makes six steps. The queue is therefore still open after five and done with the
// sixth.
TEST_F(SearchDiagnosticsTest, DiagnosticsQueueRepeatsEachEntryThenWritesTheFinalReportOnce) {
  auto order = Order(
      "[GameStateDiagnosticsOrder]\nstarting_number=3\ncount=5\nrepeat=2\n"
      "search_003=Park:2\nsearch_004=Harbour\n"
      "[Defines]\nMagicShop=Park\n"
      "[HackedSearchOrder]\nstarting_number=1\ncount=2\nsearch_001=Harbour\nsearch_002=Park\n");
  SearchDiagnostics& d = SearchDiagnostics::Instance();
  // Entry 5 is missing: the define stands in, with search number 1.
  EXPECT_EQ("Park:2 Park:2 Harbour:1 Harbour:1 Park:1 ",
            Steps(d, developer::kQuibDiagnostics, *order, 5));
  EXPECT_FALSE(d.QueueDone());
  EXPECT_EQ("Park:1 ", Steps(d, developer::kQuibDiagnostics, *order, 1));
  EXPECT_TRUE(d.QueueDone());
  // After the queue: the final report once, then the hacked order goes on.
  EXPECT_EQ("Harbour:1! Park:1 Harbour:2 ", Steps(d, developer::kQuibDiagnostics, *order, 3));
  // The state outlives the run: no second queue.
  EXPECT_EQ("Park:2 ", Steps(d, developer::kQuibDiagnostics, *order, 1));
}

// Starting at 2 with a count of 1 leaves nothing to queue. The final-report mark comes with the
// second step, not the first, and with no define MagicShop stays as the location name.
TEST_F(SearchDiagnosticsTest, EmptyQueueGoesStraightToTheHackedOrder) {
  auto order = Order("[GameStateDiagnosticsOrder]\nstarting_number=2\ncount=1\n");
  SearchDiagnostics& d = SearchDiagnostics::Instance();
  EXPECT_EQ("MagicShop:1 MagicShop:1! MagicShop:1 ",
            Steps(d, developer::kQuibDiagnostics, *order, 3));
  EXPECT_TRUE(d.QueueDone());
}

TEST_F(SearchDiagnosticsTest, HackedOrderWithoutSectionStartsAtZeroAndWrapsThroughFourSets) {
  auto order = Order("[Defines]\nMagicShop=Shop\n");
  SearchDiagnostics& d = SearchDiagnostics::Instance();
  // Entry 0, then 1 to 22, all of set 1.
  const DebugSearchStep first = d.NextSearch(developer::kQuibNone, *order);
  EXPECT_EQ(u"Shop", first.location);
  EXPECT_EQ(1, first.number);
  EXPECT_EQ(0, d.HackedPosition());
  for (int n = 1; n <= 22; ++n) {
    // A quib other than the diagnostics one, here 5, advances the same hacked position.
    EXPECT_EQ(1, d.NextSearch(5, *order).number) << "entry " << n;
    EXPECT_EQ(n, d.HackedPosition());
  }
  // Each wrap goes back to entry 1 with the next set, back to 1 after 4.
  const int sets[] = {2, 3, 4, 1};
  for (int set : sets) {
    const DebugSearchStep step = d.NextSearch(developer::kQuibNone, *order);
    EXPECT_EQ(1, d.HackedPosition());
    EXPECT_EQ(set, step.number);
    EXPECT_FALSE(step.writeFinalReport);
    // Walks on to entry 22, so that the next pass begins exactly at a wrap.
    for (int n = 2; n <= 22; ++n) d.NextSearch(developer::kQuibNone, *order);
  }
}

TEST_F(SearchDiagnosticsTest, HackedEntryNumberSetsTheSetForTheFollowingEntries) {
  auto order = Order(
      "[HackedSearchOrder]\nstarting_number=1\ncount=3\n"
      "search_001=Park\nsearch_002=Harbour:3\nsearch_003=Park\n");
  SearchDiagnostics& d = SearchDiagnostics::Instance();
  // Harbour:3 switches the set to 3, which the next Park keeps; the wrap raises it to 4 for the
  // first Park, until Harbour:3 sets it back.
  EXPECT_EQ("Park:1 Harbour:3 Park:3 Park:4 Harbour:3 Park:3 ", Steps(d, 1, *order, 6));
}

TEST_F(SearchDiagnosticsTest, ReportGoldenTextWithCrLfInThePerUserFolder) {
  WriteProgramFile("cfg/pets.cfg",
                   "[Pets]\nCount=2\n"
                   "[Pet0]\nId=biscuit\nFoundIn=Park\nStoryPet=1\n"
                   "[Pet1]\nId=tabby\nFoundIn=Harbour\nStoryPet=0\n");
  CPetsInfo pets;
  pets.Load(u"cfg/pets.cfg");
  ASSERT_EQ(2, pets.GetPetCount());
  PetsScript script(&pets);

  SearchDiagnostics& d = SearchDiagnostics::Instance();
  // The blank id adds no pet. Tabby is recorded ahead of biscuit, yet the report lists pets by id.
  d.Record(u"Park", 1, {u"", u"tabby", u"biscuit"});
  d.Record(u"Harbour", 1, {u"ghost", u"tabby"});
  d.Record(u"Park", 1, {u"biscuit"});  // recorded twice: listed twice
  d.Record(u"Empty", 1, {});           // no items: not counted
  ASSERT_TRUE(WriteDiagnosticsReport(u"wip_diagnostics.txt", &script));

  // Park counts as one location despite its two records. Tabby has a catalogue record but is no
  // story pet, so its line carries no remark.
  const std::string expected =
      "\r\n3 Pets found in 2 locations"
      "\r\n01) Pet \"biscuit\" STORY PET - should be found Park\r\n\tPark:1, Park:1, \r\n"
      "\r\n02) Pet \"ghost\" DOESN'T HAVE PET RECORD IN Pets.cfg?\r\n\tHarbour:1, \r\n"
      "\r\n03) Pet \"tabby\" \r\n\tPark:1, Harbour:1, \r\n";
  EXPECT_EQ(expected, ReadUserFile("wip_diagnostics.txt"));
  EXPECT_FALSE(std::filesystem::exists(program_ / "wip_diagnostics.txt"));
}

TEST_F(SearchDiagnosticsTest, ReportWithoutPetsIsTheCountsLineAndReplacesTheFile) {
  // The old text is longer than the new, so a write that did not truncate the file would leave its
  // tail behind.
  WriteUserFile("final_diagnostics.txt", "an older, longer report\r\n\r\n\r\n");
  ASSERT_TRUE(WriteDiagnosticsReport(u"final_diagnostics.txt", nullptr));
  EXPECT_EQ("\r\n0 Pets found in 0 locations", ReadUserFile("final_diagnostics.txt"));
}

TEST_F(SearchDiagnosticsTest, ReportNameThatWouldLeaveTheFolderIsRefused) {
  EXPECT_FALSE(WriteDiagnosticsReport(u"../escaped.txt", nullptr));
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(user_) / ".." / "escaped.txt"));
}

// A built search screen records its own items, under its location and number.
class RecordScreenTest : public SearchScreenTest {
 protected:
  void SetUp() override {
    SearchScreenTest::SetUp();
    // Runs after the base set-up, so each test starts with no records.
    SearchDiagnostics::ResetForTesting();
  }
  void TearDown() override {
    SearchDiagnostics::ResetForTesting();
    SearchScreenTest::TearDown();
  }
};

TEST_F(RecordScreenTest, TheScreensItemsAndPetsGoIntoTheRunningReport) {
  WriteLocation("Garden", "layout.cfg",
                "[elements]\nelements=3\n[element_0]\nimg=back.png\n"
                "[element_1]\nid=item_001\ntype=item\nimg=key.bmp\npos=100,50\n"
                "[element_2]\nid=item_002\ntype=item\nimg=cup.bmp\npos=200,60\n");
  WriteLocation("Garden", "items.cfg", "[item_002]\npet_id=cat\n");
  WriteLocation("Garden", "names.cfg", "[names]\nitem_001=Key\n");
  WriteLocation("Garden", "searches.cfg",
                "[search_2_required]\nitem_001\nitem_002\n[search_3_required]\nnone\n");
  Build("Garden", 2);
  ASSERT_EQ(2u, screen->GetItems().size());
  // Recording also writes the running report, as the test never calls the writer itself. The key
  // has no pet_id and so adds no line.
  RecordSearchDiagnostics(*screen);
  Build("Garden", 3);  // no items: not a location of the report
  ASSERT_TRUE(screen->GetItems().empty());
  RecordSearchDiagnostics(*screen);
  EXPECT_EQ(
      "\r\n1 Pets found in 1 locations"
      "\r\n01) Pet \"cat\" DOESN'T HAVE PET RECORD IN Pets.cfg?\r\n\tGarden:2, \r\n",
      ReadUserFile("wip_diagnostics.txt"));
}

}  // namespace
