#include "ui/spin_step.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "text/number_format.h"
#include "text/number_syntax.h"

namespace brenvix {
namespace {

constexpr int kMaxDecimals = 17;

std::string fixed(double value, int decimals) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
  return buf;
}

// The fewest decimals that write `value` in fixed notation so that it reads back unchanged;
// nullopt when no fixed form up to kMaxDecimals does (very small or very large magnitudes).
std::optional<int> fixed_decimals(double value) {
  if (!std::isfinite(value) || std::fabs(value) >= 1e16) return std::nullopt;
  for (int k = 0; k <= kMaxDecimals; ++k) {
    if (std::strtod(fixed(value, k).c_str(), nullptr) == value) return k;
  }
  return std::nullopt;
}

}  // namespace

std::string step_spin_text(std::string_view text, int steps, const SpinRange& range) {
  const std::optional<double> current = read_double_text(text);
  const double unclamped = current ? *current + steps * range.increment : range.from;
  double next = std::min(std::max(unclamped, range.from), range.to);
  if (!std::isfinite(next) || std::fabs(next) >= 1e16) return format_shortest(next);

  // Enough decimals for the increment and for the value stepped from (or the bound reached);
  // this is what rounds 0.30000000000000004 back to 0.3.
  const int min_decimals = fixed_decimals(range.increment).value_or(0);
  const double source = next == unclamped && current ? *current : next;
  const int decimals = std::max(min_decimals, fixed_decimals(source).value_or(0));

  std::string out = fixed(next, decimals);
  // Trailing zeros beyond the increment's own decimals say nothing: 3.50 -> 3.5, 6.0 -> 6.
  const std::size_t point = out.find('.');
  if (point == std::string::npos) return out;
  std::size_t keep = out.size();
  while (keep > point + 1 + static_cast<std::size_t>(min_decimals) && out[keep - 1] == '0') --keep;
  if (keep == point + 1) --keep;
  out.resize(keep);
  return out;
}

}  // namespace brenvix
