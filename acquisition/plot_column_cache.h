#pragma once
// The values of one column of the plot rows, kept contiguous beside the rows so that a redraw of a
// window of millions of values reads them without visiting every row. The cache follows the list
// lazily: each sync finds the newest row it saw in the list, compares the rows it covers with the
// list's by identity (no row is read), appends the values of the rows added since, drops those of
// the rows gone from the front, and starts again when the list no longer extends what it saw.
// The list may change by appends at its back, drops at its front and wholesale replacement
// (a rebuild, Clear Data, a trigger sweep shown afresh, which rewrites from its first row); the
// comparison covers the newest kComparedRows rows and the oldest one covered, so a list changed
// only in the middle of a longer stretch would go unnoticed. The cache covers only the newest
// rows that hold the values asked for, and holds those rows, so that none of them can be freed
// and its address taken by a new row. Not synchronised: one thread (the GUI thread) uses it.
#include <cstddef>
#include <span>
#include <vector>

#include "acquisition/plot_row.h"

namespace brenvix {

class PlotColumnCache {
 public:
  static constexpr std::size_t kComparedRows = 4096;

  // Brings the cache in step with `rows` for `column` and `count` values: afterwards values()
  // holds the value at `column` of every row long enough to hold it, the newest `count` of them,
  // oldest first (what column_window(rows, column, count) gives). A negative column holds none.
  void sync(const PlotRowRing& rows, long long column, std::size_t count);

  // The values of the last sync, oldest first; valid until the next sync or reset.
  std::span<const double> values() const { return std::span<const double>(values_).subspan(values_begin_); }

  // Forgets everything, freeing a large cache off the calling thread.
  void reset();

 private:
  bool holds(const PlotRow& row) const;
  double value(const PlotRow& row) const { return (*row)[static_cast<std::size_t>(column_)]; }
  std::size_t cached_rows() const { return rows_.size() - rows_begin_; }
  // The index in `rows` of the cache's newest row when fewer than `newer_below` rows follow it and
  // every row the cache covers is still in `rows` in the same order (but those dropped from the
  // front); else -1.
  std::ptrdiff_t aligned_end(const PlotRowRing& rows, std::size_t newer_below) const;
  void drop_oldest_row();
  void compact();  // moves the cached rows and values to the front of their vectors
  void append_newer(const PlotRowRing& rows, std::size_t from);
  void extend_older(const PlotRowRing& rows, std::size_t count);
  void trim_to(std::size_t count);

  long long column_ = -1;
  // The newest rows of the list from rows_begin_ on, oldest first; the slots before are spent.
  std::vector<PlotRow> rows_;
  std::size_t rows_begin_ = 0;
  // The column's value of each cached row long enough to hold it, from values_begin_ on.
  std::vector<double> values_;
  std::size_t values_begin_ = 0;
};

}  // namespace brenvix
