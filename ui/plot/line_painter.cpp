#include "ui/plot/line_painter.h"

#include <QImage>
#include <QPaintEngine>
#include <algorithm>
#include <array>
#include <cmath>

namespace brenvix::plot {
namespace {

// Above this width in pixels a line is drawn as several offset one-pixel lines.
constexpr double kThinLine = 1.5;

// A wide line is drawn as `passes` one-pixel lines shifted by whole device pixels across and
// along, from `first` on, which costs a few thin polylines instead of a stroked outline.
struct Passes {
  int count = 1;
  int first = 0;
};

Passes passes_of(double width) {
  const int count = width > kThinLine ? static_cast<int>(std::lround(width)) : 1;
  return {count, -(count - 1) / 2};
}

QPen thin_pen(QColor colour) {
  QPen pen(colour);
  pen.setCosmetic(true);
  pen.setWidth(1);
  return pen;
}

void draw_runs(QPainter& painter, const QPolygonF& polygon, const std::vector<std::size_t>& run_ends,
               QPointF shift) {
  painter.translate(shift);
  std::size_t start = 0;
  for (std::size_t end : run_ends) {
    painter.drawPolyline(polygon.constData() + start, static_cast<int>(end - start));
    start = end;
  }
  painter.translate(-shift);
}

void draw_polylines(QPainter& painter, QPolygonF& polygon, const LinePath& path, Passes passes,
                    double device_ratio) {
  if (path.points.empty()) return;
  polygon.resize(static_cast<qsizetype>(path.points.size()));
  QPointF* out = polygon.data();
  for (const PixelPoint& p : path.points) *out++ = QPointF(p.x, p.y);
  const auto step = [device_ratio](int k) { return static_cast<double>(k) / device_ratio; };
  for (int k = passes.first; k < passes.first + passes.count; ++k) {
    draw_runs(painter, polygon, path.run_ends, QPointF(step(k), 0));
  }
  for (int k = passes.first; k < passes.first + passes.count; ++k) {
    if (k != 0) draw_runs(painter, polygon, path.run_ends, QPointF(0, step(k)));
  }
}

// Mixes `colour` into the pixel at `alpha` (0..256), two 8-bit channels at a time.
inline void blend(QRgb& pixel, QRgb colour, unsigned alpha) {
  const unsigned keep = 256 - alpha;
  const unsigned rb = (((pixel & 0xff00ffU) * keep + (colour & 0xff00ffU) * alpha) >> 8) & 0xff00ffU;
  const unsigned ag = (((pixel >> 8) & 0xff00ffU) * keep + ((colour >> 8) & 0xff00ffU) * alpha) & 0xff00ff00U;
  pixel = rb | ag;
}

// `value` (0 or more) rounded to the nearest whole number, halves up, as std::lround rounds it.
inline unsigned round_weight(double value) {
  const auto whole = static_cast<unsigned>(value);
  return value - whole >= 0.5 ? whole + 1 : whole;
}

// Lines up to this many device pixels wide (3 pixels at a device pixel ratio of 2) are filled;
// wider ones are only stroked.
constexpr int kMostFilledPasses = 6;

// Fills the columns of `spans` that hold pieces into `image`, inside `clip` (device pixels), with
// the passes of a line `passes.count` pixels wide.
class SpanFiller {
 public:
  SpanFiller(QImage& image, const QRect& clip, const LineInk& ink, Passes passes)
      : bits_(image.bits()),
        stride_(image.bytesPerLine()),
        clip_(clip),
        passes_(passes),
        antialiased_(ink.antialiased) {
    const QColor c = ink.colour.toRgb();
    colour_ = qRgb(c.red(), c.green(), c.blue());  // opaque; the ink's alpha goes into the mixing
    alpha_ = c.alphaF();
  }

  void fill(const ColumnSpans& spans) const {
    const int lo = std::max(spans.touched_lo() + passes_.first, clip_.left());
    const int hi = std::min(spans.touched_hi() + passes_.first + passes_.count - 1, clip_.right());
    for (int column = lo; column <= hi; ++column) fill_column(spans, column);
  }

 private:
  static constexpr int kMostPieces = ColumnSpans::kPiecesPerColumn * (2 * kMostFilledPasses - 1);

  // The pieces that ink `column`: its own, those the wider passes shift into it from the columns
  // beside it, and its own shifted up and down. Returns how many it wrote to `out`.
  int gather(const ColumnSpans& spans, int column, SpanPiece* out) const {
    int n = 0;
    const auto take = [&](std::span<const SpanPiece> pieces, float shift) {
      for (const SpanPiece& p : pieces) {
        if (n < kMostPieces) out[n++] = {p.top + shift, p.bottom + shift, p.weight};
      }
    };
    const int end = passes_.first + passes_.count;
    for (int k = passes_.first; k < end; ++k) {
      const int from = column - k;
      if (from >= spans.touched_lo() && from <= spans.touched_hi()) take(spans.at(from), 0.0F);
    }
    if (column >= spans.touched_lo() && column <= spans.touched_hi()) {
      for (int k = passes_.first; k < end; ++k) {
        if (k != 0) take(spans.at(column), static_cast<float>(k));
      }
    }
    return n;
  }

  void fill_column(const ColumnSpans& spans, int column) const {
    const int n = gather(spans, column, pieces_.data());
    if (n == 0) return;
    column_ink(std::span<const SpanPiece>(pieces_.data(), static_cast<std::size_t>(n)), alpha_, antialiased_,
               ink_);
    uchar* const top = bits_ + static_cast<qsizetype>(column) * 4;
    for (const InkRun& run : ink_.runs) {
      const unsigned alpha = round_weight(std::clamp(run.ink, 0.0, 1.0) * 256.0);
      const int from = std::max(run.from, clip_.top());
      const int to = std::min(run.to, clip_.bottom());
      if (alpha == 0 || from > to) continue;
      uchar* pixel = top + static_cast<qsizetype>(from) * stride_;
      for (int row = from; row <= to; ++row, pixel += stride_)
        blend(*reinterpret_cast<QRgb*>(pixel), colour_, alpha);
    }
  }

  uchar* bits_;
  qsizetype stride_;
  mutable std::array<SpanPiece, kMostPieces> pieces_;
  mutable ColumnInkScratch ink_;
  QRect clip_;
  Passes passes_;
  bool antialiased_;
  QRgb colour_ = 0;
  double alpha_ = 1.0;
};

// The clip in whole device pixels, as the painter rounds a clip rectangle.
QRect device_clip(const QPainter& painter, const QRectF& clip, const QImage& image) {
  const QRectF r = painter.deviceTransform().mapRect(clip);
  const int left = static_cast<int>(std::lround(r.left()));
  const int top = static_cast<int>(std::lround(r.top()));
  const int right = static_cast<int>(std::lround(r.right()));
  const int bottom = static_cast<int>(std::lround(r.bottom()));
  return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)).intersected(image.rect());
}

// Walks the runs of a path in device pixels, hands dense stretches to the span filler and keeps
// the rest, in user space, in `scratch.sparse` for the polylines.
class DenseSplitter {
 public:
  DenseSplitter(const QTransform& device, PaintScratch& scratch, const SpanFiller& filler, bool antialiased)
      : device_(device), scratch_(scratch), filler_(filler), antialiased_(antialiased) {}

  void split() {
    const LinePath& path = scratch_.path;
    scratch_.sparse.clear();
    std::size_t start = 0;
    for (std::size_t end : path.run_ends) {
      split_run(start, end);
      start = end;
    }
  }

 private:
  PixelPoint device(std::size_t i) const {
    const PixelPoint& p = scratch_.path.points[i];
    return {p.x * device_.m11() + device_.dx(), p.y * device_.m22() + device_.dy()};
  }

  // The step along x from point i - 1 to point i when it is short enough to fill; 0 when it is
  // not (NaN never meets the bound).
  double short_step(std::size_t i) const {
    const double dx = device(i).x - device(i - 1).x;
    return std::abs(dx) <= kDenseStep ? (dx == 0.0 ? 1e-300 : dx) : 0.0;
  }

  void split_run(std::size_t start, std::size_t end) {
    std::size_t pending = start;  // first point of the polyline not yet handed on
    std::size_t k = start + 1;
    while (k < end) {
      const double step = short_step(k);
      if (step == 0.0) {
        ++k;
        continue;
      }
      // Short steps in one direction along x from point k - 1 on.
      std::size_t j = k;
      while (j + 1 < end) {
        const double next = short_step(j + 1);
        if (next == 0.0 || (next > 0.0) != (step > 0.0)) break;
        ++j;
      }
      if (j - k + 1 >= kDenseRunLength && worth_filling(k - 1, j)) {
        keep_sparse(pending, k - 1);
        fill_dense(k - 1, j);
        pending = j;
      }
      k = j + 1;
    }
    keep_sparse(pending, end - 1);
  }

  // Whether the points [from, to] travel far enough up and down per column that filling their
  // columns is cheaper than stroking them.
  bool worth_filling(std::size_t from, std::size_t to) const {
    double travel = 0.0;
    for (std::size_t i = from + 1; i <= to; ++i) travel += std::abs(device(i).y - device(i - 1).y);
    const double columns = std::abs(device(to).x - device(from).x) + 1.0;
    return scratch_.dense_lines == DenseLines::kAlways || travel >= kDenseTravel * columns;
  }

  void keep_sparse(std::size_t from, std::size_t to) {
    if (to <= from) return;
    LinePath& sparse = scratch_.sparse;
    const auto& points = scratch_.path.points;
    sparse.points.insert(sparse.points.end(), points.begin() + static_cast<std::ptrdiff_t>(from),
                         points.begin() + static_cast<std::ptrdiff_t>(to + 1));
    sparse.run_ends.push_back(sparse.points.size());
  }

  void fill_dense(std::size_t from, std::size_t to) {
    ColumnSpans& spans = scratch_.spans;
    for (std::size_t i = from + 1; i <= to; ++i) spans.add_segment(device(i - 1), device(i), antialiased_);
    filler_.fill(spans);
    spans.clear_touched();
  }

  QTransform device_;
  PaintScratch& scratch_;
  const SpanFiller& filler_;
  bool antialiased_;
};

}  // namespace

void draw_line_path(QPainter& painter, PaintScratch& scratch, const LineInk& ink, const QRectF& clip) {
  const double device_ratio = painter.device()->devicePixelRatioF();
  const Passes passes = passes_of(ink.width);
  painter.setPen(thin_pen(ink.colour));
  painter.setRenderHint(QPainter::Antialiasing, ink.antialiased);
  const bool fill =
      scratch.dense_lines != DenseLines::kNever && ink.fill_dense && passes.count <= kMostFilledPasses;
  QImage* image = fill ? writable_image(painter) : nullptr;
  if (image == nullptr) {
    draw_polylines(painter, scratch.polygon, scratch.path, passes, device_ratio);
    return;
  }
  const QRect device = device_clip(painter, clip, *image);
  if (device.isEmpty()) return;
  const SpanFiller filler(*image, device, ink, passes);
  // Room for the columns the wider passes shift into the clip.
  scratch.spans.reset(device.left() - passes.count, device.width() + 2 * passes.count);
  DenseSplitter(painter.deviceTransform(), scratch, filler, ink.antialiased).split();
  draw_polylines(painter, scratch.polygon, scratch.sparse, passes, device_ratio);
}

}  // namespace brenvix::plot
