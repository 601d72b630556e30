/*
 * Builds a scrolling figure with one axes per row and repaints it from a finished decomposition.
 * make_stacked_figure hands out plain pointers to the parts; show_decomposition later needs only
 * the canvas, from which it collects the axes again before filling and drawing them. Nothing is
 * remembered here between calls, and failures while filling come back as text.
 */
#include "window/stacked_figure.h"

#include <QLayout>
#include <QScrollArea>
#include <exception>
#include <optional>
#include <string>

#include "ui/plot/figure_canvas.h"
#include "ui/plot/plot_colour.h"
#include "ui/widget_layout.h"

namespace brenvix {
namespace {

constexpr double kRowLineWidth = 0.5;  // points
constexpr double kGridAlpha = 0.3;
constexpr double kLayoutPad = 2.0;

// With no default label, a compiler that checks enum switches can point out a kind added later;
// until handled, it would be blue.
plot::Colour row_colour(RowKind kind) {
  switch (kind) {
    case RowKind::kSignal:
      return plot::colours::kBlack;
    case RowKind::kDetail:
    case RowKind::kResidue:
      return plot::colours::kRed;
    case RowKind::kApproximation:
    case RowKind::kMode:
      break;
  }
  return plot::colours::kBlue;
}

// Steps that clear, hide and fill the axes; may throw (the caller reports it).
void draw_rows(const std::vector<plot::Axes*>& axes, const DecompositionDrawing& drawing,
               const std::string& title) {
  // Hiding every axes first removes rows left from a longer drawing: with 8 axes and 5 rows, the
  // last three stay hidden.
  for (plot::Axes* ax : axes) {
    ax->clear();
    ax->set_visible(false);
  }
  // Rows beyond the number of axes are dropped silently: 8 rows on 6 axes show the first six.
  for (std::size_t k = 0; k < drawing.rows.size() && k < axes.size(); ++k) {
    const DecompositionRow& row = drawing.rows[k];
    plot::Axes& ax = *axes[k];
    ax.set_visible(true);
    ax.plot(row.x, row.y, {.color = row_colour(row.kind), .linewidth = kRowLineWidth});
    ax.set_ylabel(row.label);
    if (k == 0) ax.set_title(title);
    ax.grid(true, plot::GridWhich::kMajor, kGridAlpha);
    ax.set_xlim(0.0, drawing.x_last);
  }
  // back() needs a figure made with at least one row.
  axes.back()->set_xlabel("Sample");
}

}  // namespace

StackedFigure make_stacked_figure(QVBoxLayout* page_layout, int rows, int height) {
  const ScrollArea area = make_scroll_area(page_layout);
  const plot::FigureOptions options{.rows = rows,
                                    .sharex = true,
                                    .width = 800,
                                    .height = height,
                                    .sizing = plot::FigureSizing::kFollowWidth,
                                    .dpi = 100.0};
  auto* canvas = new plot::FigureCanvas(options, area.inner_frame);
  canvas->tight_layout(kLayoutPad);
  area.inner_frame->layout()->addWidget(canvas);
  return {.outer_frame = area.outer_frame,
          .scroll_canvas = area.scroll_canvas,
          .inner_frame = area.inner_frame,
          .canvas = canvas,
          .figure = &canvas->figure(),
          .axes = all_axes(*canvas)};
}

std::vector<plot::Axes*> all_axes(plot::FigureCanvas& canvas) {
  std::vector<plot::Axes*> axes;
  axes.reserve(static_cast<std::size_t>(canvas.figure().rows()));
  for (int row = 0; row < canvas.figure().rows(); ++row) axes.push_back(&canvas.figure().axes(row));
  return axes;
}

std::optional<std::string> show_decomposition(plot::FigureCanvas& canvas, const DecompositionRedraw& redraw,
                                              const std::string& title, std::string_view error_prefix) {
  // An error wins over a drawing; nullopt covers both "drawn" and "nothing to draw".
  if (!redraw.error.empty()) return std::string(error_prefix) + redraw.error;
  if (!redraw.drawing) return std::nullopt;
  try {
    // A throw here can leave the axes partly filled; the next redraw clears them all before it
    // starts.
    draw_rows(all_axes(canvas), *redraw.drawing, title);
  } catch (const std::exception& e) {
    return std::string(error_prefix) + e.what();
  }
  try {
    canvas.draw();
  } catch (...) {  // a failed drawing leaves the previous image; nothing to report
  }
  return std::nullopt;
}

}  // namespace brenvix
