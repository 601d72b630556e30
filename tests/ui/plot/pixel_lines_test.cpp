// Thin lines written straight into an image give the pixels of the painter's own stroke: random
// level, upright and slanting lines at several device pixel ratios, each drawn both ways.
#include "ui/plot/pixel_lines.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace brenvix::plot {
namespace {

struct Case {
  std::string name;
  double device_ratio = 1.0;
  bool whole_x = true;        // upright lines on whole pixels of x, as the grid and the ticks put them
  bool reaching_out = false;  // some lines run past the image
};

void PrintTo(const Case& c, std::ostream* out) {
  *out << c.name;
}

// Level, upright, slanting, very short and single-point lines with ends anywhere in a pixel,
// chosen by `seed`.
std::vector<QLineF> random_lines(const Case& c, unsigned seed) {
  std::mt19937 random(seed);
  const double far = c.reaching_out ? 30.0 : 0.0;
  std::uniform_real_distribution<double> at(-far, 99.0 + far);
  std::uniform_real_distribution<double> tiny(0.0, 0.05);
  std::vector<QLineF> lines;
  for (int i = 0; i < 40; ++i) {
    const double across = c.whole_x && i % 2 == 0 ? std::round(at(random)) : at(random);
    const double from = at(random);
    const double to = i % 5 == 0 ? from + tiny(random) : at(random);
    switch (i % 4) {
      case 0:
        lines.emplace_back(across, from, across, to);
        break;
      case 1:
        lines.emplace_back(from, across, to, across);
        break;
      case 2:
        lines.emplace_back(from, to, at(random), at(random));
        break;
      default:
        lines.emplace_back(across, from, across, from);
        break;
    }
  }
  return lines;
}

QImage blank(const Case& c) {
  QImage image((QSizeF(100, 100) * c.device_ratio).toSize(), QImage::Format_RGB32);
  image.setDevicePixelRatio(c.device_ratio);
  image.fill(Qt::white);
  return image;
}

QPen thin_pen(QColor colour) {
  QPen pen(colour);
  pen.setCosmetic(true);
  pen.setWidth(1);
  return pen;
}

class PixelLines : public testing::TestWithParam<Case> {};

TEST_P(PixelLines, GiveThePixelsOfThePaintersStroke) {
  const Case& c = GetParam();
  for (unsigned seed = 1; seed <= 50; ++seed) {
    const std::vector<QLineF> lines = random_lines(c, seed);
    const QColor colour(static_cast<int>(seed * 5 % 256), 60, 200);
    QImage written = blank(c);
    QImage stroked = blank(c);
    {
      QPainter painter(&written);
      painter.setPen(thin_pen(colour));
      draw_thin_lines(painter, lines);
    }
    {
      QPainter painter(&stroked);
      painter.setPen(thin_pen(colour));
      for (const QLineF& line : lines) painter.drawLine(line);
    }
    ASSERT_EQ(written, stroked) << "seed " << seed;
  }
}

INSTANTIATE_TEST_SUITE_P(Ratios, PixelLines,
                         testing::Values(Case{"ratio_1"}, Case{"ratio_1_25", 1.25}, Case{"ratio_1_5", 1.5},
                                         Case{"ratio_2", 2.0}, Case{"fractional_x", 1.0, false},
                                         Case{"fractional_x_ratio_2", 2.0, false},
                                         Case{"reaching_out", 1.0, true, true},
                                         Case{"reaching_out_ratio_1_5", 1.5, true, true}),
                         [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

// Where the image cannot be written straight (antialiasing, a clip, a translucent, wide or flat
// capped pen), the painter draws every line, so the result is its own stroke as well.
TEST(PixelLines, LeaveToThePainterWhatTheyCannotWrite) {
  const Case c{"ratio_1"};
  const std::vector<QLineF> lines = random_lines(c, 7);
  const auto draw_both = [&](const std::function<void(QPainter&)>& setup) {
    QImage written = blank(c);
    QImage stroked = blank(c);
    {
      QPainter painter(&written);
      setup(painter);
      draw_thin_lines(painter, lines);
    }
    {
      QPainter painter(&stroked);
      setup(painter);
      for (const QLineF& line : lines) painter.drawLine(line);
    }
    return written == stroked && written != blank(c);
  };
  EXPECT_TRUE(draw_both([](QPainter& p) {
    p.setPen(thin_pen(Qt::black));
    p.setRenderHint(QPainter::Antialiasing, true);
  }));
  EXPECT_TRUE(draw_both([](QPainter& p) {
    p.setPen(thin_pen(Qt::black));
    p.setClipRect(QRectF(10.5, 20.5, 50.0, 40.0));
  }));
  EXPECT_TRUE(draw_both([](QPainter& p) { p.setPen(thin_pen(QColor(0, 0, 0, 100))); }));
  EXPECT_TRUE(draw_both([](QPainter& p) {
    QPen wide = thin_pen(Qt::black);
    wide.setWidth(3);
    p.setPen(wide);
  }));
  EXPECT_TRUE(draw_both([](QPainter& p) {
    QPen flat = thin_pen(Qt::black);
    flat.setCapStyle(Qt::FlatCap);
    p.setPen(flat);
  }));
}

}  // namespace
}  // namespace brenvix::plot
