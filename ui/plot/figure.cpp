/*
 * Builds the rows of axes for a figure, checks the options before anything is allocated for them,
 * and guards access to rows and pad.
 */
#include "ui/plot/figure.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace brenvix::plot {

Figure::Figure(const FigureOptions& options) : options_(options) {
  if (options.rows < 1) throw std::invalid_argument("a figure needs at least one row");
  if (options.width < 1 || options.height < 1) throw std::invalid_argument("a figure needs a size");
  // The negated test also refuses NaN, which a plain dpi <= 0.0 would let through.
  if (!(options.dpi > 0.0)) throw std::invalid_argument("a figure needs dots per inch above zero");
  std::shared_ptr<XAxisState> shared = options.sharex ? std::make_shared<XAxisState>() : nullptr;
  for (int row = 0; row < options.rows; ++row) {
    // With sharex every row holds the same state object; otherwise each row gets its own.
    axes_.push_back(std::make_unique<Axes>(shared ? shared : std::make_shared<XAxisState>()));
  }
}

Axes& Figure::axes(int row) {
  if (row < 0 || row >= rows()) throw std::out_of_range("no axes in row " + std::to_string(row));
  return *axes_[static_cast<std::size_t>(row)];
}

const Axes& Figure::axes(int row) const {
  // The non-const overload only looks the row up, so casting const away changes nothing.
  return const_cast<Figure*>(this)->axes(row);
}

void Figure::set_layout_pad(double pad) {
  if (std::isfinite(pad) && pad >= 0.0) pad_ = pad;
}

}  // namespace brenvix::plot
