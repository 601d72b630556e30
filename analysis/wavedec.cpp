#include "analysis/wavedec.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <iterator>
#include <stdexcept>
#include <string>

namespace brenvix {
namespace {

// Value of the symmetric extension at position p (any integer): the signal, then mirrored with
// the edge repeated, with period 2n.
double extended_at(std::span<const double> x, std::int64_t p) {
  const auto n = static_cast<std::int64_t>(x.size());
  std::int64_t m = p % (2 * n);
  if (m < 0) m += 2 * n;
  return x[static_cast<std::size_t>(m < n ? m : 2 * n - 1 - m)];
}

// Outputs computed together in registers; each output still sums its products in filter order,
// so blocking changes the speed, not the result.
constexpr std::size_t kBlock = 8;

// lo[o] = sum_j lo_f[j] * e[2o + F - 1 - j], hi likewise, for o = 0 .. count - 1, where e is
// given split into its even (ev) and odd (od) positions. With the split, every tap reads a
// contiguous run, and the loop over outputs has no index arithmetic.
void filter_downsample(const double* ev, const double* od, std::span<const double> lo_f,
                       std::span<const double> hi_f, std::size_t count, double* __restrict lo,
                       double* __restrict hi) {
  const std::size_t f = lo_f.size();
  std::size_t o = 0;
  for (; o + kBlock <= count; o += kBlock) {
    double acc_lo[kBlock] = {};
    double acc_hi[kBlock] = {};
    for (std::size_t j = 0; j < f; ++j) {
      const std::size_t k = f - 1 - j;
      const double* __restrict s = ((k & 1) != 0 ? od : ev) + o + k / 2;
      const double cl = lo_f[j];
      const double ch = hi_f[j];
      for (std::size_t b = 0; b < kBlock; ++b) {
        acc_lo[b] += cl * s[b];
        acc_hi[b] += ch * s[b];
      }
    }
    std::copy_n(acc_lo, kBlock, lo + o);
    std::copy_n(acc_hi, kBlock, hi + o);
  }
  for (; o < count; ++o) {
    double sum_lo = 0.0;
    double sum_hi = 0.0;
    for (std::size_t j = 0; j < f; ++j) {
      const std::size_t k = f - 1 - j;
      const double v = ((k & 1) != 0 ? od : ev)[o + k / 2];
      sum_lo += lo_f[j] * v;
      sum_hi += hi_f[j] * v;
    }
    lo[o] = sum_lo;
    hi[o] = sum_hi;
  }
}

// Fills ev[i] and od[i] with the extended signal at positions 2i - offset and 2i + 1 - offset,
// i = 0 .. half - 1. The mirrored edges take the general formula, the interior a plain strided
// copy.
void split_extended(std::span<const double> x, std::int64_t offset, std::size_t half, double* ev,
                    double* od) {
  const auto n = static_cast<std::int64_t>(x.size());
  const auto count = static_cast<std::int64_t>(half);
  // Interior: 0 <= 2i - offset and 2i + 1 - offset <= n - 1.
  const std::int64_t first = std::clamp<std::int64_t>((offset + 1) / 2, 0, count);
  const std::int64_t last =
      std::clamp<std::int64_t>(n - 2 + offset >= 0 ? (n - 2 + offset) / 2 + 1 : 0, first, count);
  auto edge = [&](std::int64_t i) {
    ev[i] = extended_at(x, 2 * i - offset);
    od[i] = extended_at(x, 2 * i + 1 - offset);
  };
  for (std::int64_t i = 0; i < first; ++i) edge(i);
  const double* pair = x.data() + (2 * first - offset);
  for (std::int64_t i = first; i < last; ++i, pair += 2) {
    ev[i] = pair[0];
    od[i] = pair[1];
  }
  for (std::int64_t i = last; i < count; ++i) edge(i);
}

}  // namespace

std::size_t dwt_coeff_len(std::size_t n, std::size_t filter_len) {
  return (n + filter_len - 1) / 2;
}

int dwt_max_level(std::size_t n, std::size_t filter_len) {
  if (filter_len < 2 || n < filter_len - 1) return 0;
  return static_cast<int>(std::bit_width(n / (filter_len - 1))) - 1;
}

DwtLevel dwt(std::span<const double> signal, const WaveletFilters& filters) {
  const std::size_t n = signal.size();
  const std::size_t f = filters.dec_lo.size();
  if (n == 0) throw std::invalid_argument("the wavelet decomposition needs at least one value");
  const std::size_t m = dwt_coeff_len(n, f);

  // Output o reads the extended signal at 2o + 2 - F .. 2o + 1, split into even and odd
  // positions. The split copies are this thread's scratch, kept between calls: fresh memory for
  // them at every redraw cost more (page faults) than the filtering itself.
  const std::size_t half = m + f / 2;
  thread_local std::vector<double> ev;
  thread_local std::vector<double> od;
  if (ev.size() < half) {
    ev.resize(half);
    od.resize(half);
  }
  split_extended(signal, static_cast<std::int64_t>(f) - 2, half, ev.data(), od.data());

  DwtLevel level{std::vector<double>(m), std::vector<double>(m)};
  filter_downsample(ev.data(), od.data(), filters.dec_lo, filters.dec_hi, m, level.approximation.data(),
                    level.detail.data());
  return level;
}

std::vector<std::vector<double>> wavedec(std::span<const double> signal, std::string_view wavelet_name,
                                         long long level) {
  const WaveletFilters* filters = find_wavelet(wavelet_name);
  if (filters == nullptr) {
    throw std::invalid_argument("Unknown wavelet name '" + std::string(wavelet_name) +
                                "' (known: " + wavelet_name_ranges() + ")");
  }
  if (level < 0) {
    throw std::invalid_argument("Level value of " + std::to_string(level) +
                                " is too low : minimum level is 0.");
  }
  if (level > kMaxWaveletLevel) {
    throw std::invalid_argument("Level value of " + std::to_string(level) + " is too high: at most " +
                                std::to_string(kMaxWaveletLevel) + " levels are computed.");
  }
  if (level == 0) return {std::vector<double>(signal.begin(), signal.end())};
  // Details come out finest first; they are listed coarsest first after the approximation.
  std::vector<std::vector<double>> details;
  DwtLevel next = dwt(signal, *filters);
  for (long long i = 1; i < level; ++i) {
    details.push_back(std::move(next.detail));
    next = dwt(next.approximation, *filters);
  }
  details.push_back(std::move(next.detail));
  std::vector<std::vector<double>> coeffs;
  coeffs.reserve(details.size() + 1);
  coeffs.push_back(std::move(next.approximation));
  std::move(details.rbegin(), details.rend(), std::back_inserter(coeffs));
  return coeffs;
}

}  // namespace brenvix
