#pragma once
// The gap that the time plot blanks at the write position while a sweep fills the window, so
// that the new rows and the rest of the window are told apart.
#include <array>
#include <cstddef>

namespace brenvix {

// Indices [begin, end) of the window's values; empty when begin >= end.
struct IndexRange {
  std::size_t begin = 0;
  std::size_t end = 0;
  bool empty() const { return begin >= end; }
  friend bool operator==(const IndexRange&, const IndexRange&) = default;
};

// max(3, int(N × 0.02)), the product in double precision cut toward zero: 4 for 200 samples,
// 200 for 10000. Assumes N >= 1.
std::size_t sweep_gap_size(std::size_t window_length);

// The values to blank for a sweep at `position` in a window of N (`window_length`) values: from
// the position to (position + gap) mod N; when that end is not past the start, the gap wraps
// and runs from the position to the window's end and from the window's start to the end. Only
// indices inside the window are selected, so a position at or past N blanks only the wrapped
// part. Two ranges, the second empty unless the gap wraps; both empty for a window of 0.
std::array<IndexRange, 2> sweep_gap(std::size_t position, std::size_t window_length);

}  // namespace brenvix
