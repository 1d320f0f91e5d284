// The developer's search diagnostics: which pets each search holds, the running and final reports, and the debug search runner's order of searches.
#ifndef GAME_SEARCH_SEARCHDIAGNOSTICS_H
#define GAME_SEARCH_SEARCHDIAGNOSTICS_H

#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "framework/core/Debug.h"
#include "framework/core/WString.h"

class ConfigFile;
class CPetsInfo;
class CSearchScreen;
class GameScreenServices;

// One search: its location and its search number.
using DiagnosticsSearch = std::pair<WString, int>;

// The search the runner starts next, and whether "final_diagnostics.txt" is
// due before it.
struct DebugSearchStep {
  WString location;
  int number = 1;
  bool writeFinalReport = false;
};

// Process-wide state of the diagnostics and the runner, alive for the whole
// run of the program and never cleared (a second diagnostics run goes on
// with the hacked order). Main thread only.
class SearchDiagnostics : public Debug {
 public:
  // The one instance of the program.
  static SearchDiagnostics& Instance();
  // Test hook: the state of a fresh program run.
  static void ResetForTesting();

  // Splits an order entry at its first ":": the location before it and the
  // leading decimal number after it (blanks and a sign allowed, 0 when no
  // digits follow). Without ":" the whole entry is the location and the
  // number is noNumber; hasNumber (when given) tells which case it was.
  static DiagnosticsSearch SplitEntry(const WString& entry, int noNumber,
                                      bool* hasNumber = nullptr);

  // Records one search: with at least one item the search counts as seen,
  // and every non-empty pet id gets the search appended to its places.
  void Record(const WString& location, int number, const std::vector<WString>& itemPetIds);

  // The report text (8-bit, line feeds only), pets looked up in the
  // catalogue (null: no pet has a record).
  std::string BuildReport(CPetsInfo* pets) const;

  // The runner's next search for the "quib_hack" value, with the order file
  // "cfg/SearchScreen.cfg" opened by the caller. Always names a search.
  DebugSearchStep NextSearch(int quibHack, ConfigFile& order);

  int SearchesSeen() const { return static_cast<int>(seen_.size()); }
  const std::map<WString, std::vector<DiagnosticsSearch>>& PetPlaces() const { return petPlaces_; }
  const std::deque<DiagnosticsSearch>& Queue() const { return queue_; }
  bool QueueDone() const { return queueDone_; }
  int HackedPosition() const { return hackedPosition_; }
  int HackedSet() const { return hackedSet_; }

 private:
  void FillQueue(ConfigFile& order);
  DebugSearchStep NextHacked(ConfigFile& order);

  bool queueFilled_ = false;
  std::set<DiagnosticsSearch> seen_;
  std::map<WString, std::vector<DiagnosticsSearch>> petPlaces_;
  std::deque<DiagnosticsSearch> queue_;
  bool queueDone_ = false;
  bool finalWritten_ = false;
  int hackedPosition_ = -1;
  int hackedSet_ = 1;
};

// Writes the report into the per-user data folder under the file name,
// replacing the file (CR LF line ends), with the pets catalogue of the game
// script (null: no records). False, logged, when it cannot be written; an
// existing report is then left as it was.
bool WriteDiagnosticsReport(const WString& fileName, GameScreenServices* script);

// Records the search screen's items and rewrites "wip_diagnostics.txt"
// with the screen's game script.
void RecordSearchDiagnostics(CSearchScreen& screen);

#endif  // GAME_SEARCH_SEARCHDIAGNOSTICS_H
