#pragma once
// Straight pixel access for the painter's image: which image a painter paints into when its pixels
// may be written directly, and thin level and upright lines written into it. The raster engine
// strokes a one-pixel aliased line one pixel at a time, at some 40 ns a pixel; the grid, ticks and
// frames of a tall figure hold tens of thousands of such pixels.
#include <QImage>
#include <QLineF>
#include <QPainter>
#include <span>

namespace brenvix::plot {

// The image `painter` paints into, when its pixels can be written directly: a raster image of
// 32-bit pixels, painted without rotation or shear; nullptr otherwise.
QImage* writable_image(QPainter& painter);

// Draws `lines` (user space) with the painter's pen. When the painter paints without antialiasing
// or clipping into a writable image with an opaque cosmetic pen one pixel wide, the level and
// upright lines that lie inside the image are written into its pixels, the same pixels Qt's stroke
// gives them; all other lines are drawn by the painter, one by one.
void draw_thin_lines(QPainter& painter, std::span<const QLineF> lines);

}  // namespace brenvix::plot
