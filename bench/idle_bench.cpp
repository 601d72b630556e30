// What the connected program costs while the device sends nothing: the application object
// connected to a pseudo-terminal, its event loop running for ten seconds. Reports the wake-ups
// per second (voluntary context switches) of the whole process and of each thread, and the
// processor time used.
#include <benchmark/benchmark.h>
#include <time.h>

#include <QApplication>
#include <QTimer>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/offscreen_main.h"
#include "tests/fake_device.h"
#include "ui/root_window.h"
#include "ui/settings_variable.h"
#include "window/serial_plotter.h"

namespace {

// Voluntary context switches of every thread of this process, so far.
long long voluntary_switches() {
  long long total = 0;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    std::ifstream status(task.path() / "status");
    for (std::string line; std::getline(status, line);) {
      if (line.rfind("voluntary_ctxt_switches:", 0) == 0) total += std::stoll(line.substr(24));
    }
  }
  return total;
}

double process_cpu_seconds() {
  timespec t{};
  ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void BM_IdleConnected(benchmark::State& state) {
  brenvix::test::FakeDevice device;
  brenvix::RootWindow root;
  auto* app = new brenvix::SerialPlotter(&root);
  root.show();
  app->port_var->set(device.path());
  app->toggle_connection();
  // Settles first: the connect's own work is not idle time.
  QTimer::singleShot(500, [] { QApplication::quit(); });
  QApplication::exec();
  constexpr int kSeconds = 10;
  for (auto _ : state) {
    const long long switches_before = voluntary_switches();
    const double cpu_before = process_cpu_seconds();
    const auto start = std::chrono::steady_clock::now();
    QTimer::singleShot(kSeconds * 1000, [] { QApplication::quit(); });
    QApplication::exec();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.counters["wakeups_per_second"] =
        static_cast<double>(voluntary_switches() - switches_before) / seconds;
    state.counters["cpu_percent"] = (process_cpu_seconds() - cpu_before) * 100.0 / seconds;
  }
  app->disconnect_serial();
}
BENCHMARK(BM_IdleConnected)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  return run_offscreen_benchmarks(argc, argv);
}
