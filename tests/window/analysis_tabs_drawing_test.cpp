// The three analysis tabs as drawn on the offscreen platform after a redraw of a live-like signal:
// each shown row holds its line, hidden rows are blank, the stacked rows are aligned. With
// BRENVIX_PLOT_SHOTS set to a folder, the tabs and the whole tall figures are saved there as PNG.
#include <QCoreApplication>
#include <QImage>
#include <QPixmap>
#include <QTabWidget>
#include <cmath>
#include <random>
#include <stdexcept>

#include "tests/ui/plot/plot_test_support.h"
#include "tests/window/analysis_tab_fixture.h"
#include "ui/settings_variable.h"

namespace brenvix::test {
namespace {

using plot::test::all_white;
using plot::test::near_colour;
using plot::test::save_shot;

// Sine plus noise plus a slow trend, as a sensor on a drifting bench gives it.
std::vector<double> live_signal(std::size_t n) {
  std::mt19937 random(5);
  std::normal_distribution<double> noise(0.0, 0.25);
  std::vector<double> y(n);
  for (std::size_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / 100.0;  // s at Fs 100
    y[i] = std::sin(2 * 3.14159265358979323846 * 5.0 * t) + 0.002 * static_cast<double>(i) + noise(random);
  }
  return y;
}

// Pixels inside `area` of the image of the hue of `colour` (pure black, red or blue, or the
// orange of the spectrum): thin antialiased lines are drawn lighter than their colour.
int count_colour(const QImage& image, QRect area, QRgb colour) {
  const auto of_hue = [colour](QRgb p) {
    const int r = qRed(p), g = qGreen(p), b = qBlue(p);
    if (colour == qRgb(0, 0, 0)) return r < 160 && std::abs(r - g) < 16 && std::abs(r - b) < 16;
    if (colour == qRgb(255, 0, 0)) return r > 200 && g < r - 60 && std::abs(g - b) < 16;
    if (colour == qRgb(0, 0, 255)) return b > 200 && r < b - 60 && std::abs(r - g) < 16;
    return near_colour(p, colour, 40);
  };
  int count = 0;
  area = area.intersected(image.rect());
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) count += of_hue(image.pixel(x, y)) ? 1 : 0;
  }
  return count;
}

class AnalysisTabsDrawingTest : public AnalysisTabTest {
 protected:
  SerialPlotter& start_shown() {
    SerialPlotter& a = start_views();
    a.plot_sample_size = 1000;
    a.sampling_freq_var->set(100.0);
    add_column(live_signal(1000));
    root->resize(1000, 800);
    root->show();
    return a;
  }
  void show_tab(QWidget* tab) {
    app->notebook->setCurrentWidget(tab);
    QCoreApplication::processEvents();
  }
};

// Shown rows hold lines of their colours, hidden rows are blank, all frames line up.
void expect_stacked(const plot::FigureCanvas& canvas, const std::vector<QRgb>& colours) {
  const QImage image = canvas.image().convertToFormat(QImage::Format_RGB32);
  const qreal ratio = image.devicePixelRatio();
  const QRectF top = canvas.axes_rect(0);
  for (int row = 0; row < canvas.figure().rows(); ++row) {
    SCOPED_TRACE(row);
    const QRectF frame = canvas.axes_rect(row);
    EXPECT_DOUBLE_EQ(frame.left(), top.left());
    EXPECT_DOUBLE_EQ(frame.width(), top.width());
    const QRect inside =
        QRectF(frame.topLeft() * ratio, frame.size() * ratio).toRect().adjusted(2, 2, -2, -2);
    if (static_cast<std::size_t>(row) < colours.size()) {
      EXPECT_GT(count_colour(image, inside, colours[static_cast<std::size_t>(row)]), 50);
    } else {
      EXPECT_TRUE(all_white(image, inside.adjusted(-4, -4, 4, 4)));
    }
  }
}

TEST_F(AnalysisTabsDrawingTest, ThreeTabsAfterARedraw) {
  SerialPlotter& a = start_shown();
  const QRgb black = qRgb(0, 0, 0), red = qRgb(255, 0, 0), blue = qRgb(0, 0, 255);

  show_tab(a.fft_tab);
  a.update_fft();
  a.finish_analysis_jobs();
  ASSERT_TRUE(a.fft_line);
  QCoreApplication::processEvents();  // the idle drawing
  EXPECT_GT(count_colour(a.fft_canvas->image().convertToFormat(QImage::Format_RGB32),
                         a.fft_canvas->image().rect(), qRgb(0xff, 0x7f, 0x0e)),
            100);
  save_shot(a.fft_tab->grab().toImage(), "fft_tab");

  show_tab(a.wavelet_tab);
  a.update_wavelet();
  a.finish_analysis_jobs();
  QCoreApplication::processEvents();
  expect_stacked(*a.wavelet_canvas, {black, red, red, red, red, blue});
  save_shot(a.wavelet_tab->grab().toImage(), "wavelet_tab");
  save_shot(a.wavelet_canvas->image(), "wavelet_figure");

  show_tab(a.emd_tab);
  a.update_emd();
  a.finish_analysis_jobs();
  QCoreApplication::processEvents();
  std::vector<QRgb> emd_colours{black};
  for (const plot::Axes* ax : a.emd_axes) {
    if (ax != a.emd_axes[0] && ax->get_visible())
      emd_colours.push_back(ax->get_ylabel() == "Residue" ? red : blue);
  }
  ASSERT_GE(emd_colours.size(), 3u);
  expect_stacked(*a.emd_canvas, emd_colours);
  save_shot(a.emd_tab->grab().toImage(), "emd_tab");
  save_shot(a.emd_canvas->image(), "emd_figure");
  EXPECT_EQ(a.emd_canvas->accessibleName().toStdString(), "Empirical Mode Decomposition (Max IMF=5)");
}

TEST_F(AnalysisTabsDrawingTest, LevelTenFillsEveryRowOfTheWaveletFigure) {
  SerialPlotter& a = start_shown();
  show_tab(a.wavelet_tab);
  a.wavelet_level_var->set(10);
  a.update_wavelet();
  a.finish_analysis_jobs();
  QCoreApplication::processEvents();
  std::vector<QRgb> colours(12, qRgb(255, 0, 0));
  colours.front() = qRgb(0, 0, 0);
  colours.back() = qRgb(0, 0, 255);
  expect_stacked(*a.wavelet_canvas, colours);
  const QRectF last = a.wavelet_canvas->axes_rect(11);
  const QImage image = a.wavelet_canvas->image().convertToFormat(QImage::Format_RGB32);
  EXPECT_FALSE(all_white(image, QRectF(last.left(), last.bottom() + 20, last.width(), 30).toRect()))
      << "\"Sample\" under the last row";
  save_shot(image, "wavelet_figure_level10");
}

TEST_F(AnalysisTabsDrawingTest, InfiniteFsShowsItsReasonInTheSpectrumsTitle) {
  SerialPlotter& a = start_shown();
  show_tab(a.fft_tab);
  a.update_fft();
  a.finish_analysis_jobs();
  a.sampling_freq_var->set_text("inf");
  a.last_fft_update = 0;
  EXPECT_THROW(a.update_fft(), std::invalid_argument);
  QCoreApplication::processEvents();  // the idle drawing
  const std::string name = a.fft_canvas->accessibleName().toStdString();
  EXPECT_NE(name.find("Fs=inf"), std::string::npos) << name;
  save_shot(a.fft_tab->grab().toImage(), "fft_tab_infinite_fs");
}

}  // namespace
}  // namespace brenvix::test
