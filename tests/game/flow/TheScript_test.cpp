// Tests of the game script on the game program with stub screens: a new game walked through its story to the menu, the screen-switch order, the search-screen cache, state 100's waits, the heads-up buttons, the developer settings, the saved game's names, the player change and the new-game reset.
#include "game/flow/TheScript.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/appscript/ConfigFilePlayers.h"
#include "framework/cast/AnimationManager.h"
#include "framework/cast/Cast.h"
#include "framework/cast/CastMemberImage.h"
#include "framework/core/ConfigFile.h"
#include "game/flow/TheGame.h"
#include "game/screens/CMDorsaScreen.h"
#include "game/search/SearchDiagnostics.h"
#include "game/state/CDQGameStateData.h"
#include "support/GameFixture.h"

namespace {

std::vector<std::string> events;
int screensDeleted = 0;
// How many stub screens were made: each screen's serial number, which,
// unlike its address, no later screen takes over.
int screensMade = 0;

const char* TypeName(int type) {
  static const char* names[] = {"none", "journal", "map", "search", "cut", "match", "unshred"};
  return type >= 0 && type < kGameScreenTypeCount ? names[type] : "?";
}

// A screen of a type. It notes what the script does with it; with play on,
// its state 1 hides the loading picture and, 100 ms later, its state 2
// ends its part of the story (Finish).
class StubScreen : public CMDorsaScreen, public GameScreenEntry {
 public:
  static constexpr int kStateFinish = 2;
  StubScreen(TheScript* script, int type, bool play) : CMDorsaScreen(script), script_(script), type_(type), play_(play) {}
  ~StubScreen() override { ++screensDeleted; }
  const int serial = ++screensMade;
  void CreateObjects() override { Note("create"); }
  void DestroyObjects() override { Note("destroy"); }
  void PrepareEntry() override { Note("prepare"); }
  void StoreProgress() override { Note(IsActive() ? "store active" : "store"); }
  void SetPlayList(const WString& list) override { Note("list " + wstr::ToUtf8(list)); }
  void OnActivate(bool active) override {
    CMDorsaScreen::OnActivate(active);
    if (active) Note("on");
  }
  void DoState(int state) override {
    CMDorsaScreen::DoState(state);
    if (state == ScreenStateEntry) {
      GroupShow(true);
      script_->ShowLoadingSplash(false);
      if (play_) ChangeState(kStateFinish, 100);
    } else if (state == kStateFinish) {
      Finish();
    }
  }
  virtual void Finish() { script_->GetGameState()->AdvanceStory(); }
  void Note(const std::string& what) { events.push_back(std::string(TypeName(type_)) + " " + what); }

 protected:
  TheScript* script_;
  int type_;
  bool play_;
};

// The map: every location of the story is on it; it starts the level's
// first search, and advances the story once the level is complete.
class StubMap : public StubScreen, public MapLocations {
 public:
  using StubScreen::StubScreen;
  // Built only once the game state holds the saved game.
  void CreateObjects() override {
    Note(script_->GetGameState() != nullptr ? "create" : "create before the game state");
  }
  int FindButton(const WString&) override { return 0; }
  bool IsSearchClosed(const WString&, int) override { return true; }
  void DisableAllSearches() override {}
  void Finish() override {
    CDQGameStateData* state = script_->GetGameState();
    if (state->IsLevelComplete()) {
      state->AdvanceStory();
      return;
    }
    const auto& first = state->GetMapData()->locations.front();
    script_->StartSearch(first.first, first.second, false);
  }
};

// A search with two clues and one pet (named after its location); won,
// it leaves the level's list and shows the map.
class StubSearch : public StubScreen, public SearchScreenEntry {
 public:
  StubSearch(TheScript* script, bool play) : StubScreen(script, ScreenSearch, play) {}
  void SetLocation(const WString& location, int number, bool replay) override {
    location_ = location;
    Note("at " + wstr::ToUtf8(location) + "," + std::to_string(number) + (replay ? ",replay" : ""));
  }
  void LoadImageGroup() override {}
  void LoadSearch(const WString&, int, bool) override {}
  int CountRemainingClues() override { return clues; }
  std::vector<WString> GetPets() override { return {u"pet_" + location_}; }
  std::vector<WString> GetFoundPets() override { return found; }
  void Finish() override {
    clues = 0;
    found = GetPets();
    CDQGameStateData* state = script_->GetGameState();
    state->AddFoundPet(found.front());
    auto& list = state->GetMapData()->locations;
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const std::pair<WString, int>& l) { return l.first == location_; }),
               list.end());
    script_->ShowMap(true);
  }
  int clues = 2;
  std::vector<WString> found;

 private:
  WString location_;
};

class StubScript : public TheScript {
 public:
  using TheScript::TheScript;
  void DoState(int state) override {
    states.push_back(state);
    if (getenv("DBG")) fprintf(stderr, "state %d at %u next %d\n", state, (unsigned)ticks::Now(), GetNextState());
    TheScript::DoState(state);
  }
  int LoadGameResources(bool threaded) override {
    return holdLoad ? 0 : TheScript::LoadGameResources(threaded);
  }
  bool Reached(int state) const { return std::find(states.begin(), states.end(), state) != states.end(); }
  // The protected parts the tests look at.
  CastMember*& OptionsDialog() { return dialogs_[2]; }
  CastMember*& RulesDialog() { return dialogs_[1]; }
  ConfigFile* OptionsConfig() { return dialogConfigs_[1].get(); }
  ConfigFile* RulesConfig() { return dialogConfigs_[2].get(); }

  bool withScreens = true;
  bool play = true;
  bool holdLoad = false;
  std::vector<int> states;
  std::vector<std::string> dialogs;

 protected:
  CMDorsaScreen* NewScreen(int type) override {
    if (!withScreens) return nullptr;
    if (type == ScreenMap) return new StubMap(this, type, play);
    return new StubScreen(this, type, play);
  }
  CMDorsaScreen* NewSearchScreen() override {
    return withScreens ? new StubSearch(this, play) : nullptr;
  }
  void ShowMenuDialog(const WString& section, int id) override {
    dialogs.push_back(wstr::ToUtf8(section) + " " + std::to_string(id));
  }
  void OpenHighScoresDialog() override { dialogs.push_back("high scores"); }
};

std::function<void(StubScript*)> configure;

class StubGame : public TheGame {
 protected:
  std::unique_ptr<TheScript> NewScript(GameTime* gameTime) override {
    auto script = std::make_unique<StubScript>(this, gameTime);
    if (configure) configure(script.get());
    return script;
  }
};

class ScriptTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    events.clear();
    screensDeleted = 0;
    configure = nullptr;
    WritePicture("images/loading.png", 40, 30, 90, 90, 90);
    WriteProgramFile("cfg/images.cfg", "[images]\nimg_loading_splash=images/loading.png\n");
    WriteProgramFile("cfg/storyline.cfg",
                     "[Main]\nIntroCutscene=intro\nFinalCutscene=finale\nLevelsCount=2\n"
                     "[Level1]\nMinTime=60\nSearchLocations=1\nSearchLocation0=Park,1\n"
                     "JournalRecordsCount=1\nJournalRecord0=rec1\n"
                     "IntroCutscene=one\nFinalCutscene=one_end\nMiniGame=0\n"
                     "[Level2]\nSearchLocations=1\nSearchLocation0=Zoo,2\n"
                     "IntroCutscene=two\nFinalCutscene=two_end\nMiniGame=1\n");
    WriteProgramFile("cfg/journal.cfg", "[Records]\nrec1=Case|Text\n");
  }
  void TearDown() override {
    if (game) {
      game->OnExit();
      game.reset();
    }
    configure = nullptr;
    GameFixture::TearDown();
  }
  StubScript* Start() {
    game = std::make_unique<StubGame>();
    EXPECT_TRUE(game->OnInit(0, nullptr));
    return static_cast<StubScript*>(game->GetGameScript());
  }
  void Frame(uint32_t ms = 10) {
    clock.Advance(ms);
    game->DoIt();
  }
  bool RunUntil(const std::function<bool()>& done, int frames = 3000) {
    for (int i = 0; i < frames; ++i) {
      if (done()) return true;
      Frame();
    }
    return done();
  }
  // The script in the menu with the player "Tester", then the start of a game.
  StubScript* StartGame() {
    StubScript* script = Start();
    EXPECT_TRUE(RunUntil([&] { return script->Reached(AppStateMenuIdle); }));
    script->GetPlayers()->AddPlayer(u"Tester");
    script->GetPlayers()->SetCurrentPlayer(u"Tester");
    game->SetPlayerNames(u"tester.plr", u"Tester", u"Tester");
    script->ChangeState(AppStateStartGame);
    return script;
  }
  std::string Events(const std::string& prefix = "") {
    std::string s;
    for (const std::string& e : events) {
      if (e.compare(0, prefix.size(), prefix) == 0) s += (s.empty() ? "" : " | ") + e;
    }
    return s;
  }
  std::string Saved(const char* file, const char16_t* section, const char16_t* key) {
    ConfigFile saved(wstr::FromUtf8(file));
    return wstr::ToUtf8(saved.Value(section, key, u"-").GetText());
  }

  std::unique_ptr<StubGame> game;
};

TEST_F(ScriptTest, ForceSearchScreenNamesALocationAndANumber) {
  struct Row {
    const char* value;
    const char16_t* location;
    int number;
  };
  const Row rows[] = {
      {"", u"", 1},           {"Park", u"Park", 1},     {"Park:3", u"Park", 3},
      {"Park:3:4", u"Park", 1}, {"Park:", u"Park", 0},  {"Old Mill:12", u"Old Mill", 12},
  };
  for (const Row& r : rows) {
    WriteGame(std::string("force_search_screen=") + r.value + "\nclue_debugging=2\nmap_debugging=0\n");
    StubScript* script = Start();
    EXPECT_EQ(r.location, script->GetForcedSearchLocation()) << r.value;
    EXPECT_EQ(r.number, script->GetForcedSearchNumber()) << r.value;
    EXPECT_TRUE(script->ClueDebugging());
    EXPECT_FALSE(script->MapDebugging());
    game->OnExit();
    game.reset();
  }
}

TEST_F(ScriptTest, ANewGameRunsItsStoryOnStubScreensBackToTheMenu) {
  StubScript* script = StartGame();
  ASSERT_TRUE(RunUntil([&] { return script->Reached(AppStateMenuCast); }, 6000));
  // The game's intro and the first level's intro follow each other on the
  // cut-scene screen, which stays active between them.
  EXPECT_EQ(
      "cut on | map on | search on | map on | cut on | match on | cut on | map on | "
      "search on | map on | cut on | unshred on | cut on",
      Events("") .empty() ? "" : [&] {
        std::string s;
        for (const std::string& e : events) {
          if (e.size() > 3 && e.compare(e.size() - 3, 3, " on") == 0) s += (s.empty() ? "" : " | ") + e;
        }
        return s;
      }());
  EXPECT_EQ("cut list intro | cut list one | cut list one_end | cut list two | cut list two_end | "
            "cut list finale",
            Events("cut list"));
  EXPECT_EQ("search at Park,1 | search at Zoo,2", Events("search at"));
  // The course of the script states: 100 to 104, the search entries, the
  // return to the menu. A search entry sets the state it came from back
  // without running it, so the two entries follow each other.
  std::string game;
  int last = -1;
  for (int s : script->states) {
    if (s < AppStateGameBegin || s == last) continue;
    game += (game.empty() ? "" : " ") + statenames::Name(kGameScriptStateNames, s);
    last = s;
  }
  EXPECT_EQ(
      "GameBegin GameClearScreen GameFadeIn GameFadedIn GameResume GameEnterSearch GameToMenu",
      game);
  EXPECT_EQ(2, std::count(script->states.begin(), script->states.end(), AppStateGameEnterSearch))
      << "one entry per level's search";
  // After the story's end the saved game is a new game.
  EXPECT_EQ("0", Saved("Tester.cfg", u"Main", u"Level"));
  EXPECT_EQ("1", Saved("Tester.cfg", u"Main", u"LevelState"));
  ASSERT_TRUE(RunUntil(
      [&] { return script->Reached(AppStateMenuIdle) && script->GetState() == AppStateMenuIdle; }));
  EXPECT_TRUE(script->IsStopping()) << "the game has gone";
}

TEST_F(ScriptTest, WithoutScreensTheStoryStillRunsToTheMenu) {
  configure = [](StubScript* s) { s->withScreens = false; };
  StubScript* script = StartGame();
  ASSERT_TRUE(RunUntil([&] { return script->Reached(AppStateGameToMenu); }, 2000));
  EXPECT_EQ(nullptr, script->GetScreen(ScreenMap));
  EXPECT_EQ(2, script->GetGameState() != nullptr ? 2 : 0);
}

TEST_F(ScriptTest, ASwitchLeavesStoresAndEntersInItsOrder) {
  configure = [](StubScript* s) { s->play = false; };
  StubScript* script = StartGame();
  ASSERT_TRUE(RunUntil([&] { return script->GetScreenType() == ScreenCutscene; }));
  EXPECT_EQ("map create", Events("map")) << "the map is made with the game state, once";
  events.clear();
  script->ShowMap(true);
  EXPECT_EQ(ScreenCutscene, script->GetPreviousScreenType());
  EXPECT_TRUE(script->GetLoadingPicture()->IsVisible()) << "shown while the screen prepares";
  Frame();
  EXPECT_FALSE(script->GetLoadingPicture()->IsVisible()) << "the screen's state 1 hides it";
  EXPECT_EQ("map", wstr::ToUtf8(script->GetMusicKey()));
  script->ShowJournal(true);
  EXPECT_EQ("map prepare | map on | map store | journal create | journal prepare | journal on",
            Events()) << "the map is stored after it was left, not while active";
  EXPECT_EQ(ScreenMap, script->GetPreviousScreenType());
  EXPECT_EQ(ScreenJournal, script->GetScreenType());
  EXPECT_FALSE(script->GetScreen(ScreenMap)->IsActive());
  EXPECT_EQ(nullptr, script->GetScreen(ScreenMap)->GetCast());
  EXPECT_TRUE(script->GetScreen(ScreenJournal)->IsActive());
  EXPECT_EQ(ScreenStateEntry, script->GetScreen(ScreenJournal)->GetState());
  events.clear();
  script->ShowJournal(false);
  EXPECT_EQ("journal on", Events()) << "made once; no refresh asked for";
  const int journal = dynamic_cast<StubScreen&>(*script->GetScreen(ScreenJournal)).serial;
  const int deleted = screensDeleted;
  script->ShowMatchTheFlyer(true);
  script->ShowCutscene(false);
  // The journal and a mini-game are built anew on each entry: the screen
  // goes when another type is entered, and the next entry makes it again.
  EXPECT_EQ("journal on | journal destroy | match create | match prepare | match on | "
            "match store | match destroy | cut on",
            Events()) << "the running match-the-flyer game is stored before its screen goes";
  EXPECT_EQ(nullptr, script->GetScreen(ScreenJournal));
  EXPECT_EQ(nullptr, script->GetScreen(ScreenMatchTheFlyer));
  EXPECT_NE(nullptr, script->GetScreen(ScreenCutscene)) << "the cut-scene screen stays";
  Frame();
  EXPECT_EQ(deleted + 2, screensDeleted) << "deleted through the game cast";
  events.clear();
  script->ShowJournal(true);
  ASSERT_NE(nullptr, script->GetScreen(ScreenJournal));
  EXPECT_NE(journal, dynamic_cast<StubScreen&>(*script->GetScreen(ScreenJournal)).serial)
      << "a new journal, wherever memory puts it";
  EXPECT_EQ("journal create | journal prepare | journal on", Events("journal"));
}

// Each screen type as its row of the script's screen table has it: the music
// its entry plays, whether it is stored when left, and that the game's end
// deletes every screen the script made, the cut-scene screen last.
TEST_F(ScriptTest, EachScreenTypeIsEnteredStoredAndDeletedAsItsRowSays) {
  const int madeBefore = screensMade;
  configure = [](StubScript* s) { s->play = false; };
  StubScript* script = StartGame();
  ASSERT_TRUE(RunUntil([&] { return script->GetScreenType() == ScreenCutscene; }));
  struct Row {
    int type;
    void (TheScript::*show)(bool);
    const char* music;
    bool stored;
  };
  const Row rows[] = {
      {ScreenMap, &TheScript::ShowMap, "map", true},
      {ScreenJournal, &TheScript::ShowJournal, "journal", false},
      {ScreenMatchTheFlyer, &TheScript::ShowMatchTheFlyer, "match_the_flyer", true},
      {ScreenUnshredTheFlyer, &TheScript::ShowUnshredTheFlyer, "unshred_the_flyer", false},
  };
  for (const Row& row : rows) {
    const std::string name = TypeName(row.type);
    (script->*row.show)(true);
    Frame();
    EXPECT_EQ(row.music, wstr::ToUtf8(script->GetMusicKey())) << name;
    events.clear();
    script->ShowCutscene(false);
    EXPECT_EQ(row.stored, Events(name + " store") == name + " store")
        << name << " left: " << Events(name);
    EXPECT_EQ("", wstr::ToUtf8(script->GetMusicKey())) << "the cut-scene screen plays its own";
  }
  script->ShowUnshredTheFlyer(true);
  Frame();
  events.clear();
  script->DestroyGameObjects(true);
  Frame();
  EXPECT_EQ("map destroy | unshred destroy | cut destroy", Events());
  for (int type = 0; type < kGameScreenTypeCount; ++type)
    EXPECT_EQ(nullptr, script->GetScreen(type)) << TypeName(type);
  EXPECT_EQ(screensMade - madeBefore, screensDeleted)
      << "every screen made is deleted through the game cast";
}

TEST_F(ScriptTest, TheSearchScreenCacheKeepsOneScreenPerKeyUntilReleased) {
  configure = [](StubScript* s) { s->play = false; };
  StubScript* script = StartGame();
  ASSERT_TRUE(RunUntil([&] { return script->GetScreenType() == ScreenCutscene; }));
  const int before = screensDeleted;
  CMDorsaScreen* park = script->GetSearchScreen(u"Park", 1, false);
  ASSERT_NE(nullptr, park);
  EXPECT_EQ(nullptr, park->GetCast()) << "made outside the cast";
  EXPECT_EQ(park, script->GetSearchScreen(u"Park", 1, false));
  CMDorsaScreen* replay = script->GetSearchScreen(u"Park", 1, true);
  EXPECT_NE(park, replay) << "a different replay flag, a second screen";
  script->GetSearchScreen(u"Park", 2, false);
  script->GetSearchScreen(u"Mill", 9, true);
  std::vector<std::string> keys;
  for (const auto& k : script->GetSearchCache())
    keys.push_back(wstr::ToUtf8(k.first.location) + std::to_string(k.first.number) + (k.first.replay ? "r" : ""));
  EXPECT_EQ((std::vector<std::string>{"Mill9r", "Park1", "Park1r", "Park2"}), keys);
  // Entering a search uses the cached screen.
  script->StartSearch(u"Park", 1, true);
  Frame();
  EXPECT_EQ(replay, script->GetCurrentSearchScreen());
  EXPECT_TRUE(replay->IsActive());
  EXPECT_EQ(ScreenSearch, script->GetScreenType());
  EXPECT_EQ(ScreenCutscene, script->GetPreviousScreenType());
  EXPECT_EQ(4, script->GetSearchCache().size());
  script->ReleaseSearchScreens();
  EXPECT_TRUE(script->GetSearchCache().empty());
  EXPECT_EQ(nullptr, script->GetCurrentSearchScreen());
  EXPECT_EQ("search destroy | search destroy | search destroy | search destroy",
            Events("search destroy"));
  Frame();
  EXPECT_EQ(before + 4, screensDeleted) << "deleted through the game cast";
}

TEST_F(ScriptTest, State100WaitsForTheResourcesAndEveryGameStateForThePauseToEnd) {
  configure = [](StubScript* s) {
    s->holdLoad = true;
    s->play = false;
  };
  StubScript* script = StartGame();
  ASSERT_TRUE(RunUntil([&] { return script->Reached(AppStateGameBegin); }));
  for (int i = 0; i < 50; ++i) Frame();
  const long waits = std::count(script->states.begin(), script->states.end(), AppStateGameBegin);
  EXPECT_GE(waits, 9) << "every 50 ms";
  EXPECT_LE(waits, 12);
  EXPECT_FALSE(script->Reached(AppStateGameClearScreen));
  EXPECT_EQ(nullptr, script->GetGameState());
  script->holdLoad = false;
  ASSERT_TRUE(RunUntil([&] { return script->Reached(AppStateGameFadeIn); }));
  ASSERT_TRUE(script->ResourcesLoaded());
  ASSERT_NE(nullptr, script->GetGameState());
  // Paused before the fade's end: nothing runs until the pause ends.
  game->PauseGame(true, true);
  const size_t ran = script->states.size();
  for (int i = 0; i < 100; ++i) Frame();
  EXPECT_FALSE(script->Reached(AppStateGameResume));
  game->UnPauseGame(true);
  ASSERT_TRUE(RunUntil([&] { return script->Reached(AppStateGameResume); }));
  EXPECT_GT(script->states.size(), ran);
}

TEST_F(ScriptTest, TheHeadsUpMenuButtonWaitsForASearchInPlay) {
  configure = [](StubScript* s) { s->play = false; };
  StubScript* script = StartGame();
  ASSERT_TRUE(RunUntil([&] { return script->GetScreenType() == ScreenCutscene; }));
  Frame();
  struct Row {
    const char* name;
    std::function<void()> set;
    bool opens;
  };
  const Row rows[] = {
      {"on a cut-scene", [] {}, true},
      {"while the loading picture shows", [&] { script->ShowLoadingSplash(true); }, false},
      {"on a search that is loading", [&] {
         script->StartSearch(u"Park", 1, false);
         Frame();
         Frame();
         script->GetCurrentSearchScreen()->SetState(3);
       }, false},
      {"on a search in play", [&] { script->GetCurrentSearchScreen()->SetState(6); }, true},
      {"on a search showing its result", [&] { script->GetCurrentSearchScreen()->SetState(9); }, false},
  };
  for (const Row& r : rows) {
    script->dialogs.clear();
    r.set();
    script->ButtonClicked(100, 1);
    EXPECT_EQ(r.opens ? "dialog 100" : "", script->dialogs.empty() ? "" : script->dialogs[0]) << r.name;
    script->ShowLoadingSplash(false);
  }
  // The journal and map buttons switch screens.
  script->ButtonClicked(101, 1);
  EXPECT_EQ(ScreenJournal, script->GetScreenType());
  script->ButtonClicked(103, 1);
  EXPECT_EQ(ScreenMap, script->GetScreenType());
}

TEST_F(ScriptTest, MenuButtonsNeedAPlayerAndTheHighScoresAGame) {
  StubScript* script = Start();
  ASSERT_TRUE(RunUntil([&] { return script->Reached(AppStateMenuIdle); }));
  script->ShowHighScoresDialog();
  EXPECT_TRUE(script->dialogs.empty()) << "no high-score configuration outside a game";
  script->ButtonClicked(3, 1);  // no player: the play-as dialog instead, the game stays
  for (int i = 0; i < 20; ++i) Frame();
  EXPECT_FALSE(script->Reached(AppStateGameBegin));
  // QUIT opens the game's quit dialog: nothing quits before its OK.
  script->ButtonClicked(11, 1);
  EXPECT_FALSE(RunUntil([&] { return script->Reached(AppStateQuitRequested); }, 20));
}

// "quib_hack" at the game's entry: 0 resumes the story, 777 and 888 open a
// mini-game, and every other number starts the debug search runner; MAP
// shows the map only at 0, else it starts the runner's next search. A value
// that is no number is read as 0, with an error line.
TEST_F(ScriptTest, QuibHackChoosesTheGameEntryAndTheMapButton) {
  struct Row {
    const char* value;
    const char* entered;  // the event of the game's entry
    const char* map;      // the event of MAP after it
    bool runner;          // the entry went through the search entry state
    bool error;
  };
  const Row rows[] = {
      {"0", "cut list intro", "map on", false, false},
      {"5", "search at Mill,3", "search at Zoo,3", true, false},
      {"-1", "search at Mill,3", "search at Zoo,3", true, false},
      {"99999999999999999999", "search at Mill,3", "search at Zoo,3", true, false},
      {"666", "search at Park,2", "search at Mill,3", true, false},
      {"777", "match on", "search at Mill,3", false, false},
      {"888", "unshred on", "search at Mill,3", false, false},
      {"x", "cut list intro", "map on", false, true},
  };
  WriteProgramFile("cfg/SearchScreen.cfg",
                   "[GameStateDiagnosticsOrder]\ncount=1\nsearch_001=Park:2\n"
                   "[HackedSearchOrder]\nstarting_number=1\ncount=2\nsearch_001=Mill:3\n"
                   "search_002=Zoo\n");
  for (const Row& r : rows) {
    SCOPED_TRACE(r.value);
    SearchDiagnostics::ResetForTesting();
    events.clear();
    WriteGame(std::string("quib_hack=") + r.value + "\n");
    std::vector<std::string> errors;
    Debug::SetErrorSink([&errors](const std::string& line) { errors.push_back(line); });
    configure = [](StubScript* s) { s->play = false; };
    StubScript* script = StartGame();
    auto happened = [&](const char* event) {
      return std::find(events.begin(), events.end(), event) != events.end();
    };
    EXPECT_TRUE(RunUntil([&] { return happened(r.entered); })) << Events();
    EXPECT_EQ(r.runner, script->Reached(AppStateGameEnterSearch));
    EXPECT_EQ(r.runner, script->GetScreenType() == ScreenSearch);
    if (r.runner) {
      EXPECT_EQ(r.entered, Events("search at")) << "one search";
    }
    events.clear();
    script->ButtonClicked(103, 1);
    EXPECT_TRUE(RunUntil([&] { return happened(r.map); })) << Events();
    Debug::SetErrorSink(nullptr);
    const bool quibError = std::any_of(errors.begin(), errors.end(), [](const std::string& line) {
      return line.find("quib_hack") != std::string::npos;
    });
    EXPECT_EQ(r.error, quibError);
    game->OnExit();
    game.reset();
    for (const char* file : {"Tester.cfg", "players.cfg", "game.cfg"})
      std::filesystem::remove(user_ + file);
  }
  SearchDiagnostics::ResetForTesting();
}

TEST_F(ScriptTest, SavedGameNamesFollowThePlayerAndTheVariant) {
  StubScript* script = Start();
  struct Row {
    const char16_t* player;
    int variant;
    const char16_t* file;
  };
  const Row rows[] = {
      {u"Bob", -1, u"Bob.cfg"},        {u" Bob", 1, u"Bob.cfg"},     {u"Bob", 2, u"Bob_ext.cfg"},
      {u"  Two", 3, u" Two.cfg"},      {u"../x", 1, u""},            {u"a/b", 1, u""},
      {u"", 1, u""},                   {u"players", 1, u""},         {u"Scores", 2, u""},
      {u"Thirteen char", 1, u""},
  };
  for (const Row& r : rows) {
    game->SetPlayerNames(u"x.plr", r.player, r.player);
    script->SetGameVariant(r.variant);
    EXPECT_EQ(r.file, script->GetSaveFileName()) << wstr::ToUtf8(r.player) << " " << r.variant;
  }
  // At a game's start the names are the chosen player's, whatever the
  // menu's line shows around it.
  ASSERT_TRUE(RunUntil([&] { return script->Reached(AppStateMenuIdle); }));
  script->GetPlayers()->AddPlayer(u"Anna Lee");
  script->GetPlayers()->SetCurrentPlayer(u"Anna Lee");
  script->SetPlayAsNames();
  EXPECT_EQ(u"Anna Lee", game->GetPlayerName());
  EXPECT_EQ(u"anna lee.plr", game->GetPlayerFileName());
  script->SetGameVariant(1);
  EXPECT_EQ(u"Anna Lee.cfg", script->GetSaveFileName());
  // On disk the saved game is enciphered, in the per-user folder.
  ConfigFile::TurnEncryption(true);
  CDQGameStateData state(script, u"Bob.cfg");
  state.SetLevel(1);
  ASSERT_TRUE(state.Save());
  EXPECT_TRUE(UserFileExists("Bob.cfge"));
  EXPECT_FALSE(UserFileExists("Bob.cfg"));
}

TEST_F(ScriptTest, ChangingAndDeletingPlayers) {
  configure = [](StubScript* s) { s->play = false; };
  StubScript* script = StartGame();
  ASSERT_TRUE(RunUntil([&] { return script->GetScreenType() == ScreenCutscene; }));
  ConfigFilePlayers* players = script->GetPlayers();
  players->AddPlayer(u"Other");
  CDQGameStateData* first = script->GetGameState();
  ASSERT_EQ(u"Tester.cfg", first->GetSavePath());

  // An empty name: no player.
  EXPECT_FALSE(script->PlayAsDialogClosed(true, u""));
  EXPECT_EQ(u"", game->GetPlayerName());

  // A change of player saves the previous player's game to its own file.
  first->SetLevel(2);
  EXPECT_TRUE(script->PlayAsDialogClosed(true, u"Other"));
  EXPECT_EQ(u"Other", game->GetPlayerName());
  EXPECT_EQ(u"Other", players->currentPlayer);
  EXPECT_EQ("2", Saved("Tester.cfg", u"Main", u"Level"));
  EXPECT_EQ(first, script->GetGameState()) << "the next game entry loads the new player's";

  // Deleting a player removes both saved games and the name from the list.
  WriteUserFile("Tester_ext.cfg", "[Main]\nLevel=1\n");
  script->DeletedPlayer(u"Tester");
  EXPECT_FALSE(UserFileExists("Tester.cfg"));
  EXPECT_FALSE(UserFileExists("Tester_ext.cfg"));
  EXPECT_EQ(u"", players->ContainsPlayer(u"Tester"));
  EXPECT_EQ(u"Tester", script->GetLastDeletedPlayer());
  script->DeletedPlayer(u"../Other");  // refused: nothing changes
  EXPECT_EQ(u"Tester", script->GetLastDeletedPlayer());

  // The deleted player's game is not written again: it is replaced (told
  // by its save path: a new state may well get the old one's address).
  const WString before = script->GetGameState()->GetSavePath();
  EXPECT_TRUE(script->PlayAsDialogClosed(true, u"Other"));
  EXPECT_NE(before, script->GetGameState()->GetSavePath());
  EXPECT_EQ(u"Other.cfg", script->GetGameState()->GetSavePath());
  EXPECT_FALSE(UserFileExists("Tester.cfg"));

  // A player made again under that name has a game to keep.
  game->SetPlayerNames(u"tester.plr", u"Tester", u"Tester");
  players->AddPlayer(u"Tester");
  script->GetGameState()->Load(u"Tester.cfg");
  script->GetGameState()->SetLevel(1);
  EXPECT_TRUE(script->PlayAsDialogClosed(true, u"Tester"));
  EXPECT_EQ("1", Saved("Tester.cfg", u"Main", u"Level"));
}

// The current player, at level 2 with a pet found, is deleted in the
// play-as dialog and a player of that name (or of the name in other letter
// case) is made; that player is chosen, or the program is closed first.
// The deleted player's game stays in memory but is never written again: the
// deleted files stay gone and the new player starts a new game.
TEST_F(ScriptTest, APlayerMadeAgainUnderADeletedNameStartsANewGame) {
  struct Row {
    const char16_t* again;
    bool chosen;
  };
  for (const Row& r : {Row{u"Tester", true}, Row{u"TESTER", true}, Row{u"Tester", false},
                       Row{u"tester", false}}) {
    const std::string again = wstr::ToUtf8(r.again);
    configure = [](StubScript* s) { s->play = false; };
    StubScript* script = StartGame();
    ASSERT_TRUE(RunUntil([&] { return script->GetScreenType() == ScreenCutscene; }));
    CDQGameStateData* state = script->GetGameState();
    state->SetLevel(2);
    state->SetLevelState(LevelStateOnMap);
    state->AddFoundPet(u"rex");
    ASSERT_TRUE(state->Save());
    ASSERT_EQ("2", Saved("Tester.cfg", u"Main", u"Level"));
    // What the play-as dialog does on Yes, then on the enter-name dialog's OK.
    script->GetPlayers()->DeletePlayer(u"Tester");
    script->DeletedPlayer(u"Tester");
    ASSERT_FALSE(UserFileExists("Tester.cfg"));
    script->GetPlayers()->AddPlayer(r.again);
    if (r.chosen) {
      EXPECT_TRUE(script->PlayAsDialogClosed(true, r.again)) << again;
      EXPECT_EQ(r.again + WString(u".cfg"), script->GetGameState()->GetSavePath()) << again;
      EXPECT_EQ(0, script->GetGameState()->GetLevel()) << again << ": a new game";
      EXPECT_EQ(0, script->GetGameState()->GetFoundPetCount()) << again;
    }
    game->OnExit();
    game.reset();
    for (const std::string& file : {std::string("Tester.cfg"), again + ".cfg"}) {
      const std::string level = UserFileExists(file) ? Saved(file.c_str(), u"Main", u"Level") : "-";
      EXPECT_NE("2", level) << again << (r.chosen ? " chosen: " : " made, then closed: ") << file;
      if (UserFileExists(file)) {
        EXPECT_NE("rex", Saved(file.c_str(), u"FoundPets", u"Pet0")) << again << " " << file;
      }
      std::filesystem::remove(user_ + file);
    }
    std::filesystem::remove(user_ + "players.cfg");
  }
}

TEST_F(ScriptTest, TheTeardownKeepsADeletedPlayersGameDeleted) {
  struct Row {
    int variant;
    bool deleteFirst;
    bool written;
  };
  for (const Row& r : {Row{1, false, true}, Row{1, true, false}, Row{2, true, false}}) {
    configure = [](StubScript* s) { s->play = false; };
    StubScript* script = StartGame();
    script->SetGameVariant(r.variant);
    ASSERT_TRUE(RunUntil([&] { return script->GetScreenType() == ScreenCutscene; }));
    const std::string file = r.variant == 2 ? "Tester_ext.cfg" : "Tester.cfg";
    ASSERT_TRUE(UserFileExists(file));
    if (r.deleteFirst) script->DeletedPlayer(u"Tester");
    ASSERT_FALSE(r.deleteFirst && UserFileExists(file));
    game->OnExit();
    game.reset();
    EXPECT_EQ(r.written, UserFileExists(file)) << r.variant << " " << r.deleteFirst;
    std::filesystem::remove(user_ + file);
  }
}

TEST_F(ScriptTest, NewGameFromTheMenuResetsTheSavedProgressBeforeTheRestart) {
  configure = [](StubScript* s) { s->play = false; };
  StubScript* script = StartGame();
  ASSERT_TRUE(RunUntil([&] { return script->GetScreenType() == ScreenCutscene; }));
  CDQGameStateData* state = script->GetGameState();
  state->SetLevel(2);
  state->SetLevelState(LevelStateOnMap);
  state->AddFoundPet(u"rex");
  state->AddJournalRecord(u"rec1");
  state->GetDonations()->SetValue(300);
  ASSERT_TRUE(state->Save());
  script->DialogButtonClicked(102, 2, 0);  // declined: nothing changes
  EXPECT_EQ(2, state->GetLevel());
  script->DialogButtonClicked(102, 1, 0);
  EXPECT_EQ("0", Saved("Tester.cfg", u"Main", u"Level"));
  EXPECT_EQ("1", Saved("Tester.cfg", u"Main", u"LevelState"));
  EXPECT_EQ("0", Saved("Tester.cfg", u"Main", u"Donations"));
  EXPECT_EQ("0", Saved("Tester.cfg", u"FoundPets", u"Count"));
  EXPECT_EQ("0", Saved("Tester.cfg", u"Journal", u"Count"));
  EXPECT_TRUE(script->IsLeavingGame());
  // The restart enters the game again and begins with the game's intro.
  events.clear();
  ASSERT_TRUE(RunUntil([&] { return script->Reached(AppStateRestartGame); }));
  const size_t restart = std::find(script->states.begin(), script->states.end(), AppStateRestartGame) -
                         script->states.begin();
  // The screen type stays that of the screen left until state 104, so the
  // wait is for the play list the story hands over.
  ASSERT_TRUE(RunUntil([&] { return !Events("cut list").empty(); }));
  EXPECT_EQ(0, script->GetGameState()->GetLevel());
  EXPECT_EQ(ScreenCutscene, script->GetScreenType());
  EXPECT_EQ("cut list intro", Events("cut list"));
  EXPECT_EQ(AppStateGameRestart, script->states[restart - 1]);
}

TEST_F(ScriptTest, OptionsAndRulesDropTheOpenDialogBeforeItsReader) {
  StubScript* script = StartGame();
  ASSERT_TRUE(RunUntil([&] { return script->Reached(AppStateGameBegin); }));
  struct Row {
    const char* name;
    std::function<CastMember*&()> dialog;
    std::function<ConfigFile*()> config;
    std::function<void()> show;
  };
  const Row rows[] = {
      {"options", [&]() -> CastMember*& { return script->OptionsDialog(); },
       [&] { return script->OptionsConfig(); }, [&] { script->ShowOptions(); }},
      {"rules", [&]() -> CastMember*& { return script->RulesDialog(); },
       [&] { return script->RulesConfig(); }, [&] { script->ShowRules(); }},
  };
  for (const Row& r : rows) {
    r.show();
    ConfigFile* reader = r.config();
    ASSERT_NE(nullptr, reader) << r.name;
    // A dialog that borrows from the reader: it must go while the reader is there.
    struct Borrower : CastMemberImage {
      Borrower(Cast* cast, std::function<ConfigFile*()> current, ConfigFile* reader, bool* sound)
          : CastMemberImage(cast, 0, 0, 1, nullptr, 0, 0), current(current), reader(reader), sound(sound) {}
      ~Borrower() override { *sound = current() == reader; }
      std::function<ConfigFile*()> current;
      ConfigFile* reader;
      bool* sound;
    };
    bool sound = false;
    r.dialog() = new Borrower(script->GetCast(), r.config, reader, &sound);
    r.show();
    EXPECT_TRUE(sound) << r.name << ": the dialog went before its reader";
    // Told by its kind: the new dialog may well get the old one's address.
    EXPECT_EQ(nullptr, dynamic_cast<Borrower*>(r.dialog())) << r.name;
    EXPECT_NE(nullptr, r.config()) << r.name;
  }
}

}  // namespace

// In diagnostics mode ("quib_hack" 666) the game's entry starts the queued
// searches one after another, then the final report and the hacked order.
TEST_F(ScriptTest, DiagnosticsModeRunsTheQueueThenTheHackedOrder) {
  SearchDiagnostics::ResetForTesting();
  WriteGame("quib_hack=666\n");
  WriteProgramFile("cfg/SearchScreen.cfg",
                   "[GameStateDiagnosticsOrder]\ncount=2\nsearch_001=Park:2\nsearch_002=Zoo\n"
                   "[HackedSearchOrder]\nstarting_number=1\ncount=1\nsearch_001=Mill:3\n");
  configure = [](StubScript* s) { s->play = false; };
  StubScript* script = StartGame();
  ASSERT_TRUE(RunUntil([&] { return script->GetScreenType() == ScreenSearch; }));
  EXPECT_EQ("search at Park,2", Events("search at"));
  script->RunDebugSearchOrder();
  ASSERT_TRUE(RunUntil([&] { return Events("search at").find("Zoo") != std::string::npos; }));
  EXPECT_FALSE(UserFileExists("final_diagnostics.txt"));
  script->RunDebugSearchOrder();
  ASSERT_TRUE(RunUntil([&] { return Events("search at").find("Mill") != std::string::npos; }));
  EXPECT_EQ("search at Park,2 | search at Zoo,1 | search at Mill,3", Events("search at"));
  EXPECT_EQ("\r\n0 Pets found in 0 locations", ReadUserFile("final_diagnostics.txt"));
  EXPECT_TRUE(script->GetSearchCache().size() <= 1u) << "each start releases the cached screens";
  SearchDiagnostics::ResetForTesting();
}
