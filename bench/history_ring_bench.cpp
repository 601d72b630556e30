// The history of shown lines held as one string per line (BlockRing<std::string>) next to lines
// kept in shared byte chunks (TextRing): the memory per line, and what Clear Data costs the
// window's thread when the dropped lines are freed on a thread of their own meanwhile: the
// longest small allocation the window's thread makes while that thread frees them and trims the
// heap. Run one case at a time with --benchmark_filter: ten million lines hold up to a gigabyte.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "bench/allocation_stall.h"
#include "bench/process_memory.h"
#include "containers/block_ring.h"
#include "containers/free_off_thread.h"
#include "containers/text_ring.h"

namespace {

using Clock = std::chrono::steady_clock;
using StringRing = brenvix::BlockRing<std::string>;
using ChunkRing = brenvix::TextRing<>;

double ms_between(Clock::time_point start, Clock::time_point end) {
  return std::chrono::duration<double, std::milli>(end - start).count();
}

// `count` lines as the window shows them, time stamp included (about 27 bytes each).
template <class Ring>
void fill(Ring& ring, long long count) {
  std::string line;
  for (long long i = 0; i < count; ++i) {
    line = "[12:00:00.000] " + std::to_string(i % 100000) + ",0.5\n";
    ring.push_back(line);
  }
}

// Appending `state.range(0)` lines; the resident memory they take, per line, in a process of its own (one
// round: a later one reuses the memory freed).
template <class Ring>
void BM_AppendLines(benchmark::State& state) {
  const long long count = state.range(0);
  for (auto _ : state) {
    const double before = brenvix::bench::current_mb();
    auto ring = std::make_unique<Ring>(static_cast<std::size_t>(count));
    fill(*ring, count);
    state.counters["bytes_per_line"] = (brenvix::bench::current_mb() - before) * 1048576.0 / count;
    state.PauseTiming();
    ring.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK_TEMPLATE(BM_AppendLines, StringRing)->Arg(1'000'000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_AppendLines, ChunkRing)->Arg(1'000'000)->Iterations(1)->Unit(benchmark::kMillisecond);

// Clear with `state.range(0)` lines held: the clear and the hand-over of the dropped blocks to a
// freeing thread, then the caller's allocations for the next 1.5 s. The time is the longest
// allocation.
template <class Ring>
void BM_ClearWhileTheCallerAllocates(benchmark::State& state) {
  const long long count = state.range(0);
  brenvix::bench::reset_peak();
  for (auto _ : state) {
    Ring ring(static_cast<std::size_t>(count));
    fill(ring, count);
    const Clock::time_point start = Clock::now();
    brenvix::free_off_thread_if_large(ring.clear(), 4);
    state.counters["clear_ms"] = ms_between(start, Clock::now());
    const double longest = brenvix::bench::longest_allocation_ms(std::chrono::milliseconds(1500));
    state.counters["longest_allocation_ms"] = longest;
    state.SetIterationTime(longest / 1e3);
  }
  state.counters["peak_rss_mb"] = brenvix::bench::peak_mb();
}
BENCHMARK_TEMPLATE(BM_ClearWhileTheCallerAllocates, StringRing)
    ->Arg(1'000'000)
    ->Arg(10'000'000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_ClearWhileTheCallerAllocates, ChunkRing)
    ->Arg(1'000'000)
    ->Arg(10'000'000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
