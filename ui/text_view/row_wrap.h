#pragma once
// Wrapping one line of the text view into rows of a fixed number of cells: greedy, a character
// that does not fit starts the next row, combining marks stay with the character before them.
// Every function looks only at the bytes it is given, so a row in the middle of a 1 MB line costs
// what that row holds. Qt-free; pure and thread-safe.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "ui/text_view/text_cells.h"

namespace brenvix {

// One character of a line: its code point (U+FFFD for a byte that is not UTF-8), its bytes and
// its kind.
struct LineChar {
  char32_t code_point = 0;
  std::size_t length = 1;
  CellKind kind = CellKind::glyph;
};

// The character that starts at `line[pos]` (pos < line.size()).
LineChar char_at(std::string_view line, std::size_t pos);

// The first byte of the row after the one that begins at `from`, or line.size() when that row is
// the last. Rows are `columns` cells wide (at least 1); every row holds at least one character.
std::size_t row_end(std::string_view line, std::size_t from, int columns);

// The column reached after `text` is laid out on one row without end that starts at `column`:
// the cells a line takes before it is wrapped.
std::uint64_t columns_after(std::string_view text, std::uint64_t column);

// What appending valid UTF-8 `text` at `column` adds to a line, in one pass.
struct TextMeasure {
  std::uint64_t column = 0;  // as columns_after()
  std::uint64_t utf16 = 0;   // as utf16_units()
  bool ascii = true;         // no byte above 0x7F
};
TextMeasure measure_text(std::string_view text, std::uint64_t column);

// The length of the run of printable ASCII (U+0020..U+007E) at text[from], looked at eight
// bytes a step.
std::size_t printable_ascii_run(std::string_view text, std::size_t from);

// The rows of a line of `cells` cells at `columns` cells a row: exact unless the line holds tabs
// or wide characters that wrap; at least 1.
std::uint64_t estimated_rows(std::uint64_t cells, int columns);

// A character of a row with the cells it covers there.
struct PlacedChar {
  std::size_t pos = 0;
  LineChar ch;
  int column = 0;
  int cells = 0;
};

// Calls `visit(const PlacedChar&)` for each character of the row [from, to) of `line`, in order,
// placed as row_end() places them; a combining mark gets the column after the character before
// it and no cells.
template <class Visit>
void for_each_placed(std::string_view line, std::size_t from, std::size_t to, int columns, Visit&& visit) {
  int column = 0;
  for (std::size_t pos = from; pos < to;) {
    PlacedChar placed;
    placed.pos = pos;
    placed.ch = char_at(line, pos);
    placed.column = column;
    placed.cells = cell_advance(placed.ch.code_point, placed.ch.kind, column, columns);
    visit(static_cast<const PlacedChar&>(placed));
    column += placed.cells;
    pos += placed.ch.length;
  }
}

// The number of UTF-16 code units of valid UTF-8 `text`: the unit of positions in the text
// interface that screen readers use.
std::uint64_t utf16_units(std::string_view text);

}  // namespace brenvix
