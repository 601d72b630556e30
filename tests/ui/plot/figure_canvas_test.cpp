// The canvas widget: drawing on request, its size policy and what it tells screen readers.
#include "ui/plot/figure_canvas.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QSignalSpy>
#include <vector>

namespace brenvix::plot {
namespace {

// The spy counts drawn signals. Requests made before the event loop runs give no signal of their
// own, so the count stays 0 until processEvents; the second processEvents shows that no request
// was left over.
TEST(FigureCanvas, DrawIdleCoalescesRequestsIntoOneDrawing) {
  FigureCanvas canvas;
  canvas.resize(600, 250);
  QSignalSpy drawn(&canvas, &FigureCanvas::drawn);
  canvas.draw_idle();
  canvas.draw_idle();
  canvas.draw_idle();
  EXPECT_EQ(drawn.count(), 0);
  QApplication::processEvents();
  EXPECT_EQ(drawn.count(), 1);
  QApplication::processEvents();
  EXPECT_EQ(drawn.count(), 1);
  canvas.draw();
  EXPECT_EQ(drawn.count(), 2);
  // A draw() made while an idle request waits takes its place.
  canvas.draw_idle();
  // This call raises the count from 2 to 3 at once. If the waiting request outlived it,
  // processEvents would draw again and the count would be 4.
  canvas.draw();
  QApplication::processEvents();
  EXPECT_EQ(drawn.count(), 3);
}

TEST(FigureCanvas, AccessibleTextsFollowEveryDrawing) {
  FigureCanvas canvas;
  canvas.resize(600, 250);
  Axes& ax = canvas.figure().axes(0);
  auto line = ax.plot(std::vector<double>{0, 1, 2}, std::vector<double>{1, 2, 3});
  ax.set_title("Plot of Column 1");
  // The title is already set here, yet the name is still "Plot": the texts are renewed by a
  // drawing, not by a change to the figure.
  EXPECT_EQ(canvas.accessibleName(), "Plot");
  canvas.draw();
  EXPECT_EQ(canvas.accessibleName(), "Plot of Column 1");
  EXPECT_TRUE(canvas.accessibleDescription().contains("3 finite points"));
  line->set_data(std::vector<double>{0, 1}, std::vector<double>{1, 2});
  canvas.draw_idle();
  QApplication::processEvents();
  EXPECT_TRUE(canvas.accessibleDescription().contains("2 finite points"));
}

TEST(FigureCanvas, SizePolicyFollowsTheFigureSizing) {
  FigureCanvas fixed({.width = 300, .height = 200, .sizing = FigureSizing::kFixed});
  EXPECT_EQ(fixed.minimumSize(), QSize(300, 200));
  EXPECT_EQ(fixed.maximumSize(), QSize(300, 200));

  // Only the height is pinned, as minimum and maximum alike; the width of 800 is a wish that the
  // expanding policy may stretch.
  FigureCanvas tall(
      {.rows = 17, .sharex = true, .width = 800, .height = 3400, .sizing = FigureSizing::kFollowWidth});
  EXPECT_EQ(tall.minimumHeight(), 3400);
  EXPECT_EQ(tall.maximumHeight(), 3400);
  EXPECT_EQ(tall.sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);

  FigureCanvas pane;
  EXPECT_EQ(pane.sizeHint(), QSize(600, 250));
  EXPECT_EQ(pane.sizePolicy().verticalPolicy(), QSizePolicy::Expanding);
  // A hint equal to the preferred height would keep a layout from making the pane smaller than
  // 250.
  EXPECT_LT(pane.minimumSizeHint().height(), 250);
}

TEST(FigureCanvas, DrawsAtTheSizeAskedForUntilItIsGivenOneThenFollowsIt) {
  FigureCanvas canvas;
  canvas.draw();
  EXPECT_EQ(canvas.image().size(), QSize(600, 250));
  canvas.resize(400, 180);
  canvas.draw();
  EXPECT_EQ(canvas.image().size(), QSize(400, 180));
  canvas.show();
  canvas.resize(500, 300);
  // No draw() comes between the resize and this grab, so painting the widget has to bring the
  // image to the new size.
  const QPixmap shown = canvas.grab();
  EXPECT_EQ(shown.size(), QSize(500, 300));
  EXPECT_EQ(canvas.image().size(), QSize(500, 300));
  EXPECT_GT(canvas.axes_rect(0).width(), 300);
}

}  // namespace
}  // namespace brenvix::plot
