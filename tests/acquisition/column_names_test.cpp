/*
 * Drives the two ways a line of input changes the column state, a label line that names the
 * columns and a numeric row that brings default names, and then the lookup from a chosen name to a
 * plot index. The state carries names, choices, selection text and plot index together, so the
 * tests check that these stay in step. A label line with names replaces the choices, whereas a
 * numeric row fills them while the list is still empty.
 */
#include "acquisition/column_names.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace brenvix {
namespace {

using Names = std::vector<std::string>;

// Builds a state whose choices equal its label names. The copy into column_names has to come
// before the move, which may leave the parameter empty.
ColumnState selected(Names names, std::string column_var, std::optional<int> plot_column) {
  ColumnState state;
  state.column_names = names;
  state.choices = std::move(names);
  state.column_var = std::move(column_var);
  state.plot_column = plot_column;
  return state;
}

struct LabelCase {
  const char* name;
  ColumnState before;
  std::string line;
  Names names;
  std::string column_var;
  int plot_column;
};

TEST(ColumnNames, LabelLineNamesTheColumnsAndKeepsTheSelection) {
  const ColumnState fresh;
  ColumnState defaults;
  defaults.choices = {"Column 1", "Column 2", "Column 3"};
  defaults.column_var = "Column 2";
  defaults.plot_column = 1;
  // Commas and tabs each cut before blanks do, and a cut that leaves no name is passed over: ", ,"
  // has only white space around its commas, so the blank gives two names. The selection then
  // follows its name if the new line still has it, else its old index, else the first name. With b
  // at index 1, the line c,b,a keeps it at 1 and b,a moves it to 0; index 2 with only x,y falls
  // back to x.
  const LabelCase cases[] = {
      {"blanks around comma names", fresh, "#setlabel temp, hum ,press", {"temp", "hum", "press"}, "temp", 0},
      {"empty pieces dropped", fresh, "#setlabel a b  c", {"a", "b", "c"}, "a", 0},
      {"comma preferred to blank", fresh, "#setlabel a,b c", {"a", "b c"}, "a", 0},
      {"no blank after the keyword", fresh, "#setlabelX,Y", {"X", "Y"}, "X", 0},
      {"tab preferred to blank", fresh, "#setlabel a\tb c", {"a", "b c"}, "a", 0},
      {"one name", fresh, "#setlabel Temperature", {"Temperature"}, "Temperature", 0},
      {"commas only are one name", fresh, "#setlabel ,,,", {",,,"}, ",,,", 0},
      {"no comma name, so the blank cuts", fresh, "#setlabel , ,", {",", ","}, ",", 0},
      {"Unicode white space stripped", fresh, "#setlabel a,\xe3\x80\x80 b", {"a", "b"}, "a", 0},
      {"kept by position", defaults, "#setlabel a,b,c", {"a", "b", "c"}, "b", 1},
      {"kept by name", selected({"a", "b", "c"}, "b", 1), "#setlabel c,b,a", {"c", "b", "a"}, "b", 1},
      {"position beyond the names", selected({"a", "b", "c"}, "c", 2), "#setlabel x,y", {"x", "y"}, "x", 0},
      {"nothing selected", fresh, "#setlabel a,b", {"a", "b"}, "a", 0},
      {"first of repeated names", selected({"a", "b"}, "b", 1), "#setlabel b,x,b", {"b", "x", "b"}, "b", 0},
      {"a name is preferred to the position",
       selected({"a", "b"}, "b", 1),
       "#setlabel b,a",
       {"b", "a"},
       "b",
       0},
      {"one name replaces the selection", selected({"a", "b"}, "b", 1), "#setlabel b", {"b"}, "b", 0},
      // A negative index names no position: the first name is selected.
      {"index below 0", selected({"Column 0"}, "Column 0", -1), "#setlabel a,b", {"a", "b"}, "a", 0},
  };
  for (const LabelCase& c : cases) {
    SCOPED_TRACE(c.name);
    ColumnState state = c.before;
    EXPECT_TRUE(apply_label_line(c.line, state));
    EXPECT_EQ(state.column_names, c.names);
    EXPECT_EQ(state.choices, c.names);
    EXPECT_EQ(state.column_var, c.column_var);
    EXPECT_EQ(state.plot_column, c.plot_column);
  }
}

TEST(ColumnNames, LabelLineWithoutNamesChangesNothing) {
  // The last line ends in a no-break space (C2 A0), which counts as white space like the tab
  // before it, so nothing remains to name a column.
  for (const char* line : {"#setlabel", "#setlabel   ", "#setlabel\t\xc2\xa0"}) {
    ColumnState state = selected({"a", "b"}, "b", 1);
    const ColumnState before = state;
    EXPECT_FALSE(apply_label_line(line, state)) << line;
    EXPECT_EQ(state, before) << line;
  }
}

TEST(ColumnNames, FirstNumericRowGivesDefaultNames) {
  ColumnState state;
  EXPECT_TRUE(apply_numeric_row(3, state));
  EXPECT_EQ(state.choices, (Names{"Column 1", "Column 2", "Column 3"}));
  EXPECT_TRUE(state.column_names.empty());  // only label lines name columns
  EXPECT_EQ(state.column_var, "Column 1");
  EXPECT_EQ(state.plot_column, 0);

  // A longer row later adds no entry.
  const ColumnState after_first = state;
  EXPECT_FALSE(apply_numeric_row(5, state));
  EXPECT_EQ(state, after_first);
}

TEST(ColumnNames, DefaultNamesLeaveATypedSelectionAlone) {
  ColumnState typed;
  typed.column_var = "mine";
  EXPECT_TRUE(apply_numeric_row(2, typed));
  EXPECT_EQ(typed.choices, (Names{"Column 1", "Column 2"}));
  EXPECT_EQ(typed.column_var, "mine");
  EXPECT_EQ(typed.plot_column, std::nullopt);

  // Empty text counts as unselected, so the default names may take over the selection, unlike the
  // typed text above.
  ColumnState cleared;
  cleared.column_var = "";
  EXPECT_TRUE(apply_numeric_row(1, cleared));
  EXPECT_EQ(cleared.column_var, "Column 1");
  EXPECT_EQ(cleared.plot_column, 0);

  ColumnState named = selected({"a"}, "", std::nullopt);
  EXPECT_FALSE(apply_numeric_row(4, named));  // the list holds names: rows never change it
  EXPECT_EQ(named.column_var, "");
}

TEST(ColumnNames, DefaultNames) {
  EXPECT_EQ(default_column_names(0), Names{});
  EXPECT_EQ(default_column_names(12).back(), "Column 12");
}

TEST(ColumnNames, UnselectedText) {
  EXPECT_TRUE(is_unselected_text(""));
  EXPECT_TRUE(is_unselected_text("Select column"));
  EXPECT_FALSE(is_unselected_text("select column"));
  EXPECT_FALSE(is_unselected_text("Column 1"));
}

TEST(ColumnNames, ChosenNameToIndex) {
  constexpr int kMax = std::numeric_limits<int>::max();
  constexpr int kMin = std::numeric_limits<int>::min();
  const Names choices = {"a", "Column 7", "a", "Column A", "b", "Column 2"};
  // After "Column " the piece up to the next blank is read as a number and 1 is taken off, so
  // Column 3 gives 2 whatever the list holds; Column A stands in the list and still gives nothing.
  // Other names give their first position. Results stay within int: 3000000000 is held to kMax and
  // gives kMax - 1, while the low end stops at kMin, where taking off 1 would overflow. The split
  // literals stop a hex escape from swallowing the digit after it.
  const std::pair<std::string, std::optional<int>> cases[] = {
      {"Column 3", 2},
      {"Column 7", 6},  // its number, not its position in the list
      {"Column 2", 1},
      {"a", 0},  // first occurrence
      {"b", 4},
      {"Column A", std::nullopt},
      {"Column ", std::nullopt},
      {"Column  5", std::nullopt},  // nothing between the two blanks
      {"Column 5 extra", 4},
      {"Column 5\t", 4},
      {"Column \xe3\x80\x80"
       "5",
       4},
      {"Column 1_0", 9},
      {"Column 1__0", std::nullopt},
      {"Column \xd9\xa3", 2},
      {"Column +4", 3},
      {"Column 0", -1},
      {"Column -2", -3},
      {"Column 2.0", std::nullopt},
      {"Column \x1c"
       "3",
       std::nullopt},
      {"Column 3000000000", kMax - 1},
      {"Column 99999999999999999999", kMax - 1},
      {"Column -99999999999999999999", kMin},
      {"Column -9223372036854775808", kMin},
      {"column 3", std::nullopt},
      {"Column\t3", std::nullopt},
      {"zzz", std::nullopt},
  };
  for (const auto& [name, index] : cases) EXPECT_EQ(column_index_for_name(name, choices), index) << name;
}

}  // namespace
}  // namespace brenvix
