/*
 * Gathers the column maximum and the newest rows in one pass that advance() can split into steps,
 * resuming at next_ and ending at the row count fixed on construction.
 */
#include "acquisition/trigger_seed.h"

#include <algorithm>

namespace brenvix {

// seed_from_ needs window_ and rows_ initialised first, so their declaration order matters; 500
// rows and a window of 200 give 300.
TriggerSeed::TriggerSeed(const PlotRowRing& plot_data, std::size_t window, std::optional<std::size_t> column)
    : window_(std::max<std::size_t>(window, 1)),
      column_(column),
      rows_(plot_data.size()),
      seed_from_(rows_ - std::min(window_, rows_)) {
  if (rows_ != 0) {
    first_ = plot_data.front();
    last_ = plot_data.back();
  }
  // Room only: the memory is taken as the rows fill it, step by step.
  seed_.reserve(rows_ - seed_from_);
}

bool TriggerSeed::reads(const PlotRowRing& plot_data) const {
  if (plot_data.size() != rows_) return false;
  return rows_ == 0 || (plot_data.front() == first_ && plot_data.back() == last_);
}

bool TriggerSeed::advance(const PlotRowRing& plot_data, std::size_t step_rows) {
  for (std::size_t read = 0; next_ < rows_; ++next_, ++read) {
    // Tested after next_ < rows_, so a step that ends exactly on the last row returns true.
    if (read == step_rows) return false;
    const PlotRow& row = plot_data[next_];
    if (column_ && row.size() > *column_) {
      const double value = row[*column_];
      if (!found_ || value > maximum_) maximum_ = value;
      found_ = true;
    }
    if (next_ >= seed_from_) seed_.push_back(row);
  }
  return true;
}

}  // namespace brenvix
