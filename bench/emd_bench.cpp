// Empirical mode decomposition as the EMD view runs it: ordinary signals, and the inputs on which
// the sifting would run on without its work limit, at up to 1,000,000 values. This is the analysis
// worker's time: the GUI thread is busy for none of it; its share of a redraw (the request and the
// drawing: gui_longest_request_ms, gui_longest_drawing_ms) is in analysis_views_bench. Each case
// reports the peak resident set from its own start (peak_rss_mb), its input included.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "analysis/emd.h"
#include "bench/process_memory.h"
#include "tests/signals.h"

namespace {

using brenvix::test::sines_plus_noise;

std::size_t length_of(const benchmark::State& state) {
  return static_cast<std::size_t>(state.range(0));
}

// Runs emd over x and reports values per second and the work units used.
void run_emd(benchmark::State& state, const std::vector<double>& x, int max_imf) {
  brenvix::EmdResult result;
  for (auto _ : state) {
    result = brenvix::emd(x, max_imf);
    benchmark::DoNotOptimize(result.rows.data());
  }
  state.counters["modes"] = static_cast<double>(result.n_imfs);
  state.counters["work"] = static_cast<double>(result.work);
  state.counters["limited"] = result.work_limit_reached ? 1 : 0;
  state.counters["peak_rss_mb"] = brenvix::bench::peak_mb();
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(x.size()));
}

void BM_EmdSinePlusNoise(benchmark::State& state) {
  brenvix::bench::reset_peak();
  run_emd(state, sines_plus_noise(length_of(state), {{1.0, 7.0}}, 0.2, 1234), 5);
}
BENCHMARK(BM_EmdSinePlusNoise)->Arg(200)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// Max IMFs 0: as many modes as the noise gives.
void BM_EmdNoiseNoLimit(benchmark::State& state) {
  brenvix::bench::reset_peak();
  run_emd(state, sines_plus_noise(length_of(state), {}, 1.0, 77), 0);
}
BENCHMARK(BM_EmdNoiseNoLimit)->Arg(10000)->Unit(benchmark::kMillisecond);

// Values a few steps of 2 around 1e16: without the limit a thousand modes of up to 999 steps.
void BM_EmdNear1e16FourteenValues(benchmark::State& state) {
  brenvix::bench::reset_peak();
  std::vector<double> x;
  for (const double s : {0, 0, -4, 6, 4, -2, -4, -8, -4, 0, 2, -8, -4, 8}) x.push_back(1e16 + s);
  run_emd(state, x, 0);
}
BENCHMARK(BM_EmdNear1e16FourteenValues)->Unit(benchmark::kMillisecond);

void BM_EmdNear1e16Noise(benchmark::State& state) {
  brenvix::bench::reset_peak();
  auto x = sines_plus_noise(length_of(state), {}, 3.0, 9);
  for (double& v : x) v += 1e16;
  run_emd(state, x, 0);
}
BENCHMARK(BM_EmdNear1e16Noise)
    ->Arg(30)
    ->Arg(300)
    ->Arg(1000)
    ->Arg(3000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond);

// A sine on 1e8: once it is out, the rounding noise left is sifted to the cap mode after mode.
void BM_EmdSineOn1e8(benchmark::State& state) {
  brenvix::bench::reset_peak();
  auto x = sines_plus_noise(length_of(state), {}, 1e-8, 5);
  for (std::size_t i = 0; i < x.size(); ++i) x[i] += 1e8 + std::sin(0.3 * static_cast<double>(i));
  run_emd(state, x, 0);
}
BENCHMARK(BM_EmdSineOn1e8)->Arg(3000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Sines and noise rounded to whole numbers, a few steps high: modes that need the full 999 steps.
void BM_EmdCoarselyQuantised(benchmark::State& state) {
  brenvix::bench::reset_peak();
  auto x = sines_plus_noise(length_of(state), {{1.0, 7.0}, {0.5, 130.0}}, 0.3, 3);
  for (double& v : x) v = std::nearbyint(v);
  run_emd(state, x, 0);
}
BENCHMARK(BM_EmdCoarselyQuantised)->Arg(10000)->Unit(benchmark::kMillisecond);

// Noise of amplitude 1e300: sifted until the work limit, the heaviest input the view meets.
void BM_EmdHugeNoise(benchmark::State& state) {
  brenvix::bench::reset_peak();
  run_emd(state, sines_plus_noise(length_of(state), {}, 1e300, 5), 0);
}
BENCHMARK(BM_EmdHugeNoise)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// Every sample an extremum, and a flat signal: the densest and the emptiest envelopes.
void BM_EmdAlternating(benchmark::State& state) {
  brenvix::bench::reset_peak();
  std::vector<double> x(length_of(state));
  for (std::size_t i = 0; i < x.size(); ++i) x[i] = 1e16 + (i % 2 == 0 ? 2.0 : -2.0);
  run_emd(state, x, 0);
}
BENCHMARK(BM_EmdAlternating)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_EmdFlat(benchmark::State& state) {
  brenvix::bench::reset_peak();
  run_emd(state, std::vector<double>(length_of(state), 3.25), 0);
}
BENCHMARK(BM_EmdFlat)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
