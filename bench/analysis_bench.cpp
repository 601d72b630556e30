// Cost of one redraw's computation for the analysis views, at the smallest and the largest
// window the Plot Samples choices give.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "analysis/spectrum.h"
#include "analysis/wavedec.h"

namespace {

std::vector<double> test_signal(std::size_t n) {
  std::mt19937 generator(1234);
  std::normal_distribution<double> noise(0.0, 0.2);
  std::vector<double> x(n);
  for (std::size_t j = 0; j < n; ++j) {
    const double u = static_cast<double>(j) / static_cast<double>(n);
    x[j] = std::sin(2.0 * M_PI * 25.0 * u) + 0.5 * std::sin(2.0 * M_PI * 300.0 * u) + noise(generator);
  }
  return x;
}

// The whole spectrum pipeline: window, transform, magnitudes, bin 0 dropped, floor.
void BM_Spectrum(benchmark::State& state) {
  const auto x = test_signal(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    auto spectrum = brenvix::compute_spectrum(x, "Hann", 1000.0);
    benchmark::DoNotOptimize(spectrum.magnitude.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Spectrum)->Arg(200)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_WavedecDb4Level4(benchmark::State& state) {
  const auto x = test_signal(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    auto coeffs = brenvix::wavedec(x, "db4", 4);
    benchmark::DoNotOptimize(coeffs.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_WavedecDb4Level4)->Arg(200)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_WavedecSym8Level10(benchmark::State& state) {
  const auto x = test_signal(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    auto coeffs = brenvix::wavedec(x, "sym8", 10);
    benchmark::DoNotOptimize(coeffs.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_WavedecSym8Level10)->Arg(200)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
