#pragma once
// Writing doubles as text in the shortest form that reads back as the same double.
#include <string>

namespace brenvix {

// The shortest round-trip decimal form, always with a fraction or an exponent: plain decimal
// from 0.0001 up to below 1e16 ("1.0", "0.5", "1000000.0"), otherwise mantissa and an exponent
// with a sign and at least two digits ("1e-05", "1.5e+16"). Non-finite values are "inf", "-inf"
// and "nan".
std::string format_shortest(double value);

}  // namespace brenvix
