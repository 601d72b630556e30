// What the canvas shows again after a drawing: only its frames when nothing around them changed
// (and then no pixel outside them differs), the whole widget when a text, a tick or the range did.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QTest>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/plot/figure_canvas.h"
#include "ui/plot/figure_renderer.h"

namespace brenvix::plot {
namespace {

// Records the region of every paint event of the widget it watches.
class PaintRecorder : public QObject {
 public:
  QRegion painted;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) painted += static_cast<QPaintEvent*>(event)->region();
    return false;
  }
};

// Whether every pixel of `rect` lies in `region` (QRegion::contains only asks for an overlap).
bool covers(const QRegion& region, const QRect& rect) {
  return (QRegion(rect) - region).isEmpty();
}

std::vector<double> wave(double amplitude) {
  std::vector<double> y(200);
  for (std::size_t i = 0; i < y.size(); ++i) y[i] = amplitude * std::sin(0.1 * static_cast<double>(i));
  return y;
}

class CanvasRepaint : public ::testing::Test {
 protected:
  void SetUp() override {
    std::vector<double> x(200);
    for (std::size_t i = 0; i < x.size(); ++i) x[i] = static_cast<double>(i);
    x_ = x;
    Axes& ax = canvas_.figure().axes(0);
    line_ = ax.plot(x_, wave(5.0), {});
    ax.set_xlim(0.0, 199.0);
    ax.set_title("Plot of Column 1");
    ax.set_xlabel("Sample");
    ax.set_ylabel("Value");
    canvas_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&canvas_));
    canvas_.draw();
    QApplication::processEvents();
    canvas_.installEventFilter(&recorder_);
  }

  // Draws after `change` and returns the region painted for it.
  QRegion painted_after(const std::function<void(Axes&)>& change) {
    change(canvas_.figure().axes(0));
    recorder_.painted = QRegion();
    canvas_.draw();
    QApplication::processEvents();
    return recorder_.painted;
  }

  FigureCanvas canvas_{{.width = 400, .height = 300, .sizing = FigureSizing::kFixed}};
  std::vector<double> x_;
  std::shared_ptr<Line> line_;
  PaintRecorder recorder_;
};

TEST_F(CanvasRepaint, NewValuesInTheSameRangeShowOnlyTheFrameAndNothingOutsideItChanges) {
  const QImage before = canvas_.image().copy();
  const QRegion painted = painted_after([&](Axes&) { line_->set_data(x_, wave(2.0)); });
  const QRect frame = canvas_.axes_rect(0).toAlignedRect();
  ASSERT_FALSE(painted.isEmpty());
  EXPECT_TRUE(covers(painted, frame));
  EXPECT_FALSE(covers(painted, canvas_.rect()));
  const QImage after = canvas_.image();
  ASSERT_NE(before, after);  // the line moved
  for (int y = 0; y < after.height(); ++y) {
    for (int x = 0; x < after.width(); ++x) {
      if (painted.contains(QPoint(x, y))) continue;
      ASSERT_EQ(before.pixel(x, y), after.pixel(x, y)) << "at " << x << "," << y;
    }
  }
}

struct WholeCase {
  const char* name;
  std::function<void(Axes&, Line&)> change;
};

TEST_F(CanvasRepaint, AChangeAroundTheFrameShowsTheWholeCanvas) {
  const std::vector<double> tall = wave(50.0);
  const std::vector<WholeCase> cases = {
      {"title", [](Axes& ax, Line&) { ax.set_title("Plot of Column 2"); }},
      {"x label", [](Axes& ax, Line&) { ax.set_xlabel("Time (s)"); }},
      {"y label", [](Axes& ax, Line&) { ax.set_ylabel("Volts"); }},
      {"x range", [](Axes& ax, Line&) { ax.set_xlim(0.0, 99.0); }},
      {"y range",
       [&](Axes& ax, Line& line) {
         line.set_data(x_, tall);
         ax.relim();
         ax.autoscale_view(false, true);
       }},
      {"y range with the same ticks",
       [&](Axes& ax, Line& line) {
         // A little taller: the same tick values, each at another height.
         line.set_data(x_, wave(53.0));
         ax.relim();
         ax.autoscale_view(false, true);
       }},
      {"hidden", [](Axes& ax, Line&) { ax.set_visible(false); }},
  };
  for (const WholeCase& c : cases) {
    const QRegion painted = painted_after([&](Axes& ax) { c.change(ax, *line_); });
    EXPECT_TRUE(covers(painted, canvas_.rect())) << c.name;
    // The same drawing again changes nothing around the frame.
    EXPECT_FALSE(covers(painted_after([](Axes&) {}), canvas_.rect())) << c.name;
  }
}

TEST(FigureRendererSurroundings, AnotherFontOrSizeCountsAsAChangeAroundTheFrames) {
  Figure figure;
  figure.axes(0).plot(std::vector<double>{0, 1, 2}, std::vector<double>{0, 4, 2}, {});
  figure.axes(0).set_title("Plot of Column 1");
  QFont small;
  small.setPixelSize(10);
  // Bold: the same ticks and frames, other pixels in the texts.
  QFont bold = small;
  bold.setBold(true);
  FigureRenderer renderer;
  const auto drawn = [&](QSize size, const QFont& font) {
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    renderer.render(figure, painter, size, font);
    return renderer.changed_only_inside_frames();
  };
  EXPECT_FALSE(drawn({400, 300}, small));  // the first drawing
  EXPECT_TRUE(drawn({400, 300}, small));
  EXPECT_FALSE(drawn({400, 300}, bold));
  EXPECT_TRUE(drawn({400, 300}, bold));
  EXPECT_FALSE(drawn({500, 300}, bold));
  EXPECT_TRUE(drawn({500, 300}, bold));
}

}  // namespace
}  // namespace brenvix::plot
