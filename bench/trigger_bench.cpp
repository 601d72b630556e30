// Recording rows into the edge trigger with a window of 10,000 rows, at the pace a fast device
// sends them: the cost per row must not grow with the window.
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "acquisition/plot_row.h"
#include "acquisition/trigger_sweep.h"

namespace {

using brenvix::PlotRow;
using brenvix::PlotRowRing;
using brenvix::TriggerSweep;

constexpr long long kWindow = 10'000;
constexpr std::size_t kRows = 100'000;

// `count` rows of three values whose middle column takes the values of `pattern` in turn.
std::vector<PlotRow> rows_cycling(std::size_t count, const std::vector<double>& pattern) {
  std::vector<PlotRow> rows;
  rows.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    rows.push_back(brenvix::make_plot_row(std::vector<double>{1.0, pattern[i % pattern.size()], 3.0}));
  }
  return rows;
}

// Armed throughout: a full last sweep is shown and every row is tested against a threshold that
// the column never reaches.
void BM_RecordArmed(benchmark::State& state) {
  const std::vector<PlotRow> rows = rows_cycling(kRows, {0.0, 1.0, 2.0});
  PlotRowRing plot_data(kWindow);
  for (const PlotRow& row : rows_cycling(kWindow, {0.0})) plot_data.push_back(row);
  TriggerSweep trigger;
  trigger.switch_on(plot_data, kWindow, std::nullopt);
  if (!trigger.trigger_sweep_complete()) state.SkipWithError("not armed");
  trigger.set_trigger_threshold(100.0);
  long long redraws = 0;
  const std::function<void()> update_plot = [&redraws] { ++redraws; };
  for (auto _ : state) {
    for (const PlotRow& row : rows) trigger.record_row(row, 1, kWindow, plot_data, update_plot);
    benchmark::DoNotOptimize(plot_data.size());
  }
  if (redraws != 0 || !trigger.trigger_sweep_complete()) state.SkipWithError("left the armed state");
  state.SetItemsProcessed(static_cast<long long>(state.iterations() * kRows));
}
BENCHMARK(BM_RecordArmed)->Unit(benchmark::kMillisecond);

// Sweeping almost throughout: the column crosses the threshold at every other row, so each
// completed sweep starts the next one two rows later.
void BM_RecordSweeping(benchmark::State& state) {
  const std::vector<PlotRow> rows = rows_cycling(kRows, {0.0, 10.0});
  PlotRowRing plot_data(1000);
  TriggerSweep trigger;
  trigger.switch_on(plot_data, kWindow, std::nullopt);
  trigger.set_trigger_threshold(5.0);
  long long redraws = 0;
  const std::function<void()> update_plot = [&redraws] { ++redraws; };
  for (auto _ : state) {
    for (const PlotRow& row : rows) trigger.record_row(row, 1, kWindow, plot_data, update_plot);
    benchmark::DoNotOptimize(plot_data.size());
  }
  state.SetItemsProcessed(static_cast<long long>(state.iterations() * kRows));
  state.counters["redraw_requests_per_row"] =
      static_cast<double>(redraws) / static_cast<double>(state.iterations() * kRows);
}
BENCHMARK(BM_RecordSweeping)->Unit(benchmark::kMillisecond);

// For comparison: what a copy of the shown rows for every recorded row would cost.
void BM_CopyShownRowsPerRow(benchmark::State& state) {
  const std::vector<PlotRow> sweep = rows_cycling(kWindow, {0.0});
  std::vector<PlotRow> plot_data;
  constexpr std::size_t kCopies = 1'000;
  for (auto _ : state) {
    for (std::size_t i = 0; i < kCopies; ++i) {
      plot_data.assign(sweep.begin(), sweep.end());
      benchmark::DoNotOptimize(plot_data.data());
    }
  }
  state.SetItemsProcessed(static_cast<long long>(state.iterations() * kCopies));
}
BENCHMARK(BM_CopyShownRowsPerRow)->Unit(benchmark::kMillisecond);

}  // namespace
