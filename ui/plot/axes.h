#pragma once
// One axes of a figure: its lines, labels, title, scales, shown ranges, grid and visibility, with
// the operations of the figure/axes/line vocabulary. Qt-free; GUI thread only.
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "ui/plot/line.h"
#include "ui/plot/plot_range.h"

namespace brenvix::plot {

enum class GridWhich { kMajor, kMinor, kBoth };

// Grid lines of both axes: at major and/or minor ticks, drawn with the given opacity (0..1).
struct GridStyle {
  bool major = false;
  bool minor = false;
  double alpha = 1.0;
  bool operator==(const GridStyle&) const = default;
};

// The x axis of one axes, or the one x axis that the rows of a figure with shared x have in common.
struct XAxisState {
  Scale scale = Scale::kLinear;
  Range view = default_range(Scale::kLinear);
  bool autoscale = true;
  std::vector<const Axes*> members;
};

class Axes {
 public:
  // Made by Figure; `x_axis` is this axes' own x axis or the figure's shared one.
  explicit Axes(std::shared_ptr<XAxisState> x_axis);
  ~Axes();
  Axes(const Axes&) = delete;
  Axes& operator=(const Axes&) = delete;

  // A new line through (x[i], y[i]) (equal sizes, else std::invalid_argument). Its data joins the
  // data limits, and each axis that autoscales is fitted to them at once.
  std::shared_ptr<Line> plot(std::span<const double> x, std::span<const double> y,
                             const LineStyle& style = {});
  // A horizontal line across the axes at height `y` in data units. It counts for the y data limits
  // like any line (not for x); an autoscaling y axis is fitted at once only when `y` lies outside
  // the shown range, so a level inside it moves nothing until the next refit.
  std::shared_ptr<Line> axhline(double y, const LineStyle& style = {});

  void set_title(std::string title) { title_ = std::move(title); }
  void set_xlabel(std::string label) { xlabel_ = std::move(label); }
  void set_ylabel(std::string label) { ylabel_ = std::move(label); }
  // A new scale; an autoscaling axis is fitted to the data again, a fixed range keeps its bounds
  // where the new scale can show them.
  void set_xscale(Scale scale);
  void set_yscale(Scale scale);
  // Fixes the x range (and stops x autoscaling until clear()); see checked_limits for bounds a
  // scale cannot show and for a range without width. With shared x, every row shows it.
  void set_xlim(double left, double right);
  // Grid lines on (visible) or off at the ticks chosen by `which`; `alpha` is their opacity.
  void grid(bool visible = true, GridWhich which = GridWhich::kMajor, double alpha = 1.0);
  // Recomputes the data limits from the lines the axes holds now.
  void relim();
  // Fits x (when scalex and x autoscales) and y (when scaley and y autoscales) to the data limits,
  // with 5 % margins; an axis without showable data keeps its range. With shared x, the x limits
  // are those of all rows.
  void autoscale_view(bool scalex = true, bool scaley = true);
  // Back to a new axes: lines removed, labels, title and grid gone, linear scales, default ranges,
  // autoscaling on (with shared x, for the one x axis of all rows). Visibility is kept.
  void clear();
  // A hidden axes keeps its place in the figure's layout and draws nothing.
  void set_visible(bool visible) { visible_ = visible; }

  const std::string& get_title() const { return title_; }
  const std::string& get_xlabel() const { return xlabel_; }
  const std::string& get_ylabel() const { return ylabel_; }
  Scale get_xscale() const { return x_->scale; }
  Scale get_yscale() const { return yscale_; }
  Range get_xlim() const { return x_->view; }
  Range get_ylim() const { return ylim_; }
  bool get_visible() const { return visible_; }
  const GridStyle& grid_style() const { return grid_; }
  const std::vector<std::shared_ptr<Line>>& lines() const { return lines_; }
  // The data limits as of the last plot/axhline/relim.
  const DataLimits& data_x() const { return data_x_; }
  const DataLimits& data_y() const { return data_y_; }

 private:
  friend class Line;
  void detach(Line* line);
  void include_line(const Line& line);
  void autoscale_x();
  void autoscale_y();

  std::shared_ptr<XAxisState> x_;
  std::vector<std::shared_ptr<Line>> lines_;
  std::string title_, xlabel_, ylabel_;
  Scale yscale_ = Scale::kLinear;
  Range ylim_ = default_range(Scale::kLinear);
  bool autoscale_y_ = true;
  GridStyle grid_;
  bool visible_ = true;
  DataLimits data_x_, data_y_;
};

}  // namespace brenvix::plot
