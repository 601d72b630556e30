#include "analysis/spectrum.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>
#include <mutex>
#include <stdexcept>

#include "analysis/fftw_plan_cache.h"
#include "analysis/window_functions.h"

namespace brenvix {
namespace {

using SharedWindow = std::shared_ptr<const std::vector<double>>;

// Window values cost a cosine or two per point, more than the transform itself, yet the window
// only changes with the choice and the length; so the last few are kept.
SharedWindow cached_window(WindowKind kind, std::size_t n) {
  struct Entry {
    WindowKind kind;
    std::size_t n;
    SharedWindow values;
    std::uint64_t last_use;
  };
  constexpr std::size_t kMaxCachedWindows = 8;
  static std::mutex mutex;
  static std::vector<Entry> cache;  // guarded by mutex
  static std::uint64_t use_counter = 0;

  {
    const std::lock_guard lock(mutex);
    ++use_counter;
    for (auto& entry : cache) {
      if (entry.kind == kind && entry.n == n) {
        entry.last_use = use_counter;
        return entry.values;
      }
    }
  }
  auto values = std::make_shared<const std::vector<double>>(window_values(kind, n));
  const std::lock_guard lock(mutex);
  if (cache.size() >= kMaxCachedWindows) {
    cache.erase(std::min_element(cache.begin(), cache.end(),
                                 [](const Entry& a, const Entry& b) { return a.last_use < b.last_use; }));
  }
  cache.push_back({kind, n, values, ++use_counter});
  return values;
}

// max(x, floor) with NaN kept: the comparison fails for NaN, which then passes through.
double floored(double x, double floor) {
  return x < floor ? floor : x;
}

// |bins[k]|, raised to at least floor, into out[k] for k < count. The plain square root runs
// vectorised (this file is built without errno for math functions). It is exact enough while
// the magnitude lies within 2^-490 .. 2^491, where its square neither overflows nor underflows;
// the loop notes, from the exponent bits, whether any result lies outside (zero, NaN and
// infinity included), and only then are those bins done again with hypot, which neither
// overflows nor underflows on the way.
void magnitudes(const fftw_complex* bins, std::size_t count, double floor, double* out) {
  constexpr std::int64_t kLowest = 1023 - 490;  // biased binary exponents
  constexpr std::int64_t kHighest = 1023 + 490;
  std::int64_t outside = 0;  // negative once an exponent fell outside the range
  for (std::size_t k = 0; k < count; ++k) {
    const double m = floored(std::sqrt(bins[k][0] * bins[k][0] + bins[k][1] * bins[k][1]), floor);
    const auto exponent = static_cast<std::int64_t>((std::bit_cast<std::uint64_t>(m) >> 52) & 0x7ff);
    outside |= (exponent - kLowest) | (kHighest - exponent);
    out[k] = m;
  }
  if (outside >= 0) return;
  for (std::size_t k = 0; k < count; ++k) {
    const double m = std::fabs(out[k]);
    if (!(m >= 0x1p-490 && m < 0x1p491)) out[k] = floored(std::hypot(bins[k][0], bins[k][1]), floor);
  }
}

// Spacing of the bins through the sample spacing: 1 / (n * (1 / fs)), which differs from fs / n
// in the last bit for some n and fs.
double bin_spacing(std::size_t n, double fs) {
  const double d = 1.0 / fs;
  return 1.0 / (static_cast<double>(n) * d);
}

// Fills this thread's input buffer with values * window (or the values alone) and transforms it.
RfftBuffers transform(std::span<const double> values, const double* window) {
  const std::size_t n = values.size();
  if (n == 0) throw std::invalid_argument("a spectrum needs at least one value");
  const RfftBuffers buffers = rfft_buffers(n);
  if (window == nullptr) {
    std::copy(values.begin(), values.end(), buffers.in);
  } else {
    for (std::size_t j = 0; j < n; ++j) buffers.in[j] = values[j] * window[j];
  }
  execute_rfft(n, buffers);
  return buffers;
}

}  // namespace

std::vector<double> rfft_magnitude(std::span<const double> values, std::span<const double> window) {
  if (window.size() != values.size()) {
    throw std::invalid_argument("the window must be as long as the values");
  }
  const RfftBuffers buffers = transform(values, window.data());
  std::vector<double> magnitude(values.size() / 2 + 1);
  magnitudes(buffers.out, magnitude.size(), 0.0, magnitude.data());
  return magnitude;
}

std::vector<double> rfft_frequencies(std::size_t n, double fs) {
  if (n == 0) return {};
  std::vector<double> freq(n / 2 + 1);
  const double v = bin_spacing(n, fs);
  for (std::size_t k = 0; k < freq.size(); ++k) freq[k] = static_cast<double>(k) * v;
  return freq;
}

Spectrum compute_spectrum(std::span<const double> values, std::string_view window_choice, double fs) {
  const std::size_t n = values.size();
  const WindowKind kind = window_kind(window_choice);
  const SharedWindow window = kind == WindowKind::kRectangular ? nullptr : cached_window(kind, n);
  const RfftBuffers buffers = transform(values, window ? window->data() : nullptr);

  const std::size_t bins = n / 2 + 1;
  const std::size_t first = bins > 1 ? 1 : 0;  // the constant component is not shown
  const double v = bin_spacing(n, fs);
  const std::size_t count = bins - first;
  Spectrum spectrum{std::vector<double>(count), std::vector<double>(count)};
  // A 32-bit counter converts to double in vector registers; FFTW lengths fit in an int anyway.
  const auto begin = static_cast<std::int32_t>(first);
  const auto end = static_cast<std::int32_t>(bins);
  double* freq = spectrum.freq.data();
  for (std::int32_t k = begin; k < end; ++k) {
    freq[k - begin] = floored(static_cast<double>(k) * v, kSpectrumFloor);
  }
  magnitudes(buffers.out + first, count, kSpectrumFloor, spectrum.magnitude.data());
  return spectrum;
}

}  // namespace brenvix
