#pragma once
// Strict UTF-8 decoding, one sequence at a time, for text that must be checked or re-encoded
// character by character (the configuration file and its JSON strings).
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

}  // namespace brenvix
