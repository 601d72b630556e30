/*
 * Keeps the lines of one axes, the data limits gathered from them and the shown ranges in step. A
 * new line is stored, widens the limits through include_line and may trigger a refit, which turns
 * limits into a range. The x scale, range and autoscale flag sit in a state that several axes may
 * share, so an x change made through one shows in all of them, while y is private. Detaching a
 * line leaves the limits alone, so relim must run before autoscale_view for a range to shrink.
 */
#include "ui/plot/axes.h"

#include <algorithm>

namespace brenvix::plot {

Axes::Axes(std::shared_ptr<XAxisState> x_axis) : x_(std::move(x_axis)) {
  x_->members.push_back(this);
}

Axes::~Axes() {
  // Callers may hold a line longer than the axes lives, so its back pointer is cleared; the shared
  // x state may outlive the axes too and holds raw pointers.
  for (const auto& line : lines_) line->axes_ = nullptr;
  std::erase(x_->members, this);
}

std::shared_ptr<Line> Axes::plot(std::span<const double> x, std::span<const double> y,
                                 const LineStyle& style) {
  std::shared_ptr<Line> line(new Line(this, LineKind::kData, style));
  // Filled before it is stored: if unequal sizes throw here, neither lines_ nor the limits have
  // changed.
  line->set_data(x, y);
  lines_.push_back(line);
  include_line(*line);
  if (x_->autoscale) autoscale_x();
  if (autoscale_y_) autoscale_y();
  return line;
}

std::shared_ptr<Line> Axes::axhline(double y, const LineStyle& style) {
  std::shared_ptr<Line> line(new Line(this, LineKind::kHorizontal, style));
  const double heights[] = {y, y};
  line->set_ydata(heights);
  lines_.push_back(line);
  include_line(*line);
  // A level inside the shown range leaves the range as it is; the next refit counts it.
  const double lo = std::min(ylim_.lo, ylim_.hi);
  const double hi = std::max(ylim_.lo, ylim_.hi);
  if (autoscale_y_ && (y < lo || y > hi)) autoscale_y();
  return line;
}

void Axes::set_xscale(Scale scale) {
  x_->scale = scale;
  if (x_->autoscale) {
    // autoscale_range falls back on the range it is given when there is no showable data, so that
    // range must already suit the new scale.
    x_->view = default_range(scale);
    autoscale_x();
  } else {
    x_->view = valid_for_scale(x_->view, scale, data_x_);
  }
}

void Axes::set_yscale(Scale scale) {
  yscale_ = scale;
  if (autoscale_y_) {
    ylim_ = default_range(scale);
    autoscale_y();
  } else {
    ylim_ = valid_for_scale(ylim_, scale, data_y_);
  }
}

void Axes::set_xlim(double left, double right) {
  x_->view = checked_limits(left, right, x_->scale, x_->view);
  x_->autoscale = false;
}

void Axes::grid(bool visible, GridWhich which, double alpha) {
  const bool major = which != GridWhich::kMinor;
  const bool minor = which != GridWhich::kMajor;
  if (major) grid_.major = visible;
  if (minor) grid_.minor = visible;
  grid_.alpha = std::clamp(alpha, 0.0, 1.0);
}

void Axes::relim() {
  data_x_ = {};
  data_y_ = {};
  for (const auto& line : lines_) include_line(*line);
}

void Axes::autoscale_view(bool scalex, bool scaley) {
  if (scalex && x_->autoscale) autoscale_x();
  if (scaley && autoscale_y_) autoscale_y();
}

void Axes::clear() {
  for (const auto& line : lines_) line->axes_ = nullptr;
  lines_.clear();
  title_.clear();
  xlabel_.clear();
  ylabel_.clear();
  x_->scale = Scale::kLinear;
  x_->view = default_range(Scale::kLinear);
  x_->autoscale = true;
  yscale_ = Scale::kLinear;
  ylim_ = default_range(Scale::kLinear);
  autoscale_y_ = true;
  grid_ = {};
  data_x_ = {};
  data_y_ = {};
}

void Axes::detach(Line* line) {
  line->axes_ = nullptr;
  std::erase_if(lines_, [line](const std::shared_ptr<Line>& held) { return held.get() == line; });
}

void Axes::include_line(const Line& line) {
  if (line.kind() == LineKind::kHorizontal) {
    for (double y : line.ydata()) data_y_.include(y);
    return;
  }
  line_limits(line.xdata(), line.ydata(), data_x_, data_y_);
}

void Axes::autoscale_x() {
  DataLimits all;
  // Rows with x data 0 to 10 and 5 to 20 are fitted together to 0 to 20, before margins.
  for (const Axes* member : x_->members) all.include(member->data_x_);
  x_->view = autoscale_range(all, x_->scale, x_->view);
}

void Axes::autoscale_y() {
  ylim_ = autoscale_range(data_y_, yscale_, ylim_);
}

}  // namespace brenvix::plot
