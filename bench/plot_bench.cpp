// Redraws of the plotting layer on the offscreen platform: the time plot, the spectrum on log-log
// axes and the 17-row stacked figure, each from new data to the finished image.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "bench/offscreen_main.h"
#include "ui/plot/figure_canvas.h"

namespace {

using namespace brenvix::plot;

std::vector<double> noisy_sine(std::size_t n, unsigned seed) {
  std::mt19937 random(seed);
  std::normal_distribution<double> noise(0.0, 0.2);
  std::vector<double> y(n);
  for (std::size_t i = 0; i < n; ++i) y[i] = std::sin(static_cast<double>(i) / 40.0) + noise(random);
  return y;
}

// One time-plot redraw: new data into the line, the y range refitted, the whole figure drawn.
void BM_TimePlotRedraw(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  FigureCanvas canvas;
  canvas.resize(600, 250);
  Axes& ax = canvas.figure().axes(0);
  std::vector<double> x(n);
  for (std::size_t i = 0; i < n; ++i) x[i] = static_cast<double>(i);
  const std::vector<double> y = noisy_sine(2 * n, 1);
  auto line = ax.plot(x, std::vector<double>(y.begin(), y.begin() + static_cast<std::ptrdiff_t>(n)),
                      {.color = colours::kTabBlue, .antialiased = false});
  ax.set_xlim(0, static_cast<double>(n - 1));
  ax.set_xlabel("Sample");
  ax.set_ylabel("Value");
  if (state.range(1) != 0) ax.axhline(0.5, {.color = colours::kRed, .linewidth = 1.0});
  std::size_t shift = 0;
  for (auto _ : state) {
    shift = (shift + 97) % n;
    line->set_data(x, std::span<const double>(y).subspan(shift, n));
    ax.relim();
    ax.autoscale_view(false, true);
    ax.set_title("Plot of Column 1");
    canvas.draw();
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * n));
}
// Arguments: points, threshold line drawn (1) or not (0).
BENCHMARK(BM_TimePlotRedraw)->Args({10000, 0})->Args({10000, 1})->Unit(benchmark::kMillisecond);

// One spectrum redraw on log-log axes: frequencies and magnitudes floored at 1e-12.
void BM_SpectrumRedraw(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  FigureCanvas canvas;
  canvas.resize(600, 250);
  Axes& ax = canvas.figure().axes(0);
  std::vector<double> freq(n), mag(n);
  const std::vector<double> noise = noisy_sine(n, 2);
  for (std::size_t k = 0; k < n; ++k) {
    freq[k] = static_cast<double>(k + 1) * 0.5 / static_cast<double>(n);
    mag[k] = std::max(1e-12, std::abs(noise[k]) * 100.0 / (1.0 + 1e3 * freq[k]));
  }
  auto line = ax.plot(freq, mag, {.color = colours::kTabOrange, .linewidth = 1.0});
  ax.set_xlabel("Frequency (Hz)");
  ax.set_ylabel("Magnitude");
  ax.grid(true, GridWhich::kBoth, 0.3);
  for (auto _ : state) {
    line->set_data(freq, mag);
    ax.set_xscale(Scale::kLog);
    ax.set_yscale(Scale::kLog);
    ax.set_xlim(freq.front(), freq.back());
    ax.relim();
    ax.autoscale_view(false, true);
    ax.set_title("FFT Spectrum (Fs=1 Hz, DC removed)");
    canvas.draw();
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * n));
}
BENCHMARK(BM_SpectrumRedraw)->Arg(10000)->Unit(benchmark::kMillisecond);

// One full redraw of the 17-row stacked figure: every row cleared and hidden, every row drawn
// again with 10,000 values, labels, grid and range, then the whole figure drawn at once.
void BM_StackedRedraw(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  const bool antialiased = state.range(1) != 0;
  const int rows = 17;
  FigureCanvas canvas(
      {.rows = rows, .sharex = true, .width = 800, .height = 3400, .sizing = FigureSizing::kFollowWidth});
  canvas.tight_layout(2.0);
  canvas.resize(800, 3400);
  Figure& figure = canvas.figure();
  std::vector<double> x(n);
  for (std::size_t i = 0; i < n; ++i) x[i] = static_cast<double>(i);
  std::vector<std::vector<double>> values;
  for (int row = 0; row < rows; ++row) values.push_back(noisy_sine(n, static_cast<unsigned>(row)));
  for (auto _ : state) {
    for (int row = 0; row < rows; ++row) {
      figure.axes(row).clear();
      figure.axes(row).set_visible(false);
    }
    for (int row = 0; row < rows; ++row) {
      Axes& ax = figure.axes(row);
      ax.set_visible(true);
      const Colour colour = row == 0 ? colours::kBlack : (row == rows - 1 ? colours::kRed : colours::kBlue);
      ax.plot(x, values[static_cast<std::size_t>(row)],
              {.color = colour, .linewidth = 0.5, .antialiased = antialiased});
      ax.set_ylabel(row == 0 ? "Original" : (row == rows - 1 ? "Residue" : "IMF" + std::to_string(row)));
      ax.grid(true, GridWhich::kMajor, 0.3);
      ax.set_xlim(0, static_cast<double>(n - 1));
    }
    figure.axes(0).set_title("Empirical Mode Decomposition (Max IMF=15)");
    figure.axes(rows - 1).set_xlabel("Sample");
    canvas.draw();
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * n * rows));
}
// Arguments: values per row, lines antialiased (1, the default) or not (0).
BENCHMARK(BM_StackedRedraw)->Args({10000, 1})->Args({10000, 0})->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return run_offscreen_benchmarks(argc, argv);
}
