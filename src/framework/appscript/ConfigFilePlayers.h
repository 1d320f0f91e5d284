// The player profiles of "players.cfg": the players in the order they were added, their ids and the current player.
#ifndef FRAMEWORK_APPSCRIPT_CONFIGFILEPLAYERS_H
#define FRAMEWORK_APPSCRIPT_CONFIGFILEPLAYERS_H

#include <vector>

#include "framework/core/ConfigFile.h"
#include "framework/core/WString.h"

// Opened quiet when missing (a first run has no players), stored like every
// configuration file in the per-user data folder; every change is flushed at
// once. Layout: [info] "n" (the next player's number), "curplayer",
// "curplayerid", "curplayerloc", "curplayerrating"; [players] name = number
// (order of addition); [playerid] name = random id 0..2147483647;
// [playerloc] and [playerrating] name = value.
//
// A player name becomes a key and part of file names ("name.plr"), so only
// names of the typed-name rule are taken (IsTypedName): names in the file
// that break it are skipped with a log line, and AddPlayer and DeletePlayer
// refuse them; a current player that breaks it is not taken (no player is
// chosen). Player ids are drawn from the framework's generator. A damaged
// per-user list (ConfigFile::IsDamaged, or an empty file) is kept aside
// first (ConfigFile::KeepDamagedCopy; when that fails, it is never written
// over) and lists the players it still names. Owned by the application
// script; main thread.
class ConfigFilePlayers : public ConfigFile {
 public:
  // The longest name the enter-name dialog lets a player type.
  static constexpr size_t kMaxNameLength = 12;
  // The highest player number; "n" outside 1 to this is damaged (logged, and
  // the number after the listed players' is used).
  static constexpr int kMaxNumber = 1000000000;

  explicit ConfigFilePlayers(const WString& fileName = u"players.cfg");
  ~ConfigFilePlayers() override;

  // Letters A to Z and a to z, digits, blank and "_"; 1 to 12 characters.
  static bool IsTypedName(const WString& name);
  // One character of such a name.
  static bool IsTypedNameCharacter(char16_t c);

  // The players, oldest first, rebuilt from the file each call (among equal
  // numbers the name later in the key order comes first). The reference
  // stays valid until the next call.
  virtual const std::vector<WString>& GetSortedPlayers();
  // Lists the name with the next number and a new random id.
  virtual void AddPlayer(const WString& name);
  virtual void AddLocation(const WString& name, const WString& location);
  virtual void AddRating(const WString& name, int rating);
  // Takes the name out of [players] (its id, location and rating stay) and
  // deletes the per-user files name.plr, name.plre and name.plrb; false
  // (nothing changed) when the name is not listed or breaks the name rule.
  virtual bool DeletePlayer(const WString& name);
  // The current player and its id (0 when it has none).
  virtual void SetCurrentPlayer(const WString& name);
  // The listed name that equals name with letters compared in upper case,
  // as it is stored; empty when none does.
  virtual WString ContainsPlayer(const WString& name);

  int nextNumber = 1;           // [info] "n"
  WString currentPlayer;        // [info] "curplayer"
  WString currentLocation;      // [info] "curplayerloc"
  WString currentRating;        // [info] "curplayerrating"
  int currentPlayerId = 0;      // [info] "curplayerid"
  WString savedGameTag;         // from a saved game on the command line; never written

 private:
  std::vector<WString> sorted_;
};

#endif  // FRAMEWORK_APPSCRIPT_CONFIGFILEPLAYERS_H
