// Appending rows to the bounded ring: the cost per row must not grow with the bound.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "acquisition/plot_row.h"
#include "containers/bounded_ring.h"

namespace {

// Appends 10 million rows (one shared row, as the parser shares rows between lists).
void BM_AppendTenMillionRows(benchmark::State& state) {
  const auto bound = static_cast<std::size_t>(state.range(0));
  const brenvix::PlotRow row = brenvix::make_plot_row(std::vector<double>{1.0, 2.0, 3.0});
  constexpr long long kRows = 10'000'000;
  for (auto _ : state) {
    brenvix::BoundedRing<brenvix::PlotRow> ring(bound);
    for (long long i = 0; i < kRows; ++i) ring.push_back(row);
    benchmark::DoNotOptimize(ring.size());
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_AppendTenMillionRows)->Arg(10'000)->Arg(10'000'000)->Unit(benchmark::kMillisecond);

// The steady state of a long run: the ring is already full, so every row drops the oldest one.
// (The first benchmark also pays for the memory the ring grows into, which a large bound needs.)
void BM_AppendToAFullRing(benchmark::State& state) {
  const auto bound = static_cast<std::size_t>(state.range(0));
  const brenvix::PlotRow row = brenvix::make_plot_row(std::vector<double>{1.0, 2.0, 3.0});
  brenvix::BoundedRing<brenvix::PlotRow> ring(bound);
  for (std::size_t i = 0; i < bound; ++i) ring.push_back(row);
  constexpr long long kRows = 10'000'000;
  for (auto _ : state) {
    for (long long i = 0; i < kRows; ++i) ring.push_back(row);
    benchmark::DoNotOptimize(ring.size());
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_AppendToAFullRing)->Arg(10'000)->Arg(10'000'000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
