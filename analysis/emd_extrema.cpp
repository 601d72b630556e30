#include "analysis/emd_extrema.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "analysis/double_pair.h"

// The loops over the samples are branch-free: on noise about every other sample is an extremum,
// and a branch per sample would be mispredicted half of the time.

namespace brenvix {
namespace {

template <class T>
void grow(std::vector<T>& buffer, std::size_t n) {
  if (buffer.size() < n) buffer.resize(n);
}

// Zero crossings between neighbours a and b: a sign change, or a run of zeros beginning at b.
std::size_t crossings_between(double a, double b) {
  return static_cast<std::size_t>(a * b < 0.0) + static_cast<std::size_t>((b == 0.0) & (a != 0.0));
}

// Middle of [b, e], a .5 going to the even neighbour.
std::size_t middle_half_even(std::size_t b, std::size_t e) {
  const std::size_t sum = b + e;
  const std::size_t low = sum / 2;
  if (sum % 2 == 0) return low;
  return low % 2 == 0 ? low : low + 1;
}

// Extrema at the middle of flat runs, into `maxima` and `minima`; returns their counts.
std::pair<std::size_t, std::size_t> find_flat_extrema(std::span<const double> h, std::size_t* maxima,
                                                      std::size_t* minima) {
  const std::size_t n = h.size();
  // A run starting at index 0 compares with the last slope, as if the sequence wrapped around:
  // the slope before index 0 is the one between the last two samples.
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
  if (n < 3) {
    out.non_finite_ = static_cast<std::size_t>(
        std::count_if(h.begin(), h.end(), [](double v) { return !std::isfinite(v); }));
    if (n > 0) out.zero_crossings_ = static_cast<std::size_t>(h[0] == 0.0);
    if (n == 2) out.zero_crossings_ += crossings_between(h[0], h[1]);
    return;
  }
  for (auto* buffer : {&out.maxima_, &out.minima_, &out.flat_maxima_, &out.flat_minima_, &out.merged_}) {
    grow(*buffer, n);
  }

  // Two samples at a time: a code per inner sample (1 maximum, 2 minimum, 0 neither), turned
  // into indices right away, and the counts of flat slopes, zero crossings and non-finite
  // samples. Every count comes from a single comparison mask (-1 where true): GCC 12 turns a
  // combination of two masks into scalar code when it feeds an addition.
  const double* x = h.data();
  std::size_t* maxima = out.maxima_.data();
  std::size_t* minima = out.minima_.data();
  std::size_t n_max = 0;
  std::size_t n_min = 0;
  Masks flat_acc{0, 0};
  Masks crossing_acc{0, 0};
  Masks non_finite_acc{0, 0};
  std::size_t k = 1;
  for (; k + 2 < n; k += 2) {
    const Doubles prev = load_pair(x + k - 1);
    const Doubles cur = load_pair(x + k);
    const Doubles next = load_pair(x + k + 1);
    const Doubles before = cur - prev;
    const Doubles after = next - cur;
    const Masks turn = before * after < 0.0;  // an underflowing product does not count
    // Two neighbours are never both maxima (nor both minima), so each set has at most one bit:
    // the pair adds at most one index of each kind. The index is written unconditionally and
    // kept by advancing the count.
    const unsigned max_bits = lane_bits(turn & (before > 0.0));
    const unsigned min_bits = lane_bits(turn & (before < 0.0));
    maxima[n_max] = k + (max_bits >> 1);
    minima[n_min] = k + (min_bits >> 1);
    n_max += (max_bits + 1) >> 1;
    n_min += (min_bits + 1) >> 1;
    flat_acc -= before == 0.0;
    // A sign change, or a run of zeros that begins at cur (cur is 0, but not both are).
    crossing_acc -= prev * cur < 0.0;
    crossing_acc -= cur == 0.0;
    crossing_acc += magnitude(prev) + magnitude(cur) == 0.0;
    const Doubles zero_if_finite = cur - cur;
    non_finite_acc -= zero_if_finite != zero_if_finite;
  }
  std::size_t crossings = static_cast<std::size_t>(crossing_acc[0] + crossing_acc[1]);
  std::size_t flat_slopes = static_cast<std::size_t>(flat_acc[0] + flat_acc[1]);
  std::size_t non_finite = static_cast<std::size_t>(non_finite_acc[0] + non_finite_acc[1]) +
                           static_cast<std::size_t>(!std::isfinite(x[0])) +
                           static_cast<std::size_t>(!std::isfinite(x[n - 1]));
  if (k + 1 < n) {  // the last inner sample when their number is odd
    const double before = x[k] - x[k - 1];
    const double after = x[k + 1] - x[k];
    const bool turn = before * after < 0.0;
    maxima[n_max] = k;
    minima[n_min] = k;
    n_max += static_cast<std::size_t>(turn & (before > 0.0));
    n_min += static_cast<std::size_t>(turn & (before < 0.0));
    crossings += crossings_between(x[k - 1], x[k]);
    flat_slopes += static_cast<std::size_t>(before == 0.0);
    non_finite += static_cast<std::size_t>(!std::isfinite(x[k]));
  }
  flat_slopes += static_cast<std::size_t>(x[n - 1] - x[n - 2] == 0.0);
  crossings += crossings_between(x[n - 2], x[n - 1]);
  out.non_finite_ = non_finite;
  out.zero_crossings_ = static_cast<std::size_t>(x[0] == 0.0) + crossings;
  if (flat_slopes > 0) {
    const auto [flat_max, flat_min] = find_flat_extrema(h, out.flat_maxima_.data(), out.flat_minima_.data());
    n_max = merge_into(out.maxima_, n_max, out.flat_maxima_, flat_max, out.merged_);
    n_min = merge_into(out.minima_, n_min, out.flat_minima_, flat_min, out.merged_);
  }
  out.n_maxima_ = n_max;
  out.n_minima_ = n_min;
}

}  // namespace brenvix
