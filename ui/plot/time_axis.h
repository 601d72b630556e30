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

// The x position of entry `i` of the window: i / Fs seconds on the time axis, else i.
inline double window_position(std::size_t i, bool use_time_axis, double fs) {
  return use_time_axis ? static_cast<double>(i) / fs : static_cast<double>(i);
}

// The x positions of the first `count` entries of a window: those made beforehand, and past them
// the same rule worked out when asked for.
struct WindowPositions {
  WindowPositions(std::span<const double> made_, std::size_t count_, bool use_time_axis_, double fs_)
      : made(made_), count(count_), use_time_axis(use_time_axis_), fs(fs_) {}
  // Positions all made beforehand.
  explicit WindowPositions(std::span<const double> all) : made(all), count(all.size()) {}

  std::size_t size() const { return count; }
  double operator[](std::size_t i) const {
    return i < made.size() ? made[i] : window_position(i, use_time_axis, fs);
  }

  std::span<const double> made;
  std::size_t count = 0;
  bool use_time_axis = false;
  double fs = 1.0;
};

// The x positions of a window of `plot_sample_size` values and what they were made for. They are
// rebuilt only when the length, the axis mode or, on the time axis, Fs has changed. At most
// kWholeWindowEntries of them are made: a window of millions of values would take its positions'
// memory fresh from the system in one redraw, so the positions past them are worked out where
// they are used (the same values).
struct TimeAxisCache {
  std::vector<double> x_cache;  // the first covered entries: seconds (i / Fs) on the time axis, else i
  long long length = 0;         // the window length x_cache was made for
  bool last_time_axis = false;  // whether x_cache holds seconds
  double fs = 0.0;              // the Fs a time-axis x_cache was made with, in Hz
  std::size_t covered = 0;      // the entries that get a position

  WindowPositions positions() const { return {x_cache, covered, last_time_axis, fs}; }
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
void window_line(const WindowPositions& x, std::span<const double> values, std::size_t columns,
                 std::vector<double>& x_out, std::vector<double>& y_out);
inline void window_line(std::span<const double> x, std::span<const double> values, std::size_t columns,
                        std::vector<double>& x_out, std::vector<double>& y_out) {
  window_line(WindowPositions(x), values, columns, x_out, y_out);
}

}  // namespace brenvix
