#pragma once
// The window of values the analysis views work on: one column of the received rows, newest
// `plot_sample_size` values, oldest first. Generic over the row store, so that this bottom layer
// needs no knowledge of how the rows are kept (a ring of shared rows, a vector of vectors, ...).
#include <algorithm>
#include <cstddef>
#include <span>
#include <vector>

namespace brenvix {

// Fewest values of the column each view needs before it draws anything.
inline constexpr std::size_t kSpectrumMinValues = 2;
inline constexpr std::size_t kDecompositionMinValues = 8;

namespace column_window_detail {

// The values of one row: a row that gives its values(), a row held through a pointer (shared_ptr,
// raw pointer; null is an empty row) or a contiguous container of doubles.
template <class Row>
std::span<const double> row_values(const Row& row) {
  if constexpr (requires { row.values(); }) {
    return row.values();
  } else if constexpr (requires { row.get(); }) {
    return row ? std::span<const double>(*row) : std::span<const double>();
  } else if constexpr (requires { *row; }) {
    return row != nullptr ? std::span<const double>(*row) : std::span<const double>();
  } else {
    return std::span<const double>(row);
  }
}

}  // namespace column_window_detail

// How many values a view takes: `plot_sample_size`, but never fewer than the view's minimum, so
// that the values it then works on are as many as its test for enough values promised. (Only a
// hand-edited configuration file gives a smaller sample size.)
inline std::size_t view_window_length(long long plot_sample_size, std::size_t minimum) {
  if (plot_sample_size <= 0) return minimum;
  return std::max(static_cast<std::size_t>(plot_sample_size), minimum);
}

// The value at `column` of every row long enough to hold it, the newest `count` of them, oldest
// first. Rows are any bidirectional range, oldest first (see row_values for the element types).
// Walks from the newest row backwards and stops once `count` values are found, so it copies at
// most `count` values however many rows are kept. A negative column reads nothing.
template <class Rows>
std::vector<double> column_window(const Rows& rows, long long column, std::size_t count) {
  std::vector<double> window;
  if (column < 0 || count == 0) return window;
  const auto at = static_cast<std::size_t>(column);
  if constexpr (requires { rows.size(); }) window.reserve(std::min<std::size_t>(count, rows.size()));
  for (auto it = rows.end(); it != rows.begin() && window.size() < count;) {
    --it;
    const std::span<const double> row = column_window_detail::row_values(*it);
    if (row.size() > at) window.push_back(row[at]);
  }
  std::reverse(window.begin(), window.end());
  return window;
}

}  // namespace brenvix
