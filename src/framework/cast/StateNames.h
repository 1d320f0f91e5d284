// The names of a machine's states, for log lines and test traces.
#ifndef FRAMEWORK_CAST_STATENAMES_H
#define FRAMEWORK_CAST_STATENAMES_H

#include <cstddef>
#include <string>

// Each screen and member kind with states of its own declares them as an
// enum beside its class (the numbers are the ones its data, its cues and
// its saved progress use) and a table of their names, so that a log line
// or a test's trace reads "Entry WaitScenery Play" rather than "1 16 6":
//
//   enum SearchScreenState { SearchStateEntry = 1, SearchStatePlay = 6 };
//   inline constexpr statenames::Entry kSearchStateNames[] = {
//       {SearchStateEntry, "Entry"}, {SearchStatePlay, "Play"}};
//   std::string name = statenames::Name(kSearchStateNames, state);
namespace statenames {

struct Entry {
  int state;
  const char* name;
};

// The name of `state` in the table, or its number written out when the
// table has none (a state the data asked for, or a fault), so that a trace
// still shows it. Any thread.
template <std::size_t N>
std::string Name(const Entry (&table)[N], int state) {
  for (const Entry& entry : table) {
    if (entry.state == state) return entry.name;
  }
  return std::to_string(state);
}

}  // namespace statenames

#endif  // FRAMEWORK_CAST_STATENAMES_H
