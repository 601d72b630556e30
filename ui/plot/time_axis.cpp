/*
 * Works out the x positions and values the time plot draws for its window. The count from
 * covered_entries becomes `covered` for refresh_time_axis, and the cache's positions() then gives
 * window_line its x values. Short data go out entry by entry, padded with NaN, while long data go
 * through even_line_kept_points.
 */
#include "ui/plot/time_axis.h"

#include <algorithm>
#include <limits>

#include "analysis/line_decimation.h"

namespace brenvix {
namespace {

double position(std::size_t i, bool use_time_axis, double fs) {
  return window_position(i, use_time_axis, fs);
}

}  // namespace

// With 10 values, a length of 500 gives 500 and a length of 1,000,000 gives 65,536; with 70,000
// values the latter gives 70,000.
std::size_t covered_entries(long long length, std::size_t values) {
  if (length < 1) return 0;
  const auto whole = static_cast<std::size_t>(length);
  return std::min(whole, std::max(values, kWholeWindowEntries));
}

bool refresh_time_axis(TimeAxisCache& cache, long long length, std::size_t covered, bool use_time_axis,
                       double fs) {
  // Fs counts only on the time axis, since index positions don't depend on it; switching to the
  // time axis rebuilds anyway.
  const bool stale =
      cache.length != length || cache.last_time_axis != use_time_axis || (use_time_axis && fs != cache.fs);
  if (stale) {
    cache.x_cache.clear();
    cache.x_cache.reserve(covered);
    cache.length = length;
    cache.last_time_axis = use_time_axis;
    cache.fs = fs;
  }
  cache.covered = covered;
  const std::size_t made = std::min(covered, kWholeWindowEntries);
  // A position depends on its index, not on `covered`, so shrinking cuts the tail and growing
  // appends from the current size.
  if (cache.x_cache.size() > made) cache.x_cache.resize(made);
  for (std::size_t i = cache.x_cache.size(); i < made; ++i) {
    cache.x_cache.push_back(position(i, use_time_axis, fs));
  }
  return stale;
}

double last_position(long long length, bool use_time_axis, double fs) {
  // A length of 0 is raised to 1 first, as -1 would turn into a huge std::size_t.
  return position(static_cast<std::size_t>(std::max(length, 1LL) - 1), use_time_axis, fs);
}

void fill_window(std::span<const double> values, std::size_t covered, std::vector<double>& out) {
  out.assign(covered, std::numeric_limits<double>::quiet_NaN());
  std::copy_n(values.begin(), std::min(values.size(), covered), out.begin());
}

void window_line(const WindowPositions& x, std::span<const double> values, std::size_t columns,
                 std::vector<double>& x_out, std::vector<double>& y_out) {
  constexpr double kMissing = std::numeric_limits<double>::quiet_NaN();
  if (values.size() <= kDecimateAbove) {
    x_out.resize(x.size());
    for (std::size_t i = 0; i < x.size(); ++i) x_out[i] = x[i];
    fill_window(values, x.size(), y_out);
    return;
  }
  const std::vector<std::size_t> kept = even_line_kept_points(values, x.size(), columns);
  x_out.resize(kept.size());
  y_out.resize(kept.size());
  for (std::size_t k = 0; k < kept.size(); ++k) {
    x_out[k] = x[kept[k]];
    // A kept index may lie past the data, where the window is still empty; it becomes NaN instead
    // of a read beyond `values`.
    y_out[k] = kept[k] < values.size() ? values[kept[k]] : kMissing;
  }
}

}  // namespace brenvix
