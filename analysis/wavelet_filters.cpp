#include "analysis/wavelet_filters.h"

#include <array>

#include "analysis/wavelet_banks.h"

namespace brenvix {
namespace {

// The family tables in the order the names are listed.
std::array<std::span<const WaveletFilters>, 5> families() {
  return {daubechies_wavelets(), symlet_wavelets(), coiflet_wavelets(), biorthogonal_wavelets(),
          meyer_wavelets()};
}

// ASCII only: no other character folds to a letter of a wavelet name, so bytes of a multi-byte
// character are simply never equal.
char ascii_lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equal_folding_case(std::string_view asked, std::string_view known) {
  if (asked.size() != known.size()) return false;
  for (std::size_t i = 0; i < asked.size(); ++i) {
    if (ascii_lower(asked[i]) != known[i]) return false;
  }
  return true;
}

// "db" of "db38", "bior" of "bior6.8".
std::string_view family_of(std::string_view name) {
  return name.substr(0, name.find_first_of("0123456789"));
}

}  // namespace

const WaveletFilters* find_wavelet(std::string_view name) {
  for (const auto family : families()) {
    for (const WaveletFilters& wavelet : family) {
      if (equal_folding_case(name, wavelet.name)) return &wavelet;
    }
  }
  return nullptr;
}

std::vector<std::string_view> wavelet_names() {
  std::vector<std::string_view> names;
  for (const auto family : families()) {
    for (const WaveletFilters& wavelet : family) names.push_back(wavelet.name);
  }
  return names;
}

std::string wavelet_name_ranges() {
  const std::vector<std::string_view> names = wavelet_names();
  std::string text;
  for (std::size_t first = 0; first < names.size();) {
    std::size_t last = first;
    while (last + 1 < names.size() && family_of(names[last + 1]) == family_of(names[first])) ++last;
    if (!text.empty()) text += ", ";
    text += names[first];
    if (last > first) {
      text += '-';
      text += names[last];
    }
    first = last + 1;
  }
  return text;
}

}  // namespace brenvix
