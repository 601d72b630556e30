#pragma once
// What surrounds an axes' frame: the fonts of its texts, the ticks chosen for the frame's size and
// how far ticks, tick labels, axis labels and title reach beyond the frame.
#include <QFont>
#include <QFontMetricsF>
#include <QString>
#include <string>
#include <unordered_map>

#include "ui/plot/axes.h"
#include "ui/plot/figure_layout.h"
#include "ui/plot/plot_ticks.h"

namespace brenvix::plot {

// Sizes of the decorations in pixels: tick marks and the gaps between frame, ticks and texts.
struct DecorationSizes {
  double major_tick = 5.0;
  double minor_tick = 3.0;
  double tick_pad = 5.0;
  double label_pad = 6.0;
  double title_pad = 8.0;
  double offset_pad = 4.0;  // between an axis' offset text and the frame or the tick labels
};

// The fonts of a figure: tick labels and axis labels in the base font, titles larger, the
// exponents of tick labels smaller.
class PlotFonts {
 public:
  explicit PlotFonts(const QFont& base);

  const QFont& text() const { return text_; }
  const QFont& title() const { return title_; }
  const QFont& superscript() const { return superscript_; }
  const QFontMetricsF& text_metrics() const { return text_metrics_; }
  const QFontMetricsF& title_metrics() const { return title_metrics_; }
  const QFontMetricsF& superscript_metrics() const { return superscript_metrics_; }
  // The base font's size in pixels: the unit of the layout pad.
  double font_size() const { return font_size_; }
  // How far an exponent's baseline sits above the label's baseline.
  double superscript_raise() const { return text_metrics_.ascent() * 0.45; }

  // The label's width in pixels, exponent included. Widths are remembered by text, so that a
  // redraw with the same labels measures none of them again.
  double width(const TickLabel& label) const;
  // Height of a tick label's line: ascent and descent, and the exponent's extra reach above.
  double tick_label_height(bool any_superscript) const;
  double superscript_extra() const;

 private:
  QFont text_, title_, superscript_;
  QFontMetricsF text_metrics_, title_metrics_, superscript_metrics_;
  double font_size_;
  mutable std::unordered_map<std::string, double> widths_;  // by text, a '\n', then the exponent
};

// The ticks of both axes of an axes for a frame of the given size.
struct AxesTicks {
  Ticks x;
  Ticks y;
  bool operator==(const AxesTicks&) const = default;
};

// As many ticks as fit: labels on the x axis keep half a font size apart, labels on the y axis a
// fifth of a line; minor ticks closer than 3 pixels are left out.
AxesTicks choose_ticks(const Axes& axes, const PixelRect& frame, const PlotFonts& fonts);

// How far the decorations of `axes` reach beyond `frame` with these ticks; `x_tick_labels` says
// whether this row shows the x tick labels.
Decoration measure_decoration(const Axes& axes, const PixelRect& frame, const AxesTicks& ticks,
                              bool x_tick_labels, const PlotFonts& fonts, const DecorationSizes& sizes);

// The text as Qt holds it.
inline QString qt_text(const std::string& text) {
  return QString::fromUtf8(text.data(), std::ssize(text));
}

}  // namespace brenvix::plot
