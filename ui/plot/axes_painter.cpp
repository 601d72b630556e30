#include "ui/plot/axes_painter.h"

#include <algorithm>
#include <cmath>

namespace brenvix::plot {
namespace {

const QColor kTextColour(0, 0, 0);
const QColor kFrameColour(0, 0, 0);
const QColor kGridColour(0xb0, 0xb0, 0xb0);

// Lines stay inside the frame; the clip is one pixel larger so a line on the frame shows.
QRectF line_clip(const PixelRect& f) {
  return {f.x, f.y, f.width + 1.0, f.height + 1.0};
}

QColor qt_colour(Colour colour) {
  return QColor(colour.red, colour.green, colour.blue);
}

QPen thin_pen(QColor colour) {
  QPen pen(colour);
  pen.setCosmetic(true);
  pen.setWidth(1);
  return pen;
}

// A path made only of horizontal and vertical pieces is moved onto whole device pixels and drawn
// without antialiasing, so that a thin level line covers one row of pixels at full colour instead
// of two rows at half colour. Returns whether it did so.
bool snap_to_pixels(LinePath& path, double device_ratio) {
  const auto& points = path.points;
  for (std::size_t i = 1; i < points.size(); ++i) {
    if (points[i].x != points[i - 1].x && points[i].y != points[i - 1].y) return false;
  }
  const auto snap = [device_ratio](double value) { return std::round(value * device_ratio) / device_ratio; };
  for (PixelPoint& p : path.points) p = {snap(p.x), snap(p.y)};
  return true;
}

void paint_line(QPainter& painter, const Line& line, const AxisMap& x_map, const AxisMap& y_map,
                const PixelRect& frame, double dpi, PaintScratch& scratch) {
  const LineStyle& style = line.style();
  const double device_ratio = painter.device()->devicePixelRatioF();
  LineInk ink{qt_colour(style.color), style.linewidth * dpi / 72.0 * device_ratio, style.antialiased};
  // A line thinner than a pixel is drawn one pixel wide with as much less ink.
  if (style.antialiased && ink.width < 1.0)
    ink.colour.setAlphaF(static_cast<float>(std::max(ink.width, 0.1)));
  if (line.kind() == LineKind::kHorizontal) {
    const double left = y_map.to_pixel(line.ydata().front());
    const double right = y_map.to_pixel(line.ydata().back());
    if (std::isnan(left) || std::isnan(right)) return;
    scratch.path.clear();
    scratch.path.points = {{frame.x, std::clamp(left, -1e6, 1e6)},
                           {frame.right(), std::clamp(right, -1e6, 1e6)}};
    scratch.path.run_ends = {2};
  } else {
    build_line_path(line.xdata(), line.ydata(), x_map, y_map, scratch.path);
  }
  if (snap_to_pixels(scratch.path, device_ratio)) ink.antialiased = ink.fill_dense = false;
  draw_line_path(painter, scratch, ink, line_clip(frame));
}

void paint_grid(QPainter& painter, const Axes& axes, const AxesPlacement& placement, const AxisMap& x_map,
                const AxisMap& y_map, std::vector<QLineF>& lines) {
  const GridStyle& grid = axes.grid_style();
  if (!grid.major && !grid.minor) return;
  // The grid is the first thing on the white axes, so its opacity is mixed in beforehand: an
  // opaque pen gives the same pixels, and Qt draws translucent aliased lines many times slower.
  const auto over_white = [alpha = grid.alpha](int channel) {
    return static_cast<int>(std::lround(255.0 - alpha * (255.0 - channel)));
  };
  painter.setPen(thin_pen(QColor(over_white(kGridColour.red()), over_white(kGridColour.green()),
                                 over_white(kGridColour.blue()))));
  const PixelRect& f = placement.frame;
  const auto add_at = [&](const std::vector<double>& xs, const std::vector<double>& ys) {
    for (double value : xs) {
      const double x = std::round(x_map.to_pixel(value));
      if (x >= f.x && x <= f.right()) lines.emplace_back(QPointF(x, f.y), QPointF(x, f.bottom()));
    }
    for (double value : ys) {
      const double y = std::round(y_map.to_pixel(value));
      if (y >= f.y && y <= f.bottom()) lines.emplace_back(QPointF(f.x, y), QPointF(f.right(), y));
    }
  };
  lines.clear();
  if (grid.minor) add_at(placement.ticks.x.minor, placement.ticks.y.minor);
  if (grid.major) add_at(placement.ticks.x.major, placement.ticks.y.major);
  draw_thin_lines(painter, lines);
}

// Draws a tick label with its left end at x and its baseline at y.
void draw_label(QPainter& painter, const TickLabel& label, double x, double baseline,
                const PlotFonts& fonts) {
  const QString text = qt_text(label.text);
  painter.setFont(fonts.text());
  painter.drawText(QPointF(x, baseline), text);
  if (label.superscript.empty()) return;
  painter.setFont(fonts.superscript());
  painter.drawText(
      QPointF(x + fonts.text_metrics().horizontalAdvance(text), baseline - fonts.superscript_raise()),
      qt_text(label.superscript));
}

// The multiplier and offset that the tick labels leave out: above the top end of the y axis, left
// aligned with it, and below the x tick labels at the right end of the x axis.
void paint_offset_texts(QPainter& painter, const AxesPlacement& placement, const PlotFonts& fonts,
                        const DecorationSizes& sizes) {
  const PixelRect& f = placement.frame;
  const QFontMetricsF& metrics = fonts.text_metrics();
  const double gap = sizes.offset_pad;
  painter.setFont(fonts.text());
  if (const std::string& text = placement.ticks.y.offset_text; !text.empty()) {
    painter.drawText(QPointF(f.x, f.y - gap - metrics.descent()), qt_text(text));
  }
  const Ticks& x = placement.ticks.x;
  if (placement.x_tick_labels && !x.offset_text.empty()) {
    const QString text = qt_text(x.offset_text);
    const double top = f.bottom() + sizes.major_tick + sizes.tick_pad + fonts.tick_label_height(false) + gap;
    painter.drawText(QPointF(f.right() - metrics.horizontalAdvance(text), top + metrics.ascent()), text);
  }
}

void paint_ticks(QPainter& painter, const AxesPlacement& placement, const AxisMap& x_map,
                 const AxisMap& y_map, const PlotFonts& fonts, const DecorationSizes& sizes,
                 std::vector<QLineF>& lines) {
  const PixelRect& f = placement.frame;
  painter.setPen(thin_pen(kFrameColour));
  const auto x_marks = [&](const std::vector<double>& values, double length) {
    for (double value : values) {
      const double x = std::round(x_map.to_pixel(value));
      if (x >= f.x && x <= f.right())
        lines.emplace_back(QPointF(x, f.bottom()), QPointF(x, f.bottom() + length));
    }
  };
  const auto y_marks = [&](const std::vector<double>& values, double length) {
    for (double value : values) {
      const double y = std::round(y_map.to_pixel(value));
      if (y >= f.y && y <= f.bottom()) lines.emplace_back(QPointF(f.x - length, y), QPointF(f.x, y));
    }
  };
  lines.clear();
  x_marks(placement.ticks.x.minor, sizes.minor_tick);
  x_marks(placement.ticks.x.major, sizes.major_tick);
  y_marks(placement.ticks.y.minor, sizes.minor_tick);
  y_marks(placement.ticks.y.major, sizes.major_tick);
  draw_thin_lines(painter, lines);

  painter.setPen(kTextColour);
  const QFontMetricsF& metrics = fonts.text_metrics();
  if (placement.x_tick_labels) {
    const Ticks& ticks = placement.ticks.x;
    const bool raised = std::any_of(ticks.labels.begin(), ticks.labels.end(),
                                    [](const TickLabel& l) { return !l.superscript.empty(); });
    const double baseline = f.bottom() + sizes.major_tick + sizes.tick_pad + metrics.ascent() +
                            (raised ? fonts.superscript_extra() : 0.0);
    for (std::size_t i = 0; i < ticks.major.size(); ++i) {
      const double x = x_map.to_pixel(ticks.major[i]);
      draw_label(painter, ticks.labels[i], x - fonts.width(ticks.labels[i]) / 2.0, baseline, fonts);
    }
  }
  const Ticks& ticks = placement.ticks.y;
  const double right = f.x - sizes.major_tick - sizes.tick_pad;
  for (std::size_t i = 0; i < ticks.major.size(); ++i) {
    const double y = y_map.to_pixel(ticks.major[i]);
    draw_label(painter, ticks.labels[i], right - fonts.width(ticks.labels[i]), y + metrics.capHeight() / 2.0,
               fonts);
  }
  paint_offset_texts(painter, placement, fonts, sizes);
}

// The left end of a text `width` wide centred on the frame, moved inside the figure's pad where
// the frame is narrower than the text.
double centred_left(const AxesPlacement& placement, double width) {
  const PixelRect& f = placement.frame;
  const double left = f.x + (f.width - width) / 2.0;
  const double most = placement.figure_width - placement.pad - width;
  return std::max(std::min(left, most), placement.pad);
}

void paint_texts(QPainter& painter, const Axes& axes, const AxesPlacement& placement, const PlotFonts& fonts,
                 const DecorationSizes& sizes) {
  const PixelRect& f = placement.frame;
  const QFontMetricsF& metrics = fonts.text_metrics();
  painter.setPen(kTextColour);
  if (!axes.get_title().empty()) {
    const QString title = qt_text(axes.get_title());
    painter.setFont(fonts.title());
    const double width = fonts.title_metrics().horizontalAdvance(title);
    const double left = centred_left(placement, width);
    double baseline = f.y - sizes.title_pad - fonts.title_metrics().descent();
    // A title that would run into the y axis' offset text goes above it.
    if (const std::string& offset = placement.ticks.y.offset_text; !offset.empty()) {
      const double offset_right = f.x + metrics.horizontalAdvance(qt_text(offset));
      const double offset_top = f.y - sizes.offset_pad - metrics.ascent() - metrics.descent();
      if (left < offset_right) baseline = std::min(baseline, offset_top - fonts.title_metrics().descent());
    }
    painter.drawText(QPointF(left, baseline), title);
  }
  painter.setFont(fonts.text());
  if (!axes.get_xlabel().empty()) {
    const QString label = qt_text(axes.get_xlabel());
    double top = f.bottom() + sizes.major_tick + sizes.label_pad;
    if (placement.x_tick_labels && !placement.ticks.x.labels.empty()) {
      const bool raised = std::any_of(placement.ticks.x.labels.begin(), placement.ticks.x.labels.end(),
                                      [](const TickLabel& l) { return !l.superscript.empty(); });
      top += sizes.tick_pad + fonts.tick_label_height(raised);
    }
    const double width = metrics.horizontalAdvance(label);
    painter.drawText(QPointF(centred_left(placement, width), top + metrics.ascent()), label);
  }
  if (!axes.get_ylabel().empty()) {
    const QString label = qt_text(axes.get_ylabel());
    const double width = metrics.horizontalAdvance(label);
    painter.save();
    painter.translate(placement.label_left + metrics.ascent(), f.y + f.height / 2.0);
    painter.rotate(-90.0);
    painter.drawText(QPointF(-width / 2.0, 0.0), label);
    painter.restore();
  }
}

}  // namespace

void paint_axes(QPainter& painter, const Axes& axes, const AxesPlacement& placement, const PlotFonts& fonts,
                const DecorationSizes& sizes, PaintScratch& scratch) {
  const PixelRect& f = placement.frame;
  const AxisMap x_map(axes.get_xscale(), axes.get_xlim(), f.x, f.right());
  const AxisMap y_map(axes.get_yscale(), axes.get_ylim(), f.bottom(), f.y);
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  paint_grid(painter, axes, placement, x_map, y_map, scratch.marks);
  painter.setClipRect(line_clip(f));
  for (const auto& line : axes.lines()) paint_line(painter, *line, x_map, y_map, f, placement.dpi, scratch);
  painter.setClipping(false);
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setPen(thin_pen(kFrameColour));
  painter.setBrush(Qt::NoBrush);
  // The frame's four sides as lines: the same pixels as drawRect with this pen.
  scratch.marks.assign({QLineF(f.x, f.y, f.right(), f.y), QLineF(f.right(), f.y, f.right(), f.bottom()),
                        QLineF(f.right(), f.bottom(), f.x, f.bottom()), QLineF(f.x, f.bottom(), f.x, f.y)});
  draw_thin_lines(painter, scratch.marks);
  paint_ticks(painter, placement, x_map, y_map, fonts, sizes, scratch.marks);
  paint_texts(painter, axes, placement, fonts, sizes);
  painter.restore();
}

}  // namespace brenvix::plot
