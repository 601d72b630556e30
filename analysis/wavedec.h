#pragma once
// Multilevel one-dimensional discrete wavelet decomposition with symmetric extension (the signal
// mirrored about its ends, the edge samples repeated): each level filters the approximation of
// the level before and keeps every second value. Pure functions; safe to call from any thread.
#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

#include "analysis/wavelet_filters.h"

namespace brenvix {

struct DwtLevel {
  std::vector<double> approximation;  // low-pass half
  std::vector<double> detail;         // high-pass half
};

// Number of coefficients of each half of one level: floor((n + filter_len - 1) / 2).
std::size_t dwt_coeff_len(std::size_t n, std::size_t filter_len);

// Deepest level at which no coefficient is affected by the extension at the edges:
// floor(log2(n / (filter_len - 1))), or 0 when n < filter_len - 1.
int dwt_max_level(std::size_t n, std::size_t filter_len);

// One level: the signal extended at both ends by mirroring with the edge value repeated (over
// and over when the filter is longer than the signal), filtered and downsampled by 2. Throws
// std::invalid_argument for an empty signal.
DwtLevel dwt(std::span<const double> signal, const WaveletFilters& filters);

// Deepest level wavedec computes. Beyond the useful levels every level keeps filter_len - 1 values,
// so the work and memory of a typed level grow with it without bound; 1000 levels cost about a
// millisecond with db4 and some 15 ms with the longest filter (coif17, 102 taps), while no signal
// has a useful level above 64.
inline constexpr long long kMaxWaveletLevel = 1000;

// [cA_level, cD_level, ..., cD_1]. Level 0 gives {signal}; a level above dwt_max_level is carried
// out all the same (only the edges dominate then). The name is read as find_wavelet reads it;
// only the decomposition filters are used, so the biorthogonal wavelets need nothing more. Throws
// std::invalid_argument for an unknown wavelet name ("Unknown wavelet name ' db4' (known: haar,
// db1-db38, ...)"), a negative level, a level above kMaxWaveletLevel, or an empty signal with a
// level of 1 or more.
std::vector<std::vector<double>> wavedec(std::span<const double> signal, std::string_view wavelet_name,
                                         long long level);

}  // namespace brenvix
