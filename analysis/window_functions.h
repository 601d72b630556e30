#pragma once
// Window functions applied to the values before the spectrum's transform: the symmetric windows
// over n points, with m = 1 - n, 3 - n, ..., n - 1 and a = pi * m / (n - 1):
//   Hann 0.5 + 0.5 cos(a), Hamming 0.54 + 0.46 cos(a), Blackman 0.42 + 0.5 cos(a) + 0.08 cos(2a),
//   Bartlett 1 - |m| / (n - 1).
// Each expression is evaluated in one fixed order, so only the cosine's own rounding can move a
// value, by the last bit or two.
#include <cstddef>
#include <string_view>
#include <vector>

namespace brenvix {

enum class WindowKind { kRectangular, kHann, kHamming, kBlackman, kBartlett };

// "Hann", "Hamming", "Blackman", "Bartlett" (exact, case-sensitive); any other text, "None"
// included, is the rectangular window.
WindowKind window_kind(std::string_view choice);

// The n window values for a choice; n == 1 gives {1}, n == 0 gives {}.
std::vector<double> window_values(std::string_view choice, std::size_t n);
std::vector<double> window_values(WindowKind kind, std::size_t n);

}  // namespace brenvix
