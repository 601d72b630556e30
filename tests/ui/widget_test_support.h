#pragma once
// Small helpers for the widget tests: rendering and colour comparison.
#include <QColor>
#include <QImage>
#include <QWidget>
#include <string>

namespace brenvix::test {

// The widget as it is drawn now over a white page, one device pixel per logical pixel; a widget
// that is not shown is first given its preferred size.
inline QImage render(QWidget& widget) {
  widget.ensurePolished();
  if (!widget.isVisible()) widget.resize(widget.sizeHint());
  QImage image(widget.size(), QImage::Format_RGB32);
  image.fill(Qt::white);
  widget.render(&image);
  return image;
}

inline bool same_colour(const QColor& a, const QColor& b, int tolerance = 8) {
  return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
         std::abs(a.blue() - b.blue()) <= tolerance;
}

inline std::string describe(const QColor& colour) {
  return colour.name().toStdString();
}

}  // namespace brenvix::test
