#pragma once
// Decomposition filters of the wavelets the Wavelet view offers, as PyWavelets defines them.
#include <span>
#include <string_view>
#include <vector>

namespace brenvix {

struct WaveletFilters {
  std::string_view name;
  std::span<const double> dec_lo;  // low-pass decomposition filter
  std::span<const double> dec_hi;  // high-pass, same length
};

// The filters of a wavelet by its exact name ("db4", "db8", "sym4", "sym8", "coif4", "haar"), or
// nullptr for any other name. The tables are static; the result stays valid for the program's life.
const WaveletFilters* find_wavelet(std::string_view name);

// Every known name, in the order the view offers them.
std::vector<std::string_view> wavelet_names();

}  // namespace brenvix
