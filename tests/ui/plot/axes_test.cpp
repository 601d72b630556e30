/*
 * Checks the numbers behind the plots without drawing anything: how axes choose their ranges from
 * the lines they hold, and how lines, figures and colour names check their input. Plotting refits
 * the ranges at once, whereas new values in an existing line count only after relim() has gathered
 * the data limits and autoscale_view() has turned them into a range, in that order. An x range set
 * by hand is left out of refits until clear(). A fitted range is normally the data's extent plus
 * 5% of its span at each end.
 */
#include "ui/plot/axes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <vector>

#include "ui/plot/figure.h"

namespace brenvix::plot {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

void expect_range(Range actual, Range expected) {
  // The tolerance grows with the larger bound but never drops below 1e-9; for {-50, 1050} it is
  // 1.05e-6.
  const double tolerance = 1e-9 * std::max({1.0, std::abs(expected.lo), std::abs(expected.hi)});
  EXPECT_NEAR(actual.lo, expected.lo, tolerance);
  EXPECT_NEAR(actual.hi, expected.hi, tolerance);
}

std::vector<double> indices(std::size_t n) {
  std::vector<double> x(n);
  for (std::size_t i = 0; i < n; ++i) x[i] = static_cast<double>(i);
  return x;
}

TEST(Axes, PlotFitsBothAxesWithMargins) {
  Figure figure;
  Axes& ax = figure.axes(0);
  expect_range(ax.get_xlim(), {0, 1});
  const std::vector<double> y = {2, -1, 3, 0, 1};
  ax.plot(indices(5), y);
  // x runs from 0 to 4, and 5% of that span is 0.2 at each end; y runs from -1 to 3, the same span
  // and so the same margin.
  expect_range(ax.get_xlim(), {-0.2, 4.2});
  expect_range(ax.get_ylim(), {-1.2, 3.2});
}

// The time plot's redraw: a fixed x range, the y range refitted to the values that are not NaN.
TEST(Axes, RelimAndAutoscaleOfYOnlyFollowTheNewDataAndIgnoreNaN) {
  Figure figure;
  Axes& ax = figure.axes(0);
  std::vector<double> y(200, kNaN);
  for (int i = 0; i < 5; ++i) y[static_cast<std::size_t>(i)] = i;
  auto line = ax.plot(indices(200), y);
  ax.set_xlim(0, 199);
  expect_range(ax.get_ylim(), {-0.2, 4.2});

  for (int i = 0; i < 5; ++i) y[static_cast<std::size_t>(i)] = 10.0 * i;
  line->set_data(indices(200), y);
  expect_range(ax.get_ylim(), {-0.2, 4.2});  // nothing moves before relim/autoscale
  ax.relim();
  ax.autoscale_view(false, true);
  expect_range(ax.get_xlim(), {0, 199});
  // The new values run from 0 to 40, so the margin is 2.
  expect_range(ax.get_ylim(), {-2, 42});
}

TEST(Axes, SetXlimStopsXAutoscalingUntilClear) {
  Figure figure;
  Axes& ax = figure.axes(0);
  ax.set_xlim(0, 3.98);
  ax.plot(std::vector<double>{10, 20}, std::vector<double>{1, 2});
  ax.autoscale_view();
  expect_range(ax.get_xlim(), {0, 3.98});
  ax.clear();
  ax.plot(std::vector<double>{10, 20}, std::vector<double>{1, 2});
  expect_range(ax.get_xlim(), {9.5, 20.5});
}

TEST(Axes, NoFiniteDataKeepsTheRange) {
  Figure figure;
  Axes& ax = figure.axes(0);
  auto line = ax.plot(indices(3), std::vector<double>{1, 2, 3});
  const Range before = ax.get_ylim();
  line->set_data(indices(3), std::vector<double>{kNaN, kNaN, kNaN});
  ax.relim();
  ax.autoscale_view();
  // The range fitted to the values 1 to 3, which is 0.9 to 3.1, stays exactly as it was.
  EXPECT_EQ(ax.get_ylim(), before);
}

TEST(Axes, HorizontalLineCountsForYAndMoves) {
  Figure figure;
  Axes& ax = figure.axes(0);
  ax.plot(indices(3), std::vector<double>{-1, 0, 1});
  auto threshold = ax.axhline(3.0, {.color = colours::kRed, .linewidth = 1.0});
  // The level 3 stretches the data limits from -1..1 to -1..3, a span of 4 with margins of 0.2.
  expect_range(ax.get_ylim(), {-1.2, 3.2});
  expect_range(ax.get_xlim(), {-0.1, 2.1});  // x ignores the horizontal line

  const double level[] = {-5.0, -5.0};
  threshold->set_ydata(level);
  ax.relim();
  ax.autoscale_view(false, true);
  // relim() forgets the old level 3: the data now run from -5 to 1, and 5% of 6 is 0.3.
  expect_range(ax.get_ylim(), {-5.3, 1.3});
  EXPECT_EQ(threshold->kind(), LineKind::kHorizontal);
  EXPECT_EQ(threshold->ydata(), (std::vector<double>{-5.0, -5.0}));
}

// A new horizontal line refits the y range only when its level lies outside the shown range; the
// level counts for the data limits either way, so the next refit includes it.
TEST(Axes, HorizontalLineRefitsOnlyFromOutsideTheShownRange) {
  struct Case {
    double level;
    Range at_creation;
    Range after_refit;
  };
  // The curve alone gives 1 to 5 with margins of 0.2, so 0.8 to 5.2. A level of 0.9 lies inside
  // that and moves nothing at first; the refit then covers 0.9 to 5 and adds 5% of 4.1, or 0.205.
  // A level of 10 refits at once to 1..10 with margins of 0.45.
  const Case cases[] = {
      {0.9, {0.8, 5.2}, {0.695, 5.205}},  // outside the data, inside the shown range
      {3.0, {0.8, 5.2}, {0.8, 5.2}},      // inside the data
      {10.0, {0.55, 10.45}, {0.55, 10.45}},
      {-2.0, {-2.35, 5.35}, {-2.35, 5.35}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    Figure figure;
    Axes& ax = figure.axes(0);
    ax.plot(indices(5), std::vector<double>{1, 2, 3, 4, 5});
    expect_range(ax.get_ylim(), {0.8, 5.2});
    ax.axhline(c.level);
    expect_range(ax.get_ylim(), c.at_creation);
    ax.relim();
    ax.autoscale_view(false, true);
    expect_range(ax.get_ylim(), c.after_refit);
  }
}

TEST(Axes, RemovedLineLeavesTheAxesAndItsLimits) {
  Figure figure;
  Axes& ax = figure.axes(0);
  ax.plot(indices(3), std::vector<double>{-1, 0, 1});
  auto threshold = ax.axhline(10.0);
  threshold->remove();
  EXPECT_EQ(ax.lines().size(), 1u);
  EXPECT_EQ(threshold->axes(), nullptr);
  ax.relim();
  ax.autoscale_view(false, true);
  expect_range(ax.get_ylim(), {-1.1, 1.1});
  // The handle stays usable; the line is drawn nowhere.
  const double level[] = {2.0};
  threshold->set_ydata(level);
  threshold->remove();
  EXPECT_EQ(ax.lines().size(), 1u);
}

TEST(Axes, ClearGoesBackToANewAxesButKeepsVisibility) {
  Figure figure;
  Axes& ax = figure.axes(0);
  auto line = ax.plot(indices(3), std::vector<double>{1, 2, 3});
  ax.set_title("Plot of Column 1");
  ax.set_xlabel("Sample");
  ax.set_ylabel("Value");
  ax.set_xscale(Scale::kLog);
  ax.set_yscale(Scale::kLog);
  ax.set_xlim(1, 2);
  ax.grid(true, GridWhich::kBoth, 0.3);
  ax.set_visible(false);
  ax.clear();
  EXPECT_TRUE(ax.lines().empty());
  EXPECT_EQ(line->axes(), nullptr);
  EXPECT_EQ(ax.get_title(), "");
  EXPECT_EQ(ax.get_xlabel(), "");
  EXPECT_EQ(ax.get_ylabel(), "");
  EXPECT_EQ(ax.get_xscale(), Scale::kLinear);
  EXPECT_EQ(ax.get_yscale(), Scale::kLinear);
  EXPECT_EQ(ax.get_xlim(), (Range{0, 1}));
  EXPECT_EQ(ax.get_ylim(), (Range{0, 1}));
  EXPECT_EQ(ax.grid_style(), GridStyle{});
  EXPECT_FALSE(ax.get_visible());
  // With no lines left, a refit has nothing to fit and keeps 0 to 1.
  ax.relim();
  ax.autoscale_view();
  EXPECT_EQ(ax.get_ylim(), (Range{0, 1}));
}

TEST(Axes, GridSwitchesMajorAndMinorSeparately) {
  Figure figure;
  Axes& ax = figure.axes(0);
  ax.grid(true, GridWhich::kBoth, 0.3);
  EXPECT_EQ(ax.grid_style(), (GridStyle{true, true, 0.3}));
  // The third value is shared by both grids: a call that leaves it out puts it back to 1.0, even
  // when it only switches the minor grid off.
  ax.grid(false, GridWhich::kMinor);
  EXPECT_EQ(ax.grid_style(), (GridStyle{true, false, 1.0}));
  ax.grid();
  EXPECT_EQ(ax.grid_style(), (GridStyle{true, false, 1.0}));
}

// The spectrum's first drawing: magnitudes floored at 1e-12, bin frequencies from Fs/N.
TEST(Axes, LogScalesFitThePositiveData) {
  Figure figure;
  Axes& ax = figure.axes(0);
  const std::vector<double> freq = {0.25, 0.5, 0.75, 1.0};
  const std::vector<double> mag = {1e-12, 3.0, 0.0, 1e3};  // 0 cannot be shown on a log axis
  ax.plot(freq, mag, {.color = colours::kTabOrange, .linewidth = 1.0});
  ax.set_xscale(Scale::kLog);
  ax.set_yscale(Scale::kLog);
  ax.set_xlim(freq.front(), freq.back());
  expect_range(ax.get_xlim(), {0.25, 1.0});
  // The positive values span 1e-12 to 1e3, which is 15 decades, and 5% of 15 is 0.75 of a decade
  // at each end.
  expect_range(ax.get_ylim(), {std::pow(10.0, -12.75), std::pow(10.0, 3.75)});
  ax.set_yscale(Scale::kLinear);
  // On a linear scale the 0 counts again: 0 to 1000 with margins of 50. The change of scale refits
  // by itself, with no relim() call.
  expect_range(ax.get_ylim(), {-50, 1050});
}

TEST(Axes, FixedRangeTurnedLogTakesItsLowerBoundFromTheData) {
  Figure figure;
  Axes& ax = figure.axes(0);
  ax.plot(std::vector<double>{0, 10, 100}, std::vector<double>{1, 2, 3});
  ax.set_xlim(0, 100);
  ax.set_xscale(Scale::kLog);
  // 0 has no place on a log axis, so the lower bound must fall below 10, the smallest positive x,
  // while the upper bound stays as set.
  EXPECT_GT(ax.get_xlim().lo, 0.0);
  EXPECT_LT(ax.get_xlim().lo, 10.0);
  EXPECT_EQ(ax.get_xlim().hi, 100.0);
}

TEST(Axes, SinglePointRangesAreWidened) {
  Figure figure;
  Axes& ax = figure.axes(0);
  ax.plot(std::vector<double>{0.5}, std::vector<double>{7.0});
  // A single 7 is first widened by 5% of itself to 6.65..7.35, then the usual margin of 5% of 0.7
  // adds 0.035 at each end.
  expect_range(ax.get_ylim(), {6.615, 7.385});
  ax.set_xscale(Scale::kLog);
  ax.set_xlim(0.5, 0.5);
  // Equal limits on a log axis open to the powers of ten on either side of 0.5.
  expect_range(ax.get_xlim(), {0.1, 1.0});
}

TEST(Line, SetDataCopiesAndReusesItsStorage) {
  Figure figure;
  std::vector<double> x = indices(100), y(100, 1.0);
  auto line = figure.axes(0).plot(x, y);
  const double* storage = line->ydata().data();
  y[0] = 5.0;
  EXPECT_EQ(line->ydata()[0], 1.0);
  line->set_data(x, y);
  EXPECT_EQ(line->ydata()[0], 5.0);
  // The unchanged address shows that data of the same length go into the existing buffer.
  EXPECT_EQ(line->ydata().data(), storage);
  EXPECT_THROW(line->set_data(x, std::vector<double>(99)), std::invalid_argument);
  EXPECT_THROW(line->set_ydata(std::vector<double>(3)), std::invalid_argument);
  EXPECT_THROW(figure.axes(0).plot(x, std::vector<double>(3)), std::invalid_argument);
}

TEST(Line, CountsFinitePoints) {
  Figure figure;
  auto line = figure.axes(0).plot(indices(5), std::vector<double>{1, kNaN, 3, INFINITY, 5});
  EXPECT_EQ(line->finite_points(), 3u);
}

TEST(Figure, SharedXIsOneAxisForAllRows) {
  Figure figure({.rows = 3, .sharex = true});
  figure.axes(1).plot(indices(11), std::vector<double>(11, 1.0));
  figure.axes(2).plot(std::vector<double>{-10, 0}, std::vector<double>{1, 2});
  // Row 0 holds no line but shows the union of the other rows, -10 to 10, with margins of 1.
  expect_range(figure.axes(0).get_xlim(), {-11, 11});
  figure.axes(2).set_xlim(0, 99);
  for (int row = 0; row < 3; ++row) expect_range(figure.axes(row).get_xlim(), {0, 99});
  figure.axes(0).plot(indices(1000), std::vector<double>(1000, 0.0));
  // set_xlim on row 2 fixed the one shared x axis, so 1000 points plotted in row 0 do not widen
  // it.
  expect_range(figure.axes(1).get_xlim(), {0, 99});
}

TEST(Figure, RowsAndOptionsAreChecked) {
  Figure figure(
      {.rows = 12, .sharex = true, .width = 800, .height = 2400, .sizing = FigureSizing::kFollowWidth});
  EXPECT_EQ(figure.rows(), 12);
  EXPECT_THROW(figure.axes(12), std::out_of_range);
  EXPECT_THROW(figure.axes(-1), std::out_of_range);
  EXPECT_EQ(figure.layout_pad(), kDefaultLayoutPad);
  figure.set_layout_pad(2.0);
  EXPECT_EQ(figure.layout_pad(), 2.0);
  figure.set_layout_pad(-1.0);
  EXPECT_EQ(figure.layout_pad(), 2.0);
  EXPECT_THROW(Figure({.rows = 0}), std::invalid_argument);
  EXPECT_THROW(Figure({.width = 0}), std::invalid_argument);
}

TEST(NamedColour, TheNamesThePlotsUse) {
  EXPECT_EQ(named_colour("tab:blue"), (Colour{0x1f, 0x77, 0xb4}));
  EXPECT_EQ(named_colour("tab:orange"), (Colour{0xff, 0x7f, 0x0e}));
  EXPECT_EQ(named_colour("red"), (Colour{0xff, 0, 0}));
  EXPECT_EQ(named_colour("blue"), (Colour{0, 0, 0xff}));
  EXPECT_EQ(named_colour("black"), (Colour{0, 0, 0}));
  EXPECT_EQ(named_colour("#b0B0b0"), (Colour{0xb0, 0xb0, 0xb0}));
  // An unknown name throws instead of falling back to some colour, as does a hex text with one bad
  // digit.
  EXPECT_THROW(named_colour("tab:purple"), std::invalid_argument);
  EXPECT_THROW(named_colour("#12345g"), std::invalid_argument);
}

}  // namespace
}  // namespace brenvix::plot
