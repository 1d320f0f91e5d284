// Tables with one row for each value of an enumeration: the check that the rows follow the values, and the row of a value.
#ifndef FRAMEWORK_CORE_ROWTABLE_H
#define FRAMEWORK_CORE_ROWTABLE_H

#include <cstddef>

namespace rowtable {

// Whether row i of rows holds the value first + i in its member Key, for
// every row (for a static_assert beside the table).
template <auto Key, typename Row, std::size_t N>
constexpr bool InOrder(const Row (&rows)[N], int first = 0) {
  for (std::size_t i = 0; i < N; ++i) {
    if (static_cast<int>(rows[i].*Key) != first + static_cast<int>(i)) return false;
  }
  return true;
}

// The row of value n in a table whose rows follow the values from first;
// null for a value that has no row.
template <typename Row, std::size_t N>
constexpr const Row* RowOf(const Row (&rows)[N], int n, int first = 0) {
  return n >= first && n - first < static_cast<int>(N) ? &rows[n - first] : nullptr;
}

}  // namespace rowtable

#endif  // FRAMEWORK_CORE_ROWTABLE_H
