// The floor the reader is measured against: plain read() of the same stream from the same kind of
// pseudo-terminal into a 64 KiB buffer, with no per-line work. What the host's pseudo-terminals
// move at best in this run; the reader's throughput divided by this is the figure that compares
// across runs and hosts.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <pthread.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

#include "bench/line_stream.h"
#include "tests/fake_device.h"

namespace {

using brenvix::bench::LineStream;

// The slave side opened raw and blocking: a read returns as soon as one byte is there.
int open_raw(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) throw std::runtime_error("open " + path + ": " + std::strerror(errno));
  termios settings{};
  ::tcgetattr(fd, &settings);
  ::cfmakeraw(&settings);
  settings.c_cflag |= CLOCAL | CREAD;
  settings.c_cc[VMIN] = 1;
  settings.c_cc[VTIME] = 0;
  ::tcsetattr(fd, TCSANOW, &settings);
  ::tcflush(fd, TCIOFLUSH);
  return fd;
}

void BM_PlainReadFloorThroughPseudoTerminal(benchmark::State& state) {
  brenvix::test::FakeDevice device;
  const int fd = open_raw(device.path());
  constexpr std::size_t kBufferBytes = 64 * 1024;
  const auto buffer = std::make_unique_for_overwrite<char[]>(kBufferBytes);
  const LineStream stream;
  std::size_t reads = 0;
  const brenvix::bench::ThreadCpuClock cpu(pthread_self());
  for (auto _ : state) {
    std::thread writer([&] { stream.write_to(device); });
    std::size_t received = 0;
    while (received < stream.iteration_bytes()) {
      const ssize_t count = ::read(fd, buffer.get(), kBufferBytes);
      if (count < 0 && errno == EINTR) continue;
      if (count <= 0) break;
      received += static_cast<std::size_t>(count);
      ++reads;
    }
    writer.join();
    if (received != stream.iteration_bytes()) {
      state.SkipWithError(("read failed after " + std::to_string(received) + " bytes").c_str());
      break;
    }
  }
  stream.report(state, cpu.seconds());
  state.counters["bytes_per_read"] =
      benchmark::Counter(static_cast<double>(state.iterations() * stream.iteration_bytes()) /
                         static_cast<double>(reads ? reads : 1));
  ::close(fd);
}
BENCHMARK(BM_PlainReadFloorThroughPseudoTerminal)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
