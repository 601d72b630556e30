#include "analysis/format_general.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

namespace brenvix {

std::string format_general(double value, int significant_digits) {
  if (significant_digits < 0) throw std::invalid_argument("the number of significant digits is negative");
  // to_chars in general form is C's %g in the "C" locale: rounded from the exact binary value,
  // trailing zeros and a bare point removed, an exponent of at least two digits. Unlike snprintf
  // it ignores the process locale, which the GUI toolkit sets from the environment (a decimal
  // comma would creep into the title). NaN is spelled here, as "nan" whatever its sign bit.
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  // Fixed notation is used only for exponents below the precision, so the text never needs more
  // than the digits, a sign, a point, leading zeros and an exponent.
  std::string text(static_cast<std::size_t>(significant_digits) + 32, '\0');
  const auto [end, error] = std::to_chars(text.data(), text.data() + text.size(), value,
                                          std::chars_format::general, significant_digits);
  if (error != std::errc()) throw std::runtime_error("cannot format a number");
  text.resize(static_cast<std::size_t>(end - text.data()));
  return text;
}

}  // namespace brenvix
