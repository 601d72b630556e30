#pragma once
// What switching the edge trigger on reads from the plot rows: the newest N rows, which seed the
// sweep, and the largest value of the selected column over every row, which the automatic
// threshold comes from. Read in steps of bounded size, so that a window of millions of rows is
// read over several events; the plot rows must not change meanwhile (reads() tells), and a seed
// read in steps equals one read at once.
//
// GUI thread only, like the rest of the plot state; not synchronised.
#include <cstddef>
#include <limits>
#include <optional>

#include "acquisition/plot_row.h"

namespace brenvix {

class TriggerSeed {
 public:
  static constexpr std::size_t kAllRows = std::numeric_limits<std::size_t>::max();

  // Begins reading `plot_data` for a window of `window` rows (at least 1) and `column` (none
  // when no column is selected).
  TriggerSeed(const PlotRowRing& plot_data, std::size_t window, std::optional<std::size_t> column);

  // Whether `plot_data` is still the list the reading began on: the same length, first and last rows.
  bool reads(const PlotRowRing& plot_data) const;
  // Reads at most `step_rows` more rows of `plot_data`, oldest first; true once every row is read.
  bool advance(const PlotRowRing& plot_data, std::size_t step_rows);

  std::size_t window() const { return window_; }
  std::optional<std::size_t> column() const { return column_; }
  bool from_empty_rows() const { return rows_ == 0; }
  // The newest min(N, rows) rows, oldest first; complete once advance() returned true.
  PlotRows& rows() { return seed_; }
  // The column's largest value as the automatic threshold takes it (the first value, replaced only
  // by a strictly greater one); none when no row holds the column or no column is selected.
  std::optional<double> maximum() const { return found_ ? std::optional<double>(maximum_) : std::nullopt; }

 private:
  std::size_t window_;
  std::optional<std::size_t> column_;
  std::size_t rows_;
  std::size_t seed_from_;  // the index of the seed's first row
  std::size_t next_ = 0;   // the index of the next row to read
  PlotRow first_, last_;
  PlotRows seed_;
  bool found_ = false;
  double maximum_ = 0.0;
};

}  // namespace brenvix
