// The figure's layout as drawn: stacked rows aligned, hidden rows blank and in their place, axes
// that stay put while their labels change, and the multiplier texts at the axis ends.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <cmath>
#include <random>
#include <vector>

#include "tests/ui/plot/plot_test_support.h"
#include "ui/plot/figure_canvas.h"
#include "ui/plot/figure_layout.h"

namespace brenvix::plot {
namespace {

// A stacked figure as the decomposition views draw it: every row cleared and hidden, then the
// first `shown` rows drawn, each with its own y label; "Sample" on the last row.
void draw_stacked(FigureCanvas& canvas, int shown, std::size_t n) {
  Figure& figure = canvas.figure();
  std::mt19937 random(3);
  std::normal_distribution<double> noise(0.0, 1.0);
  std::vector<double> x(n), y(n);
  for (std::size_t i = 0; i < n; ++i) x[i] = static_cast<double>(i);
  for (int row = 0; row < figure.rows(); ++row) {
    figure.axes(row).clear();
    figure.axes(row).set_visible(false);
  }
  for (int row = 0; row < shown; ++row) {
    Axes& ax = figure.axes(row);
    ax.set_visible(true);
    const double scale = std::pow(0.5, row);
    for (std::size_t i = 0; i < n; ++i)
      y[i] = scale * (std::sin(static_cast<double>(i) / (8.0 + row)) + 0.3 * noise(random));
    const bool last = row == shown - 1;
    ax.plot(
        x, y,
        {.color = row == 0 ? colours::kBlack : (last ? colours::kBlue : colours::kRed), .linewidth = 0.5});
    ax.set_ylabel(row == 0 ? "Original" : (last ? "A" + std::to_string(row - 1) : "D" + std::to_string(row)));
    ax.grid(true, GridWhich::kMajor, 0.3);
    ax.set_xlim(0, static_cast<double>(n - 1));
  }
  figure.axes(0).set_title("Wavelet Decomposition (db4)");
  figure.axes(figure.rows() - 1).set_xlabel("Sample");
  canvas.draw();
}

FigureOptions stacked_options(int rows, int height) {
  return {.rows = rows, .sharex = true, .width = 800, .height = height, .sizing = FigureSizing::kFollowWidth};
}

TEST(PlotLayout, HiddenRowsDrawNothingAndKeepTheirPlace) {
  FigureCanvas canvas(stacked_options(12, 2400));
  canvas.tight_layout(2.0);
  canvas.resize(800, 2400);
  draw_stacked(canvas, 12, 1000);
  std::vector<QRectF> all_shown;
  for (int row = 0; row < 12; ++row) all_shown.push_back(canvas.axes_rect(row));

  draw_stacked(canvas, 6, 1000);
  const QImage& image = canvas.image();
  test::save_shot(image, "wavelet_12_rows_6_shown");
  for (int row = 0; row < 12; ++row) {
    SCOPED_TRACE(row);
    const QRectF frame = canvas.axes_rect(row);
    EXPECT_EQ(frame.top(), all_shown[static_cast<std::size_t>(row)].top());
    EXPECT_EQ(frame.height(), all_shown[static_cast<std::size_t>(row)].height());
    EXPECT_EQ(frame.left(), canvas.axes_rect(0).left());
    EXPECT_EQ(frame.width(), canvas.axes_rect(0).width());
    const QRect area = frame.toAlignedRect().adjusted(-8, -3, 3, 3);
    if (row < 6) {
      EXPECT_TRUE(test::near_colour(image.pixel(area.left() + 8, area.top() + 3), qRgb(0, 0, 0)));
    } else {
      EXPECT_TRUE(test::all_white(image, area)) << "hidden row draws something";
    }
  }
}

TEST(PlotLayout, SeventeenRowsAlignedWithTheirLabelsInside) {
  FigureCanvas canvas(stacked_options(17, 3400));
  canvas.tight_layout(2.0);
  canvas.resize(800, 3400);
  draw_stacked(canvas, 17, 2000);
  test::save_shot(canvas.image(), "emd_17_rows");
  for (int row = 1; row < 17; ++row) {
    EXPECT_EQ(canvas.axes_rect(row).left(), canvas.axes_rect(0).left());
    EXPECT_EQ(canvas.axes_rect(row).right(), canvas.axes_rect(0).right());
    EXPECT_GT(canvas.axes_rect(row).top(), canvas.axes_rect(row - 1).bottom() + 20) << "rows " << row;
  }
  EXPECT_TRUE(test::all_white(canvas.image(), QRect(0, 0, 800, 20)));
  EXPECT_TRUE(test::all_white(canvas.image(), QRect(0, 3380, 800, 20)));
}

// A time plot with values of `scale` around zero, labelled as the time plot labels its axes.
void draw_time_plot(FigureCanvas& canvas, double scale) {
  Axes& ax = canvas.figure().axes(0);
  ax.clear();
  std::vector<double> x(500), y(500);
  for (std::size_t i = 0; i < 500; ++i) {
    x[i] = static_cast<double>(i) / 50.0;
    y[i] = scale * std::sin(static_cast<double>(i) / 20.0);
  }
  ax.plot(x, y, {.antialiased = false});
  ax.set_xlim(0, 9.98);
  ax.set_xlabel("Time (s)");
  ax.set_ylabel("Value");
  ax.set_title("Plot of Column 1");
  canvas.draw();
}

// A figure without a tight layout keeps its axes in the default box, in fractions of its size,
// whatever its tick labels: the frame does not move when the values change their width. (The
// axes' texts are not fitted into the figure, so a small figure may cut its x label.)
TEST(PlotLayout, AxesStayInTheDefaultBoxWhateverTheLabels) {
  const QSize sizes[] = {{600, 250}, {900, 400}, {320, 160}};
  for (const QSize size : sizes) {
    SCOPED_TRACE(size.width());
    FigureCanvas canvas;
    canvas.resize(size);
    const PixelRect box = subplot_frames(size.width(), size.height(), 1, SubplotParams{}).front();
    const QRectF expected(box.x, box.y, box.width, box.height);
    for (double scale : {1.0, 12345.0, 0.00123, 2.5e7}) {
      SCOPED_TRACE(scale);
      draw_time_plot(canvas, scale);
      EXPECT_EQ(canvas.axes_rect(0), expected);
    }
    test::save_shot(canvas.image(), QString("time_plot_%1x%2").arg(size.width()).arg(size.height()));
    // The tick labels are drawn left of and below the frame.
    const QImage& image = canvas.image();
    const QRect frame = canvas.axes_rect(0).toAlignedRect();
    EXPECT_FALSE(test::all_white(image, QRect(2, frame.top(), frame.left() - 12, frame.height())));
    EXPECT_FALSE(test::all_white(image, QRect(frame.left(), frame.bottom() + 8, frame.width(), 8)));
  }
}

// Far from 1 the labels stay short and the multiplier is written once: above the top of the y axis
// at its left end, and below the x tick labels at the right end.
TEST(PlotLayout, MultiplierAndOffsetAtTheAxisEnds) {
  FigureCanvas canvas;
  canvas.resize(900, 400);
  Axes& ax = canvas.figure().axes(0);
  std::vector<double> x = {1000000.0, 1000000.5};
  ax.plot(x, std::vector<double>{2e6, 1.8e7});
  ax.set_xlim(1000000.0, 1000000.5);
  canvas.draw();
  const QImage& image = canvas.image();
  test::save_shot(image, "offset_texts");
  const QRect frame = canvas.axes_rect(0).toAlignedRect();
  const QFontMetrics metrics(canvas.font());
  // "1e7" just above the frame, starting at its left edge.
  EXPECT_FALSE(test::all_white(image, QRect(frame.left(), frame.top() - metrics.height() - 4,
                                            metrics.horizontalAdvance("1e7"), metrics.height())));
  EXPECT_TRUE(test::all_white(
      image, QRect(frame.center().x(), frame.top() - metrics.height() - 4, 40, metrics.height())));
  // "+1e6" on the line below the x tick labels, ending at the frame's right edge.
  const int below_labels = frame.bottom() + 10 + metrics.height() + 2;
  const int width = metrics.horizontalAdvance("+1e6");
  EXPECT_FALSE(test::all_white(image, QRect(frame.right() - width, below_labels, width, metrics.height())));
  EXPECT_TRUE(test::all_white(image, QRect(frame.left() + 5, below_labels, 60, metrics.height())));
}

}  // namespace
}  // namespace brenvix::plot
