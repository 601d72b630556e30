/*
 * Picks the ticks that fit a frame and measures how far the texts and marks around it reach.
 * PlotFonts derives the title and exponent fonts from one base font and supplies the label sizes
 * that both steps use. choose_ticks starts from a generous interval count and lowers it until
 * neighbouring labels stay apart. measure_decoration then takes those ticks with the same frame
 * and adds up the space needed on each side, so its result holds only for that pair.
 */
#include "ui/plot/axes_decoration.h"

#include <QFontInfo>
#include <algorithm>
#include <cmath>

#include "ui/plot/line_path.h"

namespace brenvix::plot {
namespace {

constexpr int kMostIntervals = 10;
constexpr double kMinorSpacing = 3.0;         // pixels
constexpr std::size_t kMostRemembered = 512;  // label widths kept by PlotFonts

bool any_superscript(const Ticks& ticks) {
  return std::any_of(ticks.labels.begin(), ticks.labels.end(),
                     [](const TickLabel& label) { return !label.superscript.empty(); });
}

// Whether neighbouring labels along an axis keep `gap` pixels apart; `extent` gives a label's size.
template <typename Extent>
bool labels_fit(const Ticks& ticks, const AxisMap& map, double gap, Extent extent) {
  // Labels are centred on their ticks, so half of each lies between them: widths 30 and 40 with a
  // gap of 5 need ticks 40 pixels apart. labels must run parallel to major.
  for (std::size_t i = 0; i + 1 < ticks.major.size(); ++i) {
    const double distance = std::abs(map.to_pixel(ticks.major[i + 1]) - map.to_pixel(ticks.major[i]));
    if (distance < (extent(ticks.labels[i]) + extent(ticks.labels[i + 1])) / 2.0 + gap) return false;
  }
  return true;
}

void drop_dense_minor(Ticks& ticks, double length) {
  // Judges by count, not by actual distances: 101 minor ticks need 303 pixels, so on a 300 pixel
  // axis all of them go.
  if (static_cast<double>(ticks.minor.size()) * kMinorSpacing > length) ticks.minor.clear();
}

}  // namespace

PlotFonts::PlotFonts(const QFont& base)
    : text_(base),
      title_(base),
      superscript_(base),
      text_metrics_(base),
      title_metrics_(base),
      superscript_metrics_(base),
      font_size_(QFontInfo(base).pixelSize()) {
  // pointSizeF is not positive for a font sized in pixels, which must then be scaled in pixels. A
  // 10 point base gives a 12 point title and 7 point exponents. The metrics are taken again below
  // because the initializers measured the base font.
  if (base.pointSizeF() > 0) {
    title_.setPointSizeF(base.pointSizeF() * 1.2);
    superscript_.setPointSizeF(base.pointSizeF() * 0.7);
  } else {
    title_.setPixelSize(static_cast<int>(std::lround(base.pixelSize() * 1.2)));
    superscript_.setPixelSize(std::max(1, static_cast<int>(std::lround(base.pixelSize() * 0.7))));
  }
  title_metrics_ = QFontMetricsF(title_);
  superscript_metrics_ = QFontMetricsF(superscript_);
}

double PlotFonts::width(const TickLabel& label) const {
  std::string key;
  key.reserve(label.text.size() + 1 + label.superscript.size());
  // The newline keeps text and exponent apart; without it "10" with exponent "2" and "1" with
  // exponent "02" would share a key.
  key.append(label.text).append(1, '\n').append(label.superscript);
  if (const auto known = widths_.find(key); known != widths_.end()) return known->second;
  double width = text_metrics_.horizontalAdvance(qt_text(label.text));
  if (!label.superscript.empty()) width += superscript_metrics_.horizontalAdvance(qt_text(label.superscript));
  // Labels change with every new range: the store is emptied before it grows large.
  if (widths_.size() >= kMostRemembered) widths_.clear();
  widths_.emplace(std::move(key), width);
  return width;
}

double PlotFonts::superscript_extra() const {
  // With a text ascent of 10 the raise is 4.5, so an exponent ascent of 7 reaches 11.5 and adds
  // 1.5. An exponent that stays below the text's top adds nothing.
  return std::max(0.0, superscript_raise() + superscript_metrics_.ascent() - text_metrics_.ascent());
}

double PlotFonts::tick_label_height(bool any_superscript) const {
  return text_metrics_.ascent() + text_metrics_.descent() + (any_superscript ? superscript_extra() : 0.0);
}

AxesTicks choose_ticks(const Axes& axes, const PixelRect& frame, const PlotFonts& fonts) {
  AxesTicks chosen;
  const double em = fonts.font_size();
  const AxisMap x_map(axes.get_xscale(), axes.get_xlim(), frame.x, frame.right());
  // A frame 400 wide with a 12 pixel font starts at 400 / 48, so 8 intervals. The lower bound of 1
  // also ends the loop, where the ticks are accepted even if their labels collide.
  int intervals = std::clamp(static_cast<int>(frame.width / (em * 4.0)), 1, kMostIntervals);
  for (;; --intervals) {
    chosen.x = axis_ticks(axes.get_xscale(), axes.get_xlim(), intervals);
    const auto width = [&fonts](const TickLabel& label) { return fonts.width(label); };
    if (intervals == 1 || labels_fit(chosen.x, x_map, em * 0.5, width)) break;
  }
  // Pixel y grows downwards, so the lower limit maps to the frame's bottom.
  const AxisMap y_map(axes.get_yscale(), axes.get_ylim(), frame.bottom(), frame.y);
  const double line = fonts.tick_label_height(false);
  intervals = std::clamp(static_cast<int>(frame.height / (em * 2.2)), 1, kMostIntervals);
  for (;; --intervals) {
    chosen.y = axis_ticks(axes.get_yscale(), axes.get_ylim(), intervals);
    // Measured anew in each pass, since another interval count can bring labels with or without
    // exponents.
    const double height = fonts.tick_label_height(any_superscript(chosen.y));
    if (intervals == 1 ||
        labels_fit(chosen.y, y_map, line * 0.2, [height](const TickLabel&) { return height; })) {
      break;
    }
  }
  drop_dense_minor(chosen.x, frame.width);
  drop_dense_minor(chosen.y, frame.height);
  return chosen;
}

Decoration measure_decoration(const Axes& axes, const PixelRect& frame, const AxesTicks& ticks,
                              bool x_tick_labels, const PlotFonts& fonts, const DecorationSizes& sizes) {
  Decoration reach;
  const double text_height = fonts.text_metrics().ascent() + fonts.text_metrics().descent();
  double widest_y = 0.0;
  for (const TickLabel& label : ticks.y.labels) widest_y = std::max(widest_y, fonts.width(label));
  // The pad counts only when there is a label to separate from the tick marks.
  reach.left = sizes.major_tick + (widest_y > 0.0 ? sizes.tick_pad + widest_y : 0.0);
  if (!axes.get_ylabel().empty()) reach.left += sizes.label_pad + text_height;
  // The outermost y tick labels reach half a line above and below the frame.
  const double half_line =
      ticks.y.labels.empty() ? 0.0 : fonts.tick_label_height(any_superscript(ticks.y)) / 2.0;
  reach.top = half_line;
  if (!ticks.y.offset_text.empty()) reach.top = std::max(reach.top, sizes.offset_pad + text_height);
  if (!axes.get_title().empty()) {
    const QFontMetricsF& title = fonts.title_metrics();
    reach.top = std::max(reach.top, sizes.title_pad + title.ascent() + title.descent());
  }
  reach.bottom = sizes.major_tick;
  if (x_tick_labels && !ticks.x.labels.empty()) {
    reach.bottom += sizes.tick_pad + fonts.tick_label_height(any_superscript(ticks.x));
    // The first and last x tick labels are centred on their ticks and may reach past the frame.
    const AxisMap x_map(axes.get_xscale(), axes.get_xlim(), frame.x, frame.right());
    // With the frame at 50 and the first tick on its edge, a label 30 wide starts at 35 and needs
    // 15 pixels on the left. That space overlaps what the y labels need, so the larger value wins
    // instead of the sum.
    const double first = x_map.to_pixel(ticks.x.major.front()) - fonts.width(ticks.x.labels.front()) / 2.0;
    const double last = x_map.to_pixel(ticks.x.major.back()) + fonts.width(ticks.x.labels.back()) / 2.0;
    reach.left = std::max(reach.left, frame.x - first);
    reach.right = std::max(0.0, last - frame.right());
  }
  // The offset text is drawn in the same strip as the axis label, so only one row of text is added
  // when both exist.
  if (!axes.get_xlabel().empty()) {
    reach.bottom += sizes.label_pad + text_height;
  } else if (x_tick_labels && !ticks.x.offset_text.empty()) {
    reach.bottom += sizes.offset_pad + text_height;
  }
  // The lowest y label may hang below the frame further than the x decorations do, as in a row
  // without x tick labels.
  reach.bottom = std::max(reach.bottom, half_line);
  return reach;
}

}  // namespace brenvix::plot
