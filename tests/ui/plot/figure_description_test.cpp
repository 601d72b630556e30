/*
 * Builds figures in memory and compares the name and the description made from them with whole
 * strings, so a change of wording, number format or separator shows up here. No widget or painting
 * takes part: the limits in the texts come from the axes themselves, set by hand or derived from
 * the data. Each test changes its figure step by step, and the texts are expected to follow its
 * state at the time of the call.
 */
#include "ui/plot/figure_description.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace brenvix::plot {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(FigureDescription, TimePlotWithThresholdLine) {
  Figure figure;
  Axes& ax = figure.axes(0);
  std::vector<double> x(200), y(200, kNaN);
  for (std::size_t i = 0; i < 200; ++i) x[i] = static_cast<double>(i);
  // Values from 150 on stay NaN, hence 150 finite points. The data span -1 to 1, and a margin of 5
  // percent of 2 on each side gives -1.1 to 1.1.
  for (std::size_t i = 0; i < 150; ++i) y[i] = (i % 2 == 0) ? -1.0 : 1.0;
  ax.plot(x, y, {.antialiased = false});
  ax.set_xlim(0, 199);
  ax.set_xlabel("Sample");
  ax.set_ylabel("Value");
  ax.set_title("Plot of Column 1");
  ax.axhline(0.5, {.color = colours::kRed, .linewidth = 1.0});
  EXPECT_EQ(accessible_name(figure), "Plot of Column 1");
  EXPECT_EQ(accessible_description(figure),
            "Plot of Column 1: x axis \"Sample\" 0 to 199, y axis \"Value\" -1.1 to 1.1; "
            "lines: 150 finite points, horizontal at 0.5");
}

TEST(FigureDescription, StackedRowsByTheirYLabelsAndOnlyTheShownOnes) {
  Figure figure({.rows = 4, .sharex = true, .width = 800, .height = 2400});
  const std::vector<double> x = {0, 1, 2, 3}, y = {0, 1, 2, 3};
  figure.axes(0).plot(x, y, {.color = colours::kBlack, .linewidth = 0.5});
  figure.axes(0).set_ylabel("Original");
  figure.axes(0).set_title("Wavelet Decomposition (db4)");
  // One finite value has no spread, yet the axis must have a width: 1.89 to 2.11 around 2.
  figure.axes(1).plot(std::vector<double>{0, 3}, std::vector<double>{kNaN, 2}, {.color = colours::kRed});
  figure.axes(1).set_ylabel("D1");
  // Set on the top row alone; sharex carries 0 to 3 to the rows below.
  figure.axes(0).set_xlim(0, 3);
  // This row has neither label nor data, so it is named by its position counted from 1 and falls
  // back to 1 to 10, a range a log axis can show.
  figure.axes(2).set_yscale(Scale::kLog);
  figure.axes(3).set_visible(false);
  figure.axes(3).set_xlabel("Sample");
  EXPECT_EQ(accessible_name(figure), "Wavelet Decomposition (db4)");
  EXPECT_EQ(accessible_description(figure),
            "Wavelet Decomposition (db4): x axis 0 to 3, y axis \"Original\" -0.15 to 3.15; lines: 4 finite "
            "points\n"
            "D1: x axis 0 to 3, y axis \"D1\" 1.89 to 2.11; lines: 1 finite points\n"
            "Axes 3: x axis 0 to 3, y axis 1 to 10, log; no lines");
}

TEST(FigureDescription, NameWithoutTitles) {
  Figure figure({.rows = 2});
  EXPECT_EQ(accessible_name(figure), "Plot");
  figure.axes(1).set_title("Lower");
  EXPECT_EQ(accessible_name(figure), "Lower");
  figure.axes(0).set_title("Upper");
  EXPECT_EQ(accessible_name(figure), "Upper; Lower");
  figure.axes(0).set_visible(false);
  EXPECT_EQ(accessible_name(figure), "Lower");
}

}  // namespace
}  // namespace brenvix::plot
