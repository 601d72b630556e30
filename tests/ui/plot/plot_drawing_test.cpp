// What the drawings show, checked at the pixels that matter.
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "tests/ui/plot/plot_test_support.h"
#include "ui/plot/figure_canvas.h"
#include "ui/plot/line_path.h"

namespace brenvix::plot {
namespace {

using test::count_in_column;
using test::near_colour;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Expected colour of the plotted lines: TimePlot names it outright, and
// DefaultWidthWithoutAntialiasingIsTwoPixels counts on it for a line that is given no colour.
const QRgb kTabBlue = qRgb(0x1f, 0x77, 0xb4);
const QRgb kBlack = qRgb(0, 0, 0);

// Maps x data values of a row to pixel columns, using the limits and frame the canvas has at the
// time of the call. Build it after the drawing whose pixels are being checked.
AxisMap x_map(const FigureCanvas& canvas, int row) {
  const QRectF r = canvas.axes_rect(row);
  const Axes& ax = canvas.figure().axes(row);
  return AxisMap(ax.get_xscale(), ax.get_xlim(), r.left(), r.left() + r.width());
}

// The two pixel ends are swapped compared with x_map: the lower limit goes to the bottom of the
// frame, because image rows are counted downwards.
AxisMap y_map(const FigureCanvas& canvas, int row) {
  const QRectF r = canvas.axes_rect(row);
  const Axes& ax = canvas.figure().axes(row);
  return AxisMap(ax.get_yscale(), ax.get_ylim(), r.top() + r.height(), r.top());
}

// The time plot as it is drawn while the trigger is on: a sine over 200 samples with a gap of
// NaN values, the threshold line across it.
struct TimePlot {
  FigureCanvas canvas;
  // Kept so that a test can move the threshold with set_ydata and draw again without building the
  // plot anew.
  std::shared_ptr<Line> line, threshold;
  std::vector<double> x, y;

  TimePlot() : x(200), y(200) {
    canvas.resize(600, 250);
    for (std::size_t i = 0; i < 200; ++i) {
      x[i] = static_cast<double>(i);
      // One period is 50 samples. Samples 80 to 119 are NaN, so 79 is the last finite sample
      // before the gap and 120 the first one after it; the tests' columns depend on these numbers.
      y[i] = (i >= 80 && i < 120) ? kNaN : std::sin(2.0 * std::numbers::pi * static_cast<double>(i) / 50.0);
    }
    Axes& ax = canvas.figure().axes(0);
    line = ax.plot(x, y, {.color = colours::kTabBlue, .antialiased = false});
    ax.set_xlim(0, 199);
    ax.set_xlabel("Sample");
    ax.set_ylabel("Value");
    ax.set_title("Plot of Column 1");
    threshold = ax.axhline(0.5, {.color = colours::kRed, .linewidth = 1.0});
    canvas.draw();
  }
};

TEST(PlotDrawing, NaNGapIsEmptyAndTheLineRunsOnEitherSide) {
  TimePlot plot;
  const QImage& image = plot.canvas.image();
  test::save_shot(image, "time_plot_nan_gap");
  const QRectF r = plot.canvas.axes_rect(0);
  const AxisMap xm = x_map(plot.canvas, 0);
  // One row is left out at the top and at the bottom, so that the frame's own lines are not
  // counted.
  const int top = static_cast<int>(r.top()) + 1;
  const int bottom = static_cast<int>(r.bottom()) - 1;
  const auto blue = [](QRgb p) { return near_colour(p, kTabBlue); };
  // The line's width can spill a little past its end points at samples 79 and 120, so the check
  // starts three columns after the one and stops short of the other.
  for (int column = static_cast<int>(xm.to_pixel(79)) + 3; column < static_cast<int>(xm.to_pixel(120)) - 2;
       ++column) {
    EXPECT_EQ(count_in_column(image, column, top, bottom, blue), 0)
        << "column " << column << " inside the gap";
  }
  // The sine is about 0.95, -0.95, 0.59, -0.59 and -0.95 at these samples, away from the threshold
  // at 0.5, so the red line does not hide the blue one there.
  for (double sample : {10.0, 40.0, 70.0, 130.0, 190.0}) {
    const int column = static_cast<int>(std::lround(xm.to_pixel(sample)));
    EXPECT_GT(count_in_column(image, column, top, bottom, blue), 0) << "sample " << sample;
  }
}

TEST(PlotDrawing, DefaultWidthWithoutAntialiasingIsTwoPixels) {
  FigureCanvas canvas;
  canvas.resize(600, 250);
  Axes& ax = canvas.figure().axes(0);
  ax.plot(std::vector<double>{0, 10}, std::vector<double>{0, 0}, {.antialiased = false});
  // The diagonal stretches the y range evenly to both sides of 0, and being black it does not add
  // to the blue count.
  ax.plot(std::vector<double>{0, 10}, std::vector<double>{-1, 1},
          {.color = colours::kBlack, .linewidth = 0.5});
  canvas.draw();
  // The diagonal crosses the horizontal line at x = 5, the centre of the frame. Forty columns to
  // the right the two are apart, so no blue pixel is covered.
  const int column = static_cast<int>(canvas.axes_rect(0).center().x()) + 40;
  const QRectF r = canvas.axes_rect(0);
  EXPECT_EQ(
      count_in_column(canvas.image(), column, static_cast<int>(r.top()) + 1, static_cast<int>(r.bottom()) - 1,
                      [](QRgb p) { return near_colour(p, kTabBlue); }),
      2);
}

TEST(PlotDrawing, HorizontalLineSitsAtItsHeightAndMoves) {
  TimePlot plot;
  for (double level : {0.5, -0.75}) {
    SCOPED_TRACE(level);
    const double heights[] = {level, level};
    // The level line has two points, one at each end, so both get the same height to keep it
    // horizontal. The image shows the move only after the next draw().
    plot.threshold->set_ydata(heights);
    plot.canvas.draw();
    const QImage& image = plot.canvas.image();
    const QRectF r = plot.canvas.axes_rect(0);
    // Inside the gap, where only the threshold line is drawn.
    const int column = static_cast<int>(std::lround(x_map(plot.canvas, 0).to_pixel(100)));
    int reddest = -1;
    for (int y = static_cast<int>(r.top()) + 1; y < static_cast<int>(r.bottom()); ++y) {
      const QRgb p = image.pixel(column, y);
      // White has green 255 and fails the second condition. Among the reddish rows the one with
      // the least green wins, and on a tie the upper one stays; -1 means that none was found yet.
      if (qRed(p) > 200 && qGreen(p) < 160 &&
          (reddest < 0 || qGreen(p) < qGreen(image.pixel(column, reddest)))) {
        reddest = y;
      }
    }
    ASSERT_GE(reddest, 0) << "no red line";
    EXPECT_NEAR(reddest, y_map(plot.canvas, 0).to_pixel(level), 1.0);
  }
}

// A level line of one pixel covers exactly one row at full colour wherever its level falls between
// pixel rows, and the row it covers is the one nearest to its level.
TEST(PlotDrawing, HorizontalLineIsOneCrispRow) {
  TimePlot plot;
  const QRgb red = qRgb(255, 0, 0);
  // The figure is 250 pixels high and the sine spans about 2, so a change of 0.003 is at most
  // about 0.4 pixel. The close levels thus test different positions between two rows.
  for (double level : {0.5, 0.503, 0.507, -0.311}) {
    SCOPED_TRACE(level);
    const double heights[] = {level, level};
    plot.threshold->set_ydata(heights);
    plot.canvas.draw();
    const QImage& image = plot.canvas.image();
    const QRectF r = plot.canvas.axes_rect(0);
    const int column = static_cast<int>(std::lround(x_map(plot.canvas, 0).to_pixel(100)));
    const int top = static_cast<int>(r.top()) + 1;
    const int bottom = static_cast<int>(r.bottom()) - 1;
    // The two counts belong together: this one finds a single row in full red, the next one finds
    // a single row that is not white. A line smeared over two rows would fail at least one of
    // them.
    EXPECT_EQ(count_in_column(image, column, top, bottom, [red](QRgb p) { return near_colour(p, red); }), 1);
    EXPECT_EQ(count_in_column(image, column, top, bottom, [](QRgb p) { return !test::is_white(p); }), 1)
        << "pale rows beside the line";
    const double y = y_map(plot.canvas, 0).to_pixel(level);
    EXPECT_TRUE(near_colour(image.pixel(column, static_cast<int>(std::lround(y))), red)) << y;
  }
}

TEST(PlotDrawing, LogTicksSitAtDecades) {
  FigureCanvas canvas;
  canvas.resize(600, 250);
  Axes& ax = canvas.figure().axes(0);
  const std::size_t bins = 5000;
  std::vector<double> freq(bins), mag(bins);
  for (std::size_t k = 0; k < bins; ++k) {
    // Runs from 0.0002 to 0.5001, so exactly three decades, 0.001, 0.01 and 0.1, lie inside.
    freq[k] = static_cast<double>(k + 2) / 10000.0;
    mag[k] = std::max(1e-12, 100.0 / (1.0 + 1e4 * freq[k] * freq[k] * static_cast<double>(k % 7 + 1)));
  }
  ax.plot(freq, mag, {.color = colours::kTabOrange, .linewidth = 1.0});
  ax.set_xscale(Scale::kLog);
  ax.set_yscale(Scale::kLog);
  // Setting the limits to the data's ends leaves no margin at the sides, which keeps the number of
  // decades on the x axis at three.
  ax.set_xlim(freq.front(), freq.back());
  ax.set_xlabel("Frequency (Hz)");
  ax.set_ylabel("Magnitude");
  ax.set_title("FFT Spectrum (Fs=1 Hz, DC removed)");
  ax.grid(true, GridWhich::kBoth, 0.3);
  canvas.draw();
  const QImage& image = canvas.image();
  test::save_shot(image, "spectrum_log_log");
  const QRectF r = canvas.axes_rect(0);

  // Only major ticks reach 4 pixels below the frame: exactly at 1e-3, 1e-2 and 1e-1.
  std::vector<int> found;
  const int below = static_cast<int>(r.bottom()) + 4;
  for (int x = static_cast<int>(r.left()) + 1; x < static_cast<int>(r.right()); ++x) {
    if (near_colour(image.pixel(x, below), kBlack, 40)) found.push_back(x);
  }
  const AxisMap xm = x_map(canvas, 0);
  ASSERT_EQ(found.size(), 3u);
  for (std::size_t i = 0; i < found.size(); ++i) {
    EXPECT_NEAR(found[i], xm.to_pixel(std::pow(10.0, -3.0 + static_cast<double>(i))), 1.0) << "decade " << i;
  }
  // Left of the frame the major y ticks sit at decades too.
  const AxisMap ym = y_map(canvas, 0);
  int ticks = 0;
  for (int y = static_cast<int>(r.top()); y <= static_cast<int>(r.bottom()); ++y) {
    if (!near_colour(image.pixel(static_cast<int>(r.left()) - 4, y), kBlack, 40)) continue;
    ++ticks;
    // Turns the row back into an exponent: its share of the height above the bottom, times the
    // span of the exponents, plus the lower one. With limits 0.001 and 1000 the middle row would
    // give 0. Rounding picks the nearest decade, and the check below demands that the row lies
    // within a pixel of it.
    const double decade = std::round(std::log10(canvas.figure().axes(0).get_ylim().lo) +
                                     (std::log10(canvas.figure().axes(0).get_ylim().hi) -
                                      std::log10(canvas.figure().axes(0).get_ylim().lo)) *
                                         (r.bottom() - y) / r.height());
    EXPECT_NEAR(y, ym.to_pixel(std::pow(10.0, decade)), 1.0) << "y tick at row " << y;
  }
  // Without this the loop would pass even if no tick had been drawn.
  EXPECT_GE(ticks, 2);
}

TEST(PlotDrawing, GridLinesAtMajorAndMinorTicksWithTheirOpacity) {
  FigureCanvas canvas;
  canvas.resize(600, 250);
  Axes& ax = canvas.figure().axes(0);
  ax.set_xscale(Scale::kLog);
  ax.set_xlim(1, 1000);
  ax.grid(true, GridWhich::kBoth, 0.3);
  canvas.draw();
  const AxisMap xm = x_map(canvas, 0);
  const int y = static_cast<int>(canvas.axes_rect(0).center().y());
  // Each channel is 0.3 * 176 + 0.7 * 255 = 231.3, where 176 is 0xb0.
  const QRgb grid = qRgb(231, 231, 231);  // #b0b0b0 at 30 % over white
  EXPECT_TRUE(near_colour(canvas.image().pixel(static_cast<int>(std::lround(xm.to_pixel(10))), y), grid, 3));
  EXPECT_TRUE(near_colour(canvas.image().pixel(static_cast<int>(std::lround(xm.to_pixel(20))), y), grid, 3));
  // On this axis 10 is a major tick and 20 the next minor one, so 15 lies between two grid lines
  // and must stay white.
  EXPECT_TRUE(test::is_white(canvas.image().pixel(static_cast<int>(std::lround(xm.to_pixel(15))), y)));
}

}  // namespace
}  // namespace brenvix::plot
