// The game state: the story machine, the level set-up, found pets, the journal and the saved game.
#include "game/state/CDQGameStateData.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <iterator>
#include <optional>
#include <set>

#include "framework/core/ConfigFile.h"
#include "framework/core/Format.h"
#include "framework/core/RowTable.h"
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

static_assert(rowtable::InOrder<&MiniGameRow::kind>(kMiniGames),
              "kMiniGames lists the kinds in their order");

// The row of the story's "MiniGame" number; null when it names no mini-game.
const MiniGameRow* MiniGameOf(int kind) { return rowtable::RowOf(kMiniGames, kind); }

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
// no sign, no leading zero).
bool IsIndexedKey(const WString& key, const WString& prefix) {
  if (key.size() <= prefix.size() || key.compare(0, prefix.size(), prefix) != 0) return false;
  if (key[prefix.size()] == u'0' && key.size() > prefix.size() + 1) return false;
  for (size_t i = prefix.size(); i < key.size(); ++i) {
    if (key[i] < u'0' || key[i] > u'9') return false;
  }
  return true;
}

// A value as an error line shows it: a long one cut, with its length.
constexpr size_t kMostShown = 48;
WString Shown(const WString& value) {
  if (value.size() <= kMostShown) return value;
  return value.substr(0, kMostShown) +
         Format(u"... (%d characters)", static_cast<int>(value.size()));
}

// The longest location name a saved game holds.
constexpr size_t kMostLocationName = 256;

}  // namespace

// What a saved game holds, each number within its bounds, and what kept the
// file from being whole (empty when nothing did).
struct CDQGameStateData::SavedGame {
  bool mainRead = false;       // [Main] holds at least one of its keys
  bool clockRead = false;      // [Main] Time holds a whole number
  bool locationsRead = false;  // [SearchLocations] reads as a list
  int hints = 0, seconds = 0, donations = 0, level = 0, levelState = LevelStateOnMap;
  std::vector<WString> pets;
  std::vector<std::pair<WString, int>> locations;
  std::vector<WString> records;
  std::vector<WString> faults;
};

namespace {

using SavedGame = CDQGameStateData::SavedGame;

// How a saved number read.
enum class NumberRead { kSound, kMissing, kNoNumber, kBelow, kAbove };

// How Number (below) reads a key: from lo to hi; a key that is missing or
// holds no whole number reads as def (named defSaid in the error line when
// given), a number under lo as below and one above hi as above (the nearer
// bound unless given).
struct NumberRule {
  int def, lo, hi;
  std::optional<int> below = std::nullopt, above = std::nullopt;
  const char16_t* defSaid = nullptr;
};

// The keys of a saved game's "Main", in the order of the file.
const char16_t* const kMainKeys[] = {u"Donations", u"Hints", u"Level", u"LevelState", u"Time"};

// The steps of ReadSavedGame (below) over one file: each adds what it
// reads to saved and what is wrong to its faults, in the order of the
// steps; it borrows the file, the log and saved for its life.
class SavedGameReader {
 public:
  // known: the searches the story names ("location,number"); a saved one
  // that is not among them is damage, unless known is empty.
  SavedGameReader(ConfigFile& file, const WString& path, Debug& log,
                  const std::set<std::pair<WString, int>>& known, SavedGame* saved)
      : file_(file),
        path_(path),
        log_(log),
        known_(known),
        saved_(*saved),
        faults_(saved->faults) {}

  // Lines the file lost to damage, and a key given twice (which no save
  // writes: the later value hides the other).
  void ReadDamage() {
    if (file_.IsDamaged()) {
      faults_.push_back(
          file_.FirstDamagedLine() > 0
              ? Format(u"lines from line %d on are damaged", file_.FirstDamagedLine())
              : WString(u"it holds lines that are no setting, or its last line has no end"));
    }
    if (file_.FirstRepeatedKeyLine() > 0) {
      faults_.push_back(
          Format(u"line %d gives a key a second value", file_.FirstRepeatedKeyLine()));
    }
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
      saved_.hints = Number(u"Main", u"Hints", {0, 0, CDQGameStateData::kMaxSavedHints});
      // A clock that does not read is the level's start clock (Load): 0
      // would lose the next search on its first frame.
      NumberRead clock = NumberRead::kSound;
      saved_.seconds =
          Number(u"Main", u"Time",
                 {0, -CDQGameStateData::kMaxSavedSeconds, CDQGameStateData::kMaxSavedSeconds,
                  std::nullopt, std::nullopt, u"the level's start clock"},
                 &clock);
      saved_.clockRead = clock != NumberRead::kMissing && clock != NumberRead::kNoNumber;
      saved_.donations =
          Number(u"Main", u"Donations", {0, 0, CDQGameStateData::kMaxSavedDonations});
      // -1: the game's end was reached; above the story's levels there is
      // no level: the last one is played. Below -1 it is the first level,
      // which neither skips the story nor drops the player's progress as a
      // new game (0) or the game's end (-1, a return to the menu) would.
      saved_.level = Number(u"Main", u"Level", {0, -1, levels, 1});
      // A level state out of its range never counts the level as done: the
      // level's searches are under way.
      saved_.levelState = Number(u"Main", u"LevelState",
                                 {LevelStateOnMap, LevelStateStarted, LevelStateMiniGamePlayed,
                                  LevelStateOnMap, LevelStateOnMap});
    }
    for (const WString& key : file_.GetKeysInSection(u"Main")) {
      if (std::find_if(std::begin(kMainKeys), std::end(kMainKeys),
                       [&](const char16_t* known) { return key == known; }) == std::end(kMainKeys))
        faults_.push_back(Format(u"[Main] %s is no key of a saved game", key));
    }
  }

  // One list: its keys that no save writes, its Count, its entries past
  // the Count, then each entry that is there, passed to take with its
  // number. The Count when the list reads (a whole number not below 0, no
  // entry past it); none otherwise.
  std::optional<int> ReadList(const char16_t* section, const char16_t* entry,
                              const std::function<void(int, const WString&)>& take) {
    const WString name(section);
    for (const WString& key : file_.GetKeysInSection(section)) {
      if (key != u"Count" && !IsIndexedKey(key, entry))
        faults_.push_back(Format(u"[%s] %s is no key of a saved game", name, Shown(key)));
    }
    NumberRead read = NumberRead::kSound;
    const int count = Number(section, u"Count", {0, 0, CDQGameStateData::kMaxSavedCount}, &read);
    bool listRead = read == NumberRead::kSound || read == NumberRead::kAbove;
    for (const WString& key : file_.GetKeysInSection(section)) {
      long long index = 0;
      if (key == u"Count" || !IsIndexedKey(key, entry) ||
          !ParseWholeNumber(key.substr(WString(entry).size()), &index) || index < count)
        continue;
      faults_.push_back(Format(u"[%s] %s lies past its Count %d", name, Shown(key), count));
      listRead = false;
    }
    for (int i = 0; i < count; ++i) {
      const WString key = Format(u"%s%d", WString(entry), i);
      if (!file_.ValueExists(section, key)) {
        faults_.push_back(Format(u"[%s] %s is missing", name, key));
        continue;
      }
      take(i, file_.Value(section, key, u"").GetText());
    }
    return listRead ? std::optional<int>(count) : std::nullopt;
  }

  // Search location j, "location,number" of a search the story names; a
  // malformed or unknown one is skipped.
  void ReadSearchLocation(int j, const WString& value) {
    const std::vector<WString> parts = SplitAt(value, u",");
    long long number = 0;
    const char16_t* wrong = nullptr;
    if (parts.size() != 2 || parts[0].empty() || parts[0].size() > kMostLocationName ||
        !ParseWholeNumber(parts[1], &number) || number < INT_MIN || number > INT_MAX) {
      wrong = u"is not \"location,number\"";
    } else if (!known_.empty() &&
               known_.count(std::make_pair(parts[0], static_cast<int>(number))) == 0) {
      wrong = u"is no search of the story";
    }
    if (wrong != nullptr) {
      faults_.push_back(Format(u"[SearchLocations] Loc%d \"%s\" %s", j, Shown(value), wrong));
      log_.DebugVar2(LogError, u"%s: Loc%d \"%s\" %s; skipped", path_, j, Shown(value), wrong);
      return;
    }
    saved_.locations.emplace_back(parts[0], static_cast<int>(number));
  }

 private:
  // The whole number the key holds, read by the rule, with how it read
  // (when read is given); an error line for a value that is there but no
  // whole number or out of bounds.
  int Number(const char16_t* section, const char16_t* key, const NumberRule& rule,
             NumberRead* read = nullptr) {
    NumberRead unused = NumberRead::kSound;
    NumberRead& how = read != nullptr ? *read : unused;
    if (!file_.ValueExists(section, key)) {
      faults_.push_back(Format(u"[%s] %s is missing", WString(section), WString(key)));
      how = NumberRead::kMissing;
      return rule.def;
    }
    const WString text = file_.Value(section, key, u"").GetText();
    long long value = 0;
    const bool whole = ParseWholeNumber(text, &value);
    how = !whole            ? NumberRead::kNoNumber
          : value < rule.lo ? NumberRead::kBelow
          : value > rule.hi ? NumberRead::kAbove
                            : NumberRead::kSound;
    if (how == NumberRead::kSound) return static_cast<int>(value);
    const int used = how == NumberRead::kNoNumber ? rule.def
                     : how == NumberRead::kBelow  ? rule.below.value_or(rule.lo)
                                                  : rule.above.value_or(rule.hi);
    const WString said = how == NumberRead::kNoNumber && rule.defSaid != nullptr
                             ? WString(rule.defSaid)
                             : Format(u"%d", used);
    faults_.push_back(Format(u"[%s] %s \"%s\" is not a whole number from %d to %d",
                             WString(section), WString(key), Shown(text), rule.lo, rule.hi));
    log_.DebugVar2(LogError, u"%s: [%s] %s \"%s\" is not a whole number from %d to %d; %s is used",
                   path_, WString(section), WString(key), Shown(text), rule.lo, rule.hi, said);
    return used;
  }

  ConfigFile& file_;
  const WString& path_;
  Debug& log_;
  const std::set<std::pair<WString, int>>& known_;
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
// fault. levels is the highest level the game can play, known the searches
// the story names (none: every search is taken). The search locations read
// as a list when it reads and, with a Count above 0, one of its entries does.
SavedGame ReadSavedGame(ConfigFile& file, const WString& path, int levels,
                        const std::set<std::pair<WString, int>>& known, Debug& log) {
  SavedGame saved;
  SavedGameReader reader(file, path, log, known, &saved);
  reader.ReadDamage();
  reader.ReadMain(levels);
  reader.ReadList(u"FoundPets", u"Pet", [&](int, const WString& id) { saved.pets.push_back(id); });
  const std::optional<int> locations =
      reader.ReadList(u"SearchLocations", u"Loc",
                      [&](int j, const WString& value) { reader.ReadSearchLocation(j, value); });
  saved.locationsRead = locations.has_value() && (*locations == 0 || !saved.locations.empty());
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

bool CDQGameStateData::LevelSearches(int level, std::vector<std::pair<WString, int>>* searches,
                                     bool say) {
  const WString section = LevelSection(level);
  const int count = story_->Value(section, u"SearchLocations", 0).ToInt();
  for (int i = 0; i < count; ++i) {
    const std::vector<WString> parts =
        SplitAt(story_->Value(section, Format(u"SearchLocation%d", i), u""), u",");
    if (parts.size() != 2) {
      if (say) {
        DebugVar2(LogInfo,
                  u"%s: SearchLocation%d is not \"location,number\": the level set-up stops",
                  section, i);
      }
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
  // play, and every saved search is taken.
  const int levels = LevelsCount();
  std::set<std::pair<WString, int>> known;
  for (int level = 1; level <= levels; ++level) {
    std::vector<std::pair<WString, int>> searches;
    LevelSearches(level, &searches, false);
    known.insert(searches.begin(), searches.end());
  }
  const SavedGame saved = ReadSavedGame(file, path, levels > 0 ? levels : kMaxLevels, known, *this);
  // Without a [Main] nothing says where the story is: a new game.
  const bool fromStory = saved.mainRead && ResumeSaved(saved, path);
  if (!saved.mainRead) RefreshProgressViews();
  if (saved.faults.empty()) return;
  // Its bytes are the player's: kept before anything saves over them.
  WString damage = u"does not read back as a saved game (" + saved.faults.front();
  if (saved.faults.size() > 1)
    damage += Format(u", and %d more", static_cast<int>(saved.faults.size() - 1));
  damage += u")";
  const WString outcome = saved.mainRead && level_ > 0 ? ResumeSaid(saved.clockRead, fromStory)
                                                       : WString(u"a new game starts");
  if (!file.KeepDamagedCopy(damage, outcome)) savePath_.clear();
}

bool CDQGameStateData::ResumeSaved(const SavedGame& saved, const WString& path) {
  hints_->SetValue(saved.hints);
  level_ = saved.level;
  levelState_ = saved.levelState;
  clock_->SetValue(saved.clockRead ? saved.seconds * 1000 : LevelStartClock(level_));
  donations_->SetValue(saved.donations);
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
  // A list of searches that does not read while they are under way would
  // leave none, and the level would count as done: they are the ones the
  // story gives the level at its start (searched again, never skipped).
  std::vector<std::pair<WString, int>> searches = saved.locations;
  const bool fromStory =
      !newGame && !saved.locationsRead && level_ > 0 && levelState_ <= LevelStateOnMap;
  if (fromStory) {
    searches.clear();
    LevelSearches(level_, &searches, false);
  }
  if (!newGame) {
    for (const auto& [location, number] : searches) {
      // A location whose screen cannot be made stays in the level: the map
      // offers only what its buttons hold, and entering a search without a
      // screen goes on with the story.
      if (script_ != nullptr) script_->LoadSearchScreen(SearchLocationKey(location, number, false));
      map_->locations.emplace_back(location, number);
    }
  }
  for (const WString& record : saved.records) AddJournalRecord(record);
  return fromStory;
}

WString CDQGameStateData::ResumeSaid(bool clockRead, bool fromStory) const {
  // Where RestoreStory takes the story up again.
  WString said = Format(u"what it holds is loaded, and level %d resumes", level_);
  if (levelState_ == LevelStateStarted) {
    said += u" from its start";
  } else if (levelState_ == LevelStateMiniGamePlayed) {
    said += u" after its final cut-scene";
  } else {
    said += map_->locations.empty() ? u" at its final cut-scene" : u" on its map";
  }
  if (fromStory) said += u", its searches as at its start";
  if (!clockRead) said += u", its clock as at its start";
  return said;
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
