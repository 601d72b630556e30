#pragma once
// A line of an axes: its data and how it is drawn. Qt-free; GUI thread only, like its axes.
#include <memory>
#include <span>
#include <vector>

#include "ui/plot/plot_colour.h"

namespace brenvix::plot {

class Axes;

enum class LineKind {
  kData,        // through the points (x[i], y[i])
  kHorizontal,  // across the whole width of the axes, at the height of its y values (axhline)
};

// How a line is drawn. Widths are in points (1/72 inch) at the figure's dots per inch, so 1.5
// points (the default) is about 2 pixels at 100 dpi. Lines are solid.
struct LineStyle {
  Colour color = colours::kTabBlue;
  double linewidth = 1.5;
  bool antialiased = true;
};

// One line, owned by its axes; plot() and axhline() hand out shared handles to it. After remove()
// or a clear() of its axes the handle still works but the line belongs to no axes and is not drawn.
class Line {
 public:
  Line(const Line&) = delete;
  Line& operator=(const Line&) = delete;

  // Replaces the data with copies of x and y (equal sizes, else std::invalid_argument). Reuses
  // the storage when the new data fit into it, so a redraw of the same length allocates nothing.
  void set_data(std::span<const double> x, std::span<const double> y);
  // Replaces the y values only (the same count as x; a horizontal line takes one or two heights:
  // its left and right end).
  void set_ydata(std::span<const double> y);
  // Takes the line out of its axes; it is no longer drawn and no longer counts for relim.
  void remove();

  const std::vector<double>& xdata() const { return x_; }
  const std::vector<double>& ydata() const { return y_; }
  LineKind kind() const { return kind_; }
  const LineStyle& style() const { return style_; }
  LineStyle& style() { return style_; }
  // The axes that draws the line; nullptr once removed.
  const Axes* axes() const { return axes_; }
  // Points with finite x and y.
  std::size_t finite_points() const;

 private:
  friend class Axes;
  Line(Axes* axes, LineKind kind, LineStyle style);

  Axes* axes_;
  LineKind kind_;
  LineStyle style_;
  std::vector<double> x_;
  std::vector<double> y_;
};

}  // namespace brenvix::plot
