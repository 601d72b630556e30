// The reader's system calls for a device that sends short bursts with pauses between them: ten
// 12-byte lines every millisecond, as a board printing 10,000 rows/s does. Reports the reads per
// burst and the reads that found nothing; run it under `strace -f -c -e trace=read,poll` to count
// the waits as well.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "acquisition/line_queue.h"
#include "acquisition/port_slot.h"
#include "acquisition/reader_thread.h"
#include "acquisition/serial_port.h"
#include "acquisition/serial_reader.h"
#include "acquisition/stop_event.h"
#include "tests/fake_device.h"

namespace {

using namespace brenvix;

struct ReadCounts {
  std::atomic<std::size_t> reads{0};
  std::atomic<std::size_t> empty_reads{0};
  std::atomic<std::size_t> bytes{0};
};

SerialPort::ReadCall counting_read(const std::shared_ptr<ReadCounts>& counts) {
  return [counts](int fd, char* buffer, std::size_t capacity) -> ssize_t {
    const ssize_t count = ::read(fd, buffer, capacity);
    const int error = errno;
    ++counts->reads;
    if (count < 0 && (error == EAGAIN || error == EWOULDBLOCK)) ++counts->empty_reads;
    if (count > 0) counts->bytes += static_cast<std::size_t>(count);
    errno = error;
    return count;
  };
}

void BM_ReaderBurstsEveryMillisecond(benchmark::State& state) {
  brenvix::test::FakeDevice device;
  const auto counts = std::make_shared<ReadCounts>();
  PortSlot serial_port;
  serial_port.set(SerialPort::open(device.path(), 115200, counting_read(counts)));
  StopEvent stop_event;
  LineQueue text_buffer;
  LineQueue plot_data_buffer;
  std::mutex queue_pair_lock;
  ReaderThread reader;
  reader.start([&] {
    run_reader(stop_event, serial_port, {text_buffer, plot_data_buffer, queue_pair_lock});
  });

  std::string burst;
  for (int i = 0; i < 10; ++i) burst += "1234,5678,9\n";
  std::size_t sent = 0;
  for (auto _ : state) {
    device.write(burst);
    sent += burst.size();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  while (counts->bytes < sent) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  const auto bursts = static_cast<double>(state.iterations());
  state.counters["reads_per_burst"] = static_cast<double>(counts->reads) / bursts;
  state.counters["empty_reads_per_burst"] = static_cast<double>(counts->empty_reads) / bursts;

  stop_event.set();
  serial_port.get()->close();
  reader.wait();
  if (text_buffer.size() != 10 * static_cast<std::size_t>(state.iterations()))
    state.SkipWithError("lines lost");
}
BENCHMARK(BM_ReaderBurstsEveryMillisecond)->Iterations(2000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
