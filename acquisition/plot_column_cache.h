#pragma once
// The values of one column of the plot rows, kept contiguous beside the rows so that a redraw of a
// window of millions of values reads them without visiting every row. The cache follows the list
// lazily: each sync finds the newest row it saw in the list, compares the rows it covers with the
// list's by identity (no row is read), appends the values of the rows added since, drops those of
// the rows gone from the front, and starts again when the list no longer extends what it saw.
// The list may change by appends at its back, drops at its front and wholesale replacement
// (a rebuild, Clear Data, a trigger sweep shown afresh, which rewrites from its first row); the
// comparison covers the newest kComparedRows rows and the oldest one covered, so a list changed
// only in the middle of a longer stretch would go unnoticed.
//
// Rows are known by their address, and the cache holds the chunks its rows lie in, so that no
// address it knows can be taken by a new row. Older rows are read at most `step_rows` per sync:
// a window raised to millions of values, or rows replaced under one, is read over several syncs,
// each of bounded cost. Not synchronised: one thread uses it.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <limits>
#include <memory>
#include <span>

#include "acquisition/plot_row.h"
#include "containers/two_ended_buffer.h"

namespace brenvix {

class PlotColumnCache {
 public:
  static constexpr std::size_t kComparedRows = 4096;
  static constexpr std::size_t kAllRows = std::numeric_limits<std::size_t>::max();

  // Brings the cache in step with `rows` for `column` and `count` values, reading at most
  // `step_rows` rows older than those it holds. Returns true when values() then holds the value
  // at `column` of every row long enough to hold it, the newest `count` of them, oldest first
  // (what column_window(rows, column, count) gives); false when older rows are still to be read
  // by later syncs (values() then holds the newest of them). A negative column holds none.
  bool sync(const PlotRowRing& rows, long long column, std::size_t count, std::size_t step_rows = kAllRows);

  // The values of the last sync, oldest first; valid until the next sync or reset.
  std::span<const double> values() const { return values_.view(); }

  // Forgets everything.
  void reset();

 private:
  // A row's address, with the low bit set when the row holds a value of the column.
  using RowId = std::uintptr_t;
  struct ChunkRun {
    std::shared_ptr<const void> chunk;
    std::size_t rows = 0;  // cached rows that lie in the chunk, side by side in the cache
  };

  bool holds(const PlotRow& row) const;
  RowId id_of(const PlotRow& row) const;
  static bool same_row(const PlotRow& row, RowId id) {
    return reinterpret_cast<RowId>(row.begin()) == (id & ~RowId{1});
  }
  // The index in `rows` of the cache's newest row when fewer than `newer_below` rows follow it and
  // every row the cache covers is still in `rows` in the same order (but those dropped from the
  // front); else -1.
  std::ptrdiff_t aligned_end(const PlotRowRing& rows, std::size_t newer_below) const;
  void drop_oldest_row();
  void append_newer(const PlotRowRing& rows, std::size_t from);
  bool extend_older(const PlotRowRing& rows, std::size_t count, std::size_t step_rows);
  void trim_to(std::size_t count);

  long long column_ = -1;
  TwoEndedBuffer<RowId> rows_;     // the newest rows of the list, oldest first
  TwoEndedBuffer<double> values_;  // the column's value of each cached row long enough to hold it
  std::deque<ChunkRun> chunks_;    // the chunks of the cached rows, oldest first
};

}  // namespace brenvix
