// The figure's layout as drawn: stacked rows aligned, hidden rows blank and in their place, nothing
// cut at the edges.
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QImage>
#include <cmath>
#include <random>
#include <vector>

#include "tests/ui/plot/plot_test_support.h"
#include "ui/plot/figure_canvas.h"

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

// At every size the pad around the drawing stays white, so no tick label, axis label or title is
// cut at the widget's edge; and the tick labels are drawn (dark pixels left of and below the frame).
TEST(PlotLayout, NothingIsCutAtTheEdgesAtAnySize) {
  const QSize sizes[] = {{600, 250}, {900, 400}, {320, 160}, {240, 130}};
  for (const QSize size : sizes) {
    SCOPED_TRACE(size.width());
    FigureCanvas canvas;
    canvas.resize(size);
    Axes& ax = canvas.figure().axes(0);
    std::vector<double> x(500), y(500);
    for (std::size_t i = 0; i < 500; ++i) {
      x[i] = static_cast<double>(i) / 50.0;
      y[i] = 12345.0 * std::sin(static_cast<double>(i) / 20.0);
    }
    ax.plot(x, y, {.antialiased = false});
    ax.set_xlim(0, 9.98);
    ax.set_xlabel("Time (s)");
    ax.set_ylabel("Value");
    // Wider than the frame at the smallest size: it moves left to stay inside the figure.
    ax.set_title("Plot of Column 1 (millivolts)");
    canvas.draw();
    const QImage& image = canvas.image();
    test::save_shot(image, QString("time_plot_%1x%2").arg(size.width()).arg(size.height()));
    // The layout's pad (in font sizes) stays empty on every side.
    const int w = image.width(), h = image.height();
    const int pad = static_cast<int>(kDefaultLayoutPad * QFontInfo(canvas.font()).pixelSize()) - 1;
    EXPECT_TRUE(test::all_white(image, QRect(0, 0, w, pad))) << "top";
    EXPECT_TRUE(test::all_white(image, QRect(0, h - pad, w, pad))) << "bottom";
    EXPECT_TRUE(test::all_white(image, QRect(0, 0, pad, h))) << "left";
    EXPECT_TRUE(test::all_white(image, QRect(w - pad, 0, pad, h))) << "right";
    const QRect frame = canvas.axes_rect(0).toAlignedRect();
    EXPECT_FALSE(test::all_white(image, QRect(2, frame.top(), frame.left() - 12, frame.height())));
    EXPECT_FALSE(test::all_white(
        image, QRect(frame.left(), frame.bottom() + 8, frame.width(), h - frame.bottom() - 10)));
    EXPECT_GT(frame.height(), 10);
  }
}

}  // namespace
}  // namespace brenvix::plot
