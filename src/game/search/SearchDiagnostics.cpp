// The developer's search diagnostics: recording the pets of each search, the reports, and the debug search runner's diagnostics queue and hacked order.
#include "game/search/SearchDiagnostics.h"

#include "framework/core/ConfigFile.h"
#include "framework/core/File.h"
#include "framework/core/Format.h"
#include "framework/core/MultiType.h"
#include "game/screens/GameScreenServices.h"
#include "game/search/CSearchScreen.h"
#include "game/search/CSearchScreenItem.h"
#include "game/state/CPetsInfo.h"
#include "game/state/DeveloperSettings.h"

namespace {

// Keeps a process-wide record of which pets each search held, writes it out as a report, and hands
// the debug search runner its next search. Recording adds to the pet map, and a report is rebuilt
// in full from that map. For a diagnostics run the runner first drains a queue filled once from
// the order file, then moves on to the hacked order, which wraps round and never ends. Flags and
// positions live in the single instance, so they carry over from call to call.
std::unique_ptr<SearchDiagnostics>& TheInstance() {
  static std::unique_ptr<SearchDiagnostics> instance;
  return instance;
}

// The location an order entry that is missing falls back to.
WString DefaultLocation(ConfigFile& order) {
  return order.Value(u"Defines", u"MagicShop", u"MagicShop");
}

// Pads to three digits, so entry 7 is looked up as "search_007".
WString EntryKey(int number) { return Format(u"search_%03d", number); }

}  // namespace

SearchDiagnostics& SearchDiagnostics::Instance() {
  std::unique_ptr<SearchDiagnostics>& instance = TheInstance();
  if (!instance) instance = std::make_unique<SearchDiagnostics>();
  return *instance;
}

// Destroys the instance, so a reference taken from Instance earlier dangles; the next Instance
// call builds a fresh one.
void SearchDiagnostics::ResetForTesting() { TheInstance().reset(); }

DiagnosticsSearch SearchDiagnostics::SplitEntry(const WString& entry, int noNumber,
                                                bool* hasNumber) {
  const size_t colon = entry.find(u':');
  if (hasNumber != nullptr) *hasNumber = colon != WString::npos;
  if (colon == WString::npos) return {entry, noNumber};
  size_t i = colon + 1;
  while (i < entry.size() && (entry[i] == u' ' || entry[i] == u'\t')) ++i;
  bool negative = false;
  if (i < entry.size() && (entry[i] == u'+' || entry[i] == u'-')) {
    negative = entry[i] == u'-';
    ++i;
  }
  long long value = 0;
  for (; i < entry.size() && entry[i] >= u'0' && entry[i] <= u'9'; ++i) {
    // Saturates instead of overflowing on a long run of digits.
    if (value < 2147483647LL) value = value * 10 + (entry[i] - u'0');
  }
  // The test in the loop comes before the multiplication, so the value can overshoot once:
  // 2147483646 followed by a 9 becomes 21474836469, which still fits a long long and is cut here.
  // The lowest result is therefore -2147483647.
  if (value > 2147483647LL) value = 2147483647LL;
  // Text after the digits is dropped: "Lake: 12x" gives "Lake" and 12.
  return {entry.substr(0, colon), static_cast<int>(negative ? -value : value)};
}

void SearchDiagnostics::Record(const WString& location, int number,
                               const std::vector<WString>& itemPetIds) {
  const DiagnosticsSearch key(location, number);
  for (const WString& petId : itemPetIds) {
    // Inserted inside the loop so that a search without items is not counted; repeats have no
    // effect on a set.
    seen_.insert(key);
    // Repeats are kept here: a pet held by two items of one search lists that search twice.
    if (!petId.empty()) petPlaces_[petId].push_back(key);
  }
}

std::string SearchDiagnostics::BuildReport(CPetsInfo* pets) const {
  // The second number counts distinct pairs of location and number, so Park:1 and Park:2 count as
  // two.
  WString text = Format(u"\n%d Pets found in %d locations", static_cast<int>(petPlaces_.size()),
                        static_cast<int>(seen_.size()));
  int index = 1;
  for (const auto& [petId, places] : petPlaces_) {
    CPetInfoRecord* record = pets != nullptr ? pets->GetPetById(petId) : nullptr;
    if (record != nullptr) {
      text += Format(u"\n%02d) Pet \"%s\" ", index, petId);
      if (record->storyPet) text += Format(u"STORY PET - should be found %s", record->foundIn);
    } else {
      text += Format(u"\n%02d) Pet \"%s\" DOESN'T HAVE PET RECORD IN Pets.cfg?", index, petId);
    }
    text += u"\n\t";
    for (const DiagnosticsSearch& place : places)
      text += Format(u"%s:%d, ", place.first, place.second);
    text += u"\n";
    ++index;
  }
  return wstr::Narrow(text);
}

void SearchDiagnostics::FillQueue(ConfigFile& order) {
  // Set before reading, so an order that yields no entries is not read again.
  queueFilled_ = true;
  const WString section = u"GameStateDiagnosticsOrder";
  const int count = order.Value(section, u"count", 1).ToInt();
  const int first = order.Value(section, u"starting_number", 1).ToInt();
  const int repeat = order.Value(section, u"repeat", 1).ToInt();
  const WString fallback = DefaultLocation(order);
  // "count" is the last entry number, not a quantity: starting at 3 with count 5 queues entries 3,
  // 4 and 5, and starting at 6 queues none.
  for (int n = first; n <= count; ++n) {
    const DiagnosticsSearch search =
        SplitEntry(order.Value(section, EntryKey(n), fallback), 1);
    // Repeats are adjacent: entries A and B with repeat 2 run as A, A, B, B. Zero or less queues
    // nothing.
    for (int r = 0; r < repeat; ++r) queue_.push_back(search);
  }
}

DebugSearchStep SearchDiagnostics::NextSearch(int quibHack, ConfigFile& order) {
  if (quibHack == developer::kQuibDiagnostics && !queueDone_) {
    if (!queueFilled_) FillQueue(order);
    if (!queue_.empty()) {
      DebugSearchStep step;
      step.location = queue_.front().first;
      step.number = queue_.front().second;
      queue_.pop_front();
      // Marked done as the last entry is handed out, so the next diagnostics call goes straight to
      // the final report.
      if (queue_.empty()) queueDone_ = true;
      return step;
    }
    // Nothing to queue: straight on to the hacked order; the final report
    // follows at the next call.
    queueDone_ = true;
    return NextHacked(order);
  }
  bool writeFinal = false;
  // Raised once per instance, and only under the diagnostics value; calls with another value leave
  // it pending.
  if (quibHack == developer::kQuibDiagnostics && !finalWritten_) {
    finalWritten_ = true;
    writeFinal = true;
  }
  DebugSearchStep step = NextHacked(order);
  step.writeFinalReport = writeFinal;
  return step;
}

DebugSearchStep SearchDiagnostics::NextHacked(ConfigFile& order) {
  const WString section = u"HackedSearchOrder";
  // -1 means not started. One less than the starting number is stored because the increment below
  // comes before the lookup.
  if (hackedPosition_ == -1) hackedPosition_ = order.Value(section, u"starting_number", 0).ToInt() - 1;
  ++hackedPosition_;
  // Past the last entry the order restarts at 1, not at the starting number, with the next set:
  // with count 22, position 23 becomes 1 and set 1 becomes 2; after set 4 comes 1.
  if (hackedPosition_ > order.Value(section, u"count", 22).ToInt()) {
    hackedPosition_ = 1;
    ++hackedSet_;
    if (hackedSet_ > 4) hackedSet_ = 1;
  }
  bool hasNumber = false;
  const DiagnosticsSearch entry = SplitEntry(
      order.Value(section, EntryKey(hackedPosition_), DefaultLocation(order)), 0, &hasNumber);
  // An explicit number sticks: after "Lake:3", a plain "Park" also runs as number 3, until another
  // entry carries a number or the order wraps.
  if (hasNumber) hackedSet_ = entry.second;
  DebugSearchStep step;
  step.location = entry.first;
  step.number = hackedSet_;
  return step;
}

bool WriteDiagnosticsReport(const WString& fileName, GameScreenServices* script) {
  SearchDiagnostics& diagnostics = SearchDiagnostics::Instance();
  const std::string report = diagnostics.BuildReport(script != nullptr ? script->GetPetsInfo() : nullptr);
  // Text-mode writing: every line feed goes out as CR LF.
  std::string bytes;
  bytes.reserve(report.size() + report.size() / 8);
  for (char c : report) {
    if (c == '\n') bytes += '\r';
    bytes += c;
  }
  // The name is checked first, and a refused name never reaches the file system call.
  if (!File::IsSafeComponent(fileName) || !File::ReplaceFile(fileName, bytes.data(), bytes.size())) {
    diagnostics.DebugVar2(LogInfo, u"The diagnostics report \"%s\" could not be written", fileName);
    return false;
  }
  return true;
}

void RecordSearchDiagnostics(CSearchScreen& screen) {
  std::vector<WString> petIds;
  // Empty pet ids are passed on, because an item without a pet still makes the search count as
  // seen.
  for (const CSearchScreenItem* item : screen.GetItems())
    if (item != nullptr) petIds.push_back(item->GetPetId());
  SearchDiagnostics::Instance().Record(screen.GetLocation(), screen.GetSearchNumber(), petIds);
  WriteDiagnosticsReport(u"wip_diagnostics.txt", screen.GetScript());
}
