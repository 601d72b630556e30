#pragma once
// A figure: one or more rows of axes stacked top to bottom, optionally sharing one x axis, with
// its size in pixels and its layout pad. Qt-free; GUI thread only. FigureCanvas shows it.
#include <memory>
#include <vector>

#include "ui/plot/axes.h"
#include "ui/plot/figure_layout.h"

namespace brenvix::plot {

// How the figure's size follows the widget that shows it.
enum class FigureSizing {
  kFixed,         // always width x height pixels
  kFollowWidth,   // height pixels high, as wide as the widget is given (tall stacked figures)
  kFollowWidget,  // asks for width x height pixels and takes whatever size its pane gives it
};

struct FigureOptions {
  int rows = 1;
  bool sharex =
      false;         // all rows show one x axis: one scale, one range, tick labels under the lowest shown row
  int width = 600;   // pixels (6 inches at 100 dpi)
  int height = 250;  // pixels (2.5 inches at 100 dpi)
  FigureSizing sizing = FigureSizing::kFollowWidget;
  double dpi = 100.0;  // turns line widths in points into pixels
};

// The pad around the figure's texts when no other is set, in font-size units.
inline constexpr double kDefaultLayoutPad = 1.08;

class Figure {
 public:
  // Throws std::invalid_argument for fewer than one row, a size below one pixel or dpi <= 0.
  explicit Figure(const FigureOptions& options = {});
  Figure(const Figure&) = delete;
  Figure& operator=(const Figure&) = delete;

  // The axes of row `row` (0 at the top); std::out_of_range outside 0..rows() - 1.
  Axes& axes(int row);
  const Axes& axes(int row) const;
  int rows() const { return static_cast<int>(axes_.size()); }

  // Where the rows sit, in fractions of the figure's size (SubplotParams). The box stays where it
  // is however wide the tick labels grow; FigureCanvas::tight_layout fits it to the texts once.
  void subplots_adjust(const SubplotParams& params) { params_ = params; }
  const SubplotParams& subplot_params() const { return params_; }
  // The space kept free at the figure's edges, in multiples of the font size: titles and x labels
  // wider than their axes move inside it. Negative or non-finite values are ignored.
  void set_layout_pad(double pad);
  double layout_pad() const { return pad_; }
  const FigureOptions& options() const { return options_; }

 private:
  FigureOptions options_;
  double pad_ = kDefaultLayoutPad;
  SubplotParams params_;
  std::vector<std::unique_ptr<Axes>> axes_;
};

}  // namespace brenvix::plot
