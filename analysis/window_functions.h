#pragma once
// Window functions applied to the values before the spectrum's transform. The formulas are the
// symmetric ones of NumPy's hanning/hamming/blackman/bartlett, evaluated in the same order so the
// values agree with NumPy to the last bit or two.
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
