#include "analysis/window_functions.h"

#include <cmath>
#include <numbers>

namespace brenvix {

WindowKind window_kind(std::string_view choice) {
  if (choice == "Hann") return WindowKind::kHann;
  if (choice == "Hamming") return WindowKind::kHamming;
  if (choice == "Blackman") return WindowKind::kBlackman;
  if (choice == "Bartlett") return WindowKind::kBartlett;
  return WindowKind::kRectangular;
}

std::vector<double> window_values(std::string_view choice, std::size_t n) {
  return window_values(window_kind(choice), n);
}

std::vector<double> window_values(WindowKind kind, std::size_t n) {
  std::vector<double> w(n, 1.0);
  if (n < 2 || kind == WindowKind::kRectangular) return w;
  constexpr double pi = std::numbers::pi;
  const double span = static_cast<double>(n - 1);
  for (std::size_t j = 0; j < n; ++j) {
    // m runs from 1 - n to n - 1 in steps of 2; it is exact in a double for any real length.
    const double m = 1.0 - static_cast<double>(n) + 2.0 * static_cast<double>(j);
    // (pi * m) / span, in this order: the grouping decides the last bit of every value.
    const double a = (pi * m) / span;
    switch (kind) {
      case WindowKind::kHann:
        w[j] = 0.5 + 0.5 * std::cos(a);
        break;
      case WindowKind::kHamming:
        w[j] = 0.54 + 0.46 * std::cos(a);
        break;
      case WindowKind::kBlackman:
        w[j] = 0.42 + 0.5 * std::cos(a) + 0.08 * std::cos((2.0 * pi * m) / span);
        break;
      case WindowKind::kBartlett:
        w[j] = m <= 0.0 ? 1.0 + m / span : 1.0 - m / span;
        break;
      case WindowKind::kRectangular:
        break;
    }
  }
  return w;
}

}  // namespace brenvix
