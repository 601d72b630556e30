/*
 * Works out the range an axis shows from its data or from requested bounds. Finite values are
 * gathered into DataLimits, whose range for the scale is widened if it has no width and then grown
 * by margins. Requested or carried-over bounds first have those the scale cannot show replaced,
 * then go through the same widening. A range with lo > hi is an inverted axis, and both the
 * widening and the margins keep it inverted.
 */
#include "ui/plot/plot_range.h"

#include <algorithm>
#include <cmath>

namespace brenvix::plot {
namespace {

// How close two bounds may be before the range counts as without width, relative to their size.
constexpr double kTiny = 1e-15;
constexpr double kExpander = 0.05;

bool is_decade(double value) {
  const double exponent = std::log10(value);
  return exponent == std::round(exponent);
}

// A value exactly on a decade moves a whole decade down, because rounding its exponent would give
// the value back and leave no width: 100 gives 10, as 50 does.
double decade_below(double value) {
  const double exponent = std::floor(std::log10(value));
  return is_decade(value) ? value / 10.0 : std::pow(10.0, exponent);
}

double decade_above(double value) {
  const double exponent = std::ceil(std::log10(value));
  return is_decade(value) ? value * 10.0 : std::pow(10.0, exponent);
}

bool showable(double value, Scale scale) {
  return std::isfinite(value) && (scale == Scale::kLinear || value > 0.0);
}

}  // namespace

void DataLimits::include(double value) {
  if (!std::isfinite(value)) return;
  if (!any) {
    min = max = value;
    any = true;
  } else {
    min = std::min(min, value);
    max = std::max(max, value);
  }
  if (value > 0.0) {
    min_positive = any_positive ? std::min(min_positive, value) : value;
    any_positive = true;
  }
}

void DataLimits::include(const DataLimits& other) {
  if (other.any) {
    include(other.min);
    include(other.max);
  }
  // The positive minimum has to be passed on by itself: from the values -1, 0.5 and 8, the two
  // extremes alone would leave min_positive at 8.
  if (other.any_positive) include(other.min_positive);
}

std::optional<Range> DataLimits::range(Scale scale) const {
  if (scale == Scale::kLog) {
    // A positive value also puts max above zero, so both bounds returned here have a logarithm.
    if (!any_positive) return std::nullopt;
    return Range{min_positive, max};
  }
  if (!any) return std::nullopt;
  return Range{min, max};
}

void line_limits(std::span<const double> x, std::span<const double> y, DataLimits& x_limits,
                 DataLimits& y_limits) {
  const std::size_t n = std::min(x.size(), y.size());
  for (std::size_t i = 0; i < n; ++i) {
    if (!std::isfinite(x[i]) || !std::isfinite(y[i])) continue;
    x_limits.include(x[i]);
    y_limits.include(y[i]);
  }
}

Range default_range(Scale scale) {
  return scale == Scale::kLog ? Range{1.0, 10.0} : Range{0.0, 1.0};
}

Range nonsingular(Range range, Scale scale) {
  const bool inverted = range.lo > range.hi;
  double lo = std::min(range.lo, range.hi);
  double hi = std::max(range.lo, range.hi);
  if (scale == Scale::kLog) {
    if (!(lo > 0.0) || hi / lo > 1.0 + kTiny) return range;
    lo = decade_below(lo);
    hi = decade_above(hi);
  } else {
    const double largest = std::max(std::abs(lo), std::abs(hi));
    if (hi - lo > largest * kTiny) return range;
    // Two zero bounds have no size to take a share of, so they get a fixed width.
    if (largest == 0.0) {
      lo = -kExpander;
      hi = kExpander;
    } else {
      // The shares use absolute values so that negative bounds also move outwards: -20 becomes
      // -21..-19.
      lo -= kExpander * std::abs(lo);
      hi += kExpander * std::abs(hi);
    }
  }
  return inverted ? Range{hi, lo} : Range{lo, hi};
}

Range add_margins(Range range, Scale scale, double fraction) {
  Range grown = range;
  if (scale == Scale::kLog) {
    const double lo = std::log10(range.lo);
    const double hi = std::log10(range.hi);
    // The margin is added to the exponents: 1..100 with 0.05 gives 2 * 0.05 = 0.1, so about
    // 0.79..126. For an inverted range delta is negative, which still moves both ends outwards.
    const double delta = (hi - lo) * fraction;
    grown = {std::pow(10.0, lo - delta), std::pow(10.0, hi + delta)};
  } else {
    const double delta = (range.hi - range.lo) * fraction;
    grown = {range.lo - delta, range.hi + delta};
  }
  const bool finite = std::isfinite(grown.lo) && std::isfinite(grown.hi);
  const bool positive = scale == Scale::kLinear || (grown.lo > 0.0 && grown.hi > 0.0);
  return finite && positive ? grown : range;
}

Range autoscale_range(const DataLimits& data, Scale scale, Range previous, double margin) {
  const std::optional<Range> shown = data.range(scale);
  if (!shown) return previous;
  return add_margins(nonsingular(*shown, scale), scale, margin);
}

Range checked_limits(double lo, double hi, Scale scale, Range current) {
  Range wanted{showable(lo, scale) ? lo : current.lo, showable(hi, scale) ? hi : current.hi};
  return nonsingular(wanted, scale);
}

Range valid_for_scale(Range range, Scale scale, const DataLimits& data) {
  if (showable(range.lo, scale) && showable(range.hi, scale)) return nonsingular(range, scale);
  const Range fallback = autoscale_range(data, scale, default_range(scale));
  // The fallback is ascending, so an inverted range takes its ends crosswise: 10..-5 on a log axis
  // without data keeps 10 and takes 1 from the default 1..10.
  const bool inverted = range.lo > range.hi;
  Range fixed{showable(range.lo, scale) ? range.lo : (inverted ? fallback.hi : fallback.lo),
              showable(range.hi, scale) ? range.hi : (inverted ? fallback.lo : fallback.hi)};
  // A kept bound may now lie on the wrong side of the replaced one.
  if ((fixed.lo < fixed.hi) == inverted || fixed.lo == fixed.hi) fixed = fallback;
  return nonsingular(fixed, scale);
}

}  // namespace brenvix::plot
