// Empirical mode decomposition of a sine plus noise, as the EMD view runs it (max_imf 5).
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "analysis/emd.h"

namespace {

std::vector<double> sine_plus_noise(std::size_t n) {
  std::mt19937 rng(1234);
  std::normal_distribution<double> noise(0.0, 0.2);
  std::vector<double> x(n);
  for (std::size_t i = 0; i < n; ++i) {
    const double u = static_cast<double>(i) / static_cast<double>(n);
    x[i] = std::sin(2 * 3.14159265358979323846 * 7 * u) + noise(rng);
  }
  return x;
}

void BM_EmdSinePlusNoise(benchmark::State& state) {
  const auto x = sine_plus_noise(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    auto result = brenvix::emd(x, 5);
    benchmark::DoNotOptimize(result);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_EmdSinePlusNoise)->Arg(200)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
