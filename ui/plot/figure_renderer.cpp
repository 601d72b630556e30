#include "ui/plot/figure_renderer.h"

#include <algorithm>

namespace brenvix::plot {
namespace {

// Which row shows the x tick labels while laying out: all of them, or with shared x the last one
// (the others' labels would only repeat them), whatever rows are shown, so that rows never move.
bool labels_in_layout(const Figure& figure, int row) {
  return !figure.options().sharex || row == figure.rows() - 1;
}

// Which row shows them when painting: with shared x the lowest shown row, whose labels then lie
// where the hidden rows below it would be.
bool labels_when_painting(const Figure& figure, int row) {
  if (!figure.options().sharex) return true;
  for (int below = figure.rows() - 1; below > row; --below) {
    if (figure.axes(below).get_visible()) return false;
  }
  return true;
}

// A hidden row keeps its height and its gaps (its title and axis labels still count), but its tick
// labels, which it does not draw, need no room at the sides.
void ignore_hidden_sides(const Figure& figure, std::vector<Decoration>& decorations) {
  bool any_shown = false;
  for (int row = 0; row < figure.rows(); ++row) any_shown = any_shown || figure.axes(row).get_visible();
  if (!any_shown) return;
  for (int row = 0; row < figure.rows(); ++row) {
    if (figure.axes(row).get_visible()) continue;
    decorations[static_cast<std::size_t>(row)].left = 0.0;
    decorations[static_cast<std::size_t>(row)].right = 0.0;
  }
}

}  // namespace

void FigureRenderer::measure(const Figure& figure, const std::vector<PixelRect>& frames,
                             const PlotFonts& fonts) {
  const auto rows = static_cast<std::size_t>(figure.rows());
  ticks_.resize(rows);
  decorations_.resize(rows);
  for (std::size_t i = 0; i < rows; ++i) {
    const int row = static_cast<int>(i);
    ticks_[i] = choose_ticks(figure.axes(row), frames[i], fonts);
    decorations_[i] = measure_decoration(figure.axes(row), frames[i], ticks_[i],
                                         labels_in_layout(figure, row), fonts, sizes_);
  }
  ignore_hidden_sides(figure, decorations_);
}

std::vector<PixelRect> FigureRenderer::tight_frames(const Figure& figure, QSize size,
                                                    const PlotFonts& fonts) {
  const int rows = figure.rows();
  const double width = size.width();
  const double height = size.height();
  std::vector<PixelRect> frames;
  frames.reserve(static_cast<std::size_t>(rows));
  for (int row = 0; row < rows; ++row) {
    frames.push_back({0.0, height * row / rows, width, height / rows});
  }
  // Tick labels depend on the frames and the frames on the labels: two rounds settle them.
  for (int round = 0; round < 2; ++round) {
    measure(figure, frames, fonts);
    frames = stack_rows(width, height, figure.layout_pad() * fonts.font_size(), decorations_);
  }
  return frames;
}

const PlotFonts& FigureRenderer::fonts_for(const QFont& font) {
  if (!fonts_ || font != base_font_ || font.resolveMask() != base_font_.resolveMask()) {
    base_font_ = font;
    fonts_.emplace(font);
  }
  return *fonts_;
}

SubplotParams FigureRenderer::tight_params(const Figure& figure, QSize size, const QFont& font) {
  const PlotFonts& fonts = fonts_for(font);
  const std::vector<PixelRect> frames = tight_frames(figure, size, fonts);
  return params_of(frames, size.width(), size.height());
}

FigureRenderer::Surroundings FigureRenderer::surroundings(const Figure& figure, QSize size,
                                                          const QFont& font) const {
  Surroundings now{size, font, figure.layout_pad(), figure.options().dpi, frames_, ticks_, {}, {}, {}};
  for (int row = 0; row < figure.rows(); ++row) {
    const Axes& axes = figure.axes(row);
    now.limits.insert(now.limits.end(), {axes.get_xlim(), axes.get_ylim()});
    now.texts.insert(now.texts.end(), {axes.get_title(), axes.get_xlabel(), axes.get_ylabel()});
    now.shown.push_back(axes.get_visible());
    now.shown.push_back(labels_when_painting(figure, row));
  }
  return now;
}

void FigureRenderer::render(const Figure& figure, QPainter& painter, QSize size, const QFont& font) {
  const PlotFonts& fonts = fonts_for(font);
  frames_ = subplot_frames(size.width(), size.height(), figure.rows(), figure.subplot_params());
  measure(figure, frames_, fonts);
  Surroundings now = surroundings(figure, size, font);
  inside_frames_only_ = last_surroundings_ && *last_surroundings_ == now;
  last_surroundings_ = std::move(now);
  painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
  double decoration_left = 0.0;
  for (const Decoration& d : decorations_) decoration_left = std::max(decoration_left, d.left);
  for (int row = 0; row < figure.rows(); ++row) {
    const Axes& axes = figure.axes(row);
    if (!axes.get_visible()) continue;
    const auto i = static_cast<std::size_t>(row);
    AxesPlacement placement;
    placement.frame = frames_[i];
    placement.ticks = ticks_[i];
    placement.x_tick_labels = labels_when_painting(figure, row);
    placement.label_left = frames_[i].x - decoration_left;
    placement.figure_width = size.width();
    placement.pad = figure.layout_pad() * fonts.font_size();
    placement.dpi = figure.options().dpi;
    paint_axes(painter, axes, placement, fonts, sizes_, scratch_);
  }
}

QImage FigureRenderer::render_image(const Figure& figure, QSize size, const QFont& font) {
  QImage image(size, QImage::Format_RGB32);
  QPainter painter(&image);
  render(figure, painter, size, font);
  return image;
}

}  // namespace brenvix::plot
