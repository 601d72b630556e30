#pragma once
// The threshold the trigger proposes when it is switched on: 80 % of the largest value of the
// selected column, rounded to a few significant digits by its size.
#include <cstddef>
#include <optional>
#include <string>

#include "acquisition/plot_row.h"

namespace brenvix {

struct AutomaticThreshold {
  double value = 0.0;
  // What the threshold spinbox shows: without a fraction for the whole-number classes
  // ("12000", "-16"), else in the shortest round-trip form ("2.4", "0.72", "1.0", "nan").
  std::string text;
};

// t = maximum × 0.8, rounded by the class of |t| before rounding: from 10000 on to thousands,
// from 1000 on to hundreds, from 100 on to tens, from 10 on to a whole number (each ties to
// even), from 1 on to one decimal, below (and NaN) to two decimals. The decimal roundings take
// the exact value of t, ties to an even last digit, and give the double nearest the decimal.
// nullopt for an infinite maximum, which has no rounding.
std::optional<AutomaticThreshold> threshold_from_maximum(double maximum);

// The automatic threshold from every row of `plot_data` long enough for `column`: the maximum
// is the first value, replaced only by a strictly greater one (so a NaN first value stays and a
// later NaN is passed over). nullopt when no row has the column or the maximum is infinite.
std::optional<AutomaticThreshold> automatic_threshold(const PlotRowRing& plot_data, std::size_t column);

}  // namespace brenvix
