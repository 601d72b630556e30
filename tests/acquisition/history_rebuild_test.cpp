/*
 * Rebuilds plot rows from short handwritten histories and checks the rows, the column state and
 * the reports against values worked out by hand. rebuild_plot_rows reads the entries in order,
 * changes the caller's ColumnState in place, hands the state to the callback after each label line
 * that has names, and returns the rows. The callback may be null. newest_rows then cuts the tail
 * of those rows for a view that shows fewer.
 */
#include "acquisition/history_rebuild.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "acquisition/line_grammar.h"

namespace brenvix {
namespace {

using Names = std::vector<std::string>;

// Copies the rows into plain vectors so they compare with ==; that works only while the expected
// values hold no NaN.
std::vector<std::vector<double>> values_of(const PlotRows& rows) {
  std::vector<std::vector<double>> out;
  for (const PlotRow& row : rows) out.emplace_back(row.begin(), row.end());
  return out;
}

// Where the rebuild and the live parser part ways, entry by entry.
TEST(HistoryRebuild, DiffersFromTheLiveParser) {
  struct Case {
    const char* name;
    std::string entry;
    bool live_row;                             // whether the live parser made a row of the line
    std::vector<std::vector<double>> rebuilt;  // the rows the rebuild makes of the entry
  };
  // In the last column {{}} means one row without values and {} means no row at all. "1 2,3" fails
  // both ways: the comma is chosen as delimiter, and the field "1 2" is no number.
  const Case cases[] = {
      {"time-stamp prefix cut", "[12:00:00.000] 1,2,3\n", false, {{1, 2, 3}}},
      {"any bracketed prefix cut", "[ok] 4,5\n", false, {{4, 5}}},
      {"empty field dropped", "1,,2\n", false, {{1, 2}}},
      {"empty end fields dropped", ",1,2,\n", false, {{1, 2}}},
      {"two blanks", "1  2\n", false, {{1, 2}}},
      {"commas only give a row without values", ",,,\n", false, {{}}},
      {"prefix and commas only", "[12:00:00.000] ,,\n", false, {{}}},
      {"plain row", "1.5 2.5\n", true, {{1.5, 2.5}}},
      {"prefix only", "[12:00:00.000] \n", false, {}},
      {"text after a prefix", "[12:00:00.000] temp: 23.5\n", false, {}},
      {"bad field", "1 2,3\n", false, {}},
  };
  std::vector<double> values;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The entry is parsed whole, prefix included and empty fields kept, to show what the live side
    // makes of the same text.
    EXPECT_EQ(parse_line(c.entry, EmptyFields::keep, values).kind == LineKind::numeric, c.live_row);
    ColumnState columns;
    const PlotRows rows = rebuild_plot_rows(std::vector<std::string>{c.entry}, columns, nullptr);
    EXPECT_EQ(values_of(rows), c.rebuilt);
    EXPECT_EQ(columns, ColumnState{});  // rows give no default names in a rebuild
  }
}

TEST(HistoryRebuild, ReplayedLabelLinesMoveTheSelection) {
  const std::vector<std::string> history = {
      "#setlabel x,y\n", "1,2\n", "[12:00:00.000] #setlabel a,b,c\n", "1,2,3\n", "[12:00:00.100] 4,5,6\n",
  };
  // The user has just chosen c.
  ColumnState columns;
  columns.column_names = {"a", "b", "c"};
  columns.choices = columns.column_names;
  columns.column_var = "c";
  columns.plot_column = 2;
  std::vector<ColumnState> replayed;
  const PlotRows rows =
      rebuild_plot_rows(history, columns, [&](const ColumnState& state) { replayed.push_back(state); });

  // x,y: c is not among them and 2 is not below 2, so x; a,b,c: x is not among them, 0 is below 3.
  ASSERT_EQ(replayed.size(), 2u);
  EXPECT_EQ(replayed[0].choices, (Names{"x", "y"}));
  EXPECT_EQ(replayed[0].column_var, "x");
  EXPECT_EQ(replayed[0].plot_column, 0);
  EXPECT_EQ(columns.column_names, (Names{"a", "b", "c"}));
  EXPECT_EQ(columns.choices, (Names{"a", "b", "c"}));
  // The choice of c does not come back with its name: x,y had already moved the selection to
  // position 0, and a,b,c keeps that position, which is now a.
  EXPECT_EQ(columns.column_var, "a");
  EXPECT_EQ(columns.plot_column, 0);
  // The last report equals the state left to the caller, as no label line follows it.
  EXPECT_EQ(replayed[1], columns);
  EXPECT_EQ(values_of(rows), (std::vector<std::vector<double>>{{1, 2}, {1, 2, 3}, {4, 5, 6}}));
}

TEST(HistoryRebuild, LabelLineWithoutNamesIsNotReported) {
  ColumnState columns;
  columns.choices = {"Column 1", "Column 2"};
  columns.column_var = "Column 2";
  columns.plot_column = 1;
  const ColumnState before = columns;
  int reported = 0;
  // The second entry is a bare keyword once its prefix is cut, so it has no names either; the 7
  // still makes its row.
  const PlotRows rows = rebuild_plot_rows(std::vector<std::string>{"#setlabel \n", "[1] #setlabel\n", "7\n"},
                                          columns, [&](const ColumnState&) { ++reported; });
  EXPECT_EQ(reported, 0);
  EXPECT_EQ(columns, before);
  EXPECT_EQ(rows.size(), 1u);
}

TEST(HistoryRebuild, FailedRedrawOfALabelLineDoesNotStopTheRebuild) {
  ColumnState columns;
  int calls = 0;
  const PlotRows rows =
      rebuild_plot_rows(std::vector<std::string>{"#setlabel a\n", "1\n", "#setlabel b,c\n", "2\n"}, columns,
                        [&](const ColumnState&) {
                          ++calls;
                          // Thrown on every report, so the test covers both a failure with entries
                          // still to come and one after an earlier failure.
                          throw std::runtime_error("redraw failed");
                        });
  EXPECT_EQ(calls, 2);
  // The names of the second label line are in place although its report threw, so the state does
  // not depend on the callback succeeding.
  EXPECT_EQ(columns.choices, (Names{"b", "c"}));
  EXPECT_EQ(values_of(rows), (std::vector<std::vector<double>>{{1}, {2}}));
}

TEST(HistoryRebuild, EmptyHistoryGivesNoRows) {
  ColumnState columns;
  EXPECT_TRUE(rebuild_plot_rows(std::vector<std::string>{}, columns, nullptr).empty());
}

// Plot Samples 200 and Max Lines 1000 after 1000 numeric lines: 200 rows for the time plot,
// 1000 for the analysis views.
TEST(HistoryRebuild, NewestRows) {
  std::vector<std::string> history;
  // Each row's value is its own index, so the values at the ends show which rows were taken.
  for (int i = 0; i < 1000; ++i) history.push_back(std::to_string(i) + "\n");
  ColumnState columns;
  const PlotRows rows = rebuild_plot_rows(history, columns, nullptr);
  ASSERT_EQ(rows.size(), 1000u);

  const auto plot = newest_rows(rows, 200);
  ASSERT_EQ(plot.size(), 200u);
  // 1000 rows less the newest 200 leaves 800 as the oldest one kept; the order stays oldest first.
  EXPECT_EQ(plot.front()[0], 800.0);
  EXPECT_EQ(plot.back()[0], 999.0);
  EXPECT_EQ(newest_rows(rows, 1000).size(), 1000u);
  // A count above the number of rows gives them all, while zero or a negative count gives none.
  EXPECT_EQ(newest_rows(rows, 5000).size(), 1000u);
  EXPECT_TRUE(newest_rows(rows, 0).empty());
  EXPECT_TRUE(newest_rows(rows, -3).empty());
  EXPECT_TRUE(newest_rows(PlotRows{}, 10).empty());
}

}  // namespace
}  // namespace brenvix
