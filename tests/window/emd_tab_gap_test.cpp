// The EMD tab when one reading of the window was "nan": the redraw draws every row, without an
// error line, and each row's line breaks at that sample only.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "tests/signals.h"
#include "tests/window/analysis_tab_fixture.h"
#include "ui/plot/line_path.h"
#include "ui/settings_variable.h"

namespace brenvix::test {
namespace {

using EmdTabGapTest = AnalysisTabTest;

// The path the painter draws for the first line of `ax`, on an axes 1000 pixels wide and 300 high.
plot::LinePath drawn_path(const plot::Axes& ax) {
  const plot::Line& line = *ax.lines().front();
  plot::LinePath path;
  plot::build_line_path(line.xdata(), line.ydata(), plot::AxisMap(ax.get_xscale(), ax.get_xlim(), 0, 1000),
                        plot::AxisMap(ax.get_yscale(), ax.get_ylim(), 300, 0), path);
  return path;
}

TEST_F(EmdTabGapTest, OneNaNReadingIsAOnePointGapInEveryRow) {
  constexpr std::size_t kGap = 120;
  SerialPlotter& a = start_views();
  std::vector<double> signal = sines_plus_noise(200, {{1.0, 2.0}, {0.6, 11.0}, {0.3, 37.0}}, 0.05, 11);
  signal[kGap] = std::numeric_limits<double>::quiet_NaN();
  add_column(signal);
  a.emd_max_imf_var->set_text("3");

  reports.clear();
  a.update_emd();
  a.finish_analysis_jobs();
  EXPECT_EQ(standard_output(), "");
  const std::vector<std::string> labels = {"Original", "IMF1", "IMF2", "IMF3", "Residue"};
  ASSERT_EQ(shown_labels(a.emd_axes), labels);

  for (std::size_t k = 0; k < labels.size(); ++k) {
    SCOPED_TRACE(labels[k]);
    const plot::Axes& ax = *a.emd_axes[k];
    const std::vector<double> y = first_line_y(ax);
    ASSERT_EQ(y.size(), signal.size());
    for (std::size_t i = 0; i < y.size(); ++i) EXPECT_EQ(std::isfinite(y[i]), i != kGap) << "sample " << i;
    // Two runs: up to the sample before the gap, and from the sample after it.
    const plot::LinePath path = drawn_path(ax);
    ASSERT_EQ(path.run_ends.size(), 2u);
    const plot::AxisMap x_map(ax.get_xscale(), ax.get_xlim(), 0, 1000);
    EXPECT_DOUBLE_EQ(path.points[path.run_ends[0] - 1].x, x_map.to_pixel(kGap - 1.0));
    EXPECT_DOUBLE_EQ(path.points[path.run_ends[0]].x, x_map.to_pixel(kGap + 1.0));
    EXPECT_EQ(path.run_ends[1], path.points.size());
  }
}

}  // namespace
}  // namespace brenvix::test
