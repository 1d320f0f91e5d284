// The player profiles of "players.cfg".
#include "framework/appscript/ConfigFilePlayers.h"

#include <algorithm>

#include <list>
#include <utility>

#include "framework/core/File.h"
#include "framework/core/MersenneTwister.h"
#include "framework/core/StringUtils.h"

namespace {

const WString kInfo = u"info";
const WString kPlayers = u"players";
const WString kPlayerId = u"playerid";

// A draw from 0 to 2147483647 of the framework's generator, so that a
// seeded run makes the same ids.
int NewPlayerId() { return MersenneTwister::RandRange(0, 2147483647); }

WString Upper(WString text) {
  StringUtils::ToUpper(text);
  return text;
}

}  // namespace

ConfigFilePlayers::ConfigFilePlayers(const WString& fileName)
    : ConfigFile(fileName, Options().Quiet().PlayersOwn()) {
  SetKindLabel(u"ConfigFilePlayers");
  SetName(u"ConfigFilePlayers");
  // The players of a damaged list are the player's: kept before a change
  // writes the list again.
  if ((IsDamaged() || (ReadFromUserFolder() && !HasContent())) &&
      !KeepDamagedCopy(u"does not read back as the list of players",
                       u"the players it still names are listed"))
    AllowFlushes(false);
  const double next = Value(kInfo, u"n", 1).ToDouble();
  if (next >= 1 && next <= kMaxNumber) {
    nextNumber = static_cast<int>(next);
  } else {
    // Numbers only order the players: the next one follows the listed ones.
    nextNumber = 1;
    for (const WString& name : GetKeysInSection(kPlayers)) {
      const int number = Value(kPlayers, name, 0).ToInt();
      if (number >= nextNumber && number < kMaxNumber) nextNumber = number + 1;
    }
    DebugVar2(LogError, u"%s: [info] n \"%s\" is not a player number from 1 to %d; %d is used",
              fileName, Value(kInfo, u"n", WString()).GetText(), kMaxNumber, nextNumber);
  }
  currentPlayer = Value(kInfo, u"curplayer", WString()).GetText();
  if (!currentPlayer.empty() && !IsTypedName(currentPlayer)) {
    // It would become a file name: refused like a typed name, so the
    // player is chosen again.
    DebugVar2(LogError, u"%s: the current player \"%s\" breaks the name rule; no player is chosen",
              fileName, currentPlayer);
    currentPlayer.clear();
  }
  currentLocation = Value(kInfo, u"curplayerloc", WString()).GetText();
  currentRating = Value(kInfo, u"curplayerrating", WString()).GetText();
  currentPlayerId = currentPlayer.empty() ? 0 : Value(kInfo, u"curplayerid", 0).ToInt();
  if (currentPlayerId < 0) {
    DebugVar2(LogError, u"%s: [info] curplayerid %d is below 0; 0 is used", fileName,
              currentPlayerId);
    currentPlayerId = 0;
  }
}

ConfigFilePlayers::~ConfigFilePlayers() = default;

bool ConfigFilePlayers::IsTypedNameCharacter(char16_t c) {
  return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') ||
         c == u' ' || c == u'_';
}

bool ConfigFilePlayers::IsTypedName(const WString& name) {
  if (name.empty() || name.size() > kMaxNameLength) return false;
  return std::all_of(name.begin(), name.end(), IsTypedNameCharacter);
}

const std::vector<WString>& ConfigFilePlayers::GetSortedPlayers() {
  // Descending by number; a new entry goes before the first smaller one,
  // so it stands behind the entries of its own number.
  std::list<std::pair<WString, int>> descending;
  for (const WString& name : GetKeysInSection(kPlayers)) {
    if (!IsTypedName(name)) {
      DebugVar2(LogAlways, u"Player name skipped: it breaks the name rule - %s", name);
      continue;
    }
    const int number = Value(kPlayers, name, 0).ToInt();
    auto it = descending.begin();
    while (it != descending.end() && it->second >= number) ++it;
    descending.insert(it, {name, number});
  }
  sorted_.clear();
  for (const auto& entry : descending) sorted_.insert(sorted_.begin(), entry.first);
  return sorted_;
}

void ConfigFilePlayers::AddPlayer(const WString& name) {
  if (!IsTypedName(name)) {
    DebugVar2(LogError, u"AddPlayer refused a name that breaks the name rule - %s", name);
    return;
  }
  Write(kPlayers, name, nextNumber);
  Write(kPlayerId, name, NewPlayerId());
  // The last number is kept for every later player (they then sort by key).
  if (nextNumber < kMaxNumber) ++nextNumber;
  Write(kInfo, u"n", nextNumber);
  Flush();
}

void ConfigFilePlayers::AddLocation(const WString& name, const WString& location) {
  Write(u"playerloc", name, location);
  Write(kInfo, u"curplayerloc", location);
  currentLocation = location;
  Flush();
}

void ConfigFilePlayers::AddRating(const WString& name, int rating) {
  Write(u"playerrating", name, rating);
  Write(kInfo, u"curplayerrating", rating);
  currentRating = Value(kInfo, u"curplayerrating", WString()).GetText();
  Flush();
}

bool ConfigFilePlayers::DeletePlayer(const WString& name) {
  if (!ValueExists(kPlayers, name)) return false;
  if (!IsTypedName(name)) {
    DebugVar2(LogError, u"DeletePlayer refused a name that breaks the name rule - %s", name);
    return false;
  }
  DeleteKey(kPlayers, name);
  Flush();
  for (const char16_t* ending : {u".plr", u".plre", u".plrb"}) File::Delete(name + ending);
  return true;
}

void ConfigFilePlayers::SetCurrentPlayer(const WString& name) {
  currentPlayer = name;
  Write(kInfo, u"curplayer", name);
  currentPlayerId = Value(kPlayerId, name, 0).ToInt();
  Write(kInfo, u"curplayerid", currentPlayerId);
  Flush();
}

WString ConfigFilePlayers::ContainsPlayer(const WString& name) {
  const WString wanted = Upper(name);
  for (const WString& player : GetSortedPlayers()) {
    if (Upper(player) == wanted) return player;
  }
  return WString();
}
