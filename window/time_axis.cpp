/*
 * Computes the plot window's x positions and its padded values, writing into storage the caller
 * keeps; a negative length counts as zero.
 */
#include "window/time_axis.h"

#include <algorithm>
#include <limits>

namespace brenvix {

bool refresh_time_axis(TimeAxisCache& cache, long long length, bool use_time_axis, double fs) {
  const auto size = static_cast<std::size_t>(std::max(0LL, length));
  // Fs matters only on the time axis; sample indices stay right when it changes.
  const bool stale = cache.x_cache.size() != size || cache.last_time_axis != use_time_axis ||
                     (use_time_axis && fs != cache.fs);
  if (!stale) return false;
  cache.x_cache.resize(size);
  for (std::size_t i = 0; i < size; ++i) {
    cache.x_cache[i] = use_time_axis ? static_cast<double>(i) / fs : static_cast<double>(i);
  }
  cache.last_time_axis = use_time_axis;
  cache.fs = fs;
  return true;
}

void fill_window(std::span<const double> values, long long length, std::vector<double>& out) {
  const auto size = static_cast<std::size_t>(std::max(0LL, length));
  // With length 5, three values leave two NaN at the end.
  out.assign(size, std::numeric_limits<double>::quiet_NaN());
  std::copy_n(values.begin(), std::min(values.size(), size), out.begin());
}

}  // namespace brenvix
