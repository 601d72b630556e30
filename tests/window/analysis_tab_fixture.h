#pragma once
// The application object with a clock the test sets and rows of values put straight into
// `raw_plot_data`, for driving the analysis views' members without a device.
#include <memory>
#include <string>
#include <vector>

#include "acquisition/plot_row.h"
#include "tests/window/app_fixture.h"
#include "ui/plot/figure_canvas.h"

namespace brenvix::test {

class AnalysisTabTest : public AppTest {
 protected:
  // Starts the application with column 0 selected and the views' clock reading `now`.
  SerialPlotter& start_views() {
    SerialPlotter& a = start();
    a.clock_ms = [this] { return now; };
    a.plot_column = 0;
    return a;
  }
  // One row per value, each holding only that value.
  void add_column(const std::vector<double>& values) {
    for (double v : values) add_row({v});
  }
  void add_row(std::vector<double> row) {
    app->raw_plot_data.push_back(brenvix::make_plot_row(std::vector<double>(std::move(row))));
  }

  double now = 1'000'000.0;  // ms; far from 0, so that the first request of every view passes
};

// The labels of the shown rows of a stacked figure, top to bottom.
inline std::vector<std::string> shown_labels(const std::vector<plot::Axes*>& axes) {
  std::vector<std::string> labels;
  for (const plot::Axes* ax : axes) {
    if (ax->get_visible()) labels.push_back(ax->get_ylabel());
  }
  return labels;
}

// The y values of the first line of an axes; empty when it holds none.
inline std::vector<double> first_line_y(const plot::Axes& ax) {
  return ax.lines().empty() ? std::vector<double>() : ax.lines().front()->ydata();
}

}  // namespace brenvix::test
