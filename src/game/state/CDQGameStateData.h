// The progress of the current player's game: the story position, the heads-up counters, the level's search locations, the found pets and the journal, with the story machine of "cfg/storyline.cfg" and the saved game.
#ifndef GAME_STATE_CDQGAMESTATEDATA_H
#define GAME_STATE_CDQGAMESTATEDATA_H

#include <memory>
#include <utility>
#include <vector>

#include "framework/cast/StateNames.h"
#include "framework/core/Debug.h"
#include "framework/core/WString.h"
#include "game/state/GameCounters.h"

class ConfigFile;
class GameStateServices;

// The progress parts the screens keep in the game state. None has a base.
class Search_GameStateData {
 public:
  virtual ~Search_GameStateData() = default;
};

// The level's search locations (name, search number) in story order.
class Map_GameStateData {
 public:
  virtual ~Map_GameStateData() = default;
  std::vector<std::pair<WString, int>> locations;
};

// One record of the case journal: its id and its two texts.
struct JournalRecord {
  WString id;
  WString first;
  WString second;
  bool operator==(const JournalRecord& o) const {
    return id == o.id && first == o.first && second == o.second;
  }
};

class Journal_GameStateData {
 public:
  virtual ~Journal_GameStateData() = default;
  std::vector<JournalRecord> records;
};

class Cutscene_GameStateData {
 public:
  virtual ~Cutscene_GameStateData() = default;
};

class UTF_GameStateData {
 public:
  virtual ~UTF_GameStateData() = default;
};

// Where the running match-the-flyer game is.
enum MatchRecordState {
  MatchRecordStateNone = 0,      // no game (or none to play)
  MatchRecordStateSetUp = 1,     // a new game is dealt and not yet shown
  MatchRecordStateRunning = 2,   // the game is under way
  MatchRecordStateFinished = 3,  // the game was won or lost
};
inline constexpr statenames::Entry kMatchRecordStateNames[] = {
    {MatchRecordStateNone, "None"},
    {MatchRecordStateSetUp, "SetUp"},
    {MatchRecordStateRunning, "Running"},
    {MatchRecordStateFinished, "Finished"},
};

// The running match-the-flyer game, kept in memory only (never saved).
class MTF_GameStateData {
 public:
  virtual ~MTF_GameStateData() = default;
  int state = MatchRecordStateNone;              // MatchRecordState
  std::vector<std::pair<WString, bool>> flyers;  // pet id, details shown
  std::vector<std::pair<WString, bool>> cages;   // pet id, open
  int secondsLeft = 0;
};

// Where the story is in its level (the saved "LevelState"). Level 0 with
// LevelStateOnMap is a new game.
enum LevelState {
  // The level has started (its intro is shown): the map is next.
  LevelStateStarted = 0,
  // On the map, the level's searches under way.
  LevelStateOnMap = 1,
  // The level's final cut-scene was shown: its mini-game is next.
  LevelStateFinalCutsceneShown = 2,
  // The level's mini-game was played (at level 0: the game's intro was
  // shown): the next level is next.
  LevelStateMiniGamePlayed = 3,
};
inline constexpr statenames::Entry kLevelStateNames[] = {
    {LevelStateStarted, "Started"},
    {LevelStateOnMap, "OnMap"},
    {LevelStateFinalCutsceneShown, "FinalCutsceneShown"},
    {LevelStateMiniGamePlayed, "MiniGamePlayed"},
};

// The mini-games a level names in the story ("MiniGame"); any other number
// names none (the next level follows the level's final cut-scene).
enum MiniGameKind {
  kMiniGameMatchTheFlyer = 0,
  kMiniGameUnshredTheFlyer = 1,
};
// The number of mini-game kinds: the table of mini-games has this many rows.
inline constexpr int kMiniGameKindCount = kMiniGameUnshredTheFlyer + 1;

// Level 0 is before the first level, 1 to "LevelsCount" the levels, -1 after
// the last; the level state (LevelState) says where the story is in it.
//
// Ownership: the game script owns the game state and outlives it (the
// services are borrowed); the game state owns its counters, its progress
// parts and the story file. Main thread only.
class CDQGameStateData : public Debug {
 public:
  // "LevelsCount" and the "Count" values of a saved game are capped here.
  static constexpr int kMaxLevels = 1000;
  static constexpr int kMaxSavedCount = 1000;
  // The bounds of the saved counters: donations 0 to this, hints 0 to this,
  // the clock this many seconds either side of 0 (its milliseconds fit an int).
  static constexpr int kMaxSavedDonations = 1000000000;
  static constexpr int kMaxSavedHints = 1000000;
  static constexpr int kMaxSavedSeconds = 2000000;

  CDQGameStateData(GameStateServices* script, const WString& savePath,
                   const WString& storyFile = u"cfg/storyline.cfg",
                   const WString& journalFile = u"cfg/journal.cfg");
  ~CDQGameStateData() override;
  CDQGameStateData(const CDQGameStateData&) = delete;
  CDQGameStateData& operator=(const CDQGameStateData&) = delete;

  // --- the story ------------------------------------------------------------------
  // Takes story steps until one shows a screen or returns to the menu. A
  // call made while a step runs (a screen that ends at once) is taken as one
  // more step after it.
  void AdvanceStory();
  // After loading: the forced search when one is set, otherwise the step
  // that was current when the game was saved, taken again.
  void RestoreStory();
  // Sets up a level (clock, hints, search locations, journal; found pets of
  // its searches dropped on replay) and saves; returns its intro cut-scene
  // list ("" on replay, and when a "SearchLocation%d" is malformed, which
  // stops the set-up there without journal records or save).
  WString StartLevel(int level, bool replay);
  // Starts the current level again in replay mode and shows the map.
  void ResumeLevel();
  // The level the story's next step starts (after the game's intro, or
  // after a level's final cut-scene that no mini-game follows), 0 when it
  // starts none.
  int NextLevelStarted();
  // The play list the next step hands the cut-scene screen when it starts a
  // level (that level's intro); empty otherwise.
  WString NextIntroCutscene();
  // While the last page before a level's start is read: the search screens
  // of that level are built now, so that the start finds them made.
  void PrepareNextStep();
  // The level's clock ran out in a search whose result waits for its OK
  // (which restarts the level, ResumeLevel): until the level starts again,
  // a save holds the clock and hints the level restarts with, never the
  // clock that ran out.
  void LevelLost() { levelLost_ = true; }
  int GetRemainingClues();
  bool IsLevelComplete();

  // --- found pets -----------------------------------------------------------------
  void AddFoundPet(const WString& id);
  void RemoveFoundPet(const WString& id);
  // Empty when the index is out of range.
  WString GetFoundPet(int index) const;
  int GetFoundPetCount() const { return static_cast<int>(foundPets_.size()); }
  int FindFoundPet(const WString& id) const;
  const std::vector<WString>& GetFoundPets() const { return foundPets_; }

  // --- the journal ----------------------------------------------------------------
  // Looks the id up in [Records] of the journal file and appends it; an
  // empty id, or one already in the journal, adds nothing.
  void AddJournalRecord(const WString& id);
  // A [Records] value split at "|": two or more parts give the first and
  // the second text, one part the second text alone, none two empty texts.
  static JournalRecord SplitJournalValue(const WString& id, const WString& value);

  // --- the saved game -------------------------------------------------------------
  // What a saved game holds, as its reader gives it.
  struct SavedGame;
  // Replaces the whole state with the file's (a missing file: a new game).
  // The file is "<player>.cfg" as a configuration file (enciphered on disk:
  // ".cfge" in the per-user data folder). What the file holds is loaded: a
  // key it lacks gives its default (Level 0, LevelState LevelStateOnMap,
  // the counters and Counts 0; the clock, "Time", the level's start
  // clock), a value that is not a whole number its default, a number
  // outside its bounds (the counters' above, a level from -1 to
  // "LevelsCount", a level state from LevelStateStarted to
  // LevelStateMiniGamePlayed, a "Count" from 0 to kMaxSavedCount) the nearer
  // bound (but a level below -1: 1, the first; a level state:
  // LevelStateOnMap, never a level done), each with an error line; a
  // malformed "Loc%d", or one that names no search of the story, is skipped
  // (error line) while the other locations load. Damage never moves the
  // story on: a search-location list that does not read (no Count, a
  // negative one, an entry past it, or no entry of a Count above 0 that
  // reads) while the level's searches are under way gives the searches the
  // story sets up at the level's start. A level 0 is a new game (no found
  // pets or searches); only a file without a readable [Main] is a new game
  // as a whole. A saved level -1 (the game's end) is said with an error
  // line too: it plays as a return to the menu. A file that is not whole as
  // a saved game (the reader left lines out; a line gives a key a second
  // value; a key every save holds is missing, such as a counted entry,
  // which a file cut short loses; a value is not a whole number or out of
  // its bounds; a location is malformed or unknown; a key no save holds,
  // or an entry past its Count, stands in one of its four sections) is
  // kept aside first (ConfigFile::KeepDamagedCopy, the newest copy, one
  // error line that says what is wrong and where the game resumes); when
  // it could not be kept, this state is never saved (no path).
  void Load(const WString& path);
  // Writes the state; nothing while map debugging is on (true then). False
  // when the path is empty or the file could not be written (the old file
  // then stays whole).
  bool SaveToFile(const WString& path);
  bool Save() { return SaveToFile(savePath_); }
  const WString& GetSavePath() const { return savePath_; }
  // The file's player is gone: nothing is written any more until the next
  // Load gives the state a file again (Save then refuses, with a log line).
  void ForgetSavePath() { savePath_.clear(); }
  // A new game (level 0, LevelStateOnMap, no found pets, locations or
  // journal, counters 0), kept in memory; the caller saves it.
  void ResetToNewGame();

  // --- what the screens read and set ------------------------------------------------
  int GetLevel() const { return level_; }
  void SetLevel(int level) { level_ = level; }
  int GetLevelState() const { return levelState_; }
  void SetLevelState(int state) { levelState_ = state; }
  bool IsReplay() const { return replay_; }
  int GetMiniGameKind() const { return miniGameKind_; }
  CGameDonations* GetDonations() const { return donations_.get(); }
  CGameTime* GetClock() const { return clock_.get(); }
  CGameHints* GetHints() const { return hints_.get(); }
  Search_GameStateData* GetSearchData() const { return search_.get(); }
  Map_GameStateData* GetMapData() const { return map_.get(); }
  Journal_GameStateData* GetJournalData() const { return journal_.get(); }
  Cutscene_GameStateData* GetCutsceneData() const { return cutscene_.get(); }
  UTF_GameStateData* GetUnshredData() const { return unshred_.get(); }
  MTF_GameStateData* GetMatchData() const { return match_.get(); }
  ConfigFile* GetStory() const { return story_.get(); }
  GameStateServices* GetScript() const { return script_; }

 private:
  // One step; true when the story is to advance again at once.
  bool StoryStep();
  // Takes what a saved game with a readable [Main] holds (from path);
  // true when its searches, whose list did not read, are the ones the
  // story gives its level at the start.
  bool ResumeSaved(const SavedGame& saved, const WString& path);
  // The outcome a damaged save's error line gives: where the loaded state
  // resumes, and what it took from the story.
  WString ResumeSaid(bool clockRead, bool searchesFromStory) const;
  // ShowCutscene, then the list to the cut-scene screen.
  void ShowCutsceneList(const WString& list);
  // The searches "SearchLocation%d" of the level names, in order; false at
  // the first that is not "location,number" (logged; the ones before it
  // are given).
  bool LevelSearches(int level, std::vector<std::pair<WString, int>>* searches, bool say = true);
  WString LevelSection(int level) const;
  int LevelsCount();
  // The clock (milliseconds) and the least hints a level starts with.
  int LevelStartClock(int level);
  int LevelMinHints(int level);
  // Level 0, LevelStateStarted, no found pets, counters 0, new progress parts.
  void Clear();
  void RefreshMapButtons();
  // A load's new found pets and searches to the left panel, the cached
  // search screens (released) and the map's buttons.
  void RefreshProgressViews();

  GameStateServices* script_;
  WString savePath_;
  WString journalFile_;
  std::unique_ptr<ConfigFile> story_;
  bool replay_ = false;
  int level_ = 0;
  int levelState_ = 0;
  int miniGameKind_ = 0;
  std::unique_ptr<CGameDonations> donations_;
  std::unique_ptr<CGameTime> clock_;
  std::unique_ptr<CGameHints> hints_;
  std::unique_ptr<Search_GameStateData> search_;
  std::unique_ptr<Map_GameStateData> map_;
  std::unique_ptr<Journal_GameStateData> journal_;
  std::unique_ptr<Cutscene_GameStateData> cutscene_;
  std::unique_ptr<UTF_GameStateData> unshred_;
  std::unique_ptr<MTF_GameStateData> match_;
  std::vector<WString> foundPets_;
  bool advancing_ = false;
  bool advanceRequested_ = false;
  bool levelLost_ = false;
};

#endif  // GAME_STATE_CDQGAMESTATEDATA_H
