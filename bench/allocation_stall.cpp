/*
 * Times single heap allocations on the calling thread until the period ends and returns the
 * longest.
 */
#include "bench/allocation_stall.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <memory>

namespace brenvix::bench {

double longest_allocation_ms(std::chrono::milliseconds period) {
  using Clock = std::chrono::steady_clock;
  std::array<std::unique_ptr<char[]>, 4096> kept;
  double longest = 0.0;
  const Clock::time_point end = Clock::now() + period;
  for (std::size_t i = 0; Clock::now() < end; ++i) {
    const Clock::time_point start = Clock::now();
    // Sizes run from 24 to 4023 bytes; from i = 4096 on, the timing includes freeing the replaced
    // block.
    kept[i % kept.size()] = std::make_unique<char[]>(24 + i * 37 % 4000);
    longest = std::max(longest, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  return longest;
}

}  // namespace brenvix::bench
