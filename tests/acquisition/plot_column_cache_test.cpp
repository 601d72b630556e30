// The contiguous column beside the plot rows: after every change of the rows that the window
// makes (appends, drops, Max Lines, Clear Data, rebuilds, column and window changes, trigger
// sweeps) it holds exactly the values a plain gather over the rows gives.
#include "acquisition/plot_column_cache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "acquisition/trigger_sweep.h"
#include "analysis/column_window.h"
#include "tests/acquisition/plot_rows.h"
#include "tests/nan_compare.h"

namespace brenvix {
namespace {

using test::same_values;
using testing::ring_of;
using testing::row_of;
using testing::rows_of;

// Syncs `step_rows` rows at a time until the cache is complete. Each incomplete sync must hold the
// newest values of the window; the whole window is read in as many syncs as its rows take.
::testing::AssertionResult matches_gather(PlotColumnCache& cache, const PlotRowRing& rows, long long column,
                                          std::size_t count,
                                          std::size_t step_rows = PlotColumnCache::kAllRows) {
  const std::vector<double> gather = column_window(rows, column, count);
  const std::size_t most_syncs = rows.size() / std::max<std::size_t>(step_rows, 1) + 2;
  for (std::size_t syncs = 1; !cache.sync(rows, column, count, step_rows); ++syncs) {
    const std::span<const double> partial = cache.values();
    if (syncs == most_syncs)
      return ::testing::AssertionFailure() << "not complete after " << syncs << " syncs";
    if (partial.size() > gather.size()) return ::testing::AssertionFailure() << "more values than the window";
    const auto newest = std::span<const double>(gather).last(partial.size());
    if (auto same = same_values(partial, newest); !same) return same << " (an incomplete sync)";
  }
  return same_values(cache.values(), gather);
}

TEST(PlotColumnCache, HoldsTheNewestValuesOfTheRowsLongEnoughForTheColumn) {
  const struct {
    const char* name;
    std::vector<PlotRow> rows;
    long long column;
    std::size_t count;
    std::vector<double> values;
  } cases[] = {
      {"all rows, window longer", rows_of({1, 2, 3}), 0, 5, {1, 2, 3}},
      {"the newest of them", rows_of({1, 2, 3}), 0, 2, {2, 3}},
      {"short rows skipped", {row_of({1, 10}), row_of({2}), row_of({3, 30}), row_of({4})}, 1, 5, {10, 30}},
      {"window counts values, not rows", {row_of({1, 10}), row_of({2}), row_of({3, 30})}, 1, 1, {30}},
      {"a negative column holds none", rows_of({1, 2}), -1, 5, {}},
      {"an empty window holds none", rows_of({1, 2}), 0, 0, {}},
      {"no rows", {}, 0, 5, {}},
      {"breaks kept as they are",
       rows_of({1, std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::infinity(), 4}),
       0,
       4,
       {1, std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::infinity(), 4}},
  };
  for (const auto& c : cases) {
    PlotColumnCache cache;
    cache.sync(ring_of(c.rows), c.column, c.count);
    EXPECT_TRUE(same_values(cache.values(), c.values)) << c.name;
  }
}

TEST(PlotColumnCache, ARowReplacedAtTheSameAddressIsNotTakenForTheOldOne) {
  // Clear Data then one new row: the allocator may hand the new row the old one's memory; the
  // cache holds the old row, so it cannot.
  PlotRowRing rows = ring_of(rows_of({1}));
  PlotColumnCache cache;
  ASSERT_TRUE(matches_gather(cache, rows, 0, 10));
  rows.clear();
  rows.push_back(row_of({2}));
  EXPECT_TRUE(matches_gather(cache, rows, 0, 10));
}

TEST(PlotColumnCache, HoldsTheChunksOfTheRowsItCoversAndNoOthers) {
  // Rows of two writers, interleaved, read newest first (a redraw) and then appended (data flow):
  // as long as the cache covers a row, no new row can take its address.
  PlotColumnCache cache;
  std::weak_ptr<const void> first, second, third;
  {
    PlotRowWriter a, b;
    PlotRowRing rows(100);
    const std::vector<double> value = {1.0};
    for (int i = 0; i < 10; ++i) rows.push_back(i % 2 == 0 ? a.add(value) : b.add(value));
    ASSERT_TRUE(cache.sync(rows, 0, 20, 3) || cache.sync(rows, 0, 20) || cache.sync(rows, 0, 20));
    PlotRowWriter c;
    rows.push_back(c.add(value));
    ASSERT_TRUE(cache.sync(rows, 0, 20));
    first = rows[0].chunk();
    second = rows[1].chunk();
    third = rows.back().chunk();
  }
  EXPECT_FALSE(first.expired());
  EXPECT_FALSE(second.expired());
  EXPECT_FALSE(third.expired());
  PlotRowRing other(100);
  other.push_back(make_plot_row(std::vector<double>{2.0}));
  ASSERT_TRUE(cache.sync(other, 0, 20));
  EXPECT_TRUE(first.expired() && second.expired() && third.expired()) << "rows no longer covered are let go";
}

// A stream of rows as the window sees them: random lengths (some too short for the column),
// random values with breaks, and every change the window makes to its plot rows.
class RandomRows {
 public:
  explicit RandomRows(unsigned seed) : random_(seed) {}
  // Rows side by side in shared chunks, as the parser makes them; now and then one of its own.

  PlotRow row() {
    const auto length = static_cast<std::size_t>(pick(0, 3));
    std::vector<double> values(length);
    for (double& v : values) {
      const int kind = pick(0, 19);
      v = kind == 0   ? std::numeric_limits<double>::quiet_NaN()
          : kind == 1 ? std::numeric_limits<double>::infinity()
                      : static_cast<double>(pick(-50, 50));
    }
    return pick(0, 9) == 0 ? make_plot_row(values) : writer_.add(values);
  }
  int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random_); }

 private:
  std::mt19937 random_;
  PlotRowWriter writer_;
};

TEST(PlotColumnCache, StaysEqualToThePlainGatherThroughRandomChanges) {
  for (unsigned seed = 1; seed <= 40; ++seed) {
    RandomRows source(seed);
    // Every eighth stream is long, so that rows dropped by the thousand meet the cache too.
    const int scale = seed % 8 == 0 ? 16 : 1;
    PlotRowRing rows(static_cast<std::size_t>(source.pick(1, 300 * scale)));
    PlotColumnCache cache;
    TriggerSweep trigger;
    trigger.set_trigger_threshold(0.0);
    long long column = 1;
    std::size_t count = static_cast<std::size_t>(source.pick(1, 200 * scale));
    // Odd seeds read older rows a few at a time, as a redraw of a window of millions does.
    const std::size_t step_rows =
        seed % 2 == 1 ? static_cast<std::size_t>(source.pick(1, 60)) : PlotColumnCache::kAllRows;
    const auto check = [&](const std::string& step) {
      ASSERT_TRUE(matches_gather(cache, rows, column, count, step_rows))
          << "seed " << seed << ", after " << step;
    };
    for (int step = 0; step < 400; ++step) {
      const int op = source.pick(0, 99);
      std::string name;
      if (op < 55) {
        name = "appends";
        for (int n = source.pick(1, 40 * scale); n > 0; --n) {
          const PlotRow row = source.row();
          if (trigger.trigger_enabled() && column >= 0) {
            trigger.record_row(row, static_cast<std::size_t>(column), static_cast<long long>(count), rows,
                               [&] { check("a sweep row"); });
          } else {
            rows.push_back(row);
          }
        }
      } else if (op < 63) {
        name = "Max Lines changed";
        rows.set_bound(static_cast<std::size_t>(source.pick(0, 300 * scale)));
      } else if (op < 68) {
        name = "Clear Data";
        rows.clear();
        trigger.clear();
      } else if (op < 73) {
        name = "rows rebuilt";  // the same values in new rows, as a rebuild from the history gives
        std::vector<PlotRow> rebuilt;
        PlotRowWriter writer;
        for (const PlotRow& row : rows) rebuilt.push_back(writer.add(row.values()));
        rows = PlotRowRing(rebuilt.begin(), rebuilt.end(), rows.bound());
      } else if (op < 80) {
        name = "column changed";
        column = source.pick(-1, 2);
      } else if (op < 90) {
        name = "window changed";
        count = static_cast<std::size_t>(source.pick(0, 250 * scale));
      } else {
        name = "trigger switched";
        if (trigger.trigger_enabled() || column < 0) {
          trigger.switch_off();
        } else {
          static_cast<void>(
              trigger.switch_on(rows, static_cast<long long>(count), static_cast<std::size_t>(column)));
        }
      }
      if (step_rows != PlotColumnCache::kAllRows && source.pick(0, 2) == 0) {
        // Left incomplete: the next change meets a cache still reading older rows.
        static_cast<void>(cache.sync(rows, column, count, step_rows));
        continue;
      }
      check(name);
    }
  }
}

}  // namespace
}  // namespace brenvix
