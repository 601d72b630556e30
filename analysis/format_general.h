#pragma once
// Number formatting as Python's format(value, ".<digits>g"), for texts the user knows from the
// original tool (the spectrum's title).
#include <string>

namespace brenvix {

// The value rounded correctly to significant_digits digits (ties to even on the exact binary
// value); fixed notation when the decimal exponent e of the rounded value is -4 <= e < digits,
// otherwise d.dde+XX; trailing zeros and a bare point removed. Infinity and NaN read "inf",
// "-inf" and "nan". A precision of 0 counts as 1; a negative one throws std::invalid_argument.
std::string format_general(double value, int significant_digits);

// "FFT Spectrum (Fs=<fs as .3g> Hz, DC removed)".
std::string spectrum_title(double fs);

}  // namespace brenvix
