#include "analysis/emd_extrema.h"

#include <algorithm>

// The loops over the samples are branch-free: on noise about every other sample is an extremum,
// and a branch per sample would be mispredicted half of the time.

namespace brenvix::analysis {
namespace {

void grow(std::vector<std::size_t>& buffer, std::size_t n) {
  if (buffer.size() < n) buffer.resize(n);
}

// Middle of [b, e], a .5 going to the even neighbour.
std::size_t middle_half_even(std::size_t b, std::size_t e) {
  const std::size_t sum = b + e;
  const std::size_t low = sum / 2;
  if (sum % 2 == 0) return low;
  return low % 2 == 0 ? low : low + 1;
}

std::size_t count_zero_crossings(std::span<const double> h) {
  std::size_t count = h[0] == 0.0 ? 1 : 0;
  for (std::size_t k = 0; k + 1 < h.size(); ++k) {
    count += static_cast<std::size_t>(h[k] * h[k + 1] < 0.0);
    count += static_cast<std::size_t>((h[k + 1] == 0.0) & (h[k] != 0.0));  // a run of zeros begins
  }
  return count;
}

// Extrema at the middle of flat runs, into `maxima` and `minima`; returns their counts.
std::pair<std::size_t, std::size_t> find_flat_extrema(std::span<const double> h, std::size_t* maxima,
                                                      std::size_t* minima) {
  const std::size_t n = h.size();
  // A run starting at index 0 compares with the last slope, by the reference's wrap-around
  // indexing.
  const double slope_at_end = h[n - 1] - h[n - 2];
  std::size_t n_max = 0;
  std::size_t n_min = 0;
  bool first_run = true;
  std::size_t k = 0;
  while (k + 1 < n) {
    if (h[k + 1] - h[k] != 0.0) {
      ++k;
      continue;
    }
    const std::size_t begin = k;
    while (k + 1 < n && h[k + 1] - h[k] == 0.0) ++k;
    if (k + 1 == n) break;  // the run reaches the last sample
    const bool skipped = first_run && begin == 1;
    first_run = false;
    if (skipped) continue;
    const double before = begin == 0 ? slope_at_end : h[begin] - h[begin - 1];
    const double after = h[k + 1] - h[k];
    if (before > 0.0 && after < 0.0) {
      maxima[n_max++] = middle_half_even(begin, k);
    } else if (before <= 0.0 && after > 0.0) {
      minima[n_min++] = middle_half_even(begin, k);
    }
  }
  return {n_max, n_min};
}

// Merges the flat-run extrema into the strict ones (both ascending, never the same index).
std::size_t merge_into(std::vector<std::size_t>& strict, std::size_t n_strict,
                       const std::vector<std::size_t>& flat, std::size_t n_flat,
                       std::vector<std::size_t>& scratch) {
  std::merge(strict.begin(), strict.begin() + static_cast<std::ptrdiff_t>(n_strict), flat.begin(),
             flat.begin() + static_cast<std::ptrdiff_t>(n_flat), scratch.begin());
  std::copy_n(scratch.begin(), n_strict + n_flat, strict.begin());
  return n_strict + n_flat;
}

}  // namespace

void find_extrema(std::span<const double> h, Extrema& out) {
  out.n_maxima_ = 0;
  out.n_minima_ = 0;
  out.zero_crossings_ = 0;
  const std::size_t n = h.size();
  if (n == 0) return;
  out.zero_crossings_ = count_zero_crossings(h);
  if (n < 3) return;

  for (auto* buffer : {&out.maxima_, &out.minima_, &out.flat_maxima_, &out.flat_minima_, &out.merged_}) {
    grow(*buffer, n);
  }
  std::size_t* maxima = out.maxima_.data();
  std::size_t* minima = out.minima_.data();
  std::size_t n_max = 0;
  std::size_t n_min = 0;
  bool flat = false;
  double before = h[1] - h[0];
  for (std::size_t k = 1; k + 1 < n; ++k) {
    const double after = h[k + 1] - h[k];
    const bool turn = before * after < 0.0;  // an underflowing product does not count
    maxima[n_max] = k;
    minima[n_min] = k;
    n_max += static_cast<std::size_t>(turn & (before > 0.0));
    n_min += static_cast<std::size_t>(turn & (before < 0.0));
    flat |= after == 0.0;
    before = after;
  }
  flat |= h[1] - h[0] == 0.0;
  if (flat) {
    const auto [flat_max, flat_min] = find_flat_extrema(h, out.flat_maxima_.data(), out.flat_minima_.data());
    n_max = merge_into(out.maxima_, n_max, out.flat_maxima_, flat_max, out.merged_);
    n_min = merge_into(out.minima_, n_min, out.flat_minima_, flat_min, out.merged_);
  }
  out.n_maxima_ = n_max;
  out.n_minima_ = n_min;
}

}  // namespace brenvix::analysis
