// The time plot and the parser through the application object, offscreen: one redraw of a full
// window, a change of column that rebuilds the plot rows from the history, and the plot step of
// one pump tick, after a normal stretch and after a long freeze.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cmath>
#include <memory>
#include <string>
#include <string_view>

#include "bench/offscreen_main.h"
#include "ui/plot/figure_canvas.h"
#include "ui/root_window.h"
#include "ui/settings_variable.h"
#include "window/serial_plotter.h"

namespace {

// A window with 10,000 rows of three columns (a sine in each), as after a stream of that length.
std::unique_ptr<brenvix::RootWindow> make_window(brenvix::SerialPlotter*& app, long long rows) {
  auto root = std::make_unique<brenvix::RootWindow>();
  app = new brenvix::SerialPlotter(root.get());
  app->max_lines_var->set(rows);
  app->update_max_lines();
  app->sample_size_var->set(rows);
  app->update_plot_sample_size();
  root->resize(1000, 600);
  std::vector<std::string> lines;
  for (long long i = 0; i < rows; ++i) {
    const double v = std::sin(0.01 * static_cast<double>(i));
    lines.push_back("[12:00:00.000] " + std::to_string(v) + "," + std::to_string(2 * v) + "," +
                    std::to_string(3 * v) + "\n");
  }
  {
    std::lock_guard lock(app->history_lock);
    for (const auto& line : lines) app->full_text_history.push_back(line);
  }
  brenvix::LineBatch received;
  for (const auto& line : lines) received.add_line(std::string_view(line).substr(15));
  app->plot_data_buffer.append(received);
  app->process_plot_buffer();
  return root;
}

// One accepted redraw of 10,000 points, drawn at once.
void BM_TimePlotRedraw(benchmark::State& state) {
  brenvix::SerialPlotter* app = nullptr;
  const auto root = make_window(app, 10'000);
  for (auto _ : state) {
    app->last_plot_update = 0;
    app->update_plot();
    app->canvas->draw();
  }
  state.SetItemsProcessed(state.iterations() * 10'000);
}
BENCHMARK(BM_TimePlotRedraw)->Unit(benchmark::kMillisecond);

// Choosing another column: the history of 10,000 entries parsed again, then drawn at once.
void BM_ColumnChangeRebuild(benchmark::State& state) {
  brenvix::SerialPlotter* app = nullptr;
  const auto root = make_window(app, 10'000);
  int column = 0;
  for (auto _ : state) {
    column = (column + 1) % 3;
    app->column_var->set("Column " + std::to_string(column + 1));
    app->on_column_select();
  }
  state.SetItemsProcessed(state.iterations() * 10'000);
}
BENCHMARK(BM_ColumnChangeRebuild)->Unit(benchmark::kMillisecond);

// `count` copies of `line`, as the reader queues them.
brenvix::LineBatch repeated(std::size_t count, std::string_view line) {
  brenvix::LineBatch batch;
  for (std::size_t i = 0; i < count; ++i) batch.add_line(line);
  return batch;
}

// Times the plot step of one tick over `batch`, queued afresh before each run.
void time_plot_step(benchmark::State& state, brenvix::SerialPlotter& app, const brenvix::LineBatch& batch) {
  for (auto _ : state) {
    state.PauseTiming();
    app.plot_data_buffer.append(batch);
    state.ResumeTiming();
    app.process_plot_buffer();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(batch.size()));
}

// The plot step of one tick: 100,000 queued numeric lines parsed into rows, all of them kept.
void BM_PlotStepParse(benchmark::State& state) {
  brenvix::SerialPlotter* app = nullptr;
  const auto root = make_window(app, 1'000);
  app->max_lines_var->set(100'000);
  app->update_max_lines();
  time_plot_step(state, *app, repeated(100'000, "1.234,56.78,-9.1e2\n"));
}
BENCHMARK(BM_PlotStepParse)->Unit(benchmark::kMillisecond);

// The plot step of the tick after a long freeze: 3 million queued lines, Max Lines 1000.
void BM_PlotStepAfterFreeze(benchmark::State& state) {
  brenvix::SerialPlotter* app = nullptr;
  const auto root = make_window(app, 1'000);
  time_plot_step(state, *app, repeated(3'000'000, "1.234,56.78,-9.1e2\n"));
}
BENCHMARK(BM_PlotStepAfterFreeze)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return run_offscreen_benchmarks(argc, argv);
}
