#pragma once
// Two doubles in one register, with GCC and Clang vector extensions: arithmetic on them is the
// same IEEE arithmetic per lane, so results match scalar code bit for bit. Comparisons give
// masks, -1 in a lane where true and 0 where false.
#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>

namespace brenvix {

using Doubles = double __attribute__((vector_size(16)));
using Masks = std::int64_t __attribute__((vector_size(16)));

inline Doubles load_pair(const double* p) {
  Doubles v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

inline void store_pair(double* p, Doubles v) {
  std::memcpy(p, &v, sizeof v);
}

// Bit 0 set when lane 0 of the mask is true, bit 1 for lane 1.
inline unsigned lane_bits(Masks m) {
#if defined(__SSE2__)
  return static_cast<unsigned>(__builtin_ia32_movmskpd(std::bit_cast<Doubles>(m)));
#else
  return static_cast<unsigned>((m[0] & 1) | (m[1] & 2));
#endif
}

inline Doubles magnitude(Doubles v) {
  return std::bit_cast<Doubles>(std::bit_cast<Masks>(v) & std::numeric_limits<std::int64_t>::max());
}

}  // namespace brenvix
