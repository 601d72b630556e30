// The pump's text step and the text view: one tick for a batch of queued lines (time stamps,
// history, the view's append, trim and scroll), the tick after a long freeze, a line of a
// megabyte without a line feed, painting, and the memory the view holds.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QScrollBar>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "bench/offscreen_main.h"
#include "ui/root_window.h"
#include "ui/settings_variable.h"
#include "ui/text_view/text_view.h"
#include "window/serial_plotter.h"

namespace {

using Clock = std::chrono::steady_clock;

double rss_mb() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  }
  return 0;
}

double ms_since(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// A line of `bytes` bytes with its line feed, numbered so that no two are alike.
std::string numbered_line(std::size_t i, std::size_t bytes) {
  std::string line = std::to_string(i) + ",";
  line.resize(bytes - 1, '7');
  return line + "\n";
}

void paint(brenvix::TextView& view) {
  QImage image(view.size(), QImage::Format_RGB32);
  view.render(&image);
}

void BM_TextStepForBatch(benchmark::State& state) {
  const auto lines = static_cast<std::size_t>(state.range(0));
  brenvix::RootWindow root;
  auto* app = new brenvix::SerialPlotter(&root);
  root.resize(1000, 700);
  root.show();
  app->max_lines_var->set(state.range(1));
  app->update_max_lines();
  app->timestamp_var->set(true);
  brenvix::LineBatch batch;
  for (std::size_t i = 0; i < lines; ++i) batch.add_line("1234,5678,9\n");
  for (auto _ : state) {
    app->text_buffer.append(batch);
    app->process_text_buffer();
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * lines));
  state.counters["view_lines"] = static_cast<double>(app->text->line_count());
}
// Arguments: lines in the batch, then the Max Lines bound of the view.
BENCHMARK(BM_TextStepForBatch)
    ->Args({10000, 1000})
    ->Args({10000, 10000})
    ->Args({10000, 1000000})
    ->Args({1000, 1000})
    ->Unit(benchmark::kMillisecond);

// The view's share of a tick: appending 10,000 stamped lines, trimming and scrolling to the end.
void BM_ViewAppend(benchmark::State& state) {
  std::vector<std::string> batch;
  for (std::size_t i = 0; i < 10000; ++i) batch.push_back("[12:34:56.789] " + numbered_line(i, 12));
  brenvix::TextView view(10, 80);
  view.resize(700, 300);
  view.show();
  for (auto _ : state) view.append_lines(batch, state.range(0));
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * batch.size()));
}
// Argument: the Max Lines bound.
BENCHMARK(BM_ViewAppend)->Arg(1000)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The first tick after a freeze of 60 s at 50,000 lines a second: 3 million lines in each queue,
// appended by another thread as the reader does. Timed once; RSS before and after.
void BM_TickAfterLongFreeze(benchmark::State& state) {
  const auto lines = static_cast<std::size_t>(state.range(0));
  brenvix::RootWindow root;
  auto* app = new brenvix::SerialPlotter(&root);
  root.resize(1000, 700);
  root.show();
  app->timestamp_var->set(true);
  const double rss_start = rss_mb();
  for (auto _ : state) {
    state.PauseTiming();
    app->toggle_freeze();
    std::thread reader([&] {
      // In batches of the lines of one read of 64 KiB, as the reader appends them.
      brenvix::LineBatch read;
      for (std::size_t i = 0; i < lines; ++i) {
        read.add_line(numbered_line(i, 40));
        if (read.size() == 1600 || i + 1 == lines) {
          app->text_buffer.append(read);
          app->plot_data_buffer.append(read);
          read.clear();
        }
      }
    });
    reader.join();
    app->toggle_freeze();
    const double rss_queued = rss_mb();
    state.ResumeTiming();

    const auto start = Clock::now();
    app->process_text_buffer();
    const double text_ms = ms_since(start);

    state.PauseTiming();
    const auto plot_start = Clock::now();
    app->process_plot_buffer();
    const double plot_ms = ms_since(plot_start);
    const auto events_start = Clock::now();
    QCoreApplication::processEvents();  // what the event loop runs after the tick
    const double after_tick_ms = ms_since(events_start);
    // The lines are freed and the pages given back on another thread: wait until RSS settles.
    const auto release_start = Clock::now();
    for (double last = rss_mb(), now = 0; ms_since(release_start) < 5000; last = now) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      now = rss_mb();
      if (now == last && now < rss_queued / 4) break;
    }
    state.counters["released_after_ms"] = ms_since(release_start);
    state.counters["text_step_ms"] = text_ms;
    state.counters["plot_step_ms"] = plot_ms;
    state.counters["after_tick_ms"] = after_tick_ms;
    state.counters["rss_start_MB"] = rss_start;
    state.counters["rss_queued_MB"] = rss_queued;
    state.counters["rss_after_MB"] = rss_mb();
    state.counters["view_lines"] = static_cast<double>(app->text->line_count());
    state.ResumeTiming();
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * lines));
}
BENCHMARK(BM_TickAfterLongFreeze)->Arg(3000000)->Iterations(1)->Unit(benchmark::kMillisecond);

// A piece of `bytes` without a line feed appended to an empty view and painted.
void BM_LongLineAppendAndPaint(benchmark::State& state) {
  const auto bytes = static_cast<std::size_t>(state.range(0));
  std::string piece(bytes, 'x');
  for (std::size_t i = 0; i < bytes; i += 7) piece[i] = static_cast<char>('0' + i % 10);
  const std::vector<std::string> batch{piece};
  brenvix::TextView view(10, 80);
  view.resize(700, 300);
  view.show();
  for (auto _ : state) {
    view.clear();
    view.append_lines(batch, 1000);
    paint(view);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_LongLineAppendAndPaint)->Arg(22000)->Arg(220000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// One paint after scrolling to the middle of a 1 MB line, and one after scrolling a page on.
void BM_PaintInTheMiddleOfLongLine(benchmark::State& state) {
  std::string piece(1000000, 'y');
  for (std::size_t i = 0; i < piece.size(); i += 5) piece[i] = static_cast<char>('a' + i % 26);
  const std::vector<std::string> batch{piece};
  brenvix::TextView view(10, 80);
  view.resize(700, 300);
  view.show();
  view.append_lines(batch, 1000);
  QScrollBar* bar = view.verticalScrollBar();
  for (auto _ : state) {
    bar->setValue(bar->maximum() / 2 + static_cast<int>(state.iterations() % 2) * bar->pageStep());
    paint(view);
  }
  state.counters["rows"] = bar->maximum();
}
BENCHMARK(BM_PaintInTheMiddleOfLongLine)->Unit(benchmark::kMillisecond);

// A paint of a full view of short lines; and of a view of marks (binary data).
void BM_PaintFullView(benchmark::State& state) {
  std::vector<std::string> batch;
  for (std::size_t i = 0; i < 1000; ++i) {
    std::string line = numbered_line(i, 120);
    if (state.range(0) == 1) {
      for (std::size_t k = 0; k + 1 < line.size(); ++k)
        line[k] = static_cast<char>((i * 31 + k * 7) % 32 == 10 ? 1 : (i * 31 + k * 7) % 32);
    }
    batch.push_back(line);
  }
  brenvix::TextView view(10, 80);
  view.resize(1000, 800);
  view.show();
  view.append_lines(batch, 1000);
  for (auto _ : state) paint(view);
}
// Argument: 0 digits, 1 control characters only.
BENCHMARK(BM_PaintFullView)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Memory of a view holding 1,000,000 lines of 40 bytes (RSS growth while it fills).
void BM_ViewMemory(benchmark::State& state) {
  const auto lines = static_cast<std::size_t>(state.range(0));
  std::vector<std::string> batch;
  for (std::size_t i = 0; i < 10000; ++i) batch.push_back(numbered_line(i, 40));
  for (auto _ : state) {
    const double before = rss_mb();
    auto view = std::make_unique<brenvix::TextView>(10, 80);
    view->resize(700, 300);
    view->show();
    for (std::size_t added = 0; added < lines; added += batch.size()) view->append_lines(batch, 1000000);
    paint(*view);
    state.counters["text_MB"] = static_cast<double>(lines * 40) / (1024.0 * 1024.0);
    state.counters["rss_growth_MB"] = rss_mb() - before;
    state.counters["view_lines"] = static_cast<double>(view->line_count());
  }
}
BENCHMARK(BM_ViewMemory)->Arg(1000000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return run_offscreen_benchmarks(argc, argv);
}
