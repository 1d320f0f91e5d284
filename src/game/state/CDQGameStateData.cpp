// The game state: the story machine, the level set-up, found pets, the journal and the saved game.
#include "game/state/CDQGameStateData.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <iterator>
#include <optional>

#include "framework/core/ConfigFile.h"
#include "framework/core/Format.h"
#include "framework/core/StringUtils.h"
#include "game/state/GameStateServices.h"

namespace {

// Every mini-game kind, one row each in the order of MiniGameKind: the
// screen switch of the game script that starts a new game of it.
struct MiniGameRow {
  MiniGameKind kind;
  void (GameStateServices::*show)(bool newGame);
};
constexpr MiniGameRow kMiniGames[] = {
    {kMiniGameMatchTheFlyer, &GameStateServices::ShowMatchTheFlyer},
    {kMiniGameUnshredTheFlyer, &GameStateServices::ShowUnshredTheFlyer},
};
static_assert(std::size(kMiniGames) == kMiniGameKindCount,
              "every mini-game kind has one row in kMiniGames");

constexpr bool MiniGamesInKindOrder() {
  for (int kind = 0; kind < kMiniGameKindCount; ++kind)
    if (kMiniGames[kind].kind != kind) return false;
  return true;
}
static_assert(MiniGamesInKindOrder(), "kMiniGames lists the kinds in their order");

// The row of the story's "MiniGame" number; null when it names no mini-game.
const MiniGameRow* MiniGameOf(int kind) {
  return kind >= 0 && kind < kMiniGameKindCount ? &kMiniGames[kind] : nullptr;
}

// A bound on the steps of one AdvanceStory, far above what any story of
// kMaxLevels levels takes (about four steps a level): screens that would
// advance the story for ever in one call stop here.
constexpr int kMaxStorySteps = 8 * CDQGameStateData::kMaxLevels + 16;

std::vector<WString> SplitAt(const WString& text, const char16_t* separator) {
  std::vector<WString> parts;
  StringUtils::SplitString(text, separator, parts);
  return parts;
}

// A whole number written in decimal, with an optional sign and blanks around;
// one beyond kMostDigits reads as that bound (with its sign), far outside
// every bound of a saved game.
constexpr long long kMostDigits = 1000000000000000000LL;
bool ParseWholeNumber(const WString& text, long long* out) {
  const WString t = StringUtils::Trim(text);
  size_t i = (!t.empty() && (t[0] == u'-' || t[0] == u'+')) ? 1 : 0;
  if (i >= t.size()) return false;
  long long value = 0;
  for (; i < t.size(); ++i) {
    if (t[i] < u'0' || t[i] > u'9') return false;
    value = value >= kMostDigits / 10 ? kMostDigits : value * 10 + (t[i] - u'0');
  }
  *out = t[0] == u'-' ? -value : value;
  return true;
}

// Whether key is prefix followed by a number as Format writes "%d" (digits,
// no sign).
bool IsIndexedKey(const WString& key, const WString& prefix) {
  if (key.size() <= prefix.size() || key.compare(0, prefix.size(), prefix) != 0) return false;
  for (size_t i = prefix.size(); i < key.size(); ++i) {
    if (key[i] < u'0' || key[i] > u'9') return false;
  }
  return true;
}

// What a saved game holds, each number within its bounds, and what kept the
// file from being whole (empty when nothing did).
struct SavedGame {
  bool mainRead = false;  // [Main] holds at least one of its keys
  int hints = 0, seconds = 0, donations = 0, level = 0, levelState = LevelStateOnMap;
  std::vector<WString> pets;
  std::vector<std::pair<WString, int>> locations;
  std::vector<WString> records;
  std::vector<WString> faults;
};

// The keys of a saved game's "Main", in the order of the file.
const char16_t* const kMainKeys[] = {u"Donations", u"Hints", u"Level", u"LevelState", u"Time"};

// The steps of ReadSavedGame (below) over one file: each adds what it
// reads to saved and what is wrong to its faults, in the order of the
// steps; it borrows the file, the log and saved for its life.
class SavedGameReader {
 public:
  SavedGameReader(ConfigFile& file, const WString& path, Debug& log, SavedGame* saved)
      : file_(file), path_(path), log_(log), saved_(*saved), faults_(saved->faults) {}

  // Lines the file lost to damage.
  void ReadDamage() {
    if (!file_.IsDamaged()) return;
    faults_.push_back(
        file_.FirstDamagedLine() > 0
            ? Format(u"lines from line %d on are damaged", file_.FirstDamagedLine())
            : WString(u"it holds lines that are no setting, or its last line has no end"));
  }

  // "Main": its five numbers, levels the highest level the game can play,
  // then its keys that no save writes.
  void ReadMain(int levels) {
    for (const char16_t* key : kMainKeys)
      saved_.mainRead = saved_.mainRead || file_.ValueExists(u"Main", key);
    // Without its [Main] nothing says where the story is (the lists are
    // read all the same, to say what else is wrong).
    if (!saved_.mainRead) faults_.push_back(u"[Main] is missing");
    if (saved_.mainRead) {
      saved_.hints = Number(u"Main", u"Hints", 0, 0, CDQGameStateData::kMaxSavedHints);
      saved_.seconds = Number(u"Main", u"Time", 0, -CDQGameStateData::kMaxSavedSeconds,
                              CDQGameStateData::kMaxSavedSeconds);
      saved_.donations = Number(u"Main", u"Donations", 0, 0, CDQGameStateData::kMaxSavedDonations);
      // -1: the game's end was reached; above the story's levels there is
      // no level: the last one is played. Below -1 the nearest level the
      // game plays is 0, a new game (-1 plays as a return to the menu).
      saved_.level = Number(u"Main", u"Level", 0, -1, levels, 0);
      saved_.levelState = Number(u"Main", u"LevelState", LevelStateOnMap, LevelStateStarted,
                                 LevelStateMiniGamePlayed);
    }
    for (const WString& key : file_.GetKeysInSection(u"Main")) {
      if (std::find_if(std::begin(kMainKeys), std::end(kMainKeys),
                       [&](const char16_t* known) { return key == known; }) == std::end(kMainKeys))
        faults_.push_back(Format(u"[Main] %s is no key of a saved game", key));
    }
  }

  // One list: its keys that no save writes, its Count, then each entry
  // that is there, passed to take with its number.
  void ReadList(const char16_t* section, const char16_t* entry,
                const std::function<void(int, const WString&)>& take) {
    for (const WString& key : file_.GetKeysInSection(section)) {
      if (key != u"Count" && !IsIndexedKey(key, entry))
        faults_.push_back(Format(u"[%s] %s is no key of a saved game", WString(section), key));
    }
    const int count = Number(section, u"Count", 0, 0, CDQGameStateData::kMaxSavedCount);
    for (int i = 0; i < count; ++i) {
      const WString key = Format(u"%s%d", WString(entry), i);
      if (!file_.ValueExists(section, key)) {
        faults_.push_back(Format(u"[%s] %s is missing", WString(section), key));
        continue;
      }
      take(i, file_.Value(section, key, u"").GetText());
    }
  }

  // Search location j, "location,number"; a malformed one is skipped.
  void ReadSearchLocation(int j, const WString& value) {
    const std::vector<WString> parts = SplitAt(value, u",");
    long long number = 0;
    if (parts.size() != 2 || parts[0].empty() || !ParseWholeNumber(parts[1], &number) ||
        number < INT_MIN || number > INT_MAX) {
      faults_.push_back(
          Format(u"[SearchLocations] Loc%d \"%s\" is not \"location,number\"", j, value));
      log_.DebugVar2(LogError, u"%s: Loc%d \"%s\" is not \"location,number\"; skipped", path_, j,
                     value);
      return;
    }
    saved_.locations.emplace_back(parts[0], static_cast<int>(number));
  }

 private:
  // The whole number the key holds from lo to hi; def when it is missing
  // or no whole number, the nearer bound when out of them. below: what a
  // number under lo reads as (lo unless said).
  int Number(const char16_t* section, const char16_t* key, int def, int lo, int hi,
             std::optional<int> below = std::nullopt) {
    if (!file_.ValueExists(section, key)) {
      faults_.push_back(Format(u"[%s] %s is missing", WString(section), WString(key)));
      return def;
    }
    const WString text = file_.Value(section, key, u"").GetText();
    long long value = 0;
    const bool whole = ParseWholeNumber(text, &value);
    if (whole && value >= lo && value <= hi) return static_cast<int>(value);
    const int used = !whole ? def : value < lo ? below.value_or(lo) : hi;
    faults_.push_back(Format(u"[%s] %s \"%s\" is not a whole number from %d to %d",
                             WString(section), WString(key), text, lo, hi));
    log_.DebugVar2(LogError, u"%s: [%s] %s \"%s\" is not a whole number from %d to %d; %d is used",
                   path_, WString(section), WString(key), text, lo, hi, used);
    return used;
  }

  ConfigFile& file_;
  const WString& path_;
  Debug& log_;
  SavedGame& saved_;
  std::vector<WString>& faults_;
};

// Reads what the file holds; a key it lacks gives its default, a value that
// is no whole number its default, a number out of its bounds the nearer
// bound (each of these two with an error line), and a malformed location is
// skipped (with an error line). Every save writes the five keys of "Main"
// and the Count of each list with all its entries, and nothing else in
// those sections; the lists come before "Main" and the search locations
// last in the file's order, so a file cut short at a line end lacks at
// least its last location or a key of the section it stops in, and a
// changed header or key name leaves a key missing or unknown: each is a
// fault. levels is the highest level the game can play.
SavedGame ReadSavedGame(ConfigFile& file, const WString& path, int levels, Debug& log) {
  SavedGame saved;
  SavedGameReader reader(file, path, log, &saved);
  reader.ReadDamage();
  reader.ReadMain(levels);
  reader.ReadList(u"FoundPets", u"Pet", [&](int, const WString& id) { saved.pets.push_back(id); });
  reader.ReadList(u"SearchLocations", u"Loc",
                  [&](int j, const WString& value) { reader.ReadSearchLocation(j, value); });
  reader.ReadList(u"Journal", u"Record",
                  [&](int, const WString& id) { saved.records.push_back(id); });
  return saved;
}

// A number of milliseconds from seconds, kept within the int range.
int SecondsToMs(double seconds) {
  const double ms = seconds * 1000.0;
  if (std::isnan(ms)) return 0;
  if (ms >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (ms <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(ms);
}

}  // namespace

CDQGameStateData::CDQGameStateData(GameStateServices* script, const WString& savePath,
                                   const WString& storyFile, const WString& journalFile)
    : script_(script),
      savePath_(savePath),
      journalFile_(journalFile),
      story_(std::make_unique<ConfigFile>(storyFile)),
      donations_(std::make_unique<CGameDonations>()),
      clock_(std::make_unique<CGameTime>()),
      hints_(std::make_unique<CGameHints>()) {
  SetName(u"CDQGameStateData");
  // The progress parts exist from the start (Load makes them anew), so
  // nothing that reads them before the first load finds none.
  Clear();
}

CDQGameStateData::~CDQGameStateData() = default;

WString CDQGameStateData::LevelSection(int level) const { return Format(u"Level%d", level); }

int CDQGameStateData::LevelsCount() {
  const int count = story_->Value(u"Main", u"LevelsCount", ConfigFile::kNoDefault).ToInt();
  if (count > kMaxLevels) {
    DebugVar2(LogInfo, u"LevelsCount %d is above %d: %d levels are played", count, kMaxLevels,
              kMaxLevels);
    return kMaxLevels;
  }
  return count;
}

void CDQGameStateData::RefreshProgressViews() {
  if (script_ != nullptr) {
    script_->RefreshFoundPets();
    script_->ReleaseSearchScreens();
  }
  RefreshMapButtons();
}

void CDQGameStateData::RefreshMapButtons() {
  if (MapLocations* map = script_ != nullptr ? script_->GetMapLocations() : nullptr)
    map->DisableAllSearches();
}

void CDQGameStateData::ShowCutsceneList(const WString& list) {
  if (script_ == nullptr) return;
  script_->ShowCutscene(true);
  script_->SetCutscenePlayList(list);
}

// --- the story ------------------------------------------------------------------------

void CDQGameStateData::AdvanceStory() {
  if (advancing_) {
    // A screen shown by this step already ended it: one more step follows.
    advanceRequested_ = true;
    return;
  }
  advancing_ = true;
  bool again = true;
  for (int steps = 0; again; ++steps) {
    if (steps >= kMaxStorySteps) {
      DebugVar2(LogInfo, u"The story did not come to rest after %d steps", steps);
      break;
    }
    again = StoryStep();
    if (advanceRequested_) {
      advanceRequested_ = false;
      again = true;
    }
  }
  advancing_ = false;
}

bool CDQGameStateData::StoryStep() {
  // The game's final cut-scene has been shown: back to the menu, as a new game.
  if (level_ < 0) {
    level_ = 0;
    levelState_ = LevelStateOnMap;
    if (script_ != nullptr) script_->ReturnToMenuAccepted();
    Save();
    return false;
  }
  // A new game: the game's intro.
  if (level_ == 0 && levelState_ == LevelStateOnMap) {
    levelState_ = LevelStateMiniGamePlayed;
    const WString list = story_->Value(u"Main", u"IntroCutscene", u"");
    if (list.empty()) return true;
    ShowCutsceneList(list);
    Save();
    return false;
  }
  switch (levelState_) {
    case LevelStateStarted:
      levelState_ = LevelStateOnMap;
      if (IsLevelComplete()) return true;
      if (script_ != nullptr) script_->ShowMap(true);
      Save();
      return false;
    case LevelStateOnMap: {
      if (!IsLevelComplete()) {
        levelState_ = LevelStateOnMap;
        if (script_ != nullptr) script_->ShowMap(true);
        return false;
      }
      levelState_ = LevelStateFinalCutsceneShown;
      if (script_ != nullptr) script_->ReleaseSearchScreens();
      const WString list = story_->Value(LevelSection(level_), u"FinalCutscene", u"");
      if (list.empty()) return true;
      ShowCutsceneList(list);
      Save();
      return false;
    }
    case LevelStateFinalCutsceneShown: {
      levelState_ = LevelStateMiniGamePlayed;
      if (foundPets_.empty()) return true;
      const MiniGameRow* game = MiniGameOf(
          story_->Value(LevelSection(level_), u"MiniGame", ConfigFile::kNoDefault).ToInt());
      if (game == nullptr) return true;
      miniGameKind_ = game->kind;
      if (script_ != nullptr) (script_->*game->show)(true);
      Save();
      return false;
    }
    case LevelStateMiniGamePlayed: {
      ++level_;
      levelState_ = LevelStateStarted;
      if (level_ > LevelsCount()) {
        if (script_ != nullptr) script_->ReleaseSearchScreens();
        RefreshMapButtons();
        level_ = -1;
        const WString list = story_->Value(u"Main", u"FinalCutscene", u"");
        if (list.empty()) return true;
        ShowCutsceneList(list);
        Save();
        return false;
      }
      const WString list = StartLevel(level_, false);
      if (list.empty()) return true;
      ShowCutsceneList(list);
      return false;
    }
    default:
      DebugVar2(LogInfo, u"Level state %d has no story step", levelState_);
      return false;
  }
}

void CDQGameStateData::RestoreStory() {
  const WString forced = script_ != nullptr ? script_->GetForcedSearchLocation() : WString();
  if (!forced.empty()) {
    script_->ReleaseSearchScreens();
    script_->StartSearch(forced, script_->GetForcedSearchNumber(), false);
    return;
  }
  if (level_ >= 0) {
    --levelState_;
    if (levelState_ < LevelStateStarted) {
      --level_;
      levelState_ = LevelStateMiniGamePlayed;
    }
  }
  AdvanceStory();
}

int CDQGameStateData::LevelStartClock(int level) {
  const int variant = script_ != nullptr ? script_->GetGameVariant() : -1;
  double minTime = story_->Value(LevelSection(level), u"MinTime", 0).ToDouble();
  if (variant == 2) minTime *= 2;
  return SecondsToMs(minTime);
}

int CDQGameStateData::LevelMinHints(int level) {
  return story_->Value(LevelSection(level), u"MinHints", 0).ToInt();
}

WString CDQGameStateData::StartLevel(int level, bool replay) {
  replay_ = replay;
  levelLost_ = false;
  const WString section = LevelSection(level);
  clock_->SetValue(LevelStartClock(level));
  const int minHints = LevelMinHints(level);
  if (hints_->GetValue() < minHints) hints_->SetValue(minHints);

  map_->locations.clear();
  // The screens built ahead for this start (while the page before it was
  // read) stay; the rest go.
  if (script_ != nullptr) script_->ReleaseUnpreparedSearchScreens();
  RefreshMapButtons();

  std::vector<std::pair<WString, int>> searches;
  const bool wellFormed = LevelSearches(level, &searches);
  for (const auto& [location, number] : searches) {
    MapLocations* map = script_ != nullptr ? script_->GetMapLocations() : nullptr;
    if (map == nullptr || map->FindButton(location) < 0 || !map->IsSearchClosed(location, number))
      continue;
    const SearchLocationKey key(location, number, replay_);
    if (!script_->LoadSearchScreen(key)) continue;
    map_->locations.emplace_back(location, number);
    if (replay_) {
      for (const WString& pet : script_->GetSearchPets(key)) RemoveFoundPet(pet);
    }
  }
  if (!wellFormed) return WString();
  if (script_ != nullptr) script_->RefreshFoundPets();
  if (!replay_) {
    const int records = story_->Value(section, u"JournalRecordsCount", 0).ToInt();
    for (int i = 0; i < records; ++i) {
      const WString id = story_->Value(section, Format(u"JournalRecord%d", i), u"");
      if (!id.empty()) AddJournalRecord(id);
    }
  }
  Save();
  return replay_ ? WString() : WString(story_->Value(section, u"IntroCutscene", u""));
}

bool CDQGameStateData::LevelSearches(int level, std::vector<std::pair<WString, int>>* searches) {
  const WString section = LevelSection(level);
  const int count = story_->Value(section, u"SearchLocations", 0).ToInt();
  for (int i = 0; i < count; ++i) {
    const std::vector<WString> parts =
        SplitAt(story_->Value(section, Format(u"SearchLocation%d", i), u""), u",");
    if (parts.size() != 2) {
      DebugVar2(LogInfo, u"%s: SearchLocation%d is not \"location,number\": the level set-up stops",
                section, i);
      return false;
    }
    searches->emplace_back(parts[0], MultiType(parts[1]).ToInt());
  }
  return true;
}

int CDQGameStateData::NextLevelStarted() {
  if (level_ < 0 || level_ >= LevelsCount()) return 0;
  if (levelState_ == LevelStateMiniGamePlayed) return level_ + 1;
  // A level's final cut-scene is followed by the level's mini-game, unless
  // no pet was found or the level names none: the next level then starts.
  if (levelState_ != LevelStateFinalCutsceneShown) return 0;
  const int kind = story_->Value(LevelSection(level_), u"MiniGame", ConfigFile::kNoDefault).ToInt();
  return foundPets_.empty() || MiniGameOf(kind) == nullptr ? level_ + 1 : 0;
}

WString CDQGameStateData::NextIntroCutscene() {
  const int level = NextLevelStarted();
  return level > 0 ? WString(story_->Value(LevelSection(level), u"IntroCutscene", u""))
                   : WString();
}

void CDQGameStateData::PrepareNextStep() {
  const int level = NextLevelStarted();
  if (level <= 0 || script_ == nullptr) return;
  std::vector<std::pair<WString, int>> searches;
  LevelSearches(level, &searches);
  MapLocations* map = script_->GetMapLocations();
  for (const auto& [location, number] : searches) {
    if (map != nullptr && map->FindButton(location) >= 0)
      script_->PrepareSearchScreen(SearchLocationKey(location, number, false));
  }
}

void CDQGameStateData::ResumeLevel() {
  StartLevel(level_, true);
  if (script_ != nullptr) script_->ShowMap(true);
}

int CDQGameStateData::GetRemainingClues() {
  if (script_ == nullptr) return 0;
  int sum = 0;
  for (const auto& location : map_->locations)
    sum += script_->CountRemainingClues(SearchLocationKey(location.first, location.second, replay_));
  return sum;
}

bool CDQGameStateData::IsLevelComplete() {
  if (script_ != nullptr && script_->MapDebugging()) return false;
  return GetRemainingClues() <= 0;
}

// --- found pets -----------------------------------------------------------------------

void CDQGameStateData::AddFoundPet(const WString& id) {
  if (id.empty() || FindFoundPet(id) >= 0) return;
  foundPets_.push_back(id);
}

void CDQGameStateData::RemoveFoundPet(const WString& id) {
  auto it = std::find(foundPets_.begin(), foundPets_.end(), id);
  if (it != foundPets_.end()) foundPets_.erase(it);
}

WString CDQGameStateData::GetFoundPet(int index) const {
  if (index < 0 || index >= GetFoundPetCount()) return WString();
  return foundPets_[static_cast<size_t>(index)];
}

int CDQGameStateData::FindFoundPet(const WString& id) const {
  auto it = std::find(foundPets_.begin(), foundPets_.end(), id);
  return it == foundPets_.end() ? -1 : static_cast<int>(it - foundPets_.begin());
}

// --- the journal ----------------------------------------------------------------------

JournalRecord CDQGameStateData::SplitJournalValue(const WString& id, const WString& value) {
  JournalRecord record;
  record.id = id;
  const std::vector<WString> parts = SplitAt(value, u"|");
  if (parts.size() >= 2) {
    record.first = parts[0];
    record.second = parts[1];
  } else if (parts.size() == 1) {
    record.second = parts[0];
  }
  return record;
}

void CDQGameStateData::AddJournalRecord(const WString& id) {
  if (id.empty()) return;
  // A record is in the journal once, however often its level starts (a game
  // resumed during an intro, a second play-through).
  for (const JournalRecord& record : journal_->records) {
    if (record.id == id) return;
  }
  WString value;
  {
    ConfigFile journal(journalFile_);
    value = journal.Value(u"Records", id, u"").GetText();
  }
  journal_->records.push_back(SplitJournalValue(id, value));
}

// --- the saved game -------------------------------------------------------------------

void CDQGameStateData::Clear() {
  level_ = 0;
  levelState_ = LevelStateStarted;
  levelLost_ = false;
  foundPets_.clear();
  donations_->SetValue(0);
  clock_->SetValue(0);
  hints_->SetValue(0);
  search_ = std::make_unique<Search_GameStateData>();
  map_ = std::make_unique<Map_GameStateData>();
  journal_ = std::make_unique<Journal_GameStateData>();
  cutscene_ = std::make_unique<Cutscene_GameStateData>();
  unshred_ = std::make_unique<UTF_GameStateData>();
  match_ = std::make_unique<MTF_GameStateData>();
  replay_ = false;
}

void CDQGameStateData::ResetToNewGame() {
  Clear();
  levelState_ = LevelStateOnMap;
}

void CDQGameStateData::Load(const WString& path) {
  replay_ = false;
  savePath_ = path;
  Clear();
  levelState_ = LevelStateOnMap;
  // A new player has no saved game yet: a missing file is quietly a new game.
  ConfigFile file(path, ConfigFile::Options().Quiet().PlayersOwn());
  if (file.GetEncoding() == 0) {
    RefreshProgressViews();
    return;
  }
  // A story that names no levels (a damaged storyline) is no reason to drop
  // the player's progress: the level is then only held to what the game can
  // play.
  const int levels = LevelsCount();
  const SavedGame saved = ReadSavedGame(file, path, levels > 0 ? levels : kMaxLevels, *this);
  if (!saved.faults.empty()) {
    // Its bytes are the player's: kept before anything saves over them.
    WString damage = u"does not read back as a saved game (" + saved.faults.front();
    if (saved.faults.size() > 1)
      damage += Format(u", and %d more", static_cast<int>(saved.faults.size() - 1));
    damage += u")";
    const WString outcome =
        saved.mainRead && saved.level > 0
            ? Format(u"what it holds is loaded, and level %d resumes", saved.level)
            : WString(u"a new game starts");
    if (!file.KeepDamagedCopy(damage, outcome)) savePath_.clear();
  }
  // Without a [Main] nothing says where the story is: a new game.
  if (!saved.mainRead) {
    RefreshProgressViews();
    return;
  }
  hints_->SetValue(saved.hints);
  clock_->SetValue(saved.seconds * 1000);
  donations_->SetValue(saved.donations);
  level_ = saved.level;
  levelState_ = saved.levelState;
  if (level_ < 0) {
    DebugVar2(LogError,
              u"%s: [Main] Level \"-1\" is the game's end, no level to play; the game "
              u"returns to the menu and starts over",
              path);
  }
  // Level 0 is a new game, saved with level state 1 and without pets; its
  // searches are those its first level sets up.
  const bool newGame = level_ == 0;
  if (newGame) levelState_ = LevelStateOnMap;
  if (!newGame) {
    for (const WString& pet : saved.pets) AddFoundPet(pet);
  }
  RefreshProgressViews();
  if (!newGame) {
    for (const auto& [location, number] : saved.locations) {
      // A location whose screen cannot be made stays in the level: the map
      // offers only what its buttons hold, and entering a search without a
      // screen goes on with the story.
      if (script_ != nullptr) script_->LoadSearchScreen(SearchLocationKey(location, number, false));
      map_->locations.emplace_back(location, number);
    }
  }
  for (const WString& record : saved.records) AddJournalRecord(record);
}

bool CDQGameStateData::SaveToFile(const WString& path) {
  if (script_ != nullptr && script_->MapDebugging()) return true;
  if (path.empty()) {
    DebugVar2(LogInfo, u"The game is not saved: it has no file name");
    return false;
  }
  ConfigFile file(path, ConfigFile::Options().Quiet().PlayersOwn());
  for (const char16_t* section : {u"Main", u"MissingPets", u"FoundPets", u"SearchLocations", u"Journal"})
    file.DeleteSection(section);
  // A level lost on the clock waits for the OK that restarts it: the save
  // is the restart's, never a clock that has run out.
  const int clock = levelLost_ ? LevelStartClock(level_) : clock_->GetValue();
  const int hints =
      levelLost_ ? std::max(hints_->GetValue(), LevelMinHints(level_)) : hints_->GetValue();
  file.Write(u"Main", u"Donations", donations_->GetValue());
  file.Write(u"Main", u"Time", clock / 1000);
  file.Write(u"Main", u"Hints", hints);
  file.Write(u"Main", u"Level", level_);
  file.Write(u"Main", u"LevelState", level_ == 0 ? LevelStateOnMap : levelState_);
  file.Write(u"FoundPets", u"Count", level_ == 0 ? 0 : GetFoundPetCount());
  if (level_ != 0) {
    for (int i = 0; i < GetFoundPetCount(); ++i)
      file.Write(u"FoundPets", Format(u"Pet%d", i), foundPets_[static_cast<size_t>(i)]);
  }
  file.Write(u"SearchLocations", u"Count", static_cast<int>(map_->locations.size()));
  for (size_t j = 0; j < map_->locations.size(); ++j) {
    file.Write(u"SearchLocations", Format(u"Loc%d", static_cast<int>(j)),
               Format(u"%s,%d", map_->locations[j].first, map_->locations[j].second));
  }
  file.Write(u"Journal", u"Count", static_cast<int>(journal_->records.size()));
  for (size_t k = 0; k < journal_->records.size(); ++k)
    file.Write(u"Journal", Format(u"Record%d", static_cast<int>(k)), journal_->records[k].id);
  if (!file.Flush()) {
    DebugVar2(LogInfo, u"The game could not be saved to %s", path);
    return false;
  }
  return true;
}
