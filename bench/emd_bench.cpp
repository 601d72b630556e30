// Empirical mode decomposition of a sine plus noise, as the EMD view runs it (max_imf 5).
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "analysis/emd.h"
#include "tests/signals.h"

namespace {

void BM_EmdSinePlusNoise(benchmark::State& state) {
  const auto x =
      brenvix::test::sines_plus_noise(static_cast<std::size_t>(state.range(0)), {{1.0, 7.0}}, 0.2, 1234);
  for (auto _ : state) {
    auto result = brenvix::emd(x, 5);
    benchmark::DoNotOptimize(result);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_EmdSinePlusNoise)->Arg(200)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
