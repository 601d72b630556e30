#pragma once
// UTF-8 in one place: strict decoding one sequence at a time (to check or re-encode text character
// by character), and the decoding of received bytes where a bad byte costs only itself.
// Overlong forms, encoded surrogates and values above U+10FFFF are invalid everywhere.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace brenvix {

enum class Utf8Fault { none, invalid_start, invalid_continuation, unexpected_end };

// One decoded sequence. On a fault `length` covers the bytes of the longest valid beginning of a
// sequence (at least one byte), which a decoder replaces by one U+FFFD before going on.
struct Utf8Step {
  char32_t code_point = 0;
  std::size_t length = 1;
  Utf8Fault fault = Utf8Fault::none;
};

// Decodes the sequence that starts at text[pos] (pos < text.size()). Overlong forms, encoded
// surrogates and values above U+10FFFF are faults. Pure and thread-safe.
Utf8Step decode_utf8_step(std::string_view text, std::size_t pos);

// nullopt for valid UTF-8; otherwise one line naming the first bad byte or bytes, their byte
// offset and the reason, e.g. "'utf-8' codec can't decode byte 0xff in position 3: invalid start byte".
std::optional<std::string> find_utf8_error(std::string_view text);

// `bytes` with every byte that is not part of a valid UTF-8 sequence removed: stray continuation
// bytes, truncated or overlong sequences, encoded surrogates, sequences beyond U+10FFFF and the
// bytes C0, C1, F5-FF. Everything else, control characters, NUL, CR and LF included, is kept as is,
// so the result is the same as decoding with errors ignored. Pure and thread-safe.
std::string decode_utf8_dropping_invalid(std::string_view bytes);

// The same decoding, appended to `out`, so that a caller that keeps `out` allocates nothing.
void append_utf8_dropping_invalid(std::string_view bytes, std::string& out);

}  // namespace brenvix
