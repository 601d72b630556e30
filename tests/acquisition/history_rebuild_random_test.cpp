// The parallel rebuild against the plain one: for random histories, the rows, the names, the
// selection and the replayed states equal those of parsing the entries one by one, oldest first,
// however many threads share the work.
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "acquisition/history_rebuild.h"
#include "acquisition/line_grammar.h"
#include "tests/nan_compare.h"
#include "text/time_stamp_prefix.h"

namespace brenvix {
namespace {

// The rebuild written as one loop over the entries.
PlotRows plain_rebuild(const std::vector<std::string>& history, ColumnState& columns,
                       std::vector<ColumnState>& replayed) {
  PlotRows rows;
  // One buffer serves the whole loop: parse_line refills it for each entry and make_plot_row
  // copies the values out, so a later entry cannot alter a row already made.
  std::vector<double> values;
  for (const std::string& entry : history) {
    // The prefix goes first, because "[ok] 1,2" parsed as it stands is no numeric line, while
    // "1,2" is.
    const ParsedLine parsed = parse_line(cut_time_stamp_prefix(entry), EmptyFields::drop, values);
    if (parsed.kind == LineKind::numeric) {
      rows.push_back(make_plot_row(values));
    } else if (parsed.kind == LineKind::label && apply_label_line(parsed.text, columns)) {
      // Reached only if the label line gave names; columns is already changed by then, so the copy
      // holds the state after this line.
      replayed.push_back(columns);
    }
  }
  return rows;
}

// Draws entries and start states from one seeded engine, mixing forms the grammar reads, drops and
// refuses. What a seed gives depends on the order of the draws, so adding or moving one changes
// what follows it.
class HistoryMaker {
 public:
  explicit HistoryMaker(unsigned seed) : random_(seed) {}

  std::vector<std::string> history(int entries) {
    std::vector<std::string> lines;
    for (int i = 0; i < entries; ++i) lines.push_back(prefix() + line() + ending());
    return lines;
  }

  // A state as the user may leave it before the rebuild.
  ColumnState columns() {
    ColumnState state;
    // pick(4) gives 0 to 3, and both 2 and 3 fall to the default, so about half the states carry
    // column names.
    switch (pick(4)) {
      case 0:
        break;
      case 1:
        state.choices = ColumnChoices::numbered(1 + pick(6));
        // Drawn independently of the choices, so the selected name may be missing from them: one
        // choice beside "Column 8" can occur.
        state.column_var = "Column " + std::to_string(1 + pick(8));
        state.plot_column = static_cast<int>(pick(8));
        break;
      default:
        // The name "a" stands twice, so that a search by name has to settle on one of two
        // positions.
        state.column_names = {"a", "b", "c", "a"};
        state.choices = state.column_names;
        state.column_var = pick_of({"a", "b", "c", "x", "Column 2"});
        // The cast comes before the subtraction, so a drawn 0 gives -1 instead of a wrapped
        // unsigned value. The range is -1 to 4, and both ends lie outside the four names.
        state.plot_column = static_cast<int>(pick(6)) - 1;
    }
    return state;
  }

 private:
  // Both bounds are inclusive, hence n - 1. n must be at least 1, as 0 would wrap to the largest
  // size_t.
  std::size_t pick(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random_); }
  std::string pick_of(std::initializer_list<const char*> texts) {
    return *(texts.begin() + pick(texts.size()));
  }

  // Three of the six draws give no prefix; "[x]" has no blank after the bracket, unlike the other
  // two.
  std::string prefix() {
    switch (pick(6)) {
      case 0:
        return "[12:00:00.000] ";
      case 1:
        return "[ok] ";
      case 2:
        return "[x]";
      default:
        return "";
    }
  }

  std::string ending() { return pick_of({"\n", "\r\n", "", " \n"}); }

  // "1_0" reads as a number, "x" and "0x1" spoil the whole row, and "" is the empty field that the
  // rebuild drops.
  std::string field() { return pick_of({"1", "-2.5", "3e2", "nan", "inf", "1_0", "", " 4 ", "x", "0x1"}); }

  std::string row() {
    const char delimiter = ",\t "[pick(3)];
    std::string text = field();
    // Adds 0 to 6 fields to the first, so a row has 1 to 7. With a blank as delimiter, " 4 "
    // brings in further empty fields.
    for (std::size_t n = pick(7); n > 0; --n) text += delimiter + field();
    return text;
  }

  std::string label() {
    std::string text = pick_of({"#setlabel", "#setlabel ", "#setlabel\t", "#SETLABEL "});
    // The pieces are joined without separators, so "a" and "b" make the single name "ab", and no
    // pieces at all leave a label line without names.
    for (std::size_t n = pick(5); n > 0; --n)
      text += pick_of({"a", "b", "c", "Column 2", "t h", ",", " ", "\t"});
    return text;
  }

  std::string line() {
    // Out of ten draws two give a label line, one a fixed text and seven a row.
    switch (pick(10)) {
      case 0:
      case 1:
        return label();
      case 2:
        return pick_of({"", "temp: 23.5", "OK", ",,,"});
      default:
        return row();
    }
  }

  std::mt19937 random_;
};

std::vector<std::vector<double>> values_of(const PlotRows& rows) {
  std::vector<std::vector<double>> out;
  for (const PlotRow& row : rows) out.emplace_back(row.begin(), row.end());
  return out;
}

// The size check returns from this helper alone and keeps the index in range for both. Values go
// through same_values because drawn rows can hold NaN, which is unequal to itself under ==.
void expect_same_rows(const PlotRows& got, const PlotRows& want) {
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < got.size(); ++i)
    EXPECT_TRUE(test::same_values(got[i].values(), want[i].values())) << "row " << i;
}

TEST(HistoryRebuildRandom, EqualsTheEntryByEntryRebuild) {
  for (unsigned seed = 1; seed <= 60; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    HistoryMaker maker(seed);
    // Gives 1 to 294 entries for these seeds: seed 1 makes 7, seed 42 makes 294, and seed 43 makes
    // 301 % 300 = 1, so some runs have more workers than entries.
    const std::vector<std::string> history = maker.history(static_cast<int>(seed * 7 % 300));
    const ColumnState start = maker.columns();
    ColumnState want_columns = start;
    std::vector<ColumnState> want_replayed;
    const PlotRows want = plain_rebuild(history, want_columns, want_replayed);
    for (const unsigned workers : {1u, 2u, 3u, 7u, 64u, kAutomaticWorkers}) {
      SCOPED_TRACE("workers " + std::to_string(workers));
      // The rebuild changes the state in place, so each worker count needs its own copy of the
      // start.
      ColumnState columns = start;
      std::vector<ColumnState> replayed;
      const PlotRows rows = rebuild_plot_rows(
          history, columns, [&](const ColumnState& state) { replayed.push_back(state); }, workers);
      expect_same_rows(rows, want);
      EXPECT_EQ(columns, want_columns);
      EXPECT_EQ(replayed, want_replayed);
    }
  }
}

// The history as the window keeps it: a ring that has dropped its oldest entries.
TEST(HistoryRebuildRandom, ReadsAFullRingOldestFirst) {
  HistoryMaker maker(99);
  const std::vector<std::string> lines = maker.history(1000);
  BoundedRing<std::string> ring(317);
  for (const std::string& line : lines) ring.push_back(line);
  // After 1000 pushes a ring of 317 holds entries 683 to 999, the same as the last 317 lines.
  const std::vector<std::string> kept(lines.end() - 317, lines.end());
  ColumnState want_columns;
  std::vector<ColumnState> want_replayed;
  const PlotRows want = plain_rebuild(kept, want_columns, want_replayed);
  for (const unsigned workers : {1u, 5u}) {
    ColumnState columns;
    const PlotRows rows = rebuild_plot_rows(ring, columns, nullptr, workers);
    expect_same_rows(rows, want);
    EXPECT_EQ(columns, want_columns);
  }
}

// A label line repeated many times in a row is replayed like any other: the repeats that change
// nothing are reported all the same.
TEST(HistoryRebuildRandom, RepeatedLabelLines) {
  std::vector<std::string> history;
  for (int i = 0; i < 50; ++i) history.push_back("#setlabel a,b,a\n");
  history.push_back("1,2,3\n");
  // With the prefix cut these hold the keyword and no names, so they must neither change the state
  // nor be reported.
  for (int i = 0; i < 50; ++i) history.push_back("[12:00:00.000] #setlabel   \n");
  ColumnState start;
  start.choices = ColumnChoices::numbered(3);
  // "Column 3" is not in a,b,a, so the first label line has only position 2 to go by; from the
  // second line on, "a" is found by name.
  start.column_var = "Column 3";
  start.plot_column = 2;
  ColumnState want_columns = start;
  std::vector<ColumnState> want_replayed;
  const PlotRows want = plain_rebuild(history, want_columns, want_replayed);
  ColumnState columns = start;
  int reported = 0;
  const PlotRows rows = rebuild_plot_rows(
      history, columns, [&](const ColumnState&) { ++reported; }, 4);
  EXPECT_EQ(values_of(rows), values_of(want));
  EXPECT_EQ(columns, want_columns);
  // The first fifty label lines count, repeats included; the fifty without names do not.
  EXPECT_EQ(reported, 50);
  // Kept by position first ("a" at 2), then by name: the first "a".
  EXPECT_EQ(want_replayed[0].plot_column, 2);
  EXPECT_EQ(columns.column_var, "a");
  EXPECT_EQ(columns.plot_column, 0);
}

}  // namespace
}  // namespace brenvix
