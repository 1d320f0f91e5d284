// Tests of the map screen on a real application object: the build and its ids, the page cap, UpdateFromState with failing pairs and the page choice, StoreState, the click table, the remaining-clue numbers, activation of the heads-up texts and teardown.
#include "game/screens/CMapScreen.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "framework/app/Framework.h"
#include "framework/cast/AnimationManager.h"
#include "framework/cast/Cast.h"
#include "framework/cast/CastMemberText.h"
#include "framework/cast/CastMemberTextImage.h"
#include "framework/core/Debug.h"
#include "framework/core/Format.h"
#include "game/screens/CCommonDonationBox.h"
#include "game/screens/GameTimers.h"
#include "game/state/CDQGameStateData.h"
#include "support/GameFixture.h"
#include "support/ScreenOwner.h"
#include "support/TestMouse.h"

namespace {

using Pairs = std::vector<std::pair<WString, int>>;

class Owner : public ScreenOwner {
 public:
  explicit Owner(Framework* fw) : ScreenOwner(fw) {
    state = std::make_unique<CDQGameStateData>(this, u"", u"cfg/nostory.cfg", u"cfg/nojournal.cfg");
  }
  CDQGameStateData* GetGameState() override { return state.get(); }
  bool MapDebugging() override { return mapDebugging; }
  int CountRemainingClues(const SearchLocationKey& key) override {
    auto it = clues.find(key);
    return it != clues.end() ? it->second : 0;
  }
  void StartSearch(const WString& location, int number, bool replay) override {
    calls.push_back(Format(u"search %s %d %d", location, number, replay ? 1 : 0));
  }
  void ShowJournal(bool refresh) override {
    calls.push_back(Format(u"journal %d", refresh ? 1 : 0));
  }
  void RunDebugSearchOrder() override { calls.push_back(u"debug order"); }
  void EnableJournalButton(bool on) override {
    calls.push_back(Format(u"journal button %d", on ? 1 : 0));
  }
  void ShowLoadingSplash(bool show) override {
    calls.push_back(Format(u"splash %d", show ? 1 : 0));
  }
  void ShowCutscene(bool start) override { calls.push_back(Format(u"cutscene %d", start ? 1 : 0)); }

  std::unique_ptr<CDQGameStateData> state;
  bool mapDebugging = false;
  std::map<SearchLocationKey, int> clues;
  std::vector<WString> calls;
};

// Two pages: page 0 holds "Park" (2 searches) with "Pond" (1, open from the
// start) and "Bakery" (1); page 1 holds "Harbour" (3) and a second "Park".
const char* const kLayout =
    "[Map]\nfont=%FONT%\nfontsize=12\nFontColor=255,255,255,255\nPagePos=0,40\nDebug=1\n"
    "[ClueList]\nCluesPos1=10,100\nCluesPos2=10,130\nCluesText1=Clues\nCluesText2=to find\n"
    "CluesRemainingPos=10,160\nCluesRemainingText=Remaining\nCluesRemainingNumPos=10,180\n"
    "[ClueHeader]\nfont=%FONT%\nfontsize=12\nTextColor=250,250,200,255\n"
    "[Pages]\nCount=2\n"
    "[Page0]\nTabImg=tab\nMapImg=page0\nLocations=2\n"
    "[Page0_Loc0]\nImg=loc\nPos=100,200\nRemainedCluesPos=20,50\nLocCount=2\n"
    "Loc0_Id=Park\nLoc0_Sets=2\nLoc1_Id=Pond,1\nLoc1_Sets=1\n"
    "[Page0_Loc1]\nImg=loc\nPos=300,200\nLocCount=1\nLoc0_Id=Bakery\nLoc0_Sets=1\n"
    "[Page1]\nTabImg=tab\nMapImg=page1\nLocations=1\n"
    "[Page1_Loc0]\nImg=loc\nPos=200,300\nLocCount=2\nLoc0_Id=Harbour\nLoc0_Sets=3\n"
    "Loc1_Id=Park\nLoc1_Sets=2\n";

// The tab frames' colours: normal, selected, no open search.
const Color kTabLooks[] = {Color(200, 0, 0), Color(0, 200, 0), Color(0, 0, 200)};

// A painted pixel within a step of rounding of the colour at that strength
// (the tab mask lies over the tabs at alpha 1).
::testing::AssertionResult Looks(const Color& painted, const Color& colour, int alpha = 255) {
  const int want[] = {colour.GetR() * alpha / 255, colour.GetG() * alpha / 255,
                      colour.GetB() * alpha / 255};
  const int got[] = {painted.GetR(), painted.GetG(), painted.GetB()};
  for (int k = 0; k < 3; ++k) {
    if (got[k] < want[k] - 3 || got[k] > want[k] + 3)
      return ::testing::AssertionFailure()
             << "painted " << got[0] << "," << got[1] << "," << got[2] << ", expected about "
             << want[0] << "," << want[1] << "," << want[2];
  }
  return ::testing::AssertionSuccess();
}

class MapTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    WriteTabStrip();
    WritePicture("images/mask.png", 160, 40, 255, 255, 255);
    WritePicture("images/page0.png", 800, 560, 0, 255, 0);
    WritePicture("images/page1.png", 800, 560, 0, 0, 255);
    WritePicture("images/loc.png", 160, 40, 255, 0, 0);
    WritePicture("images/bar.png", 800, 40, 0, 0, 0);
    WriteProgramFile("cfg/images.cfg",
                     "[images]\ntab=images/tab.png,3,1,perpixel\ntabs_mask=images/mask.png\n"
                     "page0=images/page0.png,1,1,opaque\npage1=images/page1.png,1,1,opaque\n"
                     "loc=images/loc.png,4,1,perpixel\nbar=images/bar.png,1,1,opaque\n");
    WriteProgramFile("cfg/animations/Map/tabs.cfg", "[State0]\nAlpha=255\n[State6]\nAlpha=128\n");
    WriteLayout(kLayout);
    fw = std::make_unique<Framework>();
    ASSERT_TRUE(fw->OnInit(0, nullptr));
    owner = std::make_unique<Owner>(fw.get());
  }
  void TearDown() override {
    if (map != nullptr) {
      map->SetActive(false);
      map->DestroyObjects();
      map->RemoveAllCastMembers();
      Frames(1);
      delete map;
    }
    owner.reset();
    fw->OnExit();
    fw.reset();
    GameFixture::TearDown();
  }
  // The tab strip: three frames of 20 x 40, each of its own colour (kTabLooks).
  void WriteTabStrip() {
    std::vector<uint8_t> rgba;
    for (int y = 0; y < 40; ++y) {
      for (int x = 0; x < 60; ++x) {
        const Color& c = kTabLooks[x / 20];
        rgba.insert(rgba.end(), {c.GetR(), c.GetG(), c.GetB(), 255});
      }
    }
    std::filesystem::create_directories(program_ / "images");
    ASSERT_TRUE(testpng::Write((program_ / "images/tab.png").string(), 60, 40, rgba, true));
  }
  // The middle of tab i's picture as painted.
  Color TabPixel(int i) { return fw->GetMainManager()->GetPixel(160 + 160 * i + 10, 20); }
  void WriteLayout(std::string text) {
    for (size_t at; (at = text.find("%FONT%")) != std::string::npos;)
      text.replace(at, 6, TestFontPath());
    WriteProgramFile("cfg/map.cfg", text);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      clock.Advance(10);
      fw->DoIt();
    }
  }
  // Made and built as the script does: out of every cast until activated.
  void Build() {
    map = new CMapScreen(owner.get());
    map->CreateObjects();
    map->SetCast(nullptr);
  }
  void Enter() {
    map->UpdateFromState();
    map->ChangeState(MapStateEntry);
    map->SetActive(true);
    Frames(6);
  }
  Pairs& List() { return owner->state->GetMapData()->locations; }
  std::vector<bool> Enabled() {
    std::vector<bool> out;
    for (CMapLocationButton* b : map->GetButtons()) out.push_back(b->GetEnabled());
    return out;
  }
  std::vector<int> TabFrames() {
    std::vector<int> out;
    for (CastMemberImage* t : map->GetTabs()) out.push_back(t->GetFrame());
    return out;
  }
  std::vector<bool> ButtonsShown() {
    std::vector<bool> out;
    for (CMapLocationButton* b : map->GetButtons()) out.push_back(b->IsVisible());
    return out;
  }
  Cast* MainCast() { return fw->GetMainManager()->GetCast(); }

  std::unique_ptr<Framework> fw;
  std::unique_ptr<Owner> owner;
  CMapScreen* map = nullptr;
};

TEST_F(MapTest, BuildsTabsPagesAndButtonsWithTheirIds) {
  Build();
  ASSERT_TRUE(map->IsBuilt());
  ASSERT_EQ(2, map->GetPageCount());
  for (int i = 0; i < 2; ++i) {
    CastMemberImage* mask = map->GetTabMasks()[i];
    EXPECT_EQ(500 + i, mask->GetID());
    EXPECT_EQ(u"MapTab", mask->GetName());
    EXPECT_EQ(160 + 160 * i, mask->GetX());
    EXPECT_EQ(20, mask->GetPriority());
    EXPECT_EQ(30, map->GetTabs()[i]->GetPriority());
    EXPECT_EQ(map->GetTabs()[i]->GetX(), mask->GetX());
    EXPECT_FALSE(map->GetPages()[i]->IsVisible()) << "page " << i << " starts hidden";
    EXPECT_EQ(40, map->GetPages()[i]->GetY());
  }
  const std::vector<int> pages = {0, 0, 1};
  ASSERT_EQ(3u, map->GetButtons().size());
  for (int i = 0; i < 3; ++i) {
    CMapLocationButton* b = map->GetButtons()[i];
    EXPECT_EQ(600 + i, b->GetID()) << "ids count over all pages";
    EXPECT_EQ(pages[i], b->GetPage());
    EXPECT_EQ(u"MapLocation", b->GetName());
    EXPECT_EQ(map, b->GetButtonListener());
  }
  EXPECT_EQ((std::vector<bool>{true, false, false}), Enabled())
      << "\"Pond,1\" starts open, the others closed";
  CMapLocationButton* park = map->GetButtons()[0];
  EXPECT_EQ(2u, park->GetLocations().size());
  EXPECT_EQ((std::vector<bool>{false, false}), park->GetLocations()[0].open);
  EXPECT_EQ((std::vector<bool>{true}), park->GetLocations()[1].open);
  // The number is centred at the button's place plus "RemainedCluesPos".
  CastMemberTextImage* number = park->GetNumberText();
  EXPECT_EQ(120, number->GetX() + number->GetW() / 2);
  EXPECT_EQ(64, number->GetW());
  ASSERT_NE(nullptr, map->GetDebugLine());
  EXPECT_TRUE(MainCast()->Contains(map->GetCaption(0))) << "captions are heads-up members";
  EXPECT_TRUE(MainCast()->Contains(map->GetRemainingNumber()));
  EXPECT_FALSE(map->GetCaption(0)->IsVisible());
  EXPECT_EQ(u"Clues", map->GetCaption(0)->GetText());
  EXPECT_EQ(u"Remaining", map->GetRemainingCaption()->GetText());
  EXPECT_EQ(map->GetScreenCast(), park->GetCast());
  // The donation box and the clock view: on the game state's counters, in
  // the script's cast, hidden until the map is shown.
  ASSERT_NE(nullptr, map->GetDonationBox());
  ASSERT_NE(nullptr, map->GetClockView());
  EXPECT_EQ(owner->state->GetDonations(), map->GetDonationBox()->GetCounter());
  EXPECT_EQ(owner->state->GetClock(), map->GetClockView()->GetCounter());
  EXPECT_TRUE(MainCast()->Contains(map->GetDonationBox()));
  EXPECT_FALSE(map->GetDonationBox()->IsVisible());
  EXPECT_FALSE(map->GetClockView()->IsVisible());
}

TEST_F(MapTest, MoreThan99PagesAreCutSoTabIdsNeverReachTheButtons) {
  WriteLayout(
      "[Map]\n[ClueList]\nCluesText1=a\nCluesText2=b\nCluesRemainingText=c\n"
      "[Pages]\nCount=120\n[Page0]\nTabImg=tab\nLocations=1\n"
      "[Page0_Loc0]\nImg=loc\nLocCount=2\nLoc0_Id=Park\nLoc0_Sets=1\n"
      "Loc1_Id=Pond,1\nLoc1_Sets=-3\n");
  Build();
  ASSERT_EQ(99, map->GetPageCount());
  EXPECT_EQ(598, map->GetTabMasks().back()->GetID());
  ASSERT_EQ(1u, map->GetButtons().size());
  EXPECT_EQ(600, map->GetButtons()[0]->GetID());
  // A negative number of searches gives a location without any.
  ASSERT_EQ(2u, map->GetButtons()[0]->GetLocations().size());
  EXPECT_TRUE(map->GetButtons()[0]->GetLocations()[1].open.empty());
  EXPECT_FALSE(map->GetButtons()[0]->GetEnabled());
  EXPECT_FALSE(map->EnableSearch(u"Pond", 1));
}

TEST_F(MapTest, UpdateFromStateDropsEveryFailingPairAndOpensTheRest) {
  Build();
  struct Case {
    const char* what;
    Pairs list;
    Pairs kept;
    std::vector<bool> enabled;
    std::vector<int> tabs;
    int page;
  };
  const std::vector<Case> cases = {
      {"nothing listed: even the open-from-start search closes",
       {},
       {},
       {false, false, false},
       {1, 2},
       0},
      {"two failing in a row, a duplicate and a number out of range",
       {{u"Nowhere", 1},
        {u"Park", 3},
        {u"Park", 2},
        {u"Park", 2},
        {u"Harbour", 0},
        {u"Harbour", 3}},
       {{u"Park", 2}, {u"Harbour", 3}},
       {true, false, true},
       {1, 0},
       0},
      {"the last pair fails",
       {{u"Harbour", 1}, {u"Bakery", 2}},
       {{u"Harbour", 1}},
       {false, false, true},
       {2, 1},
       1},
  };
  for (const Case& c : cases) {
    List() = c.list;
    map->UpdateFromState();
    EXPECT_EQ(c.kept, List()) << c.what;
    EXPECT_EQ(c.enabled, Enabled()) << c.what;
    EXPECT_EQ(c.tabs, TabFrames()) << c.what;
    EXPECT_EQ(c.page, map->GetShownPage()) << c.what;
    for (int p = 0; p < 2; ++p)
      EXPECT_EQ(p == c.page, map->GetPages()[p]->IsVisible()) << c.what << ", page " << p;
    for (CMapLocationButton* b : map->GetButtons())
      EXPECT_EQ(b->GetPage() == c.page, b->IsVisible()) << c.what << ", button " << b->GetID();
  }
  // A location held by two buttons is only ever opened on the first.
  List() = {{u"Park", 1}};
  map->UpdateFromState();
  EXPECT_EQ((std::vector<bool>{true, false, false}), Enabled());
  EXPECT_EQ(0, map->FindButton(u"Park"));
  EXPECT_FALSE(map->IsSearchClosed(u"Park", 1));
  EXPECT_TRUE(map->IsSearchClosed(u"Park", 2));
  EXPECT_FALSE(map->IsSearchClosed(u"Park", 3)) << "out of range";
  EXPECT_FALSE(map->IsSearchClosed(u"Nowhere", 1));
  EXPECT_EQ(-1, map->FindButton(u"Nowhere"));
}

TEST_F(MapTest, ThePageShownFollowsTheSelectedButton) {
  Build();
  // The first open button becomes the selected one.
  List() = {{u"Harbour", 2}, {u"Bakery", 1}};
  map->UpdateFromState();
  EXPECT_EQ(1, map->GetSelectedButton());
  EXPECT_EQ(0, map->GetShownPage());
  // Clicking the harbour selects it; its page stays while it has a search.
  map->ButtonClicked(602, 0);
  EXPECT_EQ(2, map->GetSelectedButton());
  map->UpdateFromState();
  EXPECT_EQ(1, map->GetShownPage());
  EXPECT_EQ((std::vector<int>{0, 1}), TabFrames());
  // Nothing open at all: the selected button's page is kept.
  List().clear();
  map->UpdateFromState();
  EXPECT_EQ(2, map->GetSelectedButton());
  EXPECT_EQ(1, map->GetShownPage());
  EXPECT_EQ((std::vector<bool>{false, false, true}), ButtonsShown());
  EXPECT_EQ((std::vector<bool>{false, false, false}), Enabled());
  // The selected button closed but another open: that one is selected.
  List() = {{u"Park", 1}};
  map->UpdateFromState();
  EXPECT_EQ(0, map->GetSelectedButton());
  EXPECT_EQ(0, map->GetShownPage());
}

// A layout damaged where the harbour's page lists its buttons has lost the
// harbour: its search stays in the level, through UpdateFromState and
// StoreState, with an error line, and is not opened; a search the layout
// still holds opens as before.
TEST_F(MapTest, ADamagedLayoutKeepsTheSearchesItHasNoButtonFor) {
  std::string layout = kLayout;
  const std::string pageLine = "[Page1]\nTabImg=tab\nMapImg=page1\nLocations=1\n";
  ASSERT_NE(std::string::npos, layout.find(pageLine));
  layout.replace(layout.find(pageLine), pageLine.size(),
                 "[Page1]\nTabImg=tab\nMapImg=page1\nLocations=\x01\n");
  WriteLayout(layout);
  std::vector<std::string> errors;
  Debug::SetErrorSink([&errors](const std::string& line) { errors.push_back(line); });
  Build();
  ASSERT_EQ(2u, map->GetButtons().size()) << "the harbour's page has no buttons left";
  List() = {{u"Park", 1}, {u"Harbour", 2}};
  map->UpdateFromState();
  map->StoreState();
  Debug::SetErrorSink(nullptr);
  EXPECT_EQ((Pairs{{u"Harbour", 2}, {u"Park", 1}}), List());
  EXPECT_EQ((std::vector<bool>{true, false}), Enabled());
  bool named = false;
  for (const std::string& e : errors)
    named = named || e.find("cfg/map.cfg is damaged: the search Harbour 2 stays in the level") !=
                         std::string::npos;
  EXPECT_TRUE(named) << errors.size() << " error lines";
}

TEST_F(MapTest, StoreStateListsExactlyTheOpenSearchesByButton) {
  Build();
  List() = {{u"Harbour", 3}, {u"Pond", 1}, {u"Park", 2}, {u"Harbour", 1}, {u"Bakery", 1}};
  map->UpdateFromState();
  map->StoreState();
  const Pairs stored = {
      {u"Park", 2}, {u"Pond", 1}, {u"Bakery", 1}, {u"Harbour", 1}, {u"Harbour", 3}};
  EXPECT_EQ(stored, List());
  // And back: the same searches open again.
  const std::vector<bool> enabled = Enabled();
  map->DisableAllSearches();
  EXPECT_EQ((std::vector<bool>{false, false, false}), Enabled());
  map->UpdateFromState();
  EXPECT_EQ(stored, List());
  EXPECT_EQ(enabled, Enabled());
  map->StoreState();
  EXPECT_EQ(stored, List());
}

TEST_F(MapTest, MapDebuggingOpensEverySearch) {
  Build();
  owner->mapDebugging = true;
  map->UpdateFromState();
  map->StoreState();
  const Pairs all = {{u"Park", 1},    {u"Park", 2},    {u"Pond", 1},
                     {u"Bakery", 1},  {u"Harbour", 1}, {u"Harbour", 2},
                     {u"Harbour", 3}, {u"Park", 1},    {u"Park", 2}};
  EXPECT_EQ(all, List()) << "every search of every button, the second Park included";
  EXPECT_FALSE(owner->state->IsLevelComplete());
}

TEST_F(MapTest, ButtonsShowTheCluesLeftInTheirOpenSearches) {
  Build();
  owner->clues[SearchLocationKey(u"Park", 2, false)] = 4;
  owner->clues[SearchLocationKey(u"Pond", 1, false)] = 3;
  owner->clues[SearchLocationKey(u"Park", 1, false)] = 50;  // not open: not counted
  owner->clues[SearchLocationKey(u"Harbour", 1, false)] = 0;
  List() = {{u"Park", 2}, {u"Pond", 1}, {u"Harbour", 1}, {u"Bakery", 1}};
  map->UpdateFromState();
  EXPECT_EQ(u"7", map->GetButtons()[0]->GetNumberText()->GetText());
  EXPECT_EQ(u" ", map->GetButtons()[1]->GetNumberText()->GetText()) << "no cached screen: none";
  EXPECT_EQ(u" ", map->GetButtons()[2]->GetNumberText()->GetText()) << "0 clues: no number";
  EXPECT_EQ(u"7", map->GetRemainingNumber()->GetText());
  EXPECT_EQ(u"Level \u21160. Searches remained: 4. Clues remained: 7.",
            map->GetDebugLine()->GetText());
  // Closing the last open search of a button empties its number.
  EXPECT_TRUE(map->GetButtons()[0]->CloseSearch(u"Park", 1));
  EXPECT_EQ(u"7", map->GetButtons()[0]->GetNumberText()->GetText()) << "one still open";
  EXPECT_TRUE(map->GetButtons()[0]->CloseSearch(u"Pond", 0));
  EXPECT_FALSE(map->GetButtons()[0]->CloseSearch(u"Pond", 0)) << "already closed";
  EXPECT_FALSE(map->GetButtons()[0]->GetEnabled());
  EXPECT_EQ(u" ", map->GetButtons()[0]->GetNumberText()->GetText());
}

TEST_F(MapTest, ClickTable) {
  Build();
  List() = {{u"Pond", 1}, {u"Harbour", 2}};
  map->UpdateFromState();
  Enter();
  owner->calls.clear();
  struct Case {
    int id;
    std::vector<WString> calls;
    int shownPage;
  };
  const std::vector<Case> cases = {
      {600, {u"search Pond 1 0"}, 0},
      {602, {u"search Harbour 2 0"}, 0},
      {501, {}, 1},
      {500, {}, 0},
      {601, {}, 0},  // a closed button: no search
      {700, {}, 0},
      {499, {}, 0},
  };
  for (const Case& c : cases) {
    map->ButtonClicked(c.id, 0);
    EXPECT_EQ(c.calls, owner->calls) << "id " << c.id;
    EXPECT_EQ(c.shownPage, map->GetShownPage()) << "id " << c.id;
    owner->calls.clear();
  }
  // The journal id goes through state 2.
  map->ButtonClicked(101, 0);
  Frames(3);
  EXPECT_EQ((std::vector<WString>{u"journal 1"}), owner->calls);
}

TEST_F(MapTest, MouseClicksOnTheScreenReachTheTabsAndButtons) {
  Build();
  List() = {{u"Bakery", 1}, {u"Harbour", 2}};
  Enter();
  // A screen that has just come ignores presses for a moment.
  ASSERT_TRUE(testmouse::UntilItTakesPresses(map->GetScreenCast(), [&] { Frames(1); }));
  owner->calls.clear();
  // As the player's presses come from the window.
  testmouse::Mouse mouse(testmouse::AppCalls(fw.get()), [&] { Frames(1); });
  auto click = [&](int x, int y) { mouse.Click(x, y, testmouse::Clicking().ThenFrames(2)); };
  click(320 + 80, 20);  // the second tab
  EXPECT_EQ(1, map->GetShownPage());
  click(200 + 20, 300 + 20);  // the harbour button on page 1
  EXPECT_EQ((std::vector<WString>{u"search Harbour 2 0"}), owner->calls);
  owner->calls.clear();
  click(160 + 80, 20);  // back to the first tab
  EXPECT_EQ(0, map->GetShownPage());
  click(100 + 20, 200 + 20);  // the park button: closed, so disabled
  EXPECT_TRUE(owner->calls.empty());
}

// A tab whose page has no open search is greyed and ignores the player's
// clicks: the page shown stays as it was. A switch of pages dims it (its
// animation's state 6); once its page has a search it switches again.
TEST_F(MapTest, ATabWithoutSearchesIgnoresClicksAndIsDimmed) {
  Build();
  // A black bar behind the tabs, as the pages' wooden bar is in the game:
  // a dimmed tab blends over it.
  new CastMemberImage(map->GetScreenCast(), u"bar", 0, 0, 90);
  List() = {{u"Bakery", 1}};
  Enter();
  ASSERT_TRUE(testmouse::UntilItTakesPresses(map->GetScreenCast(), [&] { Frames(1); }));
  testmouse::Mouse mouse(testmouse::AppCalls(fw.get()), [&] { Frames(1); });
  auto click = [&](int x, int y) { mouse.Click(x, y, testmouse::Clicking().ThenFrames(3)); };
  EXPECT_EQ((std::vector<int>{1, 2}), TabFrames());
  EXPECT_TRUE(Looks(TabPixel(0), kTabLooks[1]));
  EXPECT_TRUE(Looks(TabPixel(1), kTabLooks[2])) << "the greyed frame is painted";

  click(320 + 10, 20);  // the greyed tab
  EXPECT_EQ(0, map->GetShownPage());
  EXPECT_EQ((std::vector<int>{1, 2}), TabFrames());
  EXPECT_TRUE(Looks(TabPixel(1), kTabLooks[2])) << "still greyed";
  EXPECT_EQ(255, fw->GetMainManager()->GetPixel(400, 300).GetG()) << "page 0 still painted";
  EXPECT_EQ((std::vector<bool>{true, true, false}), ButtonsShown());

  // A switch of pages (here to the page already shown) dims the greyed tab.
  click(160 + 10, 20);
  EXPECT_EQ(0, map->GetShownPage());
  EXPECT_EQ(128, map->GetTabs()[1]->GetAlpha());
  EXPECT_TRUE(Looks(TabPixel(1), kTabLooks[2], 128)) << "greyed and dimmed";

  // With a search on page 1 its tab switches pages again.
  List() = {{u"Bakery", 1}, {u"Harbour", 1}};
  map->UpdateFromState();
  click(320 + 10, 20);
  EXPECT_EQ(1, map->GetShownPage());
  EXPECT_EQ((std::vector<int>{0, 1}), TabFrames());
  EXPECT_EQ(255, fw->GetMainManager()->GetPixel(400, 300).GetB()) << "page 1 is painted";
  EXPECT_EQ((std::vector<bool>{false, false, true}), ButtonsShown());
}

TEST_F(MapTest, ActivationShowsTheHeadsUpTextsAndStateOneHidesTheSplash) {
  Build();
  List() = {{u"Park", 1}};
  Enter();
  EXPECT_EQ((std::vector<WString>{u"journal button 1", u"splash 0"}), owner->calls);
  for (CastMember* m :
       std::vector<CastMember*>{map->GetCaption(0), map->GetCaption(1), map->GetRemainingCaption(),
                                map->GetRemainingNumber()})
    EXPECT_TRUE(m->IsVisible());
  EXPECT_TRUE(map->GetPages()[0]->IsVisible());
  EXPECT_EQ(255, map->GetTabs()[0]->GetAlpha()) << "tabs start on state 0";
  EXPECT_TRUE(map->GetDonationBox()->IsVisible());
  EXPECT_TRUE(map->GetClockView()->IsVisible());
  EXPECT_TRUE(map->GetClockView()->IsCountingEnabled());
  owner->calls.clear();
  map->SetActive(false);
  EXPECT_FALSE(map->GetDonationBox()->IsVisible());
  EXPECT_FALSE(map->GetClockView()->IsVisible());
  EXPECT_FALSE(map->GetClockView()->IsCountingEnabled());
  EXPECT_EQ((std::vector<WString>{u"journal button 0"}), owner->calls);
  EXPECT_FALSE(map->GetCaption(0)->IsVisible());
  EXPECT_FALSE(map->GetRemainingNumber()->IsVisible());
  // Integer cues change nothing.
  const int state = map->GetState();
  map->Cue(nullptr, 13, 0);
  Frames(2);
  EXPECT_EQ(state, map->GetState());
}

TEST_F(MapTest, EnteringTheMapOfACompleteLevelMovesTheStoryOn) {
  WriteProgramFile("cfg/story.cfg",
                   "[Main]\nLevelsCount=1\n[Level1]\nFinalCutscene=case_closed=x\n");
  owner->state =
      std::make_unique<CDQGameStateData>(owner.get(), u"", u"cfg/story.cfg", u"cfg/nojournal.cfg");
  Build();
  owner->state->SetLevel(1);
  owner->state->SetLevelState(LevelStateStarted);
  Enter();
  EXPECT_EQ((std::vector<WString>{u"journal button 1", u"splash 0"}), owner->calls)
      << "level state 0: the level is just starting";
  owner->calls.clear();
  map->SetActive(false);
  // On the map (level state 1) with no clue left: the level's final cut-scene.
  owner->state->SetLevelState(LevelStateOnMap);
  Enter();
  EXPECT_EQ(
      (std::vector<WString>{u"journal button 0", u"journal button 1", u"splash 0", u"cutscene 1"}),
      owner->calls);
  EXPECT_EQ(LevelStateFinalCutsceneShown, owner->state->GetLevelState());
}

TEST_F(MapTest, TeardownReleasesEveryMemberAndKeepsTheSelection) {
  Build();
  List() = {{u"Harbour", 1}};
  map->UpdateFromState();
  Cast* screenCast = map->GetScreenCast();
  CastMember* caption = map->GetCaption(0);
  CastMember* box = map->GetDonationBox();
  EXPECT_TRUE(MainCast()->Contains(caption));
  map->DestroyObjects();
  EXPECT_TRUE(owner->state->GetDonations()->GetViews().empty()) << "the box is detached";
  EXPECT_TRUE(owner->state->GetClock()->GetViews().empty()) << "the clock view is detached";
  Frames(1);
  screenCast->EndAnimationCycle();
  EXPECT_FALSE(map->IsBuilt());
  EXPECT_TRUE(screenCast->GetCastMembers().empty());
  EXPECT_FALSE(MainCast()->Contains(caption));
  EXPECT_FALSE(MainCast()->Contains(box));
  EXPECT_EQ(nullptr, map->GetDonationBox());
  EXPECT_TRUE(map->GetButtons().empty());
  EXPECT_EQ(nullptr, map->GetLayout());
  EXPECT_EQ(2, map->GetSelectedButton());
  map->CreateObjects();
  EXPECT_EQ(3u, map->GetButtons().size()) << "built again";
}

}  // namespace
