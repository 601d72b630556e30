/*
 * Chooses where an axis has its ticks and what text each major tick carries. A linear axis uses
 * whole multiples of a rounded step and takes its texts from the scalar format functions, which
 * see all ticks at once. A log axis uses decades, thinned when there are too many; a range with
 * fewer than two decades in it tries finer multiples and at last linear steps. Inverted ranges are
 * sorted first, so the ticks ascend either way.
 */
#include "ui/plot/plot_ticks.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "ui/plot/scalar_format.h"

namespace brenvix::plot {
namespace {

// Slack for values that land a rounding error outside the range or off the step.
constexpr double kSlack = 1e-9;
// Beyond these magnitudes plain labels switch to scientific notation.
constexpr double kLargeLabel = 1e5;
constexpr double kSmallLabel = 1e-3;
// The number of ticks is bounded so that a huge max_intervals cannot build a huge vector.
constexpr int kMostIntervals = 1000;

// The format must hold one conversion with a `*` precision, which takes `digits`, followed by the
// double. Text beyond 63 characters is cut.
std::string printf_text(const char* format, int digits, double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, digits, value);
  return buffer;
}

std::string with_minus_sign(std::string text) {
  if (!text.empty() && text.front() == '-') text.replace(0, 1, kMinusSign);
  return text;
}

std::string integer_text(long long value) {
  return with_minus_sign(std::to_string(value));
}

// The slack lifts a logarithm that rounding left just under a whole number, so that 1000 counts as
// 10^3. The value must not be zero, whose logarithm is infinite; plain_label returns before that.
int exponent_of(double value) {
  return static_cast<int>(std::floor(std::log10(std::abs(value)) + kSlack));
}

TickLabel decade_label(int exponent) {
  return {"10", integer_text(exponent)};
}

// Ticks at m × 10^k inside [lo, hi] for the multipliers given, ascending.
std::vector<double> multiples_in(double lo, double hi, std::initializer_list<int> multipliers) {
  std::vector<double> ticks;
  // The extra decade at each end guards against rounding in the logarithms; the test against lo
  // and hi drops what lies outside.
  const int first = static_cast<int>(std::floor(std::log10(lo))) - 1;
  const int last = static_cast<int>(std::ceil(std::log10(hi))) + 1;
  for (int k = first; k <= last; ++k) {
    const double decade = std::pow(10.0, k);
    for (int m : multipliers) {
      const double value = m * decade;
      if (value >= lo * (1 - kSlack) && value <= hi * (1 + kSlack)) ticks.push_back(value);
    }
  }
  return ticks;
}

Ticks labelled(std::vector<double> major) {
  Ticks ticks;
  ticks.major = std::move(major);
  for (double value : ticks.major) ticks.labels.push_back(plain_label(value));
  return ticks;
}

// A log range that holds fewer than two decades.
Ticks short_log_ticks(double lo, double hi, int max_intervals) {
  // n intervals are bounded by n + 1 ticks.
  const auto limit = static_cast<std::size_t>(max_intervals) + 1;
  std::vector<double> major = multiples_in(lo, hi, {1, 2, 5});
  if (major.size() >= 2 && major.size() <= limit) {
    Ticks ticks = labelled(std::move(major));
    for (double value : multiples_in(lo, hi, {3, 4, 6, 7, 8, 9})) ticks.minor.push_back(value);
    std::sort(ticks.minor.begin(), ticks.minor.end());
    return ticks;
  }
  // This set contains the 1, 2, 5 multiples, so it can only help where those were too few: 5.5..9
  // holds none of them, but does hold 6, 7, 8 and 9.
  major = multiples_in(lo, hi, {1, 2, 3, 4, 5, 6, 7, 8, 9});
  if (major.size() >= 2 && major.size() <= limit) return labelled(std::move(major));
  Ticks linear = linear_ticks({lo, hi}, max_intervals);
  // The shared format may have moved an offset or multiplier into offset_text. Only the positions
  // are kept, and each tick gets a label that can be read by itself.
  linear.labels.clear();
  return labelled(std::move(linear.major));
}

}  // namespace

double nice_step(double width, int max_intervals) {
  if (!(width > 0.0) || !std::isfinite(width)) return 0.0;
  const double raw = width / std::clamp(max_intervals, 1, kMostIntervals);
  const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
  // The first multiple that reaches the raw step wins: width 7 in at most 5 intervals gives 1.4,
  // hence 2. The slack keeps a raw step that is a rounding error above 2 from jumping to 5.
  for (double multiplier : {1.0, 2.0, 5.0}) {
    if (multiplier * magnitude >= raw * (1 - kSlack)) return multiplier * magnitude;
  }
  return 10.0 * magnitude;
}

Ticks linear_ticks(Range range, int max_intervals) {
  Ticks ticks;
  const double lo = std::min(range.lo, range.hi);
  const double hi = std::max(range.lo, range.hi);
  const double step = nice_step(hi - lo, max_intervals);
  if (step == 0.0 || !std::isfinite(lo / step) || !std::isfinite(hi / step)) return ticks;
  // Ticks are counted in whole steps and multiplied out, so rounding does not add up along the
  // axis. For 0.13..0.87 and step 0.2 the quotients 0.65 and 4.35 give k = 1..4, that is 0.2 to
  // 0.8.
  const auto first = static_cast<std::int64_t>(std::ceil(lo / step - kSlack));
  const auto last = static_cast<std::int64_t>(std::floor(hi / step + kSlack));
  for (std::int64_t k = first; k <= last; ++k) {
    ticks.major.push_back(static_cast<double>(k) * step);
  }
  if (ticks.major.empty()) return ticks;
  const ScalarFormat format = scalar_format(ticks.major, {lo, hi});
  for (double value : ticks.major) ticks.labels.push_back({scalar_tick_text(value, format), ""});
  ticks.offset_text = scalar_offset_text(format);
  return ticks;
}

Ticks log_ticks(Range range, int max_intervals) {
  const double lo = std::min(range.lo, range.hi);
  const double hi = std::max(range.lo, range.hi);
  if (!(lo > 0.0) || !std::isfinite(hi)) return {};
  const int first = static_cast<int>(std::ceil(std::log10(lo) - kSlack));
  const int last = static_cast<int>(std::floor(std::log10(hi) + kSlack));
  if (last - first < 1) return short_log_ticks(lo, hi, std::max(max_intervals, 1));
  const int intervals = std::clamp(max_intervals, 1, kMostIntervals);
  // The division rounds up so that the labelled decades stay within the limit: exponents -3..9
  // with 5 intervals give (12 + 4) / 5 = 3, which labels -3, 0, 3, 6 and 9.
  const int stride = (last - first + intervals - 1) / intervals;
  Ticks ticks;
  for (int k = first; k <= last; ++k) {
    // Major decades are the multiples of the stride, so that 10^0 stays a labelled tick.
    if (k % stride == 0) {
      ticks.major.push_back(std::pow(10.0, k));
      ticks.labels.push_back(decade_label(k));
    } else {
      ticks.minor.push_back(std::pow(10.0, k));
    }
  }
  // With a larger stride the skipped decades remain the minor ticks.
  if (stride == 1) {
    ticks.minor = multiples_in(lo, hi, {2, 3, 4, 5, 6, 7, 8, 9});
    std::sort(ticks.minor.begin(), ticks.minor.end());
  }
  return ticks;
}

Ticks axis_ticks(Scale scale, Range range, int max_intervals) {
  return scale == Scale::kLog ? log_ticks(range, max_intervals) : linear_ticks(range, max_intervals);
}

TickLabel plain_label(double value) {
  if (value == 0.0) return {"0", ""};
  const double size = std::abs(value);
  if (size >= kLargeLabel || size < kSmallLabel) {
    // As many mantissa decimals as six significant digits need, trailing zeros dropped.
    const int exponent = exponent_of(value);
    std::string digits = printf_text("%.*f", 5, value / std::pow(10.0, exponent));
    // The point stops the erasing, so "2.50000" becomes "2.5", while "1.00000" becomes "1." and
    // then loses its point.
    digits.erase(digits.find_last_not_of('0') + 1);
    if (digits.back() == '.') digits.pop_back();
    return {with_minus_sign(digits) + "\u00d710", integer_text(exponent)};
  }
  return {with_minus_sign(printf_text("%.*g", 6, value)), ""};
}

std::string format_number(double value) {
  // Negative zero equals zero, so this replaces it and avoids printing "-0".
  return printf_text("%.*g", 6, value == 0.0 ? 0.0 : value);
}

}  // namespace brenvix::plot
