#pragma once
// The widget that shows a figure. It owns the figure; changes to the figure show after draw()
// (at once) or draw_idle() (once, when the event loop is next idle). Its accessible name and
// description follow the figure after every drawing. GUI thread only.
#include <QImage>
#include <QRegion>
#include <QWidget>

#include "ui/plot/figure.h"
#include "ui/plot/figure_renderer.h"

namespace brenvix::plot {

class FigureCanvas : public QWidget {
  Q_OBJECT
 public:
  explicit FigureCanvas(const FigureOptions& options = {}, QWidget* parent = nullptr);

  Figure& figure() { return figure_; }
  const Figure& figure() const { return figure_; }

  // Fits the figure's subplot box to its texts with `pad` font sizes around them, once: at every
  // drawing until the first one in which some axes holds a line, and from then on the box keeps
  // its fractions of the figure, so that changing tick labels never move the axes.
  void tight_layout(double pad = kDefaultLayoutPad);

  // Asks for one drawing when the event loop is next idle; any number of requests before then
  // give that one drawing.
  void draw_idle();
  // Draws the figure now (into the canvas's image, shown at the next paint) and updates the
  // accessible name and description.
  void draw();

  // The last drawing, at the widget's size times its device pixel ratio.
  const QImage& image() const { return image_; }
  // The frame of `row` in the last drawing, in widget pixels; empty before the first drawing.
  QRectF axes_rect(int row) const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 signals:
  // After each drawing of the figure (draw, a coalesced draw_idle, or a new size).
  void drawn();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QSize drawing_size() const;
  // Fits the subplot box to the texts while a tight layout waits for the first lines.
  void settle_layout(QSize size);
  // Draws into image_ and updates the accessible texts, without asking for a paint.
  void render_image();
  // The frames of the last drawing with a margin of two pixels, in whole widget pixels.
  QRegion frames_region() const;

  Figure figure_;
  FigureRenderer renderer_;
  QImage image_;
  bool idle_pending_ = false;
  bool image_kept_ = false;  // the last drawing went into the image of the one before, same ratio
  bool layout_pending_ = false;
};

}  // namespace brenvix::plot
