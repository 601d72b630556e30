// Decimated lines: short lines stay as they are; long ones keep their data limits, their breaks
// and, in every pixel column of axes up to half the column count wide, the heights of the full
// line within one decimation column.
#include "analysis/line_decimation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "ui/plot/line_path.h"

namespace brenvix {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr std::size_t kColumns = 4096;

struct TestLine {
  std::vector<double> x, y;
};

// A random walk with spikes over x = first, first + 1, ..., with NaN at the `gaps`.
TestLine walk(std::size_t n, double first, std::vector<std::size_t> gaps = {}) {
  std::mt19937 random(17);
  std::normal_distribution<double> step(0.0, 1.0);
  TestLine line;
  double y = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    y += step(random);
    line.x.push_back(first + static_cast<double>(i));
    line.y.push_back(i % 9973 == 0 ? y + 500.0 : y);
  }
  for (std::size_t g : gaps) line.y[g] = kNaN;
  return line;
}

std::pair<double, double> finite_extremes(const std::vector<double>& y) {
  double lo = INFINITY, hi = -INFINITY;
  for (double v : y) {
    if (std::isfinite(v)) lo = std::min(lo, v), hi = std::max(hi, v);
  }
  return {lo, hi};
}

TEST(LineDecimationTest, ShortLinesStayAsTheyAre) {
  TestLine line = walk(kDecimateAbove, 0.0, {5});
  const TestLine before = line;
  decimate_line(line.x, line.y, 100);
  EXPECT_EQ(line.x, before.x);
  EXPECT_EQ(line.y.size(), before.y.size());
}

struct DecimationCase {
  const char* name;
  bool log_x;
  double first_x;
};

TEST(LineDecimationTest, LongLinesKeepLimitsBreaksAndHeightsPerPixelColumn) {
  const DecimationCase cases[] = {{"linear x", false, 0.0}, {"log x", true, 1.0}};
  for (const DecimationCase& c : cases) {
    SCOPED_TRACE(c.name);
    const TestLine full = walk(1'000'000, c.first_x, {1000, 1001, 1002, 500'000, 999'998});
    TestLine reduced = full;
    decimate_line(reduced.x, reduced.y, kColumns, c.log_x);
    EXPECT_LE(reduced.x.size(), 4 * kColumns + 8);
    EXPECT_EQ(reduced.x.front(), full.x.front());
    EXPECT_EQ(reduced.x.back(), full.x.back());
    EXPECT_EQ(finite_extremes(reduced.y), finite_extremes(full.y));

    const plot::Scale scale = c.log_x ? plot::Scale::kLog : plot::Scale::kLinear;
    const plot::Range x_range{full.x.front(), full.x.back()};
    const auto [lo, hi] = finite_extremes(full.y);
    for (double width : {300.0, 952.0, kColumns / 2.0}) {
      SCOPED_TRACE(width);
      const plot::AxisMap x_map(scale, x_range, 0, width);
      const plot::AxisMap y_map(plot::Scale::kLinear, {lo, hi}, 400, 0);
      plot::LinePath full_path, reduced_path;
      plot::build_line_path(full.x, full.y, x_map, y_map, full_path);
      plot::build_line_path(reduced.x, reduced.y, x_map, y_map, reduced_path);
      EXPECT_EQ(reduced_path.run_ends.size(), full_path.run_ends.size()) << "the same breaks";
      // Heights per pixel column: the kept points reach each column's extremes within one
      // decimation column (a fraction of a pixel) of the column.
      const double slack = width / static_cast<double>(kColumns);
      const auto reach = [&](const TestLine& line, double from, double to) {
        double top = INFINITY, bottom = -INFINITY;
        for (std::size_t i = 0; i < line.x.size(); ++i) {
          const double px = x_map.to_pixel(line.x[i]);
          const double py = y_map.to_pixel(line.y[i]);
          if (px >= from && px < to && !std::isnan(py))
            top = std::min(top, py), bottom = std::max(bottom, py);
        }
        return std::pair{top, bottom};
      };
      for (int column = 0; column < static_cast<int>(width); column += 97) {
        const auto [full_top, full_bottom] = reach(full, column, column + 1);
        if (!std::isfinite(full_top)) continue;
        const auto [top, bottom] = reach(reduced, column - slack, column + 1 + slack);
        EXPECT_LE(top, full_top) << "column " << column;
        EXPECT_GE(bottom, full_bottom) << "column " << column;
      }
    }
  }
}

// The rule of even_line_kept_points, value by value: in each column the first, lowest, highest
// and last finite value (the first of equal extremes), and the first of each run of non-finite
// values, which ends the column's stretch before it.
std::vector<std::size_t> kept_one_by_one(const std::vector<double>& y, std::size_t length,
                                         std::size_t columns) {
  std::vector<std::size_t> kept;
  const auto keep = [&](std::vector<std::size_t> picks) {
    std::sort(picks.begin(), picks.end());
    for (const std::size_t p : picks)
      if (kept.empty() || kept.back() != p) kept.push_back(p);
  };
  std::int64_t open_column = -1;
  std::size_t first = 0, low = 0, high = 0, last = 0;
  bool in_gap = false;
  const std::size_t n = std::min(y.size(), length);
  for (std::size_t i = 0; i < n; ++i) {
    // The column holding i: the last c whose start ceil(c (length - 1) / columns) is at most i.
    std::size_t column = i * columns / (length - 1);
    while ((column * (length - 1) + columns - 1) / columns > i) --column;
    while (((column + 1) * (length - 1) + columns - 1) / columns <= i) ++column;
    if (!std::isfinite(y[i])) {
      if (open_column >= 0) keep({first, low, high, last});
      open_column = -1;
      if (!in_gap) kept.push_back(i);
      in_gap = true;
    } else if (open_column != static_cast<std::int64_t>(column)) {
      if (open_column >= 0) keep({first, low, high, last});
      open_column = static_cast<std::int64_t>(column);
      first = low = high = last = i;
      in_gap = false;
    } else {
      if (y[i] < y[low]) low = i;
      if (y[i] > y[high]) high = i;
      last = i;
    }
  }
  if (open_column >= 0) keep({first, low, high, last});
  if (n < length && !in_gap) kept.push_back(n);
  return kept;
}

TEST(LineDecimationTest, EvenLinesKeepThePointsOfTheValueByValueRuleWhoeverReadsThem) {
  for (unsigned seed = 1; seed <= 60; ++seed) {
    std::mt19937 random(seed);
    const auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    // Few distinct values, so that columns hold equal extremes; breaks now and then, in runs.
    std::vector<double> y(static_cast<std::size_t>(pick(2, 30'000)));
    const int breaks = pick(0, 3);
    for (std::size_t i = 0; i < y.size(); ++i) {
      const int kind = pick(0, 999);
      y[i] = kind % 3 == 0 ? -0.0 : pick(-4, 4);
      // A break is a run of NaN or infinite values, often longer than a column.
      for (int run = kind < breaks ? pick(1, 60) : 0; run > 0 && i < y.size(); --run, ++i) {
        y[i] = kind % 2 == 0 ? kNaN : -INFINITY;
      }
    }
    const std::size_t length = y.size() + static_cast<std::size_t>(pick(0, 1) * pick(0, 500));
    const auto columns = static_cast<std::size_t>(pick(1, 3000));
    const std::vector<std::size_t> want = kept_one_by_one(y, length, columns);
    // Read by one thread, and by several that each take whole columns.
    for (const unsigned threads : {1u, 2u, 3u, 7u}) {
      ASSERT_EQ(even_line_kept_points(y, length, columns, threads), want)
          << "seed " << seed << ", " << threads;
    }
  }
}

}  // namespace
}  // namespace brenvix
