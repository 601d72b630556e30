/*
 * Decodes strict UTF-8 one sequence at a time and words the first malformed one as a message. The
 * search steps through the text by the length each decoded sequence reports, so every step starts
 * on a sequence boundary. No state is kept between calls.
 */
#include "acquisition/utf8_check.h"

#include <cstdio>

namespace brenvix {
namespace {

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
  // Starts at 0xC2 because 0xC0 and 0xC1 could only encode values below 0x80, which have a
  // one-byte form.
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
    // `i` counts the bytes accepted so far, lead included, and leaves out the offending one: E2 82
    // 41 fails at i = 2 with length 2.
    if (!in_range(b, lo, hi)) return {0, static_cast<std::size_t>(i), Utf8Fault::invalid_continuation};
    // E2 82 AC builds 0x2, then 0x82, then 0x20AC.
    cp = (cp << 6) | (b & 0x3F);
    // Only the second byte has a narrowed range; without this reset E0 A0 80 would be rejected at
    // its last byte.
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
      // Shows the lead byte even when the byte after it caused the fault. Going through unsigned
      // char keeps 0xff from being sign-extended where char is signed.
      std::snprintf(where, sizeof where, "byte 0x%02x in position %zu",
                    static_cast<unsigned>(static_cast<unsigned char>(text[pos])), pos);
    } else {
      // The end is inclusive: length 2 at position 3 prints 3-4.
      std::snprintf(where, sizeof where, "bytes in position %zu-%zu", pos, pos + step.length - 1);
    }
    return std::string("'utf-8' codec can't decode ") + where + ": " + reason_text(step.fault);
  }
  return std::nullopt;
}

}  // namespace brenvix
