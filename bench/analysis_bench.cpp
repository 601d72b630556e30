// Cost of one redraw's computation for the analysis views, at the smallest and the largest
// window the Plot Samples choices give.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "acquisition/plot_row.h"
#include "analysis/column_window.h"
#include "analysis/decomposition_rows.h"
#include "analysis/spectrum.h"
#include "analysis/spectrum_redraw.h"
#include "analysis/wavedec.h"
#include "tests/signals.h"

namespace {

// Two sines and noise, as long as the benchmark's argument.
std::vector<double> signal_for(const benchmark::State& state) {
  return brenvix::test::sines_plus_noise(static_cast<std::size_t>(state.range(0)),
                                         {{1.0, 25.0}, {0.5, 300.0}}, 0.2, 1234);
}

// The received rows as the views find them: three columns, the signal in the middle one, every
// tenth row too short for it.
brenvix::PlotRowRing rows_for(const benchmark::State& state) {
  const auto x = signal_for(state);
  brenvix::PlotRowRing rows(x.size() + x.size() / 9 + 1);
  for (std::size_t i = 0; i < x.size(); ++i) {
    if (i % 9 == 0) rows.push_back(brenvix::make_plot_row(std::vector<double>{1.0}));
    rows.push_back(brenvix::make_plot_row(std::vector<double>{0.5, x[i], -1.0}));
  }
  return rows;
}

// The whole spectrum pipeline: window, transform, magnitudes, bin 0 dropped, floor.
void BM_Spectrum(benchmark::State& state) {
  const auto x = signal_for(state);
  for (auto _ : state) {
    auto spectrum = brenvix::compute_spectrum(x, "Hann", 1000.0);
    benchmark::DoNotOptimize(spectrum.magnitude.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Spectrum)->Arg(200)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The column's window taken from the rows, newest first.
void BM_ColumnWindow(benchmark::State& state) {
  const auto rows = rows_for(state);
  const std::size_t count = static_cast<std::size_t>(state.range(0));
  for (auto _ : state) {
    auto values = brenvix::column_window(rows, 1, count);
    benchmark::DoNotOptimize(values.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ColumnWindow)->Arg(200)->Arg(10000)->Unit(benchmark::kMicrosecond);

// One spectrum redraw as the view runs it: the window from the rows, then the drawing.
void BM_SpectrumRedraw(benchmark::State& state) {
  const auto rows = rows_for(state);
  const std::size_t count = brenvix::view_window_length(state.range(0), brenvix::kSpectrumMinValues);
  for (auto _ : state) {
    const auto values = brenvix::column_window(rows, 1, count);
    auto redraw = brenvix::spectrum_redraw(values, 1000.0, "Hann", "linear-log");
    benchmark::DoNotOptimize(redraw.drawing->magnitude.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SpectrumRedraw)->Arg(200)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_WavedecDb4Level4(benchmark::State& state) {
  const auto x = signal_for(state);
  for (auto _ : state) {
    auto coeffs = brenvix::wavedec(x, "db4", 4);
    benchmark::DoNotOptimize(coeffs.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_WavedecDb4Level4)->Arg(200)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_WavedecSym8Level10(benchmark::State& state) {
  const auto x = signal_for(state);
  for (auto _ : state) {
    auto coeffs = brenvix::wavedec(x, "sym8", 10);
    benchmark::DoNotOptimize(coeffs.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_WavedecSym8Level10)->Arg(200)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The longest filters (coif17: 102 taps, db38: 76, dmey: 62) at the default level, at the
// deepest level the spinbox offers and at the deepest level allowed, where every level beyond
// the useful ones still filters about one filter length of values. Arguments: values, level,
// wavelet (0 coif17, 1 db38, 2 dmey).
void BM_WavedecLongFilters(benchmark::State& state) {
  const auto x = signal_for(state);
  const char* const names[] = {"coif17", "db38", "dmey"};
  const char* name = names[state.range(2)];
  for (auto _ : state) {
    auto coeffs = brenvix::wavedec(x, name, state.range(1));
    benchmark::DoNotOptimize(coeffs.data());
  }
  state.SetLabel(name);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_WavedecLongFilters)
    ->ArgsProduct({{200, 10000, 1000000}, {4, 10, brenvix::kMaxWaveletLevel}, {0, 1, 2}})
    ->Unit(benchmark::kMicrosecond);

// One Wavelet redraw from the rows, at the default level and at the deepest level allowed.
void BM_WaveletRedraw(benchmark::State& state) {
  const auto rows = rows_for(state);
  const std::size_t count = brenvix::view_window_length(state.range(0), brenvix::kDecompositionMinValues);
  const long long level = state.range(1);
  for (auto _ : state) {
    const auto values = brenvix::column_window(rows, 1, count);
    auto redraw = brenvix::wavelet_redraw(values, "coif4", level);
    benchmark::DoNotOptimize(redraw.drawing->rows.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_WaveletRedraw)
    ->Args({10000, 4})
    ->Args({10000, brenvix::kMaxWaveletLevel})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
