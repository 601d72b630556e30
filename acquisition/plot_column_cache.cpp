#include "acquisition/plot_column_cache.h"

#include <algorithm>

namespace brenvix {

bool PlotColumnCache::holds(const PlotRow& row) const {
  return row && column_ >= 0 && row.size() > static_cast<std::size_t>(column_);
}

PlotColumnCache::RowId PlotColumnCache::id_of(const PlotRow& row) const {
  return reinterpret_cast<RowId>(row.begin()) | (holds(row) ? 1 : 0);
}

bool PlotColumnCache::sync(const PlotRowRing& rows, long long column, std::size_t count,
                           std::size_t step_rows) {
  if (column != column_ || count == 0 || column < 0) {
    reset();
    column_ = column;
    if (count == 0 || column < 0) return true;
  }
  if (values().size() > 2 * count) {
    // A window much shorter than the cache (the window was shortened) is read afresh rather than
    // compared and dropped row by row.
    reset();
    column_ = column;
  }
  // When nothing lines up, or the rows added since may fill the window alone, the window is read
  // afresh from the newest row backwards, so that rows it does not reach are never read.
  const std::ptrdiff_t end = aligned_end(rows, count);
  if (end < 0) {
    reset();
    column_ = column;
  } else {
    // Rows the list dropped from its front since the last sync leave the cache too.
    const auto kept = static_cast<std::size_t>(end + 1);
    while (rows_.size() > kept) drop_oldest_row();
    append_newer(rows, kept);
    trim_to(count);
  }
  return extend_older(rows, count, step_rows);
}

std::ptrdiff_t PlotColumnCache::aligned_end(const PlotRowRing& rows, std::size_t newer_below) const {
  if (rows_.empty()) return -1;
  // After appends the newest row seen sits somewhere from the back of the list.
  std::ptrdiff_t end = static_cast<std::ptrdiff_t>(rows.size()) - 1;
  const std::ptrdiff_t stop = std::max<std::ptrdiff_t>(end - static_cast<std::ptrdiff_t>(newer_below), -1);
  while (end > stop && !same_row(rows[static_cast<std::size_t>(end)], rows_.back())) --end;
  if (end <= stop) return -1;
  const std::size_t overlap = std::min(rows_.size(), static_cast<std::size_t>(end) + 1);
  // The newest rows, where a sweep or a rebuild would differ first, are compared one by one, and
  // the oldest row still covered closes the comparison; the rows between are taken as they were.
  const std::size_t checked = std::min(overlap, kComparedRows);
  for (std::size_t k = 0; k < checked; ++k) {
    if (!same_row(rows[static_cast<std::size_t>(end) - k], rows_[rows_.size() - 1 - k])) return -1;
  }
  if (!same_row(rows[static_cast<std::size_t>(end) + 1 - overlap], rows_[rows_.size() - overlap])) return -1;
  return end;
}

void PlotColumnCache::drop_oldest_row() {
  if ((rows_.front() & 1) != 0) values_.pop_front();
  rows_.pop_front();
  if (--chunks_.front().rows == 0) chunks_.pop_front();
}

void PlotColumnCache::append_newer(const PlotRowRing& rows, std::size_t from) {
  for (std::size_t i = from; i < rows.size(); ++i) {
    const PlotRow& row = rows[i];
    const RowId id = id_of(row);
    if ((id & 1) != 0) values_.push_back(row[static_cast<std::size_t>(column_)]);
    rows_.push_back(id);
    if (chunks_.empty() || !row.lies_in(chunks_.back().chunk)) chunks_.push_back({row.chunk(), 0});
    ++chunks_.back().rows;
  }
}

void PlotColumnCache::trim_to(std::size_t count) {
  while (!rows_.empty() &&
         (values_.size() > count || (values_.size() == count && (rows_.front() & 1) == 0))) {
    drop_oldest_row();
  }
}

bool PlotColumnCache::extend_older(const PlotRowRing& rows, std::size_t count, std::size_t step_rows) {
  // The cached rows are the list's newest; older rows are read only while values are lacking.
  std::size_t next = rows.size() - rows_.size();
  if (next == 0 || values_.size() >= count) return true;
  const std::size_t lacking = std::min(next, count - values_.size());
  rows_.reserve_front(lacking);
  values_.reserve_front(lacking);
  for (std::size_t read = 0; next > 0 && values_.size() < count; ++read) {
    if (read == step_rows) return false;
    const PlotRow& row = rows[--next];
    const RowId id = id_of(row);
    if ((id & 1) != 0) values_.push_front(row[static_cast<std::size_t>(column_)]);
    rows_.push_front(id);
    if (chunks_.empty() || !row.lies_in(chunks_.front().chunk)) chunks_.push_front({row.chunk(), 0});
    ++chunks_.front().rows;
  }
  return true;
}

void PlotColumnCache::reset() {
  rows_.clear();
  values_.clear();
  chunks_.clear();
  column_ = -1;
}

}  // namespace brenvix
