/*
 * Answers row questions about a line by wrapping it with row_end(), from its start or, for a long
 * line, from the nearest stored checkpoint. The public queries fetch the long line's entry, scan
 * it as far as the question needs, then walk at most a few rows from a checkpoint. Stored rows
 * hold for one width and for text that has only grown at its end.
 */
#include "ui/text_view/row_index.h"

#include <algorithm>
#include <limits>

#include "ui/text_view/row_wrap.h"

namespace brenvix {

void RowIndex::set_columns(int columns) {
  columns = std::max(columns, 1);
  if (columns == columns_) return;
  columns_ = columns;
  long_lines_.clear();
}

// The reference points into long_lines_, so it holds only until the next call that adds or erases
// an entry. Size is the only sign of change checked here; text replaced at the same length needs
// forget() first.
RowIndex::LongLine& RowIndex::long_line(std::uint64_t serial, std::string_view line) {
  ++uses_;
  for (LongLine& entry : long_lines_) {
    if (entry.serial != serial) continue;
    if (line.size() < entry.scanned_size) {
      // Row 0 starts at byte 0, so the checkpoints are never empty and row_of() can step back from
      // upper_bound().
      entry = LongLine{serial, {0}};  // shorter than before: scanned afresh
    } else if (line.size() > entry.scanned_size) {
      entry.complete = false;  // grown: its last row may go on, and more rows may follow
    }
    entry.last_use = uses_;
    return entry;
  }
  if (long_lines_.size() >= kKeptLongLines) {
    long_lines_.erase(
        std::min_element(long_lines_.begin(), long_lines_.end(),
                         [](const LongLine& a, const LongLine& b) { return a.last_use < b.last_use; }));
  }
  long_lines_.push_back(LongLine{serial, {0}});
  long_lines_.back().last_use = uses_;
  return long_lines_.back();
}

void RowIndex::advance(LongLine& entry, std::string_view line) {
  // Wraps one row further. When the line ends in it, last_row_start stays put, so a grown line has
  // that row wrapped again from its beginning.
  const std::size_t end = row_end(line, entry.last_row_start, columns_);
  entry.scanned_size = line.size();
  if (end >= line.size()) {
    entry.complete = true;
    return;
  }
  ++entry.last_row;
  entry.last_row_start = end;
  // Entry k is the start of row 64k: reaching row 64 adds entry 1.
  if (entry.last_row % kCheckpointRows == 0) entry.checkpoints.push_back(end);
}

void RowIndex::scan_to_row(LongLine& entry, std::string_view line, std::uint64_t row) {
  while (!entry.complete && entry.last_row < row) advance(entry, line);
}

// Goes on until a row begins after `pos`, so each checkpoint at or before `pos` is known.
void RowIndex::scan_to_byte(LongLine& entry, std::string_view line, std::size_t pos) {
  while (!entry.complete && entry.last_row_start <= pos) advance(entry, line);
}

std::uint64_t RowIndex::row_count(std::uint64_t serial, std::string_view line) {
  if (line.size() >= kLongLine) {
    LongLine& entry = long_line(serial, line);
    // A row number that is never reached forces a scan to the end; asking again at the same size
    // costs no wrapping.
    scan_to_row(entry, line, std::numeric_limits<std::uint64_t>::max());
    return entry.last_row + 1;
  }
  std::uint64_t rows = 1;
  for (std::size_t start = 0;;) {
    const std::size_t end = row_end(line, start, columns_);
    // An empty line ends here at once and counts as one row.
    if (end >= line.size()) return rows;
    start = end;
    ++rows;
  }
}

void RowIndex::row_bounds(std::uint64_t serial, std::string_view line, std::uint64_t first_row,
                          std::size_t count, std::vector<std::size_t>& bounds) {
  bounds.clear();
  std::size_t start = 0;
  std::uint64_t row = 0;
  if (line.size() >= kLongLine) {
    LongLine& entry = long_line(serial, line);
    scan_to_row(entry, line, first_row);
    if (entry.last_row < first_row) return;
    // Row 130 starts from checkpoint 2, which is row 128, and walks two rows on.
    const std::uint64_t checkpoint = first_row / kCheckpointRows;
    start = entry.checkpoints[checkpoint];
    row = checkpoint * kCheckpointRows;
  }
  for (; row < first_row; ++row) {
    const std::size_t end = row_end(line, start, columns_);
    if (end >= line.size()) return;
    start = end;
  }
  // "abcdef" at 4 columns gives 0, 4, 6 from row 0, even when more rows are asked for.
  bounds.push_back(start);
  for (std::size_t k = 0; k < count; ++k) {
    const std::size_t end = row_end(line, start, columns_);
    bounds.push_back(end);
    if (end >= line.size()) break;
    start = end;
  }
}

std::uint64_t RowIndex::row_of(std::uint64_t serial, std::string_view line, std::size_t pos) {
  std::size_t start = 0;
  std::uint64_t row = 0;
  if (line.size() >= kLongLine) {
    LongLine& entry = long_line(serial, line);
    scan_to_byte(entry, line, pos);
    const auto after = std::upper_bound(entry.checkpoints.begin(), entry.checkpoints.end(), pos);
    const auto checkpoint = static_cast<std::uint64_t>(after - entry.checkpoints.begin() - 1);
    start = entry.checkpoints[checkpoint];
    row = checkpoint * kCheckpointRows;
  }
  for (;; ++row) {
    const std::size_t end = row_end(line, start, columns_);
    // A byte at a row's end belongs to the next row: in "abcdef" at 4 columns, byte 4 is in row 1,
    // and so is the end, 6.
    if (pos < end || end >= line.size()) return row;
    start = end;
  }
}

void RowIndex::forget_before(std::uint64_t serial) {
  std::erase_if(long_lines_, [serial](const LongLine& entry) { return entry.serial < serial; });
}

void RowIndex::forget(std::uint64_t serial) {
  std::erase_if(long_lines_, [serial](const LongLine& entry) { return entry.serial == serial; });
}

}  // namespace brenvix
