#include "text/utf8_decode.h"

#include <cstdint>
#include <cstdio>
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

bool in_range(unsigned char b, unsigned char lo, unsigned char hi) {
  return b >= lo && b <= hi;
}

// The allowed range of the second byte depends on the lead byte; this is what excludes
// overlong forms, surrogates and code points above U+10FFFF.
void second_byte_range(unsigned char lead, unsigned char& lo, unsigned char& hi) {
  lo = 0x80;
  hi = 0xBF;
  if (lead == 0xE0) lo = 0xA0;
  if (lead == 0xED) hi = 0x9F;
  if (lead == 0xF0) lo = 0x90;
  if (lead == 0xF4) hi = 0x8F;
}

const char* reason_text(Utf8Fault fault) {
  switch (fault) {
    case Utf8Fault::invalid_start:
      return "invalid start byte";
    case Utf8Fault::invalid_continuation:
      return "invalid continuation byte";
    case Utf8Fault::unexpected_end:
      return "unexpected end of data";
    case Utf8Fault::none:
      break;
  }
  return "";
}

}  // namespace

Utf8Step decode_utf8_step(std::string_view text, std::size_t pos) {
  const auto lead = static_cast<unsigned char>(text[pos]);
  if (lead < 0x80) return {lead, 1, Utf8Fault::none};
  int extra = 0;
  char32_t cp = 0;
  if (in_range(lead, 0xC2, 0xDF)) {
    extra = 1;
    cp = lead & 0x1F;
  } else if (in_range(lead, 0xE0, 0xEF)) {
    extra = 2;
    cp = lead & 0x0F;
  } else if (in_range(lead, 0xF0, 0xF4)) {
    extra = 3;
    cp = lead & 0x07;
  } else {
    return {0, 1, Utf8Fault::invalid_start};
  }
  unsigned char lo = 0;
  unsigned char hi = 0;
  second_byte_range(lead, lo, hi);
  for (int i = 1; i <= extra; ++i) {
    const std::size_t at = pos + static_cast<std::size_t>(i);
    if (at >= text.size()) return {0, static_cast<std::size_t>(i), Utf8Fault::unexpected_end};
    const auto b = static_cast<unsigned char>(text[at]);
    if (!in_range(b, lo, hi)) return {0, static_cast<std::size_t>(i), Utf8Fault::invalid_continuation};
    cp = (cp << 6) | (b & 0x3F);
    lo = 0x80;
    hi = 0xBF;
  }
  return {cp, static_cast<std::size_t>(extra) + 1, Utf8Fault::none};
}

std::optional<std::string> find_utf8_error(std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size()) {
    const Utf8Step step = decode_utf8_step(text, pos);
    if (step.fault == Utf8Fault::none) {
      pos += step.length;
      continue;
    }
    char where[96];
    if (step.length == 1) {
      std::snprintf(where, sizeof where, "byte 0x%02x in position %zu",
                    static_cast<unsigned>(static_cast<unsigned char>(text[pos])), pos);
    } else {
      std::snprintf(where, sizeof where, "bytes in position %zu-%zu", pos, pos + step.length - 1);
    }
    return std::string("'utf-8' codec can't decode ") + where + ": " + reason_text(step.fault);
  }
  return std::nullopt;
}

std::string decode_utf8_dropping_invalid(std::string_view bytes) {
  std::string out;
  append_utf8_dropping_invalid(bytes, out);
  return out;
}

void append_utf8_dropping_invalid(std::string_view bytes, std::string& out) {
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t size = bytes.size();
  std::size_t i = skip_ascii(data, 0, size);
  if (i == size) {
    out.append(bytes);
    return;
  }
  out.reserve(out.size() + size);
  // Valid bytes are copied in runs; a run ends only at a byte that is dropped. A faulty sequence
  // drops its lead byte alone: the bytes after it are continuation bytes, invalid on their own.
  std::size_t run_start = 0;
  while (i < size) {
    const Utf8Step step = decode_utf8_step(bytes, i);
    if (step.fault == Utf8Fault::none) {
      i += step.length;
    } else {
      out.append(bytes.data() + run_start, i - run_start);
      ++i;
      run_start = i;
    }
    i = skip_ascii(data, i, size);
  }
  out.append(bytes.data() + run_start, size - run_start);
}

}  // namespace brenvix
