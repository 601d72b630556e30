#pragma once
// Pixel helpers for the plotting tests, and the switch that saves their drawings as PNG files
// (set BRENVIX_PLOT_SHOTS to a folder) for a look by eye.
#include <QDir>
#include <QImage>
#include <QString>
#include <cstdlib>
#include <functional>

namespace brenvix::plot::test {

inline bool near_colour(QRgb pixel, QRgb colour, int tolerance = 8) {
  return std::abs(qRed(pixel) - qRed(colour)) <= tolerance &&
         std::abs(qGreen(pixel) - qGreen(colour)) <= tolerance &&
         std::abs(qBlue(pixel) - qBlue(colour)) <= tolerance;
}

inline bool is_white(QRgb pixel) {
  return near_colour(pixel, qRgb(255, 255, 255), 0);
}

// Pixels of column x, rows y0..y1 inclusive, for which `test` holds.
inline int count_in_column(const QImage& image, int x, int y0, int y1,
                           const std::function<bool(QRgb)>& test) {
  int count = 0;
  for (int y = y0; y <= y1; ++y) count += test(image.pixel(x, y)) ? 1 : 0;
  return count;
}

// Whether every pixel of the rectangle (clipped to the image) is white.
inline bool all_white(const QImage& image, QRect area) {
  area = area.intersected(image.rect());
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      if (!is_white(image.pixel(x, y))) return false;
    }
  }
  return true;
}

inline void save_shot(const QImage& image, const QString& name) {
  const QString folder = qEnvironmentVariable("BRENVIX_PLOT_SHOTS");
  if (folder.isEmpty()) return;
  QDir().mkpath(folder);
  image.save(folder + "/" + name + ".png");
}

}  // namespace brenvix::plot::test
