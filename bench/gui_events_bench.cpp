// GUI-thread events at the largest values a settings file may hold (Max Lines 10,000,000, Plot
// Samples of a million and more), through the application object on the offscreen platform, shown
// with its Plot tab: Max Lines lowered to 10 with the plot rows full, Plot Samples raised and
// lowered, the time plot redrawn while rows flow at Plot Samples of millions, the edge trigger over a huge
// window, a storm of label lines in one tick, Save Data and Clear Data with millions of history lines. Each
// case reports the GUI thread's busy time of its events (an iteration's time is its longest event; each
// event's counter is its longest over the iterations, in ms) and the peak resident set from the case's start
// (peak_rss_mb). Run one case at a time with --benchmark_filter: the largest ones hold over a gigabyte.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTabWidget>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "bench/allocation_stall.h"
#include "bench/offscreen_main.h"
#include "bench/process_memory.h"
#include "text/line_batch.h"
#include "ui/dialogs.h"
#include "ui/root_window.h"
#include "ui/settings_variable.h"
#include "window/serial_plotter.h"

namespace {

using namespace brenvix;

using Clock = std::chrono::steady_clock;

// The GUI thread's time for `event`, and for the drawing it leaves for the idle moment after it,
// in ms.
double event_ms(const std::function<void()>& event) {
  const auto start = Clock::now();
  event();
  QApplication::processEvents();
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The GUI thread's events while a redraw reads the rest of a long window's rows a step at a time:
// the longest event and the time until the whole window is drawn, in ms.
struct Steps {
  double longest = 0.0;
  double total = 0.0;
};
Steps steps_while(const std::function<bool()>& going_on) {
  Steps steps;
  const auto start = Clock::now();
  while (going_on()) steps.longest = std::max(steps.longest, event_ms([] {}));
  steps.total = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  return steps;
}
Steps steps_until_drawn(const SerialPlotter& app) {
  return steps_while([&app] { return app.plot_rows_unread(); });
}

// Answers Yes and saves to a file of the scratch folder; every box is only counted.
class QuietDialogs : public Dialogs {
 public:
  void showwarning(const QString&, const QString&) override { ++boxes; }
  void showerror(const QString&, const QString&) override { ++boxes; }
  void showinfo(const QString&, const QString&) override { ++boxes; }
  bool askyesno(const QString&, const QString&) override { return ++boxes, true; }
  QString asksaveasfilename(const QString&, const std::vector<std::pair<QString, QString>>&,
                            const QString&) override {
    ++boxes;
    return QStringLiteral("saved.txt");
  }
  int boxes = 0;
};

// The window, shown with its Plot tab, Max Lines at `max_lines`, Plot Samples at `samples`,
// column 0 selected and `rows` distinct rows of one value in both plot-row lists.
struct Window {
  std::unique_ptr<RootWindow> root = std::make_unique<RootWindow>();
  QuietDialogs* dialogs = new QuietDialogs;
  SerialPlotter* app = new SerialPlotter(root.get(), std::unique_ptr<Dialogs>(dialogs));
  PlotRowWriter writer;  // rows side by side, as the parser makes them

  Window(long long max_lines, long long samples, std::size_t rows) {
    app->max_lines_var->set(max_lines);
    app->update_max_lines();
    app->plot_column = 0;
    app->plot_sample_size = samples;
    app->notebook->setCurrentWidget(app->plot_tab);
    root->resize(1000, 800);
    root->show();
    QApplication::processEvents();
    fill_rows(rows);
  }
  void fill_rows(std::size_t rows) {
    for (std::size_t i = 0; i < rows; ++i) {
      const double value = std::sin(0.001 * static_cast<double>(i));
      PlotRow row = writer.add(std::span<const double>(&value, 1));
      app->raw_plot_data.push_back(row);
      app->plot_data.push_back(std::move(row));
    }
  }
  void fill_history(std::size_t lines) {
    std::lock_guard lock(app->history_lock);
    for (std::size_t i = 0; i < lines; ++i)
      app->full_text_history.push_back("[12:00:00.000] " + std::to_string(i % 100000) + ",0.5\n");
  }
};

// One iteration's events, named, in ms: the longest is the iteration's time; each counter keeps
// the longest of its event over the iterations.
void report(benchmark::State& state, const std::vector<std::pair<const char*, double>>& events) {
  double longest = 0.0;
  for (const auto& [name, ms] : events) {
    const auto known = state.counters.find(name);
    state.counters[name] = known == state.counters.end() ? ms : std::max(known->second.value, ms);
    longest = std::max(longest, ms);
  }
  state.SetIterationTime(longest / 1e3);
  state.counters["peak_rss_mb"] = bench::peak_mb();
}

// Max Lines lowered from 10,000,000 to 10 with `rows` plot rows: the plot rows are cut at once,
// the raw rows by the next row parsed.
void BM_MaxLinesLowered(benchmark::State& state) {
  bench::reset_peak();
  const auto rows = static_cast<std::size_t>(state.range(0));
  for (auto _ : state) {
    Window window(10'000'000, 1000, rows);
    SerialPlotter& app = *window.app;
    const double lowered = event_ms([&] {
      app.max_lines_var->set(10);
      app.update_max_lines();
    });
    const double next_row = event_ms([&] { app.process_line_for_plot("1.5\n"); });
    report(state, {{"max_lines_ms", lowered}, {"next_row_ms", next_row}});
  }
}
BENCHMARK(BM_MaxLinesLowered)
    ->Arg(1'000'000)
    ->Arg(10'000'000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Plot Samples raised from 1000 to `samples` over as many rows, then lowered to 1000 again.
void BM_PlotSamplesChanged(benchmark::State& state) {
  bench::reset_peak();
  const auto samples = state.range(0);
  Window window(10'000'000, 1000, static_cast<std::size_t>(samples));
  SerialPlotter& app = *window.app;
  const auto set_samples = [&app](long long value) {
    app.sample_size_var->set(value);
    app.update_plot_sample_size();
  };
  for (auto _ : state) {
    const double raised = event_ms([&] { set_samples(samples); });
    const Steps read = steps_until_drawn(app);
    const double lowered = event_ms([&] { set_samples(1000); });
    report(state, {{"raised_ms", raised}, {"read_step_ms", read.longest}, {"lowered_ms", lowered}});
    state.counters["drawn_after_ms"] = read.total;  // not a GUI event: the steps until the window is drawn
  }
}
BENCHMARK(BM_PlotSamplesChanged)
    ->Arg(1'000'000)
    ->Arg(4'000'000)
    ->Iterations(2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Data flowing at Plot Samples `samples` over as many rows: each iteration appends a tick of 200
// rows and redraws the time plot, as the pump does every PLOT_UPDATE_INTERVAL_MS. The first
// redraw over the rows (first_redraw_ms) is reported apart.
void BM_LiveRedraw(benchmark::State& state) {
  bench::reset_peak();
  const auto samples = state.range(0);
  Window window(10'000'000, samples, static_cast<std::size_t>(samples));
  SerialPlotter& app = *window.app;
  const double first = event_ms([&] { app.update_plot(); });
  const Steps read = steps_until_drawn(app);
  for (auto _ : state) {
    window.fill_rows(200);
    const double redraw = event_ms([&] {
      app.last_plot_update = 0;
      app.update_plot();
    });
    report(state, {{"redraw_ms", redraw}});
    state.counters["first_redraw_ms"] = std::max(first, read.longest);
    state.counters["drawn_after_ms"] = read.total;
  }
}
BENCHMARK(BM_LiveRedraw)
    ->Arg(1'000'000)
    ->Arg(4'000'000)
    ->Arg(10'000'000)
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The edge trigger with a window of `samples` rows: switched on over full rows, a tick of rows
// that cross the threshold and start a sweep (each sweep row redraws), and switched off.
void BM_TriggerHugeWindow(benchmark::State& state) {
  bench::reset_peak();
  const auto samples = state.range(0);
  Window window(10'000'000, samples, static_cast<std::size_t>(samples));
  SerialPlotter& app = *window.app;
  std::vector<std::string> crossing;
  for (int i = 0; i < 200; ++i) crossing.push_back(i % 2 == 0 ? "-5\n" : "5\n");
  for (auto _ : state) {
    const double toggled = event_ms([&] {
      app.trigger_var->set(true);
      app.toggle_trigger();
    });
    const Steps read = steps_while([&app] { return app.trigger_switching_on(); });
    const double on = std::max(toggled, read.longest);
    state.counters["switched_on_after_ms"] = read.total;  // not a GUI event: the steps until it is on
    event_ms([&] {
      app.trigger_thresh_var->set(0.0);
      app.update_trigger_threshold();
    });
    const double tick = event_ms([&] {
      for (const std::string& line : crossing) {
        app.last_plot_update = 0;  // every row of the sweep redraws, as rows a rate limit apart do
        app.process_line_for_plot(line);
      }
    });
    const double off = event_ms([&] {
      app.trigger_var->set(false);
      app.toggle_trigger();
    });
    report(state, {{"switch_on_ms", on}, {"tick_of_200_ms", tick}, {"switch_off_ms", off}});
  }
}
BENCHMARK(BM_TriggerHugeWindow)
    ->Arg(1'000'000)
    ->Arg(4'000'000)
    ->Iterations(2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// One tick's plot step over `labels` distinct label lines, with Plot Samples and rows at `samples`:
// each line renames the columns; the last one redraws the time plot.
void BM_LabelLineStorm(benchmark::State& state) {
  bench::reset_peak();
  const auto labels = state.range(0);
  const auto samples = state.range(1);
  Window window(10'000'000, samples, static_cast<std::size_t>(samples));
  SerialPlotter& app = *window.app;
  long long round = 0;
  for (auto _ : state) {
    LineBatch batch;
    for (long long i = 0; i < labels; ++i)
      batch.add_line("#setlabel a" + std::to_string(round * labels + i) + ",b\n");
    app.plot_data_buffer.append(batch);
    const double tick = event_ms([&] { app.process_plot_buffer(); });
    ++round;
    report(state, {{"tick_ms", tick}});
  }
}
BENCHMARK(BM_LabelLineStorm)
    ->Args({1000, 1000})
    ->Args({10000, 1000})
    ->Args({100000, 1000})
    ->Args({100, 1'000'000})
    ->Iterations(2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Save Data with `lines` history lines: the press on the GUI thread (the history's snapshot, the
// blank test, the dialog), then the join and the write on a thread of their own until the outcome
// is shown.
void BM_SaveData(benchmark::State& state) {
  bench::reset_peak();
  const auto lines = static_cast<std::size_t>(state.range(0));
  Window window(10'000'000, 1000, 0);
  window.fill_history(lines);
  for (auto _ : state) {
    const double pressed = event_ms([&] { window.app->save_data(); });
    const double written = event_ms([&] { window.app->finish_saves(); });
    report(state, {{"save_ms", pressed}});
    state.counters["written_after_ms"] = written;  // not a GUI event: the wait for the writing thread
  }
  state.counters["file_mb"] = static_cast<double>(std::filesystem::file_size("saved.txt")) / 1e6;
}
BENCHMARK(BM_SaveData)
    ->Arg(1'000'000)
    ->Arg(10'000'000)
    ->Iterations(2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Clear Data with `lines` history lines and as many plot rows; then the longest allocation of the
// GUI thread in the next 2 s, while what was cleared is freed on threads of their own.
void BM_ClearData(benchmark::State& state) {
  bench::reset_peak();
  const auto lines = static_cast<std::size_t>(state.range(0));
  for (auto _ : state) {
    Window window(10'000'000, 1000, lines);
    window.fill_history(lines);
    const double cleared = event_ms([&] { window.app->clear_data(); });
    report(state, {{"clear_ms", cleared}});
    state.counters["allocation_after_ms"] = bench::longest_allocation_ms(std::chrono::seconds(2));
  }
}
BENCHMARK(BM_ClearData)
    ->Arg(1'000'000)
    ->Arg(5'000'000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return run_offscreen_benchmarks(argc, argv);
}
