#pragma once
// The general number format with a given number of significant digits (".3g"): the shortest of fixed and
// exponent notation, without trailing zeros.
#include <string>

namespace brenvix {

// The value rounded correctly to significant_digits digits (ties to even on the exact binary
// value); fixed notation when the decimal exponent e of the rounded value is -4 <= e < digits,
// otherwise d.dde+XX; trailing zeros and a bare point removed. Infinity and NaN read "inf",
// "-inf" and "nan". A precision of 0 counts as 1; a negative one throws std::invalid_argument.
std::string format_general(double value, int significant_digits);

}  // namespace brenvix
