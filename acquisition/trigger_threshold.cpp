#include "acquisition/trigger_threshold.h"

#include <charconv>
#include <cmath>
#include <string_view>

#include "acquisition/trigger_seed.h"
#include "text/number_format.h"

namespace brenvix {
namespace {

// Nearest whole number, ties to the even one. Exact: x − floor(x) is exact in double precision.
double round_half_even(double x) {
  const double below = std::floor(x);
  const double fraction = x - below;
  if (fraction > 0.5) return below + 1.0;
  if (fraction < 0.5) return below;
  return std::fmod(below, 2.0) == 0.0 ? below : below + 1.0;
}

// The decimal digits of a whole-number double, exactly ("-12").
std::string whole_number_text(double whole) {
  char buf[400];
  const auto result = std::to_chars(buf, buf + sizeof buf, whole, std::chars_format::fixed, 0);
  return std::string(buf, result.ptr);
}

// `t` (finite) rounded to `places` decimals: the exact decimal expansion of the double, cut
// after `places` digits, ties to an even last digit, then read back as the nearest double.
double round_to_decimals(double t, int places) {
  // Every finite double has at most 1074 digits after the point and 309 before it.
  char buf[1500];
  const auto result = std::to_chars(buf, buf + sizeof buf, t, std::chars_format::fixed, 1074);
  std::string digits(buf, result.ptr);
  const std::size_t point = digits.find('.');
  const std::size_t cut = point + 1 + static_cast<std::size_t>(places);
  const std::string_view rest = std::string_view(digits).substr(cut);
  std::string kept = digits.substr(0, cut);

  bool up = false;
  if (rest[0] > '5') {
    up = true;
  } else if (rest[0] == '5') {
    const bool beyond = rest.substr(1).find_first_not_of('0') != std::string_view::npos;
    up = beyond || (kept.back() - '0') % 2 == 1;
  }
  if (up) {
    // Adds one unit in the last kept place, carrying leftwards; "9.99" becomes "10.00".
    std::size_t i = kept.size();
    while (i > 0) {
      --i;
      if (kept[i] == '.') continue;
      if (kept[i] == '-') {
        kept.insert(kept.begin() + static_cast<std::ptrdiff_t>(i) + 1, '1');
        break;
      }
      if (kept[i] != '9') {
        ++kept[i];
        break;
      }
      kept[i] = '0';
      if (i == 0) kept.insert(kept.begin(), '1');
    }
  }
  double value = 0.0;
  std::from_chars(kept.data(), kept.data() + kept.size(), value);
  return value;
}

AutomaticThreshold whole_threshold(double quotient, double scale, std::string_view zeros) {
  const double whole = round_half_even(quotient);
  return {whole * scale, whole_number_text(whole) + std::string(zeros)};
}

AutomaticThreshold decimal_threshold(double t, int places) {
  const double value = std::isnan(t) ? t : round_to_decimals(t, places);
  return {value, format_shortest(value)};
}

}  // namespace

std::optional<AutomaticThreshold> threshold_from_maximum(double maximum) {
  if (std::isinf(maximum)) return std::nullopt;
  const double t = maximum * 0.8;
  const double m = std::fabs(t);
  if (m >= 10000) return whole_threshold(t / 1000, 1000, "000");
  if (m >= 1000) return whole_threshold(t / 100, 100, "00");
  if (m >= 100) return whole_threshold(t / 10, 10, "0");
  if (m >= 10) return whole_threshold(t, 1, "");
  if (m >= 1) return decimal_threshold(t, 1);
  return decimal_threshold(t, 2);  // also NaN, which no class holds
}

std::optional<AutomaticThreshold> automatic_threshold(const PlotRowRing& plot_data, std::size_t column) {
  TriggerSeed seed(plot_data, 1, column);
  seed.advance(plot_data, TriggerSeed::kAllRows);
  const std::optional<double> maximum = seed.maximum();
  return maximum ? threshold_from_maximum(*maximum) : std::nullopt;
}

}  // namespace brenvix
