// The time plot's line over a window of many values: thinned to a few points per narrow column,
// with the same first and last points, limits, heights in every column and breaks as the full
// line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <random>
#include <set>
#include <vector>

#include "analysis/line_decimation.h"
#include "tests/nan_compare.h"
#include "ui/plot/time_axis.h"

namespace brenvix {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

std::vector<double> positions(std::size_t count, double fs) {
  std::vector<double> x(count);
  for (std::size_t i = 0; i < count; ++i) x[i] = static_cast<double>(i) / fs;
  return x;
}

// Random values with spikes and runs of NaN and infinite values.
std::vector<double> random_values(std::size_t count, unsigned seed) {
  std::mt19937 random(seed);
  std::normal_distribution<double> noise(0.0, 1.0);
  std::uniform_int_distribution<int> kind(0, 9999);
  std::vector<double> y(count);
  for (std::size_t i = 0; i < count; ++i) {
    const int k = kind(random);
    y[i] = k < 3 ? kNaN : k < 5 ? -kInf : k < 8 ? 1e3 * noise(random) : noise(random);
    if (k == 0) {  // a longer gap
      for (std::size_t j = 0; j < 40 && i < count; ++j, ++i) y[i] = kNaN;
      --i;
    }
  }
  return y;
}

struct Extremes {
  double low = kInf, high = -kInf;
  void add(double v) { low = std::min(low, v), high = std::max(high, v); }
  bool operator==(const Extremes&) const = default;
};

TEST(WindowLine, AWindowOfFewValuesIsDrawnPointByPoint) {
  const std::vector<double> x = positions(kWholeWindowEntries, 50.0);
  const std::vector<double> values = random_values(kDecimateAbove, 3);
  std::vector<double> x_out, y_out;
  window_line(x, values, 2048, x_out, y_out);
  EXPECT_EQ(x_out, x);
  std::vector<double> want;
  fill_window(values, x.size(), want);
  EXPECT_TRUE(test::same_values(y_out, want));
}

TEST(WindowLine, AWindowOfManyValuesKeepsThePictureOfTheFullLine) {
  const struct {
    const char* name;
    std::size_t values;
    std::size_t covered;  // positions; NaN after the values
    double fs;
    std::size_t columns;
  } cases[] = {
      {"a full window of samples", 300'000, 300'000, 1.0, 2048},
      {"a full window on the time axis", 1'000'003, 1'000'003, 977.0, 3000},
      {"values followed by the empty rest", 40'000, kWholeWindowEntries, 1.0, 2048},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<double> x = positions(c.covered, c.fs);
    const std::vector<double> values = random_values(c.values, static_cast<unsigned>(c.values));
    std::vector<double> x_out, y_out;
    window_line(x, values, c.columns, x_out, y_out);
    ASSERT_EQ(x_out.size(), y_out.size());
    EXPECT_LT(x_out.size(), 4 * (c.columns + 1) + c.values / 100) << "a few points per column";

    // Every kept point is a point of the full line, in order.
    std::vector<std::size_t> index(x_out.size());
    for (std::size_t k = 0; k < x_out.size(); ++k) {
      index[k] = static_cast<std::size_t>(std::lround(x_out[k] * c.fs));
      ASSERT_EQ(x_out[k], x[index[k]]);
      ASSERT_TRUE(test::same_value(y_out[k], index[k] < c.values ? values[index[k]] : kNaN));
      if (k > 0) {
        ASSERT_GT(index[k], index[k - 1]);
      }
    }
    EXPECT_EQ(index.front(), 0u) << "starts where the full line starts";
    EXPECT_EQ(index.back(), c.values < c.covered ? c.values : c.covered - 1) << "and ends where it ends";

    // The heights in every narrow column, hence the data limits, and the breaks.
    const auto column = [&](std::size_t i) { return i * c.columns / (c.covered - 1); };
    std::map<std::size_t, Extremes> full, kept;
    std::set<std::size_t> full_breaks, kept_breaks;
    const auto full_value = [&](std::size_t i) { return i < c.values ? values[i] : kNaN; };
    for (std::size_t i = 0; i < c.covered; ++i) {
      if (std::isfinite(full_value(i))) {
        full[column(i)].add(full_value(i));
      } else if (i == 0 || std::isfinite(full_value(i - 1))) {
        full_breaks.insert(i);
      }
    }
    for (std::size_t k = 0; k < index.size(); ++k) {
      if (std::isfinite(y_out[k])) {
        kept[column(index[k])].add(y_out[k]);
      } else {
        kept_breaks.insert(index[k]);
      }
    }
    EXPECT_TRUE(full == kept) << "the lowest and highest value of every column";
    EXPECT_EQ(kept_breaks, full_breaks) << "the first of every run of missing values";
  }
}

}  // namespace
}  // namespace brenvix
