#pragma once
// Axis ranges of the plotting layer: scales, the limits of the data, the widening of a range without
// width and the margins of an autoscaled axis. Qt-free; every function is pure.
#include <optional>
#include <span>

namespace brenvix::plot {

enum class Scale { kLinear, kLog };

// A shown range in data units. lo > hi shows the axis inverted.
struct Range {
  double lo = 0.0;
  double hi = 1.0;
  bool operator==(const Range&) const = default;
};

// The finite values of some data: the least, the greatest and the least above zero (what a log axis
// can show). Empty while no finite value has been included.
struct DataLimits {
  double min = 0.0;
  double max = 0.0;
  double min_positive = 0.0;
  bool any = false;           // at least one finite value
  bool any_positive = false;  // at least one finite value above zero

  void include(double value);  // ignores NaN and infinities
  void include(const DataLimits& other);
  // [min, max] on a linear axis, [min_positive, max] on a log axis; nullopt when the axis can show
  // none of the values.
  std::optional<Range> range(Scale scale) const;
};

// The limits of one line's points: a point counts only when both its x and its y are finite.
// Sizes that differ count the common length.
void line_limits(std::span<const double> x, std::span<const double> y, DataLimits& x_limits,
                 DataLimits& y_limits);

// What an axis shows before it has data: 0..1, or 1..10 on a log axis.
Range default_range(Scale scale);

// A range without width (a single point, or all values equal) widened around its value: by 5 % of
// the value on each side (-0.05..0.05 around zero), or to the decades around it on a log axis.
// Other ranges are returned unchanged.
Range nonsingular(Range range, Scale scale);

// The range grown by `fraction` of its width at each end; on a log axis the width in decades.
// A result that would overflow is returned without margins.
Range add_margins(Range range, Scale scale, double fraction);

// The margin of an autoscaled axis on each side, as a fraction of the data's width.
inline constexpr double kAutoscaleMargin = 0.05;

// What an autoscaled axis shows: the data's range (widened if it has no width) plus the margins;
// `previous` when the axis can show none of the data.
Range autoscale_range(const DataLimits& data, Scale scale, Range previous, double margin = kAutoscaleMargin);

// The range that set_xlim(lo, hi) gives: a bound that is not finite, or not above zero on a log
// axis, keeps the current bound; a range without width is widened as by nonsingular.
Range checked_limits(double lo, double hi, Scale scale, Range current);

// `range` made showable on `scale` after a change of scale: bounds a log axis cannot show are
// taken from the data (its positive limits) or else from the default range.
Range valid_for_scale(Range range, Scale scale, const DataLimits& data);

}  // namespace brenvix::plot
