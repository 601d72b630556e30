// The real window, shown, with the largest analysis loads the settings allow: the EMD of a million
// values of noise at 1e300 (sifted until the work limit), wavelet decompositions of a million
// values with the longest filters at the deepest level, and the first spectrum of a large odd
// length (its transform planned on the way). Each request only hands the work over; a timer
// queued behind it keeps firing until the result is drawn, and the drawing is exactly the direct
// computation of the same window of values. Sanitizer builds use a tenth of the values.
#include <QCoreApplication>
#include <QTimer>
#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

#include "analysis/decomposition_rows.h"
#include "analysis/line_decimation.h"
#include "analysis/spectrum_redraw.h"
#include "analysis/wavedec.h"
#include "tests/nan_compare.h"
#include "tests/sanitized_build.h"
#include "tests/signals.h"
#include "tests/window/analysis_tab_fixture.h"
#include "ui/plot/axes.h"
#include "ui/plot/figure_canvas.h"
#include "ui/plot/line.h"
#include "ui/settings_variable.h"

namespace brenvix::test {
namespace {

constexpr std::size_t kValues = kSanitizedBuild ? 100'000 : 1'000'000;
// A prime near kValues, so that the transform's plan is one of the slow, odd lengths.
constexpr std::size_t kOddValues = kSanitizedBuild ? 99'991 : 999'983;

// Every line a view shows, as (x, y) pairs, top to bottom.
using Drawing = std::vector<std::pair<std::vector<double>, std::vector<double>>>;

Drawing shown_lines(const std::vector<plot::Axes*>& axes) {
  Drawing lines;
  for (const plot::Axes* ax : axes) {
    if (ax->get_visible() && !ax->lines().empty())
      lines.emplace_back(ax->lines().front()->xdata(), ax->lines().front()->ydata());
  }
  return lines;
}

// The rows of a decomposition as the view's worker leaves them: decimated to `columns`.
Drawing decomposition_lines(DecompositionRedraw redraw, std::size_t columns) {
  decimate_rows(redraw, columns);
  Drawing lines;
  if (redraw.drawing) {
    for (const DecompositionRow& row : redraw.drawing->rows) lines.emplace_back(row.x, row.y);
  }
  return lines;
}

struct LoadCase {
  const char* name;
  std::size_t values;
  double noise;  // of the signal; 1e300 makes the EMD sift until its work limit
  // Shows the view's tab and sets its settings.
  void (*prepare)(SerialPlotter&);
  // Asks the view for its redraw, as its handlers do.
  void (*request)(SerialPlotter&);
  // What the view has drawn so far; empty before its first result.
  Drawing (*drawn)(const SerialPlotter&);
  // The same computed directly from `values`, as the view computes it at its canvas's width.
  Drawing (*direct)(const SerialPlotter&, const std::vector<double>& values);
};

const LoadCase kCases[] = {
    {"EMD, noise at 1e300", kValues, 1e300,
     [](SerialPlotter& a) {
       a.notebook->setCurrentWidget(a.emd_tab);
       a.emd_max_imf_var->set(0);
     },
     [](SerialPlotter& a) { a.update_emd(); }, [](const SerialPlotter& a) { return shown_lines(a.emd_axes); },
     [](const SerialPlotter& a, const std::vector<double>& values) {
       return decomposition_lines(emd_redraw(values, 0), SerialPlotter::line_columns(*a.emd_canvas));
     }},
    {"Wavelet coif17, deepest level", kValues, 1.0,
     [](SerialPlotter& a) {
       a.notebook->setCurrentWidget(a.wavelet_tab);
       a.wavelet_type_var->set("coif17");
       a.wavelet_level_var->set(kMaxWaveletLevel);
     },
     [](SerialPlotter& a) { a.update_wavelet(); },
     [](const SerialPlotter& a) { return shown_lines(a.wavelet_axes); },
     [](const SerialPlotter& a, const std::vector<double>& values) {
       return decomposition_lines(wavelet_redraw(values, "coif17", kMaxWaveletLevel),
                                  SerialPlotter::line_columns(*a.wavelet_canvas));
     }},
    {"Wavelet dmey, deepest level", kValues, 1.0,
     [](SerialPlotter& a) {
       a.notebook->setCurrentWidget(a.wavelet_tab);
       a.wavelet_type_var->set("dmey");
       a.wavelet_level_var->set(kMaxWaveletLevel);
     },
     [](SerialPlotter& a) { a.update_wavelet(); },
     [](const SerialPlotter& a) { return shown_lines(a.wavelet_axes); },
     [](const SerialPlotter& a, const std::vector<double>& values) {
       return decomposition_lines(wavelet_redraw(values, "dmey", kMaxWaveletLevel),
                                  SerialPlotter::line_columns(*a.wavelet_canvas));
     }},
    {"first spectrum of a large odd length", kOddValues, 1.0,
     [](SerialPlotter& a) { a.notebook->setCurrentWidget(a.fft_tab); },
     [](SerialPlotter& a) { a.update_fft(); },
     [](const SerialPlotter& a) {
       return a.fft_line ? Drawing{{a.fft_line->xdata(), a.fft_line->ydata()}} : Drawing{};
     },
     [](const SerialPlotter& a, const std::vector<double>& values) {
       SpectrumRedraw redraw = spectrum_redraw(values, a.sampling_freq_var->get(), a.fft_window_var->get(),
                                               a.fft_scale_var->get());
       if (!redraw.drawing) return Drawing{};
       SpectrumDrawing& d = *redraw.drawing;
       decimate_line(d.freq, d.magnitude, SerialPlotter::line_columns(*a.fft_canvas), d.x_scale == "log");
       return Drawing{{d.freq, d.magnitude}};
     }},
};

using LargestLoadsTest = AnalysisTabTest;

TEST_F(LargestLoadsTest, TheWindowServesItsTimersWhileTheLargestLoadsAreComputed) {
  for (const LoadCase& c : kCases) {
    SCOPED_TRACE(c.name);
    AppTest::TearDown();
    AppTest::SetUp();
    SerialPlotter& a = start_views();
    root->resize(1000, 800);
    root->show();
    c.prepare(a);
    const std::vector<double> values = sines_plus_noise(c.values, {{1.0, 9.0}}, c.noise, 7);
    a.plot_sample_size = static_cast<long long>(c.values);
    a.raw_plot_data.set_bound(c.values);
    add_column(values);
    QCoreApplication::processEvents();
    ASSERT_TRUE(c.drawn(a).empty());

    int ticks_before_drawn = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ticks_before_drawn += c.drawn(a).empty() ? 1 : 0; });
    timer.start(5);
    c.request(a);
    EXPECT_TRUE(c.drawn(a).empty()) << "the request only hands the work over";
    ASSERT_TRUE(run_until([&] { return !c.drawn(a).empty(); }, std::chrono::minutes(5)));
    timer.stop();
    EXPECT_GE(ticks_before_drawn, 1) << "the timer fired while the work ran";

    const Drawing drawn = c.drawn(a);
    const Drawing expected = c.direct(a, values);
    ASSERT_EQ(drawn.size(), expected.size());
    for (std::size_t k = 0; k < drawn.size(); ++k) {
      SCOPED_TRACE("line " + std::to_string(k));
      EXPECT_TRUE(same_values(drawn[k].first, expected[k].first));
      EXPECT_TRUE(same_values(drawn[k].second, expected[k].second));
    }
  }
}

}  // namespace
}  // namespace brenvix::test
