// A change of column with a long history, and a first numeric row of very many fields, through
// the application object, offscreen. A handler's time is the GUI thread's: it runs to its end
// before the window serves the next event. A long history is rebuilt on the rebuild worker and
// installed by a posted event, timed apart. Counters: the resident set before the change, after it
// and at its peak (the peak is reset right before the timed change), in MB.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/offscreen_main.h"
#include "bench/process_memory.h"
#include "text/line_batch.h"
#include "ui/choice_combobox.h"
#include "ui/root_window.h"
#include "ui/settings_variable.h"
#include "window/serial_plotter.h"

namespace {

// Queues one line on the plot queue, as the reader does.
void queue_line(brenvix::SerialPlotter& app, const std::string& line) {
  brenvix::LineBatch batch;
  batch.add_line(line);
  app.plot_data_buffer.append(batch);
}

struct Window {
  std::unique_ptr<brenvix::RootWindow> root;
  brenvix::SerialPlotter* app = nullptr;
};

// A window with Max Lines and Plot Samples at `max_lines` and the settings otherwise as at start.
Window make_window(long long max_lines, long long plot_samples) {
  Window window;
  window.root = std::make_unique<brenvix::RootWindow>();
  window.app = new brenvix::SerialPlotter(window.root.get());
  window.app->max_lines_var->set(max_lines);
  window.app->update_max_lines();
  window.app->sample_size_var->set(plot_samples);
  window.app->update_plot_sample_size();
  window.root->resize(1000, 600);
  return window;
}

// `count` lines of three columns (a sine in each), shown with a time stamp and parsed live.
void fill_history(brenvix::SerialPlotter& app, long long count) {
  std::vector<std::string> distinct;
  for (int i = 0; i < 1000; ++i) {
    const double v = std::sin(0.01 * i);
    distinct.push_back(std::to_string(v) + "," + std::to_string(2 * v) + "," + std::to_string(3 * v) + "\n");
  }
  {
    std::lock_guard lock(app.history_lock);
    for (long long i = 0; i < count; ++i)
      app.full_text_history.push_back("[12:00:00.000] " + distinct[i % 1000]);
  }
  brenvix::LineBatch queued;
  for (long long i = 0; i < count; ++i) queued.add_line(distinct[i % 1000]);
  app.plot_data_buffer.append(queued);
  app.process_plot_buffer();
}

using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Installs the rows of a column change that went to the rebuild worker, as the event loop does
// when they come back; returns the GUI thread's time in the install step, in ms.
double install_when_done(brenvix::SerialPlotter& app) {
  while (app.rebuild_pending()) {
    const Clock::time_point start = Clock::now();
    QCoreApplication::sendPostedEvents(&app, QEvent::MetaCall);
    if (!app.rebuild_pending()) return ms_since(start);
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return 0.0;
}

// Choosing another column with `state.range(0)` history lines (Max Lines as large), Plot Samples
// `state.range(1)`. The time per iteration runs until the new rows are drawn. Counters, in ms per change:
// the GUI thread's time in the handler and in the install step (a short history is rebuilt in
// the handler, so its install is 0).
void BM_ColumnChange(benchmark::State& state) {
  const long long lines = state.range(0);
  Window window = make_window(lines, state.range(1));
  fill_history(*window.app, lines);
  const double before = brenvix::bench::current_mb();
  brenvix::bench::reset_peak();
  int column = 0;
  double handler_ms = 0.0;
  double install_ms = 0.0;
  double handler_worst_ms = 0.0;
  double install_worst_ms = 0.0;
  for (auto _ : state) {
    column = (column + 1) % 3;
    window.app->column_var->set("Column " + std::to_string(column + 1));
    const Clock::time_point start = Clock::now();
    window.app->on_column_select();
    const double handler = ms_since(start);
    const double install = install_when_done(*window.app);
    handler_ms += handler;
    install_ms += install;
    handler_worst_ms = std::max(handler_worst_ms, handler);
    install_worst_ms = std::max(install_worst_ms, install);
  }
  state.counters["handler_ms"] = benchmark::Counter(handler_ms, benchmark::Counter::kAvgIterations);
  state.counters["install_ms"] = benchmark::Counter(install_ms, benchmark::Counter::kAvgIterations);
  state.counters["handler_worst_ms"] = handler_worst_ms;
  state.counters["install_worst_ms"] = install_worst_ms;
  state.counters["rss_before_MB"] = before;
  state.counters["rss_after_MB"] = brenvix::bench::current_mb();
  state.counters["rss_peak_MB"] = brenvix::bench::peak_mb();
  // The replaced rows are freed on a thread of their own; their pages are given back soon after.
  std::this_thread::sleep_for(std::chrono::seconds(2));
  state.counters["rss_settled_MB"] = brenvix::bench::current_mb();
  state.SetItemsProcessed(state.iterations() * lines);
}
BENCHMARK(BM_ColumnChange)
    ->Args({10'000, 10'000})
    ->Args({1'000'000, 10'000})
    ->Args({1'000'000, 1'000'000})
    ->Args({10'000'000, 10'000})
    ->Iterations(5)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// The first numeric row of a stream: `state.range(0)` fields, parsed live by one pump step, which
// fills the column chooser with one choice per field.
void BM_FirstRowOfManyFields(benchmark::State& state) {
  std::string row;
  for (long long i = 0; i < state.range(0); ++i) row += (i == 0 ? "" : ",") + std::to_string(i % 10);
  row += "\n";
  double before = 0.0;
  for (auto _ : state) {
    state.PauseTiming();
    Window window = make_window(1000, 1000);
    queue_line(*window.app, row);
    before = brenvix::bench::current_mb();
    brenvix::bench::reset_peak();
    state.ResumeTiming();
    window.app->process_plot_buffer();
    QApplication::processEvents();  // what the new list costs the box once it is shown
    state.PauseTiming();
    state.counters["rss_before_MB"] = before;
    state.counters["rss_after_MB"] = brenvix::bench::current_mb();
    state.counters["rss_peak_MB"] = brenvix::bench::peak_mb();
    window = Window{};
    state.ResumeTiming();
  }
}
BENCHMARK(BM_FirstRowOfManyFields)
    ->Arg(5)
    ->Arg(500'000)
    ->Iterations(3)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// Opening and closing the column box's list after a first row of `state.range(0)` fields, the
// window shown.
void BM_OpenColumnList(benchmark::State& state) {
  std::string row;
  for (long long i = 0; i < state.range(0); ++i) row += (i == 0 ? "" : ",") + std::to_string(i % 10);
  Window window = make_window(1000, 1000);
  window.root->show();
  queue_line(*window.app, row + "\n");
  window.app->process_plot_buffer();
  QApplication::processEvents();
  for (auto _ : state) {
    window.app->column_menu->showPopup();
    QApplication::processEvents();
    window.app->column_menu->hidePopup();
    QApplication::processEvents();
  }
}
BENCHMARK(BM_OpenColumnList)
    ->Arg(5)
    ->Arg(500'000)
    ->Iterations(3)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return run_offscreen_benchmarks(argc, argv);
}
