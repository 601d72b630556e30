// The window of one column that the analysis views take from the received rows.
#include "analysis/column_window.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "acquisition/plot_row.h"

namespace brenvix {
namespace {

PlotRowRing ring_of(const std::vector<std::vector<double>>& rows, std::size_t bound = 1000) {
  PlotRowRing ring(bound);
  for (const auto& row : rows) ring.push_back(make_plot_row(row));
  return ring;
}

TEST(ColumnWindow, NewestValuesOfTheRowsThatHoldTheColumn) {
  // Rows 2 and 4 are too short for column 1: they are skipped, and the window reaches further back.
  const std::vector<std::vector<double>> rows = {
      {0, 10}, {1, 11, 21}, {2}, {3, 13}, {}, {5, 15}, {6, 16},
  };
  struct Case {
    std::string name;
    long long column;
    std::size_t count;
    std::vector<double> expected;
  };
  const Case cases[] = {
      {"newest three of column 1", 1, 3, {13, 15, 16}},
      {"all of column 1", 1, 100, {10, 11, 13, 15, 16}},
      {"exactly as many as there are", 1, 5, {10, 11, 13, 15, 16}},
      {"column 0 skips the empty row", 0, 4, {2, 3, 5, 6}},
      {"a column only one row holds", 2, 10, {21}},
      {"a column no row holds", 3, 10, {}},
      {"no values wanted", 1, 0, {}},
      // A "Column 0" name maps to index -1: nothing is read.
      {"negative column", -1, 10, {}},
  };
  const PlotRowRing ring = ring_of(rows);
  for (const auto& c : cases) {
    EXPECT_EQ(column_window(ring, c.column, c.count), c.expected) << c.name;
    EXPECT_EQ(column_window(rows, c.column, c.count), c.expected) << c.name << " (vector of rows)";
  }
}

// Once the ring has dropped its oldest rows, the window follows its current order.
TEST(ColumnWindow, FollowsTheRingAfterItWraps) {
  std::vector<std::vector<double>> rows;
  for (int i = 0; i < 25; ++i) rows.push_back({static_cast<double>(i)});
  const PlotRowRing ring = ring_of(rows, 10);
  EXPECT_EQ(column_window(ring, 0, 4), (std::vector<double>{21, 22, 23, 24}));
  EXPECT_EQ(column_window(ring, 0, 50), (std::vector<double>{15, 16, 17, 18, 19, 20, 21, 22, 23, 24}));
}

TEST(ColumnWindow, NullRowsAreSkipped) {
  PlotRows rows = {brenvix::make_plot_row(std::vector<double>{1.0}), nullptr,
                   brenvix::make_plot_row(std::vector<double>{3.0})};
  EXPECT_EQ(column_window(rows, 0, 5), (std::vector<double>{1.0, 3.0}));
}

// A row handle that counts how often its values are looked at.
struct CountingRow {
  const std::vector<double>* values;
  int* reads;
  const std::vector<double>* get() const { return values; }
  explicit operator bool() const { return values != nullptr; }
  const std::vector<double>& operator*() const {
    ++*reads;
    return *values;
  }
};

// The walk starts at the newest row and stops at `count` values: a short window of a long
// history looks at a handful of rows, not at all of them.
TEST(ColumnWindow, LooksOnlyAtTheNewestRows) {
  const std::vector<double> full = {1.0, 2.0};
  const std::vector<double> short_row = {1.0};
  int reads = 0;
  std::vector<CountingRow> rows;
  for (int i = 0; i < 10000; ++i) rows.push_back({i % 3 == 0 ? &short_row : &full, &reads});
  const auto window = column_window(rows, 1, 200);
  EXPECT_EQ(window.size(), 200u);
  EXPECT_LE(reads, 301);  // 200 long rows and the short ones between them
}

TEST(ViewWindowLength, PlotSampleSizeWithTheViewsMinimum) {
  struct Case {
    long long plot_sample_size;
    std::size_t minimum;
    std::size_t expected;
  };
  const Case cases[] = {
      {200, kSpectrumMinValues, 200},  {10000, kDecompositionMinValues, 10000}, {1, kSpectrumMinValues, 2},
      {5, kDecompositionMinValues, 8}, {0, kDecompositionMinValues, 8},         {-30, kSpectrumMinValues, 2},
      {8, kDecompositionMinValues, 8},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(view_window_length(c.plot_sample_size, c.minimum), c.expected)
        << c.plot_sample_size << " with minimum " << c.minimum;
  }
}

}  // namespace
}  // namespace brenvix
