/*
 * Finds one notation for a set of ticks and writes their texts in it. An offset shared by the
 * ticks is sought first, then a power of ten for what remains, then the fewest decimals that still
 * show the scaled values closely enough; this order matters because each choice depends on the
 * ones before it. Tick texts leave out the offset and the power, and the offset text states them
 * once for the whole axis.
 */
#include "ui/plot/scalar_format.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "ui/plot/plot_ticks.h"

namespace brenvix::plot {
namespace {

// Searches for a digit position never go further than this below the largest value's.
constexpr int kMostDigits = 400;

// a // b rounded toward minus infinity, with the remainder taken exactly first so that values on a
// multiple of b are not pushed below it by the division's rounding.
double floor_divide(double a, double b) {
  double mod = std::fmod(a, b);
  double div = (a - mod) / b;
  // fmod gives the remainder the sign of `a`, which rounds towards zero; for -7 and 2 the quotient
  // -3 has to become -4.
  if (mod != 0.0 && ((b < 0.0) != (mod < 0.0))) div -= 1.0;
  if (div == 0.0) return std::copysign(0.0, a / b);
  double floored = std::floor(div);
  // The quotient should be whole by now; if division left it just under a whole number, floor took
  // one too many.
  if (div - floored > 0.5) floored += 1.0;
  return floored;
}

double leading(double value, double exponent) {
  return floor_divide(value, std::pow(10.0, exponent));
}

std::string printf_text(const char* format, double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, value);
  return buffer;
}

// Replaces every hyphen, because an exponent can carry one as well as the number itself.
std::string with_minus_signs(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '-') {
      out += kMinusSign;
    } else {
      out += c;
    }
  }
  return out;
}

// A value in short scientific form: "1e6", "2.5e-3", or the significand alone at 10^0.
std::string short_scientific(double value) {
  const int exponent = static_cast<int>(std::floor(std::log10(std::abs(value))));
  const double significand = std::round(value / std::pow(10.0, exponent) * 1e10) / 1e10;
  std::string text = std::fmod(significand, 1.0) == 0.0 ? printf_text("%.0f", significand)
                                                        : printf_text("%1.10g", significand);
  if (exponent != 0) text += "e" + std::to_string(exponent);
  return text;
}

double span_of(const std::vector<double>& values) {
  const auto [lo, hi] = std::minmax_element(values.begin(), values.end());
  return *hi - *lo;
}

}  // namespace

double scalar_offset(std::span<const double> ticks) {
  if (ticks.empty()) return 0.0;
  const auto [lo_it, hi_it] = std::minmax_element(ticks.begin(), ticks.end());
  const double lmin = *lo_it;
  const double lmax = *hi_it;
  // Equal ticks give no spread to compare, and ticks that reach or cross zero share no leading
  // digits. Past this test both ends have the same sign, so the search can use their magnitudes.
  if (lmin == lmax || (lmin <= 0.0 && 0.0 <= lmax)) return 0.0;
  const double abs_min = std::min(std::abs(lmin), std::abs(lmax));
  const double abs_max = std::max(std::abs(lmin), std::abs(lmax));
  const double sign = std::copysign(1.0, lmin);
  const double oom_max = std::ceil(std::log10(abs_max));
  // The lowest digit position at which the two still agree.
  double oom = oom_max;
  while (oom > oom_max - kMostDigits && leading(abs_min, oom) == leading(abs_max, oom)) oom -= 1.0;
  // The loop ends one position too low. For 100010 and 100030 it stops at 10^1, with 10001 against
  // 10003, so the step back gives 10^2, where both read 1000.
  oom += 1.0;
  if ((abs_max - abs_min) / std::pow(10.0, oom) <= 1e-2) {
    // The range straddles a multiple of a large power of ten: take the lowest position at which
    // the two are at most one apart.
    oom = oom_max;
    while (oom > oom_max - kMostDigits && leading(abs_max, oom) - leading(abs_min, oom) <= 1.0) oom -= 1.0;
    // For 99999 and 100001 the first search already parts at 10^5, 0 against 1. This one stops at
    // 10^0, where they are 2 apart, and returns to 10^1, giving 10000 * 10 = 100000.
    oom += 1.0;
  }
  const double digits = leading(abs_max, oom);
  // The offset is used only when its shared part has at least kOffsetThreshold digits.
  return digits >= std::pow(10.0, kOffsetThreshold - 1) ? sign * digits * std::pow(10.0, oom) : 0.0;
}

int scalar_order(std::span<const double> ticks, Range view, double offset) {
  if (ticks.empty()) return 0;
  int oom = 0;
  if (offset != 0.0) {
    // Once the offset is taken off, the labels are about as large as the view is wide, not as
    // large as the ticks.
    oom = static_cast<int>(std::floor(std::log10(std::abs(view.hi - view.lo))));
  } else {
    double largest = 0.0;
    for (double value : ticks) largest = std::max(largest, std::abs(value));
    oom = largest == 0.0 ? 0 : static_cast<int>(std::floor(std::log10(largest)));
  }
  return oom <= kLowPower || oom >= kHighPower ? oom : 0;
}

int scalar_decimals(std::span<const double> ticks, Range view, double offset, int order) {
  const double scale = std::pow(10.0, order);
  std::vector<double> scaled;
  for (double value : ticks) scaled.push_back((value - offset) / scale);
  std::vector<double> spanned = scaled;
  // A lone tick has no span, so the ends of the view supply one.
  if (ticks.size() < 2) {
    spanned.push_back((view.lo - offset) / scale);
    spanned.push_back((view.hi - offset) / scale);
  }
  double range = span_of(spanned);
  if (range == 0.0) {
    for (double value : spanned) range = std::max(range, std::abs(value));
  }
  if (range == 0.0 || !std::isfinite(range)) range = 1.0;
  const int range_oom = static_cast<int>(std::floor(std::log10(range)));
  const double threshold = 1e-3 * std::pow(10.0, range_oom);
  // Rounding to this many decimals is off by at most half the threshold, so the first pass
  // succeeds and the loop can only shorten.
  int decimals = std::max(0, 3 - range_oom);
  for (; decimals >= 0; --decimals) {
    const double factor = std::pow(10.0, decimals);
    const bool exact = std::all_of(scaled.begin(), scaled.end(), [&](double value) {
      return std::abs(value - std::nearbyint(value * factor) / factor) < threshold;
    });
    if (!exact) break;
  }
  // The loop ends on the first count that fails, or on -1. For 0, 0.25, 0.5, 0.75 and 1 it passes
  // 3 and 2 but fails at 1, since 0.25 would show as 0.2, so the result is 2.
  return decimals + 1;
}

ScalarFormat scalar_format(std::span<const double> ticks, Range view) {
  const Range sorted{std::min(view.lo, view.hi), std::max(view.lo, view.hi)};
  ScalarFormat format;
  format.offset = scalar_offset(ticks);
  format.order = scalar_order(ticks, sorted, format.offset);
  format.decimals = scalar_decimals(ticks, sorted, format.offset, format.order);
  return format;
}

std::string scalar_tick_text(double value, const ScalarFormat& format) {
  double shown = (value - format.offset) / std::pow(10.0, format.order);
  // Subtracting the offset can leave a tiny residue, which if negative would print as a zero with
  // a minus sign.
  if (std::abs(shown) < 1e-8) shown = 0.0;
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%1.*f", format.decimals, shown);
  return with_minus_signs(buffer);
}

std::string scalar_offset_text(const ScalarFormat& format) {
  std::string text;
  if (format.order != 0) text = "1e" + std::to_string(format.order);
  // A positive offset needs its plus to stand apart from the multiplier: order -3 and offset 250
  // give "1e-3+2.5e2" before the minus signs are replaced.
  if (format.offset != 0.0) text += (format.offset > 0.0 ? "+" : "") + short_scientific(format.offset);
  return with_minus_signs(text);
}

}  // namespace brenvix::plot
