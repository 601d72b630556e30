// The analysis views compute on their worker and draw when the result comes back: a newer request
// supersedes an older one, Clear Data, Freeze and closing drop what is still to come, and the
// window keeps serving its events while a heavy decomposition runs.
#include <QCoreApplication>
#include <QTabWidget>
#include <QTimer>
#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

#include "analysis/decomposition_rows.h"
#include "analysis/spectrum_redraw.h"
#include "tests/signals.h"
#include "tests/window/analysis_tab_fixture.h"
#include "ui/plot/figure_canvas.h"
#include "ui/settings_variable.h"

namespace brenvix::test {
namespace {

using AnalysisJobsTest = AnalysisTabTest;

std::vector<double> waves(std::size_t n, unsigned seed) {
  return sines_plus_noise(n, {{1.0, 9.0}, {0.5, 41.0}}, 0.1, seed);
}

// The y values of every shown row of a stacked figure, top to bottom.
std::vector<std::vector<double>> shown_rows(const std::vector<plot::Axes*>& axes) {
  std::vector<std::vector<double>> rows;
  for (const plot::Axes* ax : axes) {
    if (ax->get_visible()) rows.push_back(first_line_y(*ax));
  }
  return rows;
}

std::vector<std::vector<double>> rows_of(const DecompositionRedraw& redraw) {
  std::vector<std::vector<double>> rows;
  for (const DecompositionRow& row : redraw.drawing->rows) rows.push_back(row.y);
  return rows;
}

// Two requests in a row, the second over a window that moved on: only the second is drawn, and
// it is exactly the decomposition of the newest window.
TEST_F(AnalysisJobsTest, ASupersededRequestLeavesTheNewestWindowsDecomposition) {
  SerialPlotter& a = start_views();
  a.plot_sample_size = 300;
  const std::vector<double> first = waves(300, 1);
  const std::vector<double> later = waves(120, 2);
  add_column(first);
  int emd_drawings = 0;
  int wavelet_drawings = 0;
  QObject::connect(a.emd_canvas, &plot::FigureCanvas::drawn, [&] { ++emd_drawings; });
  QObject::connect(a.wavelet_canvas, &plot::FigureCanvas::drawn, [&] { ++wavelet_drawings; });
  a.update_emd();
  a.update_wavelet();
  a.update_fft();
  add_column(later);
  now += 1500;
  a.update_emd();
  a.update_wavelet();
  a.update_fft();
  a.finish_analysis_jobs();

  std::vector<double> newest(first.begin() + 120, first.end());
  newest.insert(newest.end(), later.begin(), later.end());
  EXPECT_EQ(shown_rows(a.emd_axes), rows_of(emd_redraw(newest, 5)));
  EXPECT_EQ(shown_rows(a.wavelet_axes), rows_of(wavelet_redraw(newest, "db4", 4)));
  ASSERT_TRUE(a.fft_line);
  EXPECT_EQ(a.fft_line->ydata(), spectrum_redraw(newest, 1.0, "Hann", "linear-log").drawing->magnitude);
  EXPECT_EQ(emd_drawings, 1) << "the older result is never drawn";
  EXPECT_EQ(wavelet_drawings, 1);
}

// What drops the results still to come: each case acts between the request and its result.
struct DropCase {
  const char* name;
  void (*act)(SerialPlotter&);
};

TEST_F(AnalysisJobsTest, ClearDataAndFreezeDropTheResultsInFlight) {
  const DropCase cases[] = {
      {"Clear Data", [](SerialPlotter& a) { a.clear_data(); }},
      {"Freeze", [](SerialPlotter& a) { a.toggle_freeze(); }},
  };
  for (const DropCase& c : cases) {
    SCOPED_TRACE(c.name);
    AppTest::TearDown();
    AppTest::SetUp();
    SerialPlotter& a = start_views();
    add_column(waves(200, 3));
    a.update_emd();
    a.update_wavelet();
    a.update_fft();
    c.act(a);
    a.finish_analysis_jobs();
    EXPECT_TRUE(a.emd_axes[0]->lines().empty());
    EXPECT_TRUE(a.wavelet_axes[0]->lines().empty());
    EXPECT_FALSE(a.fft_line);
  }
}

// A spectrum request that the settings refuse is the newest: the spectrum of an earlier request,
// still on its way, does not cover the refusal shown in the title.
TEST_F(AnalysisJobsTest, ARefusedSpectrumRequestSupersedesTheOneInFlight) {
  SerialPlotter& a = start_views();
  add_column(waves(200, 4));
  a.update_fft();
  a.fft_scale_var->set("log");
  now += 200;
  EXPECT_THROW(a.update_fft(), std::invalid_argument);
  a.finish_analysis_jobs();
  EXPECT_FALSE(a.fft_line);
  EXPECT_NE(a.fft_ax->get_title().find("names no magnitude scale"), std::string::npos);
}

// The real window, shown, with the heaviest EMD input of the Plot Samples choices: 10,000 values
// of noise at 1e300, which sifts until the work limit. The request returns at once, and a timer
// queued behind it keeps firing until the decomposition arrives and is drawn.
TEST_F(AnalysisJobsTest, TheWindowServesItsTimersWhileAHeavyDecompositionRuns) {
  SerialPlotter& a = start_views();
  root->resize(1000, 800);
  root->show();
  a.notebook->setCurrentWidget(a.emd_tab);
  QCoreApplication::processEvents();
  const std::vector<double> noise = sines_plus_noise(10'000, {}, 1e300, 5);
  a.plot_sample_size = 10'000;
  a.raw_plot_data.set_bound(10'000);
  add_column(noise);
  a.emd_max_imf_var->set(0);
  bool drawn = false;
  int ticks_before_drawn = 0;
  QObject::connect(a.emd_canvas, &plot::FigureCanvas::drawn, [&] { drawn = true; });
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] { ticks_before_drawn += drawn ? 0 : 1; });
  timer.start(5);

  a.update_emd();
  EXPECT_FALSE(drawn) << "the request only hands the work over";
  ASSERT_TRUE(run_until([&] { return drawn; }, std::chrono::seconds(60)));
  EXPECT_GE(ticks_before_drawn, 1) << "the timer fired while the decomposition ran";
  const DecompositionRedraw expected = emd_redraw(noise, 0);
  ASSERT_TRUE(expected.drawing);
  EXPECT_EQ(shown_rows(a.emd_axes), rows_of(expected));
}

// Closing while a heavy decomposition runs: the worker is stopped and joined, nothing is drawn
// afterwards, and the process ends with status 0.
TEST_F(AnalysisJobsTest, ClosingAbandonsTheDecompositionInFlight) {
  SerialPlotter& a = start_views();
  a.plot_sample_size = 10'000;
  a.raw_plot_data.set_bound(10'000);
  add_column(sines_plus_noise(10'000, {}, 1e300, 6));
  a.emd_max_imf_var->set(0);
  a.update_emd();
  a.on_close();
  a.finish_analysis_jobs();
  EXPECT_EQ(exit_statuses, std::vector<int>{0});
  EXPECT_TRUE(a.emd_axes[0]->lines().empty());
}

}  // namespace
}  // namespace brenvix::test
