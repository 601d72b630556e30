#pragma once
// Local extrema and zero crossings of a sampled sequence as the sifting of the empirical mode
// decomposition sees them: sample based, with a flat run reduced to one point at its middle.
#include <cstddef>
#include <span>
#include <vector>

namespace brenvix {

// Indices of the local maxima and minima, each ascending, and the zero-crossing count of the last
// sequence given to find_extrema. Keeps its buffers from one call to the next, so a reused object
// allocates nothing once it has seen the longest sequence.
class Extrema {
 public:
  std::span<const std::size_t> maxima() const { return {maxima_.data(), n_maxima_}; }
  std::span<const std::size_t> minima() const { return {minima_.data(), n_minima_}; }
  std::size_t count() const { return n_maxima_ + n_minima_; }
  std::size_t zero_crossings() const { return zero_crossings_; }
  // Number of NaN or infinite samples.
  std::size_t non_finite() const { return non_finite_; }

 private:
  friend void find_extrema(std::span<const double> h, Extrema& out);
  std::vector<std::size_t> maxima_, minima_, flat_maxima_, flat_minima_, merged_;
  std::size_t n_maxima_ = 0;
  std::size_t n_minima_ = 0;
  std::size_t zero_crossings_ = 0;
  std::size_t non_finite_ = 0;
};

// Fills `out` for h (any length; fewer than 3 samples have no extrema).
// - Strict extremum at k when the product of the slopes on both sides of k is negative.
// - A flat run h[b] == ... == h[e] between a rise and a fall (or a fall and a rise) gives one
//   extremum at round-half-even((b + e) / 2). The first run is ignored when it starts at index 1,
//   a run that reaches the last sample is ignored, and a run starting at index 0 takes the slope
//   at the far end of the sequence as its incoming slope.
// - Zero crossings: sign changes between neighbours plus maximal runs of exact zeros.
// A NaN sample compares false with everything: it is no extremum, and its slopes on both sides are
// NaN, so neither neighbour is a strict extremum, no flat run reaches across it, and a flat run
// next to it gets no extremum. It is no zero and counts no sign change with its neighbours.
void find_extrema(std::span<const double> h, Extrema& out);

}  // namespace brenvix
