#pragma once
// The rate limit shared by the four views: each redraws at most once per interval of wall-clock
// time; a request inside the interval is dropped, not deferred.
#include <chrono>

namespace brenvix {

// Wall-clock milliseconds since the epoch, with their fraction.
inline double wall_clock_ms() {
  using namespace std::chrono;
  return duration<double, std::milli>(system_clock::now().time_since_epoch()).count();
}

// True when a redraw may run at `now_ms`: at least `interval_ms` after `last_ms` (exactly the
// interval passes). It then takes the time stamp at once, before any data is read, so that a
// request that finds nothing to draw still uses up the interval. `last_ms` 0 never holds back.
inline bool pass_rate_limit(double& last_ms, int interval_ms, double now_ms) {
  if (now_ms - last_ms < interval_ms) return false;
  last_ms = now_ms;
  return true;
}

}  // namespace brenvix
