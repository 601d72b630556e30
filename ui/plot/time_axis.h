#pragma once
// The x positions of the time plot's window and the values drawn over them: pure arithmetic
// that the time plot's redraw calls.
#include <cstddef>
#include <span>
#include <vector>

namespace brenvix {

// The time plot's arrays cover a window of up to this many values whole, NaN after the data. A
// longer window (only a hand-edited settings file sets one) is covered only as far as it holds
// values: the NaN entries after them draw nothing, and would cost memory and time in proportion
// to the setting rather than to the data.
inline constexpr std::size_t kWholeWindowEntries = std::size_t{1} << 16;

// How many entries of a window of `length` values the arrays cover when `values` of them hold
// data (`values` <= `length`): the whole window up to kWholeWindowEntries, else at least the
// values; none for a length below 1.
std::size_t covered_entries(long long length, std::size_t values);

// The x positions of a window of `plot_sample_size` values and what they were made for. They are
// rebuilt only when the length, the axis mode or, on the time axis, Fs has changed.
struct TimeAxisCache {
  std::vector<double> x_cache;  // the covered entries: seconds (i / Fs) on the time axis, else i
  long long length = 0;         // the window length x_cache was made for
  bool last_time_axis = false;  // whether x_cache holds seconds
  double fs = 0.0;              // the Fs a time-axis x_cache was made with, in Hz
};

// Brings `cache` up to date for a window of `length` values of which the first `covered` get a
// position; returns true when it was rebuilt. A change of `covered` alone keeps the positions
// already made.
bool refresh_time_axis(TimeAxisCache& cache, long long length, std::size_t covered, bool use_time_axis,
                       double fs);

// The x position of the window's last value, where the x range ends: (length - 1) / Fs seconds
// on the time axis, else length - 1.
double last_position(long long length, bool use_time_axis, double fs);

// `values` followed by NaN up to `covered` entries: the trace starts at the left edge and ends
// where the data end. `out` is reused between redraws.
void fill_window(std::span<const double> values, std::size_t covered, std::vector<double>& out);

// The time plot's line: `values` over the positions `x` (the covered entries), NaN at the
// positions after the values, into `x_out` and `y_out` (their storage reused). A line of more
// than kDecimateAbove values keeps only the points that give the same picture in `columns`
// columns across x (at least twice the axes' width in pixels): the first, lowest, highest and
// last of each column and the first of each run of missing values, so the same heights, ends,
// breaks and data limits. Fewer values are drawn point by point.
void window_line(std::span<const double> x, std::span<const double> values, std::size_t columns,
                 std::vector<double>& x_out, std::vector<double>& y_out);

}  // namespace brenvix
