#include "ui/plot/line_path.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace brenvix::plot {
namespace {

constexpr double kFar = 1e6;

// The whole number at or below `value`, which lies within +-kFar: std::floor without the call.
std::int64_t floor_int(double value) {
  const auto whole = static_cast<std::int64_t>(value);
  return value < static_cast<double>(whole) ? whole - 1 : whole;
}

// The points of one pixel column met so far, with their positions in the data.
struct Column {
  std::int64_t index = 0;
  PixelPoint first, low, high, last;
  std::size_t first_at = 0, low_at = 0, high_at = 0, last_at = 0;

  void start(std::int64_t column, PixelPoint p, std::size_t at) {
    index = column;
    first = low = high = last = p;
    first_at = low_at = high_at = last_at = at;
  }
  void add(PixelPoint p, std::size_t at) {
    // Pixel y grows downwards: the lowest value on screen has the largest y.
    if (p.y > low.y) low = p, low_at = at;
    if (p.y < high.y) high = p, high_at = at;
    last = p;
    last_at = at;
  }
  // Appends the column's points in data order, each source point once.
  void emit(std::vector<PixelPoint>& points) const {
    points.push_back(first);
    const bool low_first = low_at < high_at;
    const std::size_t a_at = low_first ? low_at : high_at;
    const std::size_t b_at = low_first ? high_at : low_at;
    if (a_at != first_at && a_at != last_at) points.push_back(low_first ? low : high);
    if (b_at != first_at && b_at != last_at && b_at != a_at) points.push_back(low_first ? high : low);
    if (last_at != first_at) points.push_back(last);
  }
};

}  // namespace

AxisMap::AxisMap(Scale scale, Range range, double pixel_lo, double pixel_hi)
    : log_(scale == Scale::kLog), pixel_lo_(pixel_lo), pixel_hi_(pixel_hi) {
  const double lo = log_ ? std::log10(range.lo) : range.lo;
  const double hi = log_ ? std::log10(range.hi) : range.hi;
  lo_ = lo;
  const double width = hi - lo;
  pixels_per_unit_ = (width != 0.0 && std::isfinite(width)) ? (pixel_hi - pixel_lo) / width : 0.0;
}

void build_line_path(std::span<const double> x, std::span<const double> y, const AxisMap& x_map,
                     const AxisMap& y_map, LinePath& out) {
  out.clear();
  const auto left = static_cast<std::int64_t>(std::floor(std::min(x_map.pixel_lo(), x_map.pixel_hi()))) - 1;
  const auto right = static_cast<std::int64_t>(std::ceil(std::max(x_map.pixel_lo(), x_map.pixel_hi()))) + 1;
  const std::size_t n = std::min(x.size(), y.size());
  Column column;
  bool open = false;            // a column has been started in the current run
  std::size_t run_start = 0;    // index in out.points where the current run begins
  std::size_t run_sources = 0;  // source points in the current run

  const auto end_run = [&] {
    if (open) column.emit(out.points);
    open = false;
    if (run_sources >= 2) {
      out.run_ends.push_back(out.points.size());
    } else {
      out.points.resize(run_start);
    }
    run_start = out.points.size();
    run_sources = 0;
  };

  for (std::size_t i = 0; i < n; ++i) {
    const double px = x_map.to_pixel(x[i]);
    const double py = y_map.to_pixel(y[i]);
    if (std::isnan(px) || std::isnan(py)) {
      end_run();
      continue;
    }
    const PixelPoint p{std::clamp(px, -kFar, kFar), std::clamp(py, -kFar, kFar)};
    const std::int64_t index = std::clamp(floor_int(p.x), left, right);
    ++run_sources;
    if (open && index == column.index) {
      column.add(p, i);
    } else {
      if (open) column.emit(out.points);
      column.start(index, p, i);
      open = true;
    }
  }
  end_run();
}

}  // namespace brenvix::plot
