#pragma once
// The labels of a linear axis: each tick written as (value - offset) / 10^order with one shared
// number of decimals, and the offset and the multiplier written once at the end of the axis.
// Qt-free; every function is pure.
#include <span>
#include <string>

#include "ui/plot/plot_range.h"

namespace brenvix::plot {

// A multiplier 10^order is used when the order of magnitude of the largest tick (or of the range's
// width, with an offset) is at most kLowPower or at least kHighPower.
inline constexpr int kLowPower = -5;
inline constexpr int kHighPower = 6;
// An offset is used only when it saves at least this many digits in every label.
inline constexpr int kOffsetThreshold = 4;

struct ScalarFormat {
  double offset = 0.0;  // subtracted from every value before it is written
  int order = 0;        // the values are written divided by 10^order
  int decimals = 0;
  bool operator==(const ScalarFormat&) const = default;
};

// The offset for ticks that all share a sign and agree in their leading digits: those digits,
// when they are at least kOffsetThreshold digits long; else 0.
double scalar_offset(std::span<const double> ticks);

// The order of the multiplier for ticks shown in `view` with `offset` taken off; 0 for none.
int scalar_order(std::span<const double> ticks, Range view, double offset);

// The fewest decimals that write every tick exactly, within a thousandth of the ticks' span.
// With fewer than two ticks the span is that of the view.
int scalar_decimals(std::span<const double> ticks, Range view, double offset, int order);

// All three for the ticks of a linear axis showing `view`; ticks lie inside the view.
ScalarFormat scalar_format(std::span<const double> ticks, Range view);

// One tick's label, with the typeset minus sign.
std::string scalar_tick_text(double value, const ScalarFormat& format);

// The text at the end of the axis: the multiplier ("1e7", "1e−5"), then the offset with its sign
// ("+1e6", "−2.5e3"); empty when the format has neither.
std::string scalar_offset_text(const ScalarFormat& format);

}  // namespace brenvix::plot
