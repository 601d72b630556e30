/*
 * Holds a line's points. The setters check sizes before they change anything, so a rejected call
 * leaves the old data in place.
 */
#include "ui/plot/line.h"

#include <cmath>
#include <stdexcept>

#include "ui/plot/axes.h"

namespace brenvix::plot {

Line::Line(Axes* axes, LineKind kind, LineStyle style) : axes_(axes), kind_(kind), style_(style) {
  if (kind_ == LineKind::kHorizontal) x_ = {0.0, 1.0};
}

void Line::set_data(std::span<const double> x, std::span<const double> y) {
  if (x.size() != y.size()) throw std::invalid_argument("x and y must have the same length");
  if (kind_ == LineKind::kHorizontal && (y.empty() || y.size() > 2)) {
    throw std::invalid_argument("a horizontal line takes one or two heights");
  }
  // x goes first because set_ydata checks y against it; a horizontal line keeps its x of 0 and 1.
  if (kind_ == LineKind::kData) x_.assign(x.begin(), x.end());
  set_ydata(y);
}

void Line::set_ydata(std::span<const double> y) {
  if (kind_ == LineKind::kHorizontal) {
    if (y.empty() || y.size() > 2) throw std::invalid_argument("a horizontal line takes one or two heights");
    // A single height serves both ends: {0.5} is stored as {0.5, 0.5}.
    y_ = {y.front(), y.back()};
    return;
  }
  if (y.size() != x_.size()) throw std::invalid_argument("y must have as many values as x");
  y_.assign(y.begin(), y.end());
}

void Line::remove() {
  if (axes_ != nullptr) axes_->detach(this);
}

std::size_t Line::finite_points() const {
  std::size_t count = 0;
  // Both sizes bound the loop because a new horizontal line has two x values but no y yet.
  for (std::size_t i = 0; i < y_.size() && i < x_.size(); ++i) {
    if (std::isfinite(x_[i]) && std::isfinite(y_[i])) ++count;
  }
  return count;
}

}  // namespace brenvix::plot
