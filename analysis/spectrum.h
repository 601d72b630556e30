#pragma once
// Magnitude spectrum of a block of values: window, real-input DFT (FFTW), magnitudes and the bin
// frequencies in hertz.
//
// Thread safety: every function may be called from any thread at the same time. FFTW's planner
// is not thread-safe, so plans are created and destroyed only under this module's lock; any other
// code of the program that calls the FFTW planner must go through this module.
#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

namespace brenvix {

// |X_k| for k = 0 .. n/2 of X = rfft(values * window), unscaled. window must be as long as
// values. Throws std::invalid_argument when values is empty or the lengths differ.
std::vector<double> rfft_magnitude(std::span<const double> values, std::span<const double> window);

// Bin frequencies of an n-point real DFT at fs samples per second: k * (1 / (n * (1 / fs))),
// k = 0 .. n/2, evaluated in that order (through the sample spacing 1 / fs, not as fs / n).
std::vector<double> rfft_frequencies(std::size_t n, double fs);

struct Spectrum {
  std::vector<double> freq;       // Hz
  std::vector<double> magnitude;  // same length as freq
};

// The spectrum as the view draws it: the window chosen by name (see window_kind), the unscaled
// magnitudes, bin 0 dropped when there is more than one bin, and both arrays floored at 1e-12
// (NaN stays NaN) so that either can go on a logarithmic axis. No mean is removed. The window of
// a length is computed once and kept. Throws std::invalid_argument when values is empty.
Spectrum compute_spectrum(std::span<const double> values, std::string_view window_choice, double fs);

// Smallest value either array of compute_spectrum holds.
inline constexpr double kSpectrumFloor = 1e-12;

}  // namespace brenvix
