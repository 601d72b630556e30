/*
 * Keeps a figure's drawing in an image and copies from it whenever the widget is painted. Every
 * drawing goes through render_image, whether asked for by draw, by the coalesced draw_idle, or by
 * a paint that finds the image out of step with the widget's size or pixel ratio. It settles a
 * waiting layout first, then renders, refreshes the accessible texts and emits drawn.
 */
#include "ui/plot/figure_canvas.h"

#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QTimer>
#include <cmath>

#include "ui/plot/figure_description.h"

namespace brenvix::plot {
namespace {

// The least size the canvas asks for when it follows its pane: room for a small plot.
constexpr QSize kSmallest(160, 120);

}  // namespace

FigureCanvas::FigureCanvas(const FigureOptions& options, QWidget* parent)
    : QWidget(parent), figure_(options) {
  // Qt then skips erasing the background, so paintEvent has to cover every exposed pixel itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
  switch (options.sizing) {
    case FigureSizing::kFixed:
      setFixedSize(options.width, options.height);
      break;
    case FigureSizing::kFollowWidth:
      setFixedHeight(options.height);
      setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
      break;
    case FigureSizing::kFollowWidget:
      setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
      break;
  }
  setAccessibleName(QString::fromUtf8(accessible_name(figure_)));
}

// Only marks the fit as waiting, since it needs the drawing's size and font; no drawing is
// requested here. Calling it again starts a new fit.
void FigureCanvas::tight_layout(double pad) {
  figure_.set_layout_pad(pad);
  layout_pending_ = true;
}

void FigureCanvas::settle_layout(QSize size) {
  if (!layout_pending_) return;
  figure_.subplots_adjust(renderer_.tight_params(figure_, size, font()));
  // The fit above has already taken the lines into account when this ends the waiting. While no
  // row has a line, the next drawing fits again.
  for (int row = 0; row < figure_.rows(); ++row) {
    if (!figure_.axes(row).lines().empty()) layout_pending_ = false;
  }
}

void FigureCanvas::draw_idle() {
  if (idle_pending_) return;
  idle_pending_ = true;
  // Passing this as context drops the call if the canvas is destroyed first. A drawing made in the
  // meantime clears the flag, and the timer then does nothing.
  QTimer::singleShot(0, this, [this] {
    if (idle_pending_) draw();
  });
}

void FigureCanvas::draw() {
  render_image();
  // A new line on the same axes changes no pixel around the frames: only the frames are shown
  // again, so that less of the window is copied.
  if (image_kept_ && renderer_.changed_only_inside_frames()) {
    update(frames_region());
  } else {
    update();
  }
}

QRegion FigureCanvas::frames_region() const {
  QRegion region;
  for (const PixelRect& f : renderer_.frames()) {
    // Rounded outwards before the margin is added: a frame starting at x = 10.4 gives 8.
    const QPoint top_left(static_cast<int>(std::floor(f.x)) - 2, static_cast<int>(std::floor(f.y)) - 2);
    const QPoint bottom_right(static_cast<int>(std::ceil(f.right())) + 2,
                              static_cast<int>(std::ceil(f.bottom())) + 2);
    region += QRect(top_left, bottom_right);
  }
  return region;
}

void FigureCanvas::render_image() {
  idle_pending_ = false;
  const QSize size = drawing_size();
  const qreal ratio = devicePixelRatioF();
  const QSize pixels = (QSizeF(size) * ratio).toSize();
  // Has to be worked out before the image is replaced or given its new ratio, or it would always
  // hold. draw relies on it, as a fresh image must be shown whole.
  image_kept_ = image_.size() == pixels && image_.devicePixelRatio() == ratio;
  if (image_.size() != pixels) image_ = QImage(pixels, QImage::Format_RGB32);
  image_.setDevicePixelRatio(ratio);
  // Must come before rendering, so that this drawing already uses the fitted box.
  settle_layout(size);
  {
    // The inner scope ends the painter before drawn is emitted, so listeners can read a finished
    // image.
    QPainter painter(&image_);
    renderer_.render(figure_, painter, size, font());
  }
  const QString name = QString::fromUtf8(accessible_name(figure_));
  const QString description = QString::fromUtf8(accessible_description(figure_));
  if (accessibleName() != name) setAccessibleName(name);
  if (accessibleDescription() != description) setAccessibleDescription(description);
  emit drawn();
}

QRectF FigureCanvas::axes_rect(int row) const {
  const auto& frames = renderer_.frames();
  if (row < 0 || static_cast<std::size_t>(row) >= frames.size()) return {};
  const PixelRect& f = frames[static_cast<std::size_t>(row)];
  return {f.x, f.y, f.width, f.height};
}

QSize FigureCanvas::sizeHint() const {
  return {figure_.options().width, figure_.options().height};
}

QSize FigureCanvas::minimumSizeHint() const {
  const FigureOptions& options = figure_.options();
  switch (options.sizing) {
    case FigureSizing::kFixed:
      return {options.width, options.height};
    case FigureSizing::kFollowWidth:
      return {kSmallest.width(), options.height};
    case FigureSizing::kFollowWidget:
      break;
  }
  return kSmallest;
}

void FigureCanvas::paintEvent(QPaintEvent* event) {
  // A new size needs a new layout: draw again before showing.
  if (image_.isNull() || image_.deviceIndependentSize().toSize() != size() ||
      image_.devicePixelRatio() != devicePixelRatioF()) {
    // Calls render_image rather than draw, which would ask for another paint from within this one.
    render_image();
  }
  QPainter painter(this);
  // The target is in widget pixels and the source in image pixels: at a ratio of 2, an exposed
  // corner at (10, 20) reads from (20, 40).
  painter.drawImage(event->rect(), image_,
                    QRectF(QPointF(event->rect().topLeft()) * image_.devicePixelRatio(),
                           QSizeF(event->rect().size()) * image_.devicePixelRatio()));
}

QSize FigureCanvas::drawing_size() const {
  // Until the widget has been given a size by a layout or by resize(), draw at the size asked for.
  if (!testAttribute(Qt::WA_Resized) && !isVisible()) return sizeHint();
  // At least one pixel each way, since an empty size would give a null image that cannot be
  // painted on.
  return size().expandedTo(QSize(1, 1));
}

}  // namespace brenvix::plot
