// Tests of the game state: the story walked over a two-level storyline, resuming a saved story, the level set-up, found pets, the journal, and the saved game's round trips (a lost level's too) and limits.
#include "game/state/CDQGameStateData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "framework/core/ConfigFile.h"
#include "game/state/GameStateServices.h"
#include "support/ConfigFixture.h"

namespace {

// The game script as the story sees it: it notes every screen it is asked
// for, holds search screens with a number of clues each, and a map whose
// buttons hold the listed locations (each search closed).
class FakeScript : public GameStateServices, public MapLocations {
 public:
  bool MapDebugging() override { return mapDebugging; }
  WString GetForcedSearchLocation() override { return forced; }
  int GetForcedSearchNumber() override { return forcedNumber; }
  int GetGameVariant() override { return variant; }
  void ShowMap(bool refresh) override { Show(refresh ? "map" : "map(no refresh)"); }
  void ShowCutscene(bool) override { Show("cut"); }
  void SetCutscenePlayList(const WString& list) override { shows.back() += ":" + wstr::ToUtf8(list); }
  void ShowMatchTheFlyer(bool) override { Show("match"); }
  void ShowUnshredTheFlyer(bool) override { Show("unshred"); }
  void StartSearch(const WString& location, int number, bool replay) override {
    Show("search " + wstr::ToUtf8(location) + "," + std::to_string(number) + (replay ? ",replay" : ""));
  }
  void ReturnToMenuAccepted() override { Show("menu"); }
  void ReleaseSearchScreens() override {
    ++released;
    screens.clear();
    prepared.clear();
  }
  // A screen built ahead is kept through the release at its level's start.
  bool PrepareSearchScreen(const SearchLocationKey& key) override {
    if (!LoadSearchScreen(key)) return false;
    prepared.insert(key);
    return true;
  }
  void ReleaseUnpreparedSearchScreens() override {
    std::map<SearchLocationKey, int> kept;
    for (const SearchLocationKey& key : prepared)
      if (screens.count(key)) kept[key] = screens[key];
    ReleaseSearchScreens();
    screens = kept;
    for (const auto& screen : kept) prepared.insert(screen.first);
  }
  bool LoadSearchScreen(const SearchLocationKey& key) override {
    if (!loadable) return false;
    if (!screens.count(key)) screens[key] = clues;
    loads.push_back(key);
    return true;
  }
  int CountRemainingClues(const SearchLocationKey& key) override {
    auto it = screens.find(key);
    return it == screens.end() ? 0 : it->second;
  }
  std::vector<WString> GetSearchPets(const SearchLocationKey& key) override {
    return screens.count(key) ? searchPets : std::vector<WString>();
  }
  MapLocations* GetMapLocations() override { return hasMap ? this : nullptr; }
  void RefreshFoundPets() override { ++refreshes; }
  int FindButton(const WString& location) override { return buttons.count(location) ? 0 : -1; }
  bool IsSearchClosed(const WString& location, int number) override {
    return buttons.count(location) && number >= 1 && number <= 3;
  }
  void DisableAllSearches() override { ++disabled; }

  // A show; with reenter, the screen ends at once and advances the story
  // from inside the show (as a screen without anything to play would).
  void Show(const std::string& what) {
    shows.push_back(what);
    if (depth > 0) nested = true;
    if (reenter && state != nullptr && what != "menu") {
      ++depth;
      state->AdvanceStory();
      --depth;
    }
  }
  // The player searches every loaded location of the level.
  void SearchAll() {
    for (auto& screen : screens) screen.second = 0;
  }

  bool mapDebugging = false;
  WString forced;
  int forcedNumber = 1;
  int variant = -1;
  bool hasMap = true;
  bool loadable = true;
  int clues = 4;
  std::set<WString> buttons{u"Park", u"Zoo", u"Harbour"};
  std::map<SearchLocationKey, int> screens;
  std::set<SearchLocationKey> prepared;
  std::vector<SearchLocationKey> loads;
  std::vector<WString> searchPets;
  std::vector<std::string> shows;
  int released = 0, refreshes = 0, disabled = 0;
  CDQGameStateData* state = nullptr;
  bool reenter = false;
  int depth = 0;
  bool nested = false;
};

std::string Join(const std::vector<std::string>& v) {
  std::string s;
  for (const std::string& x : v) s += (s.empty() ? "" : " | ") + x;
  return s;
}

class GameStateTest : public ConfigFixture {
 protected:
  void SetUp() override {
    ConfigFixture::SetUp();
    // Plain files: a test writes its story again, which an enciphered twin
    // made from the first version would hide.
    ConfigFile::TurnEncryption(false);
    WriteProgramFile("cfg/journal.cfg",
                     "[Records]\nrec1=Case one|The first case|extra\nrec2=Only the second\n"
                     "rec3=\n");
  }

  struct Story {
    std::string intro = "intro", finale = "finale";
    std::string l1intro = "l1intro", l1final = "l1final", l2intro = "l2intro",
                l2final = "l2final";
    std::string mini1 = "0", mini2 = "1";
    std::string levels = "2";
    std::string l1locations = "SearchLocations=2\nSearchLocation0=Park,1\nSearchLocation1=Zoo,2\n";
  };
  void WriteStory(const Story& s) {
    WriteProgramFile("cfg/storyline.cfg",
                     "[Main]\nIntroCutscene=" + s.intro + "\nFinalCutscene=" + s.finale +
                         "\nLevelsCount=" + s.levels +
                         "\n[Level1]\nMinTime=300\nMinHints=3\n" + s.l1locations +
                         "JournalRecordsCount=3\nJournalRecord0=rec1\nJournalRecord1=\n"
                         "JournalRecord2=rec2\nIntroCutscene=" + s.l1intro +
                         "\nFinalCutscene=" + s.l1final + "\nMiniGame=" + s.mini1 +
                         "\n[Level2]\nMinTime=200\nMinHints=1\nSearchLocations=1\n"
                         "SearchLocation0=Harbour,1\nIntroCutscene=" + s.l2intro +
                         "\nFinalCutscene=" + s.l2final + "\nMiniGame=" + s.mini2 + "\n");
  }
  static std::string Cfg(ConfigFile& f, const char16_t* section, const char16_t* key) {
    return wstr::ToUtf8(f.Value(section, key, u"-").GetText());
  }
  FakeScript script;
};

// A new game walked to its end: each map is searched whole, each search
// finds one pet (unless pets is false).
std::string Walk(CDQGameStateData& state, FakeScript& script, bool pets) {
  state.Load(u"walker.cfg");
  state.RestoreStory();
  for (int i = 0; i < 40 && (script.shows.empty() || script.shows.back() != "menu"); ++i) {
    if (!script.shows.empty() && script.shows.back() == "map") {
      // Every search won: each leaves the level's list as it is won.
      script.SearchAll();
      state.GetMapData()->locations.clear();
      if (pets) state.AddFoundPet(u"pet" + wstr::FromUtf8(std::to_string(i)));
    }
    state.AdvanceStory();
  }
  return Join(script.shows);
}

TEST_F(GameStateTest, TheStoryWalksBothLevelsToTheMenu) {
  struct Row {
    const char* name;
    Story story;
    bool pets;
    std::string shows;
  };
  std::vector<Row> rows;
  rows.push_back({"every step", Story(), true,
                  "cut:intro | cut:l1intro | map | cut:l1final | match | cut:l2intro | map | "
                  "cut:l2final | unshred | cut:finale | menu"});
  Story empty;
  empty.intro = empty.finale = empty.l1intro = empty.l1final = empty.l2intro = empty.l2final = "";
  rows.push_back({"empty lists", empty, true, "map | match | map | unshred | menu"});
  Story noFinale;
  noFinale.finale = "";
  rows.push_back({"no final cut-scene", noFinale, true,
                  "cut:intro | cut:l1intro | map | cut:l1final | match | cut:l2intro | map | "
                  "cut:l2final | unshred | menu"});
  Story noMiniGame;
  noMiniGame.mini1 = "2";
  noMiniGame.mini2 = "";  // missing: "NoDefault", which reads 0
  rows.push_back({"MiniGame 2 and missing", noMiniGame, true,
                  "cut:intro | cut:l1intro | map | cut:l1final | cut:l2intro | map | "
                  "cut:l2final | match | cut:finale | menu"});
  rows.push_back({"no found pets", Story(), false,
                  "cut:intro | cut:l1intro | map | cut:l1final | cut:l2intro | map | "
                  "cut:l2final | cut:finale | menu"});
  for (const Row& r : rows) {
    WriteStory(r.story);
    script = FakeScript();
    CDQGameStateData state(&script, u"walker.cfg");
    EXPECT_EQ(r.shows, Walk(state, script, r.pets)) << r.name;
    // After the menu the game is a new game again, and saved so.
    EXPECT_EQ(0, state.GetLevel()) << r.name;
    EXPECT_EQ(LevelStateOnMap, state.GetLevelState()) << r.name;
    ConfigFile saved(u"walker.cfg");
    EXPECT_EQ("0", Cfg(saved, u"Main", u"Level")) << r.name;
  }
}

TEST_F(GameStateTest, AStepThatEndsInsideItsShowIsTakenAfterItNotWithinIt) {
  WriteStory(Story());
  script.reenter = true;
  CDQGameStateData state(&script, u"walker.cfg");
  script.state = &state;
  script.clues = 0;  // every search already done: the maps are passed over
  state.Load(u"walker.cfg");
  state.AddFoundPet(u"rex");
  state.RestoreStory();
  EXPECT_EQ(
      "cut:intro | cut:l1intro | cut:l1final | match | cut:l2intro | cut:l2final | unshred | "
      "cut:finale | menu",
      Join(script.shows));
  EXPECT_FALSE(script.nested) << "no show starts inside another";
}

TEST_F(GameStateTest, LevelsCountIsCappedAndTheStoryStillEnds) {
  Story s;
  s.intro = s.finale = "";
  s.levels = "100000";
  WriteStory(s);
  script.hasMap = false;  // no level has locations: each is complete at once
  CDQGameStateData state(&script, u"");
  state.Load(u"");
  state.RestoreStory();
  EXPECT_EQ("cut:l1intro", Join(script.shows)) << "level 1 has an intro";
  script.shows.clear();
  // From level 3 on no level exists: one call runs through the rest, and
  // ends only because the count is capped.
  state.SetLevel(3);
  state.SetLevelState(LevelStateStarted);
  const int releasedBefore = script.released;
  state.AdvanceStory();
  EXPECT_EQ("menu", Join(script.shows));
  EXPECT_EQ(1 + 2 * (CDQGameStateData::kMaxLevels - 3) + 1, script.released - releasedBefore)
      << "level 3 once after its search, levels 4 to 1000 at their start and after their "
         "search, and once after the last";
}

TEST_F(GameStateTest, RestoreStoryTakesTheSavedStepAgain) {
  WriteStory(Story());
  struct Row {
    const char* name;
    const char* save;  // [Main] keys
    bool locations;    // the saved game lists an open search
    bool mapDebugging;
    const char16_t* forced;
    std::string first;
  };
  const Row rows[] = {
      {"a new game", "Level=0\nLevelState=1\n", false, false, u"", "cut:intro"},
      {"a new game with map debugging", "Level=0\nLevelState=1\n", false, true, u"", "map"},
      {"no saved game", "", false, false, u"", "cut:intro"},
      {"saved on the map", "Level=1\nLevelState=1\n", true, false, u"", "map"},
      {"saved on the map, all searched", "Level=1\nLevelState=1\n", false, false, u"",
       "cut:l1final"},
      {"saved after the final cut-scene", "Level=1\nLevelState=2\n", false, false, u"",
       "cut:l1final"},
      {"saved after the mini-game", "Level=1\nLevelState=3\n", false, false, u"", "match"},
      {"saved as the level started", "Level=1\nLevelState=0\n", true, false, u"",
       "cut:l1intro"},
      {"saved after the last level", "Level=-1\nLevelState=0\n", false, false, u"", "menu"},
      {"a forced search", "Level=1\nLevelState=1\n", true, false, u"Zoo", "search Zoo,2"},
  };
  for (const Row& r : rows) {
    script = FakeScript();
    script.mapDebugging = r.mapDebugging;
    script.forced = r.forced;
    script.forcedNumber = 2;
    WriteUserFile("saved.cfg",
                  std::string(*r.save ? "[Main]\nDonations=0\nHints=0\nTime=0\n" : "") + r.save +
                      (r.locations ? "[SearchLocations]\nCount=1\nLoc0=Park,1\n"
                                   : "[SearchLocations]\nCount=0\n") +
                      "[FoundPets]\nCount=1\nPet0=rex\n[Journal]\nCount=0\n");
    if (!*r.save) std::filesystem::remove(user_ + "saved.cfg");
    CDQGameStateData state(&script, u"saved.cfg");
    state.Load(u"saved.cfg");
    const int releasedBefore = script.released;
    state.RestoreStory();
    ASSERT_FALSE(script.shows.empty()) << r.name;
    EXPECT_EQ(r.first, script.shows.front()) << r.name;
    if (*r.forced) {
      EXPECT_EQ(releasedBefore + 1, script.released) << "released first";
    }
  }
}

TEST_F(GameStateTest, StartLevelSetsUpTheLevel) {
  WriteStory(Story());
  script.variant = 2;
  CDQGameStateData state(&script, u"level.cfg");
  state.Load(u"level.cfg");
  state.GetHints()->SetValue(1);
  EXPECT_EQ(u"l1intro", state.StartLevel(1, false));
  EXPECT_EQ(600000, state.GetClock()->GetValue()) << "300 s, doubled in game variant 2";
  EXPECT_EQ(3, state.GetHints()->GetValue()) << "raised to MinHints";
  ASSERT_EQ(2u, state.GetMapData()->locations.size());
  EXPECT_EQ(u"Zoo", state.GetMapData()->locations[1].first);
  EXPECT_EQ(2, state.GetMapData()->locations[1].second);
  EXPECT_EQ(2, script.disabled) << "the map's buttons are refreshed (by the load, then here)";
  ASSERT_EQ(2u, state.GetJournalData()->records.size()) << "the empty record id adds nothing";
  EXPECT_EQ(u"rec2", state.GetJournalData()->records[1].id);
  EXPECT_EQ(4 + 4, state.GetRemainingClues());
  EXPECT_FALSE(state.IsLevelComplete());
  EXPECT_TRUE(std::filesystem::exists(user_ + "level.cfg")) << "saved";

  // Hints above MinHints stay; variant 1 takes MinTime as it is.
  script.variant = 1;
  state.GetHints()->SetValue(9);
  state.StartLevel(2, false);
  EXPECT_EQ(200000, state.GetClock()->GetValue());
  EXPECT_EQ(9, state.GetHints()->GetValue());
  EXPECT_EQ(2u, state.GetJournalData()->records.size()) << "Level2 has no records";
}

TEST_F(GameStateTest, StartLevelStopsEarlyAndSkipsWhatTheMapOrTheScreensRefuse) {
  struct Row {
    const char* name;
    std::string locations;
    bool hasMap;
    bool loadable;
    std::string intro;
    size_t kept;
    bool journal;  // records added and saved
  };
  const Row rows[] = {
      {"malformed second", "SearchLocations=3\nSearchLocation0=Park,1\nSearchLocation1=Zoo\n"
                           "SearchLocation2=Harbour,1\n", true, true, "", 1, false},
      {"three parts", "SearchLocations=1\nSearchLocation0=Park,1,2\n", true, true, "", 0, false},
      {"not on the map", "SearchLocations=2\nSearchLocation0=Moon,1\nSearchLocation1=Zoo,9\n",
       true, true, "l1intro", 0, true},
      {"no map screen", "SearchLocations=1\nSearchLocation0=Park,1\n", false, true, "l1intro", 0,
       true},
      {"no search screen", "SearchLocations=1\nSearchLocation0=Park,1\n", true, false, "l1intro",
       0, true},
  };
  for (const Row& r : rows) {
    Story s;
    s.l1locations = r.locations;
    WriteStory(s);
    script = FakeScript();
    script.hasMap = r.hasMap;
    script.loadable = r.loadable;
    std::filesystem::remove(user_ + "early.cfg");
    CDQGameStateData state(&script, u"early.cfg");
    EXPECT_EQ(r.intro, wstr::ToUtf8(state.StartLevel(1, false))) << r.name;
    EXPECT_EQ(r.kept, state.GetMapData()->locations.size()) << r.name;
    EXPECT_EQ(r.journal, !state.GetJournalData()->records.empty()) << r.name;
    EXPECT_EQ(r.journal, std::filesystem::exists(user_ + "early.cfg")) << r.name << ": saved";
    EXPECT_EQ(r.journal ? 1 : 0, script.refreshes) << r.name;
  }
}

TEST_F(GameStateTest, TheLevelTheNextStepStartsIsKnownAheadAndItsSearchesAreBuiltBeforeIt) {
  struct Row {
    const char* name;
    int level, levelState;
    bool pets;
    std::string mini1;
    int next;
    std::string intro;
  };
  const Row rows[] = {
      {"after the game's intro", 0, LevelStateMiniGamePlayed, false, "0", 1, "l1intro"},
      {"after the first level's mini-game", 1, LevelStateMiniGamePlayed, true, "0", 2, "l2intro"},
      {"a final cut-scene before its mini-game", 1, LevelStateFinalCutsceneShown, true, "0", 0, ""},
      {"a final cut-scene and no pet found", 1, LevelStateFinalCutsceneShown, false, "0", 2,
       "l2intro"},
      {"a final cut-scene of a level without a mini-game", 1, LevelStateFinalCutsceneShown, true,
       "2", 2, "l2intro"},
      {"on the map", 1, LevelStateOnMap, true, "0", 0, ""},
      {"after the last level's mini-game", 2, LevelStateMiniGamePlayed, true, "0", 0, ""},
      {"after the game's end", -1, LevelStateStarted, true, "0", 0, ""},
  };
  for (const Row& r : rows) {
    Story story;
    story.mini1 = r.mini1;
    WriteStory(story);
    script = FakeScript();
    CDQGameStateData state(&script, u"");
    state.SetLevel(r.level);
    state.SetLevelState(r.levelState);
    if (r.pets) state.AddFoundPet(u"rex");
    EXPECT_EQ(r.next, state.NextLevelStarted()) << r.name;
    EXPECT_EQ(r.intro, wstr::ToUtf8(state.NextIntroCutscene())) << r.name;
    state.PrepareNextStep();
    EXPECT_EQ(r.next == 1 ? 2u : r.next == 2 ? 1u : 0u, script.prepared.size()) << r.name;
    EXPECT_TRUE(script.shows.empty()) << r.name << ": nothing is shown ahead";
  }

  // Built while the intro's page is read (a clue count that a new build
  // would not give marks them), the level's searches are those the start
  // finds; a screen cached from before goes.
  WriteStory(Story());
  script = FakeScript();
  CDQGameStateData state(&script, u"");
  state.SetLevelState(LevelStateMiniGamePlayed);
  script.LoadSearchScreen(SearchLocationKey(u"Harbour", 1, false));
  state.PrepareNextStep();
  const SearchLocationKey park(u"Park", 1, false), zoo(u"Zoo", 2, false);
  ASSERT_EQ((std::set<SearchLocationKey>{park, zoo}), script.prepared);
  script.screens[park] = script.screens[zoo] = 7;
  EXPECT_EQ(u"l1intro", state.StartLevel(1, false));
  EXPECT_EQ(7, script.screens[park]) << "kept, not built again";
  EXPECT_EQ(7, script.screens[zoo]);
  EXPECT_EQ(0u, script.screens.count(SearchLocationKey(u"Harbour", 1, false)));
  EXPECT_EQ(14, state.GetRemainingClues());
}

TEST_F(GameStateTest, ReplayDropsTheSearchesPetsAddsNoJournalAndReturnsNoIntro) {
  WriteStory(Story());
  CDQGameStateData state(&script, u"replay.cfg");
  for (const char16_t* pet : {u"rex", u"tom", u"kit"}) state.AddFoundPet(pet);
  script.searchPets = {u"tom", u"nobody"};
  EXPECT_EQ(u"", state.StartLevel(1, true));
  EXPECT_TRUE(state.IsReplay());
  EXPECT_EQ((std::vector<WString>{u"rex", u"kit"}), state.GetFoundPets());
  EXPECT_TRUE(state.GetJournalData()->records.empty());
  ASSERT_EQ(2u, script.loads.size());
  EXPECT_TRUE(script.loads[0].replay) << "the replay's own search screens";
  // ResumeLevel: the same in replay mode, then the map.
  script.shows.clear();
  state.SetLevel(1);
  state.ResumeLevel();
  EXPECT_EQ("map", Join(script.shows));
  EXPECT_TRUE(state.IsReplay());
}

TEST_F(GameStateTest, FoundPetsAndLevelCompletion) {
  WriteStory(Story());
  CDQGameStateData state(&script, u"pets.cfg");
  state.AddFoundPet(u"rex");
  state.AddFoundPet(u"");
  state.AddFoundPet(u"rex");
  state.AddFoundPet(u"tom");
  EXPECT_EQ(2, state.GetFoundPetCount());
  EXPECT_EQ(1, state.FindFoundPet(u"tom"));
  EXPECT_EQ(-1, state.FindFoundPet(u"kit"));
  EXPECT_EQ(u"", state.GetFoundPet(2));
  EXPECT_EQ(u"", state.GetFoundPet(-1));
  state.RemoveFoundPet(u"rex");
  EXPECT_EQ(u"tom", state.GetFoundPet(0));
  EXPECT_TRUE(state.IsLevelComplete()) << "a level without locations is complete";
  script.mapDebugging = true;
  EXPECT_FALSE(state.IsLevelComplete()) << "never with map debugging";
}

TEST_F(GameStateTest, JournalValuesSplitAtTheBar) {
  struct Row {
    const char16_t* value;
    const char16_t* first;
    const char16_t* second;
  };
  const Row rows[] = {
      {u"Case|Text", u"Case", u"Text"},
      {u"Case|Text|more|again", u"Case", u"Text"},
      {u"Text alone", u"", u"Text alone"},
      {u"", u"", u""},
      {u"|Text", u"", u"Text"},
      {u"Case|", u"Case", u""},
  };
  for (const Row& r : rows) {
    const JournalRecord record = CDQGameStateData::SplitJournalValue(u"id", r.value);
    EXPECT_EQ(u"id", record.id);
    EXPECT_EQ(r.first, record.first) << wstr::ToUtf8(r.value);
    EXPECT_EQ(r.second, record.second) << wstr::ToUtf8(r.value);
  }
}

TEST_F(GameStateTest, AJournalRecordIsAddedOnce) {
  WriteStory(Story());
  CDQGameStateData state(&script, u"journal.cfg");
  state.AddJournalRecord(u"rec1");
  state.AddJournalRecord(u"");
  state.AddJournalRecord(u"rec1");
  state.AddJournalRecord(u"unknown");
  ASSERT_EQ(2u, state.GetJournalData()->records.size());
  EXPECT_EQ((JournalRecord{u"rec1", u"Case one", u"The first case"}),
            state.GetJournalData()->records[0]);
  EXPECT_EQ((JournalRecord{u"unknown", u"", u""}), state.GetJournalData()->records[1]);
  // A level started a second time (a second play-through) adds its records once.
  state.StartLevel(1, false);
  state.StartLevel(1, false);
  EXPECT_EQ(3u, state.GetJournalData()->records.size());
}

TEST_F(GameStateTest, SavedGamesRoundTrip) {
  WriteStory(Story());
  WriteUserFile("round.cfg",
                "[Main]\nExtra=1\n[FoundPets]\nPet7=stale\n[MissingPets]\nx=y\n"
                "[SearchLocations]\nLoc9=Old,1\n[Journal]\nRecord5=old\n[Other]\nkeep=1\n");
  {
    CDQGameStateData state(&script, u"round.cfg");
    state.SetLevel(2);
    state.SetLevelState(LevelStateMiniGamePlayed);
    state.GetClock()->SetValue(90500);
    state.GetDonations()->SetValue(1250);
    state.GetHints()->SetValue(4);
    state.AddFoundPet(u"rex");
    state.AddFoundPet(u"tom");
    state.GetMapData()->locations = {{u"Park", 1}, {u"Zoo", 2}};
    state.AddJournalRecord(u"rec2");
    state.AddJournalRecord(u"rec1");
    ASSERT_TRUE(state.Save());
  }
  ConfigFile saved(u"round.cfg");
  EXPECT_EQ("90", Cfg(saved, u"Main", u"Time")) << "whole seconds";
  EXPECT_EQ("-", Cfg(saved, u"Main", u"Extra")) << "stale keys are gone";
  EXPECT_EQ("-", Cfg(saved, u"FoundPets", u"Pet7"));
  EXPECT_EQ("-", Cfg(saved, u"MissingPets", u"x"));
  EXPECT_EQ("-", Cfg(saved, u"SearchLocations", u"Loc9"));
  EXPECT_EQ("-", Cfg(saved, u"Journal", u"Record5"));
  EXPECT_EQ("1", Cfg(saved, u"Other", u"keep")) << "other sections stay";
  EXPECT_EQ("Zoo,2", Cfg(saved, u"SearchLocations", u"Loc1"));

  script = FakeScript();
  CDQGameStateData state(&script, u"other.cfg");
  state.AddFoundPet(u"leftover");
  state.Load(u"round.cfg");
  EXPECT_EQ(u"round.cfg", state.GetSavePath());
  EXPECT_EQ(2, state.GetLevel());
  EXPECT_EQ(LevelStateMiniGamePlayed, state.GetLevelState());
  EXPECT_EQ(90000, state.GetClock()->GetValue());
  EXPECT_EQ(1250, state.GetDonations()->GetValue());
  EXPECT_EQ(4, state.GetHints()->GetValue());
  EXPECT_EQ((std::vector<WString>{u"rex", u"tom"}), state.GetFoundPets());
  ASSERT_EQ(2u, state.GetMapData()->locations.size());
  EXPECT_EQ(2, state.GetMapData()->locations[1].second);
  ASSERT_EQ(2u, script.loads.size()) << "each location's search screen is made";
  EXPECT_FALSE(script.loads[0].replay);
  ASSERT_EQ(2u, state.GetJournalData()->records.size());
  EXPECT_EQ(u"Only the second", state.GetJournalData()->records[0].second)
      << "the texts come from the journal file";
  EXPECT_EQ(1, script.refreshes);
  EXPECT_EQ(1, script.released);
  EXPECT_EQ(1, script.disabled);
}

// A level lost on the clock is saved as its restart: the level's full time
// and at least its hints, never the clock that ran out; it reads back so.
// Once the level starts again, the save is the running clock's again.
TEST_F(GameStateTest, ALevelLostOnTheClockIsSavedAsItsRestart) {
  WriteStory(Story());
  struct Row {
    const char* what;
    int variant, hintsLeft;
    int seconds, hints;  // saved and read back
  } rows[] = {
      {"hints spent below MinHints", 1, 0, 300, 3},
      {"game variant 2 (doubled time), more hints than MinHints", 2, 5, 600, 5},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    script = FakeScript();
    script.variant = row.variant;
    CDQGameStateData state(&script, u"lost.cfg");
    state.Load(u"lost.cfg");
    state.SetLevel(1);
    state.StartLevel(1, false);
    state.GetClock()->SetValue(0);
    state.GetHints()->SetValue(row.hintsLeft);
    state.LevelLost();
    ASSERT_TRUE(state.Save());
    {
      ConfigFile saved(u"lost.cfg");
      EXPECT_EQ(std::to_string(row.seconds), Cfg(saved, u"Main", u"Time"));
      EXPECT_EQ(std::to_string(row.hints), Cfg(saved, u"Main", u"Hints"));
    }
    CDQGameStateData again(&script, u"lost.cfg");
    again.Load(u"lost.cfg");
    EXPECT_EQ(1, again.GetLevel());
    EXPECT_EQ(row.seconds * 1000, again.GetClock()->GetValue());
    EXPECT_EQ(row.hints, again.GetHints()->GetValue());

    state.StartLevel(1, false);
    state.GetClock()->SetValue(42500);
    ASSERT_TRUE(state.Save());
    ConfigFile restarted(u"lost.cfg");
    EXPECT_EQ("42", Cfg(restarted, u"Main", u"Time")) << "the restarted level's own clock";
  }
}

TEST_F(GameStateTest, AGameSavedAtLevelZeroReloadsAsANewGame) {
  WriteStory(Story());
  CDQGameStateData state(&script, u"zero.cfg");
  state.Load(u"zero.cfg");
  state.SetLevelState(LevelStateMiniGamePlayed);  // during the game's intro
  state.AddFoundPet(u"rex");
  ASSERT_TRUE(state.Save());
  ConfigFile saved(u"zero.cfg");
  EXPECT_EQ("1", Cfg(saved, u"Main", u"LevelState"));
  EXPECT_EQ("0", Cfg(saved, u"FoundPets", u"Count"));
  EXPECT_EQ("-", Cfg(saved, u"FoundPets", u"Pet0"));
  CDQGameStateData again(&script, u"zero.cfg");
  again.Load(u"zero.cfg");
  EXPECT_EQ(0, again.GetLevel());
  EXPECT_EQ(LevelStateOnMap, again.GetLevelState());
  EXPECT_EQ(0, again.GetFoundPetCount());
}

TEST_F(GameStateTest, NothingIsWrittenWhileMapDebuggingOrWithoutAName) {
  WriteStory(Story());
  script.mapDebugging = true;
  CDQGameStateData state(&script, u"debug.cfg");
  state.SetLevel(1);
  EXPECT_TRUE(state.Save());
  state.StartLevel(1, false);
  EXPECT_FALSE(std::filesystem::exists(user_ + "debug.cfg"));
  script.mapDebugging = false;
  CDQGameStateData nameless(&script, u"");
  EXPECT_FALSE(nameless.Save());
}

TEST_F(GameStateTest, BrokenSavedGamesLoadWhatIsSound) {
  WriteStory(Story());
  std::string pets = "[FoundPets]\nCount=5000\n";
  for (int i = 0; i < 1500; ++i) pets += "Pet" + std::to_string(i) + "=p" + std::to_string(i) + "\n";
  WriteUserFile("broken.cfg",
                "[Main]\nDonations=0\nHints=0\nLevel=1\nLevelState=9\nTime=1e12\n" + pets +
                    "[SearchLocations]\nCount=7\nLoc0=Park\nLoc1=Park,1,2\nLoc2=,3\nLoc3=Park,x\n"
                    "Loc4=Zoo,2\nLoc5=\nLoc6=Harbour, 1\n"
                    "[Journal]\nCount=99999999\nRecord0=rec1\n");
  CDQGameStateData state(&script, u"broken.cfg");
  state.Load(u"broken.cfg");
  EXPECT_EQ(LevelStateOnMap, state.GetLevelState())
      << "a level state above 3 never counts the level as done";
  EXPECT_EQ(CDQGameStateData::kMaxSavedCount, state.GetFoundPetCount()) << "Count is capped";
  EXPECT_EQ(300000, state.GetClock()->GetValue())
      << "a clock that is no whole number is the level's start clock";
  ASSERT_EQ(2u, state.GetMapData()->locations.size()) << "malformed locations are skipped";
  EXPECT_EQ(u"Zoo", state.GetMapData()->locations[0].first);
  EXPECT_EQ(1, state.GetMapData()->locations[1].second);
  EXPECT_EQ(1u, state.GetJournalData()->records.size());
}

// Each number of a saved game is bounded to what the game can use: a value
// outside its bounds reads as the nearer bound, one that is not a whole
// number as the field's default, each with an error line, the file is kept
// aside, and the rest of the file still loads. A level above the story's
// resumes at its last level with the file's searches and pets; a level that
// does not read is 0, a new game, which has none; one below the game's end
// mark -1 is the first level, with the file's progress. A level state out
// of its range is the level's searches under way, never the level done.
TEST_F(GameStateTest, ADamagedNumberIsBoundedOrGivesItsDefault) {
  WriteStory(Story());
  struct Row {
    const char* key;
    const char* value;
    int level, levelState, seconds, donations, hints;
    size_t locations;  // a new game has no searches or found pets
    bool logged;
    bool kept;          // the file is kept aside as not whole
    const char* first;  // the first show of RestoreStory
  };
  const char* const kHuge = "99999999999999999999999";
  const char* const kBelowInt = "-2147483649";
  const int kMaxSeconds = CDQGameStateData::kMaxSavedSeconds;
  // The sound file: level 2 on the map, 90 s, $40, 3 hints.
  const Row rows[] = {
      {"", "", 2, LevelStateOnMap, 90, 40, 3, 1, false, false, "map"},
      {"Level", "-1", -1, LevelStateOnMap, 90, 40, 3, 1, true, false, "menu"},
      {"Level", "1", 1, LevelStateOnMap, 90, 40, 3, 1, false, false, "map"},
      {"Level", "9", 2, LevelStateOnMap, 90, 40, 3, 1, true, true, "map"},
      {"Level", "3", 2, LevelStateOnMap, 90, 40, 3, 1, true, true, "map"},
      {"Level", "2147483647", 2, LevelStateOnMap, 90, 40, 3, 1, true, true, "map"},
      {"Level", kHuge, 2, LevelStateOnMap, 90, 40, 3, 1, true, true, "map"},
      // Below the game's end mark: the first level, never a new game.
      {"Level", "-5", 1, LevelStateOnMap, 90, 40, 3, 1, true, true, "map"},
      {"Level", kBelowInt, 1, LevelStateOnMap, 90, 40, 3, 1, true, true, "map"},
      {"Level", "1e3", 0, LevelStateOnMap, 90, 40, 3, 0, true, true, "cut:intro"},
      {"Level", "two", 0, LevelStateOnMap, 90, 40, 3, 0, true, true, "cut:intro"},
      // Either side of its range, the level's searches are under way.
      {"LevelState", "4", 2, LevelStateOnMap, 90, 40, 3, 1, true, true, "map"},
      {"LevelState", "9", 2, LevelStateOnMap, 90, 40, 3, 1, true, true, "map"},
      {"LevelState", kBelowInt, 2, LevelStateOnMap, 90, 40, 3, 1, true, true, "map"},
      {"Time", "-90", 2, LevelStateOnMap, -90, 40, 3, 1, false, false, "map"},
      // A clock that does not read: the level's start clock, never 0.
      {"Time", "1e12", 2, LevelStateOnMap, 200, 40, 3, 1, true, true, "map"},
      {"Time", "", 2, LevelStateOnMap, 200, 40, 3, 1, true, true, "map"},
      {"Time", "9999999", 2, LevelStateOnMap, kMaxSeconds, 40, 3, 1, true, true, "map"},
      {"Time", kBelowInt, 2, LevelStateOnMap, -kMaxSeconds, 40, 3, 1, true, true, "map"},
      {"Donations", "2147483648", 2, LevelStateOnMap, 90, CDQGameStateData::kMaxSavedDonations, 3,
       1, true, true, "map"},
      {"Donations", "-40", 2, LevelStateOnMap, 90, 0, 3, 1, true, true, "map"},
      {"Hints", "nan", 2, LevelStateOnMap, 90, 40, 0, 1, true, true, "map"},
      {"Hints", kHuge, 2, LevelStateOnMap, 90, 40, CDQGameStateData::kMaxSavedHints, 1, true, true,
       "map"},
      {"Hints", kBelowInt, 2, LevelStateOnMap, 90, 40, 0, 1, true, true, "map"},
  };
  std::vector<std::string> errors;
  Debug::SetErrorSink([&errors](const std::string& line) { errors.push_back(line); });
  for (const Row& r : rows) {
    script = FakeScript();
    errors.clear();
    std::map<std::string, std::string> main = {
        {"Level", "2"}, {"LevelState", "1"}, {"Time", "90"}, {"Donations", "40"}, {"Hints", "3"}};
    if (*r.key) main[r.key] = r.value;
    std::string file = "[Main]\n";
    for (const auto& kv : main) file += kv.first + "=" + kv.second + "\n";
    file += "[FoundPets]\nCount=1\nPet0=rex\n[SearchLocations]\nCount=1\nLoc0=Harbour,1\n"
            "[Journal]\nCount=1\nRecord0=rec1\n";
    WriteUserFile("damaged.cfg", file);
    std::filesystem::remove(user_ + "damaged.cfg.damaged");
    CDQGameStateData state(&script, u"damaged.cfg");
    state.Load(u"damaged.cfg");
    const std::string row = std::string(r.key) + "=" + r.value;
    EXPECT_EQ(r.level, state.GetLevel()) << row;
    EXPECT_EQ(r.levelState, state.GetLevelState()) << row;
    EXPECT_EQ(r.seconds * 1000, state.GetClock()->GetValue()) << row;
    EXPECT_EQ(r.donations, state.GetDonations()->GetValue()) << row;
    EXPECT_EQ(r.hints, state.GetHints()->GetValue()) << row;
    EXPECT_EQ(r.logged, !errors.empty()) << row << "\n" << Join(errors);
    if (r.logged && !errors.empty()) {
      EXPECT_NE(std::string::npos, errors[0].find(r.key)) << errors[0];
    }
    EXPECT_EQ(r.kept ? file : "", ReadUserFile("damaged.cfg.damaged")) << row;
    // The rest of the file loads.
    EXPECT_EQ(r.locations == 0 ? std::vector<WString>{} : std::vector<WString>{u"rex"},
              state.GetFoundPets())
        << row;
    EXPECT_EQ(r.locations, state.GetMapData()->locations.size()) << row;
    EXPECT_EQ(1u, state.GetJournalData()->records.size()) << row;
    state.RestoreStory();
    ASSERT_FALSE(script.shows.empty()) << row;
    EXPECT_EQ(r.first, script.shows.front()) << row;
  }
  Debug::SetErrorSink(nullptr);
}

TEST_F(GameStateTest, ResetToNewGameClearsTheProgress) {
  WriteStory(Story());
  CDQGameStateData state(&script, u"reset.cfg");
  state.StartLevel(1, false);
  state.SetLevel(2);
  state.AddFoundPet(u"rex");
  state.GetDonations()->SetValue(70);
  state.ResetToNewGame();
  EXPECT_EQ(0, state.GetLevel());
  EXPECT_EQ(LevelStateOnMap, state.GetLevelState());
  EXPECT_EQ(0, state.GetFoundPetCount());
  EXPECT_EQ(0, state.GetDonations()->GetValue());
  EXPECT_EQ(0, state.GetClock()->GetValue());
  EXPECT_EQ(0, state.GetHints()->GetValue());
  EXPECT_TRUE(state.GetJournalData()->records.empty());
  EXPECT_TRUE(state.GetMapData()->locations.empty());
}

}  // namespace

namespace {

// Each damage that keeps a saved game from being whole keeps the file beside
// itself (the newest damaged copy) before anything writes it, with one error
// line that names both files and says what is loaded; then what the file
// holds loads (a key it lacks at its default, a malformed location
// skipped), and only a file without a readable [Main] is a new game. The
// next save writes the progress that loaded and leaves the kept copy alone;
// when the copy cannot be made, the file is never written over.
TEST_F(GameStateTest, ASaveThatIsNotWholeIsKeptAsideAndWhatItHoldsLoads) {
  WriteStory(Story());
  const std::string sound =
      "[FoundPets]\nCount=1\nPet0=rex\n[Journal]\nCount=1\nRecord0=rec1\n"
      "[Main]\nDonations=40\nHints=3\nLevel=1\nLevelState=1\nTime=90\n"
      "[SearchLocations]\nCount=2\nLoc0=Park,1\nLoc1=Zoo,2\n[Other]\nkeep=1\n";
  auto replaced = [&](const std::string& from, const std::string& to) {
    std::string text = sound;
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  using Locations = std::vector<std::pair<WString, int>>;
  const Locations both = {{u"Park", 1}, {u"Zoo", 2}};
  const struct {
    const char* name;
    std::string bytes;
    int level, donations, hints;
    size_t pets, records;
    Locations locations;
    const char* outcome;
    bool blocked = false;  // a folder stands where the copy goes
  } cases[] = {
      {"empty", "", 0, 0, 0, 0, 0, {}, "a new game starts"},
      {"cut before its last location", sound.substr(0, sound.find("Loc1=")), 1, 40, 3, 1, 1,
       {{u"Park", 1}}, "level 1 resumes"},
      // A list of searches that does not read: the level's searches as the
      // story sets them up at its start, never a level done.
      {"cut before its search locations", sound.substr(0, sound.find("[SearchLocations]")), 1, 40,
       3, 1, 1, both, "level 1 resumes on its map, its searches as at its start"},
      {"a negative Count", replaced("Count=2", "Count=-2"), 1, 40, 3, 1, 1, both,
       "its searches as at its start"},
      {"every location malformed", replaced("Loc0=Park,1\nLoc1=Zoo,2", "Loc0=Park\nLoc1=Zoo"), 1,
       40, 3, 1, 1, both, "its searches as at its start"},
      {"a location past its Count", replaced("Count=2", "Count=0"), 1, 40, 3, 1, 1, both,
       "its searches as at its start"},
      {"a level state out of range", replaced("LevelState=1", "LevelState=9"), 1, 40, 3, 1, 1,
       both, "level 1 resumes on its map"},
      // Damage that loses a search: the rest loads.
      {"a location written twice",
       replaced("Count=2\nLoc0=Park,1\nLoc1=Zoo,2", "Count=1\nLoc0=Park,1\nLoc0=Zoo,2"), 1, 40,
       3, 1, 1, {{u"Zoo", 2}}, "level 1 resumes on its map"},
      {"an unknown location", replaced("Loc0=Park,1", "Loc0=Nowhere,1"), 1, 40, 3, 1, 1,
       {{u"Zoo", 2}}, "level 1 resumes"},
      {"a location name of 1 MiB", replaced("Loc0=Park", "Loc0=" + std::string(1 << 20, 'P')), 1,
       40, 3, 1, 1, {{u"Zoo", 2}}, "level 1 resumes"},
      {"a bare list key", replaced("Pet0=rex", "Pet=\nPet0=rex"), 1, 40, 3, 1, 1, both,
       "level 1 resumes"},
      {"cut in its journal: no [Main]", sound.substr(0, sound.find("Record0=")), 0, 0, 0, 0, 0, {},
       "a new game starts"},
      {"a control character", replaced("Hints=3", "Hi\x01nts=3"), 1, 40, 0, 1, 1, both,
       "level 1 resumes"},
      // Damage that leaves every key of the game: the lost bytes are kept all the same.
      {"a control character in a line no key needs", replaced("keep=1", "kee\x01p=1"), 1, 40, 3,
       1, 1, both, "level 1 resumes"},
      {"no line end at its end", sound.substr(0, sound.size() - 1), 1, 40, 3, 1, 1, both,
       "level 1 resumes"},
      {"a changed header", replaced("[Main]", "[Mbin]"), 0, 0, 0, 0, 0, {}, "a new game starts"},
      {"a changed key: no level", replaced("Level=1", "Lfvel=1"), 0, 40, 3, 0, 1, {},
       "a new game starts"},
      {"a changed entry", replaced("Pet0=", "Pdt0="), 1, 40, 3, 0, 1, both, "level 1 resumes"},
      {"a level past the story's", replaced("Level=1", "Level=5"), 2, 40, 3, 1, 1, both,
       "level 2 resumes"},
      {"a huge number", replaced("Donations=40", "Donations=99999999999999999999999"), 1,
       CDQGameStateData::kMaxSavedDonations, 3, 1, 1, both, "level 1 resumes"},
      {"a number below the int range", replaced("Hints=3", "Hints=-2147483649"), 1, 40, 0, 1, 1,
       both, "level 1 resumes"},
      {"no Donations", replaced("Donations=40\n", ""), 1, 0, 3, 1, 1, both, "level 1 resumes"},
      {"no Time", replaced("Time=90\n", ""), 1, 40, 3, 1, 1, both,
       "level 1 resumes on its map, its clock as at its start"},
      {"a malformed location", replaced("Loc0=Park,1", "Loc0=Park"), 1, 40, 3, 1, 1,
       {{u"Zoo", 2}}, "level 1 resumes"},
      {"an unknown key", replaced("[Main]\n", "[Main]\nExtra=1\n"), 1, 40, 3, 1, 1, both,
       "level 1 resumes"},
      {"an unknown key in a list", replaced("[Journal]\n", "[Journal]\nExtra=1\n"), 1, 40, 3, 1,
       1, both, "level 1 resumes"},
      {"a copy that cannot be made", replaced("Level=1", "Level=5"), 2, 40, 3, 1, 1, both,
       "level 2 resumes", true},
  };
  std::vector<std::string> errors;
  Debug::SetErrorSink([&errors](const std::string& line) { errors.push_back(line); });
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    script = FakeScript();
    errors.clear();
    std::filesystem::remove_all(user_ + "damaged.cfg.damaged");
    WriteUserFile("damaged.cfg", c.bytes);
    if (c.blocked) {
      std::filesystem::create_directories(user_ + "damaged.cfg.damaged");
    } else {
      WriteUserFile("damaged.cfg.damaged", "an older copy");
    }
    CDQGameStateData state(&script, u"damaged.cfg");
    state.Load(u"damaged.cfg");
    EXPECT_EQ(c.level, state.GetLevel());
    EXPECT_EQ(LevelStateOnMap, state.GetLevelState());
    EXPECT_EQ(c.donations, state.GetDonations()->GetValue());
    EXPECT_EQ(c.hints, state.GetHints()->GetValue());
    EXPECT_EQ(c.pets, state.GetFoundPets().size());
    EXPECT_EQ(c.locations, state.GetMapData()->locations);
    EXPECT_EQ(c.records, state.GetJournalData()->records.size());
    // A clock that does not read is the level's start clock (300 s); a new
    // game's (no [Main], nothing read) is 0.
    const bool nothingRead = c.level == 0 && c.donations == 0;
    EXPECT_EQ(nothingRead ? 0 : c.bytes.find("Time=90") != std::string::npos ? 90000 : 300000,
              state.GetClock()->GetValue());
    const std::string path = user_ + "damaged.cfg";
    const bool empty = c.bytes.empty();
    size_t lines = 0;
    for (const std::string& line : errors) {
      if (line.find(path + " does not read back as a saved game") == std::string::npos) continue;
      ++lines;
      if (!empty) {
        EXPECT_NE(std::string::npos, line.find(path + ".damaged")) << line;
      }
      EXPECT_NE(std::string::npos, line.find(c.outcome)) << line.substr(0, 400);
    }
    for (const std::string& line : errors) EXPECT_LT(line.size(), 1000u) << line.substr(0, 400);
    EXPECT_EQ(1u, lines) << Join(errors);
    if (c.blocked) {
      EXPECT_EQ(u"", state.GetSavePath()) << "a file whose bytes are not kept is not saved";
      EXPECT_FALSE(state.Save());
      EXPECT_EQ(c.bytes, ReadUserFile("damaged.cfg"));
      continue;
    }
    EXPECT_EQ(empty ? "an older copy" : c.bytes, ReadUserFile("damaged.cfg.damaged"))
        << "the newest damaged copy is kept (an empty file has nothing to keep)";
    // The next save holds the progress that loaded, reads back whole and
    // leaves the kept copy as it is.
    ASSERT_TRUE(state.Save());
    EXPECT_EQ(empty ? "an older copy" : c.bytes, ReadUserFile("damaged.cfg.damaged"));
    CDQGameStateData again(&script, u"damaged.cfg");
    errors.clear();
    again.Load(u"damaged.cfg");
    EXPECT_EQ(std::vector<std::string>{}, errors) << "the new save reads back";
    EXPECT_EQ(c.level, again.GetLevel());
    EXPECT_EQ(c.locations, again.GetMapData()->locations);
  }

  // The sound file and a file that is not there: no line, nothing kept.
  for (const char* file : {"sound", "missing"}) {
    script = FakeScript();
    errors.clear();
    std::filesystem::remove(user_ + "damaged.cfg.damaged");
    if (std::string(file) == "sound") {
      WriteUserFile("damaged.cfg", sound);
    } else {
      std::filesystem::remove(user_ + "damaged.cfg");
    }
    CDQGameStateData state(&script, u"damaged.cfg");
    state.Load(u"damaged.cfg");
    EXPECT_EQ(std::string(file) == "sound" ? 1 : 0, state.GetLevel()) << file;
    EXPECT_EQ(std::vector<std::string>{}, errors) << file;
    EXPECT_FALSE(UserFileExists("damaged.cfg.damaged")) << file;
  }
  Debug::SetErrorSink(nullptr);
}

}  // namespace
