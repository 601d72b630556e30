#pragma once
// From data to pixels: the map of one axis, and the polyline pieces of a line reduced to what one
// pixel column can show. Qt-free.
#include <cmath>
#include <cstddef>
#include <limits>
#include <span>
#include <vector>

#include "ui/plot/plot_range.h"

namespace brenvix::plot {

// A point in pixel coordinates (x to the right, y downwards).
struct PixelPoint {
  double x = 0.0;
  double y = 0.0;
  bool operator==(const PixelPoint&) const = default;
};

// The map from data units to pixels along one axis: the range's `lo` lands on `pixel_lo` and its
// `hi` on `pixel_hi` (for a y axis usually the bottom and the top of the axes), linearly in the
// value or, on a log axis, in its logarithm.
class AxisMap {
 public:
  AxisMap(Scale scale, Range range, double pixel_lo, double pixel_hi);

  // The pixel of `value`; NaN when the axis cannot show it (not finite, or <= 0 on a log axis).
  double to_pixel(double value) const {
    if (log_) {
      if (!(value > 0.0) || !(value < kInfinity)) return kNaN;
      return pixel_lo_ + (std::log10(value) - lo_) * pixels_per_unit_;
    }
    if (!(value > -kInfinity && value < kInfinity)) return kNaN;
    return pixel_lo_ + (value - lo_) * pixels_per_unit_;
  }
  double pixel_lo() const { return pixel_lo_; }
  double pixel_hi() const { return pixel_hi_; }

 private:
  static constexpr double kInfinity = std::numeric_limits<double>::infinity();
  static constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  bool log_;
  double lo_;  // range.lo, or its logarithm
  double pixel_lo_;
  double pixel_hi_;
  double pixels_per_unit_;
};

// The pieces of one line in pixels: `points`, cut into unbroken runs; run r holds the points from
// run_ends[r - 1] (0 for the first) up to run_ends[r]. Keep one alive across redraws: once its
// vectors have grown, building a path allocates nothing.
struct LinePath {
  std::vector<PixelPoint> points;
  std::vector<std::size_t> run_ends;
  void clear() {
    points.clear();
    run_ends.clear();
  }
};

// Builds the path of the line through (x[i], y[i]) into `out`. The line breaks at every point that
// an axis cannot show (not finite, <= 0 on a log axis); a run of a single point draws nothing and
// is left out. Consecutive points that fall into the same pixel column (columns are whole pixels
// of x) are reduced to the first, the lowest, the highest and the last of them, in their order, so
// the path looks the same as the full line but holds at most four points per column. Points left
// or right of the axis range share one column each. Pixel coordinates are bounded to +-1e6, well
// outside any axes, so that painting never meets huge numbers. Sizes that differ use the common
// length.
void build_line_path(std::span<const double> x, std::span<const double> y, const AxisMap& x_map,
                     const AxisMap& y_map, LinePath& out);

}  // namespace brenvix::plot
