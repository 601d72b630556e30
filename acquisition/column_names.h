#pragma once
// The column names and the selected column: what a label line, the first numeric row and the
// user's choice do to them. Pure functions over a small value type, so the window only copies the
// state in and out of its widgets; used on the GUI thread.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "acquisition/column_choices.h"

namespace brenvix {

// What the column combobox reads until a column is selected.
inline constexpr std::string_view kSelectColumnText = "Select column";

// The column state of the plot.
//
// A selected index may be below 0 ("Column 0" or "Column -3" named by a label line) or beyond
// every row; views must test `index >= 0 && row.size() > index` before they read a value.
struct ColumnState {
  std::vector<std::string> column_names;      // the names of the last label line with content
  ColumnChoices choices;                      // the column combobox's list of values
  std::string column_var{kSelectColumnText};  // the combobox's text
  std::optional<int> plot_column;             // the selected column counted from 0; none at start

  friend bool operator==(const ColumnState&, const ColumnState&) = default;
};

// True when the combobox text selects nothing: empty or "Select column".
bool is_unselected_text(std::string_view column_var);

// "Column 1" .. "Column <count>".
std::vector<std::string> default_column_names(std::size_t count);

// What a numeric row of `value_count` values does to the columns: when the choice list is empty it
// becomes the default names (kept as their count), and when nothing is selected yet Column 1 is selected.
// Once the list holds names, rows never change it. Returns true when the state changed.
bool apply_numeric_row(std::size_t value_count, ColumnState& state);

// What a label line does to the columns. `line` is stripped and begins with "#setlabel". With
// nothing after the keyword it changes nothing and returns false. Otherwise the names are taken
// (comma, else tab, else blank; pieces stripped, empty pieces dropped; failing that the whole text
// is one name), become `column_names` and the choice list, the selection is kept by name, else by
// position, else the first name is selected, and it returns true: the caller then resets the time
// plot's rate limit and requests a redraw.
bool apply_label_line(std::string_view line, ColumnState& state);

// apply_label_line on the names and the selection alone, in place: `names` takes the line's names
// (the storage of its strings reused) and the caller makes the choice list from them.
bool apply_label_names(std::string_view line, std::vector<std::string>& names, std::string& column_var,
                       std::optional<int>& plot_column);

// The column that a chosen combobox text names, among `choices`: for "Column <n>" (exact case,
// with the blank) the whole number <n> less 1, wherever the name stands in the list (<n> is the
// text up to the next blank; Unicode digits, underscores, a sign and white space around allowed;
// beyond the range of int it saturates, which selects a column no row has); otherwise the position
// of the text's first occurrence in `choices`; otherwise none, as for "Column " followed by no
// whole number. The result may be below 0. The caller handles empty and "Select column" first.
std::optional<int> column_index_for_name(std::string_view colname, const ColumnChoices& choices);

}  // namespace brenvix
