#pragma once
// Tick positions and tick label texts: "nice" steps of 1, 2 or 5 times a power of ten on a linear
// axis, decades with minor ticks between them on a log axis. Qt-free; every function is pure.
#include <string>
#include <string_view>
#include <vector>

#include "ui/plot/plot_range.h"

namespace brenvix::plot {

// The minus sign of tick labels (U+2212, as typeset numbers use), in UTF-8.
inline constexpr std::string_view kMinusSign = "\u2212";

// A tick label: `text`, followed by `superscript` set raised and smaller when it is not empty
// ("10" and "3" for a thousand on a log axis, "2.5×10" and "−7" in scientific notation).
struct TickLabel {
  std::string text;
  std::string superscript;
  bool operator==(const TickLabel&) const = default;
};

// The ticks of one axis in data units, ascending; `labels` holds one label per major tick.
// `offset_text`, when not empty, is written once at the end of the axis: the multiplier and the
// offset that the labels leave out.
struct Ticks {
  std::vector<double> major;
  std::vector<TickLabel> labels;
  std::vector<double> minor;
  std::string offset_text;
  bool operator==(const Ticks&) const = default;
};

// The smallest step of 1, 2 or 5 times a power of ten that cuts `width` into at most
// `max_intervals` intervals; 0 when width is not a positive finite number.
double nice_step(double width, int max_intervals);

// Multiples of nice_step inside `range` (either orientation), labelled as scalar_format decides:
// plain numbers with as many decimals as the ticks need, and one multiplier (order of magnitude at
// or beyond kLowPower / kHighPower) or offset (ticks that share many leading digits) in
// `offset_text`.
Ticks linear_ticks(Range range, int max_intervals);

// Decades inside `range` as major ticks, every n-th decade when there are more than
// `max_intervals` of them (the others then become minor ticks); with every decade labelled, minor
// ticks at 2..9 times each decade. A range that holds fewer than two decades is labelled at 1, 2
// and 5 times a power of ten (or 1..9 times, or linear steps when even those are too few).
Ticks log_ticks(Range range, int max_intervals);

// linear_ticks or log_ticks by scale.
Ticks axis_ticks(Scale scale, Range range, int max_intervals);

// A label for a value without a shared step: plain digits (up to six significant) from 1e-3 up to
// 1e5, scientific notation outside that range.
TickLabel plain_label(double value);

// A number as a short plain text for descriptions: up to six significant digits, ASCII minus.
std::string format_number(double value);

}  // namespace brenvix::plot
