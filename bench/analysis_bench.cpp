// Cost of one redraw's computation for the analysis views, at the smallest and the largest
// window the Plot Samples choices give.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "analysis/spectrum.h"
#include "analysis/wavedec.h"
#include "tests/signals.h"

namespace {

// Two sines and noise, as long as the benchmark's argument.
std::vector<double> signal_for(const benchmark::State& state) {
  return brenvix::test::sines_plus_noise(static_cast<std::size_t>(state.range(0)),
                                         {{1.0, 25.0}, {0.5, 300.0}}, 0.2, 1234);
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

}  // namespace
