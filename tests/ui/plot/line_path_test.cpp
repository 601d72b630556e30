/*
 * Covers the way from data values to the points of a drawn line. AxisMap turns a value into a
 * pixel, or into NaN when the axis cannot show it, and build_line_path uses one map per axis to
 * fill a LinePath with points and the ends of its unbroken runs. Where many points fall into one
 * pixel column it keeps a few that preserve the column's extent. The tests feed small arrays with
 * known answers, then dense ones checked by their properties.
 */
#include "ui/plot/line_path.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <random>
#include <vector>

#include "tests/nan_compare.h"

namespace brenvix::plot {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(AxisMap, LinearAndLogKnownAnswers) {
  struct Case {
    const char* name;
    Scale scale;
    Range range;
    double pixel_lo, pixel_hi;
    double value;
    double pixel;  // NaN: not shown
  };
  // Worked by hand: "y downwards" gives 100 - 0.25 * 100 = 75, and "inverted range" puts 2.5 at
  // three quarters of the way from 10 to 0. "log floor" spans 15 decades over 150 pixels; 1e-2
  // lies 10 decades up, so 100 pixels above 150. "linear outside" shows that values beyond the
  // range are extrapolated, not held at the edge.
  const Case cases[] = {
      {"linear", Scale::kLinear, {0, 10}, 100, 200, 5, 150},
      {"linear outside", Scale::kLinear, {0, 10}, 100, 200, -10, 0},
      {"y downwards", Scale::kLinear, {0, 1}, 100, 0, 0.25, 75},
      {"inverted range", Scale::kLinear, {10, 0}, 0, 100, 2.5, 75},
      {"log decade", Scale::kLog, {1, 100}, 0, 200, 10, 100},
      {"log floor", Scale::kLog, {1e-12, 1e3}, 150, 0, 1e-2, 50},
      {"log zero", Scale::kLog, {1, 100}, 0, 200, 0, kNaN},
      {"log negative", Scale::kLog, {1, 100}, 0, 200, -5, kNaN},
      {"NaN", Scale::kLinear, {0, 10}, 0, 100, kNaN, kNaN},
      {"infinity", Scale::kLinear, {0, 10}, 0, 100, kInf, kNaN},
      {"log infinity", Scale::kLog, {1, 10}, 0, 100, kInf, kNaN},
  };
  for (const Case& c : cases) {
    const double pixel = AxisMap(c.scale, c.range, c.pixel_lo, c.pixel_hi).to_pixel(c.value);
    // EXPECT_NEAR fails whenever a side is NaN, so the cases that expect NaN need a comparison
    // that accepts two of them as equal.
    EXPECT_TRUE(test::near_value(pixel, c.pixel, 1e-9)) << c.name;
  }
}

// x 0..100 onto pixels 0..100 and y 0..100 onto pixels 100..0: one pixel per unit.
struct UnitMaps {
  AxisMap x{Scale::kLinear, {0, 100}, 0, 100};
  AxisMap y{Scale::kLinear, {0, 100}, 100, 0};
};

// run_ends holds, for each run, the index one past its last point, and a run starts where the one
// before ended. Points left over from a dropped run would therefore be counted into the next one.
std::vector<std::vector<PixelPoint>> runs_of(const LinePath& path) {
  std::vector<std::vector<PixelPoint>> runs;
  std::size_t start = 0;
  for (std::size_t end : path.run_ends) {
    runs.emplace_back(path.points.begin() + static_cast<std::ptrdiff_t>(start),
                      path.points.begin() + static_cast<std::ptrdiff_t>(end));
    start = end;
  }
  return runs;
}

TEST(LinePath, BreaksAtValuesTheAxesCannotShow) {
  struct Case {
    const char* name;
    Scale y_scale;
    std::vector<double> y;
    std::vector<std::size_t> run_lengths;
  };
  // A lone point between gaps has no segment to draw, so it leaves no run: {1, NaN, 3, NaN, 5, 6}
  // gives just the run of 5 and 6. In "negative on log" the final 5 is dropped for the same
  // reason.
  const Case cases[] = {
      {"no gap", Scale::kLinear, {1, 2, 3, 4}, {4}},
      {"NaN gap", Scale::kLinear, {1, 2, kNaN, kNaN, 5, 6}, {2, 2}},
      {"one-point NaN gap", Scale::kLinear, {1, 2, 3, kNaN, 5, 6}, {3, 2}},
      {"infinity", Scale::kLinear, {1, 2, kInf, 4, 5}, {2, 2}},
      {"isolated point left out", Scale::kLinear, {1, kNaN, 3, kNaN, 5, 6}, {2}},
      {"trailing NaN padding", Scale::kLinear, {1, 2, 3, kNaN, kNaN, kNaN}, {3}},
      {"all NaN", Scale::kLinear, {kNaN, kNaN}, {}},
      {"zero on log", Scale::kLog, {1, 2, 0, 4, 5}, {2, 2}},
      {"negative on log", Scale::kLog, {1, 2, 3, -4, 5}, {3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<double> x(c.y.size());
    // Ten pixels between points put each in a column of its own, so the run lengths show the
    // breaks alone and no thinning.
    for (std::size_t i = 0; i < x.size(); ++i) x[i] = 10.0 * static_cast<double>(i);
    LinePath path;
    build_line_path(x, c.y, AxisMap(Scale::kLinear, {0, 100}, 0, 100), AxisMap(c.y_scale, {1, 10}, 100, 0),
                    path);
    std::vector<std::size_t> lengths;
    for (const auto& run : runs_of(path)) lengths.push_back(run.size());
    EXPECT_EQ(lengths, c.run_lengths);
  }
}

TEST(LinePath, SparsePointsAreKeptAsTheyAre) {
  const std::vector<double> x = {0, 10, 20, 30};
  const std::vector<double> y = {0, 50, 25, 100};
  LinePath path;
  build_line_path(x, y, UnitMaps{}.x, UnitMaps{}.y, path);
  EXPECT_EQ(path.points, (std::vector<PixelPoint>{{0, 100}, {10, 50}, {20, 75}, {30, 0}}));
  EXPECT_EQ(path.run_ends, (std::vector<std::size_t>{4}));
}

TEST(LinePath, APixelColumnKeepsFirstLowestHighestAndLastInDataOrder) {
  // Six points inside column 5, then one in column 6.
  const std::vector<double> x = {5.0, 5.1, 5.2, 5.3, 5.4, 5.5, 6.5};
  // The values 60 and 70 are the ones to go: they lie within the column's extent of 10 to 90 and
  // are neither its first nor its last.
  const std::vector<double> y = {40, 90, 60, 10, 70, 50, 45};
  LinePath path;
  build_line_path(x, y, UnitMaps{}.x, UnitMaps{}.y, path);
  // first (y 40), highest (90, at 5.1), lowest (10, at 5.3), last (50), then the next column.
  EXPECT_EQ(path.points, (std::vector<PixelPoint>{{5.0, 60}, {5.1, 10}, {5.3, 90}, {5.5, 50}, {6.5, 55}}));
}

// A dense noisy line: at most four points per column, and in every column the path reaches exactly
// as high and as low as the data, so the drawing covers the same pixels.
TEST(LinePath, DenseLineCostsPerColumnAndKeepsEachColumnsExtent) {
  std::mt19937 random(7);
  std::normal_distribution<double> noise(50.0, 15.0);
  const std::size_t n = 10000;
  std::vector<double> x(n), y(n);
  for (std::size_t i = 0; i < n; ++i) {
    x[i] = 100.0 * static_cast<double>(i) / static_cast<double>(n - 1);
    y[i] = noise(random);
  }
  const UnitMaps maps;
  LinePath path;
  build_line_path(x, y, maps.x, maps.y, path);
  // x runs from 0 to 100 with both ends included, which touches 101 columns, the last by a single
  // point. The 10000 points must thus shrink to 404 at most.
  EXPECT_LE(path.points.size(), 4u * 101u);

  std::map<long, std::pair<double, double>> data_extent, path_extent;
  const auto widen = [](std::map<long, std::pair<double, double>>& extent, double px, double py) {
    const long column = static_cast<long>(std::floor(px));
    // try_emplace leaves an existing entry alone and reports it as not fresh, so a column's first
    // point sets both ends and later ones widen them.
    auto [it, fresh] = extent.try_emplace(column, py, py);
    if (!fresh) it->second = {std::min(it->second.first, py), std::max(it->second.second, py)};
  };
  for (std::size_t i = 0; i < n; ++i) widen(data_extent, maps.x.to_pixel(x[i]), maps.y.to_pixel(y[i]));
  for (const PixelPoint& p : path.points) widen(path_extent, p.x, p.y);
  // The doubles are compared exactly: the path must hold mapped data points as they are, not
  // rounded or averaged ones.
  EXPECT_EQ(path_extent, data_extent);
}

TEST(LinePath, PointsBesideTheAxesShareOneColumn) {
  std::vector<double> x, y;
  for (int i = 0; i < 1000; ++i) {
    x.push_back(-1000.0 + i);  // all left of the axes (pixels -1000..-1)
    y.push_back(i % 2 == 0 ? 10 : 90);
  }
  x.push_back(50);
  y.push_back(50);
  LinePath path;
  build_line_path(x, y, UnitMaps{}.x, UnitMaps{}.y, path);
  ASSERT_EQ(path.run_ends.size(), 1u);
  // The 1000 points to the left may leave four at most, as a single column would, and the point at
  // 50 is the fifth.
  EXPECT_LE(path.points.size(), 5u);
  // The segment into the axes still starts at the last point beside it.
  ASSERT_GE(path.points.size(), 2u);
  // The last point to the left has i = 999, so x = -1 and, i being odd, y = 90, which is pixel 10.
  // Losing it would change the slope of the line where it enters the axes.
  EXPECT_EQ(path.points[path.points.size() - 2], (PixelPoint{-1.0, 10}));
  EXPECT_EQ(path.points.back(), (PixelPoint{50, 50}));
}

TEST(LinePath, HugeValuesAreBoundedAndSizesThatDifferUseTheCommonLength) {
  const std::vector<double> x = {0, 10, 20, 30};
  const std::vector<double> y = {0, 1e300, -1e300};
  LinePath path;
  build_line_path(x, y, UnitMaps{}.x, UnitMaps{}.y, path);
  // The fourth x has no y and is left out. Pixels are held within 1e6 either way, and since y runs
  // downwards 1e300 ends at -1e6 and -1e300 at 1e6.
  EXPECT_EQ(path.points, (std::vector<PixelPoint>{{0, 100}, {10, -1e6}, {20, 1e6}}));
}

TEST(LinePath, RebuildingReusesTheBuffers) {
  std::vector<double> x(5000), y(5000);
  for (std::size_t i = 0; i < x.size(); ++i) {
    x[i] = static_cast<double>(i) / 50.0;
    // A NaN at each seventh value cuts the line into many short runs, so run_ends grows to a real
    // size as well and its reuse is put to the test.
    y[i] = (i % 7 == 0) ? kNaN : std::sin(static_cast<double>(i));
  }
  LinePath path;
  build_line_path(x, y, UnitMaps{}.x, UnitMaps{}.y, path);
  // Only the addresses are compared later. The second build has the same data and so needs no more
  // room; a changed address would mean that the buffer was allocated anew, a cost paid at each
  // redraw.
  const PixelPoint* points = path.points.data();
  const std::size_t* ends = path.run_ends.data();
  build_line_path(x, y, UnitMaps{}.x, UnitMaps{}.y, path);
  EXPECT_EQ(path.points.data(), points);
  EXPECT_EQ(path.run_ends.data(), ends);
}

}  // namespace
}  // namespace brenvix::plot
