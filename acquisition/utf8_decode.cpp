#include "acquisition/utf8_decode.h"

#include <cstdint>
#include <cstring>

namespace brenvix {
namespace {

constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;

// Index of the first byte at or after `from` that has its high bit set, or `size`.
// Received data is almost always ASCII, so this skips eight bytes per step.
std::size_t skip_ascii(const unsigned char* data, std::size_t from, std::size_t size) {
  std::size_t i = from;
  while (i + 8 <= size) {
    std::uint64_t word;
    std::memcpy(&word, data + i, sizeof word);
    if ((word & kHighBits) != 0) break;
    i += 8;
  }
  while (i < size && data[i] < 0x80) ++i;
  return i;
}

bool is_continuation(unsigned char byte) {
  return (byte & 0xC0) == 0x80;
}

// Length of the valid multi-byte sequence that starts at data[i], or 0 when the lead byte there
// does not begin one. Ranges of the second byte exclude overlong forms, surrogates and code points
// beyond U+10FFFF.
std::size_t valid_sequence_length(const unsigned char* data, std::size_t i, std::size_t size) {
  const unsigned char lead = data[i];
  std::size_t length;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (size - i < length) return 0;
  if (data[i + 1] < low || data[i + 1] > high) return 0;
  for (std::size_t k = 2; k < length; ++k) {
    if (!is_continuation(data[i + k])) return 0;
  }
  return length;
}

}  // namespace

std::string decode_utf8_dropping_invalid(std::string_view bytes) {
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t size = bytes.size();
  std::size_t i = skip_ascii(data, 0, size);
  if (i == size) return std::string(bytes);

  std::string out;
  out.reserve(size);
  // Valid bytes are copied in runs; a run ends only at a byte that is dropped.
  std::size_t run_start = 0;
  while (i < size) {
    const std::size_t length = valid_sequence_length(data, i, size);
    if (length == 0) {
      out.append(bytes.data() + run_start, i - run_start);
      ++i;
      run_start = i;
    } else {
      i += length;
    }
    i = skip_ascii(data, i, size);
  }
  out.append(bytes.data() + run_start, size - run_start);
  return out;
}

}  // namespace brenvix
