/*
 * Works out, from position and window length alone, which indices to blank; the gap's size sets
 * where the wrapped end falls.
 */
#include "acquisition/sweep_gap.h"

#include <algorithm>

namespace brenvix {

std::size_t sweep_gap_size(std::size_t window_length) {
  const auto scaled = static_cast<std::size_t>(static_cast<double>(window_length) * 0.02);
  return std::max<std::size_t>(3, scaled);
}

std::array<IndexRange, 2> sweep_gap(std::size_t position, std::size_t window_length) {
  if (window_length == 0) return {};
  const std::size_t end = (position + sweep_gap_size(window_length)) % window_length;
  if (end > position) return {IndexRange{position, end}, IndexRange{}};
  // For N = 200, position 196 gives end 0: [196, 200) and an empty second range.
  return {IndexRange{std::min(position, window_length), window_length}, IndexRange{0, end}};
}

}  // namespace brenvix
