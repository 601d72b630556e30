/*
 * Checks the arithmetic that turns data and requested bounds into axis ranges, using known answers
 * and no canvas. The tests follow the way of a range: values are gathered in DataLimits, a range
 * without width is widened, margins are added, and autoscale_range gives the result of these steps
 * together. The last two tests cover bounds that are requested directly or that no longer suit the
 * scale. Computed ranges are compared through expect_range with a tolerance, gathered limits
 * exactly, since those are input values handed back unchanged.
 */
#include "ui/plot/plot_range.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace brenvix::plot {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// The tolerance grows with the larger bound and does not fall below 1e-12; for {0, 199} it is
// 1.99e-10.
void expect_range(Range actual, Range expected, const std::string& what) {
  const double tolerance = 1e-12 * std::max({1.0, std::abs(expected.lo), std::abs(expected.hi)});
  EXPECT_NEAR(actual.lo, expected.lo, tolerance) << what;
  EXPECT_NEAR(actual.hi, expected.hi, tolerance) << what;
}

TEST(DataLimits, IgnoreNonFiniteValuesAndKeepThePositiveOnesForLog) {
  struct Case {
    const char* name;
    std::vector<double> values;
    std::optional<Range> linear;
    std::optional<Range> log;
  };
  // The log range is drawn from the positive values alone: the mixed case gives -2 to 3 on a
  // linear scale but 1 to 3 on a log one. Where no value qualifies the range is nullopt, not a
  // made-up default.
  const Case cases[] = {
      {"mixed", {kNaN, 1.0, kInf, -2.0, 3.0, -kInf}, Range{-2.0, 3.0}, Range{1.0, 3.0}},
      {"nothing finite", {kNaN, kInf, -kInf}, std::nullopt, std::nullopt},
      {"empty", {}, std::nullopt, std::nullopt},
      {"zero and below", {0.0, -1.0, -5.0}, Range{-5.0, 0.0}, std::nullopt},
      {"single point", {0.5}, Range{0.5, 0.5}, Range{0.5, 0.5}},
      {"floored spectrum", {1e-12, 1e-12, 250.0, kNaN}, Range{1e-12, 250.0}, Range{1e-12, 250.0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const DataLimits limits = [&] {
      DataLimits l;
      for (double v : c.values) l.include(v);
      return l;
    }();
    EXPECT_EQ(limits.range(Scale::kLinear), c.linear);
    EXPECT_EQ(limits.range(Scale::kLog), c.log);
  }
}

TEST(DataLimits, JoinTwoSets) {
  DataLimits a;
  a.include(-3.0);
  DataLimits b;
  b.include(0.25);
  b.include(7.0);
  a.include(b);
  // The smallest positive value is joined apart from the smallest value: a has none of its own, so
  // its log range comes wholly from b, while -3 stays the linear lower bound.
  EXPECT_EQ(a.range(Scale::kLinear), (Range{-3.0, 7.0}));
  EXPECT_EQ(a.range(Scale::kLog), (Range{0.25, 7.0}));
  // Joining an empty set must leave the limits as they are.
  a.include(DataLimits{});
  EXPECT_EQ(a.range(Scale::kLinear), (Range{-3.0, 7.0}));
}

TEST(LineLimits, APointCountsOnlyWithBothCoordinatesFinite) {
  const std::vector<double> x = {0, 1, 2, 3, kNaN, 5};
  const std::vector<double> y = {1, kNaN, -4, 2, 100, 3};
  DataLimits lx, ly;
  line_limits(x, y, lx, ly);
  EXPECT_EQ(lx.range(Scale::kLinear), (Range{0.0, 5.0}));   // x = 1 (y NaN) and x NaN left out
  EXPECT_EQ(ly.range(Scale::kLinear), (Range{-4.0, 3.0}));  // y = 100 (x NaN) left out
}

TEST(Nonsingular, WidensARangeWithoutWidthAroundItsValue) {
  struct Case {
    const char* name;
    Range in;
    Scale scale;
    Range out;
  };
  // On a linear scale a point is widened by 5 % of its size, so 5 gets 0.25 on each side; 0 has no
  // size and gets 0.05. On a log scale it grows to the decades around it, 5 to 1..10, and a value
  // that is itself a decade moves one decade each way.
  const Case cases[] = {
      {"positive point", {5, 5}, Scale::kLinear, {4.75, 5.25}},
      {"zero", {0, 0}, Scale::kLinear, {-0.05, 0.05}},
      {"negative point", {-2, -2}, Scale::kLinear, {-2.1, -1.9}},
      {"has width", {0, 199}, Scale::kLinear, {0, 199}},
      {"inverted has width", {199, 0}, Scale::kLinear, {199, 0}},
      {"log point", {5, 5}, Scale::kLog, {1, 10}},
      {"log decade", {1, 1}, Scale::kLog, {0.1, 10}},
      {"log floor", {1e-12, 1e-12}, Scale::kLog, {1e-13, 1e-11}},
      {"log has width", {1e-12, 1e3}, Scale::kLog, {1e-12, 1e3}},
  };
  for (const Case& c : cases) expect_range(nonsingular(c.in, c.scale), c.out, c.name);
}

TEST(AddMargins, FivePercentOfTheWidthOnEachSide) {
  struct Case {
    const char* name;
    Range in;
    Scale scale;
    Range out;
  };
  // On a log scale the margin is taken from the exponents: 1e-12 to 1e3 spans 15 decades, so each
  // side gets 0.75 of a decade. In the overflow case the width of 2e308 is beyond a double, and
  // the range comes back unchanged.
  const Case cases[] = {
      {"samples", {0, 199}, Scale::kLinear, {-9.95, 208.95}},
      {"symmetric", {-1, 1}, Scale::kLinear, {-1.1, 1.1}},
      {"negative", {-7.3, -1.2}, Scale::kLinear, {-7.605, -0.895}},
      {"decades", {1e-12, 1e3}, Scale::kLog, {std::pow(10.0, -12.75), std::pow(10.0, 3.75)}},
      {"one decade", {1, 10}, Scale::kLog, {std::pow(10.0, -0.05), std::pow(10.0, 1.05)}},
      {"overflow keeps the range", {-1e308, 1e308}, Scale::kLinear, {-1e308, 1e308}},
  };
  for (const Case& c : cases) expect_range(add_margins(c.in, c.scale, kAutoscaleMargin), c.out, c.name);
}

TEST(AutoscaleRange, FitsTheDataOrKeepsThePreviousRange) {
  DataLimits none;
  none.include(kNaN);
  expect_range(autoscale_range(none, Scale::kLinear, {3, 4}), {3, 4}, "no finite data keeps the range");

  DataLimits point;
  point.include(5.0);
  // Widening comes before the margin: 5 becomes 4.75 to 5.25, and 5 % of that width of 0.5 adds
  // 0.025 on each side.
  expect_range(autoscale_range(point, Scale::kLinear, {0, 1}), {4.725, 5.275}, "single point widened");

  DataLimits non_positive;
  non_positive.include(0.0);
  non_positive.include(-3.0);
  expect_range(autoscale_range(non_positive, Scale::kLog, {1, 10}), {1, 10}, "log without positive data");
  expect_range(autoscale_range(non_positive, Scale::kLinear, {1, 10}), {-3.15, 0.15}, "same data, linear");
}

TEST(CheckedLimits, KeepTheBoundsAScaleCannotShow) {
  struct Case {
    const char* name;
    double lo, hi;
    Scale scale;
    Range current;
    Range out;
  };
  // Each bound is judged by itself, and an unusable one is replaced by the same bound of the
  // current range: 0 on a log scale gives way to 1 while the new 10 is taken. Equal bounds are
  // widened, and an inverted pair keeps its direction.
  const Case cases[] = {
      {"plain", 0, 3.98, Scale::kLinear, {0, 1}, {0, 3.98}},
      {"single bin on log", 0.5, 0.5, Scale::kLog, {1, 10}, {0.1, 1}},
      {"single point on linear", 0, 0, Scale::kLinear, {0, 1}, {-0.05, 0.05}},
      {"zero on log keeps lo", 0, 10, Scale::kLog, {1, 100}, {1, 10}},
      {"NaN keeps lo", kNaN, 5, Scale::kLinear, {0, 1}, {0, 5}},
      {"infinite keeps both", kInf, -kInf, Scale::kLinear, {2, 3}, {2, 3}},
      {"inverted is kept", 5, 1, Scale::kLinear, {0, 1}, {5, 1}},
  };
  for (const Case& c : cases) expect_range(checked_limits(c.lo, c.hi, c.scale, c.current), c.out, c.name);
}

TEST(ValidForScale, ReplacesBoundsALogAxisCannotShowFromTheData) {
  DataLimits data;
  for (double v : {0.0, 2.0, 100.0}) data.include(v);
  // The margin in exponents between the smallest positive value, 2, and 100: about 1.699 * 0.05 =
  // 0.085, which puts the lower bound near 1.64.
  const double delta = (2.0 - std::log10(2.0)) * kAutoscaleMargin;
  expect_range(valid_for_scale({-5, 100}, Scale::kLog, data), {std::pow(10.0, std::log10(2.0) - delta), 100},
               "lower bound from the data");
  expect_range(valid_for_scale({0, 1}, Scale::kLog, DataLimits{}), {1, 10}, "no data: default");
  expect_range(valid_for_scale({-5, 100}, Scale::kLinear, data), {-5, 100}, "linear keeps it");
  // The unusable bound becomes 1 and the range still runs downwards. In the next case 1 would lie
  // above the kept 0.5 and turn the direction round, so the whole default is expected.
  expect_range(valid_for_scale({20, 0}, Scale::kLog, DataLimits{}), {20, 1}, "inverted stays inverted");
  expect_range(valid_for_scale({0.5, -3}, Scale::kLog, DataLimits{}), {1, 10},
               "kept bound on the wrong side");
}

}  // namespace
}  // namespace brenvix::plot
