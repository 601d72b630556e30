#pragma once
// Paints one axes into its frame: grid, lines, frame, ticks, tick labels, axis labels and title.
#include <QPainter>

#include "ui/plot/axes_decoration.h"
#include "ui/plot/line_painter.h"

namespace brenvix::plot {

// Where and how one axes is painted, as the figure's layout decided.
struct AxesPlacement {
  PixelRect frame;
  AxesTicks ticks;
  bool x_tick_labels = true;
  double label_left = 0.0;  // left edge of the y label's column, shared by all rows
  double figure_width = 0.0;
  double pad = 0.0;  // the layout pad in pixels
  double dpi = 100.0;
};

void paint_axes(QPainter& painter, const Axes& axes, const AxesPlacement& placement, const PlotFonts& fonts,
                const DecorationSizes& sizes, PaintScratch& scratch);

}  // namespace brenvix::plot
