// The edge trigger: the edge test, switching on and off, the sweep recording and what it leaves
// in the rows the time plot draws.
#include "acquisition/trigger_sweep.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/acquisition/plot_rows.h"

namespace brenvix {
namespace {

using testing::ring_of;
using testing::row_of;
using testing::rows_of;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

std::vector<PlotRow> as_vector(const PlotRowRing& ring) {
  return {ring.begin(), ring.end()};
}

// `count` fresh one-value rows, all holding `value` (below every threshold used here unless
// said otherwise).
std::vector<PlotRow> flat_rows(std::size_t count, double value = 0.0) {
  std::vector<PlotRow> rows;
  for (std::size_t i = 0; i < count; ++i) rows.push_back(row_of({value}));
  return rows;
}

std::vector<PlotRow> concat(std::vector<PlotRow> a, const std::vector<PlotRow>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Rows `from` up to but not including `to`; needs from <= to <= rows.size().
std::vector<PlotRow> slice(const std::vector<PlotRow>& rows, std::size_t from, std::size_t to) {
  return {rows.begin() + static_cast<std::ptrdiff_t>(from), rows.begin() + static_cast<std::ptrdiff_t>(to)};
}

// A rising crossing needs one value below the threshold and the next at or above it; falling
// mirrors this. So 4 to 5 crosses 5, while 5 to 6 does not. A row too short for the column is
// skipped and its neighbours form a pair, but a NaN is not skipped: in 4, NaN, 6 both pairs
// contain it, and neither crosses.
TEST(CheckTrigger, Crossings) {
  const struct {
    const char* name;
    std::vector<PlotRow> rows;
    std::size_t column;
    double threshold;
    const char* edge;
    bool fires;
  } cases[] = {
      {"rising 4 then 5 reaches the threshold", rows_of({4, 5}), 0, 5, "rising", true},
      {"rising 5 then 6 leaves it", rows_of({5, 6}), 0, 5, "rising", false},
      {"rising 4, 4.5, 5.5 fires at 5.5", rows_of({4, 4.5, 5.5}), 0, 5, "rising", true},
      {"rising ignores a fall", rows_of({6, 4}), 0, 5, "rising", false},
      {"falling 6 then 5 reaches the threshold", rows_of({6, 5}), 0, 5, "falling", true},
      {"falling 5 then 4 leaves it", rows_of({5, 4}), 0, 5, "falling", false},
      {"falling ignores a rise", rows_of({4, 6}), 0, 5, "falling", false},
      {"any edge but \"rising\" is falling", rows_of({6, 4}), 0, 5, "Rising", true},
      {"every pair is scanned, not only the newest", rows_of({4, 6, 7, 8}), 0, 5, "rising", true},
      {"a short row between 4 and 6 is skipped",
       {row_of({0, 0, 4}), row_of({0, 0}), row_of({0, 0, 6})},
       2,
       5,
       "rising",
       true},
      {"only one row has the column", {row_of({0, 0, 4}), row_of({9, 9})}, 2, 5, "rising", false},
      {"one row", rows_of({4}), 0, 5, "rising", false},
      {"no rows", {}, 0, 5, "rising", false},
      {"a NaN value never crosses", rows_of({4, kNaN, 6}), 0, 5, "rising", false},
      {"a NaN threshold never crosses", rows_of({4, 6}), 0, kNaN, "rising", false},
      {"a NaN value, falling", rows_of({6, kNaN, 4}), 0, 5, "falling", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(check_trigger(c.rows.begin(), c.rows.end(), c.column, c.threshold, c.edge), c.fires) << c.name;
  }
}

// Holds one trigger and the plot rows it works on, plus helpers that bring it to a known state:
// `arm_with` leaves it waiting for a crossing, `cross` then starts a sweep, and `record` feeds
// single rows. Tests that loop over cases use a local trigger instead where a case must not
// inherit state.
class TriggerSweepTest : public ::testing::Test {
 protected:
  // The time plot's rows, bounded like `plot_data` at the default Max Lines.
  PlotRowRing plot_data{1000};
  TriggerSweep trigger;
  int redraws = 0;
  // A replaceable function, so a test can look at the state during a redraw or make the redraw
  // fail.
  std::function<void()> update_plot = [this] { ++redraws; };

  void record(const PlotRow& row, long long window, std::size_t column = 0) {
    trigger.record_row(row, column, window, plot_data, update_plot);
  }
  void record_all(const std::vector<PlotRow>& rows, long long window) {
    for (const PlotRow& row : rows) record(row, window);
  }
  // Arms with `sweep` as the last sweep (N rows), threshold 5, rising edge.
  void arm_with(const std::vector<PlotRow>& sweep) {
    plot_data = ring_of(sweep, 1000);
    // A window equal to the number of rows makes the seed a full sweep, so the trigger is armed at
    // once. Passing no column keeps the automatic threshold out of the way.
    trigger.switch_on(plot_data, static_cast<long long>(sweep.size()), std::nullopt);
    trigger.set_trigger_threshold(5);
    // A fatal failure inside a helper ends only the helper; the calling test goes on.
    ASSERT_TRUE(trigger.trigger_sweep_complete());
  }
  // Two rows that cross 5 upwards: the trigger, armed, starts sweeping.
  void cross(long long window) {
    // Two rows are needed because the seed rows are not tested for crossings. The window must be
    // at least 2, as a window of 1 keeps only one collected row. Neither row becomes part of the
    // sweep.
    record(row_of({0}), window);
    record(row_of({10}), window);
    ASSERT_FALSE(trigger.trigger_sweep_complete());
    ASSERT_EQ(trigger.trigger_sweep_position(), 0u);
  }
};

TEST_F(TriggerSweepTest, SwitchingOnSeedsFromTheNewestRows) {
  const std::vector<PlotRow> held = flat_rows(250);
  const struct {
    const char* name;
    std::size_t rows;
    bool complete;
    std::size_t position;
  } cases[] = {
      {"no rows: armed with an empty sweep", 0, true, 0},
      {"1 to N-1 rows: sweeping on after them", 5, false, 5},
      {"N rows: armed", 200, true, 200},
      {"more than N rows: armed with the newest N", 250, true, 200},
  };
  for (const auto& c : cases) {
    TriggerSweep sweep;
    const std::vector<PlotRow> rows = slice(held, 0, c.rows);
    const PlotRowRing before = ring_of(rows);
    sweep.switch_on(before, 200, 0);
    EXPECT_TRUE(sweep.trigger_enabled()) << c.name;
    EXPECT_EQ(sweep.trigger_sweep_complete(), c.complete) << c.name;
    EXPECT_EQ(sweep.trigger_sweep_position(), c.position) << c.name;
    EXPECT_TRUE(sweep.trigger_buffer().empty()) << c.name;
    // The position doubles as the number of seeded rows: with 250 rows and position 200, the sweep
    // must be rows 50 to 249.
    EXPECT_EQ(sweep.trigger_plot_data(), slice(rows, c.rows - c.position, c.rows)) << c.name;
  }
}

TEST_F(TriggerSweepTest, SwitchingOnSetsTheAutomaticThresholdOnlyWithRowsAndAColumn) {
  // A value no seed here would give, so any unwanted change of the threshold shows.
  trigger.set_trigger_threshold(7);
  EXPECT_FALSE(trigger.switch_on(ring_of({}), 200, 0).has_value());
  EXPECT_EQ(trigger.trigger_threshold(), 7);
  EXPECT_FALSE(trigger.switch_on(ring_of(rows_of({3})), 200, std::nullopt).has_value());
  EXPECT_EQ(trigger.trigger_threshold(), 7);
  // An infinite value in the column also leaves the threshold alone, although there are rows and a
  // column.
  EXPECT_FALSE(
      trigger.switch_on(ring_of({row_of({1}), row_of({std::numeric_limits<double>::infinity()})}), 200, 0)
          .has_value());
  EXPECT_EQ(trigger.trigger_threshold(), 7);
  EXPECT_TRUE(trigger.trigger_enabled());  // the switching stays in force

  // Only column 1, with 1 and 3, may count; the 15625 in column 0 would pull the result far away
  // from 2.4.
  const auto automatic = trigger.switch_on(ring_of({row_of({15625, 1}), row_of({1, 3})}), 200, 1);
  ASSERT_TRUE(automatic.has_value());
  EXPECT_EQ(automatic->text, "2.4");
  EXPECT_EQ(trigger.trigger_threshold(), 2.4);
}

TEST_F(TriggerSweepTest, ACrossingStartsASweepThatEndsArmedAfterNRows) {
  const std::vector<PlotRow> old_sweep = flat_rows(4);
  arm_with(old_sweep);

  // Below the threshold of 5, this row becomes the first half of the crossing. It cannot pair with
  // the last row of the old sweep.
  record(row_of({4}), 4);
  EXPECT_TRUE(trigger.trigger_sweep_complete()) << "one collected row is no pair";
  EXPECT_EQ(as_vector(plot_data), old_sweep) << "armed: the whole last sweep";

  const PlotRow crossing = row_of({6});
  record(crossing, 4);
  EXPECT_FALSE(trigger.trigger_sweep_complete());
  EXPECT_EQ(trigger.trigger_sweep_position(), 0u);
  EXPECT_EQ(as_vector(plot_data), old_sweep) << "until the next row, the last sweep stays";
  // At position 0 the old sweep is still shown in full, so the gap marks where the next row will
  // go.
  EXPECT_TRUE(trigger.shows_sweep_gap(plot_data.size(), 4)) << "the gap at the window's start";
  EXPECT_EQ(redraws, 0) << "armed rows request no redraw";

  const std::vector<PlotRow> sweep = flat_rows(4, 1);
  for (std::size_t i = 0; i < sweep.size(); ++i) {
    record(sweep[i], 4);
    EXPECT_EQ(trigger.trigger_sweep_position(), i + 1);
    EXPECT_EQ(redraws, static_cast<int>(i + 1));
    if (i + 1 < sweep.size()) {
      EXPECT_EQ(as_vector(plot_data), slice(sweep, 0, i + 1)) << "the part recorded so far";
      // The plot rows now end at the write position, so nothing old lies behind it that a gap
      // would have to set apart.
      EXPECT_FALSE(trigger.shows_sweep_gap(plot_data.size(), 4));
    }
  }
  EXPECT_TRUE(trigger.trigger_sweep_complete());
  EXPECT_TRUE(trigger.trigger_buffer().empty());
  EXPECT_EQ(trigger.trigger_plot_data(), sweep) << "the crossing row is not part of the sweep";
  EXPECT_EQ(as_vector(plot_data), sweep);
}

TEST_F(TriggerSweepTest, TheRedrawSeesTheLastRowBeforeTheSweepIsComplete) {
  arm_with(flat_rows(3));
  cross(3);
  std::vector<std::string> seen;
  // Looks at the trigger from inside the redraw, because the state after `record_row` returns is
  // already a different one for the last row.
  update_plot = [&] {
    seen.push_back(std::to_string(trigger.trigger_sweep_position()) +
                   (trigger.trigger_sweep_complete() ? " armed" : " sweeping") + " rows " +
                   std::to_string(plot_data.size()) +
                   (trigger.shows_sweep_gap(plot_data.size(), 3) ? " gap" : ""));
  };
  record_all(flat_rows(3), 3);
  // The third redraw comes with position 3 of 3 while still sweeping, so the gap shows once more,
  // at the window's start. Only afterwards is the trigger armed.
  EXPECT_EQ(seen,
            (std::vector<std::string>{"1 sweeping rows 1", "2 sweeping rows 2", "3 sweeping rows 3 gap"}));
  EXPECT_TRUE(trigger.trigger_sweep_complete());
}

TEST_F(TriggerSweepTest, AFailedRedrawLeavesTheSweepUnfinishedUntilTheNextRow) {
  arm_with(flat_rows(3));
  cross(3);
  record_all(flat_rows(2), 3);
  // The redraw runs after the row and the plot rows are in place but before the sweep is marked
  // complete, so an exception leaves the sweep at position 3 of 3, unfinished.
  update_plot = [] { throw std::runtime_error("draw failed"); };
  EXPECT_THROW(record(row_of({1}), 3), std::runtime_error);
  EXPECT_FALSE(trigger.trigger_sweep_complete());
  EXPECT_EQ(trigger.trigger_sweep_position(), 3u);
  EXPECT_EQ(plot_data.size(), 3u);

  update_plot = [this] { ++redraws; };
  const PlotRow next = row_of({2});
  // The sweep already holds 3 rows, so this one only moves the position to 4, which is past the
  // window and completes the sweep.
  record(next, 3);
  EXPECT_TRUE(trigger.trigger_sweep_complete());
  EXPECT_EQ(trigger.trigger_sweep_position(), 4u);
  EXPECT_EQ(std::count(trigger.trigger_plot_data().begin(), trigger.trigger_plot_data().end(), next), 0)
      << "a row past the full sweep is not written";
}

TEST_F(TriggerSweepTest, ACrossingAmongTheSeedRowsNeverFires) {
  // The seed rows cross 5 between 4 and 6, but they never enter the collected rows. Of those, 7
  // and 8 both lie above the threshold.
  plot_data = ring_of(rows_of({4, 6}));
  trigger.switch_on(plot_data, 2, std::nullopt);
  trigger.set_trigger_threshold(5);
  record(row_of({7}), 2);
  record(row_of({8}), 2);
  EXPECT_TRUE(trigger.trigger_sweep_complete());
}

TEST_F(TriggerSweepTest, TheEdgeTestLooksAtTheNewestFiftyRowsWithTheCurrentSettings) {
  const struct {
    std::size_t plateau;
    bool fires;
  } cases[] = {{48, true}, {49, false}};
  // With 48 rows of 20, the final row makes 51 in all, and the newest 50 still begin with the 10.
  // With 49 there are 52, and the newest 50 are all 20s, so the pair is out of reach.
  for (const auto& c : cases) {
    TriggerSweep sweep;
    PlotRowRing shown(1000);
    const auto no_redraw = [] {};
    // An empty ring arms the trigger at once, and the window of 200 keeps up to 300 collected
    // rows, so none of these is dropped before the test.
    sweep.switch_on(shown, 200, 0);
    sweep.set_trigger_threshold(100);  // nothing below crosses it
    for (const PlotRow& row : concat(rows_of({0, 10}), flat_rows(c.plateau, 20))) {
      sweep.record_row(row, 0, 200, shown, no_redraw);
    }
    ASSERT_TRUE(sweep.trigger_sweep_complete());
    // 10 → 20 crosses 15, but only while it is among the newest 50 rows.
    sweep.set_trigger_threshold(15);
    // A changed threshold is applied when the next row comes; this row adds no crossing of its
    // own.
    sweep.record_row(row_of({20}), 0, 200, shown, no_redraw);
    EXPECT_EQ(!sweep.trigger_sweep_complete(), c.fires) << c.plateau << " rows of 20";
  }
}

TEST_F(TriggerSweepTest, TheCollectedRowsStayWithinOneAndAHalfWindows) {
  const struct {
    long long window;
    std::size_t bound;
  } cases[] = {{200, 300}, {333, 499}, {1, 1}};
  // The bound is one and a half windows rounded down: 333 gives 499.5 and so 499, and 1 gives 1.
  // Rows of 0 never reach the threshold of 5, so the trigger stays armed and keeps collecting for
  // all 1000 rows.
  for (const auto& c : cases) {
    TriggerSweep sweep;
    PlotRowRing shown(1000);
    sweep.switch_on(shown, c.window, 0);
    sweep.set_trigger_threshold(5);
    std::size_t most = 0;
    PlotRow last;
    for (int i = 0; i < 1000; ++i) {
      last = row_of({0});
      sweep.record_row(last, 0, c.window, shown, [] {});
      // Takes the maximum over the run, so a buffer that exceeds its bound for only one row is
      // noticed too.
      most = std::max(most, sweep.trigger_buffer().size());
    }
    EXPECT_EQ(most, c.bound) << "N = " << c.window;
    // The newest row must survive, so trimming has to take the oldest.
    EXPECT_EQ(sweep.trigger_buffer().back(), last) << "N = " << c.window;
  }
}

TEST_F(TriggerSweepTest, SwitchingOffForgetsTheSweepAndLeavesThePlotRows) {
  arm_with(flat_rows(4));
  cross(4);
  record_all(flat_rows(2), 4);
  // Two of four rows are recorded, so the plot shows a partial sweep. Switching off must leave
  // just these rows, while the threshold and edge settings also survive.
  const std::vector<PlotRow> shown = as_vector(plot_data);
  trigger.set_trigger_edge("falling");
  trigger.switch_off();
  EXPECT_FALSE(trigger.trigger_enabled());
  EXPECT_FALSE(trigger.trigger_sweep_complete());
  EXPECT_EQ(trigger.trigger_sweep_position(), 0u);
  EXPECT_TRUE(trigger.trigger_buffer().empty());
  EXPECT_TRUE(trigger.trigger_plot_data().empty());
  EXPECT_EQ(as_vector(plot_data), shown);
  EXPECT_EQ(trigger.trigger_threshold(), 5);
  EXPECT_EQ(trigger.trigger_edge(), "falling");
}

TEST_F(TriggerSweepTest, ClearDataReArmsATriggerThatIsOn) {
  const struct {
    bool on;
    bool complete;
  } cases[] = {{true, true}, {false, false}};
  for (const auto& c : cases) {
    TriggerSweep sweep;
    PlotRowRing shown = ring_of(flat_rows(3));
    sweep.switch_on(shown, 10, std::nullopt);  // sweeping at position 3
    // Switched off, the trigger has nothing to re-arm, so `clear` must leave it incomplete.
    if (!c.on) sweep.switch_off();
    sweep.clear();
    shown.clear();  // Clear Data empties the plot rows itself
    EXPECT_EQ(sweep.trigger_enabled(), c.on);
    EXPECT_EQ(sweep.trigger_sweep_complete(), c.complete) << (c.on ? "on" : "off");
    EXPECT_EQ(sweep.trigger_sweep_position(), 0u);
    EXPECT_TRUE(sweep.trigger_buffer().empty());
    EXPECT_TRUE(sweep.trigger_plot_data().empty());
    if (c.on) {
      // An armed trigger shows its last sweep at each row. That sweep is empty after the clearing,
      // so the row is collected but not drawn.
      sweep.record_row(row_of({1}), 0, 10, shown, [] {});
      EXPECT_TRUE(shown.empty()) << "armed with an empty sweep, the plot stays blank";
    }
  }
}

TEST_F(TriggerSweepTest, PlotSamplesRaisedDuringASweepAppendsAfterTheOldRows) {
  const std::vector<PlotRow> old_sweep = flat_rows(200, 1);
  arm_with(old_sweep);
  cross(200);
  const std::vector<PlotRow> fresh = flat_rows(50, 2);
  record_all(fresh, 200);

  const PlotRow raised = row_of({3});
  // The sweep has 200 rows, fewer than the new window of 500, so the row is appended as number 201
  // although only 50 had been overwritten. The 150 old rows in between count as recorded from now
  // on: 50 + 150 + 1 = 201.
  record(raised, 500);
  EXPECT_EQ(trigger.trigger_sweep_position(), 201u) << "the position jumps to the end";
  EXPECT_EQ(as_vector(plot_data), concat(concat(fresh, slice(old_sweep, 50, 200)), {raised}));

  // 201 rows are in place, so 299 more fill the window of 500. The last is recorded apart to show
  // that the sweep does not end one row early.
  const std::vector<PlotRow> rest = flat_rows(299, 4);
  record_all(slice(rest, 0, 298), 500);
  EXPECT_FALSE(trigger.trigger_sweep_complete());
  record(rest.back(), 500);
  EXPECT_TRUE(trigger.trigger_sweep_complete());
  EXPECT_EQ(trigger.trigger_plot_data().size(), 500u);
  EXPECT_EQ(as_vector(plot_data), trigger.trigger_plot_data());
}

TEST_F(TriggerSweepTest, PlotSamplesLoweredDuringASweepEndsItAtTheNewLength) {
  const std::vector<PlotRow> old_sweep = flat_rows(1000, 1);
  arm_with(old_sweep);
  cross(1000);
  const std::vector<PlotRow> fresh = flat_rows(200, 2);
  record_all(slice(fresh, 0, 150), 1000);
  // The position stands at 150 when the window drops to 200; 49 more rows bring it to 199, one
  // short of the end.
  record_all(slice(fresh, 150, 199), 200);
  EXPECT_FALSE(trigger.trigger_sweep_complete());
  record(fresh.back(), 200);
  EXPECT_TRUE(trigger.trigger_sweep_complete()) << "complete at position 200";
  EXPECT_EQ(as_vector(plot_data), fresh);

  // Armed, the plot rows are all 1000 rows of the sweep, of which the plot draws the newest 200.
  const std::vector<PlotRow> whole = concat(fresh, slice(old_sweep, 200, 1000));
  // This armed row brings back the whole sweep, with 800 old rows behind the 200 fresh ones. Its 0
  // is also the lower half of the crossing that the later 10 completes.
  record(row_of({0}), 200);
  EXPECT_EQ(trigger.trigger_plot_data(), whole);
  EXPECT_EQ(as_vector(plot_data), whole);

  // The next sweep overwrites rows 0 to 199 only.
  record(row_of({10}), 200);
  const std::vector<PlotRow> next = flat_rows(200, 3);
  // The sweep keeps its 1000 rows, since a lowered window does not shorten it; only the end of
  // recording moves to 200.
  record_all(next, 200);
  EXPECT_TRUE(trigger.trigger_sweep_complete());
  EXPECT_EQ(trigger.trigger_plot_data(), concat(next, slice(old_sweep, 200, 1000)));
}

TEST_F(TriggerSweepTest, PlotSamplesLoweredBelowThePositionEndsTheSweepAtTheNextRow) {
  const std::vector<PlotRow> old_sweep = flat_rows(1000, 1);
  arm_with(old_sweep);
  cross(1000);
  record_all(flat_rows(500, 2), 1000);
  std::size_t seen_position = 0;
  std::size_t seen_rows = 0;
  update_plot = [&] {
    seen_position = trigger.trigger_sweep_position();
    seen_rows = plot_data.size();
  };
  // The position is 500, already past the new window of 200. The row is still written at index 500
  // and drawn, and then position 501 ends the sweep.
  record(row_of({3}), 200);
  EXPECT_EQ(seen_position, 501u);
  EXPECT_EQ(seen_rows, 501u);
  EXPECT_TRUE(trigger.trigger_sweep_complete());
}

TEST_F(TriggerSweepTest, PlotRowsChangedElsewhereAreReplacedByTheSweepAtTheNextRow) {
  arm_with(flat_rows(100));
  cross(100);
  record_all(flat_rows(10), 100);
  const struct {
    const char* name;
    std::function<void(PlotRowRing&)> change;
  } cases[] = {
      {"rebuilt from the history", [](PlotRowRing& rows) { rows = ring_of(flat_rows(10)); }},
      {"trimmed at the front", [](PlotRowRing& rows) { rows.set_bound(5); }},
      {"a row appended", [](PlotRowRing& rows) { rows.push_back(row_of({1})); }},
      {"emptied", [](PlotRowRing& rows) { rows.clear(); }},
  };
  // The cases share one running sweep, so the position goes from 10 to 14 and the window of 100 is
  // never filled.
  for (const auto& c : cases) {
    c.change(plot_data);
    record(row_of({0}), 100);
    // The trigger is not told of the change. The rows must still match the recorded part of the
    // sweep, even after the ring's bound was set to 5 and the sweep had reached 12 rows.
    EXPECT_EQ(as_vector(plot_data), slice(trigger.trigger_plot_data(), 0, trigger.trigger_sweep_position()))
        << c.name;
  }
}

TEST_F(TriggerSweepTest, ASweepLongerThanThePlotRowsBoundIsShownWhole) {
  plot_data = PlotRowRing(100);  // Max Lines 100, Plot Samples 500
  trigger.switch_on(plot_data, 500, std::nullopt);
  trigger.set_trigger_threshold(5);
  cross(500);
  // Five times the ring's bound of 100: the bound must not cut what a sweep shows.
  const std::vector<PlotRow> sweep = flat_rows(500);
  record_all(sweep, 500);
  EXPECT_EQ(as_vector(plot_data), sweep);
}

TEST_F(TriggerSweepTest, AWindowBelowOneCountsAsOne) {
  plot_data = ring_of(flat_rows(5));
  trigger.switch_on(plot_data, 0, std::nullopt);
  EXPECT_TRUE(trigger.trigger_sweep_complete());
  // A window of 0 is taken as 1, so only the newest of the five rows, index 4, is seeded.
  EXPECT_EQ(trigger.trigger_plot_data(), slice(as_vector(plot_data), 4, 5));
  // One collected row at most: no pair, so no crossing.
  record(row_of({0}), -3);
  // With one row kept at a time, the 0 is dropped before the 10 can be compared with it.
  record(row_of({10}), -3);
  EXPECT_TRUE(trigger.trigger_sweep_complete());
  EXPECT_EQ(trigger.trigger_buffer().size(), 1u);
}

}  // namespace
}  // namespace brenvix
