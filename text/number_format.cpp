/*
 * Splits the shortest round-trip scientific digits of a double into a digit string and a decimal
 * exponent, then lays them out again. The exponent alone chooses between plain and exponent
 * notation.
 */
#include "text/number_format.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace brenvix {

std::string format_shortest(double value) {
  if (std::isnan(value)) return "nan";
  // NaN and infinity must leave here, since the code below relies on finding an 'e' in the text.
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";

  // Shortest round-trip digits in scientific form, e.g. "-1.2345e+02".
  char buf[64];
  const auto result = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
  std::string_view sci(buf, static_cast<std::size_t>(result.ptr - buf));
  const bool negative = sci.front() == '-';
  if (negative) sci.remove_prefix(1);
  const auto e_pos = sci.find('e');
  std::string digits;
  for (char c : sci.substr(0, e_pos)) {
    if (c != '.') digits.push_back(c);
  }
  const int exp10 = std::atoi(std::string(sci.substr(e_pos + 1)).c_str());
  // Value = 0.d1d2... * 10^point.
  const int point = exp10 + 1;

  std::string out = negative ? "-" : "";
  // 0.0001 has exponent -4, so point is -3 and three zeros follow "0."; 0.00001 gives point -4 and
  // takes the exponent form.
  if (point > -4 && point <= 16) {
    if (point <= 0) {
      out += "0.";
      out.append(static_cast<std::size_t>(-point), '0');
      out += digits;
    } else if (static_cast<std::size_t>(point) >= digits.size()) {
      out += digits;
      // 1000000.0 has the single digit "1" and point 7, so six zeros are added.
      out.append(static_cast<std::size_t>(point) - digits.size(), '0');
      out += ".0";
    } else {
      out.append(digits, 0, static_cast<std::size_t>(point));
      out += '.';
      out.append(digits, static_cast<std::size_t>(point));
    }
    return out;
  }
  out += digits.substr(0, 1);
  if (digits.size() > 1) {
    out += '.';
    out.append(digits, 1);
  }
  const int e = point - 1;
  out += e < 0 ? "e-" : "e+";
  const int magnitude = std::abs(e);
  if (magnitude < 10) out += "0";
  out += std::to_string(magnitude);
  return out;
}

}  // namespace brenvix
