// Throughput of the reader: 12-byte numeric lines written in large blocks to a pseudo-terminal,
// read, split, decoded and queued, while a consumer swaps the queues out as the GUI pump does.
//
// A pseudo-terminal's speed swings with the host's load, so the reader is measured against a floor
// taken on the same host in the same run: plain read() of the same stream into a 64 KiB buffer with
// no per-line work (reader_floor_bench.cpp). Only the ratio of the two means anything; run them in
// alternating pairs with bench/reader_ratio.sh.
#include <benchmark/benchmark.h>
#include <pthread.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

#include "acquisition/line_queue.h"
#include "acquisition/port_slot.h"
#include "acquisition/reader_thread.h"
#include "acquisition/serial_port.h"
#include "acquisition/serial_reader.h"
#include "acquisition/stop_event.h"
#include "bench/allocation_count.h"
#include "bench/line_stream.h"
#include "tests/fake_device.h"

namespace {

using namespace brenvix;
using brenvix::bench::LineStream;

// Takes the queue's lines and gives their storage back, as the GUI pump does.
std::size_t take_bytes(LineQueue& queue) {
  LineBatch taken = queue.take_all();
  std::size_t bytes = 0;
  for (std::size_t i = 0; i < taken.size(); ++i) bytes += taken.line(i).size();
  queue.recycle(taken);
  return bytes;
}

void BM_ReaderLinesThroughPseudoTerminal(benchmark::State& state) {
  brenvix::test::FakeDevice device;
  PortSlot serial_port;
  serial_port.set(SerialPort::open(device.path(), 115200));
  StopEvent stop_event;
  LineQueue text_buffer;
  LineQueue plot_data_buffer;
  std::mutex queue_pair_lock;
  ReaderThread reader;
  std::atomic<pthread_t> reader_handle{};
  std::atomic<bool> reader_started{false};
  reader.start([&] {
    reader_handle = pthread_self();
    brenvix::bench::count_allocations_of_this_thread();
    reader_started = true;
    run_reader(stop_event, serial_port, {text_buffer, plot_data_buffer, queue_pair_lock});
  });

  while (!reader_started) std::this_thread::yield();
  const brenvix::bench::ThreadCpuClock cpu(reader_handle);
  const LineStream stream;
  const std::uint64_t allocations_before = brenvix::bench::counted_allocations();
  for (auto _ : state) {
    std::thread writer([&] { stream.write_to(device); });
    std::size_t text_bytes = 0;
    std::size_t plot_bytes = 0;
    auto last_progress = std::chrono::steady_clock::now();
    bool stalled = false;
    while (text_bytes < stream.iteration_bytes() || plot_bytes < stream.iteration_bytes()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      const std::size_t text_taken = take_bytes(text_buffer);
      const std::size_t plot_taken = take_bytes(plot_data_buffer);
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
    if (stalled || text_bytes != stream.iteration_bytes() || plot_bytes != stream.iteration_bytes()) {
      state.SkipWithError(("bytes lost: wrote " + std::to_string(stream.iteration_bytes()) + ", queued " +
                           std::to_string(text_bytes) + " (text) and " + std::to_string(plot_bytes) +
                           " (plot)")
                              .c_str());
      break;
    }
  }
  stream.report(state, cpu.seconds());
  const double lines =
      static_cast<double>(state.iterations() * (stream.iteration_bytes() / LineStream::kLineBytes));
  state.counters["reader_allocations_per_line"] =
      static_cast<double>(brenvix::bench::counted_allocations() - allocations_before) /
      (lines > 0 ? lines : 1);

  stop_event.set();
  serial_port.get()->close();
  reader.wait();
}
BENCHMARK(BM_ReaderLinesThroughPseudoTerminal)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
