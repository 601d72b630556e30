#pragma once
// Building plot rows for the tests of the cores that keep them.
#include <initializer_list>
#include <memory>
#include <vector>

#include "acquisition/plot_row.h"

namespace brenvix::testing {

inline PlotRow row_of(std::initializer_list<double> values) {
  return make_plot_row(std::vector<double>(values));
}

// One one-value row per value, in order.
inline std::vector<PlotRow> rows_of(std::initializer_list<double> values) {
  std::vector<PlotRow> rows;
  for (const double v : values) rows.push_back(row_of({v}));
  return rows;
}

// A ring holding `rows` (unbounded for the test's purposes).
inline PlotRowRing ring_of(const std::vector<PlotRow>& rows, std::size_t bound = 1'000'000) {
  return PlotRowRing(rows.begin(), rows.end(), bound);
}

}  // namespace brenvix::testing
