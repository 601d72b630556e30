/*
 * Turns text into cells, rows and UTF-16 units. Wrapping and measuring both take runs of printable
 * ASCII as one cell a byte and decode the rest through char_at(), so they agree on how faulty
 * bytes and marks are read. The functions keep no state; callers pass in the column or byte to go
 * on from.
 */
#include "ui/text_view/row_wrap.h"

#include <algorithm>
#include <cstring>

#include "text/utf8_decode.h"

namespace brenvix {
namespace {

// Bytes from 0x80 up fail whether char is signed or not: as negative values in the first test, as
// large ones in the second.
bool printable_ascii(char c) {
  return c >= 0x20 && c < 0x7F;
}

}  // namespace

// `pos` must lie inside the line. A faulty sequence reads as one U+FFFD but keeps its own length,
// so callers step over all of it.
LineChar char_at(std::string_view line, std::size_t pos) {
  const char c = line[pos];
  if (printable_ascii(c)) return {static_cast<char32_t>(c), 1, CellKind::glyph};
  const Utf8Step step = decode_utf8_step(line, pos);
  const char32_t code_point = step.fault == Utf8Fault::none ? step.code_point : 0xFFFD;
  return {code_point, step.length, cell_kind(code_point)};
}

std::size_t row_end(std::string_view line, std::size_t from, int columns) {
  columns = std::max(columns, 1);
  const std::size_t size = line.size();
  std::size_t pos = from;
  int column = 0;
  while (pos < size && column < columns) {
    // Received text is mostly printable ASCII: one cell a byte, checked without decoding.
    if (printable_ascii(line[pos])) {
      const std::size_t limit = std::min(size, pos + static_cast<std::size_t>(columns - column));
      const std::size_t run_start = pos;
      while (pos < limit && printable_ascii(line[pos])) ++pos;
      column += static_cast<int>(pos - run_start);
      continue;
    }
    const LineChar ch = char_at(line, pos);
    const int cells = cell_advance(ch.code_point, ch.kind, column, columns);
    // A two-cell character at column 79 of 80 moves to the next row. At column 0 it is taken even
    // if too wide; otherwise the row would be empty and callers that loop over rows would not
    // advance.
    if (column > 0 && column + cells > columns) return pos;
    column += cells;
    pos += ch.length;
  }
  // Combining marks that follow the row's last character belong to it.
  while (pos < size && !printable_ascii(line[pos])) {
    const LineChar ch = char_at(line, pos);
    if (ch.kind != CellKind::zero) break;
    pos += ch.length;
  }
  return pos;
}

std::size_t printable_ascii_run(std::string_view text, std::size_t from) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
  constexpr std::uint64_t kHigh = 0x8080808080808080ULL;
  std::size_t pos = from;
  while (pos + 8 <= text.size()) {
    std::uint64_t word;
    std::memcpy(&word, text.data() + pos, sizeof word);
    // A byte below 0x20 or above 0x7E sets its high bit in one of the two tests.
    const std::uint64_t below = (word - kOnes * 0x20) & ~word & kHigh;
    // Adding 1 lifts 0x7F to 0x80, and `| word` catches bytes that are high already. A carry or
    // borrow can mark a neighbour as well, but it starts at a byte that fails anyway; the byte
    // loop then finds the exact end.
    const std::uint64_t above = ((word + kOnes * (0x7F - 0x7E)) | word) & kHigh;
    if ((below | above) != 0) break;
    pos += 8;
  }
  while (pos < text.size() && printable_ascii(text[pos])) ++pos;
  return pos - from;
}

TextMeasure measure_text(std::string_view text, std::uint64_t column) {
  TextMeasure measure{column, 0, true};
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t run = printable_ascii_run(text, pos);
    measure.column += run;
    measure.utf16 += run;
    pos += run;
    if (pos >= text.size()) break;
    const LineChar ch = char_at(text, pos);
    if (ch.kind == CellKind::tab) {
      // A tab already on a stop moves a whole stop on: with stops every 8 cells, 3 goes to 8 and 8
      // to 16.
      measure.column = (measure.column / kTabStop + 1) * kTabStop;
    } else {
      measure.column += static_cast<std::uint64_t>(cell_advance(ch.code_point, ch.kind, 0, 0));
    }
    measure.utf16 += ch.code_point > 0xFFFF ? 2 : 1;
    // Control characters count as ASCII too, since they are also one byte and one unit.
    measure.ascii = measure.ascii && ch.code_point < 0x80;
    pos += ch.length;
  }
  return measure;
}

std::uint64_t columns_after(std::string_view text, std::uint64_t column) {
  return measure_text(text, column).column;
}

std::uint64_t estimated_rows(std::uint64_t cells, int columns) {
  const auto per_row = static_cast<std::uint64_t>(std::max(columns, 1));
  // Rounds up, with one row for an empty line: 160 cells at 80 columns give 2 rows, 161 give 3.
  // Rows cut short by a wide character are not foreseen.
  return std::max<std::uint64_t>(1, (cells + per_row - 1) / per_row);
}

std::uint64_t utf16_units(std::string_view text) {
  std::uint64_t units = 0;
  std::size_t pos = 0;
  for (; pos + 8 <= text.size(); pos += 8) {
    std::uint64_t word;
    std::memcpy(&word, text.data() + pos, sizeof word);
    if ((word & 0x8080808080808080ULL) != 0) break;
    units += 8;
  }
  for (const char c : text.substr(pos)) {
    const auto byte = static_cast<unsigned char>(c);
    // Every sequence adds one unit at its lead byte; four-byte ones need a surrogate pair.
    units += (byte & 0xC0) != 0x80 ? 1 : 0;
    // F0 9F 98 80 adds 1 + 1 at its first byte and nothing after it, which makes 2 units.
    units += byte >= 0xF0 ? 1 : 0;
  }
  return units;
}

}  // namespace brenvix
