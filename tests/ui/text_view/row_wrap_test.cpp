// Cells, marks and the wrapping of lines into rows of the text view, and the row index that finds
// rows of long lines without scanning them whole.
#include "ui/text_view/row_wrap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/text_view/row_index.h"
#include "ui/text_view/text_cells.h"

namespace brenvix {
namespace {

// The rows of `line` at `columns`, wrapped from the start with row_end() alone.
std::vector<std::string> rows_of(const std::string& line, int columns) {
  // Goes on from the end of the last row, so each turn relies on row_end() returning an offset
  // past `start` while bytes remain; the one-column case below covers the narrowest width.
  std::vector<std::string> rows;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = row_end(line, start, columns);
    rows.push_back(line.substr(start, end - start));
    // Tested after the push, so an empty line still gives one empty row instead of none.
    if (end >= line.size()) return rows;
    start = end;
  }
}

// The table pairs neighbours on both sides of a boundary: U+FFFD is a glyph while U+FFFE is a
// mark, and both ends of the range FDD0 to FDEF are marks. Tab has a kind of its own because its
// width depends on the column where it starts.
TEST(TextCellsTest, KindsOfCharacters) {
  struct Case {
    char32_t c;
    CellKind kind;
  };
  const Case cases[] = {
      {U'a', CellKind::glyph},      {U' ', CellKind::glyph},         {U'\t', CellKind::tab},
      {U'\0', CellKind::mark},      {U'\r', CellKind::mark},         {U'\x1b', CellKind::mark},
      {U'\x7f', CellKind::mark},    {U'\u0085', CellKind::mark},     {U'\u2028', CellKind::mark},
      {U'\u2029', CellKind::mark},  {U'\uFDD0', CellKind::mark},     {U'\uFDEF', CellKind::mark},
      {U'\uFFFE', CellKind::mark},  {U'\U0010FFFF', CellKind::mark}, {U'\u00e9', CellKind::glyph},
      {U'\u00b0', CellKind::glyph}, {U'\u0301', CellKind::zero},     {U'\u4e2d', CellKind::wide},
      {U'\uFF21', CellKind::wide},  {U'\uFFFD', CellKind::glyph},    {U'\U00020000', CellKind::wide},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(cell_kind(c.c), c.kind) << "U+" << std::hex << static_cast<unsigned>(c.c);
  }
}

// A mark takes one cell per character of its label, so NUL needs three cells and 10FFFF six.
// Changing a label therefore also changes where rows break.
TEST(TextCellsTest, MarkLabels) {
  const std::pair<char32_t, std::string> cases[] = {
      {U'\0', "NUL"},    {U'\r', "CR"},     {U'\x1b', "ESC"},    {U'\x7f', "DEL"},          {U'\u0085', "85"},
      {U'\u2028', "LS"}, {U'\u2029', "PS"}, {U'\uFDD0', "FDD0"}, {U'\U0010FFFF', "10FFFF"},
  };
  for (const auto& [c, label] : cases) {
    EXPECT_EQ(mark_label(c), label);
    EXPECT_EQ(mark_cells(c), static_cast<int>(label.size())) << label;
  }
}

TEST(RowWrapTest, RowsOfLines) {
  struct Case {
    const char* name;
    std::string line;
    int columns;
    std::vector<std::string> rows;
  };
  // In the first tab case, "ab" fills columns 0 and 1, the tab runs to column 8, and "cd" fills 8
  // and 9 of the ten. At seven columns the stop at 8 lies outside the row, so the tab ends at the
  // edge and "x" starts a new row. Literals are split after some \x escapes because a following
  // "d" or "f" would be read as another hex digit.
  const Case cases[] = {
      {"empty line", "", 4, {""}},
      {"fits exactly", "abcd", 4, {"abcd"}},
      {"wraps", "abcdefghij", 4, {"abcd", "efgh", "ij"}},
      {"tab runs to the next stop", "ab\tcdefghij", 10, {"ab\tcd", "efghij"}},
      {"tab at the row end fills it", "abcdef\tx", 7, {"abcdef\t", "x"}},
      {"marks take two or three cells", std::string("ab\rc\0d", 6), 4, {"ab\r", std::string("c\0", 2), "d"}},
      {"wide character does not split",
       "abc\xe4\xb8\xad"
       "d",
       4,
       {"abc",
        "\xe4\xb8\xad"
        "d"}},
      {"combining mark stays with its letter",
       "abcde\xcc\x81"
       "f",
       5,
       {"abcde\xcc\x81", "f"}},
      {"one column still moves on", "\xe4\xb8\xad\xe4\xb8\xad", 1, {"\xe4\xb8\xad", "\xe4\xb8\xad"}},
      {"bad byte is one cell",
       "ab\xff"
       "cd",
       3,
       {"ab\xff", "cd"}},
  };
  for (const Case& c : cases) EXPECT_EQ(rows_of(c.line, c.columns), c.rows) << c.name;
}

TEST(RowWrapTest, CellsAndEstimatedRows) {
  EXPECT_EQ(columns_after("abc", 0), 3u);
  // The letter ends at column 1, the tab moves on to 8 and "b" ends at 9.
  EXPECT_EQ(columns_after("a\tb", 0), 9u);
  EXPECT_EQ(columns_after(std::string("\r\0", 2), 1), 1u + 2 + 3) << "CR takes two cells, NUL three";
  EXPECT_EQ(columns_after("\xe4\xb8\xad\xcc\x81", 0), 2u);
  EXPECT_EQ(estimated_rows(0, 80), 1u);
  EXPECT_EQ(estimated_rows(80, 80), 1u);
  EXPECT_EQ(estimated_rows(81, 80), 2u);
  // Four characters give five units, since the last one lies above U+FFFF and takes a surrogate
  // pair.
  EXPECT_EQ(utf16_units("a\xc3\xa9\xe4\xb8\xad\xf0\x9f\x98\x80"), 5u);
}

TEST(RowWrapTest, PlacedCharactersFollowTheRows) {
  const std::string line =
      "a\tb\xcc\x81"
      "c";
  std::vector<std::pair<int, int>> placed;  // column, cells
  // At 80 columns the whole line is one row, so the columns follow from the widths alone: the tab
  // at 1 takes seven cells up to 8, and the combining mark sits at 9 with no cells, the column
  // where "c" then starts.
  for_each_placed(line, 0, line.size(), 80,
                  [&](const PlacedChar& p) { placed.emplace_back(p.column, p.cells); });
  const std::vector<std::pair<int, int>> expected = {{0, 1}, {1, 7}, {8, 1}, {9, 0}, {9, 1}};
  EXPECT_EQ(placed, expected);
}

// A long line of mixed characters: the row index must give the rows that wrapping from the
// start gives, wherever it is asked first, and go on correctly when the line grows.
TEST(RowIndexTest, LongLinesAgreeWithWrappingFromTheStart) {
  std::string line;
  const std::string parts[] = {"12,345.6", "\t", "\xe4\xb8\xad", "e\xcc\x81", std::string("\0", 1), "xyz"};
  // Since 7 leaves 1 when divided by 6, the index runs through the parts in order. Whole parts are
  // added, so no character is cut.
  for (int i = 0; line.size() < 3 * RowIndex::kLongLine; ++i) line += parts[(i * 7) % 6];
  for (const int columns : {1, 7, 80}) {
    SCOPED_TRACE(columns);
    const std::vector<std::string> rows = rows_of(line, columns);
    std::vector<std::size_t> starts;
    std::size_t pos = 0;
    for (const auto& row : rows) {
      starts.push_back(pos);
      pos += row.size();
    }
    // A new index for each width makes the middle row its first question, before anything has been
    // scanned from the start.
    RowIndex index;
    index.set_columns(columns);
    const std::uint64_t middle = rows.size() / 2;
    std::vector<std::size_t> bounds;
    // Three rows are asked for and four offsets come back: the start of each row and the end of
    // the last, which is the start of the row after them.
    index.row_bounds(7, line, middle, 3, bounds);
    ASSERT_EQ(bounds.size(), 4u);
    EXPECT_EQ(bounds[0], starts[middle]);
    EXPECT_EQ(bounds[3], starts[middle + 3]);
    EXPECT_EQ(index.row_of(7, line, starts[middle + 1] + rows[middle + 1].size() / 2), middle + 1);
    EXPECT_EQ(index.row_count(7, line), rows.size());
    // Five rows are asked for but one is left, so the answer shrinks to its start and the line's
    // end. Asking from one row further on must also empty the reused vector.
    index.row_bounds(7, line, rows.size() - 1, 5, bounds);
    EXPECT_EQ(bounds, (std::vector<std::size_t>{starts.back(), line.size()}));
    index.row_bounds(7, line, rows.size(), 5, bounds);
    EXPECT_TRUE(bounds.empty());

    // Growing at its end: asked again, the index scans on.
    const std::string longer = line + line.substr(0, 5000);
    // The old last row may have had room left, so it can take characters from the addition; its
    // former end is not a row boundary to build on.
    const std::vector<std::string> longer_rows = rows_of(longer, columns);
    EXPECT_EQ(index.row_count(7, longer), longer_rows.size());
    EXPECT_EQ(index.row_of(7, longer, longer.size()), longer_rows.size() - 1);
    // A shorter text under the same serial is scanned afresh.
    const std::string shorter = longer.substr(0, longer.size() - 1);
    EXPECT_EQ(index.row_count(7, shorter), rows_of(shorter, columns).size());
  }
}

}  // namespace
}  // namespace brenvix
