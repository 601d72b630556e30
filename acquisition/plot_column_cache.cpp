#include "acquisition/plot_column_cache.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <utility>

#include "containers/free_off_thread.h"

namespace brenvix {

bool PlotColumnCache::holds(const PlotRow& row) const {
  return row && column_ >= 0 && row->size() > static_cast<std::size_t>(column_);
}

void PlotColumnCache::sync(const PlotRowRing& rows, long long column, std::size_t count) {
  if (column != column_ || count == 0 || column < 0) {
    reset();
    column_ = column;
    if (count == 0 || column < 0) return;
  }
  if (values().size() > 2 * count + kFreeOffThreadSlots) {
    // A window much shorter than the cache (the window was shortened) is read afresh rather than
    // compared and dropped row by row.
    reset();
    column_ = column;
  }
  // When nothing lines up, or the rows added since may fill the window alone, the window is read
  // afresh from the newest row backwards, so that rows it does not reach are never read. So it is
  // when the list dropped many rows from its front (Max Lines lowered): the cache may hold the
  // last reference to them, and reset() frees them off this thread.
  const std::ptrdiff_t end = aligned_end(rows, count);
  const auto kept = static_cast<std::size_t>(end + 1);
  if (end < 0 || cached_rows() > kept + kFreeOffThreadSlots) {
    reset();
    column_ = column;
  } else {
    // Rows the list dropped from its front since the last sync leave the cache too.
    while (cached_rows() > kept) drop_oldest_row();
    append_newer(rows, kept);
    trim_to(count);
  }
  extend_older(rows, count);
}

std::ptrdiff_t PlotColumnCache::aligned_end(const PlotRowRing& rows, std::size_t newer_below) const {
  if (cached_rows() == 0) return -1;
  // After appends the newest row seen sits somewhere from the back of the list.
  std::ptrdiff_t end = static_cast<std::ptrdiff_t>(rows.size()) - 1;
  const std::ptrdiff_t stop = std::max<std::ptrdiff_t>(end - static_cast<std::ptrdiff_t>(newer_below), -1);
  while (end > stop && rows[static_cast<std::size_t>(end)] != rows_.back()) --end;
  if (end <= stop) return -1;
  const std::size_t overlap = std::min(cached_rows(), static_cast<std::size_t>(end) + 1);
  // The newest rows, where a sweep or a rebuild would differ first, are compared one by one, and
  // the oldest row still covered closes the comparison; the rows between are taken as they were.
  const std::size_t checked = std::min(overlap, kComparedRows);
  for (std::size_t k = 0; k < checked; ++k) {
    if (rows[static_cast<std::size_t>(end) - k] != rows_[rows_.size() - 1 - k]) return -1;
  }
  if (rows[static_cast<std::size_t>(end) + 1 - overlap] != rows_[rows_.size() - overlap]) return -1;
  return end;
}

void PlotColumnCache::drop_oldest_row() {
  PlotRow& oldest = rows_[rows_begin_++];
  if (holds(oldest)) ++values_begin_;
  oldest.reset();
}

void PlotColumnCache::compact() {
  rows_.erase(rows_.begin(), rows_.begin() + static_cast<std::ptrdiff_t>(rows_begin_));
  rows_begin_ = 0;
  values_.erase(values_.begin(), values_.begin() + static_cast<std::ptrdiff_t>(values_begin_));
  values_begin_ = 0;
}

void PlotColumnCache::append_newer(const PlotRowRing& rows, std::size_t from) {
  // The slots of dropped rows are reused before the vectors grow: moving the rows down costs less
  // than growing into a copy twice as large.
  if (rows_.size() + (rows.size() - from) > rows_.capacity() && rows_begin_ >= rows_.size() / 4) compact();
  for (std::size_t i = from; i < rows.size(); ++i) {
    if (holds(rows[i])) values_.push_back(value(rows[i]));
    rows_.push_back(rows[i]);
  }
}

void PlotColumnCache::trim_to(std::size_t count) {
  while (cached_rows() > 0 &&
         (values().size() > count || (values().size() == count && !holds(rows_[rows_begin_])))) {
    drop_oldest_row();
  }
}

void PlotColumnCache::extend_older(const PlotRowRing& rows, std::size_t count) {
  // The cached rows are the list's newest; older rows are read only while values are lacking.
  std::size_t next = rows.size() - cached_rows();
  if (next == 0 || values().size() >= count) return;
  std::vector<PlotRow> older;
  std::vector<double> older_values;
  // Room for the rows that come next too, so that the following appends do not copy the cache.
  const std::size_t lacking = std::min(next, count - values().size());
  const std::size_t room = (lacking + cached_rows()) / 4 + 1024;
  older.reserve(lacking + cached_rows() + room);
  older_values.reserve(lacking + values().size() + room);
  while (next > 0 && values().size() + older_values.size() < count) {
    const PlotRow& row = rows[--next];
    if (holds(row)) older_values.push_back(value(row));
    older.push_back(row);
  }
  std::reverse(older.begin(), older.end());
  std::reverse(older_values.begin(), older_values.end());
  older.insert(older.end(), std::make_move_iterator(rows_.begin() + static_cast<std::ptrdiff_t>(rows_begin_)),
               std::make_move_iterator(rows_.end()));
  older_values.insert(older_values.end(), values().begin(), values().end());
  rows_ = std::move(older);  // what is left behind holds no row
  values_ = std::move(older_values);
  rows_begin_ = 0;
  values_begin_ = 0;
}

void PlotColumnCache::reset() {
  free_off_thread_if_large(std::exchange(rows_, {}), kFreeOffThreadSlots);
  rows_begin_ = 0;
  values_ = {};
  values_begin_ = 0;
  column_ = -1;
}

}  // namespace brenvix
