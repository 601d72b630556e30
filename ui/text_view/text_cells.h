#pragma once
// How the text view places characters on its grid of fixed-width cells, the way a terminal does:
// most characters take one cell, East Asian wide ones two, combining marks none, a tab runs to
// the next multiple of eight. Control characters and the characters that text layout engines
// take as line or paragraph breaks are drawn as small boxed labels instead, as wide as their
// label needs (two or three cells), so that they neither vanish nor break the line. Qt-free; every function
// is pure and thread-safe.
#include <cstddef>
#include <string>
#include <string_view>

namespace brenvix {

enum class CellKind : unsigned char {
  glyph,  // one cell
  wide,   // two cells
  zero,   // no cell of its own: drawn over the character before it
  tab,    // up to the next tab stop, at most to the end of the row
  mark,   // a boxed label in place of the character, mark_cells() wide
};

inline constexpr int kTabStop = 8;

// The kind of `c`. Marks: C0 controls other than tab and line feed, DEL, C1 controls, U+2028,
// U+2029 and the noncharacters (U+FDD0..U+FDEF and the last two code points of every plane).
CellKind cell_kind(char32_t c);

// Cells taken by `c` of kind `kind` when it starts at `column` of a row `columns` cells wide.
int cell_advance(char32_t c, CellKind kind, int column, int columns);

// The label of a mark: the control's abbreviation ("NUL", "CR", "ESC", "DEL"), "LS" and "PS"
// for the separators, otherwise the code point in hex ("85", "FDD0", "10FFFF").
std::string mark_label(char32_t c);

// Cells of the mark of `c`: one a letter of its label, at least two.
int mark_cells(char32_t c);

}  // namespace brenvix
