#pragma once
// Draws the path of one line with a painter. Where the path is dense (short pieces, several to a
// device pixel column, moving far up and down) and the painter paints into an image, it fills each
// column's vertical spans straight into the image's pixels, with the ink the thin polylines give
// there; the rest is drawn as polylines.
#include <QColor>
#include <QLineF>
#include <QPainter>
#include <QPolygonF>
#include <vector>

#include "ui/plot/column_spans.h"
#include "ui/plot/line_path.h"
#include "ui/plot/pixel_lines.h"

namespace brenvix::plot {

// Which dense stretches of lines are filled column by column: those where it is cheaper than
// polylines (the default), all of them, or none (all drawn as polylines). All look the same.
enum class DenseLines { kWhereCheaper, kAlways, kNever };

// Buffers reused from one painting to the next, so that painting a line allocates nothing once
// they have grown. Not shared between threads.
struct PaintScratch {
  LinePath path;
  LinePath sparse;
  QPolygonF polygon;
  ColumnSpans spans;
  std::vector<QLineF> marks;  // grid lines or tick marks of one axes
  DenseLines dense_lines = DenseLines::kWhereCheaper;
};

// How a line is inked: its colour (with the alpha of a line thinner than a pixel), its width in
// device pixels and whether it is antialiased.
struct LineInk {
  QColor colour;
  double width = 1.0;
  bool antialiased = true;
  // False keeps the whole path as polylines (a path moved onto whole pixels).
  bool fill_dense = true;
};

// Draws `scratch.path` (in the painter's user space) with `ink`, inside `clip` (user space), which
// the painter also clips to.
void draw_line_path(QPainter& painter, PaintScratch& scratch, const LineInk& ink, const QRectF& clip);

}  // namespace brenvix::plot
