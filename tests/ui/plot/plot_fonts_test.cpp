// The fonts a figure is drawn with: label widths that are remembered match fresh measurements,
// however many labels pass through, and a canvas whose font changes draws with the new one.
#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <string>
#include <vector>

#include "ui/plot/axes_decoration.h"
#include "ui/plot/figure_canvas.h"

namespace brenvix::plot {
namespace {

double measured(const QFont& base, const TickLabel& label) {
  const PlotFonts fresh(base);
  double width = fresh.text_metrics().horizontalAdvance(qt_text(label.text));
  if (!label.superscript.empty())
    width += fresh.superscript_metrics().horizontalAdvance(qt_text(label.superscript));
  return width;
}

TEST(PlotFonts, RememberedWidthsMatchFreshMeasurements) {
  QFont base;
  base.setPixelSize(13);
  const PlotFonts fonts(base);
  // Texts whose widths differ, a label with an exponent, and texts that only the exponent tells
  // apart; each asked twice so the second answer comes from what was remembered.
  const std::vector<TickLabel> labels = {
      {"1", ""}, {"1000", ""}, {"-0.25", ""}, {"10", "3"}, {"10", "-12"}, {"103", ""}, {"", ""},
  };
  for (int pass = 0; pass < 2; ++pass) {
    for (const TickLabel& label : labels) {
      EXPECT_DOUBLE_EQ(fonts.width(label), measured(base, label)) << label.text << "^" << label.superscript;
    }
  }
}

TEST(PlotFonts, WidthsStayRightAfterManyDifferentLabels) {
  QFont base;
  base.setPixelSize(11);
  const PlotFonts fonts(base);
  // Far more distinct labels than are kept, then the first ones again.
  for (int round = 0; round < 2; ++round) {
    for (int i = 0; i < 3000; i += 7) {
      const TickLabel label{std::string(static_cast<std::size_t>(i % 9 + 1), 'W') + std::to_string(i), ""};
      ASSERT_DOUBLE_EQ(fonts.width(label), measured(base, label)) << label.text;
    }
  }
}

// A one-row figure with a title, labels and ticks, drawn at once.
QImage drawn_with(FigureCanvas& canvas, const QFont& font) {
  canvas.setFont(font);
  Axes& ax = canvas.figure().axes(0);
  ax.clear();
  ax.plot(std::vector<double>{0, 1, 2, 3}, std::vector<double>{0, 10, 5, 20}, {});
  ax.set_title("Plot of Column 1");
  ax.set_xlabel("Sample");
  ax.set_ylabel("Value");
  canvas.draw();
  return canvas.image().copy();
}

TEST(FigureCanvasFonts, ANewFontIsUsedAtTheNextDrawing) {
  QFont small;
  small.setPixelSize(10);
  QFont large;
  large.setPixelSize(20);
  const FigureOptions options{.width = 400, .height = 300, .sizing = FigureSizing::kFixed};
  FigureCanvas changed(options);
  const QImage small_first = drawn_with(changed, small);
  const QImage large_after = drawn_with(changed, large);
  FigureCanvas fresh(options);
  const QImage large_only = drawn_with(fresh, large);
  EXPECT_NE(small_first, large_after);
  EXPECT_EQ(large_after, large_only);
  // And back again: the small font's drawing exactly as before.
  EXPECT_EQ(drawn_with(changed, small), small_first);
}

}  // namespace
}  // namespace brenvix::plot
