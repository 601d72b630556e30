#pragma once
// The stream both reader benchmarks receive: 12-byte numeric lines, written to the device in blocks
// of about 64 KiB, 16 MiB per iteration.
#include <benchmark/benchmark.h>
#include <pthread.h>
#include <time.h>

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "tests/fake_device.h"

namespace brenvix::bench {

// Processor time used by one thread since this clock was made.
class ThreadCpuClock {
 public:
  explicit ThreadCpuClock(pthread_t thread) {
    if (::pthread_getcpuclockid(thread, &clock_) != 0) throw std::runtime_error("no clock for the thread");
    start_ = now();
  }
  double seconds() const { return now() - start_; }

 private:
  double now() const {
    timespec t{};
    ::clock_gettime(clock_, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
  }
  clockid_t clock_{};
  double start_ = 0;
};

class LineStream {
 public:
  static constexpr std::size_t kLineBytes = 12;
  static constexpr std::size_t kBlocksPerIteration = 256;

  LineStream() {
    while (block_.size() + kLineBytes <= 64 * 1024) block_ += "1234,5678,9\n";
  }

  std::size_t iteration_bytes() const { return block_.size() * kBlocksPerIteration; }

  // Writes one iteration's bytes; blocks while the device's buffer is full.
  void write_to(test::FakeDevice& device) const {
    for (std::size_t i = 0; i < kBlocksPerIteration; ++i) device.write(block_);
  }

  // Sets the throughput and the reading thread's processor time per byte (ns/B), which does not
  // depend on how the host's load delays the pseudo-terminal.
  void report(benchmark::State& state, double reading_cpu_seconds) const {
    const auto iterations = static_cast<std::int64_t>(state.iterations());
    const double bytes = static_cast<double>(iterations) * static_cast<double>(iteration_bytes());
    state.counters["reading_cpu_ns_per_byte"] = bytes > 0 ? reading_cpu_seconds * 1e9 / bytes : 0.0;
    state.SetBytesProcessed(iterations * static_cast<std::int64_t>(iteration_bytes()));
    state.SetItemsProcessed(iterations * static_cast<std::int64_t>(iteration_bytes() / kLineBytes));
  }

 private:
  std::string block_;
};

}  // namespace brenvix::bench
