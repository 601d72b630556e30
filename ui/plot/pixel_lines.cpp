#include "ui/plot/pixel_lines.h"

#include <QPaintEngine>
#include <algorithm>

namespace brenvix::plot {
namespace {

// Whether the painter's pen strokes a line one opaque device pixel wide, to its last pixel (the
// square cap of a default pen), without antialiasing, clipping or blending, so that a stroked
// pixel simply takes the pen's colour.
bool plain_thin_pen(const QPainter& painter) {
  const QPen& pen = painter.pen();
  if (pen.style() != Qt::SolidLine || pen.brush().style() != Qt::SolidPattern) return false;
  if (!pen.isCosmetic() || pen.widthF() > 1.0 || pen.capStyle() != Qt::SquareCap) return false;
  if (pen.color().alpha() != 255) return false;
  if (painter.testRenderHint(QPainter::Antialiasing) || painter.hasClipping()) return false;
  return painter.compositionMode() == QPainter::CompositionMode_SourceOver;
}

// A coordinate in the 26.6 fixed point of the raster engine's stroker, cut towards zero as it cuts
// it; exact for the non-negative coordinates handed here.
int fixed_26_6(double value) {
  return static_cast<int>(value * 64.0);
}

// Writes the pixels of one line from `a` to `b` (device pixels) when it is level or upright, lies
// inside `image` and has some length; returns false, writing nothing, when not. The stroker works
// in 26.6 fixed point: a line whose ends meet there draws nothing, and one that runs along a row or
// a column covers the pixels from the one holding its first end to the one holding its last, both
// included (the square cap ends a thin line on its last pixel).
bool write_line(QImage& image, QPointF a, QPointF b, QRgb colour) {
  const double w = image.width();
  const double h = image.height();
  const auto inside = [w, h](QPointF p) { return p.x() >= 0.0 && p.y() >= 0.0 && p.x() < w && p.y() < h; };
  // The painter draws a line of no length as a point, at the nearest pixel.
  if (!inside(a) || !inside(b) || a == b) return false;
  const int ax = fixed_26_6(a.x());
  const int ay = fixed_26_6(a.y());
  const int bx = fixed_26_6(b.x());
  const int by = fixed_26_6(b.y());
  if (ax == bx && ay == by) return true;
  if (ax != bx && ay != by) return false;
  uchar* const bits = image.bits();
  const qsizetype stride = image.bytesPerLine();
  const auto pixel_row = [bits, stride](int row) {
    return reinterpret_cast<QRgb*>(bits + static_cast<qsizetype>(row) * stride);
  };
  if (ax == bx) {
    const int column = ax >> 6;
    const int last = std::max(ay, by) >> 6;
    for (int row = std::min(ay, by) >> 6; row <= last; ++row) pixel_row(row)[column] = colour;
  } else {
    QRgb* const pixels = pixel_row(ay >> 6);
    std::fill(pixels + (std::min(ax, bx) >> 6), pixels + (std::max(ax, bx) >> 6) + 1, colour);
  }
  return true;
}

}  // namespace

QImage* writable_image(QPainter& painter) {
  QPaintDevice* device = painter.device();
  if (device == nullptr || device->devType() != QInternal::Image) return nullptr;
  if (painter.paintEngine() == nullptr || painter.paintEngine()->type() != QPaintEngine::Raster)
    return nullptr;
  if (painter.deviceTransform().type() > QTransform::TxScale) return nullptr;
  auto* image = static_cast<QImage*>(device);
  const QImage::Format format = image->format();
  if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32_Premultiplied) return nullptr;
  return image;
}

void draw_thin_lines(QPainter& painter, std::span<const QLineF> lines) {
  QImage* image = plain_thin_pen(painter) ? writable_image(painter) : nullptr;
  const QTransform device = painter.deviceTransform();
  const QRgb colour = painter.pen().color().rgba();
  // Lines of one opaque colour give the same pixels in any order. The painter draws the others one
  // by one: a batch of lines is not always stroked as the lines on their own are.
  for (const QLineF& line : lines) {
    if (image == nullptr || !write_line(*image, device.map(line.p1()), device.map(line.p2()), colour))
      painter.drawLine(line);
  }
}

}  // namespace brenvix::plot
