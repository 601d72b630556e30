// Dense lines filled column by column look like the same lines drawn as polylines: each figure is
// drawn both ways and the images compared pixel by pixel.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "tests/ui/plot/plot_test_support.h"
#include "ui/plot/figure_renderer.h"

namespace brenvix::plot {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

std::vector<double> noisy_sine(std::size_t n, double noise_level, unsigned seed) {
  std::mt19937 random(seed);
  std::normal_distribution<double> noise(0.0, noise_level);
  std::vector<double> y(n);
  for (std::size_t i = 0; i < n; ++i) y[i] = std::sin(static_cast<double>(i) * 12.0 / n) + noise(random);
  return y;
}

std::vector<double> with_gaps(std::vector<double> y) {
  for (std::size_t i = 0; i < y.size(); ++i) {
    if ((i / (y.size() / 10)) % 3 == 1) y[i] = kNaN;  // three gaps of a tenth each
    if (i % 997 == 0) y[i] = kNaN;                    // and single missing values
  }
  return y;
}

std::vector<double> near_constant(std::size_t n) {
  std::vector<double> y = noisy_sine(n, 1.0, 4);
  for (double& v : y) v = 1.0 + v * 1e-4;
  y.front() = 0.0;  // keeps the range wide, so the line runs flat
  y.back() = 2.0;
  return y;
}

// A quiet sine that turns noisy halfway: filled where it is noisy, stroked where it is quiet.
std::vector<double> quiet_then_noisy(std::size_t n) {
  std::vector<double> y = noisy_sine(n, 0.4, 7);
  for (std::size_t i = 0; i < n / 2; ++i) y[i] = std::sin(static_cast<double>(i) * 12.0 / n);
  return y;
}

std::vector<double> spikes(std::size_t n) {
  std::vector<double> y = noisy_sine(n, 0.05, 5);
  for (std::size_t i = 101; i < n; i += 1733) y[i] = (i % 2 == 0 ? 1e6 : -1e6);
  return y;
}

// A figure to draw both ways: one axes, one line of `y` over x = 0, 1, ...
struct Case {
  std::string name;
  std::function<std::vector<double>()> values;
  LineStyle style;
  double device_ratio = 1.0;
  bool clipped = false;  // x range inside the data, so the line runs out of the frame both sides
  bool log_log = false;  // a spectrum: x from 1 on, values positive
  DenseLines dense = DenseLines::kAlways;  // the drawing compared with polylines only
};

void PrintTo(const Case& c, std::ostream* out) {
  *out << c.name;
}

QImage draw(const Case& c, DenseLines dense_lines) {
  Figure figure;
  Axes& ax = figure.axes(0);
  std::vector<double> y = c.values();
  std::vector<double> x(y.size());
  for (std::size_t i = 0; i < x.size(); ++i) x[i] = static_cast<double>(i) + (c.log_log ? 1.0 : 0.0);
  if (c.log_log) {
    for (double& v : y) v = std::max(1e-12, std::abs(v) * 100.0 / (1.0 + v * v));
    ax.set_xscale(Scale::kLog);
    ax.set_yscale(Scale::kLog);
  }
  ax.plot(x, y, c.style);
  ax.grid(true, GridWhich::kMajor, 0.3);
  if (c.clipped) ax.set_xlim(x.size() * 0.1, x.size() * 0.9);
  ax.set_title(c.name);
  const QSize size(600, 250);
  QImage image((QSizeF(size) * c.device_ratio).toSize(), QImage::Format_RGB32);
  image.setDevicePixelRatio(c.device_ratio);
  FigureRenderer renderer;
  renderer.set_dense_lines(dense_lines);
  QPainter painter(&image);
  renderer.render(figure, painter, size, QApplication::font());
  return image;
}

struct Difference {
  int largest = 0;     // the largest difference of a channel, 0..255
  double mean = 0.0;   // the mean of the largest channel differences over the inked pixels
  double share = 0.0;  // of the pixels inked in either image, those that differ by more than kNoticeable
  int inked = 0;
};

// A change of a channel by this much (of 255) is hard to see on a line; beyond it a pixel counts
// as differing. Of the inked pixels at most kMostDiffering may differ, and the mean change stays
// below kMostMeanChange: the lines' texture where strokes overlap may differ, not their look.
constexpr int kNoticeable = 48;
constexpr double kMostDiffering = 0.03;
constexpr double kMostMeanChange = 10.0;

Difference compare(const QImage& a, const QImage& b) {
  Difference d;
  int differing = 0;
  for (int y = 0; y < a.height(); ++y) {
    const auto* pa = reinterpret_cast<const QRgb*>(a.constScanLine(y));
    const auto* pb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
    for (int x = 0; x < a.width(); ++x) {
      if (pa[x] == pb[x] && pa[x] == qRgb(255, 255, 255)) continue;
      ++d.inked;
      const int diff = std::max({std::abs(qRed(pa[x]) - qRed(pb[x])), std::abs(qGreen(pa[x]) - qGreen(pb[x])),
                                 std::abs(qBlue(pa[x]) - qBlue(pb[x]))});
      d.largest = std::max(d.largest, diff);
      d.mean += diff;
      if (diff > kNoticeable) ++differing;
    }
  }
  d.share = d.inked == 0 ? 0.0 : static_cast<double>(differing) / d.inked;
  d.mean = d.inked == 0 ? 0.0 : d.mean / d.inked;
  return d;
}

const LineStyle kEmdRow{.color = colours::kBlue, .linewidth = 0.5};
const LineStyle kSpectrum{.color = colours::kTabOrange, .linewidth = 1.0};
const LineStyle kTimePlot{.color = colours::kTabBlue, .linewidth = 1.5, .antialiased = false};
const LineStyle kWide{.color = colours::kRed, .linewidth = 2.2};

std::vector<Case> cases() {
  const auto noise = [] { return noisy_sine(20000, 0.3, 1); };
  const auto sparse = [] { return noisy_sine(2000, 0.3, 2); };
  return {
      {"noise_thin", noise, kEmdRow},
      {"noise_spectrum_width", noise, kSpectrum},
      {"noise_default_width", noise, LineStyle{}},
      {"noise_wide", noise, kWide},
      {"noise_aliased", noise, kTimePlot},
      {"noise_ratio_2", noise, kEmdRow, 2.0},
      {"noise_default_ratio_2", noise, LineStyle{}, 2.0},
      {"noise_wide_ratio_2", noise, kWide, 2.0},
      {"gaps", [] { return with_gaps(noisy_sine(20000, 0.3, 3)); }, kSpectrum},
      {"gaps_aliased", [] { return with_gaps(noisy_sine(20000, 0.3, 3)); }, kTimePlot},
      {"near_constant", [] { return near_constant(20000); }, kSpectrum},
      {"spikes", [] { return spikes(20000); }, kEmdRow},
      {"clipped", noise, LineStyle{}, 1.0, true},
      {"clipped_ratio_2", noise, kSpectrum, 2.0, true},
      {"one_per_pixel", sparse, kSpectrum},
      {"spectrum_log_log", [] { return noisy_sine(5000, 1.0, 6); }, kSpectrum, 1.0, false, true},
      {"quiet_then_noisy_where_cheaper", [] { return quiet_then_noisy(20000); }, kEmdRow, 1.0, false, false,
       DenseLines::kWhereCheaper},
      {"quiet_then_noisy_ratio_2", [] { return quiet_then_noisy(20000); }, kSpectrum, 2.0, false, false,
       DenseLines::kWhereCheaper},
  };
}

class DenseLine : public testing::TestWithParam<Case> {};

TEST_P(DenseLine, LooksLikeThePolylines) {
  const Case& c = GetParam();
  const QImage dense = draw(c, c.dense);
  const QImage polylines = draw(c, DenseLines::kNever);
  test::save_shot(dense, QString::fromStdString(c.name + "_dense"));
  test::save_shot(polylines, QString::fromStdString(c.name + "_polylines"));
  const Difference d = compare(dense, polylines);
  EXPECT_GT(d.inked, 1000);
  EXPECT_NE(dense, polylines) << "nothing was filled";
  EXPECT_LE(d.share, kMostDiffering) << "largest channel difference " << d.largest;
  EXPECT_LE(d.mean, kMostMeanChange);
}

INSTANTIATE_TEST_SUITE_P(Figures, DenseLine, testing::ValuesIn(cases()),
                         [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

}  // namespace
}  // namespace brenvix::plot
