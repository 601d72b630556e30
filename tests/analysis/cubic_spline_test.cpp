#include "analysis/cubic_spline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace brenvix {
namespace {

std::vector<double> fit(const std::vector<double>& x, const std::vector<double>& y, std::size_t grid) {
  std::vector<double> out(grid);
  SplineWorkspace work;
  interpolate_cubic_spline(x, y, out, work);
  return out;
}

struct Reproduced {
  std::string name;
  std::vector<double> x;
  std::function<double(double)> f;
  std::size_t grid;
};

// A not-a-knot spline through four or more samples of a polynomial of degree <= 3 is that
// polynomial, inside the knots and (by the extended end pieces) beyond them.
TEST(CubicSpline, ReproducesPolynomialsOfDegreeThreeOrLess) {
  const std::vector<Reproduced> cases = {
      {"line, irregular knots", {-3, 0, 1, 4, 9, 10, 14}, [](double t) { return 2.5 * t - 7.0; }, 14},
      {"cubic, irregular knots",
       {-2, 1, 2, 5, 7, 12},
       [](double t) { return 0.1 * t * t * t - t * t + 3; },
       13},
      {"cubic, four knots", {-1, 3, 4, 11}, [](double t) { return -0.02 * t * t * t + 0.5 * t; }, 11},
      {"cubic, knots inside the grid", {2, 3, 6, 8, 10}, [](double t) { return 0.01 * t * t * t - 1; }, 13},
      {"cubic, fractional knots",
       {-0.5, 0.25, 1.75, 2.5, 4.2},
       [](double t) { return t * t * t - 2 * t; },
       5},
      {"cubic, one grid point", {-1, 0.5, 2, 7}, [](double t) { return 2 * t * t * t + t; }, 1},
      {"cubic, three grid points", {-1, 0.5, 2, 7}, [](double t) { return 2 * t * t * t + t; }, 3},
  };
  for (const auto& c : cases) {
    std::vector<double> y;
    for (double xi : c.x) y.push_back(c.f(xi));
    const auto out = fit(c.x, y, c.grid);
    for (std::size_t t = 0; t < c.grid; ++t) {
      const double expected = c.f(static_cast<double>(t));
      EXPECT_NEAR(out[t], expected, 1e-12 * std::max(1.0, std::fabs(expected))) << c.name << ", t = " << t;
    }
  }
}

// Envelopes through knots of one value must be exactly that value: a last-bit wobble breaks the
// exact-zero runs that quantised signals rely on.
TEST(CubicSpline, EqualValuesGiveAnExactlyConstantCurve) {
  const std::vector<std::vector<double>> knot_sets = {
      {-2, 0, 3, 7}, {-5, -1, 2, 3, 8, 9, 13, 21}, {0, 0.5, 1.25, 3.75, 4.0, 6.5}};
  for (const double value : {0.1, -3.7, 1.0 / 3.0, 12345.678}) {
    for (const auto& x : knot_sets) {
      const std::vector<double> y(x.size(), value);
      const auto out = fit(x, y, 7);
      for (std::size_t t = 0; t < out.size(); ++t) {
        EXPECT_EQ(out[t], value) << x.size() << " knots, value " << value << ", t = " << t;
      }
    }
  }
}

TEST(CubicSpline, ThreeKnotsGiveTheNaturalSpline) {
  // Through (0,0), (2,1), (4,0) the natural spline is 3/4 s - 1/8 s^3 (s = t/2) on the left half,
  // so 0.6875 at t = 1; a not-a-knot curve would be the parabola, 0.75 there.
  const auto peak = fit({0, 2, 4}, {0, 1, 0}, 5);
  const std::vector<double> expected = {0.0, 0.6875, 1.0, 0.6875, 0.0};
  for (std::size_t t = 0; t < expected.size(); ++t) EXPECT_NEAR(peak[t], expected[t], 1e-15) << "t = " << t;

  // A natural spline keeps straight lines straight.
  const auto line = fit({-1, 2, 6}, {-2, 4, 12}, 6);
  for (std::size_t t = 0; t < line.size(); ++t) EXPECT_NEAR(line[t], 2.0 * static_cast<double>(t), 1e-14);
}

TEST(CubicSpline, RefusesKnotsItCannotInterpolate) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    std::string name;
    std::vector<double> x, y;
  } cases[] = {
      {"no knots", {}, {}},
      {"one knot", {0}, {1}},
      {"two knots", {0, 5}, {1, 2}},
      {"lengths differ", {0, 1, 2, 3}, {1, 2, 3}},
      {"repeated position", {0, 1, 1, 3}, {1, 2, 3, 4}},
      {"decreasing position", {0, 2, 1, 3}, {1, 2, 3, 4}},
      {"NaN value", {0, 1, 2, 3}, {1, nan, 3, 4}},
      {"infinite position", {0, 1, 2, std::numeric_limits<double>::infinity()}, {1, 2, 3, 4}},
  };
  for (const auto& c : cases) {
    std::vector<double> out(4);
    SplineWorkspace work;
    EXPECT_THROW(interpolate_cubic_spline(c.x, c.y, out, work), std::invalid_argument) << c.name;
  }
}

// A workspace grown by a large fit must not leak stale values into a smaller one, nor the other
// way round.
TEST(CubicSpline, ReusedWorkspaceGivesTheSameCurve) {
  std::vector<double> big_x, big_y;
  for (int i = -2; i < 60; i += 3) {
    big_x.push_back(i);
    big_y.push_back(std::sin(0.3 * i));
  }
  const std::vector<double> small_x = {-1, 2, 3, 9};
  const std::vector<double> small_y = {1, -2, 0.5, 4};
  SplineWorkspace work;
  std::vector<double> out_big(60), out_small(9), again_big(60);
  interpolate_cubic_spline(big_x, big_y, out_big, work);
  interpolate_cubic_spline(small_x, small_y, out_small, work);
  interpolate_cubic_spline(big_x, big_y, again_big, work);
  EXPECT_EQ(out_small, fit(small_x, small_y, 9));
  EXPECT_EQ(out_big, again_big);
  EXPECT_EQ(out_big, fit(big_x, big_y, 60));
}

// The envelopes are fitted in pairs; each curve of a pair must be exactly what a single fit gives,
// whatever the two knot counts are.
TEST(CubicSpline, PairGivesExactlyTheSingleFits) {
  std::vector<std::vector<double>> xs = {{-2, 1, 5}, {-3, 0, 2, 9}, {-0.5, 0.25, 1.75, 2.5, 4.2, 30}};
  std::vector<double> many;
  for (int i = -4, step = 0; i < 70; i += 1 + step % 4, ++step) many.push_back(i);  // irregular spacing
  xs.push_back(many);
  auto values = [](const std::vector<double>& x) {
    std::vector<double> y;
    for (double v : x) y.push_back(std::sin(1.7 * v) + 0.1 * v);
    return y;
  };
  for (const auto& xa : xs) {
    for (const auto& xb : xs) {
      for (const std::size_t grid : {std::size_t{2}, std::size_t{9}, std::size_t{64}}) {
        const auto ya = values(xa);
        const auto yb = values(xb);
        std::vector<double> out_a(grid), out_b(grid);
        SplineWorkspace work;
        interpolate_cubic_spline_pair({xa, ya, out_a}, {xb, yb, out_b}, work);
        EXPECT_EQ(out_a, fit(xa, ya, grid)) << xa.size() << " and " << xb.size() << " knots, grid " << grid;
        EXPECT_EQ(out_b, fit(xb, yb, grid)) << xa.size() << " and " << xb.size() << " knots, grid " << grid;
      }
    }
  }
}

}  // namespace
}  // namespace brenvix
