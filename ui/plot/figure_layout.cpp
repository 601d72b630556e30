/*
 * Computes pixel frames for equal rows, either from measured decorations (stack_rows) or from
 * fractions of the figure (subplot_frames). params_of links the two: it turns the frames of
 * stack_rows into the fractions from which subplot_frames rebuilds them, up to rounding.
 */
#include "ui/plot/figure_layout.h"

#include <algorithm>
#include <cmath>

namespace brenvix::plot {

std::vector<PixelRect> stack_rows(double width, double height, double pad, std::span<const Decoration> rows) {
  std::vector<PixelRect> frames;
  if (rows.empty()) return frames;
  double left = 0.0;
  double right = 0.0;
  for (const Decoration& row : rows) {
    left = std::max(left, row.left);
    right = std::max(right, row.right);
  }
  double between = 0.0;
  for (std::size_t i = 0; i + 1 < rows.size(); ++i) {
    between = std::max(between, rows[i].bottom + rows[i + 1].top);
  }
  const double n = static_cast<double>(rows.size());
  const double top = pad + rows.front().top;
  const double bottom = pad + rows.back().bottom;
  const double gap = pad + between;
  // What is left after the outer margins and the gaps is shared equally. Height 400, pad 10 and
  // two rows with top 20 and bottom 30 give margins 30 and 40, a gap of 60 and rows of (400 - 70 -
  // 60) / 2 = 135.
  const double row_height = std::max(1.0, (height - top - bottom - (n - 1) * gap) / n);
  const double x0 = std::round(pad + left);
  const double x1 = std::max(x0 + 1.0, std::round(width - pad - right));
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // Both edges are rounded from exact positions, so rounding errors do not add up down the rows.
    const double y0 = std::round(top + static_cast<double>(i) * (row_height + gap));
    const double y1 =
        std::max(y0 + 1.0, std::round(top + static_cast<double>(i) * (row_height + gap) + row_height));
    frames.push_back({x0, y0, x1 - x0, y1 - y0});
  }
  return frames;
}

std::vector<PixelRect> subplot_frames(double width, double height, int rows, const SubplotParams& params) {
  std::vector<PixelRect> frames;
  if (rows < 1) return frames;
  const double n = rows;
  const double box = (params.top - params.bottom) * height;
  // The box holds n rows and n - 1 gaps of hspace rows each: a box of 220 with two rows and hspace
  // 0.2 gives 220 / 2.2 = 100, and a step of 120.
  const double row_height = box / (n + params.hspace * (n - 1.0));
  const double step = row_height * (1.0 + params.hspace);
  const double top = (1.0 - params.top) * height;
  const double x0 = std::round(params.left * width);
  const double x1 = std::max(x0 + 1.0, std::round(params.right * width));
  for (int i = 0; i < rows; ++i) {
    const double y0 = std::round(top + i * step);
    const double y1 = std::max(y0 + 1.0, std::round(top + i * step + row_height));
    frames.push_back({x0, y0, x1 - x0, y1 - y0});
  }
  return frames;
}

SubplotParams params_of(std::span<const PixelRect> frames, double width, double height) {
  SubplotParams params;
  // Written as negations so that NaN sizes also return the defaults.
  if (frames.empty() || !(width > 0.0) || !(height > 0.0)) return params;
  params.left = frames.front().x / width;
  params.right = frames.front().right() / width;
  params.top = 1.0 - frames.front().y / height;
  params.bottom = 1.0 - frames.back().bottom() / height;
  // The first pair stands for all gaps, as stack_rows spaces rows evenly.
  params.hspace = frames.size() < 2 ? 0.0 : (frames[1].y - frames[0].bottom()) / frames[0].height;
  return params;
}

}  // namespace brenvix::plot
