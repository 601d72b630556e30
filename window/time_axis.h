#pragma once
// The x positions of the time plot's window and the values drawn over them: pure arithmetic
// that the time plot's redraw calls.
#include <span>
#include <vector>

namespace brenvix {

// The x positions of a window of `plot_sample_size` values and what they were made for. They are
// rebuilt only when the length, the axis mode or, on the time axis, Fs has changed.
struct TimeAxisCache {
  std::vector<double> x_cache;  // seconds (i / Fs) on the time axis, else sample indices
  bool last_time_axis = false;  // whether x_cache holds seconds
  double fs = 0.0;              // the Fs a time-axis x_cache was made with, in Hz
};

// Brings `cache` up to date for a window of `length` values; returns true when it was rebuilt.
bool refresh_time_axis(TimeAxisCache& cache, long long length, bool use_time_axis, double fs);

// `values` followed by NaN up to `length` entries: the trace starts at the left edge and ends where
// the data end. `out` is reused between redraws.
void fill_window(std::span<const double> values, long long length, std::vector<double>& out);

}  // namespace brenvix
