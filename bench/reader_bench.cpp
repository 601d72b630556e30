// Throughput of the reader: 12-byte numeric lines written in large blocks to a pseudo-terminal,
// read, split, decoded and queued, while a consumer swaps the queues out as the GUI pump does.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "acquisition/port_slot.h"
#include "acquisition/reader_thread.h"
#include "acquisition/serial_port.h"
#include "acquisition/serial_reader.h"
#include "tests/fake_device.h"

namespace {

using namespace brenvix;

constexpr std::size_t kLineBytes = 12;
constexpr std::size_t kBlockBytes = 64 * 1024 / kLineBytes * kLineBytes;
constexpr std::size_t kBlocksPerIteration = 256;  // 16 MiB

std::size_t take_bytes(std::vector<std::string>& queue, std::mutex& lock) {
  std::vector<std::string> taken;
  {
    std::lock_guard guard(lock);
    taken.swap(queue);
  }
  std::size_t bytes = 0;
  for (const std::string& line : taken) bytes += line.size();
  return bytes;
}

void BM_ReaderLinesThroughPseudoTerminal(benchmark::State& state) {
  brenvix::test::FakeDevice device;
  PortSlot serial_port;
  serial_port.set(SerialPort::open(device.path(), 115200));
  std::atomic<bool> stop_event{false};
  std::vector<std::string> text_buffer;
  std::mutex text_buffer_lock;
  std::vector<std::string> plot_data_buffer;
  std::mutex plot_data_buffer_lock;
  ReaderThread reader;
  reader.start([&] {
    run_reader(stop_event, serial_port,
               {text_buffer, text_buffer_lock, plot_data_buffer, plot_data_buffer_lock});
  });

  std::string block;
  while (block.size() < kBlockBytes) block += "1234,5678,9\n";
  const std::size_t iteration_bytes = block.size() * kBlocksPerIteration;

  for (auto _ : state) {
    std::thread writer([&] {
      for (std::size_t i = 0; i < kBlocksPerIteration; ++i) device.write(block);
    });
    std::size_t text_bytes = 0;
    std::size_t plot_bytes = 0;
    auto last_progress = std::chrono::steady_clock::now();
    bool stalled = false;
    while (text_bytes < iteration_bytes || plot_bytes < iteration_bytes) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      const std::size_t text_taken = take_bytes(text_buffer, text_buffer_lock);
      const std::size_t plot_taken = take_bytes(plot_data_buffer, plot_data_buffer_lock);
      text_bytes += text_taken;
      plot_bytes += plot_taken;
      const auto now = std::chrono::steady_clock::now();
      if (text_taken + plot_taken > 0) {
        last_progress = now;
      } else if (now - last_progress > std::chrono::seconds(2)) {
        stalled = true;
        break;
      }
    }
    writer.join();
    if (stalled || text_bytes != iteration_bytes || plot_bytes != iteration_bytes) {
      state.SkipWithError(("bytes lost: wrote " + std::to_string(iteration_bytes) + ", queued " +
                           std::to_string(text_bytes) + " (text) and " + std::to_string(plot_bytes) +
                           " (plot)")
                              .c_str());
      break;
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * iteration_bytes));
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * iteration_bytes / kLineBytes));

  stop_event = true;
  serial_port.get()->close();
  reader.wait();
}
BENCHMARK(BM_ReaderLinesThroughPseudoTerminal)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
