#pragma once
// Where the rows of the text view's lines begin, at one width, found when first asked for.
//
// A short line is wrapped again at each request, which costs less than keeping its rows. A long
// line keeps the first byte of every 64th row once it has been scanned, so a row in the middle
// of a 1 MB line is found by scanning at most 64 rows, and a line that grows at its end (the
// last line, while pieces without a line feed arrive) is scanned on from where it was left.
// Lines are named by their serial number in the line store, which is never reused. Qt-free;
// not synchronised (the GUI thread owns one).
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace brenvix {

class RowIndex {
 public:
  // Forgets every row when the width changes. `columns` is at least 1.
  void set_columns(int columns);
  int columns() const { return columns_; }

  // Rows of the line `serial` whose shown text is `line`; at least 1.
  std::uint64_t row_count(std::uint64_t serial, std::string_view line);

  // The first bytes of rows first_row, first_row + 1, ... of the line (at most `count` rows),
  // followed by the byte where the last of them ends; empty when first_row is past the end.
  void row_bounds(std::uint64_t serial, std::string_view line, std::uint64_t first_row, std::size_t count,
                  std::vector<std::size_t>& bounds);

  // The row that holds byte `pos` of the line; the end of the line belongs to the last row.
  std::uint64_t row_of(std::uint64_t serial, std::string_view line, std::size_t pos);

  // Forgets the rows of lines before `serial` (they left the store) and of the line `serial`
  // itself when its shown text changed other than by growing at its end.
  void forget_before(std::uint64_t serial);
  void forget(std::uint64_t serial);

  // Lines of at least this many bytes keep their rows.
  static constexpr std::size_t kLongLine = std::size_t{16} * 1024;
  static constexpr std::uint64_t kCheckpointRows = 64;

 private:
  struct LongLine {
    std::uint64_t serial = 0;
    std::vector<std::size_t> checkpoints;  // first byte of rows 0, 64, 128, ...
    std::uint64_t last_row = 0;            // the last row known to begin, and where it begins
    std::size_t last_row_start = 0;
    std::size_t scanned_size = 0;  // size of the line when the last row was found to end there
    bool complete = false;         // no row after last_row at scanned_size
    std::uint64_t last_use = 0;
  };

  LongLine& long_line(std::uint64_t serial, std::string_view line);
  // Scans on until row `row` is known to begin, or the end of the line is reached.
  void scan_to_row(LongLine& entry, std::string_view line, std::uint64_t row);
  void scan_to_byte(LongLine& entry, std::string_view line, std::size_t pos);
  void advance(LongLine& entry, std::string_view line);

  int columns_ = 80;
  std::vector<LongLine> long_lines_;  // a handful at most: the least recently used one goes
  std::uint64_t uses_ = 0;
  static constexpr std::size_t kKeptLongLines = 8;
};

}  // namespace brenvix
