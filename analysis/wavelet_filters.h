#pragma once
// The decomposition filters of every known discrete wavelet: haar, db1 .. db38, sym2 .. sym20,
// coif1 .. coif17, bior1.1 .. bior6.8, rbio1.1 .. rbio6.8 and dmey (106 names). The tables are
// static constants; everything here is safe to call from any thread.
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace brenvix {

struct WaveletFilters {
  std::string_view name;           // the wavelet's own name, lower case ("db4", "bior2.2")
  std::span<const double> dec_lo;  // low-pass decomposition filter
  std::span<const double> dec_hi;  // high-pass, same length
};

// The filters of a wavelet by name. The name is read with its letters in either case ("DB4" and
// "Haar" are db4 and haar) and nothing else relaxed: " db4", "db39" and "" are no names and give
// nullptr. The result points into the static tables and stays valid for the program's life.
const WaveletFilters* find_wavelet(std::string_view name);

// Every known name, lower case, family by family in the order listed above.
std::vector<std::string_view> wavelet_names();

// The known names in short, each family as its first and last name:
// "haar, db1-db38, sym2-sym20, coif1-coif17, bior1.1-bior6.8, rbio1.1-rbio6.8, dmey".
std::string wavelet_name_ranges();

}  // namespace brenvix
