// One pump tick for a batch of queued lines: time stamps, history, one insertion into the text
// view, the trim and the scroll.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <filesystem>

#include "ui/root_window.h"
#include "ui/settings_variable.h"
#include "window/serial_plotter.h"

namespace {

void BM_TextStepForBatch(benchmark::State& state) {
  const auto lines = static_cast<std::size_t>(state.range(0));
  brenvix::RootWindow root;
  auto* app = new brenvix::SerialPlotter(&root);
  app->max_text_lines = state.range(1);
  app->timestamp_var->set(true);
  std::vector<std::string> batch(lines, "1234,5678,9\n");
  for (auto _ : state) {
    {
      std::lock_guard lock(app->text_buffer_lock);
      app->text_buffer = batch;
    }
    app->process_text_buffer();
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * lines));
}
// Arguments: lines in the batch, then the Max Lines bound of the view.
BENCHMARK(BM_TextStepForBatch)
    ->Args({10000, 1000})
    ->Args({10000, 10000})
    ->Args({1000, 1000})
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // Run in a scratch folder so no configuration file of the user is read.
  const auto scratch = std::filesystem::temp_directory_path() / "brenvix-pump-bench";
  std::filesystem::create_directories(scratch);
  std::filesystem::current_path(scratch);
  int qt_argc = 1;
  QApplication application(qt_argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
