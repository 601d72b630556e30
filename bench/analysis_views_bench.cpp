// The analysis views' redraws through the application object on the offscreen platform: the
// spectrum (transform, line, idle drawing), and the Wavelet and EMD views (decomposition, every
// row rebuilt, the tall figure drawn at once), each with its rate limit reset between runs, at
// 10,000 and 1,000,000 values with the heaviest inputs and settings. The time reported is the GUI
// thread's busy time; the transform runs on the analysis worker meanwhile. The EMD figure is also
// measured without its decomposition, and the decomposition without drawing. Every case starts a
// new peak of the resident set and reports it (peak_rss_mb).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTabWidget>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "analysis/decomposition_rows.h"
#include "bench/offscreen_main.h"
#include "bench/process_memory.h"
#include "ui/plot/figure_canvas.h"
#include "ui/root_window.h"
#include "ui/settings_variable.h"
#include "ui/theme.h"
#include "window/serial_plotter.h"
#include "window/stacked_figure.h"

namespace {

using namespace brenvix;

// A live-like signal: two sines, noise and a slow trend.
std::vector<double> live_like(std::size_t n, unsigned seed) {
  std::mt19937 random(seed);
  std::normal_distribution<double> noise(0.0, 0.2);
  std::vector<double> y(n);
  for (std::size_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i);
    y[i] = std::sin(t / 15.0) + 0.5 * std::sin(t / 3.0) + 0.0004 * t + noise(random);
  }
  return y;
}

// The window on the offscreen platform, `n` rows of one value each, column 0 selected and the
// tab of the measured view shown, in a window of 1000 x 800 pixels; or, not shown, with every
// figure drawn at the size it asks for (the spectrum's 6 x 2.5 inches at 100 dpi).
struct ShownApp {
  std::unique_ptr<RootWindow> root = std::make_unique<RootWindow>();
  SerialPlotter* app = new SerialPlotter(root.get());

  ShownApp(std::size_t n, QWidget* SerialPlotter::*tab, bool show = true,
           const std::vector<double>& values = {}) {
    app->raw_plot_data.set_bound(n);
    for (double v : values.empty() ? live_like(n, 3) : values)
      app->raw_plot_data.push_back(brenvix::make_plot_row(std::vector<double>(1, v)));
    app->plot_sample_size = static_cast<long long>(n);
    app->plot_column = 0;
    app->notebook->setCurrentWidget(app->*tab);
    if (show) {
      root->resize(1000, 800);  // widened to what the toolbar needs
      root->show();
    }
    QApplication::processEvents();
  }
};

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// One redraw as the window lives it: the request on the GUI thread (rate limit, settings, the
// copy of the window of values, the hand-over), the work on the analysis worker while the GUI
// thread is free, then the result drawn on the GUI thread. The benchmark's time is the GUI
// thread's busy time per redraw (request and drawing); the counters give the longest request and
// the longest drawing (each one GUI event), the worker's time and the peak RSS.
template <class Request>
void run_view_redraws(benchmark::State& state, SerialPlotter& app, Request request) {
  double longest_request = 0.0;
  double longest_drawing = 0.0;
  double worker_total = 0.0;
  for (auto _ : state) {
    auto start = Clock::now();
    request();
    const double asked = seconds_since(start);
    start = Clock::now();
    while (app.analysis_busy()) std::this_thread::yield();
    worker_total += seconds_since(start);
    start = Clock::now();
    app.finish_analysis_jobs();     // nothing left to wait for: this is the drawing alone
    QApplication::processEvents();  // an idle drawing it asked for
    const double drawn = seconds_since(start);
    longest_request = std::max(longest_request, asked);
    longest_drawing = std::max(longest_drawing, drawn);
    state.SetIterationTime(asked + drawn);
  }
  const auto iterations = static_cast<double>(state.iterations());
  state.counters["gui_longest_request_ms"] = longest_request * 1e3;
  state.counters["gui_longest_drawing_ms"] = longest_drawing * 1e3;
  state.counters["worker_ms"] = worker_total * 1e3 / iterations;
  state.counters["peak_rss_mb"] = bench::peak_mb();
}

// Values of the measured inputs: a live-like signal, or noise of amplitude 1e300, on which the
// decomposition sifts until its work limit.
enum Input : int64_t { kLiveLike = 0, kHugeNoise = 1 };

std::vector<double> input_values(int64_t input, std::size_t n) {
  if (input == kLiveLike) return live_like(n, 3);
  std::mt19937 random(5);
  std::normal_distribution<double> noise(0.0, 1e300);
  std::vector<double> y(n);
  for (double& v : y) v = noise(random);
  return y;
}

// Arguments: values, window shown (1) or not (0, the figure at 600 x 250 pixels). Every redraw is
// forced by resetting the rate limit; the first one of a large odd length also plans its transform.
void BM_SpectrumView(benchmark::State& state) {
  bench::reset_peak();
  const auto n = static_cast<std::size_t>(state.range(0));
  ShownApp shown(n, &SerialPlotter::fft_tab, state.range(1) != 0);
  SerialPlotter& app = *shown.app;
  int drawings = 0;
  QObject::connect(app.fft_canvas, &plot::FigureCanvas::drawn, [&drawings] { ++drawings; });
  run_view_redraws(state, app, [&app] {
    app.last_fft_update = 0;
    app.update_fft();
  });
  state.counters["drawings_per_redraw"] =
      static_cast<double>(drawings) / static_cast<double>(state.iterations());
  state.counters["width"] = app.fft_canvas->image().width();
  state.counters["height"] = app.fft_canvas->image().height();
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * n));
}
BENCHMARK(BM_SpectrumView)
    ->Args({1000, 1})
    ->Args({10000, 1})
    ->Args({10000, 0})
    ->Args({999983, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Arguments: values, level, wavelet (index into the names below).
constexpr const char* kWavelets[] = {"db4", "coif17", "db38", "dmey"};

void BM_WaveletView(benchmark::State& state) {
  bench::reset_peak();
  const auto n = static_cast<std::size_t>(state.range(0));
  ShownApp shown(n, &SerialPlotter::wavelet_tab);
  SerialPlotter& app = *shown.app;
  app.wavelet_level_var->set(state.range(1));
  app.wavelet_type_var->set(kWavelets[state.range(2)]);
  run_view_redraws(state, app, [&app] {
    app.last_wavelet_update = 0;
    app.update_wavelet();
  });
  state.SetLabel(kWavelets[state.range(2)]);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * n));
}
BENCHMARK(BM_WaveletView)
    ->ArgsProduct({{10000, 1000000}, {4, 10}, {0, 1, 2, 3}})
    ->Args({1000000, 1000, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The whole EMD redraw: decomposition and drawing. Arguments: values, input (see Input).
void BM_EmdView(benchmark::State& state) {
  bench::reset_peak();
  const auto n = static_cast<std::size_t>(state.range(0));
  ShownApp shown(n, &SerialPlotter::emd_tab, true, input_values(state.range(1), n));
  SerialPlotter& app = *shown.app;
  app.emd_max_imf_var->set(15);
  run_view_redraws(state, app, [&app] {
    app.last_emd_update = 0;
    app.update_emd();
  });
  int rows = 0;
  for (const plot::Axes* ax : app.emd_axes) rows += ax->get_visible() ? 1 : 0;
  state.counters["rows_shown"] = rows;
  state.SetLabel(state.range(1) == kLiveLike ? "live-like" : "noise 1e300");
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * n));
}
BENCHMARK(BM_EmdView)
    ->ArgsProduct({{10000, 1000000}, {kLiveLike, kHugeNoise}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The decomposition alone, as the EMD view asks for it (Max IMFs 15).
void BM_EmdDecomposition(benchmark::State& state) {
  bench::reset_peak();
  const std::vector<double> values = live_like(static_cast<std::size_t>(state.range(0)), 3);
  std::size_t rows = 0;
  for (auto _ : state) {
    const DecompositionRedraw redraw = emd_redraw(values, 15);
    rows = redraw.drawing ? redraw.drawing->rows.size() : 0;
    benchmark::DoNotOptimize(rows);
  }
  state.counters["rows"] = static_cast<double>(rows);
  state.counters["peak_rss_mb"] = bench::peak_mb();
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * values.size()));
}
BENCHMARK(BM_EmdDecomposition)->Arg(10000)->Unit(benchmark::kMillisecond);

// The drawing alone: all 17 rows of the EMD figure filled with `n` values each (the signal, 15
// modes and the residue), decimated as the worker does, cleared, drawn and shown at once by the
// view's own helper: the GUI thread's part of an EMD redraw.
void BM_EmdFigureDrawing(benchmark::State& state) {
  bench::reset_peak();
  const auto n = static_cast<std::size_t>(state.range(0));
  ShownApp shown(n, &SerialPlotter::emd_tab);
  SerialPlotter& app = *shown.app;
  EmdResult modes;
  for (unsigned row = 0; row < kEmdAxes - 1; ++row) modes.rows.push_back(live_like(n, 10 + row));
  const std::vector<double> signal = live_like(n, 3);
  DecompositionRedraw redraw;
  redraw.drawing = emd_drawing(signal, modes);
  decimate_rows(redraw, SerialPlotter::line_columns(*app.emd_canvas));  // as the view's worker does
  const std::string title = "Empirical Mode Decomposition (Max IMF=15)";
  for (auto _ : state) {
    std::optional<std::string> error =
        show_decomposition(*app.emd_canvas, redraw, title, "EMD decomposition error: ");
    benchmark::DoNotOptimize(error);
  }
  state.counters["rows_shown"] = static_cast<double>(redraw.drawing->rows.size());
  state.counters["peak_rss_mb"] = bench::peak_mb();
  state.counters["width"] = app.emd_canvas->image().width();
  state.counters["height"] = app.emd_canvas->image().height();
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * n * kEmdAxes));
}
BENCHMARK(BM_EmdFigureDrawing)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The Wavelet figure's drawing alone, from the decomposition of `n` values at level 10 (db4),
// decimated as the view's worker does.
void BM_WaveletFigureDrawing(benchmark::State& state) {
  bench::reset_peak();
  const auto n = static_cast<std::size_t>(state.range(0));
  ShownApp shown(n, &SerialPlotter::wavelet_tab);
  SerialPlotter& app = *shown.app;
  DecompositionRedraw redraw = wavelet_redraw(live_like(n, 3), "db4", 10);
  decimate_rows(redraw, SerialPlotter::line_columns(*app.wavelet_canvas));
  std::size_t points = 0;
  for (const DecompositionRow& row : redraw.drawing->rows) points += row.x.size();
  for (auto _ : state) {
    std::optional<std::string> error =
        show_decomposition(*app.wavelet_canvas, redraw, "Wavelet", "Wavelet decomposition error: ");
    benchmark::DoNotOptimize(error);
  }
  state.counters["points"] = static_cast<double>(points);
  state.counters["peak_rss_mb"] = bench::peak_mb();
}
BENCHMARK(BM_WaveletFigureDrawing)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return run_offscreen_benchmarks(argc, argv);
}
